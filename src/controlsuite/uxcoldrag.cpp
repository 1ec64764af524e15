// Dragging a column of the data-aware grid by its title: the picked-up title
// follows the pointer as an image, two arrows mark where it would drop, the
// grid scrolls by itself near its edges, and the release moves the column, a
// whole group of columns, or one column inside its group.
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QTimer>

#include "controlsuite/Uxdbigrd.h"

namespace {

// DropArrow places its points at fixed offsets, up to x = 10 and 5 above and below the middle row,
// so a smaller cell would cut the arrow.
constexpr int kArrowWidth = 13;
constexpr int kArrowHeight = 14;
// Pixels from either end of the scrolling columns within which DragScrollTick scrolls.
constexpr int kScrollMargin = 10;

} // namespace

QImage TuxCustomDBGrid::DropArrow(int index)
{
    // A filled arrow in the middle of a white cell with a dark right and bottom edge.
    QImage image(kArrowWidth, kArrowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(kArrowWidth - 1, 0, kArrowWidth - 1, kArrowHeight - 1);
    p.drawLine(0, kArrowHeight - 1, kArrowWidth - 1, kArrowHeight - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const int mid = (kArrowHeight - 1) / 2;
    QPolygon arrow;
    if (index == 0) // points right
        arrow << QPoint(2, mid - 2) << QPoint(6, mid - 2) << QPoint(6, mid - 5) << QPoint(10, mid)
              << QPoint(6, mid + 5) << QPoint(6, mid + 2) << QPoint(2, mid + 2);
    else
        arrow << QPoint(10, mid - 2) << QPoint(6, mid - 2) << QPoint(6, mid - 5) << QPoint(2, mid)
              << QPoint(6, mid + 5) << QPoint(6, mid + 2) << QPoint(10, mid + 2);
    p.drawPolygon(arrow);
    return image;
}

// Records the press; DragTitleMove decides later whether it becomes a drag. Resetting the whole
// record first keeps nothing of an earlier drag.
void TuxCustomDBGrid::DragTitleColumn(int x, int y)
{
    // Nothing moves until the pointer goes far enough: a small jitter is still a click.
    drag_ = TitleDrag();
    drag_.Pending = true;
    drag_.Press = drag_.Pointer = QPoint(x, y);
    drag_.Source = MouseCoord(x, y).X;
}

// An empty rectangle is taken as a last column out of view. A last column that is cut off at the
// right also answers false, so scrolling can still bring it in fully.
bool TuxCustomDBGrid::AllColumnsVisibleToEnd()
{
    const QRect last = CellRect(ColCount() - 1, 0);
    return !last.isEmpty() && last.right() < viewport()->width();
}

// Runs once per drag, on the first move past the threshold, and settles what is dragged: a plain
// column, a whole group or one column inside its group.
void TuxCustomDBGrid::DragTitleStart()
{
    ResetTitleButtonState();
    columnDragged_ = true;
    drag_.Started = true;
    const int src = drag_.Source;
    const int titleHeight = RowHeights(0);
    const int half = titleHeight / 2;
    QRect part = CellRect(src, 0);
    drag_.GroupFirst = drag_.GroupLast = src;
    if (!ColumnGroup(DataColOf(src)).isEmpty()) {
        int first = src, last = src;
        const QRect header = GetGroupHeaderRect(src, false, first, last);
        drag_.GroupFirst = first;
        drag_.GroupLast = last;
        // The title of a grouped column has the group's name in its upper half and its own in the
        // lower. With a title 40 high, a press at y = 20 or below takes the single column, above
        // that the group.
        if (drag_.Press.y() >= part.top() + half) {
            drag_.InGroup = true;
            part.setTop(part.top() + half);
        } else {
            drag_.Group = true;
            part = QRect(header.left(), header.top(), header.width(), titleHeight);
        }
    }
    // The distance from the pressed point to the left of the part keeps the image under the
    // pointer at the spot where it was picked up.
    drag_.PressOffset = drag_.Press.x() - part.left();
    drag_.PartTop = part.top();
    drag_.PartHeight = part.height();
    // MakeDragImage reads Source, Group, GroupFirst and GroupLast from drag_, so they must be set
    // by now.
    drag_.Image = MakeDragImage(part);
    drag_.Target = -1;
    // The timer is made once and reused. It is needed because a pointer held still at an edge
    // sends no moves, yet the grid has to go on scrolling.
    if (!dragTimer_) {
        dragTimer_ = new QTimer(this);
        dragTimer_->setInterval(100);
        connect(dragTimer_, &QTimer::timeout, this, [this] { Guarded([this] { DragScrollTick(); }); });
    }
    dragTimer_->start();
}

void TuxCustomDBGrid::PaintDragTitle(QPainter &p, const QRect &r, const QString &text, bool centred)
{
    // A raised button: highlight left and top, black right and bottom.
    const QColor face = titleColor_.isValid() ? titleColor_ : palette().color(QPalette::Button);
    p.fillRect(r, face);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(Qt::black);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.setPen(titleTextColor_.isValid() ? titleTextColor_ : palette().color(QPalette::ButtonText));
    p.setFont(titleFont_);
    QString t = text;
    // A "~" in a title marks a line break.
    t.replace(QLatin1Char('~'), QLatin1Char('\n'));
    const Qt::Alignment h = centred ? Qt::AlignHCenter : (titleAlignment_ & Qt::AlignHorizontal_Mask);
    p.drawText(r.adjusted(3, 1, -3, -1), int(h | Qt::AlignVCenter), t);
}

QImage TuxCustomDBGrid::MakeDragImage(const QRect &part)
{
    const int lineWidth = HasOption(dgColLines) ? 1 : 0;
    int width = std::max(part.width(), ColWidths(drag_.Source));
    // Never wider than the scrolling area of the grid.
    const QScrollBar *bar = verticalScrollBar();
    // For a grid 400 wide with a visible scroll bar of 17, the limit is 400 - 26 = 374; an
    // indicator column of 12 takes off 14 more, leaving 360.
    int limit = this->width() - (bar && bar->isVisible() ? bar->width() + 9 : 10);
    if (indicatorColCount_ > 0)
        limit -= ColWidths(0) + 2;
    width = std::max(1, std::min(width, limit));
    QImage image(width, std::max(1, part.height()), QImage::Format_RGB32);
    image.fill(titleColor_.isValid() ? titleColor_ : palette().color(QPalette::Button));
    QPainter p(&image);
    const int src = drag_.Source;
    if (drag_.Group) {
        const int half = part.height() / 2;
        PaintDragTitle(p, QRect(0, 0, width, half), ColumnGroup(DataColOf(src)), true);
        int x = 0;
        // Member titles are laid out from the left until the image is full; a wide group shows
        // just its first columns.
        for (int c = drag_.GroupFirst; c <= drag_.GroupLast && x < width; ++c) {
            const int w = ColWidths(c) + lineWidth;
            PaintDragTitle(p, QRect(x, half, w, part.height() - half), ColumnTitle(DataColOf(c)), false);
            x += w;
        }
    } else {
        PaintDragTitle(p, QRect(0, 0, width, part.height()), ColumnTitle(DataColOf(src)), false);
    }
    return image;
}

// Row 0 is asked whatever the pointer's height, so leaving the title row downwards does not lose
// the target. The answer is kept between the first scrolling column and the last: with 1 fixed
// column of 6, from 1 to 5.
int TuxCustomDBGrid::DropColumnAt(int x)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int cx = std::max(0, std::min(x, viewport()->width() - 1));
    int c = MouseCoord(cx, 0).X;
    if (c < 0 || (AllColumnsVisibleToEnd() && cx >= info.Horz.GridBoundary))
        c = ColCount() - 1; // right of the last column
    return std::max(FixedCols(), std::min(c, ColCount() - 1));
}

// Turns the column under the pointer into the one the arrows mark. A target inside another group
// moves to the group's far end, seen from the source: for a group at 3 to 5, target 4 becomes 5
// from source 1 and 3 from source 7. A column dragged inside its group is held between the group's
// ends.
int TuxCustomDBGrid::AdjustDropTarget(int target)
{
    const int src = drag_.Source;
    if (drag_.InGroup)
        return std::max(drag_.GroupFirst, std::min(target, drag_.GroupLast));
    if (target == src || ColumnGroup(DataColOf(target)).isEmpty())
        return target;
    int first = target, last = target;
    GetGroupHeaderRect(target, false, first, last);
    if (drag_.Group && first == drag_.GroupFirst)
        return target; // over its own group
    return target < src ? first : last;
}

void TuxCustomDBGrid::DragTitleMove(int x, int y)
{
    if (!drag_.Started) {
        const QPoint d = QPoint(x, y) - drag_.Press;
        // Up to 2 pixels either way still counts as a click; 3 start the drag.
        if (std::abs(d.x()) <= 2 && std::abs(d.y()) < 3)
            return;
        DragTitleStart();
    }
    const int cx = std::max(0, std::min(x, viewport()->width() - 1));
    const int cy = std::max(0, std::min(y, viewport()->height() - 1));
    // The direction must be compared before Pointer is overwritten. A purely vertical move keeps
    // the last direction, which DragScrollTick uses so that a title picked up near an edge does
    // not scroll away from where it is heading.
    if (cx > drag_.Pointer.x())
        drag_.Right = true;
    else if (cx < drag_.Pointer.x())
        drag_.Right = false;
    drag_.Pointer = QPoint(cx, cy);
    // The image follows the pointer sideways only; its height stays that of the picked-up part
    // plus a fixed offset.
    drag_.ImagePos = QPoint(cx - drag_.PressOffset, drag_.PartTop + dragVertOffset_);
    drag_.Target = AdjustDropTarget(DropColumnAt(cx));
    viewport()->update();
}

// Scrolls one column per tick while the pointer is near an edge and last moved towards it.
void TuxCustomDBGrid::DragScrollTick()
{
    if (!drag_.Started || drag_.Image.isNull())
        return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int x = drag_.Pointer.x();
    bool scrolled = false;
    if (drag_.Right && x >= viewport()->width() - kScrollMargin && !AllColumnsVisibleToEnd()) {
        // One column of a group stops at its group's last column.
        if (!drag_.InGroup || info.Horz.LastFullVisibleCell < drag_.GroupLast) {
            SetLeftCol(LeftCol() + 1);
            scrolled = true;
        }
    } else if (!drag_.Right && x < info.Horz.FixedBoundary + kScrollMargin && LeftCol() > FixedCols()) {
        if (!drag_.InGroup || LeftCol() > drag_.GroupFirst) {
            SetLeftCol(LeftCol() - 1);
            scrolled = true;
        }
    }
    if (scrolled) {
        // The pointer stood still but the columns moved under it, so the target is worked out
        // anew.
        drag_.Target = AdjustDropTarget(DropColumnAt(x));
        viewport()->update();
    }
}

// Serves a finished drag and a plain click alike. The repaint wipes the image and the arrows.
void TuxCustomDBGrid::DragTitleEnd()
{
    if (dragTimer_)
        dragTimer_->stop();
    drag_ = TitleDrag();
    viewport()->update();
}

void TuxCustomDBGrid::DragTitleRelease(int x, int)
{
    if (!drag_.Started) {
        DragTitleEnd();
        return;
    }
    // The copy is needed because DragTitleEnd clears drag_, and the move below still has to know
    // the source and the group.
    const TitleDrag d = drag_;
    DragTitleEnd();
    pressedCol_ = -1;
    // The target is found from the release point without AdjustDropTarget; MoveDraggedColumns
    // handles the groups itself.
    const int target = DropColumnAt(x);
    if (target != d.Source) {
        if (d.Group || d.InGroup || !ColumnGroup(DataColOf(target)).isEmpty())
            MoveDraggedColumns(d, target);
        else
            MoveColumn(d.Source, target);
    }
    InvalidateRow(0);
}

void TuxCustomDBGrid::MoveDraggedColumns(const TitleDrag &d, int target)
{
    const int source = d.Source;
    // Taken from the original target, before it is shifted to the end of a group below.
    const bool right = target > source;
    if (d.InGroup) {
        // One column of a group only moves inside its group.
        if (target >= d.GroupFirst && target <= d.GroupLast)
            MoveColumn(source, target);
        return;
    }
    int first = target, last = target;
    const bool targetGrouped = !ColumnGroup(DataColOf(target)).isEmpty();
    if (targetGrouped)
        GetGroupHeaderRect(target, false, first, last);
    if (d.Group) {
        const int gf = d.GroupFirst, gl = d.GroupLast;
        if (target >= gf && target <= gl)
            return;
        if (targetGrouped)
            target = right ? last : first;
        // Column by column, so that the group keeps its order.
        const int n = gl - gf + 1;
        // To the right the last column goes first: a group at 2 and 3 dropped on 6 moves 3 to 6,
        // then 2 to 5. To the left the first goes first: 5 and 6 dropped on 2 move 5 to 2, then 6
        // to 3. Each move thus leaves the columns still waiting at their old index.
        if (right)
            for (int i = 0; i < n; ++i)
                MoveColumn(gl - i, target - i);
        else
            for (int i = 0; i < n; ++i)
                MoveColumn(gf + i, target + i);
        return;
    }
    // A plain column never lands inside a group: just before or just after it.
    const int to = right ? last : first;
    MoveColumn(source, to);
    ClampInView(TGridCoord{to, Row()});
}

void TuxCustomDBGrid::DrawColumnDrag(QPainter &p)
{
    if (!drag_.Started || drag_.Image.isNull())
        return;
    // Arrows first, so that the dragged title covers them where they overlap.
    DrawDropArrows(p);
    p.drawImage(drag_.ImagePos, drag_.Image);
}

void TuxCustomDBGrid::DrawDropArrows(QPainter &p)
{
    const int target = drag_.Target;
    if (target < 0 || target == drag_.Source)
        return;
    if (drag_.Group && target >= drag_.GroupFirst && target <= drag_.GroupLast)
        return; // a group over its own group
    const int titleHeight = RowHeights(0);
    int top = 0, height = titleHeight;
    // A column inside its group is marked in the lower half of the title: with a title 40 high the
    // arrow sits at y = 20 + (20 - 14) / 2 = 23, otherwise at 13.
    if (drag_.InGroup) {
        top = titleHeight / 2;
        height = titleHeight - top;
    }
    const int y = top + (height - kArrowHeight) / 2;
    const int clientWidth = viewport()->width();
    const QRect cell = CellRect(target, 0);
    int edge;
    // Moving left drops before the target, so its left edge is marked; moving right drops after
    // it, so its right edge is. A target out of view puts the mark at that side of the grid.
    if (target < drag_.Source)
        edge = cell.isEmpty() ? 0 : cell.left();
    else if (cell.isEmpty())
        edge = clientWidth; // beyond the visible columns
    else
        edge = std::min(cell.left() + ColWidths(target), clientWidth);
    // The two arrows point at each other across the edge: for an edge at 100 the first covers 87
    // to 99 and the second starts at 101, unless that is already past the visible width.
    p.drawImage(QPoint(std::min(edge, clientWidth) - kArrowWidth, y), DropArrow(0));
    if (edge + 1 < clientWidth)
        p.drawImage(QPoint(edge + 1, y), DropArrow(1));
}
