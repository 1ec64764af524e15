#pragma once
// Unit NumeroIntimacao: the two check digits of a summons' number, the same
// function as the notice's.
#include <QString>

class TNumeroIntimacao {
public:
    static QString CalculaDV(const QString &texto);
};
