#include "ui/QtMessageService.h"

#include <QApplication>
#include <QWidget>

#include "ui/MessageBoxZorv.h"

int QtMessageService::show(const QString &text, const QString &caption, unsigned flags)
{
    // Owned by the active window, so that it stays above it; placed in the
    // middle of the screen all the same.
    MessageBoxZorv box(text, caption, flags, QApplication::activeWindow());
    return box.Mostra();
}
