#pragma once
// Taxable income with suspended liability: the taxable grid plus a column of
// judicial deposits.
#include "model/RendimentosTributaveis.h"

class TSubJudice : public TRendimentosTributaveis {
public:
    TMonetario *DepositoJudicial(quint8 periodo) { return deposito_.Celula(periodo); }
    TMonetarioTotal *TotalDepositoJudicial() { return deposito_.Total(); }
    TColunaMensal &ColunaDeposito() { return deposito_; }

    void LimpaDepositoJudicial() { deposito_.Limpa(); }
    // Every column, the deposit last.
    void LimpaTudo() override;
    // Also the deposit.
    void CopiaPara(TSubJudice &outro) const;
    using TRendimentosTributaveis::CopiaPara;
    bool SemDepositoJudicial() const { return deposito_.SemValor(); }

    void SetAlterado(bool alterado) override;
    bool Alterado() const override;

private:
    TColunaMensal deposito_;
};
