/*
 * Draws and drives a small push button with mouse handling of its own. The mouse events keep three
 * flags, hot_, pressed_ and dragging_, and paintEvent() turns these and down_ into a face with a
 * glyph image, an arrow or dots. Grouping works through the parent widget: a change calls
 * updateExclusive(), which hands the sender to buttonPressed() of its siblings, and these compare
 * group numbers and give way. clicked() is emitted by hand at the end of a release inside the
 * button.
 */
#include "controlsuite/uxcombobutton.h"

#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>

TuxComboButton::TuxComboButton(QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAutoRaise(false);
}

int TuxComboButton::DefaultWidth(const QWidget *widget)
{
    const QStyle *s = widget ? widget->style() : nullptr;
    const int sb = s ? s->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget) : 16;
    return std::max(sb, 15);
}

QSize TuxComboButton::sizeHint() const
{
    return QSize(DefaultWidth(this), 17);
}

void TuxComboButton::SetFlat(bool v)
{
    if (v == flat_)
        return;
    flat_ = v;
    setAutoRaise(v);
    update();
}

void TuxComboButton::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    update();
}

void TuxComboButton::SetFaceKind(Face f)
{
    if (f == face_)
        return;
    face_ = f;
    update();
}

void TuxComboButton::SetGlyph(const QPixmap &strip)
{
    glyph_ = strip;
    // The image count comes from square cells: a 64x16 strip gives 4, while 80x16 gives 5 and so
    // counts as one image. A width that is no multiple of the height leaves the earlier count
    // standing.
    if (!glyph_.isNull() && glyph_.height() > 0 && glyph_.width() % glyph_.height() == 0) {
        const int n = glyph_.width() / glyph_.height();
        numGlyphs_ = n < 5 ? n : 1;
    }
    update();
}

void TuxComboButton::SetNumGlyphs(int n)
{
    n = std::min(n, 4);
    if (n <= 0 || n == numGlyphs_)
        return;
    numGlyphs_ = n;
    update();
}

QPixmap TuxComboButton::StateImage(int state) const
{
    if (glyph_.isNull())
        return QPixmap();
    if (state == 2 && numGlyphs_ < 3)
        state = 0;
    const int w = glyph_.width() / std::max(numGlyphs_, 1);
    // A state without an image of its own falls back to the first one: with 4 images in a 64-pixel
    // strip, state 3 is cut from x = 48; with 3 images it is cut from x = 0.
    const int index = state < numGlyphs_ ? state : 0;
    QPixmap image = glyph_.copy(index * w, 0, w, glyph_.height());
    if (state == 1 && numGlyphs_ < 2) {
        // One image: the platform's own disabled rendering of it.
        const QIcon icon(image);
        return icon.pixmap(image.size(), devicePixelRatioF(), QIcon::Disabled);
    }
    return image;
}

void TuxComboButton::SetGroupIndex(int v)
{
    if (v == groupIndex_)
        return;
    groupIndex_ = v;
    updateExclusive();
}

void TuxComboButton::SetAllowAllUp(bool v)
{
    if (v == allowAllUp_)
        return;
    allowAllUp_ = v;
    updateExclusive();
}

void TuxComboButton::SetDown(bool v)
{
    if (groupIndex_ == 0)
        v = false;
    if (v == down_)
        return;
    // v differs from down_ here, so this refuses a release. Siblings give way through
    // buttonPressed(), which clears down_ directly and is not stopped by this test.
    if (down_ && !allowAllUp_)
        return;
    // down_ must be set before the siblings are told, because they read it from the sender.
    down_ = v;
    if (v)
        updateExclusive();
    update();
}

void TuxComboButton::updateExclusive()
{
    if (groupIndex_ == 0 || !parentWidget())
        return;
    for (QObject *o : parentWidget()->children())
        if (auto *b = qobject_cast<TuxComboButton *>(o); b && b != this)
            b->buttonPressed(this);
}

void TuxComboButton::buttonPressed(TuxComboButton *sender)
{
    if (sender->groupIndex_ != groupIndex_)
        return;
    if (sender->down_ && down_) {
        down_ = false;
        update();
    }
    // The group shares one setting, so the sender's value is taken over even when no button is
    // released.
    allowAllUp_ = sender->allowAllUp_;
}

void TuxComboButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    if (isEnabled() && !hot_) {
        hot_ = true;
        update();
    }
}

void TuxComboButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    // During a drag the button stays hot; a release outside clears the flag instead.
    if (hot_ && !dragging_) {
        hot_ = false;
        update();
    }
}

namespace {
bool insideButton(const QWidget *w, const QPoint &p)
{
    // The bottom edge counts as inside.
    return p.x() >= 0 && p.x() < w->width() && p.y() >= 0 && p.y() <= w->height();
}
} // namespace

void TuxComboButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QToolButton::mousePressEvent(event);
        return;
    }
    // The left press is not passed to the base class, which would otherwise start a press and a
    // click of its own.
    pressed_ = true;
    dragging_ = true;
    update();
    event->accept();
}

void TuxComboButton::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging_) {
        const bool in = insideButton(this, event->position().toPoint());
        if (in != pressed_) {
            pressed_ = in;
            update();
        }
    }
    QToolButton::mouseMoveEvent(event);
}

void TuxComboButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QToolButton::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    pressed_ = false;
    const bool in = insideButton(this, event->position().toPoint());
    if (groupIndex_ != 0 && in)
        SetDown(!down_);
    if (!in)
        hot_ = false;
    update();
    event->accept();
    // Emitted last, so that a slot sees the new down_ state and a finished release.
    if (in)
        emit clicked();
}

void TuxComboButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool sunken = pressed_ || down_;
    const bool showFace = !flat_ || hot_ || sunken;
    if (showFace) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = rect();
        if (sunken)
            opt.state |= QStyle::State_Sunken;
        else
            opt.state |= QStyle::State_Raised;
        if (hot_ && isEnabled())
            opt.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
    } else if (!transparent_) {
        p.fillRect(rect(), palette().button());
    }

    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    if (!glyph_.isNull()) {
        const int state = !isEnabled() ? 1 : (down_ ? 3 : (pressed_ ? 2 : 0));
        const QPixmap img = StateImage(state);
        const QSize s = img.deviceIndependentSize().toSize();
        // The added 1 rounds the offset up: a 9-pixel image in a 16-pixel button starts at 4, not
        // 3.
        const QPoint at((width() - s.width() + 1) / 2, (height() - s.height() + 1) / 2);
        p.drawPixmap(at + shift, img);
        return;
    }
    const QColor ink = isEnabled() ? palette().color(QPalette::ButtonText)
                                   : palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (face_ == FaceEllipsis) {
        // At width 16 a dot is 2 pixels wide and mid is 7, so the dots start at 3, 7 and 11.
        const int side = width() < 8 ? 1 : std::max(1, width() / 8);
        const int top = height() / 2 - 1;
        const int mid = width() / 2 - 1;
        for (int dx : {-2 * side, 0, 2 * side})
            p.fillRect(QRect(QPoint(mid + dx, top) + shift, QSize(side, side)), ink);
    } else if (face_ == FaceArrow) {
        // A downward triangle of 7, 5, 3 and 1 pixels, centred.
        const int cx = (width() - 1) / 2 + shift.x();
        const int cy = (height() - 4) / 2 + shift.y();
        p.setPen(ink);
        for (int row = 0; row < 4; ++row)
            p.drawLine(cx - 3 + row, cy + row, cx + 3 - row, cy + row);
    }
}
