// The band report engine: pagination rules, bands and their events, elements,
// replay to PDF and printers, the preview seam's block protocol and the run frame.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/os/Clock.h"
#include "platform/os/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/ReportRun.h"
#include "platform/ui/FileDialogs.h"

namespace {

// A report of `rows` detail records "Linha n" of `rowHeight`, with a page
// header "Cabeçalho" and a footer "Página n".
struct RowsReport {
    // Declared first, but the handler set in the constructor reads the fields below on each call,
    // so a test may change them after construction.
    Report report;
    // Read anew whenever a record is asked for; raising it before prepare() is enough to change
    // the length of the run.
    int rows = 0;
    // Number of the record handed over last: 0 before the first, then counted from 1, because
    // needData raises it before using it. Handlers in the tests compare it to learn which record
    // is being printed. prepare() does not reset it, so a second run over the same rows needs it
    // set back to 0.
    int next = 0;
    ReportLabel *line = nullptr;

    // A count of 0 gives a report without records, which several tests build merely to read the
    // page size from it.
    explicit RowsReport(int count, qreal rowHeight = 20) : rows(count)
    {
        report.band(BandType::PageHeader)->setHeight(30);
        report.band(BandType::PageHeader)->addLabel(QStringLiteral("lbTitulo"), QStringLiteral("Cabeçalho"), 0, 0);
        ReportBand *footer = report.band(BandType::PageFooter);
        footer->setHeight(20);
        footer->add<ReportSysData>(QStringLiteral("lbPagina"), ReportLabel::PageNumber, QStringLiteral("Página "))
            ->setGeometry(0, 0, 0, 16);
        ReportBand *detail = report.band(BandType::Detail);
        detail->setHeight(rowHeight);
        line = detail->addLabel(QStringLiteral("lbLinha"), QString(), 0, 0, 300);
        // Captures this, so the object has to stay where it was built. With 0 rows the first call
        // already answers false and the label is never filled.
        report.needData = [this](bool &more) {
            more = next < rows;
            if (more)
                line->setText(QStringLiteral("Linha %1").arg(++next));
        };
    }
    // Takes a page index from 0, while the footer prints numbers from 1: text(0) ends in "Página
    // 1". The texts come back one printed row per line, header first and footer last.
    QString text(int page) const { return report.pages()->pageText(page); }
};

// Rows a page of RowsReport holds: A4 portrait, margins 38, header 30, footer 20.
int rowsPerPage(const Report &report, qreal rowHeight)
{
    // 76 is the top and bottom margin together, 2 x 38. On A4, about 1122 design pixels high, some
    // 996 remain, which gives 49 rows of 20.
    const qreal room = report.pageSize().height() - 76 - 30 - 20;
    // Cut down, not rounded: 996 / 20 is 49.8, but a row that fits in part goes to the next page.
    // The header and footer heights repeat those set in the RowsReport constructor and must change
    // along with them.
    return int(room / rowHeight);
}

// Runs a command line tool and hands back its standard output as UTF-8. On failure it returns
// false and leaves out as it was.
bool runTool(const QString &program, const QStringList &args, QString *out)
{
    QProcess process;
    process.start(program, args);
    // Waits at most 20 seconds. A tool that is not installed also ends up here, since waiting for
    // a process that never started returns false; the tests that call this then fail instead of
    // being skipped.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return false;
    *out = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

} // namespace

TEST(ReportPagination, APageStartsOnlyWhenABandIsPlaced)
{
    // Without records the header and footer alone must not start a page, unless the report is told
    // to print when empty.
    struct Case {
        bool printIfEmpty;
        int pages;
    };
    for (const Case &c : {Case{false, 0}, Case{true, 1}}) {
        RowsReport r(0);
        r.report.setPrintIfEmpty(c.printIfEmpty);
        // An empty run counts as completed: true is expected even where no page comes out.
        EXPECT_TRUE(r.report.prepare());
        // Fatal on purpose, since the text of page 0 is read next and must exist.
        ASSERT_EQ(r.report.pageCount(), c.pages) << c.printIfEmpty;
        if (c.pages) {
            EXPECT_EQ(r.text(0), QStringLiteral("Cabeçalho\nPágina 1"));
        }
    }
}

TEST(ReportPagination, HeaderAndFooterOnEveryPageIncludingTheLast)
{
    RowsReport probe(0);
    const int perPage = rowsPerPage(probe.report, 20);
    // Two full pages and a third with three rows: with 49 rows a page, 101 records split as 49, 49
    // and 3.
    RowsReport r(2 * perPage + 3);
    r.report.prepare();
    ASSERT_EQ(r.report.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = r.text(p).split(u'\n');
        EXPECT_EQ(lines.first(), QStringLiteral("Cabeçalho")) << p;
        EXPECT_EQ(lines.last(), QStringLiteral("Página %1").arg(p + 1)) << p;
    }
    // The line break after the number keeps "Linha 4" from matching "Linha 49", and holds because
    // the footer follows the last row.
    EXPECT_TRUE(r.text(0).contains(QStringLiteral("Linha %1\n").arg(perPage)));
    // Together with the check before it this pins the break exactly: the last row of page 1 and
    // the first of page 2 are neighbours, none lost or printed twice.
    EXPECT_TRUE(r.text(1).startsWith(QStringLiteral("Cabeçalho\nLinha %1\n").arg(perPage + 1)));
    EXPECT_TRUE(r.text(2).contains(QStringLiteral("Linha %1\nPágina 3").arg(2 * perPage + 3)));
}

TEST(ReportPagination, ABandTallerThanTheRoomLeftMovesToANewPage)
{
    RowsReport r(0);
    const int perPage = rowsPerPage(r.report, 20);
    // Works after construction because needData compares with rows at call time. With 49 rows a
    // page, 47 are printed and about 56 pixels stay free, too few for the summary's 100.
    r.rows = perPage - 2; // leaves less than 100 design pixels
    ReportBand *summary = r.report.band(BandType::Summary);
    summary->setHeight(100);
    summary->addLabel(QStringLiteral("lbTotal"), QStringLiteral("Total"), 0, 0);
    // Starts at 0, which is no page number, so a handler that never ran would fail the check
    // below.
    int summaryPage = 0;
    // By the time a band's after-print handler runs, pageNumber() is that of the page the band
    // landed on, not of the page it failed to fit.
    summary->afterPrint = [&](ReportBand &, bool) { summaryPage = r.report.pageNumber(); };
    r.report.prepare();
    EXPECT_EQ(summaryPage, 2);
    ASSERT_EQ(r.report.pageCount(), 2);
    EXPECT_EQ(r.text(1), QStringLiteral("Cabeçalho\nTotal\nPágina 2"));

    // With the linked band kept with it, a band that fits alone moves too.
    RowsReport k(perPage - 1);
    ReportBand *last = k.report.band(BandType::Summary);
    // One row short of a full page leaves about 36 pixels. The 10 of this band would fit there,
    // but 10 + 40 with its linked band do not, so both move.
    last->setHeight(10);
    last->addLabel(QStringLiteral("lbA"), QStringLiteral("A"), 0, 0);
    // The same band serves as child and as link: being the child makes it print after its parent,
    // being the link makes its height count when room for the parent is sought.
    ReportBand *linked = last->childBand();
    linked->setHeight(40);
    linked->addLabel(QStringLiteral("lbB"), QStringLiteral("B"), 0, 0);
    last->setLinkBand(linked);
    k.report.prepare();
    ASSERT_EQ(k.report.pageCount(), 2);
    EXPECT_EQ(k.text(1), QStringLiteral("Cabeçalho\nA\nB\nPágina 2"));
}

TEST(ReportPagination, NewPageFromAHandlerNeverLeavesABlankPage)
{
    // A new page after every row: as many pages as rows, none blank at the end.
    RowsReport r(3);
    // The request after row 3 is made as well, but a page begins when a band is placed on it, and
    // none follows.
    r.report.band(BandType::Detail)->afterPrint = [&](ReportBand &, bool) { r.report.newPage(); };
    r.report.prepare();
    ASSERT_EQ(r.report.pageCount(), 3);
    EXPECT_EQ(r.text(2), QStringLiteral("Cabeçalho\nLinha 3\nPágina 3"));

    // Forced before the first band of a fresh page: still the first page.
    RowsReport f(2);
    // Applies to the detail band at each record. The request before record 1 meets a page that
    // holds no detail yet and adds none, so two records give two pages and not three.
    f.report.band(BandType::Detail)->setForceNewPage(true);
    f.report.prepare();
    ASSERT_EQ(f.report.pageCount(), 2);
    EXPECT_EQ(f.text(0), QStringLiteral("Cabeçalho\nLinha 1\nPágina 1"));

    // Asked from a before-print handler: that band opens the new page.
    RowsReport b(3);
    b.report.band(BandType::Detail)->beforePrint = [&](ReportBand &, bool &) {
        // needData has already run when the before-print handler is called, so next is the number
        // of the record about to print. Rows 1 and 2 share page 1 and row 3 goes to page 2 itself,
        // not the row after it.
        if (b.next == 3)
            b.report.newPage();
    };
    b.report.prepare();
    ASSERT_EQ(b.report.pageCount(), 2);
    EXPECT_EQ(b.text(1), QStringLiteral("Cabeçalho\nLinha 3\nPágina 2"));
}

TEST(ReportBands, ASubDetailIsAskedBeforeItsHeaderPrints)
{
    RowsReport r(3);
    // Runs its own record loop after each record of the detail band, with a needData separate from
    // the report's.
    ReportSubDetail *sub = r.report.addSubDetail(QStringLiteral("sdItens"));
    sub->setHeight(16);
    ReportLabel *item = sub->addLabel(QStringLiteral("lbItem"), QString(), 20, 0, 200);
    sub->header()->setHeight(16);
    sub->header()->addLabel(QStringLiteral("lbCab"), QStringLiteral("Itens"), 20, 0);
    sub->footer()->setHeight(16);
    sub->footer()->addLabel(QStringLiteral("lbRod"), QStringLiteral("Fim dos itens"), 20, 0);
    // Record 1: no items; record 2: two items; record 3: none, but printed empty.
    int handed = 0;
    sub->needData = [&](bool &more) {
        // handed is never reset, which is enough here because one record alone has items. For
        // record 2 the calls answer true, true and then false.
        more = r.next == 2 && handed < 2;
        if (more)
            item->setText(QStringLiteral("Item %1").arg(++handed));
        // Set from within needData, so it takes effect only if the engine asks for the first item
        // before it decides on the header. For record 3 the first answer is false, yet header and
        // footer print around nothing; for record 1 neither does.
        sub->setPrintIfEmpty(r.next == 3);
    };
    r.report.prepare();
    EXPECT_EQ(r.text(0), QStringLiteral("Cabeçalho\nLinha 1\nLinha 2\nItens\nItem 1\nItem 2\nFim dos itens\n"
                                        "Linha 3\nItens\nFim dos itens\nPágina 1"));
}

TEST(ReportBands, ChildrenAreOfferedAfterAVetoedOrDisabledParent)
{
    struct Case {
        const char *name;
        // Disabling and vetoing differ in their events: a vetoed band still gets its after-print
        // call, with false, while a disabled one gets none.
        bool disable;
        bool veto;
        QString expected;
        // The after-print calls in order, as name:printed, joined by blanks.
        QString events;
    };
    const Case cases[] = {
        {"printed", false, false, QStringLiteral("Pai\nFilho"), QStringLiteral("pai:1 filho:1")},
        {"vetoed", false, true, QStringLiteral("Filho"), QStringLiteral("pai:0 filho:1")},
        {"disabled", true, false, QStringLiteral("Filho"), QStringLiteral("filho:1")},
    };
    for (const Case &c : cases) {
        Report report;
        ReportBand *parent = report.band(BandType::Detail);
        parent->addLabel(QStringLiteral("lbPai"), QStringLiteral("Pai"), 0, 0);
        ReportBand *child = parent->childBand(QStringLiteral("ChildBand1"));
        child->addLabel(QStringLiteral("lbFilho"), QStringLiteral("Filho"), 0, 0);
        QStringList events;
        parent->setEnabled(!c.disable);
        // Writing false to print is the veto; the parent's child band is still offered and prints
        // by itself.
        parent->beforePrint = [&](ReportBand &, bool &print) { print = !c.veto; };
        parent->afterPrint = [&](ReportBand &, bool printed) { events << QStringLiteral("pai:%1").arg(int(printed)); };
        child->afterPrint = [&](ReportBand &, bool printed) { events << QStringLiteral("filho:%1").arg(int(printed)); };
        // No needData is set on this report, and the detail band then prints once.
        report.prepare();
        EXPECT_EQ(report.pages()->pageText(0), c.expected) << c.name;
        EXPECT_EQ(events.join(u' '), c.events) << c.name;
        // The veto holds for this time only.
        if (c.veto) {
            // The same report runs again without the handler. If the veto had been stored in the
            // band, for example by disabling it, the parent would still be absent.
            parent->beforePrint = nullptr;
            report.prepare();
            EXPECT_EQ(report.pages()->pageText(0), QStringLiteral("Pai\nFilho"));
        }
    }
}

TEST(ReportBands, GroupsPrintFootersAndHeadersWhereTheKeyChanges)
{
    // The key of record n stands at index n - 1, so the key changes once, between records 2 and 3.
    const QStringList keys{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")};
    RowsReport r(3);
    ReportGroup *group = r.report.addGroup(QStringLiteral("GroupHeader1"));
    ReportLabel *head = group->header()->addLabel(QStringLiteral("lbGrupo"), QString(), 0, 0);
    // Evaluated once needData has moved on, so next - 1 is the index of the current record.
    // value() gives an empty string for an index outside the list instead of failing.
    group->key = [&] { return QVariant(keys.value(r.next - 1)); };
    // The heading is filled just before it prints, when next already belongs to the new group: at
    // record 3 it reads keys[2], "B".
    group->header()->beforePrint = [&](ReportBand &, bool &) { head->setText(QStringLiteral("Grupo ") + keys.value(r.next - 1)); };
    group->footer()->addLabel(QStringLiteral("lbFimGrupo"), QStringLiteral("Fim do grupo"), 0, 0);
    // Shows the order at the end of the data: the last group is closed by its footer before the
    // summary, although no key change follows it.
    r.report.band(BandType::Summary)->addLabel(QStringLiteral("lbResumo"), QStringLiteral("Resumo"), 0, 0);
    r.report.prepare();
    EXPECT_EQ(r.text(0), QStringLiteral("Cabeçalho\nGrupo A\nLinha 1\nLinha 2\nFim do grupo\nGrupo B\nLinha 3\n"
                                        "Fim do grupo\nResumo\nPágina 1"));
}

TEST(ReportBands, TitleOnceColumnHeaderOnEveryPage)
{
    RowsReport probe(0);
    // One row more than a page holds without the two extra bands. They take room from the rows, so
    // a second page is certain.
    RowsReport r(rowsPerPage(probe.report, 20) + 1);
    r.report.band(BandType::Title)->addLabel(QStringLiteral("lbRel"), QStringLiteral("Relatório"), 0, 0);
    r.report.band(BandType::ColumnHeader)->addLabel(QStringLiteral("lbCol"), QStringLiteral("Colunas"), 0, 0);
    r.report.prepare();
    ASSERT_EQ(r.report.pageCount(), 2);
    EXPECT_TRUE(r.text(0).startsWith(QStringLiteral("Cabeçalho\nRelatório\nColunas\nLinha 1")));
    // No row number here, because the first row of page 2 depends on the heights of the title and
    // column header, which this test leaves at their defaults.
    EXPECT_TRUE(r.text(1).startsWith(QStringLiteral("Cabeçalho\nColunas\nLinha")));
}

TEST(ReportRun, CancelEndsTheRunBeforeTheNextRecordAndKeepsThePages)
{
    RowsReport r(100);
    // Present so that its absence can be seen: a cancelled run must not print the summary as if
    // the data had ended.
    r.report.band(BandType::Summary)->addLabel(QStringLiteral("lbResumo"), QStringLiteral("Resumo"), 0, 0);
    // Cancels while record 4 is the current one and already printed. It stays on the page, record
    // 5 is never asked for, and the page still gets its footer.
    r.report.band(BandType::Detail)->afterPrint = [&](ReportBand &, bool) {
        if (r.next == 4)
            r.report.cancel();
    };
    // false tells a cancelled run from a completed one; the pages remain readable all the same.
    EXPECT_FALSE(r.report.prepare());
    ASSERT_EQ(r.report.pageCount(), 1);
    EXPECT_EQ(r.text(0), QStringLiteral("Cabeçalho\nLinha 1\nLinha 2\nLinha 3\nLinha 4\nPágina 1"));
    // The next run starts afresh.
    r.next = 0;
    // next was set back by hand because it belongs to the data, not to the report. The
    // cancellation itself must not carry over: this run returns true and reaches the summary.
    r.rows = 2;
    r.report.band(BandType::Detail)->afterPrint = nullptr;
    EXPECT_TRUE(r.report.prepare());
    EXPECT_EQ(r.text(0), QStringLiteral("Cabeçalho\nLinha 1\nLinha 2\nResumo\nPágina 1"));
}

TEST(ReportRun, AHandlerErrorEndsTheRunAndKeepsWhatWasProduced)
{
    RowsReport r(5);
    // Throws before row 3 is printed, so rows 1 and 2 are what remains.
    r.report.band(BandType::Detail)->beforePrint = [&](ReportBand &, bool &) {
        if (r.next == 3)
            throw ReportError(QStringLiteral("falhou"));
    };
    EXPECT_THROW(r.report.prepare(), ReportError);
    // The flag has to be cleared on the way out of the exception too, or the report would seem
    // busy for good.
    EXPECT_FALSE(r.report.isRunning());
    ASSERT_EQ(r.report.pageCount(), 1);
    EXPECT_TRUE(r.text(0).contains(QStringLiteral("Linha 2")));
}

TEST(ReportElements, MemosWrapAndStretchTheirBand)
{
    Report report;
    ReportBand *detail = report.band(BandType::Detail);
    // Lower than the wrapped text on purpose, so that the band must grow for the child band to
    // come out below it.
    detail->setHeight(10);
    auto *memo = detail->add<ReportMemo>(QStringLiteral("QRMemo2"));
    memo->setGeometry(0, 0, 120, 10);
    memo->setText(QStringLiteral("Registro não importado devido a erro na linha anterior do arquivo"));
    detail->childBand()->addLabel(QStringLiteral("lbDepois"), QStringLiteral("Depois"), 0, 0);
    report.prepare();
    const QStringList lines = report.pages()->pageText(0).split(u'\n');
    // At least three wrapped lines and "Depois"; fewer would mean that the memo did not wrap.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.last(), QStringLiteral("Depois"));
    // Joining the lines with blanks gives back the text, so breaks fall at blanks and no word is
    // lost, cut or repeated.
    EXPECT_EQ(lines.mid(0, lines.size() - 1).join(u' '), memo->text());
    for (const QString &line : lines)
        EXPECT_LE(RecordContext::textWidth(memo->font(), line), 120.5) << line.toStdString();
}

// The first text op of page 0 that reads `text`, or the first line op whose
// box starts at `x` (for shapes).
const ReportOp *TextOp(const Report &report, const QString &text)
{
    // Returns a pointer into the page's own list of ops, valid as long as those pages are; null
    // when no text matches the whole string.
    for (const ReportOp &op : report.pages()->page(0).ops)
        if (op.kind == ReportOp::Text && op.text == text)
            return &op;
    return nullptr;
}

const ReportOp *LineOpAt(const Report &report, qreal x)
{
    // Compares with a tolerance, as positions are floating point sums of margin, band and element
    // offsets.
    for (const ReportOp &op : report.pages()->page(0).ops)
        if (op.kind == ReportOp::Line && qAbs(op.rect.left() - x) < 0.01)
            return &op;
    return nullptr;
}

// A label that grows breaks its text at blanks by its measured width; what
// stands below it in its band moves down by its growth (beside it or in
// another column alike), a line that reaches down past it stretches as much,
// and the band grows as much: the next band starts lower. Its design stays:
// a short text on the next record prints everything where it was laid out.
TEST(ReportFlow, AGrowingLabelPushesWhatStandsBelowItAndItsBandGrows)
{
    Report report;
    // Without margins, the recorded positions equal the design coordinates for the first band, and
    // the sums below need no offset.
    report.setMargins(QMarginsF(0, 0, 0, 0));
    ReportBand *detail = report.band(BandType::Detail);
    detail->setHeight(60);
    ReportLabel *nome = detail->addLabel(QStringLiteral("nome"), QString(), 0, 0, 100, 16);
    nome->setGrows(true);
    detail->addLabel(QStringLiteral("lado"), QStringLiteral("Lado"), 200, 0, 80, 16);
    detail->addLabel(QStringLiteral("abaixo"), QStringLiteral("Abaixo"), 0, 20, 80, 16);
    detail->addLabel(QStringLiteral("ladoAbaixo"), QStringLiteral("LadoAbaixo"), 200, 20, 80, 16);
    detail->add<ReportShape>(QStringLiteral("coluna"), ReportShape::VerticalLine)->setGeometry(150, 0, 1, 60);
    detail->add<ReportShape>(QStringLiteral("regua"), ReportShape::HorizontalLine)->setGeometry(0, 40, 300, 1);
    detail->childBand()->addLabel(QStringLiteral("depois"), QStringLiteral("Depois"), 0, 0);

    const QString longo = QStringLiteral("Alimenticios Brasileiros Unidos de Sao Paulo e Regiao Metropolitana Sul");
    const QStringList textos{longo, QStringLiteral("Curto")};
    int registro = 0;
    report.needData = [&](bool &more) {
        // Record 1 brings the long text and record 2 the short one, so one run covers both growth
        // and the return to the design.
        more = registro < 2;
        if (more)
            nome->setText(textos.at(registro++));
    };
    report.prepare();

    // The expected lines come from the engine's own measuring, so the test does not depend on how
    // wide the machine's font is.
    const QStringList linhas = RecordContext::linesAtBlanks(nome->font(), longo, 100);
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas.join(u' '), longo);
    const qreal lh = RecordContext::lineHeight(nome->font());
    // Text height less the label's design height of 16. If four lines were 15 high each, growth
    // would be 60 - 16 = 44 and "Abaixo" would move from 20 to 64.
    const qreal growth = linhas.size() * lh - 16;
    const auto &ops = report.pages()->page(0).ops;
    // Every line of the name, whole words, one below the other.
    QStringList impressas;
    // "Abaixo" and "Depois" also start at left 0, so the top sorts them out: with n lines of
    // height lh the last line of the name starts at (n - 1) * lh, while "Abaixo" starts at 20 +
    // growth, which is n * lh + 4.
    for (const ReportOp &op : ops)
        if (op.kind == ReportOp::Text && op.rect.left() == 0 && op.rect.top() < linhas.size() * lh - 1)
            impressas << op.text;
    EXPECT_EQ(impressas.join(u'|').toStdString(), linhas.join(u'|').toStdString());

    struct Caso {
        const char *texto;
        // Expected top on page 0 for record 1. "Lado" starts level with the label and stays;
        // "LadoAbaixo" moves although the label does not stand above it in its own column.
        qreal topo;
    } casos[] = {{"Lado", 0}, {"Abaixo", 20 + growth}, {"LadoAbaixo", 20 + growth}, {"Depois", 60 + growth}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const ReportOp *op = TextOp(report, QString::fromLatin1(c.texto));
        ASSERT_NE(op, nullptr);
        EXPECT_NEAR(op->rect.top(), c.topo, 0.01);
    }
    // A vertical line is recorded along the middle of its box: left 150 and width 1 give 150.5.
    const ReportOp *coluna = LineOpAt(report, 150.5);
    ASSERT_NE(coluna, nullptr);
    EXPECT_NEAR(coluna->rect.bottom(), 60 + growth, 0.01);
    const ReportOp *regua = LineOpAt(report, 0);
    ASSERT_NE(regua, nullptr);
    // The middle of a box at 40 and 1 high is 40.5. This line lies below the label as a whole, so
    // it moves and does not stretch.
    EXPECT_NEAR(regua->rect.top(), 40.5 + growth, 0.01);

    // The second record, one line: as designed, right after the first.
    const qreal segundo = 60 + growth + 20; // the first detail and its child band
    // Filled in print order: "Abaixo" and "Depois" of record 1, then the same two of record 2,
    // which are indexes 2 and 3.
    std::vector<qreal> topos;
    for (const ReportOp &op : ops)
        if (op.kind == ReportOp::Text && (op.text == QStringLiteral("Abaixo") || op.text == QStringLiteral("Depois")))
            topos.push_back(op.rect.top());
    ASSERT_EQ(topos.size(), 4u);
    EXPECT_NEAR(topos[2], segundo + 20, 0.01);
    EXPECT_NEAR(topos[3], segundo + 60, 0.01);
    // Growth belongs to one printing and is not written back. Otherwise the second record would
    // start from the stretched layout.
    EXPECT_EQ(nome->geometry(), QRectF(0, 0, 100, 16));
}

// Two labels side by side push what is below both by the larger growth, and
// a label pushed down that grows too pushes what is below it further.
TEST(ReportFlow, GrowthsSideBySideTakeTheLargerAndGrowthsBelowAddUp)
{
    Report report;
    report.setMargins(QMarginsF(0, 0, 0, 0));
    ReportBand *detail = report.band(BandType::Detail);
    detail->setHeight(40);
    // One word a line at the labels' width.
    const QString duas = QStringLiteral("Primeiralinha Segundalinha");
    const QString tres = QStringLiteral("Umalinhalonga Outralinhalonga Maislinhalonga");
    // Adds a growing label 100 wide and 14 high; detail is taken by reference, and the label is
    // returned so that its font can be used for measuring.
    const auto cresce = [&](const QString &nome, const QString &texto, qreal left, qreal top) {
        ReportLabel *l = detail->addLabel(nome, texto, left, top, 100, 14);
        l->setGrows(true);
        return l;
    };
    ReportLabel *a = cresce(QStringLiteral("a"), duas, 0, 0);
    cresce(QStringLiteral("b"), tres, 110, 0);
    cresce(QStringLiteral("c"), duas, 0, 20);
    detail->addLabel(QStringLiteral("fim"), QStringLiteral("Fim"), 250, 30, 50, 14);
    report.prepare();

    const qreal lh = RecordContext::lineHeight(a->font());
    const qsizetype nDuas = RecordContext::linesAtBlanks(a->font(), duas, 100).size();
    const qsizetype nTres = RecordContext::linesAtBlanks(a->font(), tres, 100).size();
    // The sums below assume two and three lines. Should the font break the words otherwise, the
    // test stops here with a clear cause.
    ASSERT_EQ(nDuas, 2);
    ASSERT_EQ(nTres, 3);
    const qreal maior = nTres * lh - 14;
    // "c" starts below both: moved by the larger growth.
    std::vector<qreal> primeiras;
    // "a" and "c" carry the same text, so the first hit is "a" at the top and the second is "c".
    for (const ReportOp &op : report.pages()->page(0).ops)
        if (op.kind == ReportOp::Text && op.text == QStringLiteral("Primeiralinha"))
            primeiras.push_back(op.rect.top());
    ASSERT_EQ(primeiras.size(), 2u);
    EXPECT_NEAR(primeiras[1], 20 + maior, 0.01);
    // "Fim" is below "c", which grew too.
    const ReportOp *fim = TextOp(report, QStringLiteral("Fim"));
    ASSERT_NE(fim, nullptr);
    EXPECT_NEAR(fim->rect.top(), 30 + maior + (nDuas * lh - 14), 0.01);
}

// A page footer whose label grows keeps its whole height free: no row is
// drawn under it and it ends inside the page.
TEST(ReportFlow, AGrowingPageFooterKeepsItsHeightFree)
{
    // Enough rows for several pages, so that the footer meets a full page and not just a short
    // last one.
    RowsReport r(200);
    // Stands at left 100, apart from the page number at left 0, which lets the loop below tell its
    // lines by their position.
    ReportLabel *rodape = r.report.band(BandType::PageFooter)->addLabel(QStringLiteral("rodape"), QString(), 100, 0, 120, 16);
    rodape->setGrows(true);
    rodape->setText(QStringLiteral("Declarante Companhia Brasileira de Distribuicao e Comercio de Alimentos do Norte"));
    r.report.prepare();
    ASSERT_GT(r.report.pageCount(), 1);
    // The lowest point that anything may reach, taken from the page and its margins.
    const qreal fundo = r.report.pageSize().height() - r.report.margins().bottom();
    for (int p = 0; p < r.report.pageCount(); ++p) {
        // The starting values are the neutral ones for min and max: rows begin at the page top and
        // the footer's top at the bottom margin, so each op found can only tighten the check.
        qreal ultimaLinha = 0, topoRodape = fundo, baseRodape = 0;
        for (const ReportOp &op : r.report.pages()->page(p).ops) {
            if (op.kind != ReportOp::Text)
                continue;
            if (op.text.startsWith(QStringLiteral("Linha ")))
                ultimaLinha = std::max(ultimaLinha, op.rect.bottom());
            else if (op.rect.left() >= 100 + r.report.margins().left() - 0.01) {
                // A wrapped label leaves one op for each line, so its extent is gathered over all
                // of them.
                topoRodape = std::min(topoRodape, op.rect.top());
                baseRodape = std::max(baseRodape, op.rect.bottom());
            }
        }
        // Compares the lowest row with the highest footer line; the tolerance absorbs rounding and
        // nothing more.
        EXPECT_LE(ultimaLinha, topoRodape + 0.01) << "page " << p + 1;
        EXPECT_LE(baseRodape, fundo + 0.01) << "page " << p + 1;
    }
}

TEST(ReportElements, PageNumberDateAndLabelPrintHook)
{
    FixedClock clock(QDateTime(QDate(2014, 3, 7), QTime(10, 5)));
    // The clock is a process-wide pointer to a local object, so it must be taken back before this
    // test returns. The report has to run in between.
    Clock::setInstance(&clock);
    Report report;
    ReportBand *detail = report.band(BandType::Detail);
    detail->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::PageNumber)->setGeometry(0, 0, 0, 16);
    detail->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::Date, QStringLiteral("Data: "))
        ->setGeometry(100, 0, 0, 16);
    // The hook receives the text as it would print, here "1", and may replace it: 1 + 500 gives
    // "501". The label is found by its name, whatever band it is in.
    report.findLabel(QStringLiteral("QRSysData1"))->onPrint = [](ReportLabel &, QString &text) {
        text = QString::number(text.toInt() + 500);
    };
    report.prepare();
    Clock::setInstance(nullptr);
    // Two elements at the same height come out as one line, left to right, with a blank between
    // them.
    EXPECT_EQ(report.pages()->pageText(0), QStringLiteral("501 Data: 07/03/2014"));
}

TEST(ReportElements, LabelFontNameReachesEveryBand)
{
    Report report;
    ReportSubDetail *sub = report.addSubDetail(QStringLiteral("sd"));
    ReportLabel *inHeader = sub->header()->addLabel(QStringLiteral("a"), QStringLiteral("a"), 0, 0);
    // A child band of a page footer and the header of a sub-detail are bands reached through
    // others, not through report.band(); the font name must get to them as well.
    ReportLabel *inChild = report.band(BandType::PageFooter)->childBand()->addLabel(QStringLiteral("b"), QStringLiteral("b"), 0, 0);
    inHeader->setFontName(QStringLiteral("Courier New"));
    inChild->setFontName(QStringLiteral("Courier New"));
    // Takes effect at once, without a run, and replaces a font name set on a label before.
    report.setLabelFontName(QStringLiteral("Arial"));
    EXPECT_EQ(inHeader->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(inChild->font().family(), QStringLiteral("Arial"));
}

TEST(ReportOutput, APageRangeGoesToThePdfFileTheUserNames)
{
    testsupport::TempProgramDir home;
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs scoped(&dialogs);
    RowsReport probe(0);
    // Three portrait pages of rows, but the report is then turned to landscape. With 49 rows a
    // page that makes 147, and a landscape page holds about 33, so five pages come out.
    RowsReport r(3 * rowsPerPage(probe.report, 20));
    r.report.setOrientation(QPageLayout::Landscape);
    r.report.setTitle(QStringLiteral("Relatório de teste"));
    r.report.prepare();
    const int pages = r.report.pageCount();
    // Pages 2 and 3 must have neighbours on both sides, or the range would not be put to the test.
    ASSERT_GE(pages, 4);

    // Named without an extension: the file written must have ".pdf" added.
    const QString file = home.file(QStringLiteral("saida"));
    dialogs.answers.push_back(file);
    // The range counts from 1 and includes both ends, unlike the page index of pageText().
    EXPECT_TRUE(PrintReportPages(*r.report.pages(), 2, 3, Printers::pdfPrinterName(), r.report.title()));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].filter, PdfFileFilter());
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".pdf")));

    QString info;
    ASSERT_TRUE(runTool(QStringLiteral("pdfinfo"), {file + QStringLiteral(".pdf")}, &info));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // A4 landscape in points is 841.89 x 595.28; the pattern allows 841 or 842, with or without
    // decimals.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595")))) << info.toStdString();
    QString text;
    ASSERT_TRUE(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file + QStringLiteral(".pdf"), QStringLiteral("-")}, &text));
    // Pages keep the numbers they had in the report; the file's first page reads "Página 2" and is
    // not numbered anew.
    EXPECT_TRUE(text.contains(QStringLiteral("Página 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 3")));
    EXPECT_FALSE(text.contains(QStringLiteral("Página 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cabeçalho")));

    // No name: nothing written, no error.
    EXPECT_FALSE(PrintReportPages(*r.report.pages(), 1, 1, Printers::pdfPrinterName(), QString()));
    // A file that cannot be written is an error, never a silent success.
    dialogs.answers.push_back(home.file(QStringLiteral("sem/pasta/x.pdf")));
    // The folders in this name do not exist, so the file cannot be opened for writing.
    EXPECT_THROW(PrintReportPages(*r.report.pages(), 1, 1, Printers::pdfPrinterName(), QString()), ReportError);
}

TEST(ReportOutput, SystemPrintersGetTheJobOrReportTheirFailure)
{
    FakePrinters printers;
    printers.systemPrinters = {QStringLiteral("Laser")};
    printers.systemDefault = QStringLiteral("Laser");
    // A process-wide pointer to the local fake, taken back at the end of the test.
    Printers::setInstance(&printers);
    RowsReport r(3);
    r.report.setTitle(QStringLiteral("Lista"));
    // No printer is named, so the job goes to the system default.
    EXPECT_TRUE(r.report.print());
    ASSERT_EQ(printers.printed.size(), 1u);
    EXPECT_EQ(printers.printed[0].printer, QStringLiteral("Laser"));
    // The pages of a job are indexes from 0, unlike the range given to PrintReportPages.
    EXPECT_EQ(printers.printed[0].pages, std::vector<int>{0});

    // Caught by hand instead of with EXPECT_THROW because the printer's own message has to reach
    // the caller unchanged.
    printers.failure = QStringLiteral("Sem papel");
    try {
        r.report.print();
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Sem papel"));
    }
    Printers::setInstance(nullptr);
}

namespace {

// A report of numbered rows that stops at each block as the report forms do.
struct BlockReport {
    RowsReport rows;
    // Good for one run: raised before prepare() and lowered by beforePrint. A run without it does
    // not touch the preview.
    bool previewFlag = false;
    // Pages in the blocks before this one. It grows by the block limit whenever a further block is
    // asked for.
    int blockOffset = 0;
    explicit BlockReport(int count) : rows(count)
    {
        // Runs as the report starts, before the first record, so the preview is attached by the
        // time pages appear.
        rows.report.beforePrint = [this](Report &report) {
            if (previewFlag) {
                previewFlag = false;
                AttachPreviewPrinter(report);
                SetNextPagesHandler([this] { nextBlock(); });
            }
        };
        rows.report.needData = [this](bool &more) {
            // The second half matters at the end of the data: without it a block that ends exactly
            // with the last record would offer a further, empty one.
            if (rows.report.pageCount() >= ReportBlockPages() && rows.next < rows.rows) {
                // The record is refused before next is raised, so it is not lost; the next block
                // begins with it. To the report this looks like the end of the data, and
                // EnableNextPages() is what tells the preview that more is to come.
                more = false;
                EnableNextPages();
                return;
            }
            more = rows.next < rows.rows;
            if (more)
                rows.line->setText(QStringLiteral("Linha %1").arg(++rows.next));
        };
    }
    // Called through the handler registered in beforePrint. It leaves next alone, so the rows
    // carry on, while the page numbers start at 1 again in each block.
    void nextBlock()
    {
        // Raised again because the previous run used it up; without it the new block would not be
        // attached to the preview.
        previewFlag = true;
        blockOffset += ReportBlockPages();
        rows.report.prepare();
    }
};

} // namespace

TEST(ReportPreviewProtocol, BlocksStopAtTheLimitAndTheNextStartsWithTheRecordThatDidNotFit)
{
    // The page count includes the page being produced: a block stops at the
    // first record asked for once its last page has begun.
    SetReportBlockPages(2);
    RecordingPreviewHost host;
    ScopedPreviewHost scoped(&host);
    RowsReport probe(0);
    const int perPage = rowsPerPage(probe.report, 20);
    // With 49 rows a page, a two-page block takes 49 rows and then row 50, which begins page 2;
    // the next request is refused. So a block holds 50 rows, and 103 records make blocks of 50, 50
    // and 3.
    BlockReport b(2 * (perPage + 1) + 3);
    b.previewFlag = true;
    // All the blocks have been run by the time this returns, so the limit can be put back right
    // after it.
    ShowPreview(b.rows.report);
    SetReportBlockPages(0);
    EXPECT_TRUE(host.attached);
    ASSERT_EQ(host.blocks.size(), 3u);
    EXPECT_EQ(host.blocks[0]->availablePages(), 2);
    // The last page of a full block holds a single row, the one that began it.
    EXPECT_EQ(host.blocks[0]->pageText(1), QStringLiteral("Cabeçalho\nLinha %1\nPágina 2").arg(perPage + 1));
    EXPECT_EQ(host.blocks[1]->availablePages(), 2);
    // perPage + 2 is the record refused in the first block, 51 with 49 rows a page.
    EXPECT_TRUE(host.blocks[1]->pageText(0).startsWith(QStringLiteral("Cabeçalho\nLinha %1\n").arg(perPage + 2)));
    EXPECT_EQ(host.blocks[2]->pageText(0), QStringLiteral("Cabeçalho\nLinha %1\nLinha %2\nLinha %3\nPágina 1")
                                               .arg(2 * perPage + 3).arg(2 * perPage + 4).arg(2 * perPage + 5));
    // Two further blocks at 2 pages each; the first adds nothing.
    EXPECT_EQ(b.blockOffset, 4);
}

namespace {
struct FormaTeste {
    // Counts the forms alive, so that a leaked or doubly released one shows as a value other than
    // 0.
    static int vivas;
    Report report;
    FormaTeste() { ++vivas; }
    ~FormaTeste() { --vivas; }
};
int FormaTeste::vivas = 0;
// The shared reference that the frame sets while a form is open and clears again; null means none
// is open.
FormaTeste *g_forma = nullptr;

// Opens a frame, runs body with its form and closes the frame on leaving, by return or by
// exception alike. skipped is written before body runs, so the caller learns of it even when body
// is not called.
void Executa(ReportInstance policy, const std::function<void(FormaTeste &)> &body, bool *skipped = nullptr)
{
    ReportRunFrame<FormaTeste> frame(g_forma, policy);
    if (skipped)
        *skipped = frame.skipped();
    // A skipped frame has no run of its own, so form() is not asked for.
    if (frame.skipped())
        return;
    body(*frame.form());
}
} // namespace

TEST(ReportRunFrameTest, SingleInstanceGroupsAndCleanupOnEveryPath)
{
    struct Case {
        ReportInstance policy;
        bool innerSkipped;
        bool sameForm;
    };
    // The three answers to opening a report while it is already open: leave at once, share the
    // open form, or make a second one.
    for (const Case &c : {Case{ReportInstance::ReturnWhenOpen, true, false}, Case{ReportInstance::Reuse, false, true},
                          Case{ReportInstance::AlwaysNew, false, false}}) {
        bool innerSkipped = false;
        bool sameForm = false;
        Executa(c.policy, [&](FormaTeste &outer) {
            // Nested in the outer run, so the outer form is still open. When the run is skipped,
            // sameForm keeps its false because the body never executes.
            Executa(c.policy, [&](FormaTeste &inner) { sameForm = &inner == &outer; }, &innerSkipped);
            // The inner frame is gone by now. It must have left or put back the reference to the
            // outer form, also where it had a form of its own.
            EXPECT_EQ(g_forma, &outer);
        });
        EXPECT_EQ(innerSkipped, c.innerSkipped);
        EXPECT_EQ(sameForm, c.sameForm);
        EXPECT_EQ(g_forma, nullptr);
        // Checked after each policy: a reused form must be released once, by the outer run, and a
        // second form by the inner one.
        EXPECT_EQ(FormaTeste::vivas, 0);
    }
    // An error inside the run still releases the form and clears its reference.
    EXPECT_THROW(Executa(ReportInstance::ReturnWhenOpen, [](FormaTeste &) { throw ReportError(QStringLiteral("x")); }),
                 ReportError);
    // The frame's cleanup must therefore happen in its destructor, as the exception passes
    // straight through Executa.
    EXPECT_EQ(g_forma, nullptr);
    EXPECT_EQ(FormaTeste::vivas, 0);

    // The frame's shared steps: fonts, version label.
    FormaTeste form;
    ReportLabel *versao = form.report.band(BandType::PageFooter)->addLabel(QStringLiteral("qrlVersao"), QString(), 0, 0);
    // Set to another font first, so that the change to Arial can be seen.
    versao->setFontName(QStringLiteral("Courier New"));
    PrepareReportForm(form.report, true, QStringLiteral("qrlVersao"));
    EXPECT_EQ(versao->text(), QStringLiteral("Versão 1.2"));
    EXPECT_EQ(versao->font().family(), QStringLiteral("Arial"));
}

TEST(ReportOutput, BlocksPrintedStraightToThePrinterMakeOneJob)
{
    testsupport::TempProgramDir home;
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs scoped(&dialogs);
    // One page to a block, the smallest limit that still makes progress.
    SetReportBlockPages(1);
    RowsReport probe(0);
    const int perPage = rowsPerPage(probe.report, 20);
    // Printed directly, the report stops at each block as in the preview.
    BlockReport b(2 * perPage + 5);
    bool pending = false;
    // Replaces the handler that BlockReport set: a local flag stands in for the preview's
    // next-pages signal. previewFlag stays false, so beforePrint attaches nothing.
    b.rows.report.needData = [&](bool &more) {
        if (b.rows.report.pageCount() >= ReportBlockPages() && b.rows.next < b.rows.rows) {
            more = false;
            pending = true;
            return;
        }
        more = b.rows.next < b.rows.rows;
        if (more)
            b.rows.line->setText(QStringLiteral("Linha %1").arg(++b.rows.next));
    };
    ReportPrintSession session(QStringLiteral("Blocos"));
    int runs = 0;
    do {
        // Cleared before each run and raised by needData alone; the run that hands over the last
        // record leaves it false and ends the loop.
        pending = false;
        b.rows.report.prepare();
        // The order matters: the session takes the pages first, then the report lets go of them.
        // They stay printable through the session, as the jobs below show.
        session.add(b.rows.report.pages());
        b.rows.report.releasePages();
        ++runs;
    } while (pending);
    SetReportBlockPages(0);
    // Page 1 has begun once the first row is placed, so the second request is refused and a run
    // yields one page with one row. With 49 rows a page, 103 records take 103 runs.
    EXPECT_EQ(runs, 2 * perPage + 5);
    ASSERT_EQ(session.pageCount(), runs);

    const QString file = home.file(QStringLiteral("blocos.pdf"));
    dialogs.answers.push_back(file);
    EXPECT_TRUE(session.print(Printers::pdfPrinterName()));
    // One question for the whole session and not one for each block.
    EXPECT_EQ(dialogs.asked.size(), 1u);
    QString info;
    ASSERT_TRUE(runTool(QStringLiteral("pdfinfo"), {file}, &info));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(runs)))) << info.toStdString();

    FakePrinters printers;
    printers.systemPrinters = {QStringLiteral("Laser")};
    Printers::setInstance(&printers);
    // The same session prints a second time: printing to PDF has not used up its pages.
    EXPECT_TRUE(session.print(QStringLiteral("Laser")));
    Printers::setInstance(nullptr);
    ASSERT_EQ(printers.printed.size(), 1u);
    EXPECT_EQ(int(printers.printed[0].pages.size()), runs);
}

TEST(ReportOutput, TextStandsInThePdfWhereItWasMeasured)
{
    testsupport::TempProgramDir home;
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs scoped(&dialogs);
    Report report;
    ReportBand *detail = report.band(BandType::Detail);
    ReportLabel *right = detail->addLabel(QStringLiteral("lbDireita"), QStringLiteral("1.234.567,89"), 0, 0, 300);
    // Right-aligned in a box 300 wide, the text must end at the box's right edge; any difference
    // between measured and drawn width would show there.
    right->setAlignment(Qt::AlignRight);
    detail->addLabel(QStringLiteral("lbEsquerda"), QStringLiteral("Rendimentos"), 400, 0, 300);
    report.prepare();
    const QString file = home.file(QStringLiteral("posicao.pdf"));
    dialogs.answers.push_back(file);
    ASSERT_TRUE(PrintReportPages(*report.pages(), 1, 1, Printers::pdfPrinterName(), QString()));
    QString html;
    ASSERT_TRUE(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &html));
    // Finds a word in the tool's output and returns its left and right edges in points. The word
    // is escaped because the amount contains dots. If it is missing, -1 and -1 make the
    // comparisons fail.
    auto box = [&](const QString &word) {
        const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>") +
                                    QRegularExpression::escape(word) + QStringLiteral("<"));
        const QRegularExpressionMatch m = re.match(html);
        return m.hasMatch() ? std::pair<double, double>(m.captured(1).toDouble(), m.captured(2).toDouble())
                            : std::pair<double, double>(-1, -1);
    };
    // Points are 3/4 of a design pixel; the page margin is 38 design pixels.
    const auto [rightMin, rightMax] = box(QStringLiteral("1.234.567,89"));
    // (38 + 300) * 0.75 = 253.5 points, with one point of tolerance.
    EXPECT_NEAR(rightMax, (38 + 300) * 0.75, 1.0) << html.toStdString();
    // The width in the file must also match the measured one: a font of another size could still
    // end at the right place.
    EXPECT_NEAR(rightMax - rightMin, RecordContext::textWidth(right->font(), right->text()) * 0.75, 1.0);
    EXPECT_NEAR(box(QStringLiteral("Rendimentos")).first, (38 + 400) * 0.75, 1.0);
}

TEST(ReportElements, ShapesAndImagesAreRecordedInTheirBoxes)
{
    Report report;
    ReportBand *detail = report.band(BandType::Detail);
    detail->setHeight(60);
    auto *frame = detail->add<ReportShape>(QStringLiteral("Shape1"), ReportShape::Rectangle);
    frame->setGeometry(0, 0, 200, 50);
    frame->setPen(QColor(185, 208, 222), 2);
    frame->setBrush(QColor(223, 232, 237));
    // The box is 10 high from 50, and the line runs through its middle, at 55.
    detail->add<ReportShape>(QStringLiteral("Shape2"), ReportShape::HorizontalLine)->setGeometry(0, 50, 300, 10);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto *image = detail->add<ReportImage>(QStringLiteral("QRImage1"));
    image->setGeometry(220, 0, 20, 20); // smaller than the picture: scaled, proportions kept
    image->setImage(picture);
    report.prepare();
    const ReportPage &page = report.pages()->page(0);
    // One op for each element, in the order they were added, which the indexes below rely on.
    ASSERT_EQ(page.ops.size(), 3u);
    const QPointF origin(report.margins().left(), report.margins().top());
    EXPECT_EQ(page.ops[0].kind, ReportOp::Rect);
    EXPECT_EQ(page.ops[0].rect, QRectF(origin, QSizeF(200, 50)));
    EXPECT_EQ(page.ops[0].fill, QColor(223, 232, 237).rgba());
    // Pen widths are stored in tenths: 2 becomes 20.
    EXPECT_EQ(page.ops[0].penWidthTenths, 20);
    EXPECT_EQ(page.ops[1].kind, ReportOp::Line);
    // A line's rectangle holds its two end points, so a horizontal one has no height.
    EXPECT_EQ(page.ops[1].rect, QRectF(origin + QPointF(0, 55), origin + QPointF(300, 55)));
    EXPECT_EQ(page.ops[2].kind, ReportOp::Image);
    // 40 x 20 fitted into 20 x 20 halves both sides to 20 x 10; the picture sits at the top left
    // of its box.
    EXPECT_EQ(page.ops[2].rect, QRectF(origin + QPointF(220, 0), QSizeF(20, 10)));
    EXPECT_EQ(report.pages()->images().size(), 1);

    // Replayed on an image at 100 %, the fill and the picture land where recorded.
    QImage canvas(report.pageSize().toSize(), QImage::Format_RGB32);
    // 3780 dots a metre are 96 an inch, at which one design pixel is one image pixel, so a scale
    // of 1.0 leaves the recorded positions as they are.
    canvas.setDotsPerMeterX(3780);
    canvas.setDotsPerMeterY(3780);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    report.pages()->paintPage(painter, 0, 1.0);
    // Ended before the pixels are read, so that all drawing has reached the image.
    painter.end();
    // The centre of the 200 x 50 rectangle, well away from its pen.
    EXPECT_EQ(canvas.pixelColor((origin + QPointF(100, 25)).toPoint()), QColor(223, 232, 237));
    // The middle of the picture as drawn, from 220 to 240 across and 0 to 10 down.
    EXPECT_EQ(canvas.pixelColor((origin + QPointF(230, 5)).toPoint()), QColor(Qt::red));
}

TEST(ReportPagination, FirstPageHeaderAndLastPageFooterOptions)
{
    RowsReport probe(0);
    const int perPage = rowsPerPage(probe.report, 20);
    struct Case {
        bool firstHeader;
        bool lastFooter;
        QString firstStart;
        // %1 stands for the number of the last row, filled in where the text is compared.
        QString lastEnd;
    };
    const Case cases[] = {
        {true, true, QStringLiteral("Cabeçalho\nLinha 1"), QStringLiteral("Linha %1\nPágina 2")},
        {false, true, QStringLiteral("Linha 1"), QStringLiteral("Linha %1\nPágina 2")},
        {true, false, QStringLiteral("Cabeçalho\nLinha 1"), QStringLiteral("Linha %1")},
    };
    for (const Case &c : cases) {
        // The extra three rows keep the second page in each case. Without its header, page 1 has
        // 30 pixels more, which can raise 49 rows to 51; 52 records still leave one for page 2.
        RowsReport r(perPage + 3);
        r.report.setFirstPageHeader(c.firstHeader);
        r.report.setLastPageFooter(c.lastFooter);
        r.report.prepare();
        ASSERT_EQ(r.report.pageCount(), 2);
        EXPECT_TRUE(r.text(0).startsWith(c.firstStart)) << c.firstHeader;
        // Holds in all three cases: turning off the last page's footer must not touch the first
        // page.
        EXPECT_TRUE(r.text(0).endsWith(QStringLiteral("Página 1")));
        // Likewise, leaving the header off page 1 must not remove it from page 2.
        EXPECT_TRUE(r.text(1).startsWith(QStringLiteral("Cabeçalho\n")));
        EXPECT_TRUE(r.text(1).endsWith(c.lastEnd.arg(perPage + 3))) << c.lastFooter;
    }
}
