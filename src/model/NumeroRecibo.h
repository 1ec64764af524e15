#pragma once
// The receipt number of a declaration already delivered: 12 digits, the last
// two being check digits.
#include <QString>
#include <QtGlobal>

class TNumeroRecibo {
public:
    // 0, or 42 for a wrong length, wrong check digits or twelve zeros.
    static quint16 Valida(const QString &texto);
    // The 2 check digits of 10 digits; empty for anything else.
    static QString CalculaDV(const QString &texto);
    // Deletes every "-", "." and "/".
    static void RetiraMascara(QString &texto);
    // 12 characters become 99.99.99.99.99-99; other lengths stay.
    static void Formata(QString &texto);
};
