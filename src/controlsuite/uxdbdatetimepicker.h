#pragma once
// The suite's date-time picker: an edit that holds one date-time value, shows
// it through a format and is edited field by field (TuxDateTimePickerModel),
// with a drop-down month calendar and a field data link. Escape while the
// calendar is open puts back the value from before the drop-down; Enter, a
// click on a day or a click elsewhere accept. A cleared picker writes NULL.
#include <QLineEdit>
#include <memory>

#include "controlsuite/uxcombobutton.h"
#include "controlsuite/uxdtpickermodel.h"
#include "controlsuite/uxframe.h"
#include "controlsuite/uxmonthcalendar.h"
#include "platform/dataset/DataSource.h"

enum TuxDTCalAlignment { uxdtaLeft, uxdtaRight, uxdtaCenter };

// The drop-down calendar's settings, copied into it at each drop-down.
struct TuxCalendarOptions {
    TuxDTCalAlignment Alignment = uxdtaLeft;
    TuxMonthOptions Options = mdoDayState;
    Qt::DayOfWeek FirstDayOfWeek = Qt::Sunday;
    int Width = 0;  // 0: the calendar's own size
    int Height = 0;
};

// Where the drop-down calendar opens, in screen coordinates: under the picker
// (above it when there is no room below), aligned as asked, kept on the screen.
QPoint uxCalendarPosition(const QRect &picker, const QSize &calendar, const QRect &workArea, int screenWidth,
                          TuxDTCalAlignment alignment, int buttonWidth, bool borderless);

class TuxDBCustomDateTimePicker : public QLineEdit {
    Q_OBJECT
public:
    explicit TuxDBCustomDateTimePicker(QWidget *parent = nullptr);
    ~TuxDBCustomDateTimePicker() override;

    TuxDateTimePickerModel &Model() { return model_; }
    const TuxDateTimePickerModel &Model() const { return model_; }

    // ---- binding ----
    TDataSource *DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource *source);
    QString DataField() const { return link_->FieldName(); }
    void SetDataField(const QString &name);
    TField *Field() const { return link_->Field(); }
    bool ReadOnly() const { return link_->ReadOnly() || model_.ReadOnly(); }
    void SetReadOnly(bool v);

    // ---- value and settings (raise EDateTimeError beyond a limit) ----
    double Date();
    void SetDate(double v);
    double Time();
    void SetTime(double v);
    double Value() const { return model_.Value(); }
    void StoreDateTime(double v);
    void ClearDate();
    void UpdateDisplayText();
    double MinDate() const { return model_.MinDate(); }
    void SetMinDate(double v) { model_.SetMinDate(v); }
    double MaxDate() const { return model_.MaxDate(); }
    void SetMaxDate(double v) { model_.SetMaxDate(v); }
    QString DisplayFormat() const { return model_.DisplayFormat(); }
    void SetDisplayFormat(const QString &v);
    void SetUnboundDataType(TuxDTEditDataType v);
    void SetDateFormat(TDTDateFormat v);
    void SetEpoch(int v) { model_.SetEpoch(v); }
    bool Modified() const { return model_.Modified(); }

    TuxEditFrame *Frame() { return frame_.get(); }
    TuxComboButton *Button() const { return button_; }
    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool v);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int v);
    // Down arrow (the default), ellipsis, or the custom ButtonGlyph.
    TuxComboButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TuxComboButtonStyle v);
    QPixmap ButtonGlyph() const { return button_->Glyph(); }
    void SetButtonGlyph(const QPixmap &glyph) { button_->SetGlyph(glyph); }

    // ---- drop-down ----
    bool IsDroppedDown() const;
    void DropDown();
    void CloseUp(bool accept);
    TuxPopupCalendar *Calendar() const { return calendar_; }

    // The exit check: digit entry committed, the record written; false keeps the focus.
    bool CheckExit();

    std::function<void(QObject *)> OnDropDown, OnCloseUp, OnChange, OnEnter, OnExit;
    TuxCalendarOptions &CalendarAttributes() { return calendarAttributes_; }
    // A character typed (sender, key in/out): a key set to 0 is dropped and marks the picker modified.
    std::function<void(QObject *, QChar &)> OnKeyPress;
    // Handed to the drop-down calendar: accepted days show bold.
    std::function<void(QObject *, const QDate &, bool &)> OnCalcBoldDay;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The focus gone after the exit check let the picker go.
    void Deixado();
    void syncBinding();
    void show_(); // mirrors the model's text and selection
    void dataChange();
    void updateData();
    void layoutButton();
    bool dropKeys(QKeyEvent *event);
    // A key a grid cell editor hands to its grid; true when it did.
    bool keyToGrid(QKeyEvent *event);
    // Paste reads the clipboard as a date (or time); cut empties the picker.
    void paste();
    void cut();
    void markModified();
    bool runSafely(const std::function<void()> &step);

    TuxDateTimePickerModel model_;
    std::unique_ptr<TFieldDataLink> link_;
    std::unique_ptr<TuxEditFrame> frame_;
    TuxComboButton *button_;
    TuxPopupCalendar *calendar_ = nullptr;
    double valueBeforeDropDown_ = 0;
    bool focused_ = false;
    bool showButton_ = true;
    int buttonWidth_ = 0;
    TuxComboButtonStyle buttonStyle_ = cbsDownArrow;
    TuxCalendarOptions calendarAttributes_;
    bool mirroring_ = false;
    bool inCloseUp_ = false;
    bool startingEdit_ = false;
};

class TuxDBDateTimePicker : public TuxDBCustomDateTimePicker {
    Q_OBJECT
public:
    explicit TuxDBDateTimePicker(QWidget *parent = nullptr) : TuxDBCustomDateTimePicker(parent) {}
};
