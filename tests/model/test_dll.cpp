/*
 * Checks the backup archive calls, the chained CRC, the MD5 helpers and the loading of the
 * signature library against files in temporary folders. A backup is made in two steps:
 * AdicionaArquivo queues files in a list kept between calls, and Comprimir writes the queue to an
 * archive and empties it. Descomprimir then unpacks that archive into another folder. Digests are
 * compared with those of QCryptographicHash or with known values, and failing input is checked
 * through return codes and untouched outputs.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "model/Dll.h"
#include "model/md5dll.h"
#include "platform/text/Win1252.h"

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {
QByteArray hex(const md5dll::TDigesto &d)
{
    return QByteArray(reinterpret_cast<const char *>(d.data()), 16).toHex();
}
} // namespace

TEST(Dll, BackupCallingOrderAndResults)
{
    testsupport::TempProgramDir home;
    const QString common = home.file(QStringLiteral("DADOS/ZORV.FDB"));
    const QString declaration = home.file(QStringLiteral("DADOS/ZORV2014123456789092013.FDB"));
    writeBytes(common, QByteArray(200000, 'c'));
    writeBytes(declaration, QByteArray(300000, 'd'));

    const QString target = home.file(QStringLiteral("CopSeg.cmp"));
    EXPECT_NE(AdicionaArquivo(common), 0);
    EXPECT_NE(AdicionaArquivo(declaration), 0);
    // A file that does not exist is refused with 0, and the two queued before it still compress.
    EXPECT_EQ(AdicionaArquivo(home.file(QStringLiteral("DADOS/nada.FDB"))), 0);
    int last = -1;
    // Writing to a name ending in .tmp leaves target itself uncreated, which the check after the
    // cancelled run needs. The results seen here are 1 for done, 0 for failed and 2 for cancelled.
    EXPECT_EQ(Comprimir(target + QStringLiteral(".tmp"), [&](int p) { last = p; }), 1);
    EXPECT_EQ(last, 100);

    // The list was emptied: a second run without additions fails.
    EXPECT_EQ(Comprimir(target, {}), 0);

    // Cancelled from the progress routine, as the Cancelar button does.
    EXPECT_NE(AdicionaArquivo(common), 0);
    // The first progress report already cancels, and no file may remain under the target name.
    EXPECT_EQ(Comprimir(target, [](int p) { if (p >= 0) CancelarCompressao(); }), 2);
    EXPECT_FALSE(QFile::exists(target));

    const QString restore = home.file(QStringLiteral("DADOS/TEMP"));
    EXPECT_EQ(Descomprimir(target + QStringLiteral(".tmp"), restore, {}), 1);
    EXPECT_TRUE(QFile::exists(restore + QStringLiteral("/ZORV.FDB")));
    EXPECT_TRUE(QFile::exists(restore + QStringLiteral("/ZORV2014123456789092013.FDB")));

    // The first four bytes are the signature of a ZIP entry, so recognising the signature alone is
    // not enough to accept a file.
    writeBytes(home.file(QStringLiteral("corrompido.cmp")), "PK\x03\x04 nothing else");
    EXPECT_EQ(Descomprimir(home.file(QStringLiteral("corrompido.cmp")), restore, {}), 0);
    EXPECT_EQ(DescomprimirZorv(home.file(QStringLiteral("corrompido.cmp")), restore, {}), 0);
    writeBytes(home.file(QStringLiteral("decl.dec")), "ZORV|2014|2013|N||F8UCL6S|\r\nFIMZORV|\r\n");
    // A delivery text is not a compressed declaration.
    EXPECT_EQ(DescomprimirZorv(home.file(QStringLiteral("decl.dec")), restore, {}), 0);
    EXPECT_FALSE(QFile::exists(restore + QStringLiteral("/declar.txt")));
}

TEST(Dll, CrcOfTextsChainedFromAllBitsSet)
{
    EXPECT_EQ(~std::uint32_t(0xFFFFFFFFu), 0u); // a chain over no text
    std::uint32_t valor = 0xFFFFFFFFu;
    valor = CalculaCRC32Texto(QStringLiteral("12345"), 5, valor);
    // The length decides how much is read: 4 takes "6789" and leaves "xx" out. With the first call
    // the chain covers "123456789".
    valor = CalculaCRC32Texto(QStringLiteral("6789xx"), 4, valor);
    // The chain value is passed on without the final inversion, so the caller inverts it once at
    // the end. 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(~valor, 0xCBF43926u);
    // Texts are taken as their Windows-1252 bytes.
    const QByteArray bytes("a\xe7\xe3o");
    // Four characters are four bytes in Windows-1252; UTF-8 would need six for the same word.
    std::int32_t tamanho = 4;
    std::uint32_t inicio = 0xFFFFFFFFu;
    EXPECT_EQ(CalculaCRC32Texto(QStringLiteral("ação"), 4, 0xFFFFFFFFu), CalculaCRC32(bytes.constData(), tamanho, inicio));
    EXPECT_EQ(inicio, 0xFFFFFFFFu);
}

TEST(Dll, FileDigests)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("entrega.dec"));
    QByteArray content;
    for (int i = 0; i < 300; ++i)
        content += "linha " + QByteArray::number(i) + "\r\n";
    writeBytes(file, content + "ENVELOPE");

    md5dll::TDigesto whole{}, part{}, nothing{}, untouched{};
    md5dll::MD5Arquivo(file, whole);
    EXPECT_EQ(hex(whole), QCryptographicHash::hash(content + "ENVELOPE", QCryptographicHash::Md5).toHex());
    md5dll::MD5ArquivoParcial(file, 0, part);
    EXPECT_EQ(part, whole);
    // The number is how many bytes to leave off the end: 8 drops "ENVELOPE" and leaves the digest
    // of the lines alone.
    md5dll::MD5ArquivoParcial(file, 8, part);
    EXPECT_EQ(hex(part), QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
    // Leaving off the whole file, or more than it holds, gives the MD5 of empty input and not an
    // error.
    md5dll::MD5ArquivoParcial(file, md5dll::TamanhoArquivo(file), nothing);
    EXPECT_EQ(hex(nothing), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    md5dll::MD5ArquivoParcial(file, md5dll::TamanhoArquivo(file) + 100, nothing);
    EXPECT_EQ(hex(nothing), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));

    // The fill pattern shows that a file that cannot be read leaves the caller's digest as it was,
    // so a caller has to initialise it.
    untouched.fill(0xAB);
    md5dll::MD5Arquivo(dir.filePath(QStringLiteral("missing")), untouched);
    EXPECT_EQ(untouched[0], 0xAB);
    EXPECT_EQ(md5dll::TamanhoArquivo(dir.filePath(QStringLiteral("missing"))), -1);
    EXPECT_EQ(md5dll::TamanhoArquivo(file), content.size() + 8);

    md5dll::TDigesto abc{};
    // The three calls take no context object and share state inside md5dll, so they must run in
    // this order, one digest at a time.
    md5dll::MD5_Init();
    md5dll::MD5_Update("abc", 3);
    md5dll::MD5_Finalize(abc);
    const QString texto = md5dll::DigestoParaTexto(abc);
    EXPECT_EQ(texto.size(), 16);
    // Each digest byte becomes one character, and encoding the text as Windows-1252 gives the 16
    // bytes back. Base64 only makes them comparable as plain text.
    EXPECT_EQ(win1252::encode(texto).toBase64(), QByteArray("kAFQmDzST7DWlj99KOF/cg=="));
}

TEST(Dll, SignatureLibraryNotPresent)
{
    testsupport::TempProgramDir home;
    TVA5 entrada = nullptr;
    EXPECT_EQ(CarregaBibliotecaPellit(entrada), nullptr);
    EXPECT_EQ(entrada, nullptr);
}
