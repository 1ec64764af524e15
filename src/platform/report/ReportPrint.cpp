/*
 * Turns recorded pages into one PDF file or one print job. A page range and a session's blocks are
 * both flattened to a list of page references, and PrintReportPageList() does the output for
 * either. Giving up the file name answers false, while failures throw ReportError. The references
 * are raw pointers, so the pages must stay alive until the call returns.
 */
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
    std::vector<ReportPageRef> list;
    // Clamped at both ends: 0..9 of 4 pages lists indexes 0 to 3, while 3..2 lists nothing and so
    // counts as printed.
    for (int page = std::max(from, 1); page <= std::min(to, pages.availablePages()); ++page)
        list.push_back({&pages, page - 1});
    return PrintReportPageList(list, printer, title);
}

bool PrintReportPageList(const std::vector<ReportPageRef> &pages, const QString &printer, const QString &title)
{
    if (pages.empty())
        return true;

    if (printer == Printers::pdfPrinterName()) {
        QString fileName = FileDialogs::instance().saveFileName(PdfFileCaption(), QDir::homePath(), PdfFileFilter());
        if (fileName.isEmpty())
            return false;
        // Only a name without a suffix gets one: "vendas" becomes "vendas.pdf", but "vendas.txt"
        // stays as typed.
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += QStringLiteral(".pdf");
        QString error;
        if (!ReportPages::writePdf(pages, fileName, title, &error))
            throw ReportError(error);
        return true;
    }

    PrintJob job;
    job.title = title;
    // The job numbers positions in the list, not pages of a block: with two blocks of 2 pages,
    // position 2 is index 0 of the second block. Both callbacks refer to the caller's list, so it
    // must outlive the job.
    for (size_t i = 0; i < pages.size(); ++i)
        job.pages.push_back(int(i));
    job.layout = [&pages](int i) { return pages[size_t(i)].pages->page(pages[size_t(i)].index).layout; };
    job.paint = [&pages](QPainter &painter, int i) { pages[size_t(i)].pages->paintPage(painter, pages[size_t(i)].index, 1.0); };
    QString error;
    if (!Printers::instance().print(printer, job, &error))
        throw ReportError(error.isEmpty() ? QStringLiteral("Erro ao imprimir em ") + printer + QStringLiteral(".") : error);
    return true;
}

void ReportPrintSession::add(std::shared_ptr<ReportPages> pages)
{
    if (pages && pages->availablePages() > 0)
        blocks_.push_back(std::move(pages));
}

int ReportPrintSession::pageCount() const
{
    int count = 0;
    for (const auto &block : blocks_)
        count += block->availablePages();
    return count;
}

bool ReportPrintSession::print(const QString &printer) const
{
    std::vector<ReportPageRef> list;
    for (const auto &block : blocks_) {
        for (int i = 0; i < block->availablePages(); ++i)
            list.push_back({block.get(), i});
    }
    return PrintReportPageList(list, printer, title_);
}
