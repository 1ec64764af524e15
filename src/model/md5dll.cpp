/*
 * Computes MD5 digests of memory and of files through one context shared by the whole program. A
 * digest must therefore run from MD5_Init through its updates to MD5_Finalize before another
 * starts, and the file routines run that same sequence on the same context.
 */
#include "model/md5dll.h"

#include <QFile>
#include <QFileInfo>

#include "platform/archive/Md5.h"
#include "platform/text/Win1252.h"

namespace md5dll {

namespace {
Md5 &contexto()
{
    static Md5 md5;
    return md5;
}
} // namespace

void MD5_Init()
{
    contexto().init();
}

void MD5_Update(const void *buffer, std::uint32_t tamanho)
{
    contexto().update(buffer, tamanho);
}

void MD5_Finalize(TDigesto &digesto)
{
    digesto = contexto().finalize();
}

std::int64_t TamanhoArquivo(const QString &caminho)
{
    const QFileInfo info(caminho);
    return info.isFile() ? info.size() : -1;
}

void MD5ArquivoParcial(const QString &caminho, std::int64_t bytesIgnorados, TDigesto &digesto)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    // With 1000 bytes and 16 ignored the limit is 984, read as 512 and then 472. A negative count
    // ignores nothing; one beyond the file's size gives limit 0, hence the digest of no data.
    const std::int64_t limite = std::max<std::int64_t>(0, arquivo.size() - std::max<std::int64_t>(0, bytesIgnorados));
    MD5_Init();
    char bloco[512];
    std::int64_t lidos = 0;
    while (lidos < limite) {
        const qint64 n = arquivo.read(bloco, std::min<std::int64_t>(sizeof bloco, limite - lidos));
        if (n <= 0)
            break;
        MD5_Update(bloco, static_cast<std::uint32_t>(n));
        lidos += n;
    }
    MD5_Finalize(digesto);
}

void MD5Arquivo(const QString &caminho, TDigesto &digesto)
{
    MD5ArquivoParcial(caminho, 0, digesto);
}

QString DigestoParaTexto(const TDigesto &digesto)
{
    return win1252::decode(reinterpret_cast<const char *>(digesto.data()), qsizetype(digesto.size()));
}

} // namespace md5dll
