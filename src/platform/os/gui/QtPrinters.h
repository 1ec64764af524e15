#pragma once
// The system's printers through Qt's print support (CUPS on Linux), plus the
// PDF printer.
#include "platform/os/Printers.h"

class QtPrinters : public Printers {
public:
    QStringList installedPrinters() const override;
    QString defaultPrinter() const override;
    bool isAvailable(const QString &name) const override;
    int paperSize(const QString &name) const override;
    bool print(const QString &printer, const PrintJob &job, QString *error) override;
};
