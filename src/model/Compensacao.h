#pragma once
// Tax compensated by court decision, month by month: for the calendar year
// (grid column "Ano-calendário") and for previous years ("Anos Anteriores").
#include "model/Erros.h"
#include "model/RendimentosTributaveis.h"

class TCompensacao {
public:
    TCompensacao() = default;
    TCompensacao(const TCompensacao &) = delete;
    TCompensacao &operator=(const TCompensacao &) = delete;

    TMonetario *GetAnoAnterior(quint8 periodo) { return anoAnterior_.Celula(periodo); }
    TMonetario *GetAnoAtual(quint8 periodo) { return anoAtual_.Celula(periodo); }
    TMonetarioTotal *TotalAnoAnterior() { return anoAnterior_.Total(); }
    TMonetarioTotal *TotalAnoAtual() { return anoAtual_.Total(); }
    TColunaMensal &ColunaAnoAtual() { return anoAtual_; }
    TColunaMensal &ColunaAnoAnterior() { return anoAnterior_; }

    TErros *Erros() const { return erros_; }
    void SetErros(TErros *erros) { erros_ = erros; }

    // Both columns, the calendar year first.
    void Limpa();
    void LimpaAnoAtual() { anoAtual_.Limpa(); }
    void LimpaAnoAnterior() { anoAnterior_.Limpa(); }
    void CopiaPara(TCompensacao &outro) const;
    // No cell of either column above 0.
    bool EstaVazio() const { return anoAtual_.Zerada() && anoAnterior_.Zerada(); }
    // The 13th cell and the total of the column both 0.
    bool AnoAnteriorVazio() const { return anoAnterior_.SemValor(); }
    bool AnoAtualVazio() const { return anoAtual_.SemValor(); }
    // Cached like TRendimentosTributaveis::Alterado.
    bool FoiAlterado() const;
    void SetAlterado(bool alterado);

private:
    TColunaMensal anoAtual_;
    TColunaMensal anoAnterior_;
    TErros *erros_ = nullptr;
    mutable bool alteradoCache_ = false;
};
