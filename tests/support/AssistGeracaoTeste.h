#pragma once
// What the writing wizard's check found, a finding a line: a test that drives
// the wizard says with it why the declaration was refused.
#include <QStringList>

#include "delivery/gui/AssistGeracao.h"
#include "delivery/gui/FrZorvVerifica.h"

inline QString ErrosDaGeracao(TFoAssistGeracao &assistente)
{
    QStringList l;
    TClientDataSet &cds = assistente.FrZorvVerifica()->Verifica().CdsVerifica();
    for (cds.First(); !cds.Eof(); cds.Next())
        l << cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString();
    return l.join(u'\n');
}
