/*
 * Implements the monthly column, twelve months with a live total plus a separate 13th cell, and
 * the set of such columns that makes up taxable income. Whole-set operations loop over the columns
 * and delegate to them. Because the total leaves the 13th cell out, questions about a column's
 * value or changes have to look at both. The set caches a positive change answer until SetAlterado
 * resets it.
 */
#include "model/RendimentosTributaveis.h"

// -------------------------------------------------------------- TColunaMensal

TColunaMensal::TColunaMensal()
{
    // The 13th cell is deliberately not a part, so an amount typed there never shows in the total.
    for (quint8 mes = 1; mes <= 12; ++mes)
        total_.AdicionaParcela(Celula(mes));
}

// Writes zeros and does not clear the total, whose links to the months must survive.
void TColunaMensal::Limpa()
{
    for (TMonetario &celula : celulas_)
        celula.SetValor(0);
}

void TColunaMensal::CopiaPara(TColunaMensal &outra) const
{
    // Just the amounts are copied; the other column's total follows its own cells.
    for (std::size_t i = 0; i < celulas_.size(); ++i)
        outra.celulas_[i].SetValor(celulas_[i].GetValor());
}

bool TColunaMensal::Zerada() const
{
    for (const TMonetario &celula : celulas_)
        if (celula.GetValor() > 0)
            return false;
    return true;
}

bool TColunaMensal::SemValor() const
{
    return Celula(PeriodoDecimoTerceiro)->EhZero() && total_.EhZero();
}

bool TColunaMensal::Alterada() const
{
    // A changed month is seen through the total, the 13th cell directly.
    return total_.Alterado() || Celula(PeriodoDecimoTerceiro)->Alterado();
}

void TColunaMensal::SetAlterado(bool alterado)
{
    for (TMonetario &celula : celulas_)
        celula.SetAlterado(alterado);
    // The total carries its own mark and Alterada reads it, so resetting the cells alone would not
    // be enough.
    total_.SetAlterado(alterado);
}

void TColunaMensal::SetUmaDecimal(bool umaDecimal)
{
    for (TMonetario &celula : celulas_)
        celula.SetUmaDecimal(umaDecimal);
    total_.SetUmaDecimal(umaDecimal);
}

// ---------------------------------------------------- TRendimentosTributaveis

void TRendimentosTributaveis::LimpaTudo()
{
    LimpaRendimento();
    LimpaMolestiaGrave();
    LimpaDeducoes();
    LimpaPrevidenciaOficial();
    LimpaPrevidenciaPrivada();
    LimpaDependentes();
    LimpaPensaoAlimenticia();
    LimpaImpostoRetido();
}

// The deductions column is copied like the others, not summed again in the destination.
void TRendimentosTributaveis::CopiaPara(TRendimentosTributaveis &outro) const
{
    for (int c = 0; c < QuantidadeColunas; ++c)
        colunas_[c].CopiaPara(outro.colunas_[c]);
}

// Overwrites the deductions of each period, the 13th included, with the sum of four columns: 100
// of official pension, 50 of private pension, 30 for dependants and 20 of alimony give 200. An
// amount set directly in Deducoes is lost.
void TRendimentosTributaveis::SomaDeducoes()
{
    for (quint8 p = 1; p <= PeriodoDecimoTerceiro; ++p)
        Deducoes(p)->SetValor(PrevidenciaOficial(p)->GetValor() + PrevidenciaPrivada(p)->GetValor()
                              + Dependentes(p)->GetValor() + PensaoAlimenticia(p)->GetValor());
}

bool TRendimentosTributaveis::TodosZerados() const
{
    for (const TColunaMensal &coluna : colunas_)
        if (!coluna.Zerada())
            return false;
    return true;
}

void TRendimentosTributaveis::SetAlterado(bool alterado)
{
    for (TColunaMensal &coluna : colunas_)
        coluna.SetAlterado(alterado);
    // Set after the columns so that cache and cells agree; with false, the next Alterado walks the
    // columns again.
    alteradoCache_ = alterado;
}

bool TRendimentosTributaveis::Alterado() const
{
    if (alteradoCache_)
        return true;
    // Every column's 13th cell counts, the pension columns' included: a
    // change there can leave the deductions' 13th cell as it was.
    for (const TColunaMensal &coluna : colunas_)
        if (coluna.Alterada()) {
            alteradoCache_ = true;
            break;
        }
    return alteradoCache_;
}

// Hands out the cells themselves, not their amounts, so they are usable just while this object
// lives. Periods count from 1 and the table from 0: January goes to index 0.
void TRendimentosTributaveis::CopiaCelulas(TCelulas &destino)
{
    for (int c = 0; c < QuantidadeColunas; ++c)
        for (quint8 p = 1; p <= PeriodoDecimoTerceiro; ++p)
            destino[c][p - 1] = colunas_[c].Celula(p);
}
