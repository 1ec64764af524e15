#pragma once
// Program-wide utilities.
#include <QString>
#include <QtGlobal>

// The program's message box. The kind alone decides caption, icon and
// buttons: 0 "Aviso" (information, OK), 1 "Erro" (error, OK), 2 "Informação"
// (information, OK), 3 "Confirmação" (question, Sim and Não); any other kind
// is shown as 0. The buttons and help context are accepted and have no
// effect. Returns 6 for Sim, 7 for Não, 1 for OK, 0 otherwise. Unlike
// TErro::ExibeMensagem it does not look at the program's windows.
int CaixaMensagem(const QString &texto, quint8 tipo, quint16 botoes = 4, qint32 contextoAjuda = 0);
