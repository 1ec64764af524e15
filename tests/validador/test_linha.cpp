// Lines: splitting, the line rules, the readers of both passes.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "AnaliseTeste.h"
#include "TestSupport.h"
#include "platform/os/AppPaths.h"
#include "validador/Analisador.h"
#include "validador/Linha.h"

namespace {

// These tests follow a line of an input file from the splitting of its text, through the rules
// that judge it, to the readers that fetch it from disk in the analysis and in the import.
// Splitting, record lookup and layout version are checked on plain values. The other tests make a
// temporary program folder first and then a fresh run, because the run's state (line counter,
// marks, fields to blank, log) is shared by the lines and readers under test.
struct TDivisao {
    const char *texto;
    std::vector<const char *> itens;
    // Contagem leaves out the empty item that follows a final "|": "A|B|" splits into 3 items but
    // counts 2, while "A|B" gives 2 for both.
    int contagem;
};

TEST(Linha, Divide)
{
    // Inside quotes a "|" is text and a doubled quote stands for one; a quote left open runs to
    // the end of the text. Empty text gives no items at all, yet a lone "|" gives two empty ones.
    const TDivisao casos[] = {
        {"A|B|", {"A", "B", ""}, 2},
        {"A|B", {"A", "B"}, 2},
        {"A||B|", {"A", "", "B", ""}, 3},
        {"\"A|B\"|C|", {"A|B", "C", ""}, 2},
        {"\"diz \"\"oi\"\"\"|", {"diz \"oi\"", ""}, 1},
        {"", {}, 0},
        {"|", {"", ""}, 1},
        {"\"sem fim", {"sem fim"}, 1},
    };
    for (const TDivisao &c : casos) {
        TLinhaStringList l;
        l.Divide(QString::fromUtf8(c.texto));
        // Must stop the test on a mismatch, as the loop below indexes the line by the expected
        // number of items.
        ASSERT_EQ(l.Quantidade(), qsizetype(c.itens.size())) << c.texto;
        for (size_t i = 0; i < c.itens.size(); ++i)
            EXPECT_EQ(l.Item(qsizetype(i)).toStdString(), c.itens[i]) << c.texto;
        EXPECT_EQ(l.Contagem(), c.contagem) << c.texto;
    }
}

TEST(Linha, IdentificadoresDeRegistro)
{
    EXPECT_EQ(TRegrasAnalisador::BuscaTipoRegistro(QStringLiteral("ZORV")), RZORV);
    EXPECT_EQ(TRegrasAnalisador::BuscaTipoRegistro(QStringLiteral("Zorv")), RZORV);
    // Case is not simply ignored: "ZORV" and "Zorv" are found and "zorv" is not, while "bpfdec" is
    // found in lower case.
    EXPECT_EQ(TRegrasAnalisador::BuscaTipoRegistro(QStringLiteral("zorv")), -1);
    EXPECT_EQ(TRegrasAnalisador::BuscaTipoRegistro(QStringLiteral("RZORV")), -1);
    EXPECT_EQ(TRegrasAnalisador::BuscaTipoRegistro(QStringLiteral("rzorv")), -1);
    EXPECT_EQ(TRegrasAnalisador::BuscaTipoRegistro(QStringLiteral("bpfdec")), BPFDEC);
    EXPECT_EQ(TRegrasAnalisador::BuscaTipoRegistro(QStringLiteral("FimZorv")), FIMZORV);
    // An unknown identifier makes TipoRegistro throw, where BuscaTipoRegistro reports a miss as
    // -1.
    EXPECT_THROW(TRegrasAnalisador::TipoRegistro(QStringLiteral("XYZ")), std::invalid_argument);
    EXPECT_EQ(TRegrasAnalisador::NomeRegistro(RZORV), QStringLiteral("ZORV"));
    EXPECT_EQ(TRegrasAnalisador::SlotPersistencia(BPFRRA), 9);
    EXPECT_EQ(TRegrasAnalisador::SlotPersistencia(RIO), 18);
    EXPECT_EQ(TRegrasAnalisador::SlotPersistencia(DAJUD), 0);
    EXPECT_EQ(TRegrasAnalisador::SlotPersistencia(VRPDE), 17);
    EXPECT_EQ(TRegrasAnalisador::SlotPersistencia(FIMZORV), 20);
}

TEST(Linha, VersaoDoLeiaute)
{
    // The version depends on the year and the layout code together: F8UCL6S gives 4 with 2014 but
    // 0 with 2013. With 2013 the right code still gives 3 when it stands one field later, after a
    // code that does not match. 0 means no known layout.
    const std::pair<const char *, int> casos[] = {
        {"ZORV|2014|2013|N||F8UCL6S|", 4}, {"zorv|2014|2013|n||f8ucl6s|", 4}, {"ZORV|2013|2012|N||7C2DE7J|", 3},
        {"ZORV|2013|2012|N||F8UCL6S|", 0}, {"ZORV|2013|2012|N||F8UCL6S|7C2DE7J|", 3},
        {"ZORV|2012|2011|N||1A4MA1R|", 2}, {"", 0}, {"RESPO|1|", 0},
    };
    for (const auto &[linha, versao] : casos)
        EXPECT_EQ(VersaoDoLeiaute(QString::fromLatin1(linha)), versao) << linha;
}

TEST(Linha, RegrasDaLinha)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    TLinha linha;
    linha.AtribuiTexto(QStringLiteral("BPFDEC|11144477735|MARIA SOUZA|"));
    linha.Valida();
    EXPECT_TRUE(linha.Valido);
    EXPECT_EQ(linha.TipoLinha, BPFDEC);
    // The last index is 2 for three fields counted from 0; the closing "|" does not open a fourth.
    EXPECT_EQ(linha.UltimoCampo(), 2);
    linha.AtribuiTexto(QStringLiteral("bpfdec|11144477735|MARIA SOUZA"));
    linha.Valida();
    EXPECT_FALSE(linha.Valido);
    // The record name reads back in upper case although the line was given in lower case, and the
    // log below names it so.
    EXPECT_EQ(linha.Campo(0), QStringLiteral("BPFDEC"));
    linha.AtribuiTexto(QStringLiteral("sem delimitador"));
    linha.Valida();
    EXPECT_FALSE(linha.Valido);
    // Comparing the whole log also proves that the valid line wrote nothing, and that the third
    // text, which lacks both a known record and a final "|", gets a single message.
    EXPECT_EQ(analiseteste::LeLog(d).toStdString(),
              "Linha: 00  Registro: BPFDEC  Campo: XXXXX Valor: XXXXX      Erro: Linha não termina com delimitador "
              "pipe \"|\".\r\n"
              "Linha: 00  Registro: XXXXX   Campo: XXXXX Valor: XXXXX      Erro: Indicador de registro não "
              "reconhecido.\r\n");
}

// A line longer than the reader keeps is a line of its record type all the
// same: the line's checks judge its end in the file (CR LF, LF or none), and
// it carries its length there for its record's check (test_linha_longa); a
// long line without its closing "|" fails as any such line does.
TEST(Linha, LinhaLongaDemaisEJulgadaPeloSeuFim)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    const QString nome = programa.file(QStringLiteral("longa.txt"));
    // The prefix is 19 bytes, so the text is one byte short of 10 MB and the closing "|" completes
    // it.
    const QByteArray longa = "BPFDEC|11144477735|" + QByteArray(10 * 1024 * 1024 - 20, 'A');
    ASSERT_EQ(longa.size() + 1, 10 * 1024 * 1024);
    testsupport::writeBytes(nome, longa + "|\r\n" + longa + "\r\nBPFDEC|11144477735|JOSE|\r\n" + longa + "|\n" + longa
                                      + '|');
    TArquivoA arquivo;
    ASSERT_TRUE(arquivo.Abre(nome));
    // NoArquivo is the length in the file without the line ending, and -1 for a line that fits the
    // limit.
    const std::pair<bool, qint64> casos[] = {{true, longa.size() + 1}, {false, longa.size()}, {true, -1},
                                             {true, longa.size() + 1}, {true, longa.size() + 1}};
    for (const auto &[valida, noArquivo] : casos) {
        ASSERT_TRUE(arquivo.LeProximaLinha());
        arquivo.Linha().Valida();
        EXPECT_EQ(arquivo.Linha().Valido, valida) << d.LinhaAtual();
        EXPECT_EQ(arquivo.Linha().NoArquivo(), noArquivo) << d.LinhaAtual();
        // The kept text ends before the line's real end, so Valida cannot judge the closing "|"
        // from Texto alone.
        EXPECT_LE(arquivo.Linha().Texto().size(), TLeitorLinhas::kMaxLinha);
        EXPECT_EQ(arquivo.Linha().TipoLinha, BPFDEC);
    }
    EXPECT_FALSE(arquivo.LeProximaLinha());
    arquivo.Fecha();
    // Only the unclosed line is logged: Valida does not report excess length.
    EXPECT_EQ(analiseteste::LeLog(d).toStdString(),
              "Linha: 02  Registro: BPFDEC  Campo: XXXXX Valor: XXXXX      Erro: Linha não termina com delimitador "
              "pipe \"|\".\r\n");
}

TEST(Linha, LeitorDaImportacaoSoDivideLinhasImportaveisEBrancaCampos)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    const QString nome = programa.file(QStringLiteral("imp.txt"));
    testsupport::writeBytes(nome, "A|1|2|3|\r\nB|4|5|6|\nC|7|8|9|\r\n");
    // Line 1 importable with fields 1 and 3 blanked, line 2 not, line 3 importable.
    d.CamposBranco().AdicionaCampo(1);
    d.CamposBranco().AdicionaCampo(3);
    // Marking a line ties the pending fields to it, so they must be added before this call.
    d.MarcaLinhaImportavel(1, true);
    d.CamposBranco().LimpaLista();
    d.MarcaLinhaImportavel(2, false);
    d.MarcaLinhaImportavel(3, true);
    // Puts the line counter back to the start, so that the lines the import reads match the
    // numbers marked above.
    d.Flags.Reinicia();
    TArquivoI arquivo;
    ASSERT_TRUE(arquivo.Abre(nome));
    ASSERT_TRUE(arquivo.LeProximaLinha());
    EXPECT_EQ(arquivo.Linha().Texto(), QStringLiteral("A|1|2|3|"));
    EXPECT_EQ(arquivo.Linha().Campo(1), QString());
    EXPECT_EQ(arquivo.Linha().Campo(2), QStringLiteral("2"));
    EXPECT_EQ(arquivo.Linha().Campo(3), QString());
    // True means a line was consumed, not that Linha() changed: after a skipped line it still
    // holds the previous one.
    ASSERT_TRUE(arquivo.LeProximaLinha());
    EXPECT_EQ(arquivo.Linha().Texto(), QStringLiteral("A|1|2|3|")) << "a line not importable is not split";
    ASSERT_TRUE(arquivo.LeProximaLinha());
    EXPECT_EQ(arquivo.Linha().Campo(1), QStringLiteral("7"));
    EXPECT_FALSE(arquivo.LeProximaLinha());
    // Skipped lines are counted too, which keeps later lines aligned with their marks.
    EXPECT_EQ(d.LinhaAtual(), 3);
}

TEST(Linha, ListaDeCamposEmBrancoGuardaTodosOsIndices)
{
    // More failing soft fields than fit in 30 characters: every one is blanked.
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    for (int i = 1; i <= 16; ++i)
        d.CamposBranco().AdicionaCampo(i);
    // Nine one-digit entries of 2 characters and seven two-digit ones of 3 make 39.
    ASSERT_GT(d.CamposBranco().ListaPendente.size(), 30);
    d.MarcaLinhaImportavel(1, true);
    d.Flags.Reinicia();
    d.Flags.ContaLinha();
    const QString lista = d.CamposDaLinha();
    EXPECT_EQ(lista, QStringLiteral("1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|"));
    TLinhaI linha;
    linha.AtribuiTexto(QStringLiteral("VRPDE|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|"));
    linha.BrancoCampos(lista);
    for (int i = 1; i <= 16; ++i)
        EXPECT_TRUE(linha.Campo(i).isEmpty()) << i;
    // Field 17 is not in the list, so it shows that blanking stops at the listed indexes.
    EXPECT_EQ(linha.Campo(17), QStringLiteral("q"));
    // An index without its "|" is ignored.
    linha.AtribuiTexto(QStringLiteral("X|a|b|"));
    linha.BrancoCampos(QStringLiteral("1|2"));
    EXPECT_EQ(linha.Campo(2), QStringLiteral("b"));
}

// The list of fields to blank is a work file of one run: made when the run
// starts, gone when it ends, whether it was done or cancelled.
TEST(Linha, ListaDeCamposEmBrancoSaiComAExecucao)
{
    testsupport::TempProgramDir programa;
    analiseteste::NovaExecucao();
    const QString lista = AppPaths::join(AppPaths::tempDir(), QStringLiteral("arqimporta"));
    EXPECT_TRUE(QFile::exists(lista));
    TArquivoDados::Libera();
    EXPECT_FALSE(QFile::exists(lista));
    // Name filters ignore case by default in QDir, so this also catches a leftover spelled in
    // other case.
    EXPECT_TRUE(QDir(AppPaths::tempDir()).entryList({QStringLiteral("arqimporta")}, QDir::Files).isEmpty());
}

TEST(Linha, LeitorAceitaCrLfLfBytesQuaisquerELinhasLongas)
{
    testsupport::TempProgramDir programa;
    analiseteste::NovaExecucao();
    const QString nome = programa.file(QStringLiteral("x.txt"));
    // The bytes e7 and e3 are "ç" and "ã" in Latin-1, one character per byte; they are not valid
    // UTF-8.
    QByteArray bytes = "A|\xe7\xe3o|\r\nB|\n";
    bytes += QByteArray(2 * 1024 * 1024, 'x') + "\r\n";
    // The explicit length keeps the leading zero byte, which would otherwise end the string. No
    // line ending follows, so this also covers a last line closed by the end of the file.
    bytes += QByteArray("\x00\x01\xff|", 4);
    testsupport::writeBytes(nome, bytes);
    TLeitorLinhas leitor;
    ASSERT_TRUE(leitor.Abre(nome));
    QString linha;
    ASSERT_TRUE(leitor.Le(linha));
    EXPECT_EQ(linha, QStringLiteral("A|ção|"));
    ASSERT_TRUE(leitor.Le(linha));
    EXPECT_EQ(linha, QStringLiteral("B|"));
    ASSERT_TRUE(leitor.Le(linha));
    EXPECT_EQ(linha.size(), 2 * 1024 * 1024);
    ASSERT_TRUE(leitor.Le(linha));
    EXPECT_EQ(linha.size(), 4);
    EXPECT_FALSE(leitor.Le(linha));

    // A line longer than any record keeps its first 4 MB; the rest is read and dropped.
    testsupport::writeBytes(nome, QByteArray(TLeitorLinhas::kMaxLinha + 3 * 1024 * 1024, 'y') + "\nB|\r\n");
    // Opening again with the same reader starts over on the rewritten file, although the previous
    // read had reached the end.
    ASSERT_TRUE(leitor.Abre(nome));
    ASSERT_TRUE(leitor.Le(linha));
    EXPECT_EQ(linha.size(), TLeitorLinhas::kMaxLinha);
    // Getting "B|" here shows that the dropped remainder was consumed up to its line feed, not
    // handed out as another line.
    ASSERT_TRUE(leitor.Le(linha));
    EXPECT_EQ(linha, QStringLiteral("B|"));
    EXPECT_FALSE(leitor.Le(linha));
}

} // namespace
