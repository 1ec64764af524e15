/*
 * Lists printers, reports their state and paper, and prints jobs page by page through QPrinter.
 * The PDF printer is answered for by name in the queries, without asking the system, so there is a
 * printer to offer even when none is installed. Printing checks availability first, then lets the
 * job supply the layout and the painting of each page, and turns a failure at any stage into a
 * message for the user.
 */
#include "platform/os/gui/QtPrinters.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

QStringList QtPrinters::installedPrinters() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Removing the name before appending it keeps the PDF printer listed once, and last, even if a
    // system printer has the same name.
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
    // Zero covers both an unknown printer and a page size that has no code in the table below.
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

bool QtPrinters::print(const QString &printerName, const PrintJob &job, QString *error)
{
    // Returns false so that each failing exit can set the message and leave in one statement;
    // callers may pass a null error.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // An empty job succeeds without touching a printer; front() below needs at least one page.
    if (job.pages.empty())
        return true;
    if (!isAvailable(printerName))
        return fail(QStringLiteral("A impressora ") + printerName + QStringLiteral(" não está disponível."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    if (!printer.isValid())
        return fail(QStringLiteral("A impressora ") + printerName + QStringLiteral(" não está disponível."));
    printer.setDocName(job.title);
    printer.setFullPage(true);
    // The first layout has to be set before begin(), which opens the first page.
    printer.setPageLayout(job.layout(job.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("Não foi possível iniciar a impressão em ") + printerName + QStringLiteral("."));
    bool first = true;
    for (int page : job.pages) {
        // Pages 3, 5, 6 give two newPage() calls: begin() already opened the sheet for 3. Each
        // later layout is set just before newPage() so that it applies to the sheet being opened.
        if (!first) {
            printer.setPageLayout(job.layout(page));
            if (!printer.newPage()) {
                painter.end();
                return fail(QStringLiteral("A impressão em ") + printerName + QStringLiteral(" foi interrompida."));
            }
        }
        first = false;
        job.paint(painter, page);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return fail(QStringLiteral("A impressão em ") + printerName + QStringLiteral(" falhou."));
    return true;
}
