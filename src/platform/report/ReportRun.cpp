/*
 * Sets up and starts report forms: the emblem and version text they share, the label font, printer
 * and paper, and the choice between preview and direct printing. PrepareReportForm() belongs
 * before RunReport(), which starts the output at once. The emblem is one program-wide image,
 * handed out by value.
 */
#include "platform/report/ReportRun.h"

#include "platform/os/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

namespace {
QImage &emblem()
{
    static QImage image;
    return image;
}
} // namespace

QImage ReportEmblem()
{
    return emblem();
}

void SetReportEmblem(const QImage &image)
{
    emblem() = image;
}

QString ReportVersionText()
{
    return QStringLiteral("Versão 1.2");
}

void PrepareReportForm(Report &report, bool applyPrinter, const QString &versionLabel)
{
    report.setLabelFontName(QStringLiteral("Arial"));
    if (applyPrinter) {
        const Printers &printers = Printers::instance();
        report.setPrinterIndex(printers.currentIndex());
        const int paper = printers.paperSize(printers.currentPrinter());
        // Paper codes the reports know are kept; any other is letter.
        const bool known = (paper >= 2 && paper <= 14) || (paper >= 24 && paper <= 26);
        // Codes 9 and 25 pass unchanged, for example, while 15 and 23 become 1.
        report.setPaperCode(known ? paper : 1);
    }
    if (!versionLabel.isEmpty()) {
        if (ReportLabel *label = report.findLabel(versionLabel))
            label->setText(ReportVersionText());
    }
}

ReportLabel *AddReportLabel(ReportBand *band, const QString &name, const QString &text, qreal left, qreal top,
                            qreal width, qreal size, bool bold)
{
    ReportLabel *label = band->add<ReportLabel>(name, text);
    label->setFontSize(size);
    label->setBold(bold);
    // The height is measured from the label's font, so size and weight must be set before this.
    label->setGeometry(left, top, width, RecordContext::lineHeight(label->font()));
    if (width <= 0)
        label->setAutoSize(true);
    return label;
}

void RunReport(Report &report, bool preview)
{
    if (preview)
        ShowPreview(report);
    else
        report.print();
}
