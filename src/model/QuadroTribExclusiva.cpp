/*
 * Keeps the total of other exclusively taxed income linked to its accumulator, from construction
 * until the destructor unlinks it.
 */
#include "model/QuadroTribExclusiva.h"

TQuadroTribExclusiva::TQuadroTribExclusiva()
{
    TotalOutros.AdicionaParcela(&Outros);
}

TQuadroTribExclusiva::~TQuadroTribExclusiva()
{
    TotalOutros.Limpa();
}

void TQuadroTribExclusiva::Limpa()
{
    // Emptying the total also drops its link to Outros, hence the new link at the end.
    TotalOutros.Limpa();
    DecimoTerceiro.Limpa();
    Outros.Limpa();
    TotalOutros.AdicionaParcela(&Outros);
}

void TQuadroTribExclusiva::SetAlterado(bool alterado)
{
    DecimoTerceiro.SetAlterado(alterado);
    Outros.SetAlterado(alterado);
    Alterado = alterado;
}
