#pragma once
// The drawn frame of the suite's edits (in place of the native border) and the
// flat and transparent looks of their drop-down or ellipsis buttons.
//
// A frame draws chosen sides with one edge kind while its edit has the focus
// and other sides with another kind while it has not; it can colour the
// unfocused background and text and shift the unfocused text. Edits placed in
// grid cells never draw their frame.
#include <QColor>
#include <QMargins>
#include <QRect>

class QPainter;
class QWidget;

enum TuxComboButtonStyle { cbsEllipsis, cbsDownArrow, cbsCustom };

enum TuxEditFocusStyle { efsFrameBox, efsFrameSunken, efsFrameRaised, efsFrameEtched, efsFrameBump, efsFrameSingle };

// Sides, one bit each.
enum TuxEditFrameEnabledType : unsigned { efLeftBorder = 1, efTopBorder = 2, efRightBorder = 4, efBottomBorder = 8 };
using TuxEditFrameEnabledSet = unsigned;
constexpr TuxEditFrameEnabledSet efAllBorders = efLeftBorder | efTopBorder | efRightBorder | efBottomBorder;

// Box and single are the one-pixel kinds.
bool uxIsSingleLineFrameStyle(TuxEditFocusStyle style);

class TuxEditFrame {
public:
    // The owner is the edit (nullptr: the frame is never effective).
    explicit TuxEditFrame(QWidget *owner = nullptr);
    virtual ~TuxEditFrame() = default;

    QWidget *Owner() const { return owner_; }

    bool Enabled() const { return enabled_; }
    // Turning the frame on takes the edit's native border away and recomputes
    // its auto-size height; turning it off does not give the border back.
    void SetEnabled(bool on);
    TuxEditFrameEnabledSet NonFocusBorders() const { return nonFocusBorders_; }
    void SetNonFocusBorders(TuxEditFrameEnabledSet v);
    TuxEditFrameEnabledSet FocusBorders() const { return focusBorders_; }
    void SetFocusBorders(TuxEditFrameEnabledSet v);
    TuxEditFocusStyle FocusStyle() const { return focusStyle_; }
    void SetFocusStyle(TuxEditFocusStyle v);
    TuxEditFocusStyle NonFocusStyle() const { return nonFocusStyle_; }
    void SetNonFocusStyle(TuxEditFocusStyle v);
    int NonFocusTextOffsetX() const { return offsetX_; }
    void SetNonFocusTextOffsetX(int v) { offsetX_ = v; }
    int NonFocusTextOffsetY() const { return offsetY_; }
    void SetNonFocusTextOffsetY(int v) { offsetY_ = v; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool MouseEnterSameAsFocus() const { return mouseEnterSameAsFocus_; }
    void SetMouseEnterSameAsFocus(bool v) { mouseEnterSameAsFocus_ = v; }
    int AutoSizeHeightAdjust() const { return autoSizeHeightAdjust_; }
    void SetAutoSizeHeightAdjust(int v) { autoSizeHeightAdjust_ = v; }
    // An invalid colour stands for "none".
    QColor NonFocusTransparentFontColor() const { return nonFocusTransparentFontColor_; }
    void SetNonFocusTransparentFontColor(const QColor &c) { nonFocusTransparentFontColor_ = c; }
    QColor NonFocusColor() const { return nonFocusColor_; }
    void SetNonFocusColor(const QColor &c) { nonFocusColor_ = c; }
    QColor NonFocusFontColor() const { return nonFocusFontColor_; }
    void SetNonFocusFontColor(const QColor &c) { nonFocusFontColor_ = c; }

    // From an enabled frame everything; from a disabled one only Enabled and Transparent.
    void Assign(const TuxEditFrame &source);

    // Enabled, owned, and the owner is not a grid's cell editor.
    bool IsFrameEffective() const;
    // Transparent and effective.
    bool IsTransparentEffective() const { return transparent_ && IsFrameEffective(); }

    // The text margins of the edit while the frame is enabled (always the focused settings).
    QMargins GetTextMargins() const;
    // Where an edit that paints its own text puts it.
    virtual void GetTextOffsets(int &x, int &y, bool focused) const;
    // The edit's auto-size height: the font's height plus the frame's room.
    void AdjustControlHeight();
    // Repaints what lies under the edit (the parent's area when transparent).
    void InvalidateParentArea();

private:
    void update();

    QWidget *owner_;
    bool enabled_ = false;
    TuxEditFrameEnabledSet nonFocusBorders_ = efBottomBorder;
    TuxEditFrameEnabledSet focusBorders_ = efAllBorders;
    TuxEditFocusStyle focusStyle_ = efsFrameBox;
    TuxEditFocusStyle nonFocusStyle_ = efsFrameBox;
    int offsetX_ = 0;
    int offsetY_ = 0;
    bool transparent_ = false;
    bool mouseEnterSameAsFocus_ = false;
    int autoSizeHeightAdjust_ = 0;
    QColor nonFocusTransparentFontColor_;
    QColor nonFocusColor_;
    QColor nonFocusFontColor_;
};

// Draws the frame of the edit on the painter, in the focused or unfocused form.
void uxDrawEditFrame(QWidget *edit, const TuxEditFrame &frame, QPainter &painter, bool focused);
// Draws chosen sides of a rectangle with an edge kind in the widget's palette.
void uxDrawEdge(QPainter &painter, const QRect &rect, TuxEditFrameEnabledSet sides, TuxEditFocusStyle style,
                const QWidget *widget);

// Flat and transparent looks of a combo-type edit's button; pushed onto the
// button through its "flat" and "transparent" properties.
class TuxButtonEffects {
public:
    TuxButtonEffects(QWidget *edit, QWidget *button) : edit_(edit), button_(button) {}
    virtual ~TuxButtonEffects() = default;

    bool Transparent() const { return transparent_; }
    // Sets both of the button's flags to Flat or Transparent.
    void SetTransparent(bool v);
    bool Flat() const { return flat_; }
    // Sets the button's flat flag to Flat or Transparent (its transparent flag stays).
    void SetFlat(bool v);
    QWidget *Button() const { return button_; }
    QWidget *Edit() const { return edit_; }

    virtual void RefreshButtonLook() {}

private:
    QWidget *edit_;
    QWidget *button_;
    bool transparent_ = false;
    bool flat_ = false;
};
