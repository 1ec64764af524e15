/*
 * Shows a report in a modal window while its pages are still being made. Showing the window starts
 * a timer, whose tick runs the report's prepare(); the report calls back through QtPreviewHost to
 * attach its pages and to announce a further block. Page buttons and keys then move through the
 * pages, and printing goes through the print dialog to PrintReportPages(). The flags preparing_
 * and closing_, together with the enabled state of the Print button, decide what the window
 * accepts at any moment.
 */
#include "platform/report/gui/FPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <utility>

#include "platform/os/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/gui/FImprimir.h"
#include "platform/report/gui/ReportPreviewWidget.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TrabalhoProprio.h"
#include "ui_FPreview.h"
#include "platform/os/ErroSistema.h"

// Kept outside the unnamed namespace because Q_INIT_RESOURCE does not work inside a namespace.
static void initPreviewResources()
{
    Q_INIT_RESOURCE(Preview);
}

namespace {

// The open preview, through which the host's calls reach the window; it turns null by itself if
// the window is destroyed.
QPointer<TFoPreview> g_preview;

// House colours of the preview (background, frame, status text).
const char *kStyle = "QDialog#FoPreview, QFrame#ToolBar, QStatusBar#StatusBar { background: rgb(223, 232, 237); }"
                     "QFrame#ToolBar { border-bottom: 1px solid rgb(185, 208, 222); }"
                     "QStatusBar#StatusBar { border-top: 1px solid rgb(185, 208, 222); }"
                     "QStatusBar#StatusBar QLabel { color: rgb(82, 82, 82); }"
                     "QStatusBar::item { border: none; }";

} // namespace

TFoPreview::TFoPreview(QWidget *parent) : QDialog(parent), ui_(std::make_unique<Ui::TFoPreview>())
{
    initPreviewResources();
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FoPreview"));
    setStyleSheet(QString::fromLatin1(kStyle));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The window reads its keys itself (pages, scrolling, print, close): its
    // tool buttons take none, so the window has the keyboard when it opens.
    setFocusPolicy(Qt::StrongFocus);

    panel0_ = new QLabel(QStringLiteral("Página 1/1"), ui_->StatusBar);
    panel0_->setMinimumWidth(100);
    panel1_ = new QLabel(ui_->StatusBar);
    panel1_->setMinimumWidth(50);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    for (QLabel *panel : {panel0_, panel1_})
        panel->setFont(arial);
    ui_->StatusBar->addWidget(panel0_);
    ui_->StatusBar->addWidget(panel1_);

    timer1_.setParent(this); // found by name, as the preview's own, by a test's probe
    timer1_.setObjectName(QStringLiteral("Timer1"));
    // Long enough for the window to be shown before the pages are made. The timer repeats, so
    // Timer1Timer() has to stop it.
    timer1_.setInterval(100);
    timer1_.setSingleShot(false);
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });

    ui_->QRPreview->zoomToWidth();
    connect(ui_->ZoomFit, &QToolButton::clicked, this, [this] {
        if (!closing_)
            ui_->QRPreview->zoomToFit();
    });
    connect(ui_->Zoom100, &QToolButton::clicked, this, [this] {
        if (!closing_)
            ui_->QRPreview->setZoom(100);
    });
    connect(ui_->ZoomToWidth, &QToolButton::clicked, this, [this] {
        if (!closing_)
            ui_->QRPreview->zoomToWidth();
    });
    connect(ui_->FirstPage, &QToolButton::clicked, this, [this] { FirstPageClick(); });
    connect(ui_->PreviousPage, &QToolButton::clicked, this, [this] { PreviousPageClick(); });
    connect(ui_->NextPage, &QToolButton::clicked, this, [this] { NextPageClick(); });
    connect(ui_->LastPage, &QToolButton::clicked, this, [this] { LastPageClick(); });
    connect(ui_->Print, &QToolButton::clicked, this, [this] { PrintClick(); });
    connect(ui_->ProximasPaginas, &QToolButton::clicked, this, [this] { ProximasPaginasClick(); });
    connect(ui_->ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(ui_->QRPreview, &ReportPreviewWidget::pageAvailable, this, [this] { AtualizaPagina(); });
    AtualizaPagina();
}

TFoPreview::~TFoPreview()
{
    // The widget lets go of the pages while it still exists, before the form's parts are
    // destroyed.
    ui_->QRPreview->setPages(nullptr);
}

void TFoPreview::setReport(Report *report)
{
    report_ = report;
    closing_ = false;
    imprimePendente_ = false;
    blockPending_ = false;
}

ReportPreviewWidget *TFoPreview::preview() const
{
    return ui_->QRPreview;
}

QString TFoPreview::pageIndicator() const
{
    return panel0_->text();
}

QToolButton *TFoPreview::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

void TFoPreview::AttachPreviewPrinter(Report &report)
{
    ui_->QRPreview->setPages(report.pages());
    // The second panel follows the run's progress while pages are produced.
    if (report.pages() && report.showProgress()) {
        // With panel1_ as context the connection ends with the panel. The text is emptied when
        // progress arrives outside a run, so no stale percentage remains.
        connect(report.pages().get(), &ReportPages::progressChanged, panel1_,
                [this](int percent) { panel1_->setText(preparing_ ? QStringLiteral("%1%").arg(percent) : QString()); });
    }
    AtualizaPagina();
}

void TFoPreview::EnableNextPages()
{
    // Comes from the data handler while the block is still being made: Print is enabled from here
    // on although preparing_ is still true.
    blockPending_ = true;
    ui_->Print->setEnabled(true);
    ui_->ProximasPaginas->setEnabled(true);
}

void TFoPreview::runGuarded(const std::function<void()> &step)
{
    // While it makes pages, the preview's own buttons and the keys typed
    // once it is on the screen reach it (Ctrl+M waits for the pages).
    struct Janela {
        Report *report;
        QWidget *anterior;
        // Gives the report its former idle window back on every way out. The catch blocks below
        // run before this, so an error message is still shown with the preview as idle window.
        ~Janela()
        {
            if (report)
                report->idleWindow = anterior;
        }
    } janela{report_, report_ ? report_->idleWindow : nullptr};
    if (report_)
        report_->idleWindow = this;
    // Nothing thrown by the step may leave this function: it is called from Qt slots, and
    // exceptions must not pass through Qt's event loop.
    try {
        step();
    } catch (const ReportError &e) {
        MessageService::instance().show(e.text(), QStringLiteral("Erro"), MessageService::IconError);
    } catch (const std::exception &e) {
        MessageService::instance().show(errosistema::TextoExcecao(e), QStringLiteral("Erro"), MessageService::IconError);
    } catch (...) {
        MessageService::instance().show(QStringLiteral("Erro inesperado na preparação do relatório."), QStringLiteral("Erro"),
                                        MessageService::IconError);
    }
}

void TFoPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A disabled Print button means the pages are not made yet, so showing the window again later
    // does not start a second run. The run itself waits for the timer, since prepare() here would
    // hold up the show event.
    if (report_ && !preparing_ && !ui_->Print->isEnabled()) {
        // Its pages are its work from now: the keys typed ahead of them
        // (an Esc behind the command that opened it) reach it once they
        // are made, when it can close.
        vespera_.Abre(this);
        timer1_.start();
    }
}

void TFoPreview::Timer1Timer()
{
    // Stopped first, or a later tick would call prepare() again.
    timer1_.stop();
    vespera_.Fecha(); // the making goes on as the work itself
    if (!report_ || closing_)
        return;
    // While this is set FormCloseQuery() refuses to close, so the window outlasts the run that is
    // using it.
    preparing_ = true;
    runGuarded([this] { report_->prepare(); });
    preparing_ = false;
    panel1_->clear();
    ui_->Print->setEnabled(true);
    AtualizaPagina();
    // No page at all, also after an error before the first one: there is nothing to show, so the
    // window closes without asking. When some pages were made before an error, they stay on view.
    if (ui_->QRPreview->availablePages() == 0) {
        imprimePendente_ = false;
        closeNow();
        return;
    }
    if (isMinimized())
        showMaximized();
    // The flag is cleared before printing, so a print key typed ahead prints once.
    if (std::exchange(imprimePendente_, false))
        PrintClick();
}

void TFoPreview::AtualizaPagina()
{
    ReportPreviewWidget *preview = ui_->QRPreview;
    if (closing_ && !preview->pages())
        return;
    const int available = preview->availablePages();
    if (isMinimized() && available >= 1)
        showMaximized();
    // The number is set again and then read back, so the indicator and buttons follow what the
    // widget settled on. On page 3 of 3 only First and Previous are enabled; on page 1 of 1 none
    // of the four is.
    preview->setPageNumber(preview->pageNumber());
    const int page = preview->pageNumber();
    panel0_->setText(QStringLiteral("Página %1/%2").arg(page).arg(available));
    ui_->FirstPage->setEnabled(page > 1);
    ui_->PreviousPage->setEnabled(page > 1);
    ui_->NextPage->setEnabled(page < available);
    ui_->LastPage->setEnabled(page < available);
}

void TFoPreview::FirstPageClick()
{
    if (closing_)
        return;
    ui_->QRPreview->setPageNumber(1);
    AtualizaPagina();
}

void TFoPreview::PreviousPageClick()
{
    if (closing_)
        return;
    // On page 1 the number stays, and only the indicator and buttons are refreshed.
    if (ui_->QRPreview->pageNumber() > 1)
        ui_->QRPreview->setPageNumber(ui_->QRPreview->pageNumber() - 1);
    AtualizaPagina();
}

void TFoPreview::NextPageClick()
{
    if (closing_)
        return;
    if (ui_->QRPreview->pageNumber() < ui_->QRPreview->availablePages())
        ui_->QRPreview->setPageNumber(ui_->QRPreview->pageNumber() + 1);
    AtualizaPagina();
}

void TFoPreview::Rola(int pixels)
{
    // A page taller than the window is read down to its end before the
    // next one comes, and up to its top before the previous one, which
    // then shows its end.
    ReportPreviewWidget *preview = ui_->QRPreview;
    // A true answer means the key was used up by scrolling within the page. Otherwise the page
    // turns: a positive step at the end of page 2 of 5 shows page 3, a negative one at its top
    // shows the end of page 1.
    if (closing_ || preview->scrollPage(pixels))
        return;
    const int pagina = preview->pageNumber();
    if (pixels > 0 && pagina < preview->availablePages()) {
        NextPageClick();
    } else if (pixels < 0 && pagina > 1) {
        // The page must change before the scroll, or the page being left would be scrolled
        // instead.
        PreviousPageClick();
        preview->scrollToBottom();
    }
}

void TFoPreview::LastPageClick()
{
    if (closing_)
        return;
    ui_->QRPreview->setPageNumber(ui_->QRPreview->availablePages());
    AtualizaPagina();
}

void TFoPreview::PrintClick()
{
    if (closing_ || !ui_->Print->isEnabled())
        return;
    // Own shared pointer: the pages stay alive through the dialog and the printing, even if the
    // widget is given others meanwhile.
    const std::shared_ptr<ReportPages> pages = ui_->QRPreview->pages();
    if (!pages || pages->availablePages() == 0)
        return;
    TFoImprimir dialog(this);
    Printers &printers = Printers::instance();
    dialog.setPrinters(printers.installedPrinters(), printers.currentPrinter());
    dialog.setPages(pages->availablePages(), ui_->QRPreview->pageNumber());
    // The dialog runs its own event loop, so closing_ is tested again after it.
    if (dialog.exec() != QDialog::Accepted || closing_)
        return;
    // Errors of the switch and of the printing are shown; the preview stays open.
    runGuarded([&] {
        const QString printer = dialog.printer();
        if (printer != printers.currentPrinter()) {
            // The list is read again because a printer may have gone while the dialog was open.
            // The new choice is made current before printing and is not switched back, even when
            // the printing fails.
            if (!printers.installedPrinters().contains(printer))
                throw ReportError(QStringLiteral("A impressora ") + printer + QStringLiteral(" não está instalada."));
            printers.setCurrentPrinter(printer);
        }
        const int from = dialog.fromPage();
        const int to = dialog.toPage();
        pages->setFirstPage(from);
        pages->setLastPage(to);
        // The result is not needed: false only says that the user gave no PDF file name, which
        // calls for no message.
        PrintReportPages(*pages, from, to, printer, report_ ? report_->title() : QString());
    });
}

void TFoPreview::ProximasPaginasClick()
{
    if (closing_ || !blockPending_ || !nextBlock_ || !report_)
        return;
    ui_->QRPreview->setPageNumber(1);
    // Cleared before the next block runs, because that run calls EnableNextPages() if still more
    // follows. Of a report in three blocks, the first two set the flag and the third leaves it
    // false, with the button disabled.
    blockPending_ = false;
    ui_->Print->setEnabled(false);
    ui_->ProximasPaginas->setEnabled(false);
    // The widget shares the pages with the report, so both must let go before the old block's
    // memory can be freed and the next one starts.
    ui_->QRPreview->setPages(nullptr);
    report_->releasePages();
    AtualizaPagina();
    preparing_ = true;
    runGuarded(nextBlock_);
    preparing_ = false;
    panel1_->clear();
    ui_->Print->setEnabled(true);
    AtualizaPagina();
}

void TFoPreview::ToolButton2Click()
{
    // Cancel comes first because close() is refused during a run: the click then only asks the run
    // to stop, and the window stays until it has ended.
    if (report_)
        report_->cancel();
    close();
}

bool TFoPreview::FormCloseQuery()
{
    // The window may be destroyed during Processa(), so no member is touched afterwards until this
    // pointer has been checked.
    QPointer<TFoPreview> self(this);
    TrabalhoProprio::Processa();
    if (!self)
        return false;
    // Print alone is not enough, since EnableNextPages() enables it before the run is over;
    // preparing_ covers that time.
    return !closing_ && ui_->Print->isEnabled() && !preparing_;
}

// Esc and the window's close button both arrive here, because QDialog turns them into reject().
// Returning without the base call keeps the window open.
void TFoPreview::reject()
{
    if (!forceClose_) {
        if (!FormCloseQuery())
            return;
        // Set before the base call, so that clicks and keys still arriving do nothing.
        closing_ = true;
    }
    QDialog::reject();
}

void TFoPreview::closeNow()
{
    // Calls the base reject() directly and so skips the question. forceClose_ lets a later
    // reject() through as well, which FormCloseQuery() would refuse because closing_ is set.
    closing_ = true;
    forceClose_ = true;
    QDialog::reject();
}

void TFoPreview::keyPressEvent(QKeyEvent *event)
{
    // Keys are swallowed once the window is closing, so they neither act here nor travel on to the
    // parent.
    if (closing_) {
        event->accept();
        return;
    }
    // Alt turns a page or screen step into a jump: Alt+PageUp and Alt+Left go to the first page,
    // Alt+PageDown and Alt+Right to the last.
    const bool alt = event->modifiers() & Qt::AltModifier;
    ReportPreviewWidget *preview = ui_->QRPreview;
    // The desktop's print key (Ctrl+P) prints as Ctrl+M does.
    const bool imprime = event->matches(QKeySequence::Print)
                         || (event->key() == Qt::Key_M && (event->modifiers() & Qt::ControlModifier));
    if (imprime) {
        // Typed as the preview shows, before its pages are made: printed
        // once they are, as a clerk typing ahead expects.
        if (report_ && !ui_->Print->isEnabled() && (timer1_.isActive() || preparing_))
            imprimePendente_ = true;
        else
            PrintClick();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_PageUp:
        // Negative steps move towards the top of the page, positive ones towards its end.
        alt ? FirstPageClick() : Rola(-preview->screenStep());
        break;
    case Qt::Key_Left:
        alt ? FirstPageClick() : PreviousPageClick();
        break;
    case Qt::Key_Up:
        Rola(-preview->lineStep());
        break;
    // Home and End change the page first and then scroll, so the scroll applies to the page
    // arrived at.
    case Qt::Key_Home:
        FirstPageClick();
        preview->scrollToTop();
        break;
    case Qt::Key_PageDown:
        alt ? LastPageClick() : Rola(preview->screenStep());
        break;
    case Qt::Key_Right:
        alt ? LastPageClick() : NextPageClick();
        break;
    case Qt::Key_Down:
        Rola(preview->lineStep());
        break;
    case Qt::Key_End:
        LastPageClick();
        preview->scrollToBottom();
        break;
    // Keys not handled here, Esc among them, go to QDialog; Esc comes back as reject(). The return
    // leaves accepting the event to the base class.
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

// --- host ------------------------------------------------------------------------

TFoPreview *QtPreviewHost::current()
{
    return g_preview.data();
}

void QtPreviewHost::showPreview(Report &report)
{
    if (g_preview)
        return; // one preview at a time
    TFoPreview form(QApplication::activeWindow());
    // Set before exec(), because the timer runs prepare() inside it and the report's calls find
    // the window through this pointer.
    g_preview = &form;
    form.setReport(&report);
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
    // The report outlives this local form, so the widget and the report both drop the pages once
    // the preview is closed.
    form.preview()->setPages(nullptr);
    report.releasePages();
    g_preview = nullptr;
}

void QtPreviewHost::attachPrinter(Report &report)
{
    // Without an open preview this call, like the two below, does nothing.
    if (g_preview)
        g_preview->AttachPreviewPrinter(report);
}

void QtPreviewHost::enableNextPages()
{
    if (g_preview)
        g_preview->EnableNextPages();
}

void QtPreviewHost::setNextPagesHandler(std::function<void()> handler)
{
    // The handler is kept for ProximasPaginasClick(), which runs it when the user asks for the
    // next block.
    if (g_preview)
        g_preview->SetNextPagesHandler(std::move(handler));
}

void InstallPreviewWindow()
{
    // Static because setInstance() keeps only the pointer: the host has to exist as long as
    // previews can be asked for.
    static QtPreviewHost host;
    PreviewHost::setInstance(&host);
}
