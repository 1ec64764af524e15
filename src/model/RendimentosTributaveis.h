#pragma once
// Amount grids of one beneficiary under one revenue code: each kind of amount
// is a column of thirteen cells (the twelve months, then the year-end 13th
// salary) with a live total of months 1 to 12; the 13th period is never part
// of a column total. Periods are numbered 1 to 13 in every accessor.
//
// TRendimentosTributaveis: taxable income with its deductions and withheld
// tax.
#include <QtGlobal>
#include <array>

#include "model/Erros.h"
#include "model/Monetario.h"

constexpr quint8 PeriodoDecimoTerceiro = 13;

// One column: thirteen cells and the total of months 1 to 12. The cells are
// declared first, so the total goes first and stops observing them.
class TColunaMensal {
public:
    TColunaMensal();
    TColunaMensal(const TColunaMensal &) = delete;
    TColunaMensal &operator=(const TColunaMensal &) = delete;

    // Period 1 to 13 (another period raises std::out_of_range).
    TMonetario *Celula(quint8 periodo) { return &celulas_.at(static_cast<std::size_t>(periodo) - 1); }
    const TMonetario *Celula(quint8 periodo) const { return &celulas_.at(static_cast<std::size_t>(periodo) - 1); }
    TMonetarioTotal *Total() { return &total_; }
    const TMonetarioTotal *Total() const { return &total_; }

    // SetValor(0) on the 13 cells: only cells that held an amount notify.
    void Limpa();
    // The other column's cells get this column's GetValor.
    void CopiaPara(TColunaMensal &outra) const;
    // No cell above 0.
    bool Zerada() const;
    // The 13th cell and the total both 0.
    bool SemValor() const;
    // The total (so any of months 1 to 12) or the 13th cell changed.
    bool Alterada() const;
    // Alterado of every cell and of the total, without notifying.
    void SetAlterado(bool alterado);
    // Shows one decimal instead of two in every cell and the total.
    void SetUmaDecimal(bool umaDecimal);

private:
    std::array<TMonetario, 13> celulas_;
    TMonetarioTotal total_;
};

class TRendimentosTributaveis {
public:
    // The columns in storage order.
    enum TipoColuna : int {
        ColRendimento, ColMolestiaGrave, ColDeducoes, ColImpostoRetido,
        ColPrevidenciaOficial, ColPrevidenciaPrivada, ColDependentes, ColPensaoAlimenticia,
        QuantidadeColunas
    };
    // References of the 8 x 13 cells, column after column in storage order.
    using TCelulas = std::array<std::array<TMonetario *, 13>, QuantidadeColunas>;

    TRendimentosTributaveis() = default;
    virtual ~TRendimentosTributaveis() = default;
    TRendimentosTributaveis(const TRendimentosTributaveis &) = delete;
    TRendimentosTributaveis &operator=(const TRendimentosTributaveis &) = delete;

    TMonetario *Rendimento(quint8 periodo) { return colunas_[ColRendimento].Celula(periodo); }
    TMonetario *MolestiaGrave(quint8 periodo) { return colunas_[ColMolestiaGrave].Celula(periodo); }
    // Deductions: the sum of the next four (SomaDeducoes).
    TMonetario *Deducoes(quint8 periodo) { return colunas_[ColDeducoes].Celula(periodo); }
    TMonetario *ImpostoRetido(quint8 periodo) { return colunas_[ColImpostoRetido].Celula(periodo); }
    TMonetario *PrevidenciaOficial(quint8 periodo) { return colunas_[ColPrevidenciaOficial].Celula(periodo); }
    TMonetario *PrevidenciaPrivada(quint8 periodo) { return colunas_[ColPrevidenciaPrivada].Celula(periodo); }
    TMonetario *Dependentes(quint8 periodo) { return colunas_[ColDependentes].Celula(periodo); }
    TMonetario *PensaoAlimenticia(quint8 periodo) { return colunas_[ColPensaoAlimenticia].Celula(periodo); }

    TMonetarioTotal *TotalRendimento() { return colunas_[ColRendimento].Total(); }
    TMonetarioTotal *TotalMolestiaGrave() { return colunas_[ColMolestiaGrave].Total(); }
    TMonetarioTotal *TotalDeducoes() { return colunas_[ColDeducoes].Total(); }
    TMonetarioTotal *TotalImpostoRetido() { return colunas_[ColImpostoRetido].Total(); }
    TMonetarioTotal *TotalPrevidenciaOficial() { return colunas_[ColPrevidenciaOficial].Total(); }
    TMonetarioTotal *TotalPrevidenciaPrivada() { return colunas_[ColPrevidenciaPrivada].Total(); }
    TMonetarioTotal *TotalDependentes() { return colunas_[ColDependentes].Total(); }
    TMonetarioTotal *TotalPensaoAlimenticia() { return colunas_[ColPensaoAlimenticia].Total(); }

    TColunaMensal &Coluna(TipoColuna coluna) { return colunas_[coluna]; }
    const TColunaMensal &Coluna(TipoColuna coluna) const { return colunas_[coluna]; }

    TErros *Erros() const { return erros_; }
    void SetErros(TErros *erros) { erros_ = erros; }

    void LimpaRendimento() { colunas_[ColRendimento].Limpa(); }
    void LimpaMolestiaGrave() { colunas_[ColMolestiaGrave].Limpa(); }
    void LimpaDeducoes() { colunas_[ColDeducoes].Limpa(); }
    void LimpaImpostoRetido() { colunas_[ColImpostoRetido].Limpa(); }
    void LimpaPrevidenciaOficial() { colunas_[ColPrevidenciaOficial].Limpa(); }
    void LimpaPrevidenciaPrivada() { colunas_[ColPrevidenciaPrivada].Limpa(); }
    void LimpaDependentes() { colunas_[ColDependentes].Limpa(); }
    void LimpaPensaoAlimenticia() { colunas_[ColPensaoAlimenticia].Limpa(); }
    // Every column (withheld tax last); only cells that held an amount notify.
    virtual void LimpaTudo();

    // Every cell of the other grid gets this grid's amount.
    void CopiaPara(TRendimentosTributaveis &outro) const;
    // Deductions := official pension + private pension + dependants +
    // alimony, for every period 1 to 13.
    void SomaDeducoes();
    // No cell of the eight columns above 0.
    bool TodosZerados() const;
    // The 13th cell and the total of the column both 0.
    bool SemRendimento() const { return colunas_[ColRendimento].SemValor(); }
    bool SemImpostoRetido() const { return colunas_[ColImpostoRetido].SemValor(); }
    bool SemDeducoes() const { return colunas_[ColDeducoes].SemValor(); }

    // Sets Alterado of every cell and total, without notifying, and the cache.
    virtual void SetAlterado(bool alterado);
    // True once any cell changed (seen through the column totals and the 13th
    // cells); stays true until SetAlterado(false).
    virtual bool Alterado() const;

    void CopiaCelulas(TCelulas &destino);

protected:
    bool AlteradoCache() const { return alteradoCache_; }
    void SetAlteradoCache(bool alterado) const { alteradoCache_ = alterado; }

private:
    std::array<TColunaMensal, QuantidadeColunas> colunas_;
    TErros *erros_ = nullptr;
    mutable bool alteradoCache_ = false;
};
