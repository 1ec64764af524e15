#pragma once
// Exempt income of one beneficiary under one revenue code: six monthly
// columns (in the order of the grid titles), three annual amounts and the
// description of the other exempt income.
#include <QString>
#include <array>

#include "model/DadoBasico.h"
#include "model/Erros.h"
#include "model/RendimentosTributaveis.h"

// The description of the other exempt income: stored as typed, unchecked.
class TAnualEspecificarOutros : public TDadoBasico {
public:
    // Stores the text unchanged (no trimming) and notifies.
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return texto_; }
    // Empties and notifies.
    void Limpa();

private:
    QString texto_;
};

class TRendimentosIsentos {
public:
    enum TipoColuna : int {
        ColParcelaIsenta65,      // retirement income of people over 65, exempt part
        ColBolsaMedicoResidente, // medical-residency grants
        ColDiarias,              // daily allowances and travel aid
        ColIndenizacaoRescisao,  // severance and contract-termination indemnities
        ColAbonoPecuniario,      // cash allowance for sold vacation
        ColVoluntarioCopa,       // volunteers of the football cups
        QuantidadeColunas
    };

    TRendimentosIsentos() = default;
    virtual ~TRendimentosIsentos() = default;
    TRendimentosIsentos(const TRendimentosIsentos &) = delete;
    TRendimentosIsentos &operator=(const TRendimentosIsentos &) = delete;

    TMonetario *GetParcelaIsenta65(quint8 periodo) { return colunas_[ColParcelaIsenta65].Celula(periodo); }
    TMonetario *GetBolsaMedicoResidente(quint8 periodo) { return colunas_[ColBolsaMedicoResidente].Celula(periodo); }
    TMonetario *GetDiarias(quint8 periodo) { return colunas_[ColDiarias].Celula(periodo); }
    TMonetario *GetIndenizacaoRescisao(quint8 periodo) { return colunas_[ColIndenizacaoRescisao].Celula(periodo); }
    TMonetario *GetAbonoPecuniario(quint8 periodo) { return colunas_[ColAbonoPecuniario].Celula(periodo); }
    TMonetario *GetVoluntarioCopa(quint8 periodo) { return colunas_[ColVoluntarioCopa].Celula(periodo); }

    TMonetarioTotal *TotalParcelaIsenta65() { return colunas_[ColParcelaIsenta65].Total(); }
    TMonetarioTotal *TotalBolsaMedicoResidente() { return colunas_[ColBolsaMedicoResidente].Total(); }
    TMonetarioTotal *TotalDiarias() { return colunas_[ColDiarias].Total(); }
    TMonetarioTotal *TotalIndenizacaoRescisao() { return colunas_[ColIndenizacaoRescisao].Total(); }
    TMonetarioTotal *TotalAbonoPecuniario() { return colunas_[ColAbonoPecuniario].Total(); }
    TMonetarioTotal *TotalVoluntarioCopa() { return colunas_[ColVoluntarioCopa].Total(); }

    TColunaMensal &Coluna(TipoColuna coluna) { return colunas_[coluna]; }
    const TColunaMensal &Coluna(TipoColuna coluna) const { return colunas_[coluna]; }

    // Profits and dividends paid since 1996.
    TMonetario *AnualLucrosDividendos() { return &anualLucrosDividendos_; }
    // Paid to the holder or partner of a micro or small company, other than
    // salary and rent.
    TMonetario *AnualTitularSocio() { return &anualTitularSocio_; }
    // Other exempt income, described by EspecificarOutros.
    TMonetario *AnualOutros() { return &anualOutros_; }
    TAnualEspecificarOutros *EspecificarOutros() { return &especificarOutros_; }

    TErros *Erros() const { return erros_; }
    void SetErros(TErros *erros) { erros_ = erros; }

    // The six columns (SetValor(0)), then the three annual amounts and the
    // description (Limpa).
    void Limpa();
    void LimpaParcelaIsenta65() { colunas_[ColParcelaIsenta65].Limpa(); }
    void LimpaBolsaMedicoResidente() { colunas_[ColBolsaMedicoResidente].Limpa(); }
    void LimpaDiarias() { colunas_[ColDiarias].Limpa(); }
    void LimpaIndenizacaoRescisao() { colunas_[ColIndenizacaoRescisao].Limpa(); }
    void LimpaAbonoPecuniario() { colunas_[ColAbonoPecuniario].Limpa(); }
    void LimpaVoluntarioCopa() { colunas_[ColVoluntarioCopa].Limpa(); }
    // Cells, then the other-income amount, the description, the two other
    // annual amounts.
    void CopiaPara(TRendimentosIsentos &outro) const;
    // No cell of the six columns above 0 (the annual amounts do not count).
    bool EstaVazio() const;

    // True once any total, 13th cell, annual amount or the description
    // changed; stays true until SetAlterado(false).
    virtual bool FoiAlterado() const;
    // Every cell, total and annual amount, the description and the cache.
    virtual void SetAlterado(bool alterado);

private:
    std::array<TColunaMensal, QuantidadeColunas> colunas_;
    TMonetario anualLucrosDividendos_;
    TMonetario anualTitularSocio_;
    TMonetario anualOutros_;
    TAnualEspecificarOutros especificarOutros_;
    TErros *erros_ = nullptr;
    mutable bool alteradoCache_ = false;
};
