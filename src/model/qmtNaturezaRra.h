#pragma once
// The nature of income received cumulatively: free text with a few rules
// against filler (too short, repeated characters, no letters).
#include <QString>
#include <QtGlobal>

#include "model/DadoBasico.h"

class TNaturezaRra : public TDadoBasico {
public:
    // Checks the text first: a refused text raises TErro(279, text) and the
    // previous text stays; otherwise stores and notifies.
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return texto_; }
    // Stores the text (no notification), then answers Valida.
    quint16 ValidaTexto(const QString &texto);
    // Stores and notifies without a check (loading).
    void AtribuiTexto(const QString &texto);
    // Empties and notifies.
    void Limpa();
    // 0 or 279 for the stored text.
    quint16 Valida() const { return Valida(texto_); }
    // 0 for an empty text; 279 for fewer than 4 or more than 50 characters,
    // four equal characters in a row or the same punctuation mark twice in a
    // row (blanks between them not counting), a "|", or no letter A-Z.
    static quint16 Valida(const QString &texto);

private:
    QString texto_;
};
