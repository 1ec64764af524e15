/*
 * Checks the grids of monthly amounts. A column has cells for periods 1 to 13 and a total that
 * follows changes in cells 1 to 12; the 13th stays out of the total but counts when a grid is
 * asked whether it is empty or changed. Tables of member pointers put each column through the same
 * steps, so a column wired to the wrong total shows up. TSubJudice and TValoresRra add columns to
 * TRendimentosTributaveis, and clearing or change checks made through the base must reach those
 * too.
 */
#include <gtest/gtest.h>

#include "model/Compensacao.h"
#include "model/RendimentosIsentos.h"
#include "model/RendimentosTributaveis.h"
#include "model/SubJudice.h"
#include "model/qmtRraValores.h"

namespace {

// Counts notifications only, to tell one update from several or from none.
struct Contador : IObservavel {
    int atualizacoes = 0;
    void Atualiza(IDadoBasico *) override { ++atualizacoes; }
    void Desliga(IDadoBasico *) override {}
};

// Scales whole reais to the unit Money is kept in, so the expected values do not depend on that
// scale.
Money reais(qint64 inteiro)
{
    return inteiro * MoneyUnidade;
}

using Celula = TMonetario *(TRendimentosTributaveis::*)(quint8);
using Total = TMonetarioTotal *(TRendimentosTributaveis::*)();

// Pairs a column's cell accessor with the accessor of its total; nome only labels failures.
struct ColunaTributavel {
    const char *nome;
    Celula celula;
    Total total;
};

const ColunaTributavel colunasTributaveis[] = {
    {"Rendimento", &TRendimentosTributaveis::Rendimento, &TRendimentosTributaveis::TotalRendimento},
    {"MolestiaGrave", &TRendimentosTributaveis::MolestiaGrave, &TRendimentosTributaveis::TotalMolestiaGrave},
    {"Deducoes", &TRendimentosTributaveis::Deducoes, &TRendimentosTributaveis::TotalDeducoes},
    {"ImpostoRetido", &TRendimentosTributaveis::ImpostoRetido, &TRendimentosTributaveis::TotalImpostoRetido},
    {"PrevidenciaOficial", &TRendimentosTributaveis::PrevidenciaOficial,
     &TRendimentosTributaveis::TotalPrevidenciaOficial},
    {"PrevidenciaPrivada", &TRendimentosTributaveis::PrevidenciaPrivada,
     &TRendimentosTributaveis::TotalPrevidenciaPrivada},
    {"Dependentes", &TRendimentosTributaveis::Dependentes, &TRendimentosTributaveis::TotalDependentes},
    {"PensaoAlimenticia", &TRendimentosTributaveis::PensaoAlimenticia,
     &TRendimentosTributaveis::TotalPensaoAlimenticia},
};

} // namespace

TEST(TRendimentosTributaveis, EveryColumnTotalsMonthsOneToTwelveOnly)
{
    for (const ColunaTributavel &c : colunasTributaveis) {
        TRendimentosTributaveis g;
        for (quint8 p = 1; p <= 13; ++p)
            (g.*c.celula)(p)->SetValor(reais(p));
        // With period 13 included the sum would be 91.
        EXPECT_EQ((g.*c.total)()->GetValor(), reais(78)) << c.nome; // 1 + ... + 12
        (g.*c.celula)(13)->SetValor(reais(1000));
        EXPECT_EQ((g.*c.total)()->GetValor(), reais(78)) << c.nome;
        // obs is declared after g and dies first, so it is removed from the total before the round
        // ends; the total would otherwise keep a pointer to a dead object.
        Contador obs;
        (g.*c.total)()->AdicionaObservador(&obs);
        (g.*c.celula)(7)->SetTexto(QStringLiteral("1.007"));
        EXPECT_EQ(obs.atualizacoes, 1) << c.nome;
        // Month 7 goes from 7 to 1007, so the total is 78 - 7 + 1007 = 1078. The point in "1.007"
        // is read as a thousands separator, and GetTexto writes none.
        EXPECT_EQ((g.*c.total)()->GetTexto(), QStringLiteral("1078,00")) << c.nome;
        (g.*c.total)()->RemoveObservador(&obs);
        // The other columns are untouched.
        for (const ColunaTributavel &outra : colunasTributaveis) {
            // The other columns were never filled, so an amount in one of their totals would mean
            // that two columns share cells.
            if (&outra != &c) {
                EXPECT_TRUE((g.*outra.total)()->EhZero()) << c.nome << " / " << outra.nome;
            }
        }
    }
}

TEST(TRendimentosTributaveis, ThirteenthPeriodIsApartButCounts)
{
    TRendimentosTributaveis g;
    // Clears the flag first, so that a change seen later can only come from the 13th cell.
    g.SetAlterado(false);
    EXPECT_FALSE(g.Alterado());
    g.Rendimento(13)->SetValor(reais(500));
    EXPECT_TRUE(g.TotalRendimento()->EhZero());
    EXPECT_TRUE(g.Alterado());
    EXPECT_FALSE(g.SemRendimento()); // only the 13th cell holds an amount
    EXPECT_TRUE(g.SemImpostoRetido());
    EXPECT_TRUE(g.SemDeducoes());
    EXPECT_FALSE(g.TodosZerados());
    // Periods are counted from 1: both 0 and 14 throw and do not reach a neighbouring cell.
    EXPECT_THROW(g.Rendimento(14), std::out_of_range);
    EXPECT_THROW(g.Rendimento(0), std::out_of_range);
}

TEST(TRendimentosTributaveis, AlteradoStaysUntilClearedAndSeesEveryThirteenthCell)
{
    for (const ColunaTributavel &c : colunasTributaveis) {
        TRendimentosTributaveis g;
        g.SetAlterado(false);
        (g.*c.celula)(13)->SetValor(reais(1));
        EXPECT_TRUE(g.Alterado()) << c.nome;
        (g.*c.celula)(13)->SetAlterado(false);
        // The grid keeps its own flag once a change has been seen, so clearing the cell is not
        // enough; SetAlterado(false) has to be called on the grid.
        EXPECT_TRUE(g.Alterado()) << c.nome; // cached
        g.SetAlterado(false);
        EXPECT_FALSE(g.Alterado()) << c.nome;
        (g.*c.celula)(2)->SetValor(reais(1));
        EXPECT_TRUE(g.Alterado()) << c.nome;
    }
}

TEST(TRendimentosTributaveis, SomaDeducoesFeedsTheDeductionsAndTheirTotal)
{
    TRendimentosTributaveis g;
    g.PrevidenciaOficial(3)->SetValor(reais(10));
    g.PrevidenciaPrivada(3)->SetValor(reais(5));
    g.Dependentes(3)->SetValor(reais(2));
    g.PrevidenciaOficial(13)->SetValor(reais(1));
    g.PensaoAlimenticia(13)->SetValor(-reais(50)); // reads 0
    Contador obs;
    g.TotalDeducoes()->AdicionaObservador(&obs);
    // Adds up the deduction columns period by period and writes the sums into Deducoes. March gets
    // 10 + 5 + 2 = 17. Period 13 gets 1, because the negative amount reads 0 and takes nothing
    // off.
    g.SomaDeducoes();
    EXPECT_EQ(g.Deducoes(3)->GetValor(), reais(17));
    // The 1 written to period 13 is left out of this total, as in the other columns.
    EXPECT_EQ(g.TotalDeducoes()->GetValor(), reais(17));
    EXPECT_EQ(g.Deducoes(13)->GetValor(), reais(1));
    EXPECT_EQ(obs.atualizacoes, 1); // only March changed among months 1-12
    EXPECT_FALSE(g.SemDeducoes());
    g.TotalDeducoes()->RemoveObservador(&obs);
}

TEST(TRendimentosTributaveis, LimpaTudoNotifiesOnlyCellsThatHeldAnAmount)
{
    TRendimentosTributaveis g;
    // Receives pointers to the grid's own cells, not copies of amounts. It is indexed by column
    // and then by period minus one, so [12] is period 13. The pointers are good only while g
    // lives.
    TRendimentosTributaveis::TCelulas celulas{};
    g.CopiaCelulas(celulas);
    EXPECT_EQ(celulas[TRendimentosTributaveis::ColImpostoRetido][12], g.ImpostoRetido(13));
    EXPECT_EQ(celulas[TRendimentosTributaveis::ColPensaoAlimenticia][0], g.PensaoAlimenticia(1));
    Contador obs;
    for (auto &coluna : celulas)
        for (TMonetario *c : coluna)
            c->AdicionaObservador(&obs);
    g.LimpaTudo();
    EXPECT_EQ(obs.atualizacoes, 0);
    g.ImpostoRetido(4)->SetValor(reais(3));
    g.Dependentes(13)->SetValor(reais(3));
    // The two SetValor calls above notified too, so the counter restarts before the clearing is
    // measured.
    obs.atualizacoes = 0;
    g.LimpaTudo();
    // Two cells held an amount, one of them in period 13; the cells already at zero stay silent.
    EXPECT_EQ(obs.atualizacoes, 2);
    EXPECT_TRUE(g.TodosZerados());
    for (auto &coluna : celulas)
        for (TMonetario *c : coluna)
            c->RemoveObservador(&obs);
}

TEST(TRendimentosTributaveis, CopiaParaCopiesEveryCellAndTheTotalsFollow)
{
    TRendimentosTributaveis a, b;
    for (const ColunaTributavel &c : colunasTributaveis)
        for (quint8 p = 1; p <= 13; ++p)
            (a.*c.celula)(p)->SetValor(reais(p * 2));
    // An old amount in the target, which must be replaced and not added to.
    b.Rendimento(5)->SetValor(reais(999));
    a.CopiaPara(b);
    for (const ColunaTributavel &c : colunasTributaveis) {
        EXPECT_EQ((b.*c.celula)(13)->GetValor(), reais(26)) << c.nome;
        // Twice 78: the copied totals come from months 1 to 12, while the 26 in period 13 arrives
        // in its cell only.
        EXPECT_EQ((b.*c.total)()->GetValor(), reais(156)) << c.nome;
    }
}

TEST(TSubJudice, DepositColumnJoinsClearingCopyingAndChanges)
{
    TSubJudice a, b;
    a.SetAlterado(false);
    a.DepositoJudicial(13)->SetValor(reais(4));
    EXPECT_TRUE(a.Alterado());
    EXPECT_FALSE(a.SemDepositoJudicial());
    EXPECT_TRUE(a.TotalDepositoJudicial()->EhZero());
    a.DepositoJudicial(1)->SetValor(reais(6));
    a.Rendimento(1)->SetValor(reais(7));
    a.CopiaPara(b);
    // Only month 1 counts here; the 4 in period 13 was copied but does not enter the total.
    EXPECT_EQ(b.TotalDepositoJudicial()->GetValor(), reais(6));
    EXPECT_EQ(b.TotalRendimento()->GetValor(), reais(7));
    // Clearing through a base reference checks that the call also reaches the column added by
    // TSubJudice.
    TRendimentosTributaveis &base = b;
    base.LimpaTudo();
    EXPECT_TRUE(b.SemDepositoJudicial());
    EXPECT_TRUE(b.SemRendimento());
    b.SetAlterado(false);
    b.DepositoJudicial(2)->SetValor(reais(1));
    // The base's view of the flag must include the added column, or a change made only to a
    // deposit would go unnoticed.
    EXPECT_TRUE(base.Alterado());
}

TEST(TCompensacao, ColumnsTotalsAndEmptiness)
{
    TCompensacao c;
    EXPECT_TRUE(c.EstaVazio());
    c.GetAnoAtual(2)->SetValor(-reais(3)); // negative amounts read 0
    EXPECT_TRUE(c.EstaVazio());
    // The rejected negative amount was still a write, so the flag is cleared before the next
    // change is measured.
    c.SetAlterado(false);
    c.GetAnoAnterior(13)->SetValor(reais(8));
    EXPECT_TRUE(c.FoiAlterado());
    EXPECT_FALSE(c.EstaVazio());
    EXPECT_FALSE(c.AnoAnteriorVazio());
    EXPECT_TRUE(c.AnoAtualVazio());
    EXPECT_TRUE(c.TotalAnoAnterior()->EhZero());
    c.GetAnoAtual(12)->SetValor(reais(2));
    c.GetAnoAtual(1)->SetValor(reais(1));
    EXPECT_EQ(c.TotalAnoAtual()->GetValor(), reais(3));
    TCompensacao d;
    c.CopiaPara(d);
    EXPECT_EQ(d.TotalAnoAtual()->GetValor(), reais(3));
    // The total cannot show whether period 13 was copied, so its cell is checked by itself.
    EXPECT_EQ(d.GetAnoAnterior(13)->GetValor(), reais(8));
    d.Limpa();
    EXPECT_TRUE(d.EstaVazio());
    d.SetAlterado(false);
    EXPECT_FALSE(d.FoiAlterado());
}

TEST(TRendimentosIsentos, ColumnsAnnualAmountsAndDescription)
{
    using Cel = TMonetario *(TRendimentosIsentos::*)(quint8);
    using Tot = TMonetarioTotal *(TRendimentosIsentos::*)();
    // Each pair must belong together: the total is expected to follow the cells named beside it.
    const std::pair<Cel, Tot> colunas[] = {
        {&TRendimentosIsentos::GetParcelaIsenta65, &TRendimentosIsentos::TotalParcelaIsenta65},
        {&TRendimentosIsentos::GetBolsaMedicoResidente, &TRendimentosIsentos::TotalBolsaMedicoResidente},
        {&TRendimentosIsentos::GetDiarias, &TRendimentosIsentos::TotalDiarias},
        {&TRendimentosIsentos::GetIndenizacaoRescisao, &TRendimentosIsentos::TotalIndenizacaoRescisao},
        {&TRendimentosIsentos::GetAbonoPecuniario, &TRendimentosIsentos::TotalAbonoPecuniario},
        {&TRendimentosIsentos::GetVoluntarioCopa, &TRendimentosIsentos::TotalVoluntarioCopa},
    };
    for (const auto &[celula, total] : colunas) {
        TRendimentosIsentos g;
        g.SetAlterado(false);
        (g.*celula)(13)->SetValor(reais(9));
        EXPECT_TRUE((g.*total)()->EhZero());
        EXPECT_FALSE(g.EstaVazio());
        EXPECT_TRUE(g.FoiAlterado());
        (g.*celula)(12)->SetValor(reais(4));
        // The 9 in period 13 is still there and stays out of the total.
        EXPECT_EQ((g.*total)()->GetValor(), reais(4));
    }

    TRendimentosIsentos g;
    g.AnualLucrosDividendos()->SetValor(reais(1));
    g.AnualOutros()->SetValor(reais(2));
    EXPECT_TRUE(g.EstaVazio()); // the annual amounts are not part of it
    // Cleared again so that the description alone has to raise the flag.
    g.SetAlterado(false);
    g.EspecificarOutros()->SetTexto(QStringLiteral("  bolsa "));
    EXPECT_TRUE(g.FoiAlterado());
    // Unlike TTexto::SetTexto, this field keeps the blanks at both ends.
    EXPECT_EQ(g.EspecificarOutros()->GetTexto(), QStringLiteral("  bolsa ")); // unchanged

    TRendimentosIsentos h;
    g.GetDiarias(3)->SetValor(reais(5));
    g.AnualTitularSocio()->SetValor(reais(3));
    g.CopiaPara(h);
    EXPECT_EQ(h.TotalDiarias()->GetValor(), reais(5));
    EXPECT_EQ(h.AnualLucrosDividendos()->GetValor(), reais(1));
    EXPECT_EQ(h.AnualTitularSocio()->GetValor(), reais(3));
    EXPECT_EQ(h.AnualOutros()->GetValor(), reais(2));
    EXPECT_EQ(h.EspecificarOutros()->GetTexto(), QStringLiteral("  bolsa "));
    h.Limpa();
    EXPECT_TRUE(h.EstaVazio());
    // EstaVazio does not look at the annual amounts or the description, so their clearing has to
    // be checked separately.
    EXPECT_TRUE(h.AnualOutros()->EhZero());
    EXPECT_TRUE(h.EspecificarOutros()->GetTexto().isEmpty());
}

TEST(TValoresRra, CostsAndMonthCounts)
{
    TValoresRra v;
    EXPECT_TRUE(v.EstaVazio());
    v.SetAlterado(false);
    v.GetCustas(13)->SetValor(reais(1)); // only a 13th-period legal cost
    EXPECT_FALSE(v.EstaVazio());
    EXPECT_TRUE(v.TotalCustas()->EhZero());
    EXPECT_TRUE(v.FoiAlterado());
    // The change in period 13 has already raised the flag; it is cleared so that month 2 has to
    // raise it anew.
    v.SetAlterado(false);
    v.GetCustas(2)->SetValor(reais(1));
    EXPECT_TRUE(v.FoiAlterado());

    v.Limpa();
    EXPECT_TRUE(v.EstaVazio());
    v.SetAlterado(false);
    v.GetQuantidadeMeses(3)->SetTexto(QStringLiteral("2,5"));
    v.GetQuantidadeMeses(12)->SetTexto(QStringLiteral("1"));
    EXPECT_FALSE(v.EstaVazio());
    EXPECT_TRUE(v.Alterado());
    // Month counts carry one decimal: 2,5 + 1 gives 3,5.
    EXPECT_EQ(v.TotalMeses()->GetTexto(), QStringLiteral("3,5"));
    EXPECT_EQ(v.GetQuantidadeMeses(3)->GetTextoExibicao(), QStringLiteral("2,5"));
    // Month counts exist for periods 1 to 12 only, so 13 throws here although it is valid for the
    // amounts.
    EXPECT_THROW(v.GetQuantidadeMeses(13), std::out_of_range);

    // Puts an amount in an inherited column beside the month counts, so the clearing has to cover
    // both kinds before EstaVazio holds.
    v.Rendimento(1)->SetValor(reais(1));
    TRendimentosTributaveis &base = v;
    base.LimpaTudo(); // through the base: the new columns too
    EXPECT_TRUE(v.EstaVazio());
}
