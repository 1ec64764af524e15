#pragma once
// Sends recorded pages to a printer. The PDF printer ("Arquivo PDF") asks for a
// file name (FileDialogs) and writes the file itself; any other printer gets a
// print job through the Printers seam.
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/ReportPages.h"

// Prints pages from..to (1-based, inclusive; clamped to the pages there are).
// True when printed; false when the user gave up (no PDF file name).
// Throws ReportError with the reason when the printer or the file fails.
bool PrintReportPages(const ReportPages &pages, int from, int to, const QString &printer, const QString &title);

// The listed pages, in order, as one job (one PDF file).
bool PrintReportPageList(const std::vector<ReportPageRef> &pages, const QString &printer, const QString &title);

// Direct printing of a report in several blocks as one job: each block's pages
// are added after its run, the whole goes to the printer at the end, so the
// PDF printer asks for one file name and writes one file.
//
//   ReportPrintSession session(report.title());
//   do {
//       report.prepare();
//       session.add(report.pages());
//       report.releasePages();
//   } while (blockPending);
//   session.print(printerName);
class ReportPrintSession {
public:
    explicit ReportPrintSession(const QString &title) : title_(title) {}
    void add(std::shared_ptr<ReportPages> pages);
    int pageCount() const;
    // As PrintReportPages; an empty session prints nothing and answers true.
    bool print(const QString &printer) const;

private:
    QString title_;
    std::vector<std::shared_ptr<ReportPages>> blocks_;
};

// The caption and filter of the PDF file question.
QString PdfFileCaption();
QString PdfFileFilter();
