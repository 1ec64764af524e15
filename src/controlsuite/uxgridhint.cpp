// The hint of the data-aware grid: a cell whose text does not fit shows it
// whole in a small window over the cell while the pointer rests there.
#include "controlsuite/uxgridhint.h"

#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include "controlsuite/Uxdbigrd.h"

TuxGridHintWindow::TuxGridHintWindow(QWidget *owner, TField *field)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), field_(field)
{
    // The window must not take activation, or keys typed in the grid would go astray when a hint
    // appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setPalette(QToolTip::palette());
    setFont(owner->font());
}

void TuxGridHintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(Qt::black);
    // A one-pixel outline of a QRect reaches one pixel past its width and height, so both are
    // reduced to keep the border inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::ToolTipText));
    const QRect r = rect().adjusted(1 + 2, 2, -2, 0);
    p.drawText(r, int(alignment_) | Qt::AlignTop | (wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine), text_);
}

// --- The grid: when the hint shows and goes -----------------------------------

void TuxCustomDBGrid::HideCellHint()
{
    // hintCol_ and hintRow_ are left alone, so a hint that timed out does not reopen while the
    // pointer stays on its cell. The pointer is cleared at once although deleteLater() destroys
    // the window later.
    hintTicks_ = 0;
    if (hintWindow_) {
        hintWindow_->hide();
        hintWindow_->deleteLater();
        hintWindow_ = nullptr;
    }
    if (hintTimer_)
        hintTimer_->stop();
}

void TuxCustomDBGrid::HintStep(int x, int y)
{
    const TGridCoord cell = MouseCoord(x, y);
    if (!HasOption(dgShowCellHint) || !dataLink_->Active() || (cell.X == hintCol_ && cell.Y == hintRow_))
        return;
    QRect r = CellRect(cell.X, cell.Y);
    // The cell is remembered before the tests below, so one that needs no hint is not measured
    // again at each mouse move over it.
    hintCol_ = cell.X;
    hintRow_ = cell.Y;
    HideCellHint();
    if (cell.X < 0)
        return;
    // The current cell's editor or embedded control covers it: a hint would hide what is typed.
    if (cell.X == Col() && cell.Y == Row() &&
        ((InplaceEditor() && InplaceEditor()->isVisible()) || CellControlShown()))
        return;
    if (cell.Y < titleRowCount_ || cell.X < indicatorColCount_)
        return;
    const int dataCol = DataColOf(cell.X);
    TField *f = Fields(dataCol);
    QString text;
    dataLink_->ReadBufferRecord(DataRowOf(cell.Y), [&] {
        if (f && f->IsBlob() && f->DataType() != ftMemo)
            return; // only memo blobs have a text
        // The flag is cleared before GetCellText() and read again further down, where it decides
        // whether a number is right-aligned.
        cellTextFromControl_ = false;
        text = GetCellText(dataCol);
    });
    if (text.isEmpty())
        return;
    QFont measureFont = font();
    QColor brush = palette().color(QPalette::Base), textColor = palette().color(QPalette::Text);
    if (OnCalcCellColors)
        OnCalcCellColors(f, 0, false, measureFont, brush, textColor);
    const QFontMetrics fm(measureFont);
    const int flags = HasOption(dgWordWrap) ? Qt::TextWordWrap : Qt::TextSingleLine;
    // The text is measured as it would be laid out in the cell. A cell 100 pixels wide wraps at
    // 96, and the text fits when it is at most 98 wide and no taller than the cell.
    const QRect measured = fm.boundingRect(QRect(0, 0, std::max(1, r.width() - 4), 0), flags, text);
    if (measured.height() <= r.height() && measured.width() < r.width() - 1)
        return; // the text fits
    hintWindow_ = new TuxGridHintWindow(this, f);
    hintWindow_->setFont(measureFont);
    if (!hintTimer_) {
        hintTimer_ = new QTimer(this);
        hintTimer_->setInterval(250);
        connect(hintTimer_, &QTimer::timeout, this, [this] { Guarded([this] { HintTimerTick(); }); });
    }
    hintTimer_->start();
    hintWindow_->SetAlignment(f && f->IsNumeric() && !cellTextFromControl_ ? Qt::AlignRight : Qt::AlignLeft);
    bool doDefault = true, wordWrap = true;
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    int maxHeight = r.height() - 2, maxWidth = screen.width();
    const int originalMaxHeight = maxHeight;
    hintWindow_->SetText(text);
    // The handler can change the wrapping and the limits, or clear doDefault. In that case nothing
    // below places or shows the window, though the timer already runs and will still remove it.
    if (OnCreateHintWindow)
        OnCreateHintWindow(hintWindow_, f, r, wordWrap, maxWidth, maxHeight, doDefault);
    hintWindow_->SetWordWrap(wordWrap);
    maxWidth = std::max(r.width() - 4, maxWidth);
    if (!doDefault)
        return;
    r.setBottom(r.bottom() - 2);
    const QFontMetrics hm(hintWindow_->font());
    const QRect full = hm.boundingRect(QRect(0, 0, maxWidth, maxHeight),
                                       wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine, text);
    const int w = std::min(full.width(), maxWidth);
    const int h = std::min(full.height(), maxHeight);
    // The window keeps about the cell's height unless the handler changed maxHeight; then it grows
    // to the text's height when that is larger.
    if (maxHeight != originalMaxHeight)
        r.setBottom(std::max(r.top() + h, r.bottom()));
    if (hintWindow_->Alignment() & (Qt::AlignRight | Qt::AlignHCenter)) {
        // Right-aligned and centred hints keep the right edge and grow leftwards. With a right
        // edge at 279 and text 120 wide, the left becomes 279 + 1 - 120 - 8 = 152.
        r.setLeft(r.right() + 1 - w - 8);
    } else if (maxWidth >= r.left() + w + 8) {
        r.setRight(r.left() + w + 8 - 1);
    } else if (screen.width() < r.left() + w + 8) {
        r.setLeft(r.right() + 1 - w - 8);
    } else {
        r.setRight(r.left() + full.width() + 8 - 1);
    }
    r.translate(0, -1);
    hintWindow_->setGeometry(QRect(viewport()->mapToGlobal(r.topLeft()), r.size()));
    hintWindow_->show();
}

void TuxCustomDBGrid::HintTimerTick()
{
    if (!hintWindow_)
        return;
    const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    // One pixel is added on each side so that the grid line beside the cell still counts as the
    // cell.
    const QRect cell = CellRect(hintCol_, hintRow_).adjusted(-1, -1, 1, 1);
    if (cell.contains(pos) && viewport()->rect().contains(pos)) {
        ++hintTicks_;
        // The limit is max(10, 16) = 16 ticks, so the hint goes at the 17th, after about 17 * 250
        // = 4250 ms.
        if (hintTicks_ > std::max(2500 / 250, 16))
            HideCellHint();
    } else {
        HideCellHint();
        // Leaving the cell forgets it, so coming back can show the hint again.
        hintCol_ = hintRow_ = 0;
    }
}
