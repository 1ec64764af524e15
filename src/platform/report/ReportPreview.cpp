/*
 * Forwards the report forms' free preview calls to the installed host, or to a built-in recording
 * host while g_host is null. The recording host's showPreview() runs the first block itself, and
 * the handler it was given during that run produces the following ones. The host pointer and the
 * block size are plain shared variables without a lock.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPages.h"

namespace {
PreviewHost *g_host = nullptr;
int g_blockPages = 500;
} // namespace

int ReportBlockPages()
{
    return g_blockPages;
}

void SetReportBlockPages(int pages)
{
    g_blockPages = pages > 0 ? pages : 500;
}

PreviewHost &PreviewHost::instance()
{
    static RecordingPreviewHost recording;
    return g_host ? *g_host : recording;
}

void PreviewHost::setInstance(PreviewHost *host)
{
    g_host = host;
}

void RecordingPreviewHost::showPreview(Report &report)
{
    ++previews;
    blocks.clear();
    attached = false;
    report_ = &report;
    pending_ = false;
    handler_ = nullptr;
    // Clears report_ on every way out, also when prepare() or the handler throws.
    struct Done {
        Report *&report;
        ~Done() { report = nullptr; }
    } done{report_};

    report.prepare();
    while (true) {
        if (report.pages())
            blocks.push_back(report.pages());
        if (!pending_ || !handler_ || int(blocks.size()) >= maxBlocks)
            break;
        // Cleared before the handler runs, because that run sets it again when yet another block
        // follows. The finished pages survive releasePages() through the shared pointer in blocks.
        pending_ = false;
        report.releasePages();
        handler_();
    }
}

void RecordingPreviewHost::attachPrinter(Report &)
{
    attached = true;
}

std::vector<QString> RecordingPreviewHost::pageTexts() const
{
    std::vector<QString> texts;
    for (const auto &block : blocks) {
        for (int i = 0; i < block->availablePages(); ++i)
            texts.push_back(block->pageText(i));
    }
    return texts;
}

// previous_ takes g_host itself, so a null (the recording host) is restored as null; nested guards
// must end in reverse order.
ScopedPreviewHost::ScopedPreviewHost(PreviewHost *host) : previous_(g_host)
{
    PreviewHost::setInstance(host);
}

ScopedPreviewHost::~ScopedPreviewHost()
{
    PreviewHost::setInstance(previous_);
}

void ShowPreview(Report &report)
{
    PreviewHost::instance().showPreview(report);
}

void AttachPreviewPrinter(Report &report)
{
    PreviewHost::instance().attachPrinter(report);
}

void EnableNextPages()
{
    PreviewHost::instance().enableNextPages();
}

void SetNextPagesHandler(std::function<void()> handler)
{
    PreviewHost::instance().setNextPagesHandler(std::move(handler));
}
