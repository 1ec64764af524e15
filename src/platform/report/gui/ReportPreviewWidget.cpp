/*
 * Draws one page of a ReportPages object into a scroll area and keeps zoom, scroll ranges and
 * painting in step. A change of pages, page number, zoom or window size goes through
 * updateScrollBars(); paintEvent() then takes the page's position from the scroll bars and its
 * size from scale(). Page numbers are 1-based here and become 0-based indexes where ReportPages is
 * asked for a page. While the report is still running, pageAvailable refreshes the view and is
 * passed on to outside listeners.
 */
#include "platform/report/gui/ReportPreviewWidget.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/report/ReportPages.h"

namespace {
constexpr int kGap = 12; // grey border around the page
// A4, 210 x 297 mm, at 96 pixels per inch: 210 / 25.4 * 96 = 793.7.
const QSizeF kA4(793.7, 1122.5);
} // namespace

ReportPreviewWidget::ReportPreviewWidget(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

ReportPreviewWidget::~ReportPreviewWidget() = default;

void ReportPreviewWidget::setPages(std::shared_ptr<ReportPages> pages)
{
    // Without this the old pages would go on repainting and signalling through this widget.
    if (connection_)
        disconnect(connection_);
    pages_ = std::move(pages);
    if (pages_) {
        connection_ = connect(pages_.get(), &ReportPages::pageAvailable, this, [this](int available) {
            if (available == pageNumber_ || available == 1) {
                updateScrollBars();
                viewport()->update();
            }
            emit pageAvailable(available);
        });
    }
    // Clamps the kept number to the new pages: page 7 becomes 1 when nothing has been produced
    // yet. An unchanged number returns early there, so the bars and the repaint are done here as
    // well.
    setPageNumber(pageNumber_);
    updateScrollBars();
    viewport()->update();
}

int ReportPreviewWidget::availablePages() const
{
    return pages_ ? pages_->availablePages() : 0;
}

void ReportPreviewWidget::setPageNumber(int page)
{
    // The inner max keeps the upper bound at 1 without pages; std::clamp needs its bounds in
    // order.
    page = std::clamp(page, 1, std::max(1, availablePages()));
    if (page == pageNumber_)
        return;
    pageNumber_ = page;
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

void ReportPreviewWidget::setZoom(int percent)
{
    mode_ = ZoomPercent;
    zoom_ = std::clamp(percent, 10, 800);
    updateScrollBars();
    viewport()->update();
}

void ReportPreviewWidget::zoomToFit()
{
    mode_ = ZoomWholePage;
    updateScrollBars();
    viewport()->update();
}

void ReportPreviewWidget::zoomToWidth()
{
    mode_ = ZoomPageWidth;
    updateScrollBars();
    viewport()->update();
}

// The scroll bar clamps the value to its range, so an unchanged value means the edge. With a
// maximum of 1000, 20 pixels from 990 move 10 and give true; the next call gives false.
bool ReportPreviewWidget::scrollPage(int pixels)
{
    QScrollBar *barra = verticalScrollBar();
    const int antes = barra->value();
    barra->setValue(antes + pixels);
    return barra->value() != antes;
}

void ReportPreviewWidget::scrollToTop()
{
    verticalScrollBar()->setValue(0);
}

void ReportPreviewWidget::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int ReportPreviewWidget::lineStep() const
{
    return verticalScrollBar()->singleStep();
}

int ReportPreviewWidget::screenStep() const
{
    return verticalScrollBar()->pageStep();
}

QSizeF ReportPreviewWidget::pageSizeShown() const
{
    if (pages_ && pageNumber_ <= pages_->availablePages())
        return pages_->page(pageNumber_ - 1).size;
    return kA4;
}

// The floor of 0.05 keeps the factor positive when the viewport is no larger than the two borders.
qreal ReportPreviewWidget::scale() const
{
    const QSizeF page = pageSizeShown();
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    switch (mode_) {
    case ZoomWholePage:
        return std::max(0.05, std::min(room.width() / page.width(), room.height() / page.height()));
    case ZoomPageWidth:
        return std::max(0.05, room.width() / page.width());
    case ZoomPercent:
        break;
    }
    return zoom_ / 100.0;
}

void ReportPreviewWidget::updateScrollBars()
{
    // The fitted modes store their result so that zoom() reports it; in ZoomPercent zoom_ is the
    // input of scale() and stays as set.
    if (mode_ != ZoomPercent)
        zoom_ = qRound(scale() * 100);
    const QSizeF shown = pageSizeShown() * scale() + QSizeF(2 * kGap, 2 * kGap);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, int(shown.width()) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, int(shown.height()) - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void ReportPreviewWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportPreviewWidget::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Mid));
    const qreal s = scale();
    const QSizeF size = pageSizeShown() * s;
    qreal left = kGap - horizontalScrollBar()->value();
    if (size.width() + 2 * kGap < viewport()->width())
        left = (viewport()->width() - size.width()) / 2;
    const qreal top = kGap - verticalScrollBar()->value();
    const QRectF page(left, top, size.width(), size.height());

    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 70));
    painter.fillRect(page, Qt::white);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(page.adjusted(-0.5, -0.5, 0.5, 0.5));
    // Until the page exists, the empty white sheet is what shows.
    if (!pages_ || pageNumber_ > pages_->availablePages())
        return;
    painter.save();
    painter.setClipRect(page);
    painter.translate(page.topLeft());
    pages_->paintPage(painter, pageNumber_ - 1, s);
    painter.restore();
}
