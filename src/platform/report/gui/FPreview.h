#pragma once
// The print preview window "Visualizar Impressão" and the preview host that
// shows it (install it once at start-up with InstallPreviewWindow()).
//
// States: preparing (Print disabled, close refused, the pages already produced
// can be browsed) -> ready (Print enabled, close allowed) or block complete
// (Print and ProximasPaginas enabled) -> preparing the next block -> ... ->
// closing (every handler inert) -> released when ShowPreview returns.
// The preparation starts 100 ms after the window is shown; a report without
// pages closes the window by itself. Errors of the run or of printing are shown
// in a message box; the window stays open.
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/report/ReportPreview.h"
#include "platform/ui/TrabalhoProprio.h"

class QLabel;
class QToolButton;
class Report;
class ReportPages;
class ReportPreviewWidget;

namespace Ui {
class TFoPreview;
}

class TFoPreview : public QDialog {
    Q_OBJECT
public:
    explicit TFoPreview(QWidget *parent = nullptr);
    ~TFoPreview() override;

    void setReport(Report *report);
    Report *report() const { return report_; }

    // The preview side of the protocol (see ReportPreview.h).
    void AttachPreviewPrinter(Report &report);
    void EnableNextPages();
    void SetNextPagesHandler(std::function<void()> handler) { nextBlock_ = std::move(handler); }

    // Handlers (also the buttons' and keys' slots).
    void FirstPageClick();
    void PreviousPageClick();
    void NextPageClick();
    void LastPageClick();
    // The keys' scrolling: `pixels` down (negative: up), on to the next or
    // previous page at the page's edge.
    void Rola(int pixels);
    void PrintClick();
    void ProximasPaginasClick();
    void ToolButton2Click();
    void AtualizaPagina();

    bool isClosing() const { return closing_; }
    bool isPreparing() const { return preparing_; }
    bool isBlockPending() const { return blockPending_; }
    ReportPreviewWidget *preview() const;
    QString pageIndicator() const;
    QToolButton *button(const QString &name) const;

    // Whether a close request is accepted now (lets pending messages run first).
    bool FormCloseQuery();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Timer1Timer();
    void runGuarded(const std::function<void()> &step);
    void closeNow();

    std::unique_ptr<Ui::TFoPreview> ui_;
    QLabel *panel0_ = nullptr;
    QLabel *panel1_ = nullptr;
    QTimer timer1_;
    Report *report_ = nullptr;
    bool closing_ = false;
    bool preparing_ = false;
    bool blockPending_ = false;
    bool forceClose_ = false;
    bool imprimePendente_ = false; // Ctrl+M typed before the pages were made
    TrabalhoProprio::Vespera vespera_; // shown, its pages not begun
    std::function<void()> nextBlock_;
};

// Shows reports in TFoPreview; one preview at a time.
class QtPreviewHost : public PreviewHost {
public:
    void showPreview(Report &report) override;
    void attachPrinter(Report &report) override;
    void enableNextPages() override;
    void setNextPagesHandler(std::function<void()> handler) override;

    // The window being shown (nullptr when none).
    static TFoPreview *current();
};

// Makes the preview window the program's preview host.
void InstallPreviewWindow();
