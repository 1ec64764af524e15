// libFuzzer target over the refusal of a declaration file by its own
// declarant row: the bytes are split at the first two zero bytes into the
// row's kind, number and year (Windows-1252, as the columns hold them), and
// compared with a fixed declaration. Any row must give a message or be the
// declaration itself; nothing may be thrown.
#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

#include "database/IBColecaoZorv.h"
#include "platform/text/Win1252.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QList<QByteArray> partes = QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)).split('\0');
    auto parte = [&](int i) { return i < partes.size() ? win1252::decode(partes[i]) : QString(); };
    const TColecaoZorv::TIdentidade doArquivo{parte(0), parte(1), parte(2)};
    static const TColecaoZorv::TIdentidade esperada{QStringLiteral("2"), QStringLiteral("112223330001"),
                                                    QStringLiteral("2013")};
    try {
        const QString texto = TColecaoZorv::RecusaDoArquivo(QStringLiteral("ZORV2014.FDB"), doArquivo, esperada);
        const bool mesma = doArquivo.tipo == esperada.tipo && doArquivo.ni == esperada.ni
                           && doArquivo.ano == esperada.ano;
        if (texto.isEmpty() != mesma)
            std::abort();
    } catch (...) {
        std::abort();
    }
    return 0;
}
