#pragma once
// The window-based message service the program installs at start-up: a modal
// box with the caption, icon and buttons the flags ask for ("&Sim"/"&Não" or "&OK").
#include "platform/ui/MessageService.h"

class QtMessageService : public MessageService {
public:
    int show(const QString &text, const QString &caption, unsigned flags) override;
};
