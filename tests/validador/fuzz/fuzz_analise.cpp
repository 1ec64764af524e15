// libFuzzer target over the line splitter and the analysis of one record.
// The first byte chooses: even, the bytes are one line given to the splitter
// and the line rules; odd, they are the lines of a record placed between a
// valid start (header, responsible person, declarant, revenue code,
// beneficiary) and the trailer, and the whole file is analysed.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

#include "platform/os/AppPaths.h"
#include "platform/text/Win1252.h"
#include "platform/ui/MessageService.h"
#include "validador/Analisador.h"
#include "validador/ArquivoDados.h"
#include "validador/ConsultaImportacaoTabelas.h"

namespace {

QTemporaryDir *g_pasta = nullptr;
std::shared_ptr<TConsultaImportacaoTabelas> g_tabelas;

class Silencio : public MessageService {
public:
    int show(const QString &, const QString &, unsigned) override { return No; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static Silencio silencio;
    MessageService::setInstance(&silencio);
    g_pasta = new QTemporaryDir;
    AppPaths::setProgramDir(g_pasta->path());
    AppPaths::ensureFolders();
    g_tabelas = std::make_shared<TConsultaImportacaoTabelas>();
    g_tabelas->CarregaArquivos(QStringLiteral(ZORV_SOURCE_DIR "/src/database/sql/dados"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    const QByteArray corpo(reinterpret_cast<const char *>(dados) + 1, qsizetype(tamanho - 1));
    TArquivoDados::Libera();
    TArquivoDados &d = TArquivoDados::Instancia();
    d.DefineConsulta(g_tabelas);
    if ((dados[0] & 1) == 0) {
        TLinha linha;
        linha.AtribuiTexto(win1252::decode(corpo));
        linha.Valida();
        for (qsizetype i = -1; i <= linha.UltimoCampo() + 2; ++i)
            (void)linha.Campo(i);
        TLinhaI importacao;
        importacao.AtribuiTexto(linha.Texto());
        importacao.BrancoCampos(win1252::decode(corpo.left(40)));
    } else {
        const QString nome = g_pasta->filePath(QStringLiteral("fuzz.txt"));
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write("ZORV|2014|2013|N||F8UCL6S|\r\n"
                "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|S|S|S|S|S|N||\r\n"
                "IDREC|0561|\r\n"
                "BPFDEC|11144477735|MARIA SOUZA||\r\n");
        f.write(corpo);
        f.write("\r\nFIMZORV|\r\n");
        f.close();
        AnalisaArquivoCompleto(nome, quint8(1 + (dados[0] >> 1) % 4));
    }
    TArquivoDados::Libera();
    return 0;
}
