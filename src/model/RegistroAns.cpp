/*
 * Validates, computes and masks health-plan registrations; SetTexto checks an unmasked copy but
 * stores the text as given, so GetTexto may return it with its mask.
 */
#include "model/RegistroAns.h"

#include "model/Erros.h"

void TRegistroAns::SetTexto(const QString &texto)
{
    const QString registro = RetiraMascara(texto.trimmed());
    if (const quint16 codigo = Valida(registro))
        throw TErro::Create(codigo, texto);
    texto_ = texto;
}

QChar TRegistroAns::CalculaDigito(const QString &texto)
{
    // Weights run from 6 down to 2. For 12345 the sum is 6 + 10 + 12 + 12 + 10 = 50, the remainder
    // by 11 is 6 and the digit is 11 - 6 = 5, so 123455 is valid.
    int soma = 0;
    for (int i = 0; i < 5 && i < texto.size(); ++i)
        soma += (6 - i) * texto.at(i).digitValue();
    const int resto = soma % 11;
    if (resto == 0)
        return u'1';
    if (resto == 1)
        return u'0';
    // Remainders 2 to 10 give 9 down to 1, a single digit each time.
    return QChar(u'0' + (11 - resto));
}

quint16 TRegistroAns::Valida(const QString &texto)
{
    if (texto.isEmpty())
        return 0;
    if (texto.size() != 6)
        return 253;
    // A non-digit among the first five cannot carry a check digit.
    for (int i = 0; i < 5; ++i)
        if (!texto.at(i).isDigit() || texto.at(i).unicode() > 0x7f)
            return 253;
    return texto.at(5) == CalculaDigito(texto) ? 0 : 253;
}

QString TRegistroAns::RetiraMascara(const QString &texto)
{
    QString limpo = texto;
    limpo.remove(u'-');
    return limpo;
}

QString TRegistroAns::AplicaMascara(const QString &texto)
{
    if (texto.size() != 6)
        return texto;
    return texto.left(5) + u'-' + texto.mid(5);
}
