#pragma once
// The suite's month calendar: a lower and an upper date limit that mouse,
// keyboard and code all respect (0 = no limit), a clamped way of setting the
// date, Page Up and Page Down by month, today marked, and a change event. The
// program uses it as the drop-down calendar of the date-time picker
// (TuxPopupCalendar, a pop-up window).
#include <QCalendarWidget>
#include <functional>

enum TuxMonthOption : unsigned {
    mdoDayState = 1,
    mdoMultiSelect = 2,    // not offered: one day is selected
    mdoWeekNumbers = 4,
    mdoNoTodayCircle = 8,
    mdoNoToday = 16,
};
using TuxMonthOptions = unsigned;

class TuxMonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TuxMonthCalendar(QWidget *parent = nullptr);

    // Days since 30/12/1899; the setter raises EDateTimeError beyond a limit
    // and leaves the previous date.
    double Date() const;
    void SetDate(double value);
    double MinDate() const { return minDate_; }
    void SetMinDate(double v);
    double MaxDate() const { return maxDate_; }
    void SetMaxDate(double v);
    // Sets the date brought within the limits (31/12/1899 below the epoch without MinDate).
    void SetDateTimeClamped(double value);

    std::function<void(QObject *)> OnChange;
    // Week numbers; no today mark with mdoNoToday or mdoNoTodayCircle.
    TuxMonthOptions Options() const { return options_; }
    void SetOptions(TuxMonthOptions v);
    // Asked for every day of the months shown: (sender, date, accept in/out); accepted days show bold.
    std::function<void(QObject *, const QDate &, bool &)> OnCalcBoldDay;
    void RefreshBoldDays();

    // The key handling of the calendar (Page Up/Down and arrows); true when consumed.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    virtual void NotifyChange();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void markToday();

    TuxMonthOptions options_ = mdoDayState;
    double minDate_ = 0;
    double maxDate_ = 0;
    double value_ = 0;
    bool internal_ = false;
};

// The picker's drop-down calendar: a pop-up window that accepts with Enter or
// a click on a day and cancels with Escape; a click elsewhere closes it with
// acceptance.
class TuxPopupCalendar : public TuxMonthCalendar {
    Q_OBJECT
public:
    explicit TuxPopupCalendar(QWidget *owner);
    // (accept) the drop-down ends
    std::function<void(bool)> OnCloseUp;
    std::function<void()> OnDateMoved;
    // Keys of the owner while dropped down (F4, Alt+Up/Down, Enter, Escape).
    std::function<bool(QKeyEvent *)> OnKey;

    void Close(bool accept);

protected:
    void NotifyChange() override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closing_ = false;
};
