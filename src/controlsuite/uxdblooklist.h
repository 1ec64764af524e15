#pragma once
// The lookup list: a read-only, row-selecting grid over a lookup table that
// knows the lookup field(s), the display field and the current value, and
// finds the record of a value.
#include <QPoint>
#include <QString>
#include <memory>

#include "controlsuite/Uxdbigrd.h"

class QTimer;
class TuxDBCustomLookupCombo;

enum TuxDBLookupListOption : unsigned { loColLines, loRowLines, loTitles, loFixedDropDownHeight, loSearchOnBackspace };
using TuxDBLookupListOptions = unsigned;
constexpr TuxDBLookupListOptions loBit(TuxDBLookupListOption o) { return 1u << unsigned(o); }

class TuxDBLookupList : public TuxCustomDBGrid {
    Q_OBJECT
public:
    explicit TuxDBLookupList(QWidget *parent = nullptr);
    ~TuxDBLookupList() override;

    TDataSet *LookupTable() const;
    // Raises EInvalidOperation "Field '%s' not found" when the first lookup field is missing.
    void SetLookupTable(TDataSet *table);
    const QString &LookupField() const { return lookupField_; }
    void SetLookupField(const QString &names);
    TuxDBLookupListOptions LookupOptions() const { return listOptions_; }
    void SetLookupOptions(TuxDBLookupListOptions options);
    int TitleRows() const { return (listOptions_ & loBit(loTitles)) ? 1 : 0; }

    // The resolved fields (nullptr when missing) and the current value.
    TField *DisplayField() const { return displayField_; }
    TField *LookupFieldObject(int index) const { return lookupFields_[index]; }
    int LookupFieldCount() const { return lookupFieldCount_; }
    QString LookupValue(int index = 0) const { return values_[index]; }
    void SetLookupValueOnly(int index, const QString &v) { values_[index] = v; }
    const QString &DisplayValue() const { return displayValue_; }
    void SetDisplayValueOnly(const QString &v) { displayValue_ = v; }
    int SelectedRow() const { return selectedRow_; }
    void SetSelectedRow(int row) { selectedRow_ = row; }
    bool FoundFlag() const { return found_; }
    bool DisplayIsLookupField() const { return displayField_ && displayField_ == lookupFields_[0]; }

    void ResolveLookupFields(bool raise);
    void ResyncLookupRecord();
    void LocateCurrentValue(bool firstWhenMissing);
    void SetListLookupValue(const QString &value);
    void SetListDisplayValue(const QString &text);
    // The values of the current lookup record become the current value.
    void TakeCurrentRecord();

    virtual bool CanChangeValue();
    virtual TuxDBCustomLookupCombo *Combo() const { return nullptr; }

    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    // Line up shows the record before the first visible one, line down the
    // one after the last; a thumb position forgets the selected row.
    void ModifyScrollBar(Qt::Orientation bar, TScrollCode code, int pos) override;
    // The row of the current value: while the user moves in the list (keys,
    // mouse) the current row, otherwise the row whose keys are the value's.
    bool IsCellHighlighted(int dataCol, int dataRow, TGridDrawState state) override;
    // The record a held button is dragged to (above or below the rows, the
    // list scrolls a record every 60 ms); true while the left button is held.
    bool Selecting() const { return selecting_; }
    QTimer *SelectScrollTimer() const { return scrollTimer_; }

    // The width the columns want: the scroll bar, and per column its characters
    // (or its title when wider) and a grid line; the last `leaveOut` columns skipped.
    int NaturalColumnsWidth(int leaveOut) const;
    // The grid's widths, the last column filling the list.
    void InitColumnWidths() override;

protected:
    void LinkActive(bool active) override;
    void BuildFieldMap() override;
    void Click() override;
    void Scroll(int distance) override;
    virtual void ListClick();
    // The row of the window whose key fields hold the current value, -1 none.
    int RowOfValue();
    bool RowHoldsValue();

    std::unique_ptr<TDataSource> ownSource_;
    QString lookupField_;
    TField *displayField_ = nullptr;
    TField *lookupFields_[3] = {nullptr, nullptr, nullptr};
    int lookupFieldCount_ = 0;
    QString values_[3];
    QString displayValue_;
    int selectedRow_ = -1;
    bool found_ = false;
    bool inKeyDown_ = false;
    bool selecting_ = false;
    TuxDBLookupListOptions listOptions_ = 0;

private:
    void selectScrollStep();
    QTimer *scrollTimer_ = nullptr;
    QPoint selectPoint_;
};
