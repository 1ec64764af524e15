// The fixed-width files of earlier years: the declarant record, the preview
// year and its variants over a table of records, and the preview grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "GravaTela.h"
#include "LeiauteAntigoTeste.h"
#include "validador/LeiauteAntigo.h"
#include "validador/gui/ZorvGridImpDecl.h"

using namespace leiauteantigo;
using namespace leiauteantigoteste;

namespace {

// Builds the line source that the tests hand to the code under test: it returns 1 with a line
// filled in, 0 when the lines run out, and -1 on the read numbered falhaEm, counting from zero.
TLeLinha Leitor(const QStringList &linhas, int falhaEm = -1)
{
    // The position sits behind a shared pointer because the lambda captures by value and is not
    // mutable; copies of the reader then advance one common position instead of starting again.
    auto i = std::make_shared<int>(0);
    return [linhas, i, falhaEm](QString &linha) {
        // Checked before the end of the list, and the position does not move, so once the reader
        // fails, later calls fail too. The default of -1 cannot match, since the count starts at 0
        // and only grows.
        if (*i == falhaEm)
            return -1;
        if (*i >= linhas.size())
            return 0;
        linha = linhas[(*i)++];
        return 1;
    };
}

} // namespace

TEST(LeiauteAntigo, RegistroDeclarante)
{
    const QString cnpj = Declarante("1", "2");
    EXPECT_TRUE(DeclaranteValido(cnpj));
    const TDeclaranteAntigo d = LeDeclarante(cnpj);
    // A company's number takes all 14 digits; for a natural person the first three are dropped, so
    // 12345678000195 reads as 45678000195 below.
    EXPECT_EQ(d.Ni(), QStringLiteral("12345678000195"));
    EXPECT_EQ(d.Ano, QStringLiteral("2009"));
    EXPECT_EQ(d.CodigoNatureza(), 3);
    EXPECT_EQ(d.Depositario, u'1');
    EXPECT_EQ(d.Nome.trimmed(), QStringLiteral("EMPRESA MODELO LTDA"));
    // The CPF sits at 13-23 for a natural person.
    EXPECT_EQ(LeDeclarante(Declarante("2", "1")).Ni(), QStringLiteral("45678000195"));

    // Each refused line differs from an accepted one in a single respect, so a failure points to
    // one rule. The two cut lines bracket the flags: 30 characters lose at least one of them, 34
    // keep what the check needs.
    const std::pair<QString, bool> casos[] = {
        {Declarante("3", "2"), false},            // situation neither 1 nor 2
        {Declarante("1", "3"), false},            // NI kind neither 1 nor 2
        {Poe(Declarante("1", "2"), 24, QStringLiteral("XXXX")), false},
        {Poe(Declarante("1", "2"), 9, QStringLiteral("2")), false},
        {Declarante("1", "2").left(30), false},  // too short: the flags are missing
        {Declarante("1", "2").left(34), true},   // short records read as empty fields
    };
    for (const auto &[linha, valido] : casos)
        EXPECT_EQ(DeclaranteValido(linha), valido) << linha.toStdString();
    // Seven characters end before these fields begin: the name comes back empty and the nature
    // code as -1 instead of a number.
    const TDeclaranteAntigo curto = LeDeclarante(QStringLiteral("0000000"));
    EXPECT_TRUE(curto.Nome.isEmpty());
    EXPECT_EQ(curto.CodigoNatureza(), -1);
}

TEST(LeiauteAntigo, ProcuraDeclaranteAposCabecalhoEOutrosRegistros)
{
    const QString cab = Cabecalho(QStringLiteral("2009"));
    bool achou = false;
    EXPECT_EQ(ProcuraDeclarante(Leitor({cab, Poe(QString(), 9, QStringLiteral("9")), Declarante("1", "2")}), achou),
              Declarante("1", "2"));
    EXPECT_TRUE(achou);
    // A data record of type 2 comes first: it is the line examined (and refused).
    const QString dados = Dados("2", 0);
    // Being found means only that there is a line to examine. The search stops at the type 2
    // record and does not go on to the declarant behind it, so the caller still has to run
    // DeclaranteValido.
    EXPECT_EQ(ProcuraDeclarante(Leitor({dados, Declarante("1", "2")}), achou), dados);
    EXPECT_TRUE(achou);
    EXPECT_FALSE(DeclaranteValido(dados));
    // The flag is still true from the previous call, so the check below also proves that the
    // search resets it when the lines run out.
    ProcuraDeclarante(Leitor({cab}), achou);
    EXPECT_FALSE(achou);
}

TEST(LeiauteAntigo, VariantesDaPrevia)
{
    // One preview to read: the first line, the record type, the shift given to Dados when building
    // the record, and the variant expected from year and type together.
    struct Caso {
        QString primeira;
        const char *tipo;
        int deslocamento;
        char variante;
    };
    const QString cab2007 = Poe(QStringLiteral("ZORV"), 37, QStringLiteral("2007"));
    const QString cab2006 = Poe(QStringLiteral("ZORV"), 37, QStringLiteral("2006"));
    const Caso casos[] = {
        {cab2006, "2", 0, 'A'}, {cab2006, "8", 0, 'A'}, {cab2007, "2", 0, 'B'},
        {cab2007, "5", 0, 'B'}, {cab2007, "8", 3, 'C'},
    };
    // The expected cells are the same in all cases although variant C's record is built with a
    // shift of 3, so each variant must bring its own positions back to the same columns.
    for (const Caso &c : casos) {
        const QString registro = Dados(c.tipo, c.deslocamento);
        const TPrevia previa = LePrevia(Leitor({c.primeira, Declarante("1", "2"), registro}));
        // Three lines go in and one row comes out: the header and the declarant are not rows.
        // ASSERT stops the test here, since indexing an empty list below would be invalid.
        ASSERT_EQ(previa.Linhas.size(), 1) << c.tipo;
        EXPECT_EQ(Variante(previa.Ano, QLatin1Char(*c.tipo)), c.variante);
        const QStringList &l = previa.Linhas[0];
        ASSERT_EQ(l.size(), QtdColunas);
        EXPECT_EQ(l[0], QStringLiteral("00000002"));
        EXPECT_EQ(l[1], QLatin1String(c.tipo));
        EXPECT_EQ(l[3], QStringLiteral("0561")) << c.variante;
        EXPECT_EQ(l[4], QStringLiteral("1")) << c.variante;
        EXPECT_EQ(l[5], QStringLiteral("11144477735")) << c.variante;
        EXPECT_EQ(l[6].trimmed(), QStringLiteral("MARIA SOUZA")) << c.variante;
        EXPECT_EQ(l[7], QStringLiteral("123,45")) << c.variante;
        EXPECT_EQ(l[47], QStringLiteral("X")) << c.variante;
    }
    // A first line that is a data record: no preview year, variant A, and
    // the record is the first row.
    const TPrevia semAno = LePrevia(Leitor({Dados("2", 0), Dados("5", 0)}));
    EXPECT_EQ(semAno.Ano, QStringLiteral("    "));
    EXPECT_EQ(semAno.Linhas.size(), 2);
    // Amount fields of blanks stand as they are; a record cut short has empty fields.
    const QStringList brancos = LinhaPrevia(Dados("2", 0, QStringLiteral("               ")), QStringLiteral("2006"));
    EXPECT_EQ(brancos[7], QStringLiteral("               "));
    const QStringList curto = LinhaPrevia(Dados("2", 0).left(50), QStringLiteral("2006"));
    // The cut at 50 leaves eight characters of the name, positions 43 to 50; fields starting later
    // are empty.
    EXPECT_EQ(curto[6], QStringLiteral("MARIA SO"));
    EXPECT_TRUE(curto[7].isEmpty());
    EXPECT_TRUE(curto[47].isEmpty());
}

TEST(LeiauteAntigo, PreviaLimitadaEOutrosTiposPulados)
{
    const QString cab = Poe(QStringLiteral("ZORV"), 37, QStringLiteral("2008"));
    QStringList linhas{cab, Declarante("1", "2")};
    for (int i = 0; i < 25; ++i) {
        linhas << Dados("2", 0);
        linhas << Poe(QString(), 9, QStringLiteral("4"));
    }
    // The limit counts rows kept, not lines read: the type 4 records in between are skipped
    // without using it up. With a header and declarant in front 18 rows fit; when data starts on
    // the first line, 19 do.
    EXPECT_EQ(LePrevia(Leitor(linhas)).Linhas.size(), 18);
    QStringList soDados;
    for (int i = 0; i < 25; ++i)
        soDados << Dados("5", 0);
    EXPECT_EQ(LePrevia(Leitor(soDados)).Linhas.size(), 19);
    // A line that cannot be read after the first ends the preview as a failure.
    const TPrevia falha = LePrevia(Leitor(linhas, 3));
    EXPECT_TRUE(falha.FalhaLeitura);
    // A failure on the very first read does not set the flag, unlike the one on the fourth read
    // above.
    EXPECT_FALSE(LePrevia(Leitor(linhas, 0)).FalhaLeitura);
}

TEST(LeiauteAntigo, TitulosDasColunas)
{
    EXPECT_EQ(TituloColuna(0), QStringLiteral("Ordem"));
    EXPECT_EQ(TituloColuna(6), QStringLiteral("Nome/Nome Empresarial"));
    // Amount columns are 15 positions wide, starting at 103 + 15 * (column - 7): column 45 gives
    // 103 + 570 = 673, up to 687. Only the first carries the prefix, and the last two columns are
    // single positions.
    EXPECT_EQ(TituloColuna(7), QStringLiteral("Pos. 103 a 117"));
    EXPECT_EQ(TituloColuna(8), QStringLiteral("118 a 132"));
    EXPECT_EQ(TituloColuna(45), QStringLiteral("673 a 687"));
    EXPECT_EQ(TituloColuna(46), QStringLiteral("688"));
    EXPECT_EQ(TituloColuna(47), QStringLiteral("689"));
}

TEST(ZorvGridImpDecl, GuardaTextosTitulosEAlinhamento)
{
    TZorvGridImpDecl grade;
    EXPECT_EQ(grade.ColCount(), 48);
    EXPECT_EQ(grade.RowCount(), 20);
    EXPECT_EQ(grade.FixedRows(), 1);
    EXPECT_EQ(grade.FixedCols(), 0);
    EXPECT_EQ(grade.ColWidths(2), 86);
    EXPECT_FALSE(grade.Options() & goEditing);
    EXPECT_EQ(grade.Col(), 0);
    EXPECT_EQ(grade.Row(), 1);
    // Arguments are column, then row. Row 20 lies past the last of the 20 initial rows, numbered 0
    // to 19, and its text must still be kept.
    grade.SetCelula(3, 20, QStringLiteral("x"));
    EXPECT_EQ(grade.GetCelula(3, 20), QStringLiteral("x"));
    EXPECT_EQ(grade.GetCelula(3, 0), QStringLiteral("Cód."));
    grade.Limpa();
    EXPECT_TRUE(grade.GetCelula(3, 20).isEmpty());
    EXPECT_EQ(TZorvGridImpDecl::AlinhamentoColuna(4), Qt::AlignHCenter);
    EXPECT_EQ(TZorvGridImpDecl::AlinhamentoColuna(5), Qt::AlignLeft);
    EXPECT_EQ(TZorvGridImpDecl::AlinhamentoColuna(7), Qt::AlignRight);

    // Passed by reference and advanced by each call, so the caller keeps one counter across
    // records. Starting at 0, the first record lands in row 1, below the titles, and the second in
    // row 2.
    int linha = 0;
    PreencheLinhaLeiauteAntigo(grade, linha, Dados("2", 0), QStringLiteral("2006"));
    PreencheLinhaLeiauteAntigo(grade, linha, Dados("8", 3), QStringLiteral("2007"));
    EXPECT_EQ(linha, 2);
    EXPECT_EQ(grade.GetCelula(7, 2), QStringLiteral("123,45"));
    grade.AplicaLayoutAssistente();
    EXPECT_EQ(grade.ColWidths(6), 202);
    EXPECT_EQ(grade.ColWidths(20), 80);
    // The first position's title, longer than the others, is drawn whole in bold.
    QFont negrito = grade.font();
    negrito.setBold(true);
    // A lower bound, because text width depends on the fonts of the machine; the extra 2 * 3 asks
    // for six pixels beyond the text.
    EXPECT_GE(grade.ColWidths(7), QFontMetrics(negrito).horizontalAdvance(QStringLiteral("Pos. 103 a 117")) + 2 * 3);
    grade.resize(900, 260);
    testsupport::GravaTela(&grade, QStringLiteral("ZorvGridImpDecl"), QStringLiteral("previa"));
}
