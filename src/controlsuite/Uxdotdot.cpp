/*
 * Keeps a button inside the right edge of a data-aware edit and turns clicks and keys into calls
 * of DropDown and CloseUp. A button click, an opening key or a press on a text that takes no mouse
 * input looks at droppedDown_ to decide between opening and closing. Geometry runs one way:
 * AdjustButton places the button, then SetEditRect derives the text margin from the button's
 * position. RefreshButtonLook picks the face and glyph from the combo's style. TuxDBComboDlg
 * supplies a drop-down that lasts as long as its OnCustomDlg handler runs.
 */
#include "controlsuite/Uxdotdot.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controlsuite/Uxcommon.h"

// Callers share one pixmap, which RefreshButtonLook needs to recognise it by cache key. It is
// built on the first call, so a QGuiApplication must exist by then.
const QPixmap &uxDropDownGlyph()
{
    // 10 x 8, black on a clear ground: a downward triangle of rows 7, 5, 3
    // and 1 pixels wide, centred, on the third to sixth rows.
    static const QPixmap glyph = [] {
        QImage image(10, 8, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int row = 0; row < 4; ++row)
            for (int x = 1 + row; x <= 7 - row; ++x)
                image.setPixel(x, 2 + row, qRgb(0, 0, 0));
        return QPixmap::fromImage(image);
    }();
    return glyph;
}

void TuxComboButtonEffects::RefreshButtonLook()
{
    auto *combo = qobject_cast<TuxDBCustomCombo *>(Edit());
    auto *button = qobject_cast<TuxComboButton *>(Button());
    // With cbsCustom the face and glyph stay as they were set, so a glyph given through
    // SetButtonGlyph survives a refresh.
    if (!combo || !button || combo->ButtonStyle() == cbsCustom)
        return;
    button->SetFaceKind(combo->ButtonStyle() == cbsEllipsis ? TuxComboButton::FaceEllipsis
                                                            : TuxComboButton::FaceArrow);
    // A flat or transparent arrow button shows the small drop-down glyph.
    const bool wantGlyph = combo->ButtonStyle() == cbsDownArrow && (Flat() || Transparent());
    // Equal cache keys mean the button holds this very glyph, so the removal below leaves a
    // caller's own picture in place.
    const bool hasGlyph = !button->Glyph().isNull() && button->Glyph().cacheKey() == uxDropDownGlyph().cacheKey();
    if (wantGlyph && !hasGlyph)
        button->SetGlyph(uxDropDownGlyph());
    else if (!wantGlyph && hasGlyph)
        button->SetGlyph(QPixmap());
}

TuxDBCustomCombo::TuxDBCustomCombo(QWidget *parent) : TuxDBCustomEdit(parent)
{
    // The button has to exist before the effects object and before AdjustButton, which both use
    // it.
    button_ = new TuxComboDlgButton(this);
    button_->SetFaceKind(TuxComboButton::FaceEllipsis);
    button_->setCursor(Qt::ArrowCursor);
    connect(button_, &QToolButton::clicked, this, [this] { uxShowException([this] { ButtonClick(); }); });
    effects_ = std::make_unique<TuxComboButtonEffects>(this, button_);
    AdjustButton();
}

// effects_ is a member and goes before the QWidget base deletes the child button_, so the effects
// do not outlive their button.
TuxDBCustomCombo::~TuxDBCustomCombo() = default;

void TuxDBCustomCombo::SetStyle(TuxDBLookupComboStyle v)
{
    style_ = v;
    update();
}

void TuxDBCustomCombo::SetButtonStyle(TuxComboButtonStyle v)
{
    if (v == buttonStyle_)
        return;
    buttonStyle_ = v;
    // Set here as well as in RefreshButtonLook, which returns early for cbsCustom and so would not
    // choose FaceNone.
    button_->SetFaceKind(v == cbsEllipsis ? TuxComboButton::FaceEllipsis
                                          : v == cbsDownArrow ? TuxComboButton::FaceArrow
                                                              : TuxComboButton::FaceNone);
    effects_->RefreshButtonLook();
    button_->update();
}

void TuxDBCustomCombo::SetButtonGlyph(const QPixmap &glyph)
{
    button_->SetGlyph(glyph);
}

void TuxDBCustomCombo::SetButtonWidth(int v)
{
    if (v == buttonWidth_)
        return;
    buttonWidth_ = v;
    AdjustButton();
}

bool TuxDBCustomCombo::ShowButton() const
{
    return showButton_;
}

void TuxDBCustomCombo::SetShowButton(bool v)
{
    if (v == showButton_)
        return;
    showButton_ = v;
    button_->setVisible(v);
    SetEditRect();
    update();
}

bool TuxDBCustomCombo::IsTextEditable() const
{
    // False only for a closed csDropDownList; the same style counts as editable while it is
    // dropped down.
    return !(style_ == csDropDownList && !droppedDown_);
}

int TuxDBCustomCombo::GetButtonWidth() const
{
    return showButton_ ? button_->width() : 0;
}

int TuxDBCustomCombo::GetButtonLeft() const
{
    return button_->x() - 1;
}

void TuxDBCustomCombo::AdjustButton()
{
    // For a framed edit of 200 by 24 and a button width of 17, f is 2: x is 200 - 17 - 2 = 181 and
    // the height 24 - 4 = 20. The max keeps a very low edit from giving a negative height.
    const int w = buttonWidth_ > 0 ? buttonWidth_ : TuxComboButton::DefaultWidth(this);
    const int f = Frame()->IsFrameEffective() ? 2 : (hasFrame() ? 2 : 0);
    button_->setGeometry(width() - w - f, f, w, std::max(height() - 2 * f, 0));
    SetEditRect();
}

void TuxDBCustomCombo::SetEditRect()
{
    TuxDBCustomEdit::SetEditRect();
    QMargins m = textMargins();
    // A shown button takes the margin from its left edge to the edit's right edge, 200 - 181 = 19
    // in the same example; with a hidden one the current margin stays.
    m.setRight(showButton_ ? (width() - button_->x()) : m.right());
    setTextMargins(m);
}

void TuxDBCustomCombo::resizeEvent(QResizeEvent *event)
{
    TuxDBCustomEdit::resizeEvent(event);
    AdjustButton();
}

void TuxDBCustomCombo::changeEvent(QEvent *event)
{
    TuxDBCustomEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        button_->setEnabled(isEnabled());
}

void TuxDBCustomCombo::focusInEvent(QFocusEvent *event)
{
    TuxDBCustomEdit::focusInEvent(event);
    if (effects_->Flat())
        AdjustButton();
    button_->update();
}

void TuxDBCustomCombo::focusOutEvent(QFocusEvent *event)
{
    TuxDBCustomEdit::focusOutEvent(event);
    button_->update();
}

void TuxDBCustomCombo::CloseUp(bool accept)
{
    // droppedDown_ is left alone here: TuxDBComboDlg resets it when its handler has returned.
    if (accept)
        modified_ = true;
}

void TuxDBCustomCombo::ButtonClick()
{
    if (droppedDown_) {
        CloseUp(true);
        return;
    }
    if (!hasFocus() && focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
    // Asked again because setFocus may not have brought the focus, and without it nothing drops
    // down.
    if (hasFocus())
        DropDown();
}

bool TuxDBCustomCombo::HandleKeyDown(QKeyEvent *e)
{
    const int key = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    // With the drop-down closed these keys fall through to the base edit.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && droppedDown_ && !alt) {
        CloseUp(key != Qt::Key_Escape);
        return true;
    }
    if (((key == Qt::Key_Up || key == Qt::Key_Down) && alt) || (key == Qt::Key_F4 && !alt)) {
        if (droppedDown_)
            CloseUp(true);
        else
            DropDown();
        return true;
    }
    // The base sees the key first. Of what it leaves, a closed list swallows "a" (code 97), while
    // Tab (9) goes on with false.
    if (TuxDBCustomEdit::HandleKeyDown(e))
        return true;
    // Editing keys do nothing to a text that cannot be typed into.
    if (!IsTextEditable() && !e->text().isEmpty() && e->text().at(0).unicode() >= 32)
        return true;
    if (!IsTextEditable() && (key == Qt::Key_Backspace || key == Qt::Key_Delete))
        return true;
    return false;
}

void TuxDBCustomCombo::mousePressEvent(QMouseEvent *event)
{
    if (!AcceptsTextMouse() && event->button() == Qt::LeftButton) {
        if (!uxInheritsFromClassName(parentWidget(), QStringLiteral("TuxCustomDBGrid")))
            setFocus(Qt::MouseFocusReason);
        uxShowException([this] {
            if (droppedDown_)
                CloseUp(true);
            else
                DropDown();
        });
        event->accept();
        return;
    }
    TuxDBCustomEdit::mousePressEvent(event);
}

void TuxDBCustomCombo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!AcceptsTextMouse() && event->button() == Qt::LeftButton) {
        // Qt reports the second press of a quick pair as a double click, so it is handled as one
        // more press.
        mousePressEvent(event);
        return;
    }
    TuxDBCustomEdit::mouseDoubleClickEvent(event);
}

void TuxDBComboDlg::DropDown()
{
    if (!OnCustomDlg)
        return;
    // Set before the handler runs, so IsDroppedDown is true meanwhile. Done clears it on return
    // and on an exception alike, so the combo must outlive the handler.
    droppedDown_ = true;
    update();
    struct Done {
        TuxDBComboDlg *combo;
        ~Done()
        {
            combo->droppedDown_ = false;
            combo->update();
        }
    } done{this};
    if (AutoEnableEdit() && DataLink()->DataSet())
        BeginEdit();
    OnCustomDlg(this);
}
