#pragma once
// The two small values of a declaration item about serious illness: the
// date of the medical report and the indicator. Each keeps the text as given
// and whether it was informed since the last store.
#include <QString>

#include "model/DadoBasico.h"

// The date of the medical report, text "dd/mm/yyyy".
class TDataLaudo : public TDadoBasico {
public:
    // Stores the text and marks it informed; no check, no notification.
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return texto_; }
    // Clears the text only.
    void Limpa() { texto_.clear(); }
    bool GetInformado() const { return informado_; }
    void SetInformado(bool informado) { informado_ = informado; }
    void CopiaPara(TDataLaudo &outro) const { outro.texto_ = texto_; }

    QString Texto() const { return texto_; }

private:
    QString texto_;
    bool informado_ = false;
};

// "S" when the beneficiary has a serious illness, "N" otherwise.
class TInMolestia : public TDadoBasico {
public:
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return texto_; }
    void Limpa() { texto_.clear(); }
    bool GetInformado() const { return informado_; }
    void SetInformado(bool informado) { informado_ = informado; }
    void CopiaPara(TInMolestia &outro) const { outro.texto_ = texto_; }

    QString Texto() const { return texto_; }

private:
    QString texto_;
    bool informado_ = false;
};
