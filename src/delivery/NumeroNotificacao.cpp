#include "delivery/NumeroNotificacao.h"

namespace {

// Modulus 11 over the digits from the last to the first, weights 2 to 14 then
// 2 again; a remainder of 0 or 1 gives 0. -1 for a character that is not a digit.
int Digito(const QString &t)
{
    int peso = 2;
    int soma = 0;
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        const QChar c = t.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        soma += peso * (c.unicode() - u'0');
        peso = peso == 14 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r <= 1 ? 0 : 11 - r;
}

} // namespace

QString TNumeroNotificacao::CalculaDV(const QString &texto)
{
    if (texto.size() != 12)
        return {};
    const int d1 = Digito(texto);
    if (d1 < 0)
        return {};
    const int d2 = Digito(texto + QString::number(d1));
    return QString::number(d1) + QString::number(d2);
}
