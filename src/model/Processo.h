#pragma once
// The judicial process of a declaration item: its number, court and
// municipality. Each is typed freely; whether it was given is kept apart.
#include <QString>

#include "model/DadoBasico.h"

class TTextoProcesso : public TDadoBasico {
public:
    // Stores the text as typed and sets Informado; no check and no
    // observer is called, but a different text marks the value changed, so
    // that the item holding it is stored again.
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return texto_; }
    // Copies the text (not Informado); a different text marks the other
    // value changed.
    void CopiaPara(TTextoProcesso &outro) const;
    // Empties the text; Informado stays.
    void Limpa() { texto_.clear(); }
    bool Informado() const { return informado_; }
    void SetInformado(bool informado) { informado_ = informado; }

private:
    QString texto_;
    bool informado_ = false;
};

class TProcesso : public TTextoProcesso {};
class TVara : public TTextoProcesso {};
class TMunicipio : public TTextoProcesso {};
