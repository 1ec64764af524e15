/*
 * Stores and copies process texts, comparing old and new before overwriting so that an equal text
 * sets no change mark.
 */
#include "model/Processo.h"

void TTextoProcesso::SetTexto(const QString &texto)
{
    if (texto != texto_)
        SetAlterado(true);
    texto_ = texto;
    informado_ = true;
}

void TTextoProcesso::CopiaPara(TTextoProcesso &outro) const
{
    if (outro.texto_ != texto_)
        outro.SetAlterado(true);
    outro.texto_ = texto_;
}
