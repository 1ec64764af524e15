/*
 * Clears, copies and tracks changes over one beneficiary's exempt income, leaving the monthly
 * cells to TColunaMensal and handling the annual values directly. Change marks live in the values
 * and are gathered on request into alteradoCache_, so a caller that has stored the data must call
 * SetAlterado(false) to start afresh.
 */
#include "model/RendimentosIsentos.h"

void TAnualEspecificarOutros::SetTexto(const QString &texto)
{
    texto_ = texto;
    // Notified after the store, so that an observer re-reading the value gets the new text.
    Notifica();
}

void TAnualEspecificarOutros::Limpa()
{
    texto_.clear();
    Notifica();
}

// Leaves alteradoCache_ alone: a block already known as changed stays so after being cleared.
void TRendimentosIsentos::Limpa()
{
    for (TColunaMensal &coluna : colunas_)
        coluna.Limpa();
    anualLucrosDividendos_.Limpa();
    anualTitularSocio_.Limpa();
    anualOutros_.Limpa();
    especificarOutros_.Limpa();
}

void TRendimentosIsentos::CopiaPara(TRendimentosIsentos &outro) const
{
    for (int c = 0; c < QuantidadeColunas; ++c)
        colunas_[c].CopiaPara(outro.colunas_[c]);
    outro.anualOutros_.SetValor(anualOutros_.GetValor());
    // Goes through SetTexto, so the observers of the destination's description are notified even
    // when the text is the same.
    outro.especificarOutros_.SetTexto(especificarOutros_.GetTexto());
    outro.anualLucrosDividendos_.SetValor(anualLucrosDividendos_.GetValor());
    outro.anualTitularSocio_.SetValor(anualTitularSocio_.GetValor());
}

bool TRendimentosIsentos::EstaVazio() const
{
    for (const TColunaMensal &coluna : colunas_)
        if (!coluna.Zerada())
            return false;
    return true;
}

bool TRendimentosIsentos::FoiAlterado() const
{
    // The cache is mutable so that this const query can keep a true answer and skip the walk next
    // time.
    if (alteradoCache_)
        return true;
    // Every column's 13th cell counts (the volunteers' one included), so that
    // no typed amount goes unsaved.
    for (const TColunaMensal &coluna : colunas_)
        if (coluna.Alterada())
            return alteradoCache_ = true;
    alteradoCache_ = anualLucrosDividendos_.Alterado() || anualTitularSocio_.Alterado() || anualOutros_.Alterado()
                     || especificarOutros_.Alterado();
    return alteradoCache_;
}

void TRendimentosIsentos::SetAlterado(bool alterado)
{
    for (TColunaMensal &coluna : colunas_)
        coluna.SetAlterado(alterado);
    anualLucrosDividendos_.SetAlterado(alterado);
    anualTitularSocio_.SetAlterado(alterado);
    anualOutros_.SetAlterado(alterado);
    especificarOutros_.SetAlterado(alterado);
    alteradoCache_ = alterado;
}
