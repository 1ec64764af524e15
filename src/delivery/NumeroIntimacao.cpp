/*
 * Gives summons numbers the notice's check digits by delegating to TNumeroNotificacao.
 */
#include "delivery/NumeroIntimacao.h"

#include "delivery/NumeroNotificacao.h"

QString TNumeroIntimacao::CalculaDV(const QString &texto)
{
    return TNumeroNotificacao::CalculaDV(texto);
}
