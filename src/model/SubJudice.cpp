/*
 * Each override handles the inherited eight-column grid first and then the deposit column.
 * Alterado returns early when the grid changed and otherwise caches a changed deposit, so a true
 * answer persists.
 */
#include "model/SubJudice.h"

void TSubJudice::LimpaTudo()
{
    TRendimentosTributaveis::LimpaTudo();
    LimpaDepositoJudicial();
}

void TSubJudice::CopiaPara(TSubJudice &outro) const
{
    TRendimentosTributaveis::CopiaPara(outro);
    deposito_.CopiaPara(outro.deposito_);
}

void TSubJudice::SetAlterado(bool alterado)
{
    TRendimentosTributaveis::SetAlterado(alterado);
    deposito_.SetAlterado(alterado);
}

bool TSubJudice::Alterado() const
{
    if (TRendimentosTributaveis::Alterado())
        return true;
    if (deposito_.Alterada())
        SetAlteradoCache(true);
    return AlteradoCache();
}
