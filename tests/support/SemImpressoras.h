#pragma once
// A machine without any printer, not even the PDF one: what is printed
// cannot go anywhere, and the print commands say so.
#include "platform/os/Printers.h"

class SemImpressoras : public Printers {
public:
    QStringList installedPrinters() const override { return {}; }
    QString defaultPrinter() const override { return {}; }
    bool isAvailable(const QString &) const override { return false; }
    int paperSize(const QString &) const override { return 0; }
};
