// The report engine on a long report: 1,000 pages of 30 detail rows (five
// texts each) under a page header and a numbered footer. Prints the time to
// record the pages, the time to write them to a PDF file, and the process's
// peak memory.
//
//   bench_relatorio [pages] [pdf file]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "platform/report/Report.h"

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The kernel keeps this as a high-water mark that does not fall when memory is freed, so one
// reading at the end covers both recording and PDF writing. Linux gives it in kilobytes.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin while being built;
    // this one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and the lower bound turns that into one page.
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    // Deleted with its contents when main returns, so the PDF outlives the run only if a file is
    // named.
    QTemporaryDir dir;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("relatorio.pdf"));

    constexpr int rowsPerPage = 30;
    Report report;
    report.setTitle(QStringLiteral("Relação de beneficiários"));
    const qreal usable = report.pageSize().height() - report.margins().top() - report.margins().bottom();
    ReportBand *header = report.band(BandType::PageHeader);
    header->setHeight(60);
    auto *title = header->addLabel(QStringLiteral("lbTitulo"), QStringLiteral("Relação de beneficiários"), 0, 0);
    title->setFontSize(14);
    title->setBold(true);
    header->addLabel(QStringLiteral("lbCpf"), QStringLiteral("CPF"), 60, 36);
    header->addLabel(QStringLiteral("lbNome"), QStringLiteral("Nome"), 180, 36);
    header->addLabel(QStringLiteral("lbValor"), QStringLiteral("Rendimento"), 520, 36);
    ReportBand *footer = report.band(BandType::PageFooter);
    footer->setHeight(26);
    footer->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::PageNumber, QStringLiteral("Página "))
        ->setGeometry(300, 6, 0, 16);
    ReportBand *detail = report.band(BandType::Detail);
    // 60 and 26 repeat the header and footer heights set above and must change with them, or a
    // page no longer holds 30 rows.
    detail->setHeight((usable - 60 - 26) / rowsPerPage);
    // The five labels are made once, empty; needData rewrites their texts for each row.
    ReportLabel *seq = detail->addLabel(QStringLiteral("lbSeq"), QString(), 0, 2, 50);
    ReportLabel *cpf = detail->addLabel(QStringLiteral("lbCpfValor"), QString(), 60, 2, 110);
    ReportLabel *nome = detail->addLabel(QStringLiteral("lbNomeValor"), QString(), 180, 2, 330);
    ReportLabel *valor = detail->addLabel(QStringLiteral("lbValorValor"), QString(), 520, 2, 100);
    valor->setAlignment(Qt::AlignRight);
    ReportLabel *data = detail->addLabel(QStringLiteral("lbData"), QString(), 640, 2, 80);

    const int rows = pages * rowsPerPage;
    int next = 0;
    // Fills one row a call and ends the report once next reaches rows. next is not reset, so a
    // second prepare() would find no rows.
    report.needData = [&](bool &more) {
        more = next < rows;
        if (!more)
            return;
        ++next;
        seq->setText(QString::number(next));
        // Row 1234 gives 234.176.094-70; the last two digits are a plain remainder, not computed
        // check digits.
        cpf->setText(QStringLiteral("%1.%2.%3-%4").arg(next % 1000, 3, 10, QChar(u'0')).arg((next / 7) % 1000, 3, 10, QChar(u'0'))
                         .arg((next / 13) % 1000, 3, 10, QChar(u'0')).arg(next % 97, 2, 10, QChar(u'0')));
        nome->setText(QStringLiteral("Beneficiário número %1 da declaração").arg(next));
        valor->setText(QStringLiteral("%1,%2").arg(next * 37 % 100000).arg(next % 100, 2, 10, QChar(u'0')));
        // The remainder plus one keeps the day within 01 to 28: row 1234 gives 03/12/2013.
        data->setText(QStringLiteral("%1/12/2013").arg(next % 28 + 1, 2, 10, QChar(u'0')));
    };
    report.idle = [] {};

    QElapsedTimer timer;
    timer.start();
    double cpu = cpuSeconds();
    report.prepare();
    const qint64 recordMs = timer.elapsed();
    const double recordCpu = cpuSeconds() - cpu;
    timer.restart();
    cpu = cpuSeconds();
    QString error;
    // A failure does not stop the run: the figures are still printed, with the error text, and the
    // exit code is 1.
    const bool written = report.pages()->writePdf(pdf, 1, report.pageCount(), report.title(), &error);
    const qint64 pdfMs = timer.elapsed();
    const double pdfCpu = cpuSeconds() - cpu;

    std::printf("pages: %d, rows: %d\n", report.pageCount(), rows);
    std::printf("record: %lld ms elapsed, %.0f ms processor\n", static_cast<long long>(recordMs), recordCpu * 1000);
    std::printf("pdf:    %lld ms elapsed, %.0f ms processor (%s, %lld bytes)\n", static_cast<long long>(pdfMs), pdfCpu * 1000,
                written ? "written" : qPrintable(error), static_cast<long long>(QFileInfo(pdf).size()));
    std::printf("total:  %lld ms elapsed, %.0f ms processor\n", static_cast<long long>(recordMs + pdfMs),
                (recordCpu + pdfCpu) * 1000);
    std::printf("peak memory: %.1f MB\n", peakKilobytes() / 1024.0);
    return written ? 0 : 1;
}
