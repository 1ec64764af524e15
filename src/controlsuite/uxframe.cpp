/*
 * Keeps the border settings of an edit, derives text placement and height from them, and paints
 * the border in palette colours. uxDrawEditFrame picks the focused or unfocused sides and style
 * from a TuxEditFrame and hands them to uxDrawEdge, which draws one or two nested rings of one
 * pixel each. Setters that change the look ask the owner widget for a later repaint and do not
 * paint themselves. TuxButtonEffects works apart from this, passing its two flags to a button as
 * properties.
 */
#include "controlsuite/uxframe.h"

#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include "controlsuite/Uxcommon.h"

bool uxIsSingleLineFrameStyle(TuxEditFocusStyle style)
{
    return style == efsFrameBox || style == efsFrameSingle;
}

TuxEditFrame::TuxEditFrame(QWidget *owner) : owner_(owner) {}

void TuxEditFrame::update()
{
    if (owner_)
        owner_->update();
}

// The flag is stored for any owner, but only a QLineEdit gets the border, height and repaint
// steps.
void TuxEditFrame::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    auto *edit = qobject_cast<QLineEdit *>(owner_);
    if (!edit)
        return;
    if (on) {
        // Must come before AdjustControlHeight, which reads hasFrame() and adds 6 pixels without
        // the native border but 8 with it.
        edit->setFrame(false);
        if (edit->property("autoSize").toBool())
            AdjustControlHeight();
    }
    edit->update();
}

void TuxEditFrame::SetNonFocusBorders(TuxEditFrameEnabledSet v)
{
    // The mask drops bits that name no side.
    nonFocusBorders_ = v & efAllBorders;
    InvalidateParentArea();
}

void TuxEditFrame::SetFocusBorders(TuxEditFrameEnabledSet v)
{
    focusBorders_ = v & efAllBorders;
    update();
}

void TuxEditFrame::SetFocusStyle(TuxEditFocusStyle v)
{
    focusStyle_ = v;
}

void TuxEditFrame::SetNonFocusStyle(TuxEditFocusStyle v)
{
    if (v == nonFocusStyle_)
        return;
    nonFocusStyle_ = v;
    update();
}

void TuxEditFrame::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    if (owner_) {
        // The unfocused edit lets its parent show through: no background of its own.
        owner_->setAutoFillBackground(!v);
        owner_->update();
    }
}

void TuxEditFrame::Assign(const TuxEditFrame &s)
{
    SetEnabled(s.enabled_);
    SetTransparent(s.transparent_);
    // enabled_ now equals the source's, so a disabled source leaves the borders, styles, offsets
    // and colours here untouched.
    if (!enabled_)
        return;
    mouseEnterSameAsFocus_ = s.mouseEnterSameAsFocus_;
    autoSizeHeightAdjust_ = s.autoSizeHeightAdjust_;
    // The repaint requested here runs later from the event loop, so it already sees the fields
    // copied below.
    SetFocusBorders(s.focusBorders_);
    SetNonFocusBorders(s.nonFocusBorders_);
    focusStyle_ = s.focusStyle_;
    SetNonFocusStyle(s.nonFocusStyle_);
    offsetX_ = s.offsetX_;
    offsetY_ = s.offsetY_;
    nonFocusTransparentFontColor_ = s.nonFocusTransparentFontColor_;
    nonFocusColor_ = s.nonFocusColor_;
    nonFocusFontColor_ = s.nonFocusFontColor_;
}

bool TuxEditFrame::IsFrameEffective() const
{
    return enabled_ && owner_ && !uxParentIsGrid(owner_);
}

// The bottom margin stays 0 throughout. A box with all borders gives left 2, top 2, right 1; a
// sunken frame with all borders gives 3, 3 and 2.
QMargins TuxEditFrame::GetTextMargins() const
{
    QMargins m;
    if (uxIsSingleLineFrameStyle(focusStyle_)) {
        m.setLeft(2);
        m.setTop(2);
        if ((focusBorders_ & efRightBorder) && focusStyle_ == efsFrameBox)
            m.setRight(1);
    } else {
        m.setTop(3);
        if (focusBorders_ & efLeftBorder)
            m.setLeft(focusStyle_ == efsFrameSunken || focusStyle_ == efsFrameBump ? 3 : 2);
        else
            m.setLeft(1);
        m.setRight(2);
    }
    return m;
}

// Before the configured offsets are added, an unfocused box with only a bottom border gives x 1, y
// 2, while a sunken frame with left and top borders gives 3 and 3.
void TuxEditFrame::GetTextOffsets(int &x, int &y, bool focused) const
{
    const TuxEditFrameEnabledSet sides = focused ? focusBorders_ : nonFocusBorders_;
    const TuxEditFocusStyle style = focused ? focusStyle_ : nonFocusStyle_;
    const bool single = uxIsSingleLineFrameStyle(style);
    x = 1;
    if (sides & efLeftBorder)
        x = single ? 2 : 3;
    y = 2;
    if ((sides & efTopBorder) && !single)
        y = 3;
    x += offsetX_;
    y += offsetY_;
}

void TuxEditFrame::AdjustControlHeight()
{
    if (!owner_)
        return;
    auto *edit = qobject_cast<QLineEdit *>(owner_);
    // With a font height of 16, no native border and an enabled frame adjusting by 2, the result
    // is 16 + 6 + 2 = 24.
    const int extra = (edit && !edit->hasFrame() ? 6 : 8) + (enabled_ ? autoSizeHeightAdjust_ : 0);
    const int h = owner_->fontMetrics().height() + extra;
    // Set before resizing, because resize() is held to the minimum: an old minimum of 30 would
    // block shrinking to 24.
    owner_->setMinimumHeight(h);
    owner_->resize(owner_->width(), h);
}

void TuxEditFrame::InvalidateParentArea()
{
    if (!owner_)
        return;
    // The parent supplies the background of a transparent edit, so it has to repaint that area
    // too; geometry() is already in the parent's coordinates.
    if (enabled_ && transparent_ && owner_->parentWidget())
        owner_->parentWidget()->update(owner_->geometry());
    else
        owner_->update();
}

namespace {

struct Ring {
    QColor topLeft;
    QColor bottomRight;
};

// Shrinks r by one pixel on each side drawn, so a second call lands just inside the first. With
// only the bottom side on a rectangle 20 high from y 0, the first line is at y 19 and the next at
// y 18. Bottom and right lines are drawn last and take the corners they share with the others.
void drawRing(QPainter &p, QRect &r, TuxEditFrameEnabledSet sides, const Ring &ring)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.setPen(ring.topLeft);
    if (sides & efLeftBorder)
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    if (sides & efTopBorder)
        p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(ring.bottomRight);
    if (sides & efRightBorder)
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (sides & efBottomBorder)
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    r.adjust(sides & efLeftBorder ? 1 : 0, sides & efTopBorder ? 1 : 0, sides & efRightBorder ? -1 : 0,
             sides & efBottomBorder ? -1 : 0);
}

} // namespace

void uxDrawEdge(QPainter &p, const QRect &rect, TuxEditFrameEnabledSet sides, TuxEditFocusStyle style,
                const QWidget *widget)
{
    // Without a widget the default palette supplies the colours.
    const QPalette pal = widget ? widget->palette() : QPalette();
    const QColor light = pal.color(QPalette::Light);
    const QColor midlight = pal.color(QPalette::Midlight);
    const QColor mid = pal.color(QPalette::Mid);
    const QColor dark = pal.color(QPalette::Dark);
    const Ring sunkenOuter{mid, light};
    const Ring sunkenInner{dark, midlight};
    const Ring raisedOuter{light, dark};
    const Ring raisedInner{midlight, mid};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QRect r = rect;
    switch (style) {
    case efsFrameBox:
        drawRing(p, r, sides, Ring{dark, dark});
        break;
    case efsFrameSingle:
        drawRing(p, r, sides, Ring{mid, mid});
        break;
    case efsFrameSunken:
        drawRing(p, r, sides, sunkenOuter);
        drawRing(p, r, sides, sunkenInner);
        break;
    case efsFrameRaised:
        drawRing(p, r, sides, raisedOuter);
        drawRing(p, r, sides, raisedInner);
        break;
    // Etched puts a raised ring inside a sunken one, which reads as a groove; bump swaps the two
    // and reads as a ridge.
    case efsFrameEtched:
        drawRing(p, r, sides, sunkenOuter);
        drawRing(p, r, sides, raisedOuter);
        break;
    case efsFrameBump:
        drawRing(p, r, sides, raisedOuter);
        drawRing(p, r, sides, sunkenOuter);
        break;
    }
    p.restore();
}

void uxDrawEditFrame(QWidget *edit, const TuxEditFrame &frame, QPainter &painter, bool focused)
{
    if (!edit || !frame.IsFrameEffective())
        return;
    QRect r = edit->rect();
    const TuxEditFrameEnabledSet sides = focused ? frame.FocusBorders() : frame.NonFocusBorders();
    const TuxEditFocusStyle style = focused ? frame.FocusStyle() : frame.NonFocusStyle();
    // The top and bottom lines then end two pixels short: an edit 100 wide draws to x 97 instead
    // of 99.
    if (frame.Transparent() && !(sides & efRightBorder))
        r.setRight(r.right() - 2);
    uxDrawEdge(painter, r, sides, style, edit);
}

void TuxButtonEffects::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    if (button_) {
        button_->setProperty("transparent", flat_ || transparent_);
        button_->setProperty("flat", flat_ || transparent_);
    }
    // Called after the properties are written, so an override finds the new values; it also runs
    // when there is no button.
    RefreshButtonLook();
    if (button_)
        button_->update();
}

void TuxButtonEffects::SetFlat(bool v)
{
    if (v == flat_)
        return;
    flat_ = v;
    if (button_)
        button_->setProperty("flat", flat_ || transparent_);
    RefreshButtonLook();
    if (button_)
        button_->update();
}
