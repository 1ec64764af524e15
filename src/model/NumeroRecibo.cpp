/*
 * Checks a delivered declaration's receipt number, computes its check digits through dv::Calcula,
 * and strips or applies the display mask; Valida expects the bare digits, so a masked text needs
 * RetiraMascara first.
 */
#include "model/NumeroRecibo.h"

#include "model/DigitoVerificador.h"

quint16 TNumeroRecibo::Valida(const QString &texto)
{
    if (texto.size() != 12)
        return 42;
    const QString dvs = CalculaDV(texto.left(10));
    if (dvs.isEmpty() || texto.right(2) != dvs)
        return 42;
    if (texto == QStringLiteral("000000000000"))
        return 42;
    return 0;
}

QString TNumeroRecibo::CalculaDV(const QString &texto)
{
    return dv::Calcula(texto, 10, 12);
}

void TNumeroRecibo::RetiraMascara(QString &texto)
{
    texto.remove(QLatin1Char('-'));
    texto.remove(QLatin1Char('.'));
    texto.remove(QLatin1Char('/'));
}

void TNumeroRecibo::Formata(QString &texto)
{
    if (texto.size() != 12)
        return;
    // For example, 123456789012 becomes 12.34.56.78.90-12, with the check digits after the dash.
    texto = texto.left(2) + u'.' + texto.mid(2, 2) + u'.' + texto.mid(4, 2) + u'.' + texto.mid(6, 2) + u'.'
        + texto.mid(8, 2) + u'-' + texto.mid(10, 2);
}
