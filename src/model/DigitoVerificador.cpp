/*
 * Computes two chained modulo-11 check digits, rejecting malformed text before any arithmetic.
 */
#include "model/DigitoVerificador.h"

namespace dv {

namespace {
int digito(const QString &texto, int pesoMaximo)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        soma += (texto.at(i).unicode() - u'0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}
} // namespace

bool SoDigitos(const QString &texto)
{
    // An empty text passes, so callers that need digits must check the length too.
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString Calcula(const QString &texto, int tamanho, int pesoMaximo)
{
    if (texto.size() != tamanho || !SoDigitos(texto))
        return QString();
    QString numero = texto;
    const int primeiro = digito(numero, pesoMaximo);
    numero += QChar(u'0' + primeiro);
    // The second digit depends on the first: "12" with pesoMaximo 9 sums 7, giving 4; "124" sums
    // 18, giving 4, so "44".
    const int segundo = digito(numero, pesoMaximo);
    return QString(QChar(u'0' + primeiro)) + QChar(u'0' + segundo);
}

} // namespace dv
