#include "model/ZorvItem.h"

void TDataLaudo::SetTexto(const QString &texto)
{
    texto_ = texto;
    informado_ = true;
}

void TInMolestia::SetTexto(const QString &texto)
{
    texto_ = texto;
    informado_ = true;
}
