#pragma once
// An item's totals frozen as the income statement needs them, and the
// statement's line of partial income (revenue codes whose regime is "P").
#include <QString>

#include "model/CodigoRetencao.h"
#include "model/Monetario.h"

class TZorvItem;

class TTotaisZorvItem {
public:
    // Fills every value from the item as it is now. "Total" is the 12-month
    // total of a column, "13th" its period-13 cell.
    explicit TTotaisZorvItem(TZorvItem &item);
    TTotaisZorvItem(const TTotaisZorvItem &) = delete;
    TTotaisZorvItem &operator=(const TTotaisZorvItem &) = delete;

    TCodigoRetencao CodigoRetencao;
    TMonetario Rendimento;                     // taxable income total
    TMonetario Imposto;                        // withheld tax plus both compensations
    TMonetario CompensacaoAnosAnteriores;      // 13th plus total
    TMonetario LiquidoDecimoTerceiro;          // net 13th salary
    TMonetario LiquidoDecimoTerceiroSubJudice; // net suspended 13th salary
    TMonetario DepositoDecimoTerceiro;
    TMonetario RendimentoSubJudice;
    TMonetario RetidoSubJudice;
    TMonetario DepositoSubJudice;
    TMonetario Deducoes;
    TMonetario IsentoCopa;
    TMonetario IsentoBolsa;
    TMonetario DeducoesSubJudice;
    TMonetario PrevidenciaOficial;
    TMonetario PrevidenciaPrivada;
    TMonetario PensaoAlimenticia;
    TMonetario PrevidenciaOficialSubJudice;
    TMonetario PrevidenciaPrivadaSubJudice;
    TMonetario PensaoAlimenticiaSubJudice;
    TMonetario IsentoAbono;
    TMonetario IsentoDiarias;
    TMonetario IsentoIndenizacao;
    TMonetario IsentoMais65;  // 13th plus total
    TMonetario MolestiaGrave; // 13th plus total
};

class TRendimentoParcial {
public:
    explicit TRendimentoParcial(TTotaisZorvItem *totais);
    TRendimentoParcial(const TRendimentoParcial &) = delete;
    TRendimentoParcial &operator=(const TRendimentoParcial &) = delete;

    Money GetRendimentoItem() const { return totais_->Rendimento.GetValor(); }
    Money GetImpostoItem() const { return totais_->Imposto.GetValor(); }
    Money GetDeducoesItem() const { return totais_->Deducoes.GetValor(); }
    QString GetCodigoRetencao() const { return totais_->CodigoRetencao.GetCodigo(); }
    bool EstaVazio() const { return Rendimento.EhZero() && Imposto.EhZero(); }
    // Either value changed; a true answer is kept.
    bool FoiAlterado();
    void SetAlterado(bool alterado);

    TTotaisZorvItem *Totais() const { return totais_; }

    // The part of the item's income and tax shown as partial.
    TMonetario Rendimento;
    TMonetario Imposto;
    // The item's amount minus the partial one.
    TMonetarioTotal RendimentoRestante;
    TMonetarioTotal ImpostoRestante;

private:
    TTotaisZorvItem *totais_;
    bool alterado_ = false;
};
