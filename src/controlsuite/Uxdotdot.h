#pragma once
// The data-aware edit turned into a combo: a button at the right edge and the
// drop-down protocol (drop down, close up, the dropped-down state, the keys
// and clicks that open and close it). TuxDBComboDlg's drop-down is a dialog:
// its button fires OnCustomDlg, where the form shows any dialog and writes
// the chosen value. The combo box and the lookup combo derive from the base.
#include <functional>

#include "controlsuite/uxcombobutton.h"
#include "controlsuite/uxdbedit.h"

enum TuxDBLookupComboStyle { csDropDown, csDropDownList };

class TuxComboDlgButton : public TuxComboButton {
    Q_OBJECT
public:
    using TuxComboButton::TuxComboButton;
};

// The glyph of a flat or transparent drop-down arrow button.
const QPixmap &uxDropDownGlyph();

// The flat and transparent looks of a combo's button, with the combo's arrow glyph.
class TuxComboButtonEffects : public TuxButtonEffects {
public:
    TuxComboButtonEffects(QWidget *edit, TuxComboButton *button) : TuxButtonEffects(edit, button) {}
    void RefreshButtonLook() override;
};

class TuxDBCustomCombo : public TuxDBCustomEdit {
    Q_OBJECT
public:
    explicit TuxDBCustomCombo(QWidget *parent = nullptr);
    ~TuxDBCustomCombo() override;

    TuxComboButton *Button() const { return button_; }
    TuxDBLookupComboStyle Style() const { return style_; }
    void SetStyle(TuxDBLookupComboStyle v);
    TuxComboButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TuxComboButtonStyle v);
    QPixmap ButtonGlyph() const { return button_->Glyph(); }
    void SetButtonGlyph(const QPixmap &glyph);
    // 0: the scroll bar's width, at least 15.
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int v);
    TuxComboButtonEffects *ButtonEffects() const { return effects_.get(); }
    bool AutoEnableEdit() const { return autoEnableEdit_; }
    void SetAutoEnableEdit(bool v) { autoEnableEdit_ = v; }
    bool LimitEditRect() const { return limitEditRect_; }
    void SetLimitEditRect(bool v) { limitEditRect_ = v; }

    bool ShowButton() const override;
    void SetShowButton(bool v) override;
    bool IsDroppedDown() const override { return droppedDown_; }
    bool IsTextEditable() const override;
    int GetButtonWidth() const override;
    int GetButtonLeft() const override;

    virtual bool AcceptsTextMouse() const { return style_ != csDropDownList; }
    // Accept marks the edit modified (the combos add their list).
    virtual void CloseUp(bool accept);
    virtual void DropDown() {}

    // The button was clicked: closes an open drop-down, else takes the focus and drops down.
    void ButtonClick();

    std::function<void(QObject *)> OnCustomDlg;

protected:
    bool HandleKeyDown(QKeyEvent *event) override;
    void SetEditRect() override;
    void AdjustButton();
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    bool droppedDown_ = false;

private:
    TuxComboDlgButton *button_;
    std::unique_ptr<TuxComboButtonEffects> effects_;
    TuxDBLookupComboStyle style_ = csDropDown;
    TuxComboButtonStyle buttonStyle_ = cbsEllipsis;
    int buttonWidth_ = 0;
    bool autoEnableEdit_ = true;
    bool limitEditRect_ = false;
    bool showButton_ = true;
};

class TuxDBComboDlg : public TuxDBCustomCombo {
    Q_OBJECT
public:
    explicit TuxDBComboDlg(QWidget *parent = nullptr) : TuxDBCustomCombo(parent) {}
    // Runs OnCustomDlg (nothing without it) with the bound dataset in edit state.
    void DropDown() override;
};
