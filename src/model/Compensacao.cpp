/*
 * Passes each operation on to the two monthly columns and keeps one cached change mark over both.
 */
#include "model/Compensacao.h"

void TCompensacao::Limpa()
{
    LimpaAnoAtual();
    LimpaAnoAnterior();
}

void TCompensacao::CopiaPara(TCompensacao &outro) const
{
    anoAtual_.CopiaPara(outro.anoAtual_);
    anoAnterior_.CopiaPara(outro.anoAnterior_);
}

bool TCompensacao::FoiAlterado() const
{
    // Only true is kept; false is worked out again on the next call.
    if (!alteradoCache_)
        alteradoCache_ = anoAtual_.Alterada() || anoAnterior_.Alterada();
    return alteradoCache_;
}

void TCompensacao::SetAlterado(bool alterado)
{
    anoAtual_.SetAlterado(alterado);
    anoAnterior_.SetAlterado(alterado);
    alteradoCache_ = alterado;
}
