#pragma once
// Sends recorded pages to a printer. The PDF printer ("Arquivo PDF") asks for a
// file name (FileDialogs) and writes the file itself; any other printer gets a
// print job through the Printers seam.
#include <QString>

class ReportPages;

// Prints pages from..to (1-based, inclusive; clamped to the pages there are).
// True when printed; false when the user gave up (no PDF file name).
// Throws ReportError with the reason when the printer or the file fails.
bool PrintReportPages(const ReportPages &pages, int from, int to, const QString &printer, const QString &title);

// The caption and filter of the PDF file question.
QString PdfFileCaption();
QString PdfFileFilter();
