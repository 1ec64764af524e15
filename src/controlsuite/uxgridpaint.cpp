// The data-aware grid's painting: the frame around the cells (background,
// the cell loop over the four areas, the space right of the last column,
// the lines, the focus frame and the footer band) and the drawing of one
// cell with its events. Qt's backing store is the off-screen bitmap: a paint
// draws into it and reaches the screen in one step, so an embedded control
// over the current cell (a child widget, painted after the grid) is never
// overdrawn.
//
// Rectangles in the line routines are counted as "left, top, right, bottom"
// with right and bottom exclusive (the pixel after a cell is its grid line),
// and every line leaves out its end point.
#include "controlsuite/Uxdbigrd.h"

#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <cmath>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxstr.h"
#include "controlsuite/uxibutton.h"

namespace {

// Right and bottom are the first pixels outside. Crossed edges give an empty rectangle, not a
// negative size: left 10 and right 5 give width 0, which callers rely on when a band has no room.
QRect rectLTRB(int l, int t, int r, int b)
{
    return QRect(l, t, std::max(0, r - l), std::max(0, b - t));
}

// QRect::right() is the last pixel inside, while the line routines need the first one outside. A
// rectangle at left 10 with width 5 has right() 14 and rightOf() 15.
int rightOf(const QRect &r) { return r.left() + r.width(); }
int bottomOf(const QRect &r) { return r.top() + r.height(); }

// A horizontal or vertical line from (x0, y0) towards (x1, y1), the end pixel left out.
void line(QPainter &p, const QColor &c, int x0, int y0, int x1, int y1)
{
    if (y0 == y1 && x0 != x1) {
        // A line drawn backwards still paints its start and leaves out its end: from 10 to 5 it
        // begins at 6 and is 5 wide, covering 6 to 10. Equal points and slanted lines paint
        // nothing.
        const int a = x0 < x1 ? x0 : x1 + 1;
        p.fillRect(a, y0, std::abs(x1 - x0), 1, c);
    } else if (x0 == x1 && y0 != y1) {
        const int a = y0 < y1 ? y0 : y1 + 1;
        p.fillRect(x0, a, 1, std::abs(y1 - y0), c);
    }
}

// The end pixel one segment leaves out is the start pixel of the next, so corners are painted once
// and only the last point of the path stays open.
void polyline(QPainter &p, const QColor &c, std::initializer_list<QPoint> pts)
{
    const QPoint *prev = nullptr;
    for (const QPoint &pt : pts) {
        if (prev)
            line(p, c, prev->x(), prev->y(), pt.x(), pt.y());
        prev = &pt;
    }
}

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// Restores the painter when the scope ends, also on an early return or an exception from a
// handler. A clip, brush or composition mode set after it cannot leak into the next cell.
struct PainterState {
    QPainter &p;
    explicit PainterState(QPainter &painter) : p(painter) { p.save(); }
    ~PainterState() { p.restore(); }
};

QImage bitmapOfBlob(QByteArray bytes)
{
    // A graphic stored with its 8-byte header (kind 1, version 256, length).
    if (bytes.size() >= 8) {
        const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
        const quint32 len = quint32(b[4]) | quint32(b[5]) << 8 | quint32(b[6]) << 16 | quint32(b[7]) << 24;
        // The header is dropped only if its little-endian length equals the bytes that follow it:
        // a blob of 108 bytes must state 100. Anything else is loaded as it is, and bytes Qt
        // cannot read give a null image, which DrawBitmapCell tests for.
        if (b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 1 && len == quint32(bytes.size() - 8))
            bytes.remove(0, 8);
    }
    QImage img;
    img.loadFromData(bytes);
    return img;
}

QPainter::CompositionMode rasterOperation(const QString &word)
{
    struct Op {
        const char *word;
        QPainter::CompositionMode mode;
    } static const ops[] = {
        {"Source Paint", QPainter::RasterOp_SourceOrDestination},
        {"Source And", QPainter::RasterOp_SourceAndDestination},
        {"Source Invert", QPainter::RasterOp_SourceXorDestination},
        {"Source Erase", QPainter::RasterOp_SourceAndNotDestination},
        {"Not Source Copy", QPainter::RasterOp_NotSource},
        {"Not Source Erase", QPainter::RasterOp_NotSourceAndNotDestination},
        {"Merge Paint", QPainter::RasterOp_NotSourceOrDestination},
    };
    // A word not in the table, an absent one included, falls through to a plain copy of the
    // picture.
    for (const Op &op : ops)
        if (uxTextEquals(word, QLatin1String(op.word)))
            return op.mode;
    return QPainter::CompositionMode_Source;
}

} // namespace

// --- Colours ------------------------------------------------------------------

QColor TuxCustomDBGrid::TitleColorOrDefault() const
{
    // An invalid colour means none was set. The palette is then asked at each call, so a changed
    // palette takes effect without anything being stored here; the other colour getters fall back
    // in the same way.
    return titleColor_.isValid() ? titleColor_ : palette().color(QPalette::Button);
}

QColor TuxCustomDBGrid::DataColorOrDefault() const
{
    return dbColor_.isValid() ? dbColor_ : palette().color(QPalette::Base);
}

QColor TuxCustomDBGrid::HighlightLineColor() const
{
    return lineColors_.HighlightColor.isValid() ? lineColors_.HighlightColor : palette().color(QPalette::Light);
}

QColor TuxCustomDBGrid::ShadowLineColor() const
{
    return lineColors_.ShadowColor.isValid() ? lineColors_.ShadowColor : palette().color(QPalette::Dark);
}

QColor TuxCustomDBGrid::FixedLineColor() const
{
    return lineColors_.FixedColor.isValid() ? lineColors_.FixedColor : kBlack;
}

bool TuxCustomDBGrid::WhiteGrid() const
{
    // A background that fills the data cells counts as white whatever the data colour is, so the
    // dynamic line style draws single lines over it.
    return DataColorOrDefault().rgb() == kWhite.rgb() || paintOptions_.FillsDataCells();
}

bool TuxCustomDBGrid::ColumnWhite(int gridCol) const
{
    // The answers are recorded by DrawCellLines() while the first data row is painted. A column
    // not painted yet counts as white.
    return gridCol >= 0 && gridCol < int(whiteCols_.size()) ? whiteCols_[size_t(gridCol)] != 0 : true;
}

void TuxCustomDBGrid::SetPadColumnStyle(TuxPadColumnStyle s)
{
    if (s == padColumnStyle_)
        return;
    padColumnStyle_ = s;
    viewport()->update();
}

void TuxCustomDBGrid::SetImageList(TuxImageList *list)
{
    imageList_ = list;
    viewport()->update();
}

void TuxCustomDBGrid::SetTitleImageList(TuxImageList *list)
{
    titleImageList_ = list;
    viewport()->update();
}

// --- Geometry -----------------------------------------------------------------

QRect TuxCustomDBGrid::GetTitleCellRect(int gridCol, int gridRow)
{
    QRect r = CellRect(gridCol, gridRow);
    if (r.isNull())
        return r;
    // The width comes from the column, not from the cell rectangle, so the title is laid out over
    // the full column width.
    r.setWidth(ColWidths(gridCol));
    const int dataCol = DataColOf(gridCol);
    if (gridRow < titleRowCount_ && dataCol >= 0 && !ColumnGroup(dataCol).isEmpty()) {
        const int h = r.height();
        // A grouped column's own title takes the lower half of the row and an odd pixel goes to
        // it: with a height of 41 at top 0 it starts at 20 and is 21 high. The group header lies
        // above.
        r.setTop(r.top() + h / 2);
        r.setHeight(h - h / 2);
    }
    return r;
}

// Finds the title part at height y. Above the lower half of a grouped column it is the group
// header over its columns, returned with the height of the whole title row; otherwise it is the
// column's own title. Without titles the result is null.
QRect TuxCustomDBGrid::GetTitleRectAt(int gridCol, int y)
{
    if (!HasOption(dgTitles))
        return QRect();
    const int dataCol = DataColOf(gridCol);
    if (dataCol >= 0 && !ColumnGroup(dataCol).isEmpty()) {
        const QRect lower = GetTitleCellRect(gridCol, 0);
        if (y < lower.top()) {
            int first = gridCol, last = gridCol;
            QRect g = GetGroupHeaderRect(gridCol, true, first, last);
            g.setHeight(RowHeights(0));
            return g;
        }
        return lower;
    }
    return GetTitleCellRect(gridCol, 0);
}

// Callers such as DrawFooterCell() use the result without a test, so an index with no column gets
// the shared blankColumn_. With mapped fields the name comes from the field; without them it is
// the part of the selected_ entry before the first tab.
TuxColumn *TuxCustomDBGrid::GetColumnByIndex(int dataCol)
{
    if (dataCol < 0)
        return &blankColumn_;
    if (dataLink_->FieldCount() > 0) {
        if (dataCol < dataLink_->FieldCount())
            if (TField *f = dataLink_->Fields(dataCol))
                return FindColumnByFieldName(f->FieldName());
        return &blankColumn_;
    }
    if (dataCol < selected_.size())
        return FindColumnByFieldName(selected_.at(dataCol).section(QLatin1Char('\t'), 0, 0));
    return &blankColumn_;
}

// Adds up row heights and line widths, first over the fixed rows and then from the first scrolled
// row on. With a title of 20, lines of 1, rows of 18 and row 5 on top, row 6 ends at 21 + 19 + 18
// = 58. The result is the pixel just below the row, where its line goes.
int TuxCustomDBGrid::RowBottomAt(const TGridDrawInfo &info, int row)
{
    const TGridAxisDrawInfo &a = info.Vert;
    const int lw = a.EffectiveLineWidth;
    // Rows past the last one count with the default height, so a caller may ask for the place of a
    // row that does not exist, as the empty area below the records needs.
    auto extent = [&](int i) { return i < RowCount() ? std::max(0, RowHeights(i)) : DefaultRowHeight(); };
    int y = 0;
    for (int i = 0; i < a.FixedCellCount; ++i) {
        if (i == row)
            return y + extent(i);
        y += extent(i) + lw;
    }
    if (row < a.FixedCellCount)
        return y;
    for (int i = a.FirstGridCell; i <= row; ++i) {
        if (i == row)
            return y + extent(i);
        y += extent(i) + lw;
    }
    return y;
}

int TuxCustomDBGrid::LastFullRowBottom(const TGridDrawInfo &info)
{
    return RowBottomAt(info, std::max(0, info.Vert.LastFullVisibleCell));
}

// --- The frame ----------------------------------------------------------------

void TuxCustomDBGrid::Paint(QPainter &painter, const QRect &clip)
{
    // canvas_ points at the painter only while Paint() runs. The destructor clears it even if a
    // handler throws, so no pointer to a dead painter stays behind.
    struct CanvasScope {
        QPainter *&c;
        CanvasScope(QPainter *&slot, QPainter *p) : c(slot) { c = p; }
        ~CanvasScope() { c = nullptr; }
    } scope(canvas_, &painter);
    // An empty clip stands for the whole viewport.
    updateRect_ = clip.isEmpty() ? viewport()->rect() : clip;
    const QSize client = GridClientSize();
    const QColor title = TitleColorOrDefault();
    // The blend colours are set before the background is rebuilt, so the rebuild works with the
    // title colour of this paint.
    paintOptions_.SetBlendColors(title, title);
    paintOptions_.RebuildBackground(false, size(), RowHeights(0), titleColor_.isValid());

    // Background: the picture or the data colour under everything.
    if (paintOptions_.FillsDataCells())
        DrawFromBackground(painter, paintOptions_.BackgroundCopy(), updateRect_);
    else
        painter.fillRect(updateRect_, DataColorOrDefault());
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (!dataLink_->Active()) {
        // No data: a title-coloured band with the data area below the titles.
        PaintFixedBackground(painter, QRect(QPoint(0, 0), client), -1, title);
        painter.fillRect(rectLTRB(info.Horz.FixedBoundary, info.Vert.FixedBoundary, client.width(), client.height()),
                         DataColorOrDefault());
    }
    if (OnBeforePaint)
        OnBeforePaint();
    DrawAllCells(painter, updateRect_);
    // OnBeforePaint and the cell events have run by now and may have changed widths or rows, so
    // the layout is measured again before the pad column and focus frame use it.
    CalcDrawInfo(info);
    PaintPadColumn(painter, info);
    // The order from here on is the stacking order: lines cover the edges of cells, the focus
    // frame lies on the lines, the footer covers what is under its band, and the marks of a drag
    // come last.
    DrawGridLines(painter);
    DrawFocusFrame(painter, info);
    if (HasOption(dgShowFooter))
        DrawFooter(painter);
    DrawColumnDrag(painter);
    DrawDragFeedback(painter);
}

// The four areas are the corner, the titles, the fixed columns and the data. The first three are
// drawn as fixed; only the last passes a state of 0. Without an active dataset the two areas with
// records are left out.
void TuxCustomDBGrid::DrawAllCells(QPainter &p, const QRect &clip)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int fb = info.Horz.FixedBoundary, fv = info.Vert.FixedBoundary;
    DrawCellsArea(p, clip, 0, 0, 0, 0, fb, fv, gdFixed);
    DrawCellsArea(p, clip, LeftCol(), 0, fb, 0, info.Horz.GridBoundary, fv, gdFixed);
    if (dataLink_->Active()) {
        DrawCellsArea(p, clip, 0, TopRow(), 0, fv, fb, info.Vert.GridBoundary, gdFixed);
        DrawCellsArea(p, clip, LeftCol(), TopRow(), fb, fv, info.Horz.GridBoundary, info.Vert.GridBoundary, 0);
    }
}

// Walks the rows and columns of one area from its start pixel until the stop pixel or the last row
// or column. Each visible cell is drawn through DrawCell() in a clip of its own, so long text
// cannot run into a neighbour.
void TuxCustomDBGrid::DrawCellsArea(QPainter &p, const QRect &clip, int aCol, int aRow, int startX, int startY,
                                    int stopX, int stopY, TGridDrawState areaState)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int lineW = info.Horz.EffectiveLineWidth, lineH = info.Vert.EffectiveLineWidth;
    const QRect area = rectLTRB(startX, startY, stopX, stopY);
    const TGridRect sel = Selection();
    const bool focused = hasFocus_ || hasFocus();
    const bool editorShown = TCustomGrid::HasOption(goEditing) && InplaceEditor() && InplaceEditor()->isVisible();
    int y = startY;
    for (int row = aRow; row < RowCount() && y < stopY; ++row) {
        const int h = std::max(0, RowHeights(row));
        int x = startX;
        for (int col = aCol; col < ColCount() && x < stopX; ++col) {
            const int w = std::max(0, ColWidths(col));
            QRect cell(x, y, w, h);
            // x moves on before the cell can be skipped, so a hidden column or one outside the
            // clip still shifts the columns after it.
            x += w + lineW;
            if (cell.isEmpty() || !cell.intersects(clip))
                continue;
            TGridDrawState state = areaState;
            const bool current = col == Col() && row == Row();
            if (focused && current)
                state |= gdFocused;
            if (sel.Contains(col, row))
                state |= gdSelected;
            // A visible in-place editor covers the current data cell, so that cell is not drawn
            // beneath it. Fixed cells are still drawn.
            if (current && editorShown && !(areaState & gdFixed))
                continue;
            // The limit reaches one pixel past the clip on the right and bottom, which leaves room
            // for a grid line just outside the cell.
            const QRect limit = area.intersected(clip.adjusted(0, 0, 1, 1));
            if (row < titleRowCount_ && HasOption(dgTitles)) {
                cell = GetTitleCellRect(col, row);
                const int dataCol = DataColOf(col);
                // A grouped title is drawn in two calls: the group header first, then the column's
                // own lower half below. DrawTitleCell() tells them apart by the top of the
                // rectangle, which is 0 for the header. The inner PainterState ends before the
                // second clip is set.
                if (dataCol >= 0 && !ColumnGroup(dataCol).isEmpty()) {
                    int first = col, last = col;
                    const QRect group = GetGroupHeaderRect(col, false, first, last);
                    PainterState keep(p);
                    p.setClipRect(group.adjusted(0, 0, lineW, lineH).intersected(limit));
                    DrawCell(p, col, row, group, state);
                }
            }
            PainterState keep(p);
            p.setClipRect(cell.adjusted(0, 0, lineW, lineH).intersected(limit));
            DrawCell(p, col, row, cell, state);
        }
        y += h + lineH;
    }
}

// Fills the space right of the last column, according to padColumnStyle_. It is done only when the
// last column is fully visible; otherwise no such space exists.
void TuxCustomDBGrid::PaintPadColumn(QPainter &p, const TGridDrawInfo &info)
{
    const int last = ColCount() - 1;
    if (last < 0 || info.Horz.LastFullVisibleCell != last)
        return;
    const QSize client = GridClientSize();
    const QRect titleCell = CellRect(last, 0);
    if (titleCell.isNull())
        return;
    const int titleRight = titleCell.left() + ColWidths(last);
    const int titleBottom = bottomOf(titleCell);
    const bool fixedRowLines = HasOption(dgRowLines) || !HasOption(dgRowLinesDisableFixed);
    // left skips the column line just after the last column and is moved back by one when column
    // lines are off, as there is then no line to spare.
    int left = titleRight + 1, top = titleCell.top(), right = client.width(), bottom = titleBottom;
    const bool picture = paintOptions_.FillsDataCells();
    if (padColumnStyle_ == pcsPadHeaderAndData || picture)
        bottom = client.height();
    else {
        // Plain style leaves the space as the background painted it, so the pcsPlain case of the
        // switch is reached only when a picture fills the data cells.
        if (padColumnStyle_ == pcsPlain)
            return;
        if (fixedRowLines)
            ++bottom;
        if (!HasOption(dgTitles))
            return;
    }
    if (!HasOption(dgColLines))
        --left;
    const QColor title = TitleColorOrDefault();
    switch (padColumnStyle_) {
    case pcsPadHeaderAndData:
        PaintFixedBackground(p, rectLTRB(left - (hideAllLines_ ? 1 : 0), top, right, bottom), -1, title);
        break;
    case pcsPadHeader: {
        const int split = titleBottom + (hideAllLines_ ? 0 : 1);
        PaintFixedBackground(p, rectLTRB(left - (hideAllLines_ ? 1 : 0), top, right, split), -1, title);
        // Without a picture, bottom is at most titleBottom + 1 and this rectangle comes out empty.
        // It paints the data colour below the title band only when bottom was extended to the
        // client height for a picture.
        p.fillRect(rectLTRB(left, split + 1, right, bottom), DataColorOrDefault());
        break;
    }
    case pcsPlain: {
        PainterState keep(p);
        p.setBrush(DataColorOrDefault());
        PaintDataBackground(p, rectLTRB(left, top, right, client.height()), -1, false);
        break;
    }
    }
    if (hideAllLines_)
        return;
    // With the data padded too, the light edge runs the whole way down; otherwise it ends with the
    // last full row, and is drawn only if column lines are on.
    if (padColumnStyle_ == pcsPadHeaderAndData)
        line(p, HighlightLineColor(), left, top, left, bottom);
    else if (HasOption(dgColLines))
        line(p, HighlightLineColor(), left, top, left, LastFullRowBottom(info) + 1);
}

void TuxCustomDBGrid::DrawFocusFrame(QPainter &p, const TGridDrawInfo &info)
{
    // Nothing is framed when another control covers the cell or the grid lacks the focus.
    if (designing_ || CellControlShown() || !(hasFocus_ || hasFocus()))
        return;
    PainterState keep(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    if (!dataLink_->Active() || dataLink_->RecordCount() == 0) {
        // No row to stand out: the empty data area framed shows the clerk
        // that the list has the cursor.
        const QSize client = GridClientSize();
        p.drawRect(rectLTRB(info.Horz.FixedBoundary, info.Vert.FixedBoundary, client.width(), client.height())
                       .adjusted(1, 1, -2, -2));
        return;
    }
    // Here the row highlight or the open editor already shows the position, so a cell frame is not
    // added.
    if (HasOption(dgAlwaysShowEditor) || HasOption(dgRowSelect))
        return;
    const int col = Col();
    const bool inView = col >= LeftCol() && col <= info.Horz.LastFullVisibleCell;
    // A fixed data column stays on screen while the others scroll, so it may be framed although it
    // lies left of LeftCol().
    const bool fixedData = HasOption(dgFixedEditable) && col >= indicatorColCount_ && col < FixedCols();
    if (!inView && !fixedData)
        return;
    const QRect r = CellRect(col, Row());
    if (r.isNull())
        return;
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// --- Footer -------------------------------------------------------------------

void TuxCustomDBGrid::DrawFooter(QPainter &p)
{
    QRect band = GetFooterRect();
    if (band.isEmpty())
        return;
    // Here b is the last pixel row inside the band, while r is the first column outside it; calls
    // to rectLTRB() therefore pass b + 1.
    int l = band.left(), t = band.top(), r = rightOf(band), b = bottomOf(band) - 1;
    int lastDrawn = -1;
    if (padColumnStyle_ == pcsPlain) {
        // The band ends with the last column shown.
        r = 0;
        for (int c = LeftCol(); c < ColCount(); ++c) {
            const QRect cr = CellRect(c, 0);
            if (cr.isNull() || cr.width() == 0)
                break;
            r = rightOf(cr);
            lastDrawn = c;
        }
        // If no scrolled column was found, the band ends at the rightmost edge of the fixed
        // columns instead.
        for (int c = 0; c < FixedCols() && c < ColCount(); ++c)
            if (lastDrawn < 0)
                r = std::max(r, rightOf(CellRect(c, 0)));
    }
    PainterState keep(p);
    // The painter's clip is switched off because a line is also drawn at t - 1, one pixel above
    // the band. keep brings the clip back.
    p.setClipping(false);
    const QColor bandColor = footerColor_.isValid() ? footerColor_ : palette().color(QPalette::Button);
    PaintFixedBackground(p, rectLTRB(l, t, r, b + 1), -1, bandColor);
    const QColor hl = HighlightLineColor();
    line(p, hl, l, t - 1, l, b);
    // The black outline comes first and the light lines after it, then the black bottom lines, so
    // where they meet the later line wins.
    if (padColumnStyle_ == pcsPlain || (padColumnStyle_ == pcsPadHeader && frameShape() != QFrame::NoFrame)) {
        polyline(p, kBlack, {QPoint(l, t - 1), QPoint(r, t - 1), QPoint(r, b + 1)});
        line(p, hl, l, t, r, t);
        line(p, hl, l, t, l, b);
        line(p, kBlack, l, b - 1, r, b - 1);
    }
    line(p, kBlack, l, b, r, b);
    if (!dataLink_->Active())
        return;
    const QRect cells = rectLTRB(l, t, b + 1 > t ? r : r, b + 1);
    for (int c = indicatorColCount_; c < FixedCols() && c < ColCount(); ++c)
        DrawFooterCell(p, c, cells, c == ColCount() - 1);
    // Starting at the larger of LeftCol() and FixedCols() keeps a fixed column from being drawn a
    // second time.
    for (int c = std::max(LeftCol(), FixedCols()); c < ColCount(); ++c)
        DrawFooterCell(p, c, cells, c == ColCount() - 1);
}

// Draws one column's footer text in a frame. The horizontal place comes from the column's title
// cell and the vertical one from the band, so the footer follows the columns as they scroll or are
// resized.
void TuxCustomDBGrid::DrawFooterCell(QPainter &p, int gridCol, const QRect &band, bool last)
{
    const QRect cell = CellRect(gridCol, 0);
    if (cell.isNull() || cell.width() == 0)
        return;
    const int dataCol = DataColOf(gridCol);
    const QString text = GetColumnByIndex(dataCol)->FooterValue();
    bool defaultDrawing = true;
    PainterState keep(p);
    const QColor cellColor = footerCellColor_.isValid() ? footerCellColor_ : palette().color(QPalette::Button);
    p.setBrush(cellColor);
    p.setFont(font());
    const int bandTop = band.top(), bandBottom = bottomOf(band) - 1;
    QRect r = rectLTRB(cell.left(), bandTop + 2, rightOf(cell), bandBottom - 2);
    TField *field = Fields(dataCol);
    // The handler runs even for an empty text and gets a copy of the rectangle. A brush or font it
    // leaves on the painter is used by the default drawing below, unless it clears defaultDrawing.
    if (OnDrawFooterCell)
        OnDrawFooterCell(p, QRect(r), field, text, defaultDrawing);
    if (!defaultDrawing || text.isEmpty())
        return;
    p.fillRect(r, p.brush());
    // For a cell at 100 that is 80 wide, in a band at 300 that is 22 high, the frame box is 99,
    // 301, 180, 320. With a font height of 14 the text starts at 301 + (19 - 14) / 2 = 303 and
    // runs from 104 to 177.
    int a = cell.left() - 1, b = bandTop + 1, c = rightOf(cell), d = bandBottom - 1;
    if (last && padColumnStyle_ != pcsPlain && c < GridClientSize().width())
        ++c;
    DrawFooterCellFrame(p, a, b, c, d);
    const QFontMetrics fm(p.font());
    const int textTop = b + (d - b - fm.height()) / 2;
    const int textLeft = a + 5;
    const int textRight = textLeft + ColWidths(gridCol) - 7;
    const Qt::Alignment align = field ? field->Alignment() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(rectLTRB(textLeft, textTop, textRight, d), int(align) | Qt::AlignTop | Qt::TextWordWrap, text);
}

// Dark lines on the left and top and light ones on the right and bottom make the cell look sunken.
// With dgFooter3DCells a black line inside the dark one and a button-coloured line inside the
// light one deepen the effect.
void TuxCustomDBGrid::DrawFooterCellFrame(QPainter &p, int a, int b, int c, int d)
{
    const QColor hl = HighlightLineColor();
    polyline(p, ShadowLineColor(), {QPoint(a + 1, d - 2), QPoint(a + 1, b + 1), QPoint(c - 1, b + 1)});
    if (HasOption(dgFooter3DCells)) {
        polyline(p, kBlack, {QPoint(a + 2, d - 2), QPoint(a + 2, b + 2), QPoint(c - 1, b + 2)});
        polyline(p, hl, {QPoint(a + 2, d - 2), QPoint(c - 1, d - 2), QPoint(c - 1, b + 1)});
        polyline(p, palette().color(QPalette::Button), {QPoint(a + 3, d - 3), QPoint(c - 2, d - 3), QPoint(c - 2, b + 1)});
    } else
        polyline(p, hl, {QPoint(a + 2, d - 2), QPoint(c - 1, d - 2), QPoint(c - 1, b + 1)});
}

// --- Lines --------------------------------------------------------------------

void TuxCustomDBGrid::DrawCellLines(QPainter &p, const QRect &rect, int col, TGridDrawState state, int row)
{
    // The bottom is the first pixel below the cell, which is where its grid line lies. It comes
    // from the row height when the row exists.
    const int bottom = rect.top() + (row < RowCount() ? RowHeights(row) : rect.height());
    const bool fixed = state & gdFixed;
    const bool dataRowCell = row >= titleRowCount_;
    // DrawCell() clears lineDrawn_ before a cell, so the lines of one cell are drawn at most once
    // even if this is called again for it.
    if (lineDrawn_ || (fixed && dataRowCell && HasOption(dgRowLinesDisableFixed)) ||
        (!fixed && !HasOption(dgRowLines)))
        return;
    lineDrawn_ = true;
    // The dynamic style looks at the brush the cell was just painted with, so this must run before
    // that brush is restored. White cells get one plain line, others a dark and light pair.
    bool white = lineStyle_ == glsDynamic ? p.brush().color().rgb() == kWhite.rgb()
                                          : DataColorOrDefault().rgb() == kWhite.rgb();
    if (paintOptions_.FillsDataCells())
        white = true;
    if (whiteCols_.size() < size_t(ColCount()))
        whiteCols_.resize(size_t(ColCount()), 1);
    // The first data row speaks for its column; ColumnWhite() reads this later, when the current
    // cell's bottom line is drawn again.
    if (row == titleRowCount_ && col >= 0 && col < ColCount())
        whiteCols_[size_t(col)] = white;
    // Titles and indicator cells stop here, as their lines come from DrawGridLines().
    if (!dataRowCell || col < indicatorColCount_)
        return;
    const int dataRow = DataRowOf(row), dataCol = DataColOf(col);
    // The question is asked with the row's record in the fields, as the cell
    // painting asks it: a lookup list takes the row whose fields hold its
    // value for the selected one, and the current record's fields would make
    // every row hold it (the last row painted then being chosen).
    bool highlighted = false;
    if (DataColorOrDefault().rgb() == kWhite.rgb())
        dataLink_->ReadBufferRecord(dataRow, [&] { highlighted = IsCellHighlighted(dataCol, dataRow, state); });
    if (highlighted) {
        const QColor brush = p.brush().color();
        const QColor active = paintOptions_.ActiveRecordColor();
        // On a white grid a highlighted cell counts as white, so the selected row keeps the same
        // single line as its neighbours. If a handler gave it another brush, the answer from that
        // brush stands.
        if (brush == palette().color(QPalette::Highlight) || (active.isValid() && brush == active)) {
            white = true;
            whiteCols_[size_t(col)] = 1;
        }
    }
    if (!HasOption(dgRowLines))
        return;
    const int l = rect.left(), r = rightOf(rect);
    if (lineStyle_ == glsSingle || (lineStyle_ == glsDynamic && white)) {
        // An OnBeforeDrawCell handler can drop this line, or the light one at the top, through
        // cellInfo_.
        if (cellInfo_.DrawHorzLine)
            line(p, lineColors_.DataColor, l, bottom, r, bottom);
        return;
    }
    if (cellInfo_.DrawHorzLine)
        line(p, ShadowLineColor(), l, bottom, r, bottom);
    const bool wholeRow = HasOption(dgRowSelect) || paintOptions_.ActiveRecordColor().isValid();
    // Where the whole current row is highlighted, a light line along its top would cut into the
    // highlight.
    const bool skipTop = row == Row() && (hasFocus_ || hasFocus() || HasOption(dgAlwaysShowEditor)) && wholeRow;
    if (!skipTop && cellInfo_.DrawHighlightLine)
        line(p, HighlightLineColor(), l, rect.top(), r, rect.top());
}

void TuxCustomDBGrid::DrawColLine(QPainter &p, int y0, int y1, int gridCol)
{
    if (!dataLink_->Active())
        return;
    const QRect t = CellRect(gridCol, 0);
    if (t.isNull())
        return;
    // The line lies on the pixel just after the column. In the two-tone form the light half falls
    // on the next pixel, which belongs to the following column.
    const int x = t.left() + ColWidths(gridCol);
    if (lineStyle_ == glsSingle || (lineStyle_ == glsDynamic && WhiteGrid()))
        line(p, lineColors_.DataColor, x, y0, x, y1);
    else {
        line(p, ShadowLineColor(), x, y0, x, y1);
        line(p, HighlightLineColor(), x + 1, y0, x + 1, y1);
    }
}

void TuxCustomDBGrid::DrawVertLines(QPainter &p, int dataBottom)
{
    if (!HasOption(dgColLines))
        return;
    const int clientW = GridClientSize().width();
    // One column more than the visible count is included, so a partly shown column at the right
    // gets its line too; the loop ends at the first column that passes the client edge.
    const int last = LeftCol() + VisibleColCount();
    for (int i = LeftCol(); i <= last && i < ColCount(); ++i) {
        const QRect t = GetTitleCellRect(i, 0);
        if (t.isNull())
            continue;
        // The lines start below the titles, whose own edges are drawn by DrawGridLines(). The end
        // is dataBottom + 1 because a line leaves out its end pixel.
        DrawColLine(p, HasOption(dgTitles) ? bottomOf(t) : 0, dataBottom + 1, i);
        if (t.left() + ColWidths(i) > clientW)
            break;
    }
}

// Draws the lines that do not belong to a single data cell, in numbered steps over the finished
// cells. Later steps paint over earlier ones, so their order decides which colour shows where
// lines meet.
void TuxCustomDBGrid::DrawGridLines(QPainter &p)
{
    PainterState keep(p);
    p.setClipping(false);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const QSize client = GridClientSize();
    const bool white = WhiteGrid();
    const QColor hl = HighlightLineColor(), shadow = ShadowLineColor(), fixedC = FixedLineColor();
    const bool active = dataLink_->Active();
    const bool fixedRowLines = HasOption(dgRowLines) || !HasOption(dgRowLinesDisableFixed);
    const int lastCol = ColCount() - 1;
    const bool lastFull = info.Horz.LastFullVisibleCell == lastCol;
    // T is the bottom of the title row, E the right end of horizontal lines and D the bottom of
    // the last visible row. With one title row and 5 visible rows, D is the bottom of row 5.
    int T = RowBottomAt(info, 0);
    if (RowHeights(0) == 0)
        T = info.Vert.FixedBoundary - 1;
    int E = client.width();
    // Horizontal lines stop at the last column unless only the header is padded or that column is
    // not fully in view; then they run to the client edge.
    if (padColumnStyle_ != pcsPadHeader && lastFull) {
        const QRect t = CellRect(lastCol, 0);
        if (!t.isNull())
            E = t.left() + ColWidths(lastCol);
    }
    const int visibleRows = VisibleRowCount();
    int D = RowBottomAt(info, std::max(0, visibleRows + titleRowCount_ - 1));
    if (D == 0)
        D = info.Vert.GridBoundary;

    // 1. Column lines.
    if (!hideAllLines_)
        DrawVertLines(p, D);

    // 2. The current cell's bottom line again (a highlighted neighbour may have covered it).
    if (!hideAllLines_ && active && HasOption(dgRowLines) && !HasOption(dgRowSelect)) {
        const QRect r = CellRect(Col(), Row());
        if (!r.isNull()) {
            const bool single = lineStyle_ == glsSingle || (lineStyle_ == glsDynamic && ColumnWhite(Col()));
            line(p, single ? lineColors_.DataColor : shadow, r.left(), bottomOf(r), rightOf(r), bottomOf(r));
        }
    }

    // 3. The fixed columns.
    const int fixedCount = FixedCols();
    if (!hideAllLines_ && active && fixedCount > 0) {
        const bool disableFixed = HasOption(dgRowLinesDisableFixed);
        if (!ThemedTitles() && !(disableFixed && !HasOption(dgTitles))) {
            // Bit 1 of a line flag, stored for a row after OnBeforeDrawCell, leaves out that row's
            // line in its column. If any is set, the lines are drawn column by column to leave
            // gaps; otherwise one line spans the fixed columns.
            bool anyFlag = false;
            for (int c = indicatorColCount_; c < ColCount() && !anyFlag; ++c) {
                const auto &flags = GetColumnByIndex(DataColOf(c))->LineFlags();
                for (int r = 0; r < visibleRows && r < int(flags.size()); ++r)
                    if (flags[size_t(r)] & 1) {
                        anyFlag = true;
                        break;
                    }
            }
            const QRect lastFixed = CellRect(fixedCount - 1, 0);
            const int xEnd = disableFixed ? E : (lastFixed.isNull() ? 0 : rightOf(lastFixed) + 1);
            // With row lines disabled for fixed columns, only the line under the last visible row
            // is drawn, and it runs to E instead of ending with the fixed columns.
            for (int r = disableFixed ? visibleRows : 0; r <= visibleRows; ++r) {
                const int y = RowBottomAt(info, r);
                // With one title row, row 0 gets no dark line here because step 4 draws the one
                // under the titles; it still gets the light line that starts the first data row.
                const bool dark = r >= titleRowCount_ && !HasOption(dgHideBottomDataLine) &&
                                  (titleRowCount_ > 0 || r < visibleRows);
                const bool light = r < visibleRows || padColumnStyle_ == pcsPadHeaderAndData;
                if (anyFlag) {
                    for (int i = 0; i < fixedCount; ++i) {
                        const QRect cr = CellRect(i, 0);
                        if (cr.isNull())
                            continue;
                        if (r >= titleRowCount_ && i >= indicatorColCount_) {
                            const auto &flags = GetColumnByIndex(DataColOf(i))->LineFlags();
                            const int dr = r - titleRowCount_;
                            if (dr < int(flags.size()) && (flags[size_t(dr)] & 1))
                                continue;
                        }
                        const int x0 = i < indicatorColCount_ ? 0 : cr.left();
                        if (dark)
                            line(p, fixedC, x0, y, rightOf(cr), y);
                        if (light)
                            line(p, hl, x0, y + 1, rightOf(cr), y + 1);
                    }
                } else {
                    if (dark)
                        line(p, fixedC, 0, y, xEnd, y);
                    if (light)
                        line(p, hl, 0, y + 1, xEnd, y + 1);
                }
            }
        }
        if (!HasOption(dgColLinesDisableFixed)) {
            // The vertical lines of the fixed columns end with the last full row, one pixel
            // earlier when row lines are on.
            const int B = LastFullRowBottom(info) - (HasOption(dgRowLines) ? 1 : 0);
            for (int i = 0; i < fixedCount; ++i) {
                const QRect cr = CellRect(i, 0);
                if (cr.isNull())
                    continue;
                const int x = rightOf(cr) - (HasOption(dgColLines) ? 0 : 1);
                line(p, fixedC, x, 0, x, B);
                line(p, hl, x + 1, 0, x + 1, B);
                if (i == 0 && HasOption(dgIndicator))
                    line(p, hl, cr.left(), 0, cr.left(), B);
            }
        }
    }

    // 4. The title row, its group headers and title buttons.
    if (HasOption(dgTitles) && !hideAllLines_) {
        const int y1 = T - (fixedRowLines ? 0 : 1);
        const int lastIndex = LeftCol() + VisibleColCount();
        for (int i = 0; i <= lastIndex && i < ColCount(); ++i) {
            // Columns between the fixed ones and LeftCol() are scrolled out of view. Themed titles
            // bring their own edges, so then only the indicator is handled here.
            if ((i >= fixedCount && i < LeftCol()) || (ThemedTitles() && i >= indicatorColCount_))
                continue;
            const QRect cr = CellRect(i, 0);
            if (cr.isNull())
                continue;
            const int left = cr.left(), right = left + ColWidths(i);
            const int x = right - (HasOption(dgColLines) ? 0 : 1);
            const int dataCol = DataColOf(i);
            const QString group = dataCol >= 0 ? ColumnGroup(dataCol) : QString();
            const int lowerTop = GetTitleCellRect(i, 0).top();
            line(p, hl, left, 0, right, 0);
            int leftStart = 0;
            // Between two columns of the same group the vertical line starts at the lower half, so
            // it does not cut through the shared header. rightStart does the same for the right
            // side.
            if (dataCol > 0 && !group.isEmpty() && ColumnGroup(dataCol - 1) == group && lowerTop != 0 &&
                GetTitleCellRect(i - 1, 0).top() != 0)
                leftStart = lowerTop;
            line(p, hl, left, leftStart, left, y1);
            const bool continues =
                !group.isEmpty() && i < lastCol && ColumnGroup(DataColOf(i + 1)) == group;
            int rightStart = 0;
            if (!group.isEmpty()) {
                const int divider = lowerTop;
                // Inside a group the horizontal lines run one pixel further, across the column
                // line, so the header has no gap between its columns.
                const int more = continues ? 1 : 0;
                line(p, hl, left, 0, right + more, 0);
                line(p, hl, left, divider, right + more, divider);
                line(p, fixedC, left, divider - 1, right + more, divider - 1);
                if (continues && lowerTop != 0 && GetTitleCellRect(i + 1, 0).top() != 0)
                    rightStart = lowerTop;
            }
            line(p, fixedC, x, rightStart, x, y1);
            if (i == lastCol) {
                if (padColumnStyle_ != pcsPlain || paintOptions_.FillsDataCells())
                    line(p, hl, x, 0, client.width(), 0);
                if (padColumnStyle_ == pcsPadHeader)
                    line(p, fixedC, x, y1, client.width(), y1);
            }
            line(p, fixedC, left - 1, y1, right, y1);
            // The raised shadow is drawn while no title is pressed. During a column drag the other
            // titles have it and the dragged one does not.
            if (titleButtons_ && i <= info.Horz.LastFullVisibleCell &&
                (pressedCol_ < 0 || (columnDragged_ && i != pressedCol_))) {
                line(p, shadow, x - 1, rightStart, x - 1, y1);
                line(p, shadow, left - 1, y1 - 1, right, y1 - 1);
            }
        }
    }
    if (!active)
        return;

    // 5. The right edge of the last column.
    if (!hideAllLines_ && lastFull && (!HasOption(dgRowLines) || !HasOption(dgColLines))) {
        line(p, fixedC, E, 0, E, T);
        if (padColumnStyle_ != pcsPlain) {
            QColor c = white ? lineColors_.DataColor : shadow;
            if (padColumnStyle_ == pcsPadHeaderAndData)
                c = fixedC;
            line(p, c, E, fixedRowLines ? T + 1 : T, E, D);
            line(p, hl, E + 1, 0, E + 1, D);
        }
    }

    // 6. The pressed title button.
    DrawTitleButtonFrame(p);

    // 7. The area below the last record.
    if (padColumnStyle_ == pcsPadHeaderAndData || paintOptions_.FillsDataCells()) {
        int y = LastFullRowBottom(info);
        TDataSet *ds = dataLink_->DataSet();
        const int records = dataLink_->RecordCount();
        // With fewer records than rows, the area begins right after the last record. With one
        // title row and 3 records, row 4 is the first empty one, and its bottom less its height
        // gives its top.
        if (ds && ds->Active() && records > 0 && records + titleRowCount_ - 1 < info.Vert.LastFullVisibleCell) {
            const int emptyRow = records + titleRowCount_;
            y = RowBottomAt(info, emptyRow) - (emptyRow < RowCount() ? RowHeights(emptyRow) : DefaultRowHeight());
        }
        int left = 0;
        if (!hideAllLines_) {
            const QRect lc = CellRect(LeftCol(), 0);
            const int leftColLeft = lc.isNull() ? info.Horz.FixedBoundary : lc.left();
            line(p, fixedC, 0, y - 1, leftColLeft, y - 1);
            line(p, white ? lineColors_.DataColor : shadow, leftColLeft, y - 1, E, y - 1);
            line(p, hl, 0, y, 0, client.height() - 1);
            line(p, hl, 0, y, E, y);
            // Both edges move in by one so that the filled band does not cover the lines just
            // drawn.
            ++y;
            ++left;
        }
        if (padColumnStyle_ == pcsPadHeaderAndData)
            PaintFixedBackground(p, rectLTRB(left, y, client.width(), client.height()), -1, TitleColorOrDefault());
    }
}

void TuxCustomDBGrid::DrawTitleButtonFrame(QPainter &p)
{
    // A themed title shows its pressed state through the style, so no frame is added.
    if (pressedCol_ < 0 || !titleButtons_ || !HasOption(dgTitles) || ThemedTitles())
        return;
    QRect r;
    if (pressedGroup_) {
        int first = pressedCol_, last = pressedCol_;
        r = GetGroupHeaderRect(pressedCol_, true, first, last);
        r.setHeight(r.height() - 1);
    } else
        r = GetTitleCellRect(pressedCol_, 0);
    if (r.isNull())
        return;
    const int left = r.left(), top = r.top(), right = rightOf(r);
    int b = bottomOf(r);
    // With no row lines in the fixed cells, the title's bottom line lies higher, and the frame is
    // shortened to stay inside it.
    if (!HasOption(dgRowLines) && HasOption(dgRowLinesDisableFixed))
        b -= 2;
    const QColor grey(128, 128, 128);
    line(p, kBlack, left, top, left, b);
    line(p, kBlack, left, top, right, top);
    line(p, grey, left + 1, top + 1, left + 1, b - 1);
    if (!pressedGroup_)
        line(p, grey, left + 1, b - 1, right, b - 1);
}

// --- One cell -----------------------------------------------------------------

void TuxCustomDBGrid::DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state)
{
    // A partly shown last row, and rows beyond the records, are not drawn.
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int dataRow = DataRowOf(row);
    const int dataCol = DataColOf(col);
    if (row > info.Vert.LastFullVisibleCell && row >= titleRowCount_)
        return;
    // An active dataset without records passes this test, so its empty row is still drawn.
    if (dataLink_->Active() && dataLink_->RecordCount() > 0 && dataRow >= dataLink_->RecordCount())
        return;
    // These three flags describe the cell being drawn. The routines below set them and one
    // another's drawing depends on them, so a value left from the last cell would give it a wrong
    // frame, line or fill.
    focusFrameWanted_ = false;
    lineDrawn_ = false;
    brushChanged_ = false;
    QRect r = rect;
    // No more than twice the grid's width is laid out, which bounds the work for a very wide
    // column.
    if (r.width() > 2 * width())
        r.setWidth(2 * width());
    PainterState keep(painter);
    const bool fixed = state & gdFixed;
    painter.setFont(fixed ? titleFont_ : font());

    // Starts from the defaults again, so what a handler switched off for one cell does not carry
    // over to the next. The drawing routines read it after OnBeforeDrawCell has run.
    cellInfo_ = TuxCustomDrawGridCellInfo();
    cellInfo_.Rect = r;
    cellInfo_.State = state;
    cellInfo_.DataRow = dataRow;
    cellInfo_.DataCol = dataCol;
    cellInfo_.Field = dataCol >= 0 ? Fields(dataCol) : nullptr;
    auto fire = [&](const std::function<void(TuxCustomDrawGridCellInfo &)> &event) {
        // A cell with a record runs its event while that record is in the fields, so the handler
        // reads the values of the row drawn and not those of the current one. Titles have no
        // record and run it directly.
        if (dataRow >= 0 && dataLink_->Active())
            dataLink_->ReadBufferRecord(dataRow, [&] { event(cellInfo_); });
        else
            event(cellInfo_);
    };
    if (OnBeforeDrawCell) {
        fire(OnBeforeDrawCell);
        // The handler's choice of lines is kept for DrawGridLines(), which runs after the cells,
        // when cellInfo_ no longer describes this one.
        if (dataCol >= 0 && dataCol < int(columns_.size()) && dataRow >= 0 && dataRow < 256)
            columns_[size_t(dataCol)].SetLineFlags(dataRow, cellInfo_.DrawHorzLine, cellInfo_.DrawHighlightLine);
    }

    const QColor base = dataCol >= 0 && dataRow >= 0 ? GetColumnColor(dataCol) : DataColorOrDefault();
    painter.setBrush(fixed ? TitleColorOrDefault() : base);
    // The title colour of text is for titles; fixed data cells keep the data's text colour.
    painter.setPen(fixed && dataRow < 0
                       ? (titleTextColor_.isValid() ? titleTextColor_ : palette().color(QPalette::ButtonText))
                       : palette().color(QPalette::Text));
    // The empty branch is intended: DrawControlCell() has already drawn the cell. If it returns
    // false, the cell falls through to title, indicator or plain text, so that call must be made
    // first.
    if (dataRow >= 0 && dataCol >= 0 && dataLink_->Active() && DrawControlCell(painter, col, dataRow, r, state)) {
    } else if (dataRow < 0) {
        DrawTitleCell(painter, dataCol, r, state);
    } else if (dataCol < 0) {
        DrawIndicatorCell(painter, dataRow, r);
    } else if (dataLink_->Active()) {
        DrawDataCellAt(painter, col, dataRow, r, state);
    } else {
        painter.fillRect(r, base);
    }
    if (OnAfterDrawCell)
        fire(OnAfterDrawCell);
    // Lines come last, over the content and whatever the handler drew. The painter still has the
    // cell's final brush, which the dynamic line style reads.
    DrawCellLines(painter, r, col, state, row);
}

void TuxCustomDBGrid::PaintFixedBackground(QPainter &p, const QRect &rect, int dataRow, const QColor &color)
{
    // The first background that applies wins: an alternating row, then the blend for fixed
    // columns, then a plain fill. A dataRow of -1, used for titles, padding and footer, skips the
    // blend.
    if (PaintAlternatingRow(p, rect, dataRow, arrFixedColumns))
        return;
    if (dataRow >= 0)
        if (const TuxBitmap *blend = paintOptions_.FixedColumnBlend()) {
            DrawFromBackground(p, blend->Image(), rect);
            return;
        }
    // An invalid colour keeps the brush already on the painter, as DrawDataCellAt() asks for.
    if (color.isValid())
        p.setBrush(color);
    p.fillRect(rect, p.brush());
}

void TuxCustomDBGrid::DrawTitleCell(QPainter &p, int dataCol, const QRect &rect, TGridDrawState)
{
    const int col = ColumnOfDataCol(dataCol);
    // The indicator's title and columns with no field behind them get a background only. When
    // fields are not used, any column counts as mapped and its text comes from the selected_
    // entries.
    const bool mapped = dataCol >= 0 && (dataCol < dataLink_->FieldCount() || !useTFields_);
    auto plainBackground = [&](const QRect &b) {
        if (const TuxBitmap *blend = paintOptions_.TitleRowBlend())
            DrawFromBackground(p, blend->Image(), b.adjusted(-1, 0, 0, 0));
        else
            p.fillRect(b, p.brush());
    };
    if (!mapped) {
        if (ThemedTitles())
            DrawThemedHeader(p, rect, false, false);
        else if (cellInfo_.DefaultDrawBackground)
            plainBackground(rect);
        return;
    }
    TField *field = dataCol < dataLink_->FieldCount() ? Fields(dataCol) : nullptr;
    QString text = ColumnTitle(dataCol);
    if (text.isEmpty() && !useTFields_ && dataLink_->FieldCount() == 0)
        text = SelectedItem(dataCol, 3);
    QString name = field ? field->FieldName() : SelectedItem(dataCol, 1);
    const QString group = ColumnGroup(dataCol);
    // DrawCellsArea() calls this twice for a grouped column, and only the header's rectangle
    // starts at the top of the grid. That call takes the group's name and is centred.
    const bool groupPart = !group.isEmpty() && rect.top() == 0;
    Qt::Alignment align = titleAlignment_;
    if (groupPart) {
        name = group;
        align = Qt::AlignHCenter;
    }
    QFont f = p.font();
    QColor textColor = p.pen().color();
    QColor brush = p.brush().color();
    const QColor before = brush;
    // For a header the handler gets the group's name in place of a field name. It may change font,
    // colours and alignment; a changed brush replaces the blend or plain background below.
    if (OnCalcTitleAttributes)
        OnCalcTitleAttributes(name, f, textColor, brush, align);
    brushChanged_ = brush != before;
    p.setFont(f);
    p.setPen(textColor);
    p.setBrush(brush);
    int first = col, last = col;
    if (groupPart)
        GetGroupHeaderRect(col, false, first, last);
    // A pressed group header is pressed over its whole span. With a group on columns 2 to 4 and
    // column 3 pressed, the header looks pressed in the calls for 2, 3 and 4, while their own
    // titles do not.
    const bool pressed = titleButtons_ && pressedCol_ >= 0 &&
                         (pressedGroup_ ? groupPart && ColumnGroup(DataColOf(pressedCol_)) == group &&
                                              pressedCol_ >= first && pressedCol_ <= last
                                        : pressedCol_ == col && (!groupPart || group.isEmpty()));
    // A pressed title moves its text and image one pixel right and down.
    const int shift = pressed ? 1 : 0;
    if (cellInfo_.DefaultDrawBackground) {
        if (ThemedTitles()) {
            // Hot only in the part of a grouped title the pointer is over.
            const bool hot = group.isEmpty() ? hotTitle_.X == col && hotTitle_.Y == 0
                             : groupPart    ? overGroupHeader_ && hotTitle_.X >= first && hotTitle_.X <= last
                                            : !overGroupHeader_ && hotTitle_.X == col && hotTitle_.Y == 0;
            DrawThemedHeader(p, rect, pressed, hot);
        } else if (brushChanged_)
            p.fillRect(rect, brush);
        else
            plainBackground(rect);
        if (pressed && !ThemedTitles())
            p.fillRect(rect, brush.darker(108));
    }

    QRect textRect = rect;
    TuxTitleImageAttributes image;
    if (field && OnCalcTitleImage && !groupPart)
        OnCalcTitleImage(field, image);
    bool centredImage = false;
    if (image.ImageIndex >= 0 && titleImageList_ && cellInfo_.DefaultDrawBackground) {
        const int iw = titleImageList_->Width(), ih = titleImageList_->Height();
        const int left = rect.left(), right = rightOf(rect);
        const int y = shift + (rect.top() + bottomOf(rect) - ih) / 2;
        int x;
        if (image.Alignment & Qt::AlignLeft) {
            x = left + image.Margin + shift;
            // The image takes its share of the title and the text gets the rest. With the title at
            // 50, a margin of 2 and a 16-pixel image, the image starts at 52 and the text area at
            // 68. The limit to the title's edge keeps the area from turning inside out.
            textRect.setLeft(std::min(left + image.Margin + iw, right));
        } else if (image.Alignment & Qt::AlignHCenter) {
            x = shift + (left + right - iw) / 2;
            // A centred image leaves no side for the text, so the title text is not drawn.
            centredImage = true;
        } else {
            x = right + shift - iw - image.Margin;
            textRect.setRight(std::max(right - iw - image.Margin, left) - 1);
        }
        titleImageList_->Draw(p, x, y, image.ImageIndex);
    }
    bool defaultDrawing = true;
    if (field) {
        if (groupPart) {
            if (OnDrawGroupHeaderCell)
                OnDrawGroupHeaderCell(p, group, defaultDrawing, QRect(rect));
        } else if (OnDrawTitleCell)
            OnDrawTitleCell(p, field, defaultDrawing, QRect(rect));
    }
    if (!defaultDrawing || centredImage || !cellInfo_.DefaultDrawText)
        return;
    if (groupPart)
        text = group;
    const int lines = titleLines_ != 1 ? int(text.count(QLatin1Char('~'))) + 1 : 1;
    const int h = QFontMetrics(p.font()).height();
    // Centres the block of lines, with '~' parting them. In a height of 41, two lines of 16 start
    // at 20.5 - 16 = 4.5, cut to 4. If titleLines_ is 1 the text is placed as one line whatever it
    // contains.
    const int offset = int(std::trunc(textRect.height() / 2.0 - h * lines / 2.0));
    text.replace(QLatin1Char('~'), QLatin1Char('\n'));
    DrawGridText(p, textRect, 2 + shift, shift + offset, 16 | 2 | (useTFields_ ? 0 : 1), align, text);
}

// Settles font, text colour and brush for a data cell without filling anything; callers fill by
// the returned highlight and by brushChanged_.
bool TuxCustomDBGrid::SetCellPen(QPainter &p, int col, int dataRow, TField *field, TGridDrawState state,
                                 QColor brush)
{
    QColor textColor = p.pen().color();
    QFont f = p.font();
    const bool highlight = IsCellHighlighted(DataColOf(col), dataRow, state);
    if (highlight) {
        brush = paintOptions_.ActiveRecordColor().isValid() ? paintOptions_.ActiveRecordColor()
                                                            : palette().color(QPalette::Highlight);
        // Without whole-row selection the focused cell stands out from the rest of its row.
        if (!HasOption(dgRowSelect) && col == Col() && dataRow == DataRowOf(Row()))
            brush = palette().color(QPalette::Highlight);
        textColor = palette().color(QPalette::HighlightedText);
    }
    // The comparison starts after the highlight was applied, so brushChanged_ tells of a change by
    // the handler alone. A cell that is merely highlighted is reported by the return value.
    const QColor before = brush;
    if (OnCalcCellColors)
        OnCalcCellColors(field, state, highlight, f, brush, textColor);
    brushChanged_ = brush != before;
    p.setFont(f);
    p.setPen(textColor);
    p.setBrush(brush);
    return highlight;
}

// The variant for cells with special content: it picks the starting brush itself and fills a
// highlight at once. A brush changed by a handler is not filled here unless the cell is
// highlighted, so callers test brushChanged_ afterwards.
bool TuxCustomDBGrid::CellColors(QPainter &p, int col, int dataRow, TField *field, TGridDrawState state,
                                 const QRect &rect)
{
    const int dataCol = DataColOf(col);
    const bool highlight = SetCellPen(p, col, dataRow, field, state,
                                      (state & gdFixed) ? TitleColorOrDefault() : GetColumnColor(dataCol));
    if (highlight) {
        p.fillRect(rect, p.brush());
        // DrawImageCell() reads this later and draws the dotted frame over its image, which would
        // otherwise cover it.
        if ((hasFocus_ || hasFocus()) && !HasOption(dgRowSelect))
            focusFrameWanted_ = true;
    }
    return highlight;
}

void TuxCustomDBGrid::DrawDataCellAt(QPainter &p, int col, int dataRow, const QRect &rect, TGridDrawState state)
{
    const int dataCol = DataColOf(col);
    // Text, colours and handlers all run with this row's record in the fields; moving any of them
    // out of the call would show the current record's values.
    dataLink_->ReadBufferRecord(dataRow, [&] {
        TField *field = dataLink_->Fields(dataCol);
        const QString text = GetCellText(dataCol);
        const bool highlight = SetCellPen(p, col, dataRow, field, state, p.brush().color());
        // Data columns count without the indicator. With 3 fixed columns, one of them the
        // indicator, data columns 0 and 1 are fixed.
        const bool fixedCol = dataCol < FixedCols() - indicatorColCount_;
        if (cellInfo_.DefaultDrawBackground) {
            // A highlight or a handler's brush comes before the picture, blend or alternating row,
            // which would hide it.
            if (highlight || brushChanged_)
                p.fillRect(rect, p.brush());
            else if (fixedCol)
                PaintFixedBackground(p, rect, dataRow, QColor());
            else
                PaintDataBackground(p, rect, dataRow, false);
        }
        // The field's alignment: right for numbers unless it says otherwise
        // (an amount kept as text says right too).
        Qt::Alignment a = field ? field->Alignment() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
        if (field) {
            QString word, params;
            GetControlInfo(field->FieldName(), word, params);
            if (uxTextEquals(word, QStringLiteral("URL-Link"))) {
                QFont uf = p.font();
                uf.setUnderline(true);
                p.setFont(uf);
                // A highlighted link keeps the highlight's text colour, since red or blue might be
                // hard to read on it. urlHover_ counts grid rows, so the title rows are added to
                // the data row.
                if (!highlight)
                    p.setPen(urlHover_.X == col && urlHover_.Y == dataRow + titleRowCount_ ? QColor(Qt::red)
                                                                                            : QColor(Qt::blue));
            }
        }
        if (dbDefaultDrawing_ && cellInfo_.DefaultDrawText) {
            unsigned flags = 16;
            if (HasOption(dgTrailingEllipsis))
                flags |= 2;
            const int dy = (HasOption(dgRowLines) || !HasOption(dgRowLinesDisableFixed)) ? 2 : 1;
            if (HasOption(dgWordWrap))
                flags |= 4;
            DrawGridText(p, rect, 2, dy, flags, a, text);
        }
        if (OnDrawDataCell) {
            try {
                OnDrawDataCell(rect, field, state);
            } catch (...) {
                // A screen's drawing handler never stops the grid's painting.
            }
        }
    });
}

// Draws a cell whose field has a control assigned: a check box, an image by index, a bitmap or a
// copy of another control. False means nothing was painted and the caller draws plain text.
bool TuxCustomDBGrid::DrawControlCell(QPainter &p, int col, int dataRow, const QRect &rect, TGridDrawState state)
{
    const int dataCol = DataColOf(col);
    TField *field = dataLink_->Fields(dataCol);
    if (!field)
        return false;
    QString word, params;
    GetControlInfo(field->FieldName(), word, params);
    const QStringList values = params.split(QLatin1Char(';'));
    const bool checkBox = uxTextEquals(word, QStringLiteral("CheckBox"));
    const bool image = uxTextEquals(word, QStringLiteral("ImageIndex"));
    const bool bitmap = uxTextEquals(word, QStringLiteral("Bitmap"));
    QWidget *copy = nullptr;
    // Any other control word needs a control to copy. This is decided before the first fill, so
    // the fallback to text starts on an untouched cell.
    if (!checkBox && !image && !bitmap) {
        copy = CellCopyControl(col, dataRow + titleRowCount_);
        if (!copy)
            return false;
    }
    if (col < FixedCols()) {
        if (cellInfo_.DefaultDrawBackground)
            PaintFixedBackground(p, rect.adjusted(-1, 0, 0, 0), dataRow, TitleColorOrDefault());
    } else
        PaintDataBackground(p, rect, dataRow, false);
    dataLink_->ReadBufferRecord(dataRow, [&] {
        if (bitmap) {
            const bool highlight = CellColors(p, col, dataRow, field, state, rect);
            DrawBitmapCell(p, field, rect, params, highlight);
        } else if (image) {
            CellColors(p, col, dataRow, field, state, rect);
            if (brushChanged_)
                p.fillRect(rect, p.brush());
            const TFieldType t = field->DataType();
            // Only numeric types can give an image index; for others, or without an image list,
            // the cell keeps just its background.
            const bool number = t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc ||
                                t == ftLargeint || t == ftFloat;
            if (number && imageList_)
                DrawImageCell(p, field, rect, values.value(0));
        } else if (checkBox) {
            // The first value is the ticked one: with "Y;N" a text of Y ticks the box. A
            // calculated field named "selected" shows instead whether the row is selected.
            const QString ticked = values.value(0);
            const QString text = field->Calculated() && uxTextEquals(field->FieldName(), QStringLiteral("selected"))
                                     ? (IsSelectedRow(dataRow) ? ticked : values.value(1))
                                     : GetCellText(dataCol);
            CellColors(p, col, dataRow, field, state, rect);
            if (brushChanged_)
                p.fillRect(rect, p.brush());
            // Centres a box of 10 by 10. In a cell from 100 to 141 it starts at (241 - 10) / 2 =
            // 115, and the odd pixel is left on the right.
            const QRect box((rect.left() + rightOf(rect) - 10) / 2, (rect.top() + bottomOf(rect) - 10) / 2, 10, 10);
            DrawCheckBox(p, box, uxTextEquals(text, ticked), ColumnReadOnlyFlag(dataCol));
        } else {
            const bool current = col == Col() && dataRow + titleRowCount_ == Row();
            // The real control is already visible over the current cell, so a copy under it is not
            // needed.
            if (!(copy->isVisible() && current))
                DrawControlCopy(p, copy, rect);
        }
    });
    return true;
}

void TuxCustomDBGrid::DrawImageCell(QPainter &p, TField *field, const QRect &rect, const QString &mode)
{
    if (field->IsNull())
        return;
    // A float is cut towards zero, so 2.9 picks image 2. The range test below is needed because
    // the number comes straight from the data.
    const int index = field->DataType() == ftFloat ? int(std::trunc(field->AsFloat())) : field->AsInteger();
    if (index < 0 || index >= imageList_->Count())
        return;
    const int iw = imageList_->Width(), ih = imageList_->Height();
    const int w = rect.width(), h = rect.height();
    // The image is centred, but never starts left of or above the cell: one larger than the cell
    // shows its top left part, or is shrunk to the cell if the mode says so.
    const QRect target(std::max(rect.left(), (rect.left() + rightOf(rect) - iw) / 2),
                       std::max(rect.top(), (rect.top() + bottomOf(rect) - ih) / 2), std::min(iw, w), std::min(ih, h));
    if (!imageList_->Transparent())
        p.fillRect(target, p.brush());
    const QImage &img = imageList_->Image(index);
    // Shrinking limits each side on its own: a 16 by 16 image in a cell 10 wide and 20 high is
    // drawn 10 by 16. In other modes the image keeps its scale and is cut two pixels short of the
    // cell.
    if (uxTextEquals(mode, QStringLiteral("Shrink To Fit")))
        p.drawImage(target, img);
    else
        p.drawImage(target.topLeft(), img, QRect(0, 0, std::min(iw, w - 2), std::min(ih, h - 2)));
    if (focusFrameWanted_) {
        PainterState keep(p);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void TuxCustomDBGrid::DrawBitmapCell(QPainter &p, TField *field, const QRect &rect, const QString &params,
                                     bool highlight)
{
    // The record being inserted has nothing stored yet.
    if (DataSource() && DataSource()->State() == dsInsert && cellInfo_.DataRow == dataLink_->ActiveRecord())
        return;
    const QImage bmp = bitmapOfBlob(field->AsBytes());
    if (bmp.isNull())
        return;
    const QString mode = params.section(QLatin1Char(';'), 0, 0);
    PainterState keep(p);
    // The params hold the sizing mode first and the raster operation second, parted by a
    // semicolon. The operation combines the picture with the background and highlight already
    // painted, so those must come first.
    p.setCompositionMode(rasterOperation(params.section(QLatin1Char(';'), 1, 1)));
    const int bw = bmp.width(), bh = bmp.height();
    int w = rect.width(), h = rect.height();
    const int cl = HasOption(dgColLines) ? 1 : 0, rl = HasOption(dgRowLines) ? 1 : 0;
    const int L = rect.left(), T = rect.top();
    if (uxTextEquals(mode, QStringLiteral("Original Size"))) {
        // The picture keeps its size; what does not fit in the cell is cut off on the right and
        // bottom.
        const int sw = std::min(bw, w - 1), sh = std::min(bh, h - 1);
        p.drawImage(rectLTRB(L + cl, T + rl, L + sw + 1, T + sh + 1), bmp, QRect(0, 0, sw, sh));
    } else if (uxTextEquals(mode, QStringLiteral("Stretch To Fit"))) {
        p.drawImage(rect, bmp);
    } else if (uxTextEquals(mode, QStringLiteral("Fit Height")) || uxTextEquals(mode, QStringLiteral("Fit Width"))) {
        // One side of the picture fits the cell's; along the other the cell
        // shrinks to the scaled picture, or only the part that fits is drawn.
        const auto crop = [](int &cell, int scaled, int source) {
            // With a picture of 100 by 50 and a cell 20 high, the scaled width is 40. A cell 30
            // wide shows 30 * 100 / 40 = 75 source columns; a cell 60 wide is narrowed to 40 and
            // shows all 100. The cell size is changed through the reference.
            if (cell < scaled)
                return cell * source / std::max(1, scaled);
            cell = scaled;
            return source;
        };
        QRect source(0, 0, bw, bh);
        if (uxTextEquals(mode, QStringLiteral("Fit Height")))
            source.setWidth(crop(w, h * bw / std::max(1, bh), bw));
        else
            source.setHeight(crop(h, w * bh / std::max(1, bw), bh));
        // A cell of two pixels or less has no room left beside its lines, so nothing is drawn.
        if (w > 2 && h > 2)
            p.drawImage(rectLTRB(L + cl, T, L + w, T + h - rl), bmp, source);
    }
    if (highlight) {
        // The frame must be drawn in the normal mode; the raster operation still set on the
        // painter would mix its colour with the picture.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setBrush(Qt::NoBrush);
        p.setPen(palette().color(QPalette::Highlight));
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// Lends the control another record's text, renders it to an image and puts everything back. The
// record comes from cellInfo_, so this is valid only while DrawCell() is drawing that cell.
void TuxCustomDBGrid::DrawControlCopy(QPainter &p, QWidget *control, const QRect &rect)
{
    if (control->size() != rect.size())
        control->resize(rect.size());
    const int dataCol = cellInfo_.DataCol;
    TField *field = cellInfo_.Field;
    CellColors(p, ColumnOfDataCol(dataCol), cellInfo_.DataRow, field, cellInfo_.State, rect);
    if (OnDrawDataCell) {
        try {
            OnDrawDataCell(rect, field, cellInfo_.State);
        } catch (...) {
            // Returning here is possible because the control's text, frame and signals have not
            // been touched yet.
            return; // the copy of this cell is skipped
        }
    }
    if (brushChanged_)
        p.fillRect(rect, p.brush());
    // The copy shows the record being drawn (the data link points at it now);
    // the control itself keeps its text, its modified mark and its field:
    // no signal leaves it while the copy is made.
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit)
        edit = control->findChild<QLineEdit *>();
    // Blocks signals from before the first change until the end of the function, so the restoring
    // steps are silent too. Without it, handlers would take the lent text for typing. A control
    // without a line edit gives a null pointer, which the blocker accepts.
    const QSignalBlocker quiet(edit);
    const QString keptText = edit ? edit->text() : QString();
    const bool keptModified = edit && edit->isModified();
    // A cell is one text line high: the copy shows the text without the frame.
    const bool keptFrame = edit && edit->hasFrame();
    if (keptFrame)
        edit->setFrame(false);
    if (edit && field) {
        edit->setText(GetCellText(dataCol));
        // The cursor is put at the start so that a long text shows its beginning.
        edit->setCursorPosition(0);
    }
    {
        // The control paints into an image of its own: painting straight into
        // the grid's painter would place it by the grid's offset in its window.
        const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        // The image has device pixels: a cell of 80 by 18 at a ratio of 1.5 gives 120 by 27.
        // Setting the same ratio on it makes the control paint in the cell's units and keeps the
        // text sharp.
        QImage copy((QSizeF(rect.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        copy.setDevicePixelRatio(dpr);
        copy.fill(Qt::transparent);
        control->render(&copy, QPoint(), QRegion(0, 0, rect.width(), rect.height()),
                        QWidget::DrawChildren | QWidget::DrawWindowBackground);
        p.drawImage(rect.topLeft(), copy);
    }
    if (edit) {
        edit->setText(keptText);
        // setText() clears the modified mark, so the mark has to be restored after the text.
        edit->setModified(keptModified);
        edit->setFrame(keptFrame || edit->hasFrame());
    }
}

void TuxCustomDBGrid::DrawThemedHeader(QPainter &p, const QRect &rect, bool pressed, bool hot)
{
    QStyleOptionHeader opt;
    opt.initFrom(this);
    // One pixel is added on the right so that the header covers the column line, which is not
    // drawn for themed titles.
    opt.rect = rect.adjusted(0, 0, 1, 0);
    // This replaces the state that initFrom() took from the whole grid. Focus or hover of the grid
    // would otherwise show in each title; hover is added back just for the hot one.
    opt.state = QStyle::State_Enabled | QStyle::State_Horizontal | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (hot)
        opt.state |= QStyle::State_MouseOver;
    opt.position = QStyleOptionHeader::Middle;
    opt.orientation = Qt::Horizontal;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, this);
}
