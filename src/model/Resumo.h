#pragma once
// The totals of one paying source (the declarant's own source or an
// attachment) or of the whole declaration: beneficiaries, taxable income,
// deductions, withheld tax, compensations and suspended amounts, and, for the
// management report, exempt income, payments abroad and health plans. Every
// total covers January to December and the 13th salary.
#include <QtGlobal>

#include "model/Monetario.h"

class TZorvAnexo;
class TZorvItem;

namespace fb {
class Database;
}

class TResumo {
public:
    explicit TResumo(TZorvAnexo *fonte = nullptr);
    TResumo(const TResumo &) = delete;
    TResumo &operator=(const TResumo &) = delete;

    // Every count and amount to zero; Ok := 1.
    void Zera();
    // Every count and amount, and Ok.
    void CopiaPara(TResumo &outro) const;
    // Any suspended amount or compensation above zero; kept in ValoresJudiciais.
    bool PossuiValoresJudiciais();
    // Adds the effect of one item's change: `antes` is the item as it was (an
    // empty item for a new one), `depois` the item as it is now (an empty item
    // for a deleted one). When `depois` keeps no detailed deductions, its
    // deduction total is first computed again from the four detailed columns.
    void AtualizaComItem(TZorvItem &antes, TZorvItem &depois);
    // Fills the summary from SQL sums over a whole declaration database
    // (TotalBeneficiarios is left alone). Raises fb::Error on a failed query.
    void CalculaPorSql(fb::Database *banco);

    quint8 Ok() const { return ok_; }
    void SetOk(quint8 ok) { ok_ = ok; }
    bool ValoresJudiciais() const { return valoresJudiciais_; }
    TZorvAnexo *Fonte() const { return fonte_; }
    void SetFonte(TZorvAnexo *fonte) { fonte_ = fonte; }

    // Counts are kept as money (1 = 1,0000), shown without decimals.
    TNumero TotalBeneficiarios;
    TMonetario TotalRendimento;
    TMonetario TotalDeducoes;
    TMonetario TotalIrrf;
    TMonetario TotalAnoAtual;
    TMonetario TotalAnoAnterior;
    TMonetario TotalRendimentoSubJudice;
    TMonetario TotalDeducoesSubJudice;
    TMonetario TotalIrrfSubJudice;
    TMonetario TotalDepositoSubJudice;
    TMonetario TotalIsentos;
    TMonetario TotalRemessa;
    TMonetario TotalRetidoRemessa;
    TNumero QuantidadeOperadoras;
    TNumero QuantidadeTitulares;
    TNumero QuantidadeDependentes;
    TMonetario TotalDependentes;
    TMonetario TotalTitulares;

private:
    // Every value in field order.
    std::vector<TMonetario *> Valores();
    std::vector<const TMonetario *> Valores() const;

    quint8 ok_ = 0;
    bool valoresJudiciais_ = false;
    TZorvAnexo *fonte_ = nullptr;
};
