#pragma once
// The print preview, as the report forms see it. One preview at a time: the
// program installs the preview window's host (gui/FPreview) at start-up; the
// report forms stay free of widgets and call these functions.
//
// The protocol, from a report form's side:
//   1. the run function sets the form's preview flag and calls ShowPreview;
//   2. the report's beforePrint, when the flag is set, clears it and calls
//      AttachPreviewPrinter, and, for a report that can exceed a block,
//      SetNextPagesHandler with its "next block" method;
//   3. the data handler, once report.pageCount() has reached ReportBlockPages(),
//      answers "no more" (keeping its cursor on the record not yet printed) and
//      calls EnableNextPages. The page count includes the page being produced,
//      so the block's last page holds what was placed on it so far; a form that
//      wants that page full also tests report.currentY();
//   4. when the user asks for the next pages, the preview frees the report's
//      pages and calls the handler, which sets the preview flag again and runs
//      prepare(): the next block starts on fresh pages numbered from 1.
// AttachPreviewPrinter, EnableNextPages and SetNextPagesHandler act on the
// preview being shown; a report printed directly must not call them.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Report;
class ReportPages;

// Pages per block of a long report.
int ReportBlockPages();
// Tests make blocks small; 0 restores the program's 500.
void SetReportBlockPages(int pages);

class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    // Shows the report modally; returns when the preview is closed.
    virtual void showPreview(Report &report) = 0;
    virtual void attachPrinter(Report &report) = 0;
    virtual void enableNextPages() = 0;
    virtual void setNextPagesHandler(std::function<void()> handler) = 0;

    static PreviewHost &instance();
    static void setInstance(PreviewHost *host); // not owned; nullptr goes back to the recording host
};

// The host without a screen (engines, tools, tests of report forms): prepares
// the report and, while a block is pending and a handler is set, asks for the
// next block at once, keeping every block's pages.
class RecordingPreviewHost : public PreviewHost {
public:
    std::vector<std::shared_ptr<ReportPages>> blocks; // of the last preview, in order
    int previews = 0;                                 // ShowPreview calls
    bool attached = false;                            // AttachPreviewPrinter ran in the last preview
    int maxBlocks = 1000;

    void showPreview(Report &report) override;
    void attachPrinter(Report &report) override;
    void enableNextPages() override { pending_ = true; }
    void setNextPagesHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // Every page text of every block, in order.
    std::vector<QString> pageTexts() const;

private:
    Report *report_ = nullptr;
    bool pending_ = false;
    std::function<void()> handler_;
};

// Installs a host for the guard's lifetime.
class ScopedPreviewHost {
public:
    explicit ScopedPreviewHost(PreviewHost *host);
    ~ScopedPreviewHost();
    ScopedPreviewHost(const ScopedPreviewHost &) = delete;
    ScopedPreviewHost &operator=(const ScopedPreviewHost &) = delete;

private:
    PreviewHost *previous_;
};

void ShowPreview(Report &report);
void AttachPreviewPrinter(Report &report);
void EnableNextPages();
void SetNextPagesHandler(std::function<void()> handler);
