/*
 * Each question runs one of QFileDialog's static modal calls over the active window and returns
 * the chosen path; a cancelled dialog gives back a null string, so callers must test for empty.
 */
#include "platform/ui/gui/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

QString QtFileDialogs::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString QtFileDialogs::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString QtFileDialogs::folderName(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}
