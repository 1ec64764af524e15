// The print preview window: pages shown while produced, navigation keys, the
// block protocol with a small block, refused and accepted closing, printing a
// page range and the page shown, and errors of printing shown in a message box.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/os/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/gui/FImprimir.h"
#include "platform/report/gui/FPreview.h"
#include "platform/report/gui/ReportPreviewWidget.h"
#include "platform/ui/FileDialogs.h"

namespace {

// Rows "Linha n" under a page header, numbered footer; stops at each block.
struct BlockRows {
    Report report;
    ReportLabel *line = nullptr;
    // Upper limit for next; with 0 the report has no detail rows, which is enough for a probe that
    // is only asked for its page size.
    int rows = 0;
    // Number of rows handed out so far, and so the number of the last one. It is not reset between
    // blocks, which is how the next block carries on where the last one stopped.
    int next = 0;
    // True when the coming run must attach itself to the preview. beforePrint clears it and the
    // next-pages handler sets it again before each further block.
    bool previewFlag = true;
    std::function<void()> onRow; // runs before each row is handed out

    // Builds the layout and hooks up the two callbacks. They capture this, so a BlockRows must
    // stay at its address, uncopied, and outlive the preview that may still ask it for another
    // block.
    explicit BlockRows(int count) : rows(count)
    {
        report.setTitle(QStringLiteral("Linhas"));
        report.band(BandType::PageHeader)->setHeight(40);
        auto *title = report.band(BandType::PageHeader)->addLabel(QStringLiteral("lbTitulo"), QStringLiteral("Relação de linhas"), 0, 0);
        title->setFontSize(14);
        title->setBold(true);
        ReportBand *footer = report.band(BandType::PageFooter);
        footer->setHeight(20);
        footer->add<ReportSysData>(QStringLiteral("lbPagina"), ReportLabel::PageNumber, QStringLiteral("Página "))
            ->setGeometry(0, 2, 0, 16);
        ReportBand *detail = report.band(BandType::Detail);
        detail->setHeight(20);
        line = detail->addLabel(QStringLiteral("lbLinha"), QString(), 0, 2, 400);
        // The first run attaches the preview printer and registers how to make another block. That
        // handler raises previewFlag before it calls prepare(), so the run it starts attaches
        // itself again; without this the second block would be prepared with no new attachment.
        report.beforePrint = [this](Report &r) {
            if (previewFlag) {
                previewFlag = false;
                AttachPreviewPrinter(r);
                SetNextPagesHandler([this] {
                    previewFlag = true;
                    report.prepare();
                });
            }
        };
        // Ends a block by reporting no more data although rows remain. The limit is checked before
        // next moves, so the row being asked for is not lost but becomes the first of the next
        // block. EnableNextPages() is reached only when rows are left, so a report that ends
        // within its block offers no continuation.
        report.needData = [this](bool &more) {
            if (report.pageCount() >= ReportBlockPages() && next < rows) {
                more = false;
                EnableNextPages();
                return;
            }
            // Runs inside the preparation, with next still counting only the rows already handed
            // out. A test can therefore act on the preview, or throw, in the middle of a run.
            if (onRow)
                onRow();
            more = next < rows;
            if (more)
                line->setText(QStringLiteral("Linha %1").arg(++next));
        };
    }
};

// Detail rows that fit on one page of BlockRows. The 40 and the 20 taken off are its header and
// footer heights and the divisor is its detail height, so a change to those bands must be made
// here too. The cast drops a partial row: 987 units left over give 49 rows.
int rowsPerPage(const Report &report)
{
    return int((report.pageSize().height() - 76 - 40 - 20) / 20);
}

// Runs `step` once the preview shows a finished preparation.
void whenReady(std::function<void(TFoPreview &)> step)
{
    // Polling is needed because ShowPreview does not return until the preview closes: the step has
    // to be armed beforehand and run from the preview's own event loop. What the step captures by
    // reference stays valid, since the test's frame is waiting in ShowPreview.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        TFoPreview *form = QtPreviewHost::current();
        // isPreparing() alone is not enough, as it is also false before the run has begun; the
        // enabled Print button tells a finished preparation from one not yet started.
        if (!form || form->isPreparing() || !form->button(QStringLiteral("Print"))->isEnabled() || !form->isVisible())
            return;
        // Stopped before the step runs, because a step may open a dialog with an event loop of its
        // own, in which a live timer would start the step a second time. The timer is deleted
        // later since its own signal is still being handled.
        timer->stop();
        timer->deleteLater();
        step(*form);
    });
    timer->start();
}

// Runs `step` on the modal print dialog once it is open.
void whenPrintDialog(std::function<void(TFoImprimir &)> step)
{
    // Must be armed before the key or click that opens the dialog, as that call returns only after
    // the dialog has closed. The step has to close it, or the caller stays blocked.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // The preview can be the active modal widget as well; the cast gives null for it, so
        // polling goes on until the print dialog is on top.
        auto *dialog = qobject_cast<TFoImprimir *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(*dialog);
    });
    timer->start();
}

// Delivers a key press straight to the given widget, whatever has the focus, and returns once it
// has been handled, including any dialog it opened. No release follows.
void key(QWidget &w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(&w, &press);
}

// Closes whatever preview is still open after a while, so a failing test ends.
struct Watchdog {
    // Belongs to the fixture, so it ends with its test and cannot fire during a later one.
    QTimer timer;
    Watchdog()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (TFoPreview *form = QtPreviewHost::current()) {
                ADD_FAILURE() << "preview still open";
                // Uses done() because reject() is refused while the preview is preparing, which
                // may be the very state a failing test is stuck in.
                form->done(QDialog::Rejected);
            }
        });
        timer.start(20000);
    }
};

// Saves a picture of the widget as screens/<test>/<name>.png under the build folder. Nothing is
// compared with it; the pictures are there to be looked at.
void saveScreen(QWidget &widget, const QString &test, const QString &name)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("ZORV_BUILD_DIR")) + QStringLiteral("/screens/") + test;
    QDir().mkpath(dir);
    QApplication::processEvents(); // scroll bars follow the zoom
    widget.grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
}

// Returns what pdfinfo prints about the file. If the tool cannot be started the result is empty,
// so a check for a page count fails rather than passing unnoticed.
QString pdfInfo(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns the text of the whole document; the "-" makes pdftotext write to standard output instead
// of a file. An empty result also satisfies a check that some text is absent, so callers should
// check for expected text as well.
QString pdfText(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Installs the real preview window and a fake printer list for each test. Both are global, as is
// the block limit, so TearDown resets all three; the printer list must be let go there, before the
// printers member it points to is destroyed.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallPreviewWindow();
        Printers::setInstance(&printers);
    }
    void TearDown() override
    {
        SetReportBlockPages(0);
        Printers::setInstance(nullptr);
        PreviewHost::setInstance(nullptr);
    }
    testsupport::TempProgramDir home;
    FakePrinters printers;
    Watchdog watchdog;
};

TEST_F(PreviewTest, BlocksKeysAndClosing)
{
    SetReportBlockPages(2);
    BlockRows probe(0);
    const int perPage = rowsPerPage(probe.report);
    // Each full block holds perPage + 1 rows: the row that does not fit opens page 2, and the next
    // request finds the limit reached. Two such blocks and three rows more make three blocks. With
    // 40 rows a page that is 85 rows: 1 to 41, 42 to 82 and 83 to 85.
    BlockRows r(2 * (perPage + 1) + 3);
    QStringList seen;
    whenReady([&](TFoPreview &form) {
        saveScreen(form, QStringLiteral("PreviewTest"), QStringLiteral("bloco1"));
        EXPECT_EQ(form.pageIndicator(), QStringLiteral("Página 1/2"));
        EXPECT_TRUE(form.isBlockPending());
        EXPECT_TRUE(form.button(QStringLiteral("ProximasPaginas"))->isEnabled());
        EXPECT_FALSE(form.button(QStringLiteral("FirstPage"))->isEnabled());
        EXPECT_TRUE(form.button(QStringLiteral("NextPage"))->isEnabled());

        EXPECT_EQ(form.preview()->zoomMode(), ReportPreviewWidget::ZoomPageWidth);
        // The whole page in view: every page key goes from page to page.
        form.button(QStringLiteral("ZoomFit"))->click();
        struct Press {
            int key;
            Qt::KeyboardModifiers mods;
            int page;
        };
        // The presses build on each other, starting from page 1. The second Right finds the last
        // page already shown and must stay on 2; the others check that the plain, Alt and Home/End
        // keys reach the same two pages.
        for (const Press &p : {Press{Qt::Key_Right, Qt::NoModifier, 2}, Press{Qt::Key_Right, Qt::NoModifier, 2},
                               Press{Qt::Key_PageUp, Qt::NoModifier, 1}, Press{Qt::Key_Right, Qt::AltModifier, 2},
                               Press{Qt::Key_Left, Qt::AltModifier, 1}, Press{Qt::Key_End, Qt::NoModifier, 2},
                               Press{Qt::Key_Home, Qt::NoModifier, 1}, Press{Qt::Key_PageDown, Qt::NoModifier, 2},
                               Press{Qt::Key_Left, Qt::NoModifier, 1}}) {
            key(form, p.key, p.mods);
            EXPECT_EQ(form.preview()->pageNumber(), p.page) << p.key;
        }
        EXPECT_EQ(form.pageIndicator(), QStringLiteral("Página 1/2"));

        // Zoom: page width, then 100 % and the whole page.
        ReportPreviewWidget *preview = form.preview();
        form.button(QStringLiteral("ZoomToWidth"))->click();
        EXPECT_EQ(preview->zoomMode(), ReportPreviewWidget::ZoomPageWidth);
        form.button(QStringLiteral("Zoom100"))->click();
        EXPECT_EQ(preview->zoom(), 100);
        EXPECT_TRUE(form.button(QStringLiteral("Zoom100"))->isChecked());
        EXPECT_FALSE(form.button(QStringLiteral("ZoomToWidth"))->isChecked());
        saveScreen(form, QStringLiteral("PreviewTest"), QStringLiteral("zoom100"));
        form.button(QStringLiteral("ZoomFit"))->click();
        EXPECT_EQ(preview->zoomMode(), ReportPreviewWidget::ZoomWholePage);
        EXPECT_LT(preview->zoom(), 100);
        saveScreen(form, QStringLiteral("PreviewTest"), QStringLiteral("pagina_inteira"));
        form.button(QStringLiteral("ZoomToWidth"))->click();

        key(form, Qt::Key_End);
        saveScreen(form, QStringLiteral("PreviewTest"), QStringLiteral("bloco1_pagina2"));

        // Next block: fresh pages from page 1, starting with the row that did not fit.
        form.ProximasPaginasClick();
        EXPECT_EQ(form.preview()->pageNumber(), 1);
        EXPECT_EQ(form.pageIndicator(), QStringLiteral("Página 1/2"));
        seen << form.preview()->pages()->pageText(0).split(u'\n').value(1);
        form.ProximasPaginasClick();
        EXPECT_EQ(form.pageIndicator(), QStringLiteral("Página 1/1"));
        seen << form.preview()->pages()->pageText(0).split(u'\n').value(1);
        EXPECT_FALSE(form.isBlockPending());
        EXPECT_FALSE(form.button(QStringLiteral("ProximasPaginas"))->isEnabled());
        form.ProximasPaginasClick(); // nothing pending: nothing happens
        EXPECT_EQ(form.pageIndicator(), QStringLiteral("Página 1/1"));

        // An accepted close makes every key inert.
        form.reject();
        EXPECT_TRUE(form.isClosing());
        key(form, Qt::Key_Home);
        EXPECT_EQ(form.pageIndicator(), QStringLiteral("Página 1/1"));
    });
    ShowPreview(r.report);
    EXPECT_EQ(QtPreviewHost::current(), nullptr);
    // Compared outside the callback, so the test also fails if the callback never ran. With 40
    // rows a page the two blocks must start at rows 42 and 83, proving that none was skipped or
    // repeated at a block's edge.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Linha %1").arg(perPage + 2), QStringLiteral("Linha %1").arg(2 * perPage + 3)}));
    EXPECT_EQ(r.report.pages(), nullptr); // the printer object is freed with the preview
}

TEST_F(PreviewTest, ABlockOfFewerPagesThanTheLimitOffersNoNextPages)
{
    SetReportBlockPages(3);
    BlockRows probe(0);
    // Exactly two full pages, one below the limit of 3, so needData runs out of rows without ever
    // reaching EnableNextPages().
    BlockRows r(2 * rowsPerPage(probe.report));
    whenReady([&](TFoPreview &form) {
        EXPECT_EQ(form.pageIndicator(), QStringLiteral("Página 1/2"));
        EXPECT_FALSE(form.button(QStringLiteral("ProximasPaginas"))->isEnabled());
        form.reject();
    });
    ShowPreview(r.report);
}

TEST_F(PreviewTest, CloseIsRefusedWhilePreparingAndTheCloseButtonCancels)
{
    // Far more rows than the test lets through; only a run that was really cancelled can end with
    // next below this number.
    BlockRows r(100000);
    bool refusedWhilePreparing = false;
    bool stillOpenAfterCancel = false;
    r.onRow = [&] {
        // Acts once, when 60 rows are out and the next is being asked for. The run is then in
        // progress with at least one page made, and its total is still growing, which is why only
        // the start of the page indicator is compared.
        if (r.next != 60)
            return;
        TFoPreview *form = QtPreviewHost::current();
        // Pages already produced are shown while the run goes on.
        EXPECT_TRUE(form->pageIndicator().startsWith(QStringLiteral("Página 1/")));
        EXPECT_GE(form->preview()->availablePages(), 1);
        form->reject();
        refusedWhilePreparing = form->isVisible() && !form->isClosing();
        form->ToolButton2Click(); // cancels the run; the close itself is still refused
        stillOpenAfterCancel = form->isVisible() && !form->isClosing();
    };
    whenReady([&](TFoPreview &form) {
        // Reached only because a cancelled run still counts as ready. The small page count shows
        // that it stopped soon after row 60, and the same button that cancelled before now closes.
        EXPECT_LT(form.preview()->availablePages(), 10);
        form.ToolButton2Click(); // ready: closes
        EXPECT_TRUE(form.isClosing());
    });
    ShowPreview(r.report);
    EXPECT_TRUE(refusedWhilePreparing);
    EXPECT_TRUE(stillOpenAfterCancel);
    EXPECT_LT(r.next, 100000);
}

TEST_F(PreviewTest, AReportWithoutPagesClosesThePreviewByItself)
{
    BlockRows r(0);
    r.report.setPrintIfEmpty(false);
    QElapsedTimer clock;
    clock.start();
    ShowPreview(r.report);
    // The limit lies below the Watchdog's 20 seconds, so a preview closed by the Watchdog does not
    // pass for one that closed by itself.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(QtPreviewHost::current(), nullptr);
}

TEST_F(PreviewTest, PrintsAPageRangeOrThePageShownToPdf)
{
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs scoped(&dialogs);
    BlockRows probe(0);
    BlockRows r(4 * rowsPerPage(probe.report));
    const QString range = home.file(QStringLiteral("intervalo.pdf"));
    const QString shown = home.file(QStringLiteral("atual.pdf"));
    // Handed out in order, one for each file name asked for: the first print goes to range, the
    // second to shown.
    dialogs.answers = {range, shown};
    whenReady([&](TFoPreview &form) {
        whenPrintDialog([](TFoImprimir &dialog) {
            EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("cbImpressora"))->currentText(), Printers::pdfPrinterName());
            EXPECT_EQ(dialog.findChild<QSpinBox *>(QStringLiteral("edAte"))->maximum(), 4);
            dialog.findChild<QSpinBox *>(QStringLiteral("edDe"))->setValue(2);
            dialog.findChild<QSpinBox *>(QStringLiteral("edAte"))->setValue(3);
            // Nothing here clicks this button; the range counts only if it is selected by now.
            EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("rbPaginas"))->isChecked());
            saveScreen(dialog, QStringLiteral("PreviewTest"), QStringLiteral("imprimir"));
            dialog.accept();
        });
        key(form, Qt::Key_M, Qt::ControlModifier);
        // The key call returns after the dialog is accepted, so the chosen range can already be
        // read from the pages.
        EXPECT_EQ(form.preview()->pages()->firstPage(), 2);
        EXPECT_EQ(form.preview()->pages()->lastPage(), 3);

        // The desktop's print key prints as well.
        form.LastPageClick();
        whenPrintDialog([](TFoImprimir &dialog) {
            dialog.findChild<QRadioButton *>(QStringLiteral("rbPaginaAtual"))->setChecked(true);
            dialog.accept();
        });
        key(form, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(form.isVisible());
        form.reject();
    });
    ShowPreview(r.report);
    ASSERT_TRUE(QFile::exists(range));
    // The line end after the number keeps a count such as 20 from matching. The footers checked
    // below then tell which pages were printed, since they keep their numbers from the full
    // report.
    EXPECT_TRUE(pdfInfo(range).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    const QString text = pdfText(range);
    EXPECT_TRUE(text.contains(QStringLiteral("Página 2")) && text.contains(QStringLiteral("Página 3")));
    EXPECT_FALSE(text.contains(QStringLiteral("Página 1")) || text.contains(QStringLiteral("Página 4")));
    ASSERT_TRUE(QFile::exists(shown));
    EXPECT_TRUE(pdfInfo(shown).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(pdfText(shown).contains(QStringLiteral("Página 4")));
    EXPECT_TRUE(home.messages.shown.empty());
}

// Ctrl+M typed as the preview shows, before its pages are made (a report
// opened straight from the print menu), prints once they are: the key is
// not lost to the print button that is still off.
TEST_F(PreviewTest, CtrlMTypedBeforeThePagesAreMadePrintsOnceTheyAre)
{
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs scoped(&dialogs);
    BlockRows r(3);
    const QString pdf = home.file(QStringLiteral("antecipado.pdf"));
    dialogs.answers = {pdf};
    bool antes = false;
    auto *timer = new QTimer;
    // Polls faster than whenReady and does not wait for the Print button, as it has to catch the
    // short time in which the window is visible but its pages are not yet begun.
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        TFoPreview *form = QtPreviewHost::current();
        if (!form || !form->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // Records that the key really came early. Without this the test would also pass when the
        // pages were ready first, and so prove nothing.
        antes = !form->isPreparing() && !form->button(QStringLiteral("Print"))->isEnabled();
        whenPrintDialog([](TFoImprimir &dialog) { dialog.accept(); });
        key(*form, Qt::Key_M, Qt::ControlModifier);
        auto *fim = new QTimer;
        fim->setInterval(10);
        QObject::connect(fim, &QTimer::timeout, [fim, &pdf] {
            TFoPreview *aberta = QtPreviewHost::current();
            // Waits for the file and for the preview to be the top modal widget again. whenReady
            // would not do here: it could close the preview once the pages are made, before the
            // waiting print has happened.
            if (!QFile::exists(pdf) || !aberta || QApplication::activeModalWidget() != aberta)
                return;
            fim->stop();
            fim->deleteLater();
            aberta->reject();
        });
        fim->start();
    });
    timer->start();
    ShowPreview(r.report);
    EXPECT_TRUE(antes);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Página 1")));
}

TEST_F(PreviewTest, PrintingErrorsAreShownAndThePreviewStaysOpen)
{
    printers.systemPrinters = {QStringLiteral("Laser")};
    printers.failure = QStringLiteral("A impressora Laser está sem papel.");
    BlockRows r(5);
    bool open = false;
    whenReady([&](TFoPreview &form) {
        whenPrintDialog([](TFoImprimir &dialog) {
            dialog.findChild<QComboBox *>(QStringLiteral("cbImpressora"))->setCurrentText(QStringLiteral("Laser"));
            dialog.accept();
        });
        form.PrintClick();
        open = form.isVisible() && !form.isClosing();
        form.reject();
    });
    ShowPreview(r.report);
    EXPECT_TRUE(open);
    // Must stop the test on a mismatch, since the lines below read the first message. The mask
    // then compares only the bits that hold the icon, whatever other flags the message carries.
    ASSERT_EQ(home.messages.shown.size(), 1u);
    EXPECT_EQ(home.messages.shown[0].text, printers.failure);
    EXPECT_EQ(home.messages.shown[0].flags & 0xF0u, unsigned(MessageService::IconError));
    EXPECT_EQ(printers.currentPrinter(), QStringLiteral("Laser")); // the switch itself took place
}

TEST_F(PreviewTest, ARunErrorIsShownAndThePagesMadeStay)
{
    BlockRows r(100);
    r.onRow = [&] {
        // Thrown from within needData after 30 rows, which still fit on the first page; that is
        // why exactly one page is expected to remain.
        if (r.next == 30)
            throw ReportError(QStringLiteral("Falha ao ler os dados."));
    };
    whenReady([&](TFoPreview &form) {
        EXPECT_EQ(form.preview()->availablePages(), 1);
        form.reject();
    });
    ShowPreview(r.report);
    ASSERT_EQ(home.messages.shown.size(), 1u);
    EXPECT_EQ(home.messages.shown[0].text, QStringLiteral("Falha ao ler os dados."));
}

// A page taller than the window is read from the keyboard: Down and Page Down
// scroll it to its end and then bring the next page's top, Up and Page Up go
// back to the previous page's end; Home and End show the top of the first
// page and the end of the last. The keys go where the window sends them.
TEST_F(PreviewTest, TheKeysScrollAPageTallerThanTheWindow)
{
    BlockRows probe(0);
    // One row more than a page holds, which gives a second page to move to.
    BlockRows r(rowsPerPage(probe.report) + 1);
    whenReady([&](TFoPreview &form) {
        ReportPreviewWidget *preview = form.preview();
        // A failed ASSERT leaves only this callback, so reject() below is not reached and the
        // Watchdog has to close the preview.
        ASSERT_EQ(preview->zoomMode(), ReportPreviewWidget::ZoomPageWidth);
        QScrollBar *barra = preview->verticalScrollBar();
        ASSERT_GT(barra->maximum(), 0) << "the page is taller than the window";
        const auto tecla = [&](int k) {
            QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
            QTest::keyClick(alvo, Qt::Key(k));
            QApplication::processEvents();
        };
        enum Onde { Topo, Meio, Fim, Abaixo }; // Abaixo: anywhere below the top
        // The top is tested first, so a page with nothing to scroll would count as Topo and never
        // as Fim; the check on maximum() above rules that out for the start.
        const auto onde = [&] { return barra->value() == 0 ? Topo : barra->value() == barra->maximum() ? Fim : Meio; };
        // Each case starts where the one before left off. End goes to the end of page 2, Home back
        // to the top of page 1, and Page Up and Up must then stay there, as no page comes before
        // it. Page Down may or may not reach the end in one step, hence Abaixo.
        const struct {
            int key;
            int page;
            Onde onde;
        } casos[] = {{Qt::Key_Down, 1, Meio},   {Qt::Key_PageDown, 1, Abaixo}, {Qt::Key_End, 2, Fim},
                     {Qt::Key_Home, 1, Topo},   {Qt::Key_PageUp, 1, Topo},     {Qt::Key_Up, 1, Topo},
                     {Qt::Key_PageDown, 1, Abaixo}};
        for (const auto &c : casos) {
            SCOPED_TRACE(c.key);
            tecla(c.key);
            EXPECT_EQ(preview->pageNumber(), c.page);
            if (c.onde == Abaixo)
                EXPECT_GT(barra->value(), 0);
            else
                EXPECT_EQ(onde(), c.onde) << barra->value() << " of " << barra->maximum();
        }
        // Down to the page's end, then on to the next page's top; back up to its end.
        int teclas = 0;
        // Continues from wherever the last Page Down stopped. The cap of 500 presses turns a key
        // that no longer scrolls into a failed check instead of an endless loop.
        while (onde() != Fim && teclas++ < 500)
            tecla(Qt::Key_Down);
        EXPECT_EQ(preview->pageNumber(), 1);
        tecla(Qt::Key_PageDown);
        EXPECT_EQ(preview->pageNumber(), 2);
        EXPECT_EQ(onde(), Topo);
        tecla(Qt::Key_Up);
        EXPECT_EQ(preview->pageNumber(), 1);
        EXPECT_EQ(onde(), Fim);
        EXPECT_EQ(form.pageIndicator(), QStringLiteral("Página 1/2"));
        saveScreen(form, QStringLiteral("PreviewTest"), QStringLiteral("fim_da_pagina"));
        form.reject();
    });
    ShowPreview(r.report);
}

} // namespace
