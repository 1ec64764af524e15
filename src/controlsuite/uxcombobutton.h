#pragma once
// The small push button that the suite's combo-type edits place at their right
// edge: the ellipsis of the dialog combo, the drop-down arrow of the combo box,
// the date-time picker and the lookup combo. It shows a glyph strip of up to
// four images (up, disabled, down, held down), else an arrow or three dots; it
// may be flat (a raised edge only while the mouse is over it) and transparent
// (no face of its own). Buttons of one parent with the same non-zero group
// index hold at most one of them down.
#include <QPixmap>
#include <QToolButton>

class TuxComboButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(bool flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool transparent READ Transparent WRITE SetTransparent)
public:
    // What the face shows when there is no glyph.
    enum Face { FaceArrow, FaceEllipsis, FaceNone };

    explicit TuxComboButton(QWidget *parent = nullptr);

    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    Face FaceKind() const { return face_; }
    void SetFaceKind(Face f);
    // Set by the owning combo before painting: three dots instead of an arrow.
    bool EllipsisLook() const { return face_ == FaceEllipsis; }
    void SetEllipsisLook(bool v) { SetFaceKind(v ? FaceEllipsis : FaceArrow); }

    // The glyph strip: its width a multiple of its height gives up to four
    // images (a multiple of five or more counts as one image).
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap &strip);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n);
    // The image of a state: 0 up, 1 disabled, 2 down, 3 held down. The disabled
    // image of a one-image strip is the icon's disabled mode.
    QPixmap StateImage(int state) const;

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v);
    bool Down() const { return down_; }
    // Only a grouped button can be down; a down button without AllowAllUp stays down.
    void SetDown(bool v);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v);

    // The mouse is over the button.
    bool IsHot() const { return hot_; }
    // Being pressed with the mouse.
    bool IsPressed() const { return pressed_; }

    // The width of a button whose width is 0: the scroll bar's, at least 15.
    static int DefaultWidth(const QWidget *widget = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void updateExclusive();
    void buttonPressed(TuxComboButton *sender);

    bool flat_ = false;
    bool transparent_ = true;
    Face face_ = FaceArrow;
    QPixmap glyph_;
    int numGlyphs_ = 1;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool hot_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
};
