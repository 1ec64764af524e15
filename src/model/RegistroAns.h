#pragma once
// The registration of a health-plan operator with the regulating agency: six
// digits, the last a check digit; shown as five digits, "-" and the digit.
#include <QChar>
#include <QString>
#include <QtGlobal>

#include "model/DadoBasico.h"

class TRegistroAns : public TDadoBasico {
public:
    // Blanks around and every "-" removed, then Valida; a failure raises
    // TErro(253, the caller's text) and keeps the previous registration;
    // otherwise stores the caller's text unchanged.
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return texto_; }
    // Stores without any check (the readers).
    void SetValor(const QString &texto) { texto_ = texto; }

    // The check digit of the first five digits.
    static QChar CalculaDigito(const QString &texto);
    // 0 for an empty text; 253 for a length other than 6, a character other
    // than a digit among the first five, or a wrong check digit.
    static quint16 Valida(const QString &texto);
    static QString RetiraMascara(const QString &texto);
    // Six characters get "-" before the sixth; other texts stay.
    static QString AplicaMascara(const QString &texto);

private:
    QString texto_;
};
