/*
 * Keeps the summary totals by two routes. AtualizaComItem moves them by the difference between an
 * item's earlier and present state, while CalculaPorSql replaces them with sums read from the
 * database. The incremental route relies on the caller having kept the item as it was before the
 * edit, and passing the same pair twice counts the change twice. Counts and amounts share one
 * fixed-point money type, which lets Zera and CopiaPara walk a single list of values.
 */
#include "model/Resumo.h"

#include <QStringList>

#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

namespace {

// The amount of a column over the year: months 1 to 12 and the 13th salary.
Money Anual(TColunaMensal &coluna)
{
    // The column total stops at month 12, so the 13th cell is added apart: twelve months of 100
    // and a 13th of 100 give 1300.
    return coluna.Total()->GetValor() + coluna.Celula(PeriodoDecimoTerceiro)->GetValor();
}

// total := total + (after's amount) - (before's amount).
void Soma(TMonetario &total, TColunaMensal &antes, TColunaMensal &depois)
{
    // With a total of 5000 and an item going from 1000 to 1200, the result is 5000 + 1200 - 1000 =
    // 5200. An empty `antes` adds the whole amount and an empty `depois` takes it away.
    total.SetValor(total.GetValorBruto() + Anual(depois) - Anual(antes));
}

// Column name suffixes in period order. "13" must stay last, because a caller asking for 12
// periods leaves it out by stopping one short.
const char *const kPeriodos[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                 "AGO", "SET", "OUT", "NOV", "DEZ", "13"};

// "COALESCE(C_JAN, 0) + ... + COALESCE(C_13, 0)" over the periods of every
// column: a cell left null must not drop the rest of its row from the sum.
QString SomaPeriodos(const QStringList &colunas, int periodos = 13)
{
    QStringList parcelas;
    for (const QString &coluna : colunas)
        for (int i = 0; i < periodos; ++i)
            parcelas << QStringLiteral("COALESCE(%1_%2, 0)").arg(coluna, QLatin1String(kPeriodos[i]));
    return parcelas.join(QStringLiteral(" + "));
}

// Each pair is a result alias and the columns added into it. TOTALDEDUCAO with the four deduction
// columns becomes one SUM over 4 x 13 = 52 terms.
QString Somas(const QList<QPair<QString, QStringList>> &somas)
{
    QStringList partes;
    for (const auto &s : somas)
        partes << QStringLiteral("SUM(%1) AS %2").arg(SomaPeriodos(s.second), s.first);
    return partes.join(QStringLiteral(", "));
}

// The deduction total is built from these four detailed columns, the same way SomaDeducoes builds
// it in memory.
const QStringList kDeducoes = {QStringLiteral("VL_DEDUCAO_PO"), QStringLiteral("VL_DEDUCAO_PP"),
                               QStringLiteral("VL_DEDUCAO_DP"), QStringLiteral("VL_DEDUCAO_PA")};

// The one row of an aggregate query.
class Consulta {
public:
    // The query runs inside the constructor, so a failure surfaces where the object is declared.
    // The cursor is never advanced: the readers below look at the first row only.
    Consulta(fb::Database *banco, fb::Transaction *transacao, const QString &sql) : q_(banco, transacao)
    {
        q_.setSql(sql);
        q_.open();
    }
    Money Valor(const QString &campo) const { return q_.eof() ? 0 : q_.field(campo).asMoney(); }
    Money Quantidade(const QString &campo) const
    {
        // Scales a row count to the money unit, so 3 rows become 3,0000 and fit the TNumero
        // fields.
        return q_.eof() ? 0 : q_.field(campo).asInt64() * MoneyUnidade;
    }

private:
    fb::Statement q_;
};

} // namespace

TResumo::TResumo(TZorvAnexo *fonte) : fonte_(fonte) {}

std::vector<TMonetario *> TResumo::Valores()
{
    // CopiaPara pairs two summaries by position in this list. A total added to the class but not
    // here would be neither zeroed nor copied.
    return {&TotalBeneficiarios, &TotalRendimento, &TotalDeducoes, &TotalIrrf, &TotalAnoAtual,
            &TotalAnoAnterior, &TotalRendimentoSubJudice, &TotalDeducoesSubJudice, &TotalIrrfSubJudice,
            &TotalDepositoSubJudice, &TotalIsentos, &TotalRemessa, &TotalRetidoRemessa,
            &QuantidadeOperadoras, &QuantidadeTitulares, &QuantidadeDependentes, &TotalDependentes,
            &TotalTitulares};
}

std::vector<const TMonetario *> TResumo::Valores() const
{
    // The list exists once, in the non-const overload. The cast only reaches it, and the pointers
    // are handed back as const.
    auto *eu = const_cast<TResumo *>(this);
    std::vector<const TMonetario *> out;
    for (TMonetario *v : eu->Valores())
        out.push_back(v);
    return out;
}

void TResumo::Zera()
{
    for (TMonetario *v : Valores())
        v->SetValor(0);
    // The ValoresJudiciais flag is not touched here, so it keeps its last answer until
    // PossuiValoresJudiciais runs again.
    ok_ = 1;
}

void TResumo::CopiaPara(TResumo &outro) const
{
    const auto meus = Valores();
    const auto deles = outro.Valores();
    for (std::size_t i = 0; i < meus.size(); ++i)
        deles[i]->SetValor(meus[i]->GetValorBruto());
    // The source pointer and the ValoresJudiciais flag stay as they are in the target.
    outro.ok_ = ok_;
}

bool TResumo::PossuiValoresJudiciais()
{
    // ValoresJudiciais() merely returns what was stored here, so this method has to run after the
    // amounts change and before that getter is read.
    valoresJudiciais_ = TotalRendimentoSubJudice.GetValor() > 0 || TotalDeducoesSubJudice.GetValor() > 0 ||
                        TotalIrrfSubJudice.GetValor() > 0 || TotalDepositoSubJudice.GetValor() > 0 ||
                        TotalAnoAtual.GetValor() > 0 || TotalAnoAnterior.GetValor() > 0;
    return valoresJudiciais_;
}

void TResumo::AtualizaComItem(TZorvItem &antes, TZorvItem &depois)
{
    // An item consolidated into one already stored (import, "sum of both")
    // is no new beneficiary.
    const bool antesVazio = antes.GetChave().isEmpty();
    const bool depoisVazio = depois.GetChave().isEmpty();
    const bool consolidado = depois.AcaoImportacao() == AcaoImportacaoSomar;
    Money variacao = 0;
    // Two empty keys still count as an addition, unless the item was consolidated. With both keys
    // filled the item was merely edited and the count stays put.
    if (antesVazio && depoisVazio) {
        if (!consolidado)
            variacao = 1;
    } else if (depoisVazio) {
        // A removal takes one beneficiary off whatever the import action says.
        variacao = -1;
    } else if (antesVazio && !consolidado) {
        variacao = 1;
    }
    if (variacao != 0)
        TotalBeneficiarios.SetValor(TotalBeneficiarios.GetValorBruto() + variacao * MoneyUnidade);

    // This rewrites the deduction column of `depois`, so it must come before TotalDeducoes is
    // adjusted below. Otherwise the difference would be taken from an outdated column.
    if (!depois.DeducaoEspecializada())
        depois.Tributaveis().SomaDeducoes();

    using TT = TRendimentosTributaveis;
    Soma(TotalRendimento, antes.Tributaveis().Coluna(TT::ColRendimento),
         depois.Tributaveis().Coluna(TT::ColRendimento));
    Soma(TotalDeducoes, antes.Tributaveis().Coluna(TT::ColDeducoes), depois.Tributaveis().Coluna(TT::ColDeducoes));
    Soma(TotalIrrf, antes.Tributaveis().Coluna(TT::ColImpostoRetido),
         depois.Tributaveis().Coluna(TT::ColImpostoRetido));
    Soma(TotalAnoAtual, antes.Compensacao().ColunaAnoAtual(), depois.Compensacao().ColunaAnoAtual());
    Soma(TotalAnoAnterior, antes.Compensacao().ColunaAnoAnterior(), depois.Compensacao().ColunaAnoAnterior());

    // Exempt income is not followed item by item: an update clears the figure, and CalculaPorSql
    // is the method that fills it.
    TotalIsentos.SetValor(0);

    const TZorv *declaracao = depois.Declaracao();
    // The years are compared as text, which matches numeric order for four-digit years: "1999"
    // sorts below "2001". An item without a declaration is treated as 2001 or later, and for
    // earlier years the suspended totals are left alone.
    if (!declaracao || declaracao->GetAnoCalendario() >= QLatin1String("2001")) {
        Soma(TotalRendimentoSubJudice, antes.SubJudice().Coluna(TT::ColRendimento),
             depois.SubJudice().Coluna(TT::ColRendimento));
        Soma(TotalDeducoesSubJudice, antes.SubJudice().Coluna(TT::ColDeducoes),
             depois.SubJudice().Coluna(TT::ColDeducoes));
        Soma(TotalIrrfSubJudice, antes.SubJudice().Coluna(TT::ColImpostoRetido),
             depois.SubJudice().Coluna(TT::ColImpostoRetido));
        Soma(TotalDepositoSubJudice, antes.SubJudice().ColunaDeposito(), depois.SubJudice().ColunaDeposito());
    }
}

void TResumo::CalculaPorSql(fb::Database *banco)
{
    // Declared before the queries so that it is destroyed after the statements that use it. Read
    // committed sees the latest committed rows and is no snapshot, so a commit by another
    // connection between two queries can show up in the later one. With nowait a lock conflict
    // fails at once instead of blocking.
    fb::Transaction transacao(banco, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                      QStringLiteral("rec_version"), QStringLiteral("nowait")});
    // Summed with the item table, but reported as exempt income: it is added to TotalIsentos
    // further down, not to TotalRendimento.
    const QStringList molestia = {QStringLiteral("VL_MOLESTIA")};

    const Consulta itens(banco, &transacao,
                         QStringLiteral("SELECT ") +
                             Somas({{QStringLiteral("TOTALRENDIMENTO"), {QStringLiteral("VL_RENDIME")}},
                                    {QStringLiteral("TOTALDEDUCAO"), kDeducoes},
                                    {QStringLiteral("TOTALRETIDO"), {QStringLiteral("VL_RETIDO")}},
                                    {QStringLiteral("TOTALMOLESTIA"), molestia}}) +
                             QStringLiteral(" FROM ZORV_ITENS"));

    // The cup volunteers' 13th cell is no exempt income of the year.
    const QString isentos =
        SomaPeriodos({QStringLiteral("VL_RIP65"), QStringLiteral("VL_DAC"), QStringLiteral("VL_PDV"),
                      QStringLiteral("VL_AP"), QStringLiteral("VL_BOLSA")}) +
        QStringLiteral(" + ") + SomaPeriodos({QStringLiteral("VL_COPA")}, 12) +
        QStringLiteral(" + COALESCE(VL_ANUAL_OUTRO, 0) + COALESCE(VL_ANUAL_LUCDIV, 0) + COALESCE(VL_ANUAL_TITSOC, 0)");
    // The sum is taken over one long expression per row, so each term needs its COALESCE. The
    // three VL_ANUAL columns hold a single yearly amount and carry no period suffix.
    const Consulta isento(banco, &transacao,
                          QStringLiteral("SELECT SUM(%1) AS TOTALISENTOS FROM ISENTOS").arg(isentos));

    // One table supplies both the suspended amounts and the two compensation totals.
    const Consulta judiciais(
        banco, &transacao,
        QStringLiteral("SELECT ") +
            Somas({{QStringLiteral("TOTALRENDIME"), {QStringLiteral("VL_RENDIME")}},
                   {QStringLiteral("TOTALDEDUCAO"), kDeducoes},
                   {QStringLiteral("TOTALRETIDO"), {QStringLiteral("VL_RETIDO")}},
                   {QStringLiteral("TOTALDEPOSITO"), {QStringLiteral("VL_DEPOSITO")}},
                   {QStringLiteral("TOTALANOATUAL"), {QStringLiteral("VL_ANOATUAL")}},
                   {QStringLiteral("TOTALANOANTERIOR"), {QStringLiteral("VL_ANOANTERIOR")}}}) +
            QStringLiteral(" FROM JUDICIAIS"));

    const Consulta remessa(banco, &transacao,
                           QStringLiteral("select sum(TVRE_VL_RENDIMENTO_PAGO) as TOTALREMESSA, "
                                          "SUM(TVRE_VL_IRRF) AS TOTALRETIDOREMESSA from TB_VALOR_REMESSA"));
    const Consulta operadoras(banco, &transacao,
                              QStringLiteral("select count(tb_ps_operadora.tpo_id) as qtde from tb_ps_operadora"));
    const Consulta titulares(banco, &transacao,
                             QStringLiteral("select count(tb_ps_titular.tpt_id) as qtde from tb_ps_titular"));
    const Consulta dependentes(banco, &transacao,
                               QStringLiteral("select count(tb_ps_dependente.tpd_id) as qtde from tb_ps_dependente"));
    const Consulta valorDependentes(
        banco, &transacao, QStringLiteral("select sum(tb_ps_dependente.tpd_vl_pago) as Valor from tb_ps_dependente"));
    const Consulta valorTitulares(
        banco, &transacao, QStringLiteral("select sum(tb_ps_titular.tpt_vl_pago) as Valor from tb_ps_titular"));

    // Assignment starts only after the last query has been opened, so a query that raises on
    // opening leaves the earlier totals in place.
    TotalRendimento.SetValor(itens.Valor(QStringLiteral("TOTALRENDIMENTO")));
    TotalDeducoes.SetValor(itens.Valor(QStringLiteral("TOTALDEDUCAO")));
    TotalIrrf.SetValor(itens.Valor(QStringLiteral("TOTALRETIDO")));
    TotalAnoAtual.SetValor(judiciais.Valor(QStringLiteral("TOTALANOATUAL")));
    TotalAnoAnterior.SetValor(judiciais.Valor(QStringLiteral("TOTALANOANTERIOR")));
    TotalRendimentoSubJudice.SetValor(judiciais.Valor(QStringLiteral("TOTALRENDIME")));
    TotalDeducoesSubJudice.SetValor(judiciais.Valor(QStringLiteral("TOTALDEDUCAO")));
    TotalIrrfSubJudice.SetValor(judiciais.Valor(QStringLiteral("TOTALRETIDO")));
    TotalDepositoSubJudice.SetValor(judiciais.Valor(QStringLiteral("TOTALDEPOSITO")));
    TotalIsentos.SetValor(isento.Valor(QStringLiteral("TOTALISENTOS")) + itens.Valor(QStringLiteral("TOTALMOLESTIA")));
    TotalRemessa.SetValor(remessa.Valor(QStringLiteral("TOTALREMESSA")));
    TotalRetidoRemessa.SetValor(remessa.Valor(QStringLiteral("TOTALRETIDOREMESSA")));
    // The SQL writes the alias as qtde without quotes, which Firebird folds to upper case. The
    // field is therefore looked up as QTDE, and VALOR likewise.
    QuantidadeOperadoras.SetValor(operadoras.Quantidade(QStringLiteral("QTDE")));
    QuantidadeTitulares.SetValor(titulares.Quantidade(QStringLiteral("QTDE")));
    QuantidadeDependentes.SetValor(dependentes.Quantidade(QStringLiteral("QTDE")));
    TotalDependentes.SetValor(valorDependentes.Valor(QStringLiteral("VALOR")));
    TotalTitulares.SetValor(valorTitulares.Valor(QStringLiteral("VALOR")));
}
