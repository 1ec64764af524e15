/*
 * Exercises the shared helper routines: folders and settings, path and text handling, money
 * arithmetic, text files, delivery headers, printers, desktop calls and simulated keys. Pure
 * functions are driven by tables of input and expected output. Routines that touch the outside
 * world run against replacements for the message service, the printers and the desktop, which
 * script the answers and record the calls. Printers and desktop are installed through a global
 * pointer, so each test that sets one puts nullptr back before its local object is destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "TestSupport.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Desktop.h"
#include "platform/os/Printers.h"

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {
// Turns an amount into whole ten-thousandths, the unit of the tax function. Conversion to an
// integer drops the fraction, so a half is added away from zero first: 66.87 gives 668700 even if
// the product falls just below it, and -100.00 gives -1000000.
constexpr std::int64_t R(double reais) { return std::int64_t(reais * 10000.0 + (reais >= 0 ? 0.5 : -0.5)); }
} // namespace

TEST(Util, FoldersFollowZorvHomeAndTheSettingsFileIsFoundWithoutCase)
{
    QTemporaryDir home;
    // The variable is given with a trailing slash, and the expected folders show that it is
    // dropped before subfolders are joined.
    qputenv("ZORV_HOME", (home.path() + QStringLiteral("/")).toUtf8());
    EXPECT_EQ(DiretorioPrograma(), home.path());
    EXPECT_EQ(DiretorioDados(), home.path() + QStringLiteral("/DADOS"));
    EXPECT_EQ(DiretorioTemporario(), home.path() + QStringLiteral("/DADOS/TEMP"));
    EXPECT_EQ(AppPaths::windowsDir(), home.path());
    EXPECT_EQ(TArquivoIni::NomeArquivo(), home.path() + QStringLiteral("/Zorv2014.ini"));

    // No settings file exists yet, so the third argument comes back as the default.
    EXPECT_EQ(TArquivoIni::LeValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), QStringLiteral("1")),
              QStringLiteral("1"));
    TArquivoIni::GravaValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsDefault"), QStringLiteral("/mnt/Cópias"));
    TArquivoIni::GravaValor(QStringLiteral("Analisador"), QStringLiteral("exibe"), QStringLiteral("0"));
    // Checks the exact bytes: CRLF line ends, an empty line between sections, and "ó" as the
    // single byte F3 and not as two UTF-8 bytes.
    EXPECT_EQ(readBytes(home.path() + QStringLiteral("/Zorv2014.ini")),
              QByteArray("[Copia de Seguranca]\r\nDirCsDefault=/mnt/C\xf3pias\r\n\r\n[Analisador]\r\nexibe=0\r\n"));

    // A file written in another case by an older copy is the same file.
    QFile::rename(home.path() + QStringLiteral("/Zorv2014.ini"), home.path() + QStringLiteral("/ZORV2014.INI"));
    // Section and key are also asked for in another case than they were written in, so the match
    // ignores case for the file name, the section and the key.
    EXPECT_EQ(TArquivoIni::LeValor(QStringLiteral("copia de seguranca"), QStringLiteral("dircsdefault"), QString()),
              QStringLiteral("/mnt/Cópias"));
    // The environment belongs to the whole process, so a value left here would reach later tests.
    // The checks above are EXPECT ones, which do not leave the test when they fail.
    qunsetenv("ZORV_HOME");
}

TEST(Util, PathRoutines)
{
    // Repeated trailing separators go together, in both slash styles, but a lone "/" stays because
    // removing it would turn the root into an empty path.
    struct { const char *in, *out; } barras[] = {
        {"", ""}, {"C:\\Dados\\\\", "C:\\Dados"}, {"/home/u/DADOS//", "/home/u/DADOS"}, {"/", "/"}, {"abc", "abc"},
    };
    for (const auto &c : barras)
        EXPECT_EQ(RemoveBarraFinal(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // The results fit a copy of at most 30 characters starting after an upper-case "DADOS/". The
    // second row is cut there, losing its last two digits and extension. In the third the folder
    // is in lower case and is not found, so the text starts at its sixth character, right after
    // "/opt/".
    struct { const char *in, *out; } nomes[] = {
        {"/opt/zorv/DADOS/ZORV2014123456789092013.FDB", "ZORV2014123456789092013.FDB"},
        {"/opt/zorv/DADOS/ZORV2014123456789012345678901234.FDB", "ZORV20141234567890123456789012"},
        {"/opt/zorv/dados/ZORV.FDB", "zorv/dados/ZORV.FDB"},
    };
    for (const auto &c : nomes)
        EXPECT_EQ(NomeArquivoDados(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    EXPECT_FALSE(EhDisquete(u'A'));
    EXPECT_FALSE(EhDisquete(u'a'));
    QTemporaryDir dir;
    EXPECT_TRUE(DiretorioExiste(dir.path()));
    EXPECT_FALSE(DiretorioExiste(dir.path() + QStringLiteral("/nada")));
    // QDir takes an empty path as the current folder, so the empty text needs its own answer to
    // come out as false.
    EXPECT_FALSE(DiretorioExiste(QString()));
    EXPECT_EQ(TituloPrograma(QString()), QStringLiteral("Zorv 2014 - Versão 1.2"));
    EXPECT_EQ(TituloPrograma(QStringLiteral("ACME 2013")), QStringLiteral("Zorv 2014 - ACME 2013 - Versão 1.2"));
}

TEST(Util, ProgressiveTax)
{
    // The rows for each year sit on and around the bracket edges. A year without a table, such as
    // 2015 or an empty one, gives 0, and so does a negative base.
    struct { const char *ano; std::int64_t base, imposto; } casos[] = {
        {"2014", R(1787.77), 0},          {"2014", R(1787.78), 0},          {"2014", R(2679.29), R(66.87)},
        {"2014", R(4463.81), R(401.40)},  {"2014", R(10000.00), R(1923.85)}, {"2013", R(1710.79), 0},
        {"2013", R(5000.00), R(584.42)},  {"2013", R(2563.91), R(63.98)},   {"2015", R(9000.00), 0},
        {"", R(9000.00), 0},              {"2014", -R(100.00), 0},          {"2014", R(2000.0033), R(15.92)},
        {"2014", R(1787.80), 0},          {"2014", R(1788.20), R(0.04)}, // 134,085 and 134,115: halves to even
    };
    // The product is rounded to cents before the fixed deduction is taken off. For 2014, 7.5% of
    // 1787.80 is 134.085, which rounds to 134.08; less 134.08 that leaves 0. For 1788.20 it is
    // 134.115, which rounds to 134.12 and leaves 0.04. Rounding only at the end would be a
    // different calculation.
    for (const auto &c : casos)
        EXPECT_EQ(ImpostoTabelaProgressiva(QString::fromUtf8(c.ano), c.base), c.imposto) << c.ano << " " << c.base;
}

TEST(Util, AmountsFromLinesAndRoundedSums)
{
    // Positions count from 1: "Linha: " takes seven characters, so the first number starts at 8
    // and is 10 long. Its last two digits become the cents, 0000012345 giving 123,45.
    const QString linha = QStringLiteral("Linha: 0000012345 ABC 0000000000 1234567890123456789");
    EXPECT_EQ(ExtraiValor(linha, 8, 10), QStringLiteral("123,45"));
    EXPECT_EQ(ExtraiValor(linha, 19, 3), QStringLiteral("ABC"));
    EXPECT_EQ(ExtraiValor(linha, 23, 10), QStringLiteral("0,00"));
    // Only the first 15 of the 19 digits are used, 13 for the whole part and two for the cents.
    EXPECT_EQ(ExtraiValor(linha, 34, 19), QStringLiteral("1234567890123,45"));
    EXPECT_EQ(ExtraiValor(linha, 200, 5), QString());

    // The first column is the number of significant digits, the second the number of decimals.
    // With 3 digits, 12345.678 becomes 12300. An exact half such as 0.125 goes away from zero, but
    // 2.675 is held in binary slightly below the half and gives 2.67.
    struct { int precisao, decimais; double a, b, soma; } somas[] = {
        {15, 2, 0.125, 0, 0.13},   {15, 2, -0.125, 0, -0.13}, {15, 2, 2.675, 0, 2.67},
        {18, 2, 99.996, 0, 100.0}, {15, 2, 1234.5, 0.004, 1234.5}, {18, 2, 0.1, 0.2, 0.3},
        {15, 0, 0.5, 0, 1.0},      {3, 2, 12345.678, 0, 12300.0},
    };
    for (const auto &c : somas)
        EXPECT_DOUBLE_EQ(SomaArredondada(c.precisao, c.decimais, c.a, c.b), c.soma) << c.a << "+" << c.b;
    try {
        // An infinite operand cannot be rounded to digits, and the routine reports it by throwing.
        SomaArredondada(15, 2, INFINITY, 1.0);
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Erro na totalização dos valores.");
    }
}

TEST(Util, WordAndDigitRoutines)
{
    // Runs of spaces count as one separator and outer spaces add no word, so three words are
    // found.
    EXPECT_EQ(ContaPalavras(QStringLiteral("  JOSE  DA   SILVA ")), 3);
    EXPECT_EQ(ContaPalavras(QString()), 0);
    EXPECT_EQ(ObtemPalavra(QStringLiteral("JOSE  DA SILVA"), 3), QStringLiteral("SILVA"));
    // Asking for a word past the last one gives empty text, not an error.
    EXPECT_EQ(ObtemPalavra(QStringLiteral("JOSE DA SILVA"), 4), QString());
    EXPECT_EQ(PalavraCapitalizada(QStringLiteral("JOSE DA SILVA"), 1), QStringLiteral("Jose"));
    // The connecting word is written wholly in lower case, while the name before it gets a
    // capital.
    EXPECT_EQ(PalavraCapitalizada(QStringLiteral("JOSE DA SILVA"), 2), QStringLiteral("da"));

    // The empty text is the special row: ContemDigito returns its second argument for it, and the
    // three other predicates answer true. Callers that need a value present must test for empty
    // themselves.
    struct { const char *t; bool digito, digitoVazio, digitos, separadores, zeros; } casos[] = {
        {"", false, true, true, true, true},
        {"0000", true, true, true, true, true},
        {"12.345/0001-9", true, true, false, true, false},
        {"AB1", true, true, false, false, false},
        {"ABC", false, false, false, false, false},
        {"12 3", true, true, false, false, false},
    };
    for (const auto &c : casos) {
        const QString t = QString::fromUtf8(c.t);
        EXPECT_EQ(ContemDigito(t, false), c.digito) << c.t;
        EXPECT_EQ(ContemDigito(t, true), c.digitoVazio) << c.t;
        EXPECT_EQ(SomenteDigitos(t), c.digitos) << c.t;
        EXPECT_EQ(SomenteDigitosSeparadores(t), c.separadores) << c.t;
        EXPECT_EQ(SomenteZeros(t), c.zeros) << c.t;
    }

    EXPECT_EQ(NumeroComZeros(42, 5), QStringLiteral("00042"));
    EXPECT_EQ(NumeroComZeros(1234567, 3), QStringLiteral("1234567"));
    // The width counts digits and not the sign, so -5 with width 3 gives four characters.
    EXPECT_EQ(NumeroComZeros(-5, 3), QStringLiteral("-005"));
    EXPECT_EQ(ZerosAEsquerda(QStringLiteral(" 12 "), 5), QStringLiteral("00012"));
    EXPECT_EQ(CompletaZeros(QStringLiteral(" 12 "), 5), QStringLiteral("00012"));
    // Both zero-filling routines trim first and never shorten: a number longer than the width
    // comes back whole.
    EXPECT_EQ(CompletaZeros(QStringLiteral(" 1234567 "), 5), QStringLiteral("1234567"));
    EXPECT_EQ(ZerosAEsquerda(QStringLiteral("1234567"), 5), QStringLiteral("1234567"));
    EXPECT_EQ(CompletaTexto(QStringLiteral("AB"), 5, u'*', true), QStringLiteral("***AB"));
    EXPECT_EQ(CompletaTexto(QStringLiteral("AB"), 5, u' ', false), QStringLiteral("AB   "));
    // CompletaTexto does shorten. It keeps the first characters even when the fill side is the
    // left, so "ABCDEFG" at width 3 gives "ABC" and not "EFG".
    EXPECT_EQ(CompletaTexto(QStringLiteral("ABCDEFG"), 3, u' ', true), QStringLiteral("ABC"));
    // The list is indexed from 0, so March is at 2 and the thirteenth period at 12.
    EXPECT_EQ(NomesPeriodos.size(), 13);
    EXPECT_EQ(NomesPeriodos.at(2), QStringLiteral("Março"));
    EXPECT_EQ(NomesPeriodos.at(12), QStringLiteral("13º"));
    EXPECT_EQ(ValorSeNulo(QVariant(), QVariant(7)).toInt(), 7);
    EXPECT_EQ(ValorSeNulo(QVariant(3), QVariant(7)).toInt(), 3);
}

// The split is at the last delimiter, which stays with the first part. Without a delimiter both
// routines return the whole text, so the two results do not always join back into the input.
TEST(Util, DelimiterRoutinesKeepLongNamesWhole)
{
    // At 150 characters the name would show a fixed-size buffer that cuts long text.
    const QString longo(150, u'x');
    struct { QString texto, ate, apos; } casos[] = {
        {QStringLiteral("/a/b/arquivo.dec"), QStringLiteral("/a/b/"), QStringLiteral("arquivo.dec")},
        {QStringLiteral("arquivo.dec"), QStringLiteral("arquivo.dec"), QStringLiteral("arquivo.dec")},
        {QStringLiteral("/a/b/"), QStringLiteral("/a/b/"), QString()},
        {QStringLiteral("/pasta/") + longo, QStringLiteral("/pasta/"), longo},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TextoAteDelimitador(c.texto, u'/'), c.ate) << c.texto.toStdString();
        EXPECT_EQ(TextoAposDelimitador(c.texto, u'/'), c.apos) << c.texto.toStdString();
    }
}

TEST(Util, NameNormalisation)
{
    // The flag decides whether the type matters. With it set, types 2 and 10 turn the apostrophe
    // into a space and types 1 and 9 keep it; with it false, type 2 keeps it too. In the last row
    // "è" and "ñ" are left untouched, not even put in upper case.
    struct { int tipo; bool porTipo; const char *in, *out; } nomes[] = {
        {2, true, "  joão d'ávila  da  conceição ", "JOAO D AVILA DA CONCEICAO"},
        {1, true, "joão d'ávila", "JOAO D'AVILA"},
        {9, true, "d'ávila", "D'AVILA"},
        {10, true, "d'ávila", "D AVILA"},
        {2, false, "d'ávila", "D'AVILA"},
        {0, true, "ÀÉÍÓÚÜÇ èñ", "AEIOUUC èñ"},
    };
    for (const auto &c : nomes)
        EXPECT_EQ(NormalizaNome(QString::fromUtf8(c.in), c.porTipo, c.tipo), QString::fromUtf8(c.out)) << c.in;

    // Replacement is character for character, so the length stays the same: "ÆØ€" becomes three
    // spaces, five with those around it.
    QString texto = QStringLiteral("Ação çÑÿŸ ÆØ€ x-1");
    EXPECT_EQ(NormalizaTexto(texto), QStringLiteral("ACAO CNYY     X-1"));
    // The argument itself is changed as well as returned, so a caller needing the original must
    // copy it first.
    EXPECT_EQ(texto, QStringLiteral("ACAO CNYY     X-1"));

    // The list starts with an old entry to show that it is emptied before being filled. The last
    // argument drops connecting words such as "DA".
    QStringList lista{QStringLiteral("velho")};
    SeparaPalavrasNome(QStringLiteral("MARIA DA SILVA"), lista, true);
    EXPECT_EQ(lista, (QStringList{QStringLiteral("MARIA"), QStringLiteral("SILVA")}));
    SeparaPalavrasNome(QStringLiteral("MARIA DA SILVA"), lista, false);
    EXPECT_EQ(lista, (QStringList{QStringLiteral("MARIA"), QStringLiteral("DA"), QStringLiteral("SILVA")}));
    // Apostrophe, comma, hyphen, slash, semicolon and full stop separate words like a space does,
    // and neighbouring separators add no empty entry. "dos" and "em" are dropped in lower case
    // too, but the single "d" is kept.
    SeparaPalavrasNome(QStringLiteral("  d'Ávila,,dos-Santos/em;Ltda. "), lista, true);
    EXPECT_EQ(lista, (QStringList{QStringLiteral("d"), QStringLiteral("Ávila"), QStringLiteral("Santos"),
                                  QStringLiteral("Ltda")}));
}

namespace {
// Answers Sim and, meanwhile, removes what stood in the way, as a user would.
class FixingMessages : public ScriptedMessageService {
public:
    // Path of the file to delete; it must be set before the first message is shown.
    QString obstacle;
    // The deletion comes before the answer is returned, so the obstacle is already gone when the
    // caller acts on Yes and tries again.
    int show(const QString &text, const QString &caption, unsigned flags) override
    {
        QFile::remove(obstacle);
        return ScriptedMessageService::show(text, caption, flags);
    }
};
} // namespace

TEST(Util, TextFilesAskBeforeGivingUp)
{
    testsupport::TempProgramDir home;
    // A file where the folder should be: the text file cannot be created.
    const QString blocker = home.file(QStringLiteral("saida"));
    writeBytes(blocker, "x");
    const QString name = blocker + QStringLiteral("/DECLARACAO.TXT");

    TextFile arquivo;
    // The single No ends the retry loop, so exactly one question is expected.
    home.messages.answers = {MessageService::No};
    EXPECT_FALSE(CriaArquivoTexto(arquivo, name));
    ASSERT_EQ(home.messages.shown.size(), 1u);
    EXPECT_EQ(home.messages.shown[0].text, QStringLiteral("Não foi possível abrir o arquivo ") + name
                                               + QStringLiteral(". Tentar Novamente?"));
    EXPECT_EQ(home.messages.shown[0].caption, QStringLiteral("Abrir Arquivo"));
    EXPECT_EQ(home.messages.shown[0].flags, 0x24u);

    FixingMessages fixing;
    fixing.obstacle = blocker;
    fixing.answers = {MessageService::Yes};
    {
        // The replacement holds only within this block; afterwards messages go to home.messages
        // again, as the later checks rely on.
        ScopedMessageService scope(&fixing);
        // Deleting the blocker leaves no "saida" folder at all, so the retry succeeds only if the
        // routine also creates the missing folder.
        ASSERT_TRUE(CriaArquivoTexto(arquivo, name));
    }
    EXPECT_EQ(fixing.shown.size(), 1u);
    EXPECT_TRUE(GravaLinha(arquivo, QStringLiteral("Declaração anual")));
    // An empty line still writes its line end, which is why the bytes below finish with two CRLF
    // pairs.
    EXPECT_TRUE(GravaLinha(arquivo, QString()));
    arquivo.close();
    EXPECT_EQ(readBytes(name), QByteArray("Declara\xe7\xe3o anual\r\n\r\n"));

    home.messages.clear();
    ASSERT_TRUE(AbreArquivoTexto(arquivo, name));
    QString linha;
    bool falhou = false;
    QStringList lidas;
    // The return value ends the loop and the second argument tells why. It must be checked after
    // the loop, because a failure also returns true.
    while (!FimDeArquivo(arquivo, falhou)) {
        ASSERT_TRUE(LeLinha(arquivo, linha));
        lidas << linha;
    }
    EXPECT_FALSE(falhou);
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("Declaração anual"), QString()}));
    arquivo.close();
    // Three calls follow on a closed file. Each fails, yet one message is shown in total, with the
    // caption "Fim de arquivo", so LeLinha and GravaLinha report by their return value alone.
    EXPECT_TRUE(FimDeArquivo(arquivo, falhou));
    EXPECT_TRUE(falhou);
    EXPECT_FALSE(LeLinha(arquivo, linha));
    EXPECT_FALSE(GravaLinha(arquivo, linha));
    ASSERT_EQ(home.messages.shown.size(), 1u);
    EXPECT_EQ(home.messages.shown[0].text, QStringLiteral("Erro de acesso ao arquivo"));
    EXPECT_EQ(home.messages.shown[0].caption, QStringLiteral("Fim de arquivo"));
    EXPECT_EQ(home.messages.shown[0].flags, 0x10u);

    home.messages.clear();
    // Yes causes one more attempt and No stops it, hence two questions for one call.
    home.messages.answers = {MessageService::Yes, MessageService::No};
    const QString missing = home.file(QStringLiteral("nao_existe.txt"));
    EXPECT_FALSE(AbreArquivoTextoLeitura(arquivo, missing));
    ASSERT_EQ(home.messages.shown.size(), 2u);
    EXPECT_EQ(home.messages.shown[1].text, QStringLiteral("Não foi possível abrir o arquivo.\r") + missing
                                               + QStringLiteral("\rTentar novamente?"));
    TArquivoRegistros registros;
    home.messages.clear();
    EXPECT_FALSE(AbreArquivoRegistros(registros, missing, 512, 0));
    EXPECT_TRUE(AbreArquivoRegistros(registros, name, 512, 0));
    // The record size given when opening is kept on the object.
    EXPECT_EQ(registros.TamanhoRegistro, 512);
}

TEST(Util, DeliveryFileHeader)
{
    QTemporaryDir dir;
    const QString pj = dir.filePath(QStringLiteral("12345678000195-ZORV-2014-2013-ORIGI-NORMAL.DEC"));
    // A company's file: the name must come from the DECPJ record and not from the person in RESPO.
    // The year is the third field of the first record, 2013, not the 2014 before it, and "N" in
    // the fourth gives type "O".
    writeBytes(pj, "ZORV|2014|2013|N||F8UCL6S|\r\n"
                   "RESPO|12345678909|FULANO DE TAL|61|32221234||||\r\n"
                   "DECPJ|12345678000195|EMPRESA ACENTUA\xc7\xc3O LTDA|0|12345678909|N|N|N|N|N|N|N||\r\n"
                   "IDREC|3208|\r\n"
                   "FIMZORV|\r\n"
                   "<controle_vrq=\"1234567890\"/>\r\n");
    TCabecalhoDeclaracao cab;
    QString resultado;
    LeDadosRecibo(cab, pj, resultado);
    EXPECT_EQ(resultado, QStringLiteral("OK"));
    EXPECT_EQ(cab.Ano, 2013);
    EXPECT_EQ(cab.Tipo, QStringLiteral("O"));
    EXPECT_EQ(cab.TipoDeclarante, 2);
    EXPECT_EQ(cab.Ni, QStringLiteral("12345678000195"));
    EXPECT_EQ(cab.Nome, QStringLiteral("EMPRESA ACENTUAÇÃO LTDA"));
    // The ten digits in the closing tag are extended by two more, here 91, to form the control
    // number.
    EXPECT_EQ(cab.NumeroControle, QStringLiteral("123456789091"));

    const QString pf = dir.filePath(QStringLiteral("outra.DEC"));
    // A person's file, read into the same cab object. "S" gives type "R", and DECPF gives
    // declarant type 1. The control value "12AB" is not numeric, so the number must end up empty
    // and not keep the one from the previous file.
    writeBytes(pf, "ZORV|2014|2014|S|123456789012|F8UCL6S|\r\n"
                   "RESPO|12345678909|MARIA||||||\r\n"
                   "DECPF|12345678909|JOSE|N|N|N|N|||\r\n"
                   "FIMZORV|\r\n"
                   "controle_vrq=\"12AB\"/>\r\n");
    resultado.clear();
    LeDadosRecibo(cab, pf, resultado);
    EXPECT_EQ(cab.Ano, 2014);
    EXPECT_EQ(cab.Tipo, QStringLiteral("R"));
    EXPECT_EQ(cab.TipoDeclarante, 1);
    EXPECT_EQ(cab.Nome, QStringLiteral("JOSE"));
    EXPECT_EQ(cab.NumeroControle, QString());

    // A file that cannot be opened is reported by an exception, not through the result text.
    EXPECT_THROW(LeDadosRecibo(cab, dir.filePath(QStringLiteral("nada.DEC")), resultado), TextFileError);
}

TEST(Util, PrintersWithThePdfPrinterAlwaysInstalled)
{
    EXPECT_EQ(ImpressoraPadrao(), Printers::pdfPrinterName());
    EXPECT_FALSE(ImpressoraIndisponivel());

    FakePrinters fake;
    // With an empty fake installed, the default printer falls back to the PDF printer; the system
    // printers are added only after that check.
    Printers::setInstance(&fake);
    EXPECT_EQ(ImpressoraPadrao(), Printers::pdfPrinterName());
    fake.systemPrinters = {QStringLiteral("Laser"), QStringLiteral("Jato")};
    fake.systemDefault = QStringLiteral("Jato");
    fake.unavailable = {QStringLiteral("Jato")};
    fake.defaultPaper = 256;
    EXPECT_EQ(ImpressoraPadrao(), QStringLiteral("Jato"));
    EXPECT_TRUE(ImpressoraIndisponivel());
    TConfigImpressoraRelatorio config;
    AplicaConfigImpressora(config);
    // The index is the printer's position in the list, so "Jato", the second, gives 1. Paper 256
    // is not among those accepted and is replaced by 1.
    EXPECT_EQ(config.IndiceImpressora, 1);
    EXPECT_EQ(config.TamanhoPapel, 1);

    // An explicit choice overrides the system default: availability and index now follow "Laser",
    // although "Jato" is still the default.
    fake.setCurrentPrinter(QStringLiteral("Laser"));
    fake.defaultPaper = 9;
    EXPECT_FALSE(ImpressoraIndisponivel());
    AplicaConfigImpressora(config);
    EXPECT_EQ(config.IndiceImpressora, 0);
    EXPECT_EQ(config.TamanhoPapel, 9);
    fake.systemPrinters = {QStringLiteral("Jato")}; // the chosen printer was removed
    EXPECT_EQ(AbreImpressora(), QStringLiteral("Jato"));
    // The fake lives on this function's stack, so the global pointer must be cleared before the
    // function returns.
    Printers::setInstance(nullptr);

    // The rows test the edges of two accepted ranges, 1 to 14 and 24 to 26. Values just outside,
    // such as 0, 15, 23 and 27, become 1.
    struct { int in, out; } papeis[] = {{0, 1}, {1, 1}, {2, 2}, {9, 9}, {14, 14}, {15, 1}, {23, 1}, {24, 24}, {26, 26}, {27, 1}};
    for (const auto &p : papeis)
        EXPECT_EQ(TamanhoPapelRelatorio(p.in), p.out) << p.in;
}

TEST(Util, WebPageAndFilesGoToTheDesktop)
{
    testsupport::TempProgramDir home;
    RecordingDesktop desktop;
    Desktop::setInstance(&desktop);
    // With false the call succeeds without opening anything, as the empty record shows.
    EXPECT_TRUE(AbrePaginaInternet(false));
    EXPECT_TRUE(desktop.opened.isEmpty());
    TArquivoIni::GravaValor(QStringLiteral("Geral"), QStringLiteral("EnderecoInternet"), QStringLiteral("https://exemplo.test/"));
    EXPECT_TRUE(AbrePaginaInternet(true));
    EXPECT_EQ(desktop.opened, QStringList{QStringLiteral("https://exemplo.test/")});
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("ZORV.HTM"))));
    // Two separate failures give false: no browser present, and a browser present whose opening
    // fails.
    desktop.browser = false;
    EXPECT_FALSE(AbrePaginaInternet(true));
    desktop.browser = true;
    desktop.succeed = false;
    EXPECT_FALSE(AbrePaginaInternet(true));
    ExecutaArquivo(home.file(QStringLiteral("manual.pdf")));
    // The fake still refuses to open at this point, but it records the path, so the check is on
    // what was asked and not on success.
    EXPECT_EQ(desktop.opened.last(), home.file(QStringLiteral("manual.pdf")));
    Desktop::setInstance(nullptr);
}

TEST(Util, SimulatedKeysReachTheFocusedControl)
{
    QWidget janela;
    // Both fields are children of the window, which deletes them when it goes out of scope.
    auto *primeiro = new QLineEdit(&janela);
    auto *segundo = new QLineEdit(&janela);
    segundo->move(0, 40);
    janela.show();
    janela.activateWindow();
    // Qt gives keyboard focus only within an active window, so without this wait the keys below
    // could reach no field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    primeiro->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), primeiro);

    // The code names the key, not the letter: with Shift it types "A", and the next call without
    // Shift types "b".
    SimulaTecla('A', ssShift, false);
    SimulaTecla('B', 0, false);
    EXPECT_EQ(primeiro->text(), QStringLiteral("Ab"));
    SimulaTecla(VK_TAB, 0, false);
    EXPECT_EQ(QApplication::focusWidget(), segundo);
    SimulaTecla(VK_TAB, ssShift, false);
    EXPECT_EQ(QApplication::focusWidget(), primeiro);
    SimulaTecla('A', ssCtrl, false); // select all
    // The selection made by the previous key is replaced, so the field ends with "x" and not
    // "Abx".
    SimulaTecla('X', 0, false);
    EXPECT_EQ(primeiro->text(), QStringLiteral("x"));
}

TEST(Util, DeclarationNotFoundNotice)
{
    testsupport::TempProgramDir home;
    const char *esperados[] = {"Não consta declaração para este CPF/CNPJ.",
                               "Não consta declaração para este nome/nome empresarial.",
                               "Não consta declaração para este ano-calendário.",
                               "Não consta declaração para este ano-calendário."};
    // Types 2 and 3 share one text. The messages are cleared on each pass so that exactly one is
    // expected, and the ASSERT on that count guards the reads of shown[0].
    for (int tipo = 0; tipo < 4; ++tipo) {
        home.messages.clear();
        AvisoDeclaracaoNaoEncontrada(tipo);
        ASSERT_EQ(home.messages.shown.size(), 1u);
        EXPECT_EQ(home.messages.shown[0].text, QString::fromUtf8(esperados[tipo]));
        EXPECT_EQ(home.messages.shown[0].caption, QStringLiteral("Aviso"));
        EXPECT_EQ(home.messages.shown[0].flags, 0x40u);
    }
}
