/*
 * Runs the taxable-income block in one of two modes fixed at construction. In detailed mode the
 * deduction lines are totals, each fed by an accumulator; otherwise they are plain typed values.
 * The pointers of the mode not chosen stay null, so each method tests detalhado_ before touching
 * them. Totals hold links to their parts, which is why they are emptied before the parts are
 * cleared or destroyed.
 */
#include "model/QuadroRendTributaveis.h"

TQuadroRendTributaveis::TQuadroRendTributaveis(bool detalhado) : detalhado_(detalhado)
{
    if (detalhado_) {
        PrevidenciaOficial = std::make_unique<TMonetario>();
        TotalPrevidenciaOficial = std::make_unique<TMonetarioTotal>();
        PrevidenciaPrivada = std::make_unique<TMonetario>();
        TotalPrevidenciaPrivada = std::make_unique<TMonetarioTotal>();
        PensaoAlimenticia = std::make_unique<TMonetario>();
        TotalPensaoAlimenticia = std::make_unique<TMonetarioTotal>();
    } else {
        PrevidenciaOficialInformada = std::make_unique<TMonetario>();
        PrevidenciaPrivadaInformada = std::make_unique<TMonetario>();
        PensaoAlimenticiaInformada = std::make_unique<TMonetario>();
    }
    // Must follow the allocations, because LigaTotais passes on the pointers created above.
    LigaTotais();
}

TQuadroRendTributaveis::~TQuadroRendTributaveis()
{
    // The totals let go of their parts before anything is freed.
    TotalRendimentos.Limpa();
    // ImpostoRetido is declared after its total and so is destroyed before it; without this call
    // the total would outlive a part it was given.
    TotalImpostoRetido.Limpa();
    if (detalhado_) {
        TotalPrevidenciaOficial->Limpa();
        TotalPrevidenciaPrivada->Limpa();
        TotalPensaoAlimenticia->Limpa();
    }
}

// In the non-detailed mode just income and tax withheld have totals to link.
void TQuadroRendTributaveis::LigaTotais()
{
    TotalRendimentos.AdicionaParcela(&Rendimentos);
    if (detalhado_) {
        TotalPrevidenciaOficial->AdicionaParcela(PrevidenciaOficial.get());
        TotalPrevidenciaPrivada->AdicionaParcela(PrevidenciaPrivada.get());
        TotalPensaoAlimenticia->AdicionaParcela(PensaoAlimenticia.get());
    }
    TotalImpostoRetido.AdicionaParcela(&ImpostoRetido);
}

void TQuadroRendTributaveis::Limpa()
{
    // Totals go first, so they no longer follow the parts when those are cleared. This also drops
    // parts added from outside, such as partial incomes; LigaTotais at the end restores the
    // accumulators alone, and the others have to be added again.
    TotalRendimentos.Limpa();
    TotalImpostoRetido.Limpa();
    Rendimentos.Limpa();
    if (detalhado_) {
        TotalPrevidenciaOficial->Limpa();
        TotalPrevidenciaPrivada->Limpa();
        TotalPensaoAlimenticia->Limpa();
        PrevidenciaOficial->Limpa();
        PrevidenciaPrivada->Limpa();
        PensaoAlimenticia->Limpa();
    } else {
        PrevidenciaOficialInformada->Limpa();
        PrevidenciaPrivadaInformada->Limpa();
        PensaoAlimenticiaInformada->Limpa();
    }
    ImpostoRetido.Limpa();
    DeducoesDeclaradas.Limpa();
    LigaTotais();
}

bool TQuadroRendTributaveis::FoiAlterado()
{
    // The values are asked just until one reports a change; from then on the stored answer is
    // returned.
    if (!alterado_) {
        if (detalhado_)
            alterado_ = PrevidenciaOficial->Alterado() || PrevidenciaPrivada->Alterado() || PensaoAlimenticia->Alterado();
        else
            alterado_ = PrevidenciaOficialInformada->Alterado() || PrevidenciaPrivadaInformada->Alterado() ||
                        PensaoAlimenticiaInformada->Alterado();
    }
    return alterado_;
}

void TQuadroRendTributaveis::SetAlterado(bool alterado)
{
    Rendimentos.SetAlterado(alterado);
    if (detalhado_) {
        PrevidenciaOficial->SetAlterado(alterado);
        PrevidenciaPrivada->SetAlterado(alterado);
        PensaoAlimenticia->SetAlterado(alterado);
    } else {
        PrevidenciaOficialInformada->SetAlterado(alterado);
        PrevidenciaPrivadaInformada->SetAlterado(alterado);
        PensaoAlimenticiaInformada->SetAlterado(alterado);
    }
    ImpostoRetido.SetAlterado(alterado);
    // The stored answer has to be reset along with the values, or FoiAlterado would go on
    // returning true after SetAlterado(false).
    alterado_ = alterado;
}
