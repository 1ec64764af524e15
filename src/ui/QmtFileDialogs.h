#pragma once
// The window service behind the FileDialogs seam: every file-name and folder
// question of the program is asked through the program's own dialogs.
#include "platform/ui/FileDialogs.h"

class TQmtFileDialogs : public FileDialogs {
public:
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;

    // A filter as Qt writes it ("A (*.a);;B (*.b)") as the dialogs' type list ("A (*.a)|B (*.b)").
    static QString FiltroDialogo(const QString &filter);
};
