// Odd input files: the same declaration written with other line ends and
// encodings reads the same and analyses the same; a NUL inside a field
// reaches the log whole; a file that is empty, UTF-16, binary, a folder, a
// device or a fifo is refused with its reason, and never blocks the reader.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "AnaliseTeste.h"
#include "TestSupport.h"
#include "platform/text/Win1252.h"
#include "validador/Analisador.h"
#include "validador/Linha.h"

namespace {

// The tests turn one declaration into different byte forms, then pass them through TLeitorLinhas
// alone and through the full analysis. Refusal and opening are separate questions: Recusa gives
// the reason, or an empty text when the file is accepted, while Abre succeeds for a regular file
// even when its content would be refused. The accented names are essential, since they are what
// makes the Windows-1252 and UTF-8 bytes differ. Line ends are plain LF here and are replaced for
// each variant.
const QString kTexto = QStringLiteral("ZORV|2014|2013|N||F8UCL6S|\n"
                                      "RESPO|12345678909|JOÃO DA SILVA|61|33334444||||\n"
                                      "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\n"
                                      "IDREC|0561|\n"
                                      "BPFDEC|11144477735|JOSÉ CONCEIÇÃO||\n"
                                      "RTRT|100000|||||||||||||\n"
                                      "FIMZORV|\n");

struct Variante {
    const char *nome;
    QByteArray bytes;
};

// Line ends are replaced while the text is still Unicode, then the text is encoded, and the UTF-8
// mark goes in front last, as raw bytes. The two flags are independent: the mark is added whatever
// the encoding.
QByteArray Com(const QString &fim, bool utf8, bool marca)
{
    QString texto = kTexto;
    texto.replace(u'\n', fim);
    QByteArray b = utf8 ? texto.toUtf8() : win1252::encode(texto);
    return marca ? QByteArray("\xEF\xBB\xBF") + b : b;
}

// Reads the file through the reader only, without the analysis. The opening is checked with EXPECT
// because ASSERT cannot be used in a function that returns a value.
QStringList LeTudo(const QString &nome)
{
    TLeitorLinhas leitor;
    EXPECT_TRUE(leitor.Abre(nome));
    QStringList linhas;
    QString linha;
    while (leitor.Le(linha))
        linhas << linha;
    return linhas;
}

TEST(ArquivosEstranhos, OutrosFinsDeLinhaECodificacoesLemEAnalisamIgual)
{
    testsupport::TempProgramDir programa;
    const std::vector<Variante> variantes{
        {"CR LF, Windows-1252", Com(QStringLiteral("\r\n"), false, false)},
        {"LF", Com(QStringLiteral("\n"), false, false)},
        {"CR", Com(QStringLiteral("\r"), false, false)},
        {"UTF-8 com marca", Com(QStringLiteral("\r\n"), true, true)},
        {"UTF-8 sem marca", Com(QStringLiteral("\r\n"), true, false)},
        {"CR, UTF-8 com marca", Com(QStringLiteral("\r"), true, true)},
    };
    // Trimming drops the final line end, which would otherwise split into an empty eighth entry;
    // seven lines are expected.
    const QStringList esperadas = kTexto.trimmed().split(u'\n');
    QString logReferencia;
    qint64 linhasReferencia = -1;
    for (const Variante &v : variantes) {
        SCOPED_TRACE(v.nome);
        const QString nome = programa.file(QStringLiteral("declaracao.txt"));
        testsupport::writeBytes(nome, v.bytes);
        // Checked before the analysis, so that a wrongly read line shows up as such and not only
        // as a different log.
        EXPECT_EQ(LeTudo(nome), esperadas);
        TArquivoDados &d = analiseteste::NovaExecucao();
        ASSERT_TRUE(AnalisaArquivoCompleto(nome));
        const QString log = analiseteste::LeLog(d);
        // The first variant sets the reference and -1 marks it as not yet set; the later ones must
        // match its log and line count.
        if (linhasReferencia < 0) {
            logReferencia = log;
            linhasReferencia = d.LinhaAtual();
        }
        EXPECT_EQ(log.toStdString(), logReferencia.toStdString());
        EXPECT_EQ(d.LinhaAtual(), linhasReferencia);
        TArquivoDados::Libera();
    }
    // Ties the reference to the source text: variants that agreed on a wrong number of lines would
    // still fail.
    EXPECT_EQ(linhasReferencia, esperadas.size());
}

TEST(ArquivosEstranhos, UmNulNoCampoChegaInteiroAoLog)
{
    testsupport::TempProgramDir programa;
    QByteArray bytes = Com(QStringLiteral("\r\n"), false, false);
    // The literal is split because "\061" would be read as one octal escape and lose the NUL. The
    // length of 12 is given because the NUL would otherwise end the string: six characters up to
    // the bar, then 0, 5, NUL, 6, 1 and the closing bar.
    bytes.replace("IDREC|0561|", QByteArray("IDREC|05\0" "61|", 12));
    const QString nome = programa.file(QStringLiteral("declaracao.txt"));
    testsupport::writeBytes(nome, bytes);
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(nome));
    const QString log = analiseteste::LeLog(d);
    EXPECT_TRUE(log.contains(QStringLiteral("05<NUL>61"))) << log.toStdString();
    TArquivoDados::Libera();
}

TEST(ArquivosEstranhos, SoUmArquivoComumDeTextoEhAceito)
{
    testsupport::TempProgramDir programa;
    const QString fila = programa.file(QStringLiteral("fila"));
    // Nothing ever writes to this fifo, so a reader that opened it in the ordinary way would wait
    // forever and hang the test.
    ASSERT_EQ(::mkfifo(fila.toLocal8Bit().constData(), 0600), 0);
    QByteArray utf16 = "\xFF\xFE";
    // The low byte goes first, to match the little-endian mark written before the loop.
    for (QChar c : QStringLiteral("ZORV|2014|2013|N||F8UCL6S|\r\n"))
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    QByteArray binario;
    // 37 is odd, so its multiples run through all 256 byte values, four times over 1024 bytes, NUL
    // and the control bytes included.
    for (int i = 0; i < 1024; ++i)
        binario += char(i * 37);
    const struct {
        const char *caso;
        QByteArray bytes; // written to a file of its own when not null
        QString nome;     // else the name as it stands
        QString recusa;
    } casos[] = {
        {"texto", Com(QStringLiteral("\r\n"), false, false), {}, {}},
        {"vazio", QByteArray(""), {}, QStringLiteral("O arquivo está vazio.")},
        {"UTF-16", utf16, {}, QStringLiteral("O arquivo está gravado em UTF-16; o leiaute pede texto em Windows-1252 (ANSI).")},
        {"binário", binario, {}, QStringLiteral("O arquivo não é um arquivo de texto.")},
        {"pasta", {}, programa.path(), QStringLiteral("O nome indicado é uma pasta. Indique um arquivo.")},
        {"dispositivo", {}, QStringLiteral("/dev/zero"), QStringLiteral("O nome indicado não é um arquivo comum.")},
        {"fila", {}, fila, QStringLiteral("O nome indicado não é um arquivo comum.")},
        {"ausente", {}, programa.file(QStringLiteral("nada.txt")), QStringLiteral("Arquivo não encontrado.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QString nome = c.nome;
        // The name decides, not the bytes: the folder, device, fifo and missing file are used
        // where they stand, while the other cases are written to a file named after the case.
        if (nome.isEmpty()) {
            nome = programa.file(QString::fromUtf8(c.caso) + QStringLiteral(".txt"));
            testsupport::writeBytes(nome, c.bytes);
        }
        // An empty reason means accepted, which only the plain text case expects.
        EXPECT_EQ(TLeitorLinhas::Recusa(nome).toStdString(), c.recusa.toStdString());
        // The reader opens regular files only: a fifo or a device never blocks it.
        TLeitorLinhas leitor;
        EXPECT_EQ(leitor.Abre(nome), QFileInfo(nome).isFile());
    }
}

} // namespace
