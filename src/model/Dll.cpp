/*
 * Forwards compression work to one shared Compression object, so the file list, the run and its
 * cancellation all meet there. The CRC functions instead take their running register from the
 * caller, who passes each result into the next call. A module handle obtained from the loader is
 * handed back through LiberaBibliotecaPellit.
 */
#include "model/Dll.h"

#include "platform/archive/Compression.h"
#include "platform/archive/Crc32.h"
#include "platform/os/AppPaths.h"
#include "platform/text/Win1252.h"

int AdicionaArquivo(const QString &caminho)
{
    return Compression::shared().addFile(caminho) ? 1 : 0;
}

int Comprimir(const QString &destino, const TProgressoCompressao &progresso)
{
    // The binding writes the path it is given (its callers name their own
    // work file and rename it); a failed or cancelled run removes it.
    Compression::shared().setWriteInPlace(true);
    return Compression::shared().compress(destino, progresso);
}

int Descomprimir(const QString &arquivo, const QString &pasta, const TProgressoCompressao &progresso)
{
    return Compression::shared().decompress(arquivo, pasta, progresso);
}

std::uint8_t DescomprimirZorv(const QString &arquivo, const QString &pasta, const TProgressoCompressao &progresso)
{
    return static_cast<std::uint8_t>(Compression::shared().decompressDeclaration(arquivo, pasta, progresso));
}

void CancelarCompressao()
{
    Compression::shared().cancel();
}

std::uint32_t CalculaCRC32(const char *buffer, std::int32_t &tamanho, std::uint32_t &valor)
{
    // A negative size counts as zero bytes.
    return crc::update(valor, buffer, tamanho > 0 ? tamanho : 0);
}

std::uint32_t CalculaCRC32Texto(const QString &texto, std::int32_t tamanho, std::uint32_t valor)
{
    // The clamp matters because QString::left returns the whole text for a negative count.
    const QByteArray bytes = win1252::encode(texto.left(std::max(tamanho, 0)));
    // The length comes from the encoded bytes, not from tamanho, which may exceed the text.
    std::int32_t copiaTamanho = static_cast<std::int32_t>(bytes.size());
    std::uint32_t copiaValor = valor;
    return CalculaCRC32(bytes.constData(), copiaTamanho, copiaValor);
}

void *CarregaBibliotecaPellit(TVA5 &entrada)
{
    return signaturelibrary::load(AppPaths::libraryDir(QStringLiteral("Pellit32.so")), entrada);
}

void LiberaBibliotecaPellit(void *modulo)
{
    signaturelibrary::unload(modulo);
}
