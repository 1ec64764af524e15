/*
 * Draws a ruler over a rich-text control and turns dragged marks into paragraph indents. A
 * TuxTrackIcon follows the mouse within its limits and calls OnEndDrag once on release; the
 * panel's MarkDragEnded then constrains the position and writes the indents to the control.
 * PositionMarks goes the other way, from the control's indents to the marks. Both directions and
 * the painted scale depend on RulerRect, so its 6 pixel side margins must agree with the 12 pixels
 * used in the width calculations. The control is held by a QPointer, which turns null when it is
 * destroyed, hence the checks before its use.
 */
#include "controlsuite/uxruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "controlsuite/uxrichedit.h"
#include "controlsuite/uxrichmeasure.h"

// ---- marks ----

TuxTrackIcon::TuxTrackIcon(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::SizeHorCursor);
}

QPixmap TuxTrackIcon::RulerBitmap(const QString &name)
{
    // A pentagon outlined in black with a white and grey bevel; the
    // background is transparent.
    QPixmap pm(11, 11);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // A name other than "uxRulerUp" gives the downward shape.
    const bool up = name == QLatin1String("uxRulerUp");
    QPolygon poly;
    if (up)
        poly << QPoint(5, 0) << QPoint(10, 5) << QPoint(10, 10) << QPoint(0, 10) << QPoint(0, 5);
    else
        poly << QPoint(0, 0) << QPoint(10, 0) << QPoint(10, 5) << QPoint(5, 10) << QPoint(0, 5);
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(poly);
    p.setPen(Qt::white);
    if (up)
        p.drawLine(1, 5, 1, 9);
    else
        p.drawLine(1, 1, 9, 1);
    return pm;
}

void TuxTrackIcon::SetBitmapName(const QString &name)
{
    if (name == bitmapName_)
        return;
    bitmapName_ = name;
    bitmap_ = RulerBitmap(name);
    resize(bitmap_.size());
    update();
}

void TuxTrackIcon::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, bitmap_);
}

void TuxTrackIcon::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    moved_ = false;
    // Global coordinates are kept because the icon moves under the mouse, which would shift
    // positions measured inside it.
    pressAt_ = e->globalPosition().toPoint();
    pressLeft_ = x();
}

void TuxTrackIcon::mouseMoveEvent(QMouseEvent *e)
{
    if (!dragging_)
        return;
    const QPoint at = e->globalPosition().toPoint();
    // A click without movement leaves moved_ false, so the release does not call OnEndDrag and the
    // paragraph stays unchanged.
    if (!moved_ && at == pressAt_)
        return;
    moved_ = true;
    int left = pressLeft_ + (at.x() - pressAt_.x());
    if (minValue_ != 0)
        left = qMax(left, minValue_);
    if (maxValue_ != 0)
        left = qMin(left, maxValue_);
    move(left, y());
}

void TuxTrackIcon::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    if (moved_ && OnEndDrag)
        OnEndDrag(this);
}

// ---- ruler ----

TuxRulerPanel::TuxRulerPanel(QWidget *parent, TuxCustomRichEdit *richEdit) : QFrame(parent), edit_(richEdit)
{
    setObjectName(QStringLiteral("RulerPanel"));
    setFixedHeight(logicalDpiY() < 97 ? 25 : 27);
    left_ = NewMark(QStringLiteral("uxRulerUp"));
    left_->setObjectName(QStringLiteral("LeftMark"));
    right_ = NewMark(QStringLiteral("uxRulerUp"));
    right_->setObjectName(QStringLiteral("RightMark"));
    first_ = NewMark(QStringLiteral("uxRulerDown"));
    first_->setObjectName(QStringLiteral("FirstLineMark"));
    // The limits come first because the starting positions below are taken from them, and they in
    // turn need the mark widths set by SetBitmapName.
    UpdateMarkLimits();
    left_->move(left_->MinValue(), RulerRect().bottom() - left_->height() + 4);
    right_->move(right_->MaxValue(), left_->y());
    first_->move(first_->MinValue() + 10, RulerRect().top() - 2);
}

TuxTrackIcon *TuxRulerPanel::NewMark(const QString &bitmap)
{
    auto *m = new TuxTrackIcon(this);
    m->SetBitmapName(bitmap);
    m->OnEndDrag = [this](TuxTrackIcon *mark) { MarkDragEnded(mark); };
    return m;
}

void TuxRulerPanel::UpdateMarkLimits()
{
    const QRect r = RulerRect();
    for (TuxTrackIcon *m : {left_, right_, first_}) {
        // The limits apply to the left edge but put the middle of the mark on the ends of the
        // scale. In a panel 400 wide, with marks 11 wide, they are 6 - 5 = 1 and 394 - 5 = 389.
        m->SetMinValue(r.left() - m->width() / 2);
        m->SetMaxValue(r.right() - m->width() / 2);
    }
}

void TuxRulerPanel::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    UpdateMarkLimits();
    // A new height moves the rows, so the vertical places are set again here; PositionMarks
    // changes only the horizontal ones.
    left_->move(left_->x(), RulerRect().bottom() - left_->height() + 4);
    right_->move(right_->x(), left_->y());
    first_->move(first_->x(), RulerRect().top() - 2);
    PositionMarks();
}

double TuxRulerPanel::ScaleLength() const
{
    if (!edit_)
        return 0;
    const TuxMeasurementUnits units = edit_->MeasurementUnits();
    if (edit_->EditWidth() == rewPrinterSize) {
        const QRect r = edit_->GetPrintMarginRect();
        // Margins are in twips, 1440 to the inch: a printed line of 9360 twips gives 6.5 inches.
        const double inches = r.width() / 1440.0;
        return units == muCentimeters ? inches * uxCmPerInch : inches;
    }
    return (edit_->width() - 12) / uxPixelsPerUnit(units, edit_->ScreenDpi());
}

void TuxRulerPanel::FitToPrinterWidth(TuxCustomRichEdit *control)
{
    const double inches = control->GetPrintMarginRect().width() / 1440.0;
    fitted_ = true;
    // The 12 pixels are the side margins outside the scale. At 96 DPI a line of 6.5 inches gives
    // 624 + 12 = 636.
    setFixedWidth(int(uxRoundEven(control->ScreenDpi() * inches)) + 12);
    // A hidden widget gets its resize event only before it is shown, so the limits are renewed at
    // once.
    UpdateMarkLimits();
}

void TuxRulerPanel::PositionMarks()
{
    if (!edit_)
        return;
    int offset = 0, right = 0, start = 0;
    edit_->GetParagraphIndents(offset, right, start);
    const int dpi = edit_->ScreenDpi();
    const QRect r = RulerRect();
    auto place = [&r](TuxTrackIcon *m, int p) { m->move(r.left() + p - m->width() / 2, m->y()); };
    // offset is relative to the first line. A start of 720 twips with an offset of -360 is a
    // hanging first line: its mark stands at 720 and the left mark at 360.
    place(left_, uxTwipsToPixels(start + offset, dpi));
    place(first_, uxTwipsToPixels(start, dpi));
    // The right indent counts from the right end. With an indent of 0 in a panel 400 wide, x is
    // 400 - 11 = 389, the same as the mark's upper limit.
    right_->move(width() - uxTwipsToPixels(right, dpi) - right_->width(), right_->y());
}

void TuxRulerPanel::MarkDragEnded(TuxTrackIcon *mark)
{
    if (!edit_)
        return;
    const int dpi = edit_->ScreenDpi();
    TuxRulerMarkPos marks[3];
    // This order has to match the values of TuxRulerMark, since the index is cast to that type and
    // used to look up the dragged mark again.
    TuxTrackIcon *icons[3] = {left_, first_, right_};
    TuxRulerMark dragged = rmLeft;
    for (int i = 0; i < 3; ++i) {
        marks[i] = TuxRulerMarkPos{icons[i]->x(), icons[i]->width(), icons[i]->MinValue(), icons[i]->MaxValue()};
        if (icons[i] == mark)
            dragged = TuxRulerMark(i);
    }
    uxConstrainMarks(marks, dragged, edit_->MeasurementUnits(), dpi);
    mark->move(marks[dragged].Left, mark->y());
    TuxParagraphFormat p;
    if (dragged == rmRight) {
        int px;
        // With the printer's width the right end is taken from the mark's limit, otherwise from
        // the control's own width.
        if (edit_->EditWidth() == rewPrinterSize)
            px = mark->MaxValue() - edit_->GutterWidth() - 4 - mark->x() + 2 * (mark->width() / 2);
        else
            px = edit_->width() - edit_->GutterWidth() - 4 - mark->x() + mark->width() / 2;
        p.rightIndent = uxPixelsToTwips(px, dpi);
        edit_->SetParagraphFormat(TuxParagraphFormat::pmRightIndent, QString(), p);
    } else {
        // Both indents are written even if one mark moved, because offset depends on the start.
        // Dragging the first line from 720 to 1080 twips with the left mark at 360 changes offset
        // from -360 to -720.
        uxIndentsOfMarks(marks, dpi, p.startIndent, p.offset);
        edit_->SetParagraphFormat(TuxParagraphFormat::pmStartIndent | TuxParagraphFormat::pmOffset, QString(), p);
    }
}

void TuxRulerPanel::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    if (!edit_)
        return;
    QPainter p(this);
    const QRect rr = RulerRect();
    const int L = rr.left(), T = rr.top(), R = rr.right(), B = rr.bottom();
    p.fillRect(rr, Qt::white);
    const QPalette pal = palette();
    p.setPen(pal.color(QPalette::Dark));
    p.drawPolyline(QPolygon({QPoint(L - 1, B), QPoint(L - 1, T), QPoint(R + 1, T)}));
    p.setPen(Qt::black);
    p.drawPolyline(QPolygon({QPoint(L, B), QPoint(L, T + 1), QPoint(R + 1, T + 1)}));
    p.setPen(pal.color(QPalette::Button));
    p.drawPolyline(QPolygon({QPoint(L - 1, B), QPoint(R + 1, B), QPoint(R + 1, T)}));
    p.setPen(pal.color(QPalette::Light));
    p.drawPolyline(QPolygon({QPoint(L - 1, B + 1), QPoint(R + 2, B + 1), QPoint(R + 2, T)}));

    const TuxMeasurementUnits units = edit_->MeasurementUnits();
    const double ppu = uxPixelsPerUnit(units, edit_->ScreenDpi());
    const double len = ScaleLength();
    // Centimetres are divided into quarters and inches into eighths.
    const int d = units == muCentimeters ? 4 : 8;
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics fm(f);
    // Labels and ticks stop before the end of the scale: a length of 6.5 inches gives the numbers
    // 1 to 6 and a last tick at 6 3/8. Zero gets no label.
    for (int n = 0; n <= int(uxRoundEven(len)) + 1 && n < len; ++n) {
        if (n > 0) {
            const QString t = QString::number(n);
            p.drawText(int(uxRoundEven(n * ppu + L - fm.horizontalAdvance(t) / 2)), T + 3 + fm.ascent(), t);
        }
        for (int i = 1; i < d && n + double(i) / d < len; ++i) {
            const int x = int(uxRoundEven((n + double(i) / d) * ppu)) + L;
            // The half-unit tick is longer; in a panel 25 high it runs from 11 to 16, the others
            // from 12 to 14.
            if (i == d / 2)
                p.drawLine(x, T + 7, x, B - 5);
            else
                p.drawLine(x, T + 8, x, B - 7);
        }
    }
}
