#pragma once
// The suite's data-aware combo box: a list whose lines may map a shown text
// to a stored value (MapList: "Pessoa Física" + tab + "1" shows "Pessoa
// Física" and stores "1"), an optional history of entered values with the
// newest on top above a separator line, the Delete key that clears the
// choice (AllowClearKey), and typing that opens the list (AutoDropDown).
//
// Bound to a field, the combo shows the field's value (mapped) and writes the
// chosen value back when it is left (through the program's focus guard, which
// keeps the focus when the field refuses it).
#include <QComboBox>
#include <QPixmap>
#include <functional>
#include <memory>

#include "controlsuite/Uxdotdot.h"
#include "controlsuite/uxhistorylist.h"
#include "platform/dataset/DataSource.h"

// Owner-drawn lines: the screen draws each line of the list, and the chosen
// one in the edit area, through OnDrawItem.
enum TuxComboOwnerDraw { odNone, odOwnerDrawFixed, odOwnerDrawVariable };
enum TuxOwnerDrawStateFlag { odSelected = 1, odFocused = 2, odComboBoxEdit = 4 };

class TuxDBCustomComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TuxDBCustomComboBox(QWidget *parent = nullptr);
    ~TuxDBCustomComboBox() override;

    // ---- binding ----
    TDataSource *DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource *source);
    QString DataField() const { return link_->FieldName(); }
    void SetDataField(const QString &name);
    TField *Field() const { return link_->Field(); }
    TFieldDataLink *DataLink() const { return link_.get(); }
    bool ReadOnly() const { return readOnly_ || link_->ReadOnly(); }
    void SetReadOnly(bool v);

    // ---- list ----
    TuxDBLookupComboStyle Style() const { return style_; }
    void SetStyle(TuxDBLookupComboStyle v);
    bool MapList() const { return mapList_; }
    void SetMapList(bool v);
    const QStringList &Items() const { return items_; }
    void SetItems(const QStringList &lines);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int v) { setMaxVisibleItems(std::max(v, 1)); }
    bool AllowClearKey() const { return allowClearKey_; }
    void SetAllowClearKey(bool v) { allowClearKey_ = v; }
    bool AutoDropDown() const { return autoDropDown_; }
    void SetAutoDropDown(bool v) { autoDropDown_ = v; }
    // Typing completes the text to the first line that starts with it.
    bool ShowMatchText() const { return showMatchText_; }
    void SetShowMatchText(bool v);
    // The list's width: DropDownWidth, else Column1Width x 3 / 2, else the combo's.
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int v) { dropDownWidth_ = v; }
    int Column1Width() const { return column1Width_; }
    void SetColumn1Width(int v) { column1Width_ = v; }
    int ListWidth() const;
    // The list shows a second column: the value of each line (its text with MapList).
    bool TwoColumnDisplay() const { return twoColumnDisplay_; }
    void SetTwoColumnDisplay(bool v);
    bool DisableDropDownList() const { return disableDropDownList_; }
    void SetDisableDropDownList(bool v) { disableDropDownList_ = v; }
    TuxHistoryList *HistoryList() { return history_.get(); }
    // The owner-draw styles: with OnDrawItem assigned, each list line (index
    // in Items, its rectangle, odSelected/odFocused) and the edit area (the
    // chosen line, odFocused | odComboBoxEdit) are drawn by the handler.
    TuxComboOwnerDraw OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(TuxComboOwnerDraw v);
    bool OwnerDrawn() const { return ownerDraw_ != odNone && OnDrawItem; }
    // The rows of recent entries (and their separator) above Items' lines.
    int MRUCountShown() const { return mruRows_; }
    // A glyph drawn on the drop-down button in place of the arrow (none: the arrow).
    QPixmap ButtonGlyph() const { return buttonGlyph_; }
    void SetButtonGlyph(const QPixmap &glyph);

    // The line chosen among Items (-1: none); the text follows it.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The value to store: the mapped value with MapList, else the text.
    QString GetValue() const { return GetStoredText(); }
    QString GetStoredText() const;
    void SetDroppedDown(bool value);
    bool IsDroppedDown() const { return dropped_; }
    bool Modified() const { return modified_; }

    // The display of the first line whose value is exactly the value (empty when none).
    QString MapValueToDisplay(const QString &value) const;
    // The value of the first line whose display equals the text without regard to case.
    QString MapDisplayToValue(const QString &text) const;
    // Shows a stored value: its line, or an empty text when no line has it.
    void ShowValue(const QString &value);

    // Refills the list: the items' displays, then the history (newest on top).
    void FillDropDownList();
    void AddHistoryItem(const QString &text, bool moveToEnd);
    void DeleteHistoryItem(const QString &text, bool fromHistory);
    void ClearHistory();
    // The exit check: the value written to the field; false keeps the focus.
    bool CheckExit();

    std::function<void(QObject *)> OnDropDown, OnChange;
    std::function<void(QObject *, bool)> OnCloseUp;
    // (sender, value, accept in/out)
    std::function<void(QObject *, const QString &, bool &)> OnAddHistoryItem;
    // (sender, painter, line index, rectangle, state flags)
    std::function<void(QObject *, QPainter &, int, const QRect &, int)> OnDrawItem;

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enter();
    void keyPress(QKeyEvent *event);
    void closeUp();
    void DataChange();
    void UpdateData();
    void SetModified();
    bool BeginEdit();
    int firstItemRow() const; // the row of Items' first line (after the recent entries)
    void SetDelegate();
    void selectRow(int row);

    std::unique_ptr<TFieldDataLink> link_;
    std::unique_ptr<TuxHistoryList> history_;
    QStringList items_;
    TuxDBLookupComboStyle style_ = csDropDown;
    bool mapList_ = false;
    bool sorted_ = false;
    bool allowClearKey_ = false;
    bool autoDropDown_ = false;
    bool disableDropDownList_ = false;
    bool showMatchText_ = false;
    int dropDownWidth_ = 0;
    int column1Width_ = 0;
    bool twoColumnDisplay_ = false;
    TuxComboOwnerDraw ownerDraw_ = odNone;
    QPixmap buttonGlyph_;
    bool readOnly_ = false;
    bool modified_ = false;
    bool dropped_ = false;
    bool filling_ = false;
    bool entered_ = false;
    QString textBeforeDropDown_;
    int mruRows_ = 0;   // recent entries on top (plus their separator)
};

class TuxDBComboBox : public TuxDBCustomComboBox {
    Q_OBJECT
public:
    explicit TuxDBComboBox(QWidget *parent = nullptr) : TuxDBCustomComboBox(parent) {}
};

// A list with nothing chosen opens with no line lit, so that the first Down
// in it lights the first line (Qt lights the first line itself when the open
// list takes the focus, and Down then went to the second); the open list is as
// wide as its longest line, within the screen. For any combo box; the suite's
// own do it already.
void uxAbreSemEscolha(QComboBox *combo);
