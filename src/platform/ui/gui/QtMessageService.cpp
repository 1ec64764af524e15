/*
 * Builds a fresh message box for each call, runs it modally over the active window and turns the
 * button clicked into the caller's result code.
 */
#include "platform/ui/gui/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int QtMessageService::show(const QString &text, const QString &caption, unsigned flags)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    // The icon is compared as one value held in bits 4 to 7, so flags outside them don't disturb
    // the match.
    switch (flags & 0xF0) {
    case IconError: box.setIcon(QMessageBox::Critical); break;
    case IconQuestion: box.setIcon(QMessageBox::Question); break;
    case IconWarning: box.setIcon(QMessageBox::Warning); break;
    case IconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (flags & YesNo) {
        QPushButton *yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        // Esc or closing the box counts as a click on this button, so it returns No, not None.
        box.setEscapeButton(no);
        box.exec();
        if (box.clickedButton() == yes)
            return Yes;
        if (box.clickedButton() == no)
            return No;
        return None;
    }
    QPushButton *ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return box.clickedButton() == ok ? Ok : None;
}
