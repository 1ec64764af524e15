#pragma once
// Unit NumeroNotificacao: the two check digits of a late-filing notice's
// number (12 digits; the caller appends the result to form 14).
#include <QString>

class TNumeroNotificacao {
public:
    // Empty when the text is not exactly 12 digits.
    static QString CalculaDV(const QString &texto);
};
