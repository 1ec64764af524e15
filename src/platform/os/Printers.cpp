/*
 * Keeps the printer choice and the replaceable printer service, with a PDF-only one when none is
 * set. The choice is stored as a name and checked against the installed list on each query, so a
 * vanished printer gives way to the default and is used again if it comes back.
 */
#include "platform/os/Printers.h"

namespace {
Printers *g_printers = nullptr;
} // namespace

QString Printers::pdfPrinterName()
{
    return QStringLiteral("Arquivo PDF");
}

bool Printers::print(const QString &printer, const PrintJob &, QString *error)
{
    // The base class has no print system, so it refuses every job; error may be null.
    if (error)
        *error = QStringLiteral("A impressora ") + printer + QStringLiteral(" não está disponível.");
    return false;
}

QString Printers::currentPrinter() const
{
    if (!current_.isEmpty() && installedPrinters().contains(current_))
        return current_;
    return defaultPrinter();
}

int Printers::currentIndex() const
{
    return int(installedPrinters().indexOf(currentPrinter()));
}

Printers &Printers::instance()
{
    static PdfOnlyPrinters pdfOnly;
    return g_printers ? *g_printers : pdfOnly;
}

void Printers::setInstance(Printers *printers)
{
    g_printers = printers;
}

QStringList FakePrinters::installedPrinters() const
{
    return systemPrinters + QStringList{pdfPrinterName()};
}

QString FakePrinters::defaultPrinter() const
{
    return systemDefault.isEmpty() ? pdfPrinterName() : systemDefault;
}

bool FakePrinters::isAvailable(const QString &name) const
{
    return installedPrinters().contains(name) && !unavailable.contains(name);
}

int FakePrinters::paperSize(const QString &name) const
{
    return installedPrinters().contains(name) ? defaultPaper : 0;
}

bool FakePrinters::print(const QString &printer, const PrintJob &job, QString *error)
{
    if (!failure.isEmpty() || !isAvailable(printer)) {
        // A set failure text takes precedence over the message about an unavailable printer, and a
        // refused job is not added to printed.
        if (error)
            *error = failure.isEmpty() ? QStringLiteral("A impressora ") + printer + QStringLiteral(" não está disponível.")
                                       : failure;
        return false;
    }
    printed.push_back({printer, job.title, job.pages});
    return true;
}
