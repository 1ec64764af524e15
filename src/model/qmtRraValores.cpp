/*
 * Extends the taxable grid with legal costs and month counts, so that clearing, emptiness and
 * change marks cover all three.
 */
#include "model/qmtRraValores.h"

TValoresRra::TValoresRra()
{
    for (TMeses &meses : meses_)
        totalMeses_.AdicionaParcela(&meses);
}

void TValoresRra::Limpa()
{
    // The base version is named outright: this class's LimpaTudo calls Limpa, so an unqualified
    // call would recurse without end.
    TRendimentosTributaveis::LimpaTudo();
    custas_.Limpa();
    for (TMeses &meses : meses_)
        meses.SetQuantidade(0);
}

bool TValoresRra::EstaVazio() const
{
    if (!TodosZerados() || !custas_.Zerada())
        return false;
    for (const TMeses &meses : meses_)
        if (meses.GetQuantidade() != 0)
            return false;
    return true;
}

void TValoresRra::SetAlterado(bool alterado)
{
    TRendimentosTributaveis::SetAlterado(alterado);
    custas_.SetAlterado(alterado);
    for (TMeses &meses : meses_)
        meses.SetAlterado(alterado);
    totalMeses_.SetAlterado(alterado);
}

bool TValoresRra::Alterado() const
{
    if (TRendimentosTributaveis::Alterado())
        return true;
    // A change in the added parts goes into the base's cache, from which the answer is then read.
    if (custas_.Alterada() || totalMeses_.Alterado())
        SetAlteradoCache(true);
    return AlteradoCache();
}
