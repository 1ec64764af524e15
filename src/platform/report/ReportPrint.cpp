#include "platform/report/ReportPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

#include "platform/os/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPages.h"
#include "platform/ui/FileDialogs.h"

QString PdfFileCaption()
{
    return QStringLiteral("Salvar impressão em arquivo PDF");
}

QString PdfFileFilter()
{
    return QStringLiteral("Arquivos PDF (*.pdf)");
}

bool PrintReportPages(const ReportPages &pages, int from, int to, const QString &printer, const QString &title)
{
    from = std::max(from, 1);
    to = std::min(to, pages.availablePages());
    if (from > to)
        return true;

    if (printer == Printers::pdfPrinterName()) {
        QString fileName = FileDialogs::instance().saveFileName(PdfFileCaption(), QDir::homePath(), PdfFileFilter());
        if (fileName.isEmpty())
            return false;
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += QStringLiteral(".pdf");
        QString error;
        if (!pages.writePdf(fileName, from, to, title, &error))
            throw ReportError(error);
        return true;
    }

    PrintJob job;
    job.title = title;
    for (int page = from; page <= to; ++page)
        job.pages.push_back(page - 1);
    job.layout = [&pages](int page) { return pages.page(page).layout; };
    job.paint = [&pages](QPainter &painter, int page) { pages.paintPage(painter, page, 1.0); };
    QString error;
    if (!Printers::instance().print(printer, job, &error))
        throw ReportError(error.isEmpty() ? QStringLiteral("Erro ao imprimir em ") + printer + QStringLiteral(".") : error);
    return true;
}
