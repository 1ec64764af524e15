/*
 * Adds no state of its own to the interface it implements; each call blocks until the clerk
 * chooses or cancels.
 */
#pragma once
// File-name questions through Qt's file dialogs.
#include "platform/ui/FileDialogs.h"

class QtFileDialogs : public FileDialogs {
public:
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
};
