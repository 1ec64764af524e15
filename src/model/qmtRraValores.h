#pragma once
// The values of accumulated income: the taxable grid plus legal costs and the
// number of months each monthly amount covers.
#include <array>

#include "model/Meses.h"
#include "model/RendimentosTributaveis.h"

class TValoresRra : public TRendimentosTributaveis {
public:
    TValoresRra();

    TMonetario *GetCustas(quint8 periodo) { return custas_.Celula(periodo); }
    TMonetarioTotal *TotalCustas() { return custas_.Total(); }
    // Month 1 to 12 (another month raises std::out_of_range).
    TMeses *GetQuantidadeMeses(quint8 mes) { return &meses_.at(static_cast<std::size_t>(mes) - 1); }
    TMesesTotal *TotalMeses() { return &totalMeses_; }

    // Every column of the taxable grid, the legal costs and the month counts.
    void Limpa();
    void LimpaTudo() override { Limpa(); }
    // Every cell of the taxable grid, every legal cost (13th included) and
    // every month count 0.
    bool EstaVazio() const;

    void SetAlterado(bool alterado) override;
    bool Alterado() const override;
    bool FoiAlterado() const { return Alterado(); }

private:
    TColunaMensal custas_;
    std::array<TMeses, 12> meses_;
    TMesesTotal totalMeses_;
};
