#pragma once
// The lookup combo: an edit that shows the display field of the chosen lookup
// record and stores its lookup field's value in the bound field, searching
// while typing; and its drop-down, the lookup list as a frameless top-level
// window that never takes the focus.
//
// At most one list is open in the program: while it is, one application event
// filter watches the mouse and closes the list (accepting its current row) on a
// press outside both the list and its combo.
//
// The combo's button acts on the press: it opens the list (or closes an open
// one, accepting its row), and a drag of the held button into the list selects
// the row under the pointer, which the release chooses. The list's selected
// row is the row of the current value: it moves with its record when the list
// scrolls (scroll bar, a button held past the list's edge) and Enter or Tab
// take it, not whatever record the scrolling left current.
#include <QColor>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "controlsuite/Uxdotdot.h"
#include "controlsuite/uxdblookcommon.h"
#include "controlsuite/uxdblooklist.h"

class QTimer;

enum TuxSeqSearchOption : unsigned { ssoEnabled, ssoCaseSensitive };
using TuxSeqSearchOptions = unsigned;
constexpr TuxSeqSearchOptions ssoBit(TuxSeqSearchOption o) { return 1u << unsigned(o); }

enum TLeftRight { taLeftJustify, taRightJustify };

// (sender, lookup table, fill table (nullptr unbound), modified)
using TNotifyCloseUpEvent = std::function<void(QObject *, TDataSet *, TDataSet *, bool)>;
// (sender, lookup table, new value, accept in/out: comes in true)
using TNotInListEvent = std::function<void(QObject *, TDataSet *, const QString &, bool &)>;
class TuxPopupGrid : public TuxDBLookupList {
    Q_OBJECT
public:
    // The owner must be a lookup combo (std::bad_cast otherwise).
    explicit TuxPopupGrid(QWidget *owner);

    TuxDBCustomLookupCombo *Combo() const override { return combo_; }
    bool CanChangeValue() override;
    int dataChangeCounter = 0;

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;

protected:
    void LinkActive(bool active) override;
    void ListClick() override;
    // The wheel over the open list steps through its rows as over the combo.
    void wheelEvent(QWheelEvent *event) override;

private:
    TuxDBCustomLookupCombo *combo_;
};

// The looks the drop-down list takes from its combo at every drop-down.
struct TuxDropDownGridOptions {
    int TitleLines = 1;
    QColor Color;                              // invalid: the list's base colour
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
};

class TuxDBCustomLookupCombo : public TuxDBCustomCombo {
    Q_OBJECT
public:
    explicit TuxDBCustomLookupCombo(QWidget *parent = nullptr);
    ~TuxDBCustomLookupCombo() override;

    TuxPopupGrid *PopupGrid() const { return grid_; }

    // ---- the lookup table and the value ----
    TDataSet *LookupTable() const { return grid_->LookupTable(); }
    void SetLookupTable(TDataSet *table);
    QString LookupField() const { return grid_->LookupField(); }
    void SetLookupField(const QString &names);
    QStringList *Selected() { return grid_->Selected(); }
    void SetSelected(const QStringList &lines);
    QStringList *ControlType() { return grid_->ControlType(); }
    TuxDBLookupListOptions Options() const { return grid_->LookupOptions(); }
    void SetOptions(TuxDBLookupListOptions o) { grid_->SetLookupOptions(o); }
    bool UseTFields() const { return grid_->UseTFields(); }
    void SetUseTFields(bool on) { grid_->SetUseTFields(on); }
    // Refuses a data source whose dataset is the lookup table.
    void SetDataSource(TDataSource *source);
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool v);

    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v) { dropDownCount_ = v; }
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int v) { dropDownWidth_ = v; }
    TLeftRight DropDownAlignment() const { return dropDownAlignment_; }
    void SetDropDownAlignment(TLeftRight v) { dropDownAlignment_ = v; }
    bool AutoDropDown() const { return autoDropDown_; }
    void SetAutoDropDown(bool v) { autoDropDown_ = v; }
    bool ShowMatchText() const { return showMatchText_; }
    void SetShowMatchText(bool v) { showMatchText_ = v; }
    TuxSeqSearchOptions SeqSearchOptions() const { return seqSearchOptions_; }
    void SetSeqSearchOptions(TuxSeqSearchOptions v) { seqSearchOptions_ = v; }
    int SearchDelay() const { return searchDelay_; }
    void SetSearchDelay(int v) { searchDelay_ = v; }
    bool AllowClearKey() const { return allowClearKey_; }
    void SetAllowClearKey(bool v) { allowClearKey_ = v; }
    QTimer *SearchTimer() const { return searchTimer_; }
    // The edit follows the lookup table's current record (its display field).
    bool Navigator() const { return navigator_; }
    void SetNavigator(bool on);

    TuxDropDownGridOptions *DropDownGridOptions() { return &dropDownGridOptions_; }
    // Kept for the forms that set them; the lookup tables here are searched by Locate.
    bool OrderByDisplay() const { return orderByDisplay_; }
    void SetOrderByDisplay(bool v) { orderByDisplay_ = v; }
    bool ControlInfoInDataset() const { return controlInfoInDataset_; }
    void SetControlInfoInDataset(bool v) { controlInfoInDataset_ = v; }

    QString GetDisplayValue() const;
    QString GetLookupValue() const { return grid_->LookupValue(0); }
    void SetLookupValue(const QString &value);
    void RefreshLookupSearch();
    bool MatchFlag() const { return match_; }

    bool IsTextEditable() const override;
    bool CanEditValue() const;
    bool IsDroppedDown() const override { return grid_->isVisible(); }

    virtual void OpenDropDown();
    virtual void CloseDropDown(bool accept);
    void AcceptListRow();
    void CommitListChoice();
    void ApplyDisplayValue(const QString &text);
    virtual bool FindLookupRecord(const QString &value, const QString &fieldName, bool partial, bool caseSensitive,
                                  bool performLookup);
    virtual void SearchLookupTable();
    // The record of a value by several key fields (";"-separated names).
    bool FindByKeys(const QString &value, const QString &fieldNames, bool caseSensitive);
    // Sizes and places the open list inside the screen's work area.
    void PlaceDropDown();
    // The text a copy of the combo paints into a grid cell: the bound value's display text.
    QString PaintedCellText();
    // The description of a stored value, read without moving the lookup table
    // (what a grid paints in the column's other cells); false when none.
    bool GetMappedDisplayText(const QString &value, QString &display) const override;

    std::function<void(QObject *)> OnBeforeDropDown, OnDropDown;
    TNotifyCloseUpEvent OnCloseUp;
    TNotInListEvent OnNotInList;
    TuxPerformSearchEvent OnPerformCustomSearch;

    // The base combo's drop-down protocol (the button, a click into a list-style combo).
    void DropDown() override { OpenDropDown(); }
    void CloseUp(bool accept) override;

    // A press outside the open list and its combo (the application's event filter).
    void CancelMode();
    // Whether the application's event filter that watches for that press is
    // installed: only while some list is open.
    static bool OutsidePressWatchInstalled();

    // The button: a press opens the list (or closes an open one accepting
    // its row); dragging the held button into the open list selects there,
    // and releasing it in the list chooses that row.
    void ButtonMouseDown(QMouseEvent *event);

    // The clipboard: a paste is refused unless the value may change, and
    // while AutoDropDown waits for the list to open (a pasted text would skip
    // its search); a cut only when the value may change (never in a closed
    // AutoDropDown list-style combo without the clear key). True when done.
    // Without themes the button is drawn in the classic way: its face (the
    // arrow, the dots, or a custom glyph) and a raised or sunken edge.
    bool DisableThemes() const { return disableThemes_; }
    void SetDisableThemes(bool v);
    // The combo draws its text itself now (a list-style combo, an aligned
    // display field or a frame while unfocused, a focused grid around it).
    bool PaintsOwnText() const;
    // The display field's alignment (numbers right-aligned).
    Qt::Alignment DisplayAlignment() const;

    bool PasteText();
    bool CutText();
    bool PasteAllowed() const;
    bool CutAllowed() const;

protected:
    friend class TuxPopupGrid;
    friend class TuxDBLookupList;
    void DataChange() override;
    void LookupUpdateData();
    bool LookupCheckExit();
    void EditDataField();
    bool HandleKeyDown(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool buttonMouseMove(QMouseEvent *event);
    void forwardToList(QEvent::Type type, QMouseEvent *event);
    void restoreSaved();
    void startSearchTimer();
    void saveValues();
    void hideList();
    bool hasDataField() const { return Field() != nullptr; }
    bool bound() const { return link_->DataSource() != nullptr; }

    TuxPopupGrid *grid_;
    QTimer *searchTimer_;
    QString savedText_, savedValue_;
    QString lastSearchKey_;
    QString typedText_;
    bool match_ = true;
    bool autoDrop_ = false;
    bool suppressDataChange_ = false;
    bool customSearch_ = false;
    bool notInListProcessing_ = false;
    bool closeUpEvent_ = false;
    bool closeUpGuard_ = false;
    int dropDownCount_ = 8;
    int dropDownWidth_ = 0;
    int dropDownRows_ = 8;
    TLeftRight dropDownAlignment_ = taLeftJustify;
    bool autoDropDown_ = false;
    bool showMatchText_ = false;
    TuxSeqSearchOptions seqSearchOptions_ = ssoBit(ssoEnabled);
    int searchDelay_ = 0;
    bool allowClearKey_ = false;
    bool navigator_ = false;
    std::unique_ptr<TFieldDataLink> navLink_;
    bool disableThemes_ = false;
    TuxDropDownGridOptions dropDownGridOptions_;
    bool orderByDisplay_ = true;
    bool controlInfoInDataset_ = true;
    void paintButton();
    bool buttonReentry_ = false;   // the button's own handling of an event it was given
    bool buttonForwarding_ = false; // the held button's mouse goes to the list
    void attachNavigator(bool attach);
    // The second and third lookup values from the bound dataset's same-named fields.
    void takeOtherKeys();
};

class TuxDBLookupCombo : public TuxDBCustomLookupCombo {
    Q_OBJECT
public:
    explicit TuxDBLookupCombo(QWidget *parent = nullptr) : TuxDBCustomLookupCombo(parent) {}
};
