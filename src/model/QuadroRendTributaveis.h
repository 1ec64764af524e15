#pragma once
// Section 3 of a natural person's income statement: taxable income, the
// deductions of lines 02 to 04 and the tax withheld, each line a live total
// of what the items bring and of the partial incomes typed by the user.
#include <memory>

#include "model/Monetario.h"

class TQuadroRendTributaveis {
public:
    // `detalhado`: lines 02 to 04 follow the items; otherwise they are typed.
    explicit TQuadroRendTributaveis(bool detalhado);
    ~TQuadroRendTributaveis();
    TQuadroRendTributaveis(const TQuadroRendTributaveis &) = delete;
    TQuadroRendTributaveis &operator=(const TQuadroRendTributaveis &) = delete;

    // Each line total gets its accumulator as a part.
    void LigaTotais();
    // Every value cleared (the totals forget their parts), then linked again.
    void Limpa();

    TMonetarioTotal *GetTotalRendimentos() { return &TotalRendimentos; }
    TMonetarioTotal *GetTotalPrevidenciaOficial() { return TotalPrevidenciaOficial.get(); }
    TMonetarioTotal *GetTotalPrevidenciaPrivada() { return TotalPrevidenciaPrivada.get(); }
    TMonetarioTotal *GetTotalPensaoAlimenticia() { return TotalPensaoAlimenticia.get(); }
    TMonetarioTotal *GetTotalImpostoRetido() { return &TotalImpostoRetido; }
    TMonetario *GetDeducoesDeclaradas() { return &DeducoesDeclaradas; }
    // The typed lines of the non-detailed mode (nullptr in detailed mode).
    TMonetario *GetPrevidenciaOficial() { return PrevidenciaOficialInformada.get(); }
    TMonetario *GetPrevidenciaPrivada() { return PrevidenciaPrivadaInformada.get(); }
    TMonetario *GetPensaoAlimenticia() { return PensaoAlimenticiaInformada.get(); }

    // Lines 02 to 04 changed; a true answer is kept.
    bool FoiAlterado();
    void SetAlterado(bool alterado);
    bool Detalhado() const { return detalhado_; }

    TMonetario Rendimentos;
    TMonetarioTotal TotalRendimentos;
    std::unique_ptr<TMonetario> PrevidenciaOficial;
    std::unique_ptr<TMonetarioTotal> TotalPrevidenciaOficial;
    std::unique_ptr<TMonetario> PrevidenciaPrivada;
    std::unique_ptr<TMonetarioTotal> TotalPrevidenciaPrivada;
    std::unique_ptr<TMonetario> PensaoAlimenticia;
    std::unique_ptr<TMonetarioTotal> TotalPensaoAlimenticia;
    TMonetarioTotal TotalImpostoRetido;
    TMonetario ImpostoRetido;
    // Deductions the declaration holds for the beneficiary.
    TMonetario DeducoesDeclaradas;
    std::unique_ptr<TMonetario> PrevidenciaOficialInformada;
    std::unique_ptr<TMonetario> PrevidenciaPrivadaInformada;
    std::unique_ptr<TMonetario> PensaoAlimenticiaInformada;

private:
    bool alterado_ = false;
    bool detalhado_;
};
