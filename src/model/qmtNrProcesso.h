#pragma once
// The process number of an accumulated-income record: up to 20 letters and
// digits, stored as typed.
#include <QString>
#include <QtGlobal>

#include "model/DadoBasico.h"

class TNrProcesso : public TDadoBasico {
public:
    // Checks the text; a refused text raises TErro (40, 37, 173 or 174) and
    // leaves the previous number in place.
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return numero_; }
    // Stores the text (without notifying), then checks it.
    quint16 ValidaTexto(const QString &texto);
    // Checks the stored number against AceitaVazio.
    quint16 Valida() const;
    // Stores without any check and notifies (loading).
    void AtribuiTexto(const QString &texto);
    void Limpa();

    QString Numero() const { return numero_; }

    // The check itself: 40 empty and not accepted, 37 longer than 20, 173 a
    // character other than a digit or a letter, 174 fewer digits than letters.
    static quint16 ValidaNumero(const QString &texto, bool aceitaVazio);

private:
    QString numero_;
};
