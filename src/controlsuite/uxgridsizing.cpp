// The data-aware grid's column sizing beyond the platform's: columns that
// share the client width in proportion, the indicator button over the
// corner, the height that ends on a whole row; and the suspension of
// repainting and the footer's refresh request.
#include "controlsuite/Uxdbigrd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxstr.h"
#include "controlsuite/uxibutton.h"

namespace {

// Holds a counter one higher for the length of a scope; the destructor lowers it again on every
// way out, an exception included.
struct Raise {
    int &n;
    explicit Raise(int &v) : n(v) { ++n; }
    ~Raise() { --n; }
};

} // namespace

// The two bits are stored inverted: bit 0 set means no horizontal line, bit 1 set means no
// highlight line. A table filled with zeros therefore stands for rows with both lines, and (true,
// false) stores 2. The table is allocated on the first call with a valid row; rows outside 0 to
// 255 are ignored, and the other six bits are kept.
void TuxColumn::SetLineFlags(int dataRow, bool horzLine, bool highlightLine)
{
    if (dataRow < 0 || dataRow >= 256)
        return;
    if (lineFlags_.empty())
        lineFlags_.assign(256, 0);
    unsigned char &b = lineFlags_[size_t(dataRow)];
    b = (b & ~3u) | (horzLine ? 0u : 1u) | (highlightLine ? 0u : 2u);
}

// --- Indicator button ---------------------------------------------------------

void TuxCustomDBGrid::SetIndicatorButton(TuxIButton *button)
{
    if (button == indicatorButton_)
        return;
    indicatorButton_ = button;
    if (button) {
        if (button->parentWidget() != this)
            button->setParent(this);
        // One pixel less than the button: a button 16 pixels wide gives an indicator width of 15.
        // Removing the button with null leaves the last width in force.
        indicatorWidth_ = std::max(1, button->width() - 1);
        button->show();
    }
    LayoutChanged();
}

void TuxCustomDBGrid::SetIndicatorWidth(int width)
{
    indicatorWidth_ = std::max(1, width);
}

void TuxCustomDBGrid::PlaceIndicatorButton()
{
    if (!indicatorButton_)
        return;
    indicatorButton_->setVisible(HasOption(dgIndicator) && HasOption(dgTitles));
    // The button is a child of the grid, not of the viewport, so the viewport's position is added
    // to its offsets; it must also be raised to stay above the viewport.
    indicatorButton_->move(viewport()->pos() + QPoint(indicatorButton_->Left(), indicatorButton_->Top()));
    indicatorButton_->raise();
}

// --- Redraw and footer ----------------------------------------------------------

void TuxCustomDBGrid::LockRedraw()
{
    if (!isVisible())
        return;
    // Locks nest: the first one switches the viewport's updates off, and the further ones only
    // count.
    if (redrawLock_++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void TuxCustomDBGrid::UnlockRedraw(bool invalidate)
{
    if (!isVisible() || redrawLock_ == 0)
        return;
    // An inner unlock ends here, so its invalidate argument has no effect; the outermost call
    // decides whether a repaint is requested.
    if (--redrawLock_ > 0)
        return;
    viewport()->setUpdatesEnabled(true);
    if (invalidate)
        viewport()->update();
}

// Calls OnUpdateFooter when the footer is marked dirty, when the master dataset has moved to
// another bookmark since the last look, or when the remembered row's bookmark is no longer valid.
// Nothing happens outside browse state or without an active dataset, and a dirty mark then stays
// for a later call.
void TuxCustomDBGrid::CheckFooterUpdate()
{
    if (!OnUpdateFooter || !DataSource() || DataSource()->State() != dsBrowse)
        return;
    TDataSet *ds = dataLink_->DataSet();
    if (!ds || !ds->Active())
        return;
    if (!footerDirty_) {
        if (TDataSource *master = uxMasterSourceOf(ds)) {
            TDataSet *mds = master->DataSet();
            if (mds && mds->Active()) {
                const TBookmark b = mds->GetBookmark();
                if (b != NullBookmark) {
                    footerDirty_ = b != footerBookmark_;
                    footerBookmark_ = b;
                }
            }
        }
    }
    if (!footerDirty_ && hasRowBookmark_ && rowBookmark_ != NullBookmark && !ds->BookmarkValid(rowBookmark_))
        footerDirty_ = true;
    if (footerDirty_) {
        // Cleared before the handler runs, so that a new request made inside it is kept for the
        // next check.
        footerDirty_ = false;
        OnUpdateFooter();
    }
}

// --- Proportional columns -------------------------------------------------------

void TuxCustomDBGrid::SetSizingColumn(int gridCol, int startWidth)
{
    // Both values are read by ApplyProportionalWidths: the column being sized and its width before
    // the change. A negative column means that none is being sized.
    proportionalSizingCol_ = gridCol;
    sizingStartWidth_ = startWidth;
}

// Shares the client width among the columns in the ratio of their reference widths. Each column
// gets its part of what is still left (A of R), so that rounding losses pass on to the columns
// after it, and the last column takes the rest. With a sized column, only the columns to its right
// take part, after its group has been settled.
void TuxCustomDBGrid::ApplyProportionalWidths()
{
    if (referenceWidths_.empty() || int(referenceWidths_.size()) < ColCount() - 1 || useTFields_ ||
        selected_.isEmpty())
        return;
    const int lineW = HasOption(dgColLines) ? 1 : 0;
    const int w0 = std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')));
    const int minW = 2 * w0 + 4;
    // Reference widths are indexed without the indicator column; a column that has none counts
    // with its current width.
    auto ref = [&](int gridCol) {
        const size_t i = size_t(gridCol - indicatorColCount_);
        return i < referenceWidths_.size() ? referenceWidths_[i] : ColWidths(gridCol);
    };
    const int s = proportionalSizingCol_;
    int firstSharing = indicatorColCount_;
    if (s >= indicatorColCount_ && s < ColCount()) {
        // A column sized by the user inside a group spreads the change over the group.
        const QString group = ColumnGroup(DataColOf(s));
        // Only the last column of a group spreads its change; sizing an inner column leaves the
        // rest of its group alone.
        const bool lastOfGroup =
            !group.isEmpty() && (s + 1 >= ColCount() || ColumnGroup(DataColOf(s + 1)) != group);
        if (lastOfGroup) {
            int first = s;
            while (first - 1 >= indicatorColCount_ && ColumnGroup(DataColOf(first - 1)) == group)
                --first;
            int delta = ColWidths(s) - sizingStartWidth_;
            int S = 0;
            for (int c = first; c <= s; ++c)
                S += (c == s ? sizingStartWidth_ : ref(c)) + lineW;
            Raise depth(layoutDepth_);
            for (int c = first; c <= s && S > 0; ++c) {
                const int r = c == s ? sizingStartWidth_ : ref(c);
                // Without column lines, a group of 60 and 40 whose last column is dragged from 40
                // to 60 has S = 100 and delta = 20. The first column becomes 60 * 120 / 100 = 72,
                // which leaves delta = 8, and the last becomes 48: the group still grows by 20. A
                // column held at minW passes its difference on in the same way.
                const int w = c == s ? std::max(minW, sizingStartWidth_ + delta)
                                     : std::max(minW, int(qint64(r) * (S + delta) / S));
                SetColWidths(c, w);
                delta += r - w;
                S -= r;
            }
        }
        firstSharing = s + 1;
    }
    int R = -1;
    for (int c = firstSharing; c < ColCount(); ++c)
        R += ref(c) + lineW;
    int A;
    if (indicatorColCount_ == 0 && s < 0)
        A = GridClientSize().width() - 2;
    else {
        // The shared space starts at the right edge of the sized column, or of column 0 when none
        // is sized. CellRect may be null, and then the column's width alone stands in for the
        // edge.
        const int edgeCol = s >= 0 ? s : 0;
        const QRect er = CellRect(edgeCol, 0);
        const int edge = er.isNull() ? ColWidths(edgeCol) : er.left() + er.width();
        A = GridClientSize().width() - edge - 2;
    }
    // With no column to the right of the sized one, R is still -1 and there is nothing to share.
    if (R <= 0)
        return;
    Raise depth(layoutDepth_);
    for (int c = firstSharing; c < ColCount() && R != 0; ++c) {
        const int r = ref(c);
        int width;
        if (c == ColCount() - 1)
            width = std::max(A, 0);
        else {
            // Widths are cut to whole characters plus 4 pixels. With w0 = 7, lines of 1 pixel,
            // references 100 and 200 and A = 386, R is 301: l = 101 * 386 / 301 = 129, chars = 17
            // and width = 123. The last column then gets 386 - 124 = 262.
            const int l = int(qint64(r + 1) * A / R);
            const int chars = (l - 4) / w0;
            width = std::max(minW, chars * w0 + 4);
        }
        SetColWidths(c, width);
        const int line = DataColOf(c);
        if (line >= 0 && line < selected_.size()) {
            QStringList items = selected_.at(line).split(QLatin1Char('\t'));
            while (items.size() < 2)
                items << QString();
            // The Selected line keeps widths in characters, so the 4 pixels come off again: 123
            // gives (123 - 4) / 7 = 17. Short lines were padded first so that item 1 exists.
            items[1] = QString::number((ColWidths(c) - 4) / w0);
            selected_[line] = items.join(QLatin1Char('\t'));
        }
        A -= width + lineW;
        R -= r + lineW;
    }
}

// --- Perfect row fit -------------------------------------------------------------

int TuxCustomDBGrid::PerfectRowFitHeight()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // A visible horizontal scroll bar is taken out of the frame here, because its height is added
    // below only if the columns need it.
    const int frame = height() - viewport()->height() - (horizontalScrollBar()->isVisible()
                                                             ? horizontalScrollBar()->height() : 0);
    // The grid ends one pixel below the last whole row, with its frame.
    int rows = info.Vert.LastFullVisibleCell;
    if (rows < 0)
        rows = 0;
    int h = RowBottomAt(info, rows) + 1 + frame + EffectiveFooterHeight();
    int columns = 0;
    for (int c = 0; c < ColCount(); ++c)
        columns += ColWidths(c) + info.Horz.EffectiveLineWidth;
    // Decided from the column widths and not from whether the bar is showing now, so the result
    // does not depend on the bar's present state.
    if (columns > GridClientSize().width() && ScrollBars() != ssNone && ScrollBars() != ssVertical)
        h += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return h;
}

void TuxCustomDBGrid::ApplyPerfectRowFit()
{
    if (!designing_ || !HasOption(dgPerfectRowFit) || inPerfectRowFit_)
        return;
    const int wanted = PerfectRowFitHeight();
    // A grid that is too low is always enlarged, but one that is too high shrinks only if the
    // surplus is at most a default row: with wanted = 200 and rows of 17, a height of 217 is cut
    // and 218 stays.
    if (wanted != height() && height() < wanted + DefaultRowHeight() + 1) {
        // The flag makes a call that arrives from within resize() return at once.
        inPerfectRowFit_ = true;
        resize(width(), wanted);
        inPerfectRowFit_ = false;
    }
}

// --- Record scrolling ------------------------------------------------------------

void TuxCustomDBGrid::ScrollDataRows(int distance)
{
    // A move by a few records shifts the rows on screen and repaints only the
    // rows uncovered (and the two rows whose marks changed); a picture behind
    // the cells, or a window not full of records, is repainted whole.
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The whole data rows on screen: with one title row and row 10 as the last full one, 10. A
    // move of that many rows or more leaves nothing on screen worth shifting.
    const int rows = info.Vert.LastFullVisibleCell - titleRowCount_ + 1;
    if (!paintOptions_.FastRecordScrolling() || paintOptions_.FillsDataCells() || distance == 0 ||
        std::abs(distance) >= rows || dataLink_->RecordCount() < rows || !viewport()->updatesEnabled()) {
        viewport()->update();
        return;
    }
    const int step = DefaultRowHeight() + info.Vert.EffectiveLineWidth;
    const int top = info.Vert.FixedBoundary;
    const int bottom = RowBottomAt(info, info.Vert.LastFullVisibleCell) + info.Vert.EffectiveLineWidth;
    // A positive distance moves the picture up. With a step of 18 and a distance of 2, it shifts
    // by 36 pixels and the lowest 38 are repainted; a negative distance uncovers rows at the top
    // instead. The title rows above the fixed boundary do not move.
    viewport()->scroll(0, -distance * step, QRect(0, top, GridClientSize().width(), bottom - top));
    InvalidateRow(Row());
    // The lines at the seam between shifted and repainted rows.
    viewport()->update(QRect(0, distance > 0 ? bottom - std::abs(distance) * step - 2 : top,
                             GridClientSize().width(), std::abs(distance) * step + 2));
}

// --- Hot titles ------------------------------------------------------------------

void TuxCustomDBGrid::SetDisableThemes(bool on)
{
    if (on == disableThemes_)
        return;
    disableThemes_ = on;
    ClearHotTitle();
    viewport()->update();
}

// Follows the mouse over the titles and repaints both the title it leaves and the one it enters.
void TuxCustomDBGrid::HotTitleStep(int x, int y)
{
    const TGridCoord cell = MouseCoord(x, y);
    const bool title = cell.X >= 0 && cell.Y >= 0 && cell.Y < titleRowCount_;
    bool overHeader = false;
    if (title && cell.X >= indicatorColCount_ && !ColumnGroup(DataColOf(cell.X)).isEmpty()) {
        int first = cell.X, last = cell.X;
        overHeader = GetGroupHeaderRect(cell.X, true, first, last).contains(x, y);
    }
    if (cell == hotTitle_ && overHeader == overGroupHeader_)
        return;
    // Returns before hotTitle_ is changed, so a title stays hot while the left button is down and
    // the change is noticed by a later move.
    if (!ThemedTitles() || (QApplication::mouseButtons() & Qt::LeftButton))
        return;
    if (title)
        InvalidateCell(cell.X, cell.Y);
    if (hotTitle_.Y >= 0 && hotTitle_.Y < titleRowCount_)
        InvalidateCell(hotTitle_.X, hotTitle_.Y);
    overGroupHeader_ = overHeader;
    InvalidateRow(0); // a group header spans several cells
    hotTitle_ = title ? cell : TGridCoord{-1, -1};
}

void TuxCustomDBGrid::ClearHotTitle()
{
    if (hotTitle_.Y == 0) {
        InvalidateCell(hotTitle_.X, hotTitle_.Y);
        if (overGroupHeader_)
            InvalidateRow(0);
    }
    // With no hot title recorded, the next HotTitleStep over a title counts as a change and
    // repaints it.
    hotTitle_ = {-1, -1};
    overGroupHeader_ = false;
}
