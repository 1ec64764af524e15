#pragma once
// The value, fields and keyboard of the date-time picker, without widgets.
//
// A picker holds one date-time value (days since 30/12/1899, the fraction the
// time of day; 0 = empty), shows it through a date-time format ("dd/MM/yyyy",
// "hh:nn am/pm", the default "c" ...) cut into fields (day, month, year, hour,
// minute, second, AM/PM) and is edited field by field: digits, Up and Down,
// Home and End, names, Delete to clear. MinDate and MaxDate limit the value
// (0 = no limit): setters raise EDateTimeError with the limit's message. Keys
// move the value inside the limits only; digits are checked on the calendar
// while the date is typed, and the whole date against the limits once its last
// field is typed (and again when the picker is left). Two-digit years are
// placed by the epoch (1950: 00-49 give 2000-2049, 50-99 give 1950-1999).
//
// The widget (TuxDBDateTimePicker) mirrors the model's text and selection and
// tells it about its binding; the data link's reading and writing use it too.
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <stdexcept>

#include "platform/dataset/Field.h"

class EDateTimeError : public std::runtime_error {
public:
    explicit EDateTimeError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &Message() const { return message_; }

private:
    QString message_;
};

enum TuxDTEditDataType { uxDTEdtDateTime, uxDTEdtDate, uxDTEdtTime };
enum TDTDateFormat { dfShort, dfLong };

// One piece of an expanded format: a token ("dd", "mmm", "yyyy", "hh", "nn",
// "ss", "am/pm", "a/p", "ampm") or literal text.
struct TuxDTToken {
    QString text;
    bool literal = true;
    QChar kind() const { return literal ? QChar() : text.at(0); } // d m y h n s a
};

// Field n of a value's text: the text up to and including it, its token,
// where it starts and how long it is.
struct TuxDTFieldLocation {
    bool found = false;
    QString text;
    QString token;
    int start = 0;
    int length = 0;
};

class TuxDateTimePickerModel {
public:
    TuxDateTimePickerModel();

    // ---- binding (told by the widget) ----
    struct Binding {
        bool hasField = false;
        TFieldType fieldType = ftUnknown;
        QString fieldDisplayFormat;
        QString fieldEditFormat;
        bool fieldIsNull = true;
        double fieldValue = 0;
        bool fieldRequired = false;
        bool notReady = false;      // a data source or field name is set but there is no field
        bool editable = true;       // the field and its dataset allow changes
        bool calendarShowing = false;
    };
    Binding &binding() { return binding_; }
    const Binding &binding() const { return binding_; }
    // Editing of the bound dataset starts (the data link's Edit).
    std::function<void()> OnStartEdit;

    // ---- settings ----
    TuxDTEditDataType UnboundDataType() const { return unboundDataType_; }
    void SetUnboundDataType(TuxDTEditDataType v);
    QString DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString &v);
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat v);
    int Epoch() const { return epoch_; }
    void SetEpoch(int v) { epoch_ = v; }
    double MinDate() const { return minDate_; }
    void SetMinDate(double v);
    double MaxDate() const { return maxDate_; }
    void SetMaxDate(double v);
    int MinutesInterval() const { return minutesInterval_; }
    void SetMinutesInterval(int v) { minutesInterval_ = std::max(1, v); }
    bool RoundMinutes() const { return roundMinutes_; }
    void SetRoundMinutes(bool v) { roundMinutes_ = v; }
    bool AutoFillDateAndTime() const { return autoFillDateAndTime_; }
    void SetAutoFillDateAndTime(bool v) { autoFillDateAndTime_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    Qt::DayOfWeek FirstDayOfWeek() const { return firstDayOfWeek_; }
    void SetFirstDayOfWeek(Qt::DayOfWeek d) { firstDayOfWeek_ = d; }

    // ---- kind and format ----
    bool IsDateOnly() const;
    bool IsTimeOnly() const;
    bool IsDateTime() const { return !IsDateOnly() && !IsTimeOnly(); }
    // The value carries no time of day of its own (date fields, unbound date pickers).
    bool IsDateWithoutTime() const;
    bool IsDefaultFormatMode() const;
    QString EditFormat() const;
    QString ExpandedFormat() const;
    static QVector<TuxDTToken> Tokenize(const QString &expandedFormat);
    bool IsEditable() const;

    // ---- value ----
    double Value() const { return value_; }
    double Date();        // commits a digit entry first; 0 for a time-only picker
    void SetDate(double v);
    double Time();        // commits a digit entry first; 0 for a date-only picker
    void SetTime(double v);
    // The one place where a value enters the picker.
    void StoreDateTime(double x);
    void ClearDate();
    double EffectiveMin() const;
    double EffectiveMax() const;
    // A date typed digit by digit is checked against the limits once it is
    // whole: OutsideLimits tells, CheckLimits raises the limit's message.
    bool OutsideLimits() const;
    void CheckLimits() const;
    int WidenYear(int twoDigits) const;

    // ---- text ----
    QString FormatText(double v) const;
    QString DisplayText(double v) const;
    void UpdateDisplayText();
    int FieldCount() const;
    TuxDTFieldLocation LocateField(int n, double v) const;
    void SelectCurrentField();

    const QString &Text() const { return text_; }
    void SetText(const QString &t) { text_ = t; }
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelection(int start, int length);
    bool WholeTextSelected() const { return !text_.isEmpty() && selStart_ == 0 && selLength_ == text_.size(); }
    bool CaretVisible() const { return caretVisible_; }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    bool Cleared() const { return cleared_; }
    void SetCleared(bool v) { cleared_ = v; }
    int CurrentField() const { return currentField_; }
    void SetCurrentField(int n);
    bool DigitEntry() const { return digitEntry_; }
    double PendingValue() const { return pendingValue_; }
    double ValueAtEntry() const { return valueAtEntry_; }
    void SetValueAtEntry(double v) { valueAtEntry_ = v; }
    // The day last typed into the day field (0: none since the last
    // ForgetTypedDay). A month or year typed after it may have moved a day
    // the month does not have (31 in February) to the month's last day: the
    // value's day then differs from it, and a screen that must not change an
    // impossible date into another one can refuse it.
    int TypedDay() const { return typedDay_; }
    void ForgetTypedDay() { typedDay_ = 0; }

    // ---- keys ----
    enum Key {
        kNone, kBack, kTab, kReturn, kEscape, kSpace, kEnd, kHome, kLeft, kUp, kRight, kDown, kDelete, kF2,
        kDigit, kLetter, kChar,
    };
    struct KeyInput {
        Key key = kNone;
        QChar ch;          // the digit, letter or character
        bool shift = false, ctrl = false, alt = false;
    };
    // Steps after the drop-down and grid keys: true when the key was consumed.
    bool KeyDown(KeyInput in);
    // Escape: the value from entry back, field 1, whole text selected.
    void ResetToEntry();
    // Ends a running digit entry and composes what was typed.
    void CommitDigitEntry();
    // A click at character position `pos`: the field under it becomes current.
    void ClickAt(int fieldNumber);

private:
    struct Parts {
        int y = 1899, m = 12, d = 30, h = 0, n = 0, s = 0, ms = 0;
    };
    static Parts split(double v);
    static double join(const Parts &p, bool withDate = true);
    void compose(Parts p, bool holdOutside = false);
    void wholeDateTyped();
    bool raiseLimits(double x, bool truncCompare) const;
    QString limitText(double limit) const;
    QString render(const QVector<TuxDTToken> &tokens, double v, int stopAfterField, TuxDTFieldLocation *loc) const;
    bool isFieldKind(QChar kind) const;
    QVector<TuxDTToken> tokensFor(double v) const;
    bool hasAmPm() const;
    bool firstKeyIntoEmpty(const KeyInput &in);
    void clearKey();
    void moveField(int delta);
    void digit(int d, const QString &token, bool wasDigitEntry);
    bool validDay(int v, Parts &p) const;
    bool validMonth(int v, Parts &p) const;
    bool within(const Parts &p) const;
    bool tokenBefore(QChar a, QChar b) const;
    void upDown(const QString &token, Parts &p, int dir);
    void homeEnd(const QString &token, Parts &p, bool end);
    void letter(QChar c, const QString &token, Parts &p, bool &changed);
    void updatePending();
    void beep() const;

    Binding binding_;
    TuxDTEditDataType unboundDataType_ = uxDTEdtDateTime;
    QString displayFormat_;
    TDTDateFormat dateFormat_ = dfShort;
    int epoch_ = 1950;
    double minDate_ = 0, maxDate_ = 0;
    int minutesInterval_ = 1;
    bool roundMinutes_ = false;
    bool autoFillDateAndTime_ = false;
    bool readOnly_ = false;
    Qt::DayOfWeek firstDayOfWeek_ = Qt::Sunday;

    double value_ = 0;
    double valueAtEntry_ = 0;
    int typedDay_ = 0;
    int currentField_ = 1;
    bool digitEntry_ = false;
    QString typed_;
    int shownLength_ = 0; // characters the typed digits take in the text
    double pendingValue_ = 0;
    bool cleared_ = true;
    QString text_;
    int selStart_ = 0, selLength_ = 0;
    bool caretVisible_ = false;
    bool modified_ = false;
};
