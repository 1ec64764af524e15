// Revenue-code look-ups on a copy of the installed common database: the list
// of a year fetched once and searched in memory, the fallbacks to the code of
// the same year in another annex and to the code of any year, the flags a row
// gives by the declarant's legal nature, and the lists of the screens.
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "TestSupport.h"
#include "database/IBColecaoCodigoRetencao.h"

namespace {

// Checks how TColecaoCodigoRetencao resolves a revenue code, without any declaration: the source
// passed is null throughout. A request carries only year, annex and code; BuscaCodigo completes it
// in place and leaves in Encontrado the stage that answered: 1 for the list of the asked year and
// annex, 2 for the same year in another annex, 3 for another year. The screen lists go instead
// into a dataset that the test supplies and reads back as a plain list of codes. Each test starts
// from its own copy of the databases, and the shared connections are released after it.
class CodigoRetencaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
    }
    void TearDown() override { TColecao::LiberaConexoes(); }

    // Fields other than these three stay at their defaults, so whatever a test finds in them
    // afterwards came from BuscaCodigo.
    static TCodigoRetencao Pedido(const QString &ano, const QString &anexo, const QString &codigo)
    {
        TCodigoRetencao c;
        c.Ano = ano;
        c.SetAnexo(anexo);
        c.SetCodigo(codigo);
        return c;
    }

    static QStringList Codigos(fb::Dataset &d)
    {
        QStringList r;
        // The loop condition only guards against an empty dataset; the way out is the check on the
        // last row. With three rows recNo goes 0, 1, 2, and 2 + 1 >= 3 stops before a step past
        // the end. Rewinding first lets the same dataset be read more than once.
        for (d.first(); !d.isEmpty();) {
            r << d.field(QStringLiteral("COD_RETENCAO")).asString();
            if (d.recNo() + 1 >= d.recordCount())
                break;
            d.next();
        }
        return r;
    }

    testsupport::TempProgramDir dir;
};

TEST_F(CodigoRetencaoTest, ARowOfTheYearFillsTheWholeCodeAndRepeatsRunNoQuery)
{
    TColecaoCodigoRetencao col(nullptr, QStringLiteral("2014"), false, QStringLiteral("J"), 8);
    // The constructor has no result to test, so a database failure while it runs is looked for in
    // the global flag.
    ASSERT_FALSE(FalhaBancoComum);
    TCodigoRetencao c = Pedido(QStringLiteral("2014"), QStringLiteral("0"), QStringLiteral("0561"));
    ASSERT_TRUE(col.BuscaCodigo(c));
    EXPECT_EQ(col.Encontrado, 1);
    EXPECT_EQ(c.Ano, QStringLiteral("2014"));
    EXPECT_EQ(c.GetPfPjAmbos(), QStringLiteral("F"));
    EXPECT_EQ(c.GetResumo(), QStringLiteral("Rendimento do trabalho assalariado"));
    EXPECT_EQ(c.GetRegime(), QStringLiteral("C"));
    EXPECT_TRUE(c.GetDeducaoRTPO() && c.GetDeducaoRTPP() && c.GetDeducaoRTDP() && c.GetDeducaoRTPA());
    EXPECT_FALSE(c.GetDeducaoTotal());
    EXPECT_TRUE(c.GetIsentoRIP65() && c.GetIsentoRIMOG() && c.GetIsentoRIL96() && c.GetIsentoRIBMR());
    EXPECT_FALSE(c.GetIsentoRIVC()); // "B" is not in the row
    EXPECT_TRUE(c.PossuiIsentos);
    EXPECT_TRUE(c.SubJudice);
    EXPECT_FALSE(c.GetIn4());
    EXPECT_TRUE(c.GetDecimoTerceiro());
    EXPECT_EQ(c.NatDeclarante, QStringLiteral("0123489"));
    EXPECT_EQ(col.PfPj, QStringLiteral("J"));
    EXPECT_EQ(col.TipoOrigem, QStringLiteral("0"));

    // The same code again, and other codes of the year, run no statement.
    fb::Diagnostics::resetCounters();
    TCodigoRetencao de_novo = Pedido(QStringLiteral("2014"), QStringLiteral("0"), QStringLiteral("0561"));
    ASSERT_TRUE(col.BuscaCodigo(de_novo));
    EXPECT_EQ(de_novo.GetResumo(), c.GetResumo());
    // The codes are out of order and one comes twice, so the search may not depend on the order of
    // the requests.
    for (const char *codigo : {"3533", "3426", "0588", "3533"}) {
        TCodigoRetencao outro = Pedido(QStringLiteral("2014"), QStringLiteral("0"), QString::fromLatin1(codigo));
        ASSERT_TRUE(col.BuscaCodigo(outro)) << codigo;
        EXPECT_EQ(col.Encontrado, 1);
        EXPECT_EQ(outro.GetCodigo(), QString::fromLatin1(codigo));
    }
    // The first look-up already brought the year's list, so these five are answered from memory.
    EXPECT_EQ(fb::Diagnostics::statementCount(), 0u);

    // Another year fetches its list once.
    TCodigoRetencao de2013 = Pedido(QStringLiteral("2013"), QStringLiteral("0"), QStringLiteral("0561"));
    ASSERT_TRUE(col.BuscaCodigo(de2013));
    EXPECT_EQ(de2013.Ano, QStringLiteral("2013"));
    // The counter was not reset since the look-ups above, so this single statement is the 2013
    // list.
    EXPECT_EQ(fb::Diagnostics::statementCount(), 1u);
}

TEST_F(CodigoRetencaoTest, FallsBackToTheYearInAnyAnnexThenToAnyYear)
{
    TColecaoCodigoRetencao col(nullptr, QStringLiteral("2014"), false, QStringLiteral("F"), 8);
    // 5928 exists in 2014 for annex 2 only.
    TCodigoRetencao c = Pedido(QStringLiteral("2014"), QStringLiteral("0"), QStringLiteral("5928"));
    ASSERT_TRUE(col.BuscaCodigo(c));
    EXPECT_EQ(col.Encontrado, 2);
    // The request comes back with the annex of the row found, not the one asked for; the year is
    // overwritten the same way below, when only 2002 has the code.
    EXPECT_EQ(c.GetAnexo(), QStringLiteral("2"));
    EXPECT_EQ(c.Ano, QStringLiteral("2014"));
    // 1 tells that the code exists in the year asked for; the any-year fallback leaves 0.
    EXPECT_EQ(c.CodigoAnoRecebimento, 1);

    // 6799 only exists in 2002.
    TCodigoRetencao extinto = Pedido(QStringLiteral("2014"), QStringLiteral("0"), QStringLiteral("6799"));
    ASSERT_TRUE(col.BuscaCodigo(extinto));
    EXPECT_EQ(col.Encontrado, 3);
    EXPECT_EQ(extinto.Ano, QStringLiteral("2002"));
    EXPECT_EQ(extinto.CodigoAnoRecebimento, 0);

    // A code of no year, and values that would break a pasted statement.
    for (const char *codigo : {"9999", "0'1", "%"}) {
        TCodigoRetencao nenhum = Pedido(QStringLiteral("2014"), QStringLiteral("0"), QString::fromLatin1(codigo));
        // A quote must be compared as plain text and a percent sign must not act as a wildcard, so
        // these miss at all three stages just as 9999 does.
        EXPECT_FALSE(col.BuscaCodigo(nenhum)) << codigo;
    }
    TCodigoRetencao aspas = Pedido(QStringLiteral("20'4"), QStringLiteral("0"), QStringLiteral("0561"));
    // No list or row has the year 20'4, so the first two stages miss and only the code counts.
    ASSERT_TRUE(col.BuscaCodigo(aspas)); // found in any year
    EXPECT_EQ(col.Encontrado, 3);
    // A miss is an ordinary answer: no message shown, no failure flag raised, no fatal call.
    EXPECT_TRUE(dir.messages.shown.empty());
    EXPECT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
    EXPECT_TRUE(dir.fatal.calls.empty());
}

TEST_F(CodigoRetencaoTest, AnAttachmentSearchesTheListOfItsAnnex)
{
    TColecaoCodigoRetencao col(nullptr, QStringLiteral("2014"), true, QStringLiteral("X"), 3);
    EXPECT_EQ(col.TipoOrigem, QStringLiteral("1"));
    // For an attachment the "X" passed in is replaced by "A", while a declaration keeps its "J".
    EXPECT_EQ(col.PfPj, QStringLiteral("A"));
    TCodigoRetencao fundo = Pedido(QStringLiteral("2014"), QStringLiteral("1"), QStringLiteral("3426"));
    ASSERT_TRUE(col.BuscaCodigo(fundo));
    EXPECT_EQ(col.Encontrado, 1);
    EXPECT_EQ(fundo.NatDeclarante, QStringLiteral("0348"));
    // 0561 is not in the annex-1 list: found through the year query.
    TCodigoRetencao salario = Pedido(QStringLiteral("2014"), QStringLiteral("1"), QStringLiteral("0561"));
    ASSERT_TRUE(col.BuscaCodigo(salario));
    EXPECT_EQ(col.Encontrado, 2);
    EXPECT_EQ(salario.GetAnexo(), QStringLiteral("0"));
    // Nature 3: profits exempt, medical-residency grant not.
    EXPECT_TRUE(salario.GetIsentoRIL96());
    // The same code read with nature 8 in the first test has both flags set, so the difference
    // comes from the nature, not from the row.
    EXPECT_FALSE(salario.GetIsentoRIBMR());
}

TEST_F(CodigoRetencaoTest, ExemptKindsDependOnTheNature)
{
    struct Caso {
        quint8 natureza;
        bool ril96, ribmr, rivc;
    };
    // 0588 holds 7, 8, A and B.
    for (const Caso &k : {Caso{0, true, true, true}, Caso{1, false, true, false}, Caso{3, true, false, false},
                          Caso{8, true, true, true}, Caso{9, false, false, false}}) {
        // The nature is given to the constructor, so each case builds its own collection and asks
        // for the same row.
        TColecaoCodigoRetencao col(nullptr, QStringLiteral("2014"), false, QStringLiteral("J"), k.natureza);
        TCodigoRetencao c = Pedido(QStringLiteral("2014"), QStringLiteral("0"), QStringLiteral("0588"));
        ASSERT_TRUE(col.BuscaCodigo(c));
        // The cast makes a failure print the nature as a number; a quint8 would be streamed as a
        // character.
        EXPECT_EQ(c.GetIsentoRIL96(), k.ril96) << int(k.natureza);
        EXPECT_EQ(c.GetIsentoRIBMR(), k.ribmr) << int(k.natureza);
        EXPECT_EQ(c.GetIsentoRIVC(), k.rivc) << int(k.natureza);
    }
}

TEST_F(CodigoRetencaoTest, ListsOfTheScreens)
{
    TColecaoCodigoRetencao col(nullptr, QStringLiteral("2014"), false, QStringLiteral("J"), 8);
    fb::Dataset lista;
    // Kind 1 forces annex 2; nature 8 leaves out the codes of natures 1 and 2.
    col.ListaCodigos(QStringLiteral("2014"), 8, &lista, 1, QStringLiteral("0"));
    EXPECT_EQ(Codigos(lista), QStringList{QStringLiteral("1895")});
    // The nature passed here decides, not the 8 the collection was built with. 5928, which 2014
    // has only in annex 2, appears although annex 0 was asked for.
    col.ListaCodigos(QStringLiteral("2014"), 1, &lista, 1, QStringLiteral("0"));
    EXPECT_EQ(Codigos(lista), (QStringList{QStringLiteral("1895"), QStringLiteral("5928"), QStringLiteral("5936")}));

    col.ListaCodigosPorTipo(QStringLiteral("2014"), 8, &lista, QStringLiteral("J"), 0, QStringLiteral("1"));
    const QStringList fundos = Codigos(lista);
    // Without this an empty list would pass the loop below unnoticed.
    EXPECT_TRUE(fundos.contains(QStringLiteral("3426")));
    for (const QString &codigo : fundos) {
        TCodigoRetencao c = Pedido(QStringLiteral("2014"), QStringLiteral("1"), codigo);
        ASSERT_TRUE(col.BuscaCodigo(c));
        // Asking for "J" may also bring codes valid for both kinds of person, so only those
        // reserved to "F" are ruled out.
        EXPECT_NE(c.GetPfPjAmbos(), QStringLiteral("F")) << qPrintable(codigo);
    }

    // The bounds are given in reverse, 3599 before 3500, and must still select the codes between
    // them.
    col.ListaCodigosFaixa(QStringLiteral("2014"), 8, &lista, QStringLiteral("3599"), QStringLiteral("3500"), 0,
                          QStringLiteral("0"));
    for (const QString &codigo : Codigos(lista))
        EXPECT_TRUE(codigo >= QStringLiteral("3500") && codigo <= QStringLiteral("3599")) << qPrintable(codigo);
    EXPECT_TRUE(Codigos(lista).contains(QStringLiteral("3540")));

    col.ListaCodigosDistintos(QStringLiteral("2014"), 8, &lista);
    const QStringList distintos = Codigos(lista);
    EXPECT_EQ(distintos.count(QStringLiteral("3426")), 1); // annexes 0 and 1 give one row
    // Nature 8 leaves 5928 out here too, as in the first list above.
    EXPECT_FALSE(distintos.contains(QStringLiteral("5928")));
}

} // namespace
