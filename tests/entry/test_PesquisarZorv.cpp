// The beneficiary search's statement as a function of the criteria: number
// ranges and kinds, name ranges and patterns (normalised, quotes kept as
// characters in parameters), code and kind filters, the accumulated-income
// part and the selection mode; the result's origin, location codes and sort
// indexes.
#include <gtest/gtest.h>

#include "entry/FPesquisarZorv.h"
#include "model/Erros.h"

namespace {

// Fills every field the tests vary, in the order of the boxes. As the tests use them, tipo 0 is
// funds, 1 is justice, 2 is the declarant's own and 3 is all of them. For numbers, criterion 0 is
// the whole number, 1 and 2 the start of a CPF or CNPJ, 3 and 4 only persons or only companies.
// For names, 0 is exact, 1 the start, 2 the first word and 3 all words.
TCriteriosPesquisa Criterios(int tipo, const QString &codigo, const QString &numero, int criterioNumero, const QString &nome,
                             int criterioNome, bool selecao = false)
{
    TCriteriosPesquisa c;
    c.tipo = tipo;
    c.codigo = codigo;
    c.numero = numero;
    c.criterioNumero = criterioNumero;
    c.nome = nome;
    c.criterioNome = criterioNome;
    c.selecao = selecao;
    return c;
}

} // namespace

TEST(PesquisaSql, NumberCriteriaGiveKindsAndRangesOfDigits)
{
    // The typed start is stripped to digits and padded to the width of its kind, with zeros for
    // the lower end and nines for the upper. "12.3" as a CPF gives 123000000 to 123999999; as a
    // CNPJ, "123" gives twelve digits. An empty box gives the whole range, and a start already
    // twelve digits long gives two equal ends.
    const struct {
        QString numero;
        int criterio;
        const char *linha;
        QString inicio, fim;
    } casos[] = {
        {"", 1, "    AND  D.E_IN_PF_PJ = '1'", "000000000", "999999999"},
        {"123", 1, "    AND  D.E_IN_PF_PJ = '1'", "123000000", "123999999"},
        {"12.3", 1, "    AND  D.E_IN_PF_PJ = '1'", "123000000", "123999999"},
        {"123", 2, "    AND  D.E_IN_PF_PJ = '2'", "123000000000", "123999999999"},
        {"11.222.333/0001", 2, "    AND  D.E_IN_PF_PJ = '2'", "112223330001", "112223330001"},
    };
    for (const auto &c : casos) {
        // Tipo 2 keeps the query to the item part, whose columns carry the alias D; an empty name
        // adds no name lines.
        const TConsultaPesquisa q = MontaConsultaPesquisa(Criterios(2, {}, c.numero, c.criterio, {}, 1));
        EXPECT_TRUE(q.linhas.join('\n').contains(QLatin1String(c.linha))) << qPrintable(c.numero);
        EXPECT_EQ(q.Parametro(QStringLiteral("NI_INICIO")), c.inicio) << qPrintable(c.numero);
        EXPECT_EQ(q.Parametro(QStringLiteral("NI_FIM")), c.fim) << qPrintable(c.numero);
        EXPECT_TRUE(q.Sql().contains(QLatin1String("D.E_NR_PF_PJ >= :NI_INICIO")));
    }
    // Only persons or companies: the typed number is ignored.
    const TConsultaPesquisa pf = MontaConsultaPesquisa(Criterios(2, {}, "999", 3, {}, 1));
    EXPECT_TRUE(pf.Sql().contains(QLatin1String("    AND  D.E_NR_PF_PJ >= '000000000'")));
    // The lower bound is written into the statement as a constant, so nothing is bound and the
    // typed 999 leaves no trace.
    EXPECT_TRUE(pf.parametros.isEmpty());
    const TConsultaPesquisa pj = MontaConsultaPesquisa(Criterios(2, {}, "999", 4, {}, 1));
    // The constant is twelve zeros for companies against nine for persons, matching the stored
    // width of each kind.
    EXPECT_TRUE(pj.Sql().contains(QLatin1String("    AND  D.E_IN_PF_PJ = '2'\n    AND  D.E_NR_PF_PJ >= '000000000000'")));
    // The whole number: its kind and digits without check digits; an empty one asks nothing.
    const TConsultaPesquisa cpf = MontaConsultaPesquisa(Criterios(3, {}, "111.444.777-35", 0, {}, 1));
    EXPECT_EQ(cpf.Parametro(QStringLiteral("NI_TIPO")), QStringLiteral("1"));
    EXPECT_EQ(cpf.Parametro(QStringLiteral("NI")), QStringLiteral("111444777"));
    EXPECT_TRUE(cpf.Sql().contains(QLatin1String("    AND  BEN.NR_PF_PJ = :NI")));
    const TConsultaPesquisa cnpj = MontaConsultaPesquisa(Criterios(2, {}, "11444777000161", 0, {}, 1));
    EXPECT_EQ(cnpj.Parametro(QStringLiteral("NI_TIPO")), QStringLiteral("2"));
    EXPECT_EQ(cnpj.Parametro(QStringLiteral("NI")), QStringLiteral("114447770001"));
    const TConsultaPesquisa semNumero = MontaConsultaPesquisa(Criterios(2, {}, "", 0, {}, 1));
    // Only the conditions on D.E_ columns must be gone; the rest of the statement may still name
    // those columns.
    EXPECT_FALSE(semNumero.Sql().contains(QLatin1String("    AND  D.E_")));
    EXPECT_TRUE(semNumero.parametros.isEmpty());
    // The same nine digits are accepted above with 35 at the end, so the wrong check digits are
    // what raises.
    EXPECT_THROW(MontaConsultaPesquisa(Criterios(2, {}, "11144477700", 0, {}, 1)), EContribuinteInvalido);
}

TEST(PesquisaSql, NamesAreComparedNormalisedAndTravelAsParameters)
{
    // Names lose accents and outer spaces and are upper-cased, so "  josé   " becomes "JOSE". A
    // start is searched as a range up to the name followed by a run of "z". The first-word
    // criterion ranges over "MARIA" and adds the pattern "MARIA%DA%SILVA%" for the other words;
    // with a single word the range is enough and no pattern is added. "--" leaves no word to
    // search, so neither lines nor parameters appear.
    const struct {
        QString nome;
        int criterio;
        QStringList linhas;
        QList<QPair<QString, QString>> parametros;
    } casos[] = {
        {"Maria da Silva", 1, {"    AND  NM_NM_EMPR_CV >= :NOME_INICIO", "    AND NM_NM_EMPR_CV <= :NOME_FIM"},
         {{"NOME_INICIO", "MARIA DA SILVA"}, {"NOME_FIM", "MARIA DA SILVAzzzzzzzzzzz"}}},
        {"Maria da Silva", 2,
         {"    AND  NM_NM_EMPR_CV >= :NOME_INICIO", "    AND NM_NM_EMPR_CV <= :NOME_FIM", "    AND  NM_NM_EMPR_CV LIKE :NOME_PADRAO"},
         {{"NOME_INICIO", "MARIA"}, {"NOME_FIM", "MARIAzzzzzzzzzzz"}, {"NOME_PADRAO", "MARIA%DA%SILVA%"}}},
        {"Maria", 2, {"    AND  NM_NM_EMPR_CV >= :NOME_INICIO", "    AND NM_NM_EMPR_CV <= :NOME_FIM"},
         {{"NOME_INICIO", "MARIA"}, {"NOME_FIM", "MARIAzzzzzzzzzzz"}}},
        {"Maria da Silva", 3, {"    AND  NM_NM_EMPR_CV LIKE :NOME_PADRAO"}, {{"NOME_PADRAO", "%MARIA%DA%SILVA%"}}},
        {"joão d'ávila", 0, {"    AND  NM_NM_EMPR_CV = :NOME"}, {{"NOME", "JOAO D'AVILA"}}},
        {"  josé   ", 1, {"    AND  NM_NM_EMPR_CV >= :NOME_INICIO", "    AND NM_NM_EMPR_CV <= :NOME_FIM"},
         {{"NOME_INICIO", "JOSE"}, {"NOME_FIM", "JOSEzzzzzzzzzzz"}}},
        {"--", 2, {}, {}},
    };
    for (const auto &c : casos) {
        const TConsultaPesquisa q = MontaConsultaPesquisa(Criterios(2, {}, {}, 0, c.nome, c.criterio));
        // Gathers just the name conditions. The select line names the same column and has to be
        // skipped, or it would be counted as a condition.
        QStringList nomes;
        for (const QString &linha : q.Sql().split('\n'))
            if (linha.contains(QLatin1String("NM_NM_EMPR_CV")) && !linha.startsWith(QLatin1String("Select")))
                nomes << linha;
        EXPECT_EQ(nomes, c.linhas) << qPrintable(c.nome);
        // Order counts here, and with no number or code typed the name's values must be the only
        // ones bound.
        EXPECT_EQ(q.parametros, c.parametros) << qPrintable(c.nome);
        // The typed text never enters the statement.
        EXPECT_FALSE(q.Sql().contains(QLatin1String("AVILA"))) << qPrintable(c.nome);
    }
}

TEST(PesquisaSql, KindCodeAndTheAccumulatedIncomePart)
{
    // Funds: source kind 0 and sources above the declarant.
    const QString fundos = MontaConsultaPesquisa(Criterios(0, "0561", {}, 0, {}, 1)).Sql();
    EXPECT_TRUE(fundos.contains(QLatin1String("    AND  D.TRIB_TRIBU = :CODIGO\n    AND (C.IN_TIPO = 0)\n    AND (C.FONTE_DK > 1)")));
    // Justice is told apart by source kind 1 alone; the limit on FONTE_DK belongs to the funds
    // search.
    const QString justica = MontaConsultaPesquisa(Criterios(1, {}, {}, 0, {}, 1)).Sql();
    EXPECT_TRUE(justica.contains(QLatin1String("    AND (C.IN_TIPO = 1)")));
    EXPECT_FALSE(justica.contains(QLatin1String("FONTE_DK >")));
    EXPECT_TRUE(MontaConsultaPesquisa(Criterios(2, {}, {}, 0, {}, 1)).Sql().contains(QLatin1String("    AND (C.FONTE_DK = 1)")));
    // A code of 1 to 3 characters asks nothing of the code.
    EXPECT_FALSE(MontaConsultaPesquisa(Criterios(2, "056", {}, 0, {}, 1)).Sql().contains(QLatin1String("TRIB_TRIBU =")));

    // Tipo 3 joins the accumulated-income part only when the criteria can match it. No code, an
    // incomplete one such as "188", or "1889" keep it; the full code "0561" drops it. So do
    // criteria 2 and 4, which ask for companies, while 1 and 3, for persons, leave it in.
    const struct {
        QString codigo;
        int criterioNumero;
        bool uniao;
    } todos[] = {{"", 0, true}, {"1889", 0, true}, {"188", 1, true}, {"0561", 0, false}, {"", 2, false}, {"", 4, false},
                 {"", 3, true}};
    for (const auto &c : todos) {
        const TConsultaPesquisa q = MontaConsultaPesquisa(Criterios(3, c.codigo, {}, c.criterioNumero, {}, 1));
        EXPECT_EQ(q.uniao, c.uniao) << qPrintable(c.codigo) << c.criterioNumero;
        // The flag and the text are compared with the same expectation so that they cannot drift
        // apart.
        EXPECT_EQ(q.Sql().contains(QLatin1String("union all")), c.uniao);
    }
    // The accumulated-income part takes the number and the name as well.
    const TConsultaPesquisa q = MontaConsultaPesquisa(Criterios(3, {}, "123", 1, "Ana", 3));
    EXPECT_TRUE(q.Sql().endsWith(QLatin1String("    AND  BEN.IN_PF_PJ = '1'\n    AND  BEN.NR_PF_PJ >= :NI_INICIO\n"
                                               "    AND  BEN.NR_PF_PJ <= :NI_FIM\n    AND  NM_NM_EMPR_CV LIKE :NOME_PADRAO\n"
                                               " AND \n (NM_NM_EMPR_CV LIKE :NOME_CONTEM)")))
        << qPrintable(q.Sql());
    EXPECT_EQ(q.Parametro(QStringLiteral("NOME_CONTEM")), QStringLiteral("%ANA%"));
}

TEST(PesquisaSql, SelectionModeListsBeneficiariesOnce)
{
    // In selection mode the start of a name is one LIKE pattern, "ANA%", not the range used by the
    // ordinary search. Constants fill the item columns, so DISTINCT can fold a beneficiary's
    // repeated rows into one.
    const TConsultaPesquisa vazio = MontaConsultaPesquisa(Criterios(3, {}, {}, 0, "ána", 1, true));
    // The list is compared whole: any extra line, such as a union, would fail.
    EXPECT_EQ(vazio.linhas, QStringList({"Select distinct 1 as E_FONTE_DK, 1 as ZORV_ITEM_DK, '1' as TRIB_TRIBU,",
                                         "IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV, '1' AS FONTE, 1 as IN_TIPO",
                                         "from V_SELECIONABENEFRRA", " WHERE ", " (NM_NM_EMPR_CV LIKE :NOME_PREFIXO)"}));
    EXPECT_EQ(vazio.Parametro(QStringLiteral("NOME_PREFIXO")), QStringLiteral("ANA%"));
    // Every value bound is named by the statement: none of the item part's.
    for (const auto &p : vazio.parametros)
        EXPECT_TRUE(vazio.Sql().contains(QLatin1Char(':') + p.first)) << qPrintable(p.first);
    EXPECT_EQ(vazio.parametros.size(), 1);
    const TConsultaPesquisa numero = MontaConsultaPesquisa(Criterios(3, {}, "52998224725", 0, "Beto", 0, true));
    // The first three lines are the fixed select, already checked above. Here the number's lines
    // bring the WHERE, so the name is joined by " AND "; without a number the name's own line
    // opens with " WHERE ".
    EXPECT_EQ(numero.linhas.mid(3), QStringList({"    WHERE  IN_PF_PJ = :NI_TIPO", "    AND  NR_PF_PJ = :NI", " AND ",
                                                 " (NM_NM_EMPR_CV = :NOME)"}));
    EXPECT_EQ(numero.Parametro(QStringLiteral("NOME")), QStringLiteral("BETO"));
}

TEST(PesquisaResultado, OriginLocationAndSortByRow)
{
    // Source 1 is told apart by all three kinds, with location codes 22, 57 and 58. Source 5 has
    // different names for kinds 0 and 1 but the same location, 30. Pairs outside these, such as
    // source 5 with kind 2, give an empty name and 0.
    const struct {
        int fonte, tipo;
        const char *origem;
        int local;
    } casos[] = {{1, 0, "DEC", 22}, {1, 1, "RRA DEC", 57}, {1, 2, "RRA PROC", 58}, {5, 0, "FCI", 30},
                 {5, 1, "JUST", 30},  {5, 2, "", 0},           {0, 0, "", 0},          {1, 3, "", 0}};
    for (const auto &c : casos) {
        EXPECT_EQ(OrigemPesquisa(c.fonte, c.tipo), QString::fromLatin1(c.origem)) << c.fonte << c.tipo;
        EXPECT_EQ(LocalPesquisa(c.fonte, c.tipo), c.local) << c.fonte << c.tipo;
    }
    QString campos;
    // The second argument receives the index's fields and may be left out, as the NI_FONTE call
    // does.
    EXPECT_EQ(IndicePesquisa(QStringLiteral("CPF_CNPJ"), &campos), QStringLiteral("CdsIndex2"));
    EXPECT_EQ(campos, QStringLiteral("IN_PF_PJ;NR_PF_PJ;TRIB_TRIBU;E_FONTE_DK;IN_TIPO"));
    EXPECT_EQ(IndicePesquisa(QStringLiteral("NI_FONTE")), QStringLiteral("CdsIndex5"));
    // A column without an index gives an empty name, not an error.
    EXPECT_EQ(IndicePesquisa(QStringLiteral("LINHA")), QString());
    EXPECT_EQ(TituloPesquisa(1), QStringLiteral("Pesquisar beneficiários de justiça de trabalho/federal/estadual/Distrito Federal"));
    EXPECT_EQ(TituloPesquisa(3), QStringLiteral("Pesquisar beneficiários"));
    // A type outside the known ones falls back to the general title, the same as type 3.
    EXPECT_EQ(TituloPesquisa(7), QStringLiteral("Pesquisar beneficiários"));
}
