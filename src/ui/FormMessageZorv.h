#pragma once
// The program's own message box, as the screens and wizards call it: the text,
// the caption and a flag word (icon 0x10 error, 0x20 question, 0x30 warning,
// 0x40 information, plus 4 for "&Sim"/"&Não", otherwise "&OK"). Answers 6 for
// "&Sim", 7 for "&Não", 1 for "&OK" and 0 when the box was closed another way.
//
// It goes through the message service, so that every message of the program
// is shown by the same box (MessageBoxZorv) and tests can script the answers.
#include <QString>

class TFormMessageZorv {
public:
    static int MostraMensagem(const QString &texto, const QString &titulo, unsigned flags);
};
