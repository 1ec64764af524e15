#include "ui/QtMessageService.h"

#include <QApplication>
#include <QWidget>

#include "platform/ui/gui/Resguardo.h"
#include "ui/MessageBoxZorv.h"

int QtMessageService::show(const QString &text, const QString &caption, unsigned flags)
{
    // Owned by the active window, so that it stays above it; placed in the
    // middle of the screen all the same.
    MessageBoxZorv box(text, caption, flags & ~unsigned(Substitui), QApplication::activeWindow());
    if (flags & Substitui)
        Resguardo::Aplica(&box, {box.BotaoSim(), box.BotaoNao(), box.BotaoOk(), box.BotaoCancelar()});
    return box.Mostra();
}
