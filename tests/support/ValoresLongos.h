#pragma once
// The longest values a field of a declaration takes, for the tests that
// print every stored value and read it back whole: names as long and as wide
// as people's names are, and the largest amounts, each its own.
#include <QString>

#include "model/Monetario.h"

namespace testsupport {

// A name of `tamanho` characters starting with `inicio`, filled with
// surnames as long and as wide as people's names are.
inline QString Longo(const QString &inicio, int tamanho = 60)
{
    static const char *const sobrenomes[] = {"WANDERLEY", "MAGALHAES", "MONTENEGRO", "ALBUQUERQUE", "CAVALCANTI"};
    QString nome = inicio;
    for (int i = 0; nome.size() < tamanho; ++i)
        nome += u' ' + QString::fromLatin1(sobrenomes[i % 5]);
    nome.truncate(tamanho);
    if (nome.endsWith(u' '))
        nome[tamanho - 1] = u'M';
    return nome;
}

// An amount in whole centavos as the file stores it and as it is printed.
struct Valor {
    qint64 centavos;
    QString Sql() const { return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0')); }
    QString Impresso() const { return MoneyParaTexto(centavos * 100, 2, true); }
};

// The largest amount a field takes, less `n` centavos: every amount of a
// fixture as wide as an amount gets, each its own.
inline Valor Maior(int n) { return {9999999999999LL - n}; }

} // namespace testsupport
