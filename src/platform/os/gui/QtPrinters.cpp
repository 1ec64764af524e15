#include "platform/os/gui/QtPrinters.h"

#include <QPageSize>
#include <QPrinterInfo>

QStringList QtPrinters::installedPrinters() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.removeAll(pdfPrinterName());
    names.append(pdfPrinterName());
    return names;
}

QString QtPrinters::defaultPrinter() const
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? pdfPrinterName() : name;
}

bool QtPrinters::isAvailable(const QString &name) const
{
    if (name == pdfPrinterName())
        return true;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return false;
    return info.state() != QPrinter::Error && info.state() != QPrinter::Aborted;
}

int QtPrinters::paperSize(const QString &name) const
{
    if (name == pdfPrinterName())
        return PaperA4;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return 0;
    switch (info.defaultPageSize().id()) {
    case QPageSize::Letter: return 1;
    case QPageSize::Tabloid: return 3;
    case QPageSize::Ledger: return 4;
    case QPageSize::Legal: return 5;
    case QPageSize::Executive: return 7;
    case QPageSize::A3: return 8;
    case QPageSize::A4: return 9;
    case QPageSize::A5: return 11;
    case QPageSize::B4: return 12;
    case QPageSize::B5: return 13;
    case QPageSize::Folio: return 14;
    case QPageSize::Envelope10: return 20;
    case QPageSize::EnvelopeDL: return 27;
    case QPageSize::EnvelopeC5: return 28;
    default: return 0;
    }
}
