#pragma once
// The window-based message service the program installs at start-up: every
// message is shown in the program's own box (MessageBoxZorv), with the caption,
// icon and buttons ("&Sim"/"&Não" or "&OK") the flags ask for.
#include "platform/ui/MessageService.h"

class QtMessageService : public MessageService {
public:
    int show(const QString &text, const QString &caption, unsigned flags) override;
};
