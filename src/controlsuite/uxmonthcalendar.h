#pragma once
// The suite's month calendar: a lower and an upper date limit that mouse,
// keyboard and code all respect (0 = no limit), a clamped way of setting the
// date, Page Up and Page Down by month, today marked, and a change event. The
// program uses it as the drop-down calendar of the date-time picker
// (TuxPopupCalendar, a pop-up window).
#include <QCalendarWidget>
#include <QColor>
#include <algorithm>
#include <functional>

class QMouseEvent;

enum TuxMonthOption : unsigned {
    mdoDayState = 1,
    mdoMultiSelect = 2,    // a range of days (Shift with a click or the arrows), MaxSelectCount days at most
    mdoWeekNumbers = 4,
    mdoNoTodayCircle = 8,
    mdoNoToday = 16,
};
using TuxMonthOptions = unsigned;

class TuxMonthCalendar;

// The calendar's part colours: the area around the month (0), the days'
// text (1), the title's background (2) and text (3), the month's background
// (4) and the days of the months before and after it (5).
class TuxDateTimeColors {
public:
    explicit TuxDateTimeColors(TuxMonthCalendar *owner = nullptr);
    enum Indice { ccBack, ccText, ccTitleBack, ccTitleText, ccMonthBack, ccTrailingText, ccQuantidade };
    QColor Color(int indice) const { return cores_[indice]; }
    // Stores the colour and shows it at once on the owner.
    void SetColor(int indice, const QColor &cor);
    QColor TextColor() const { return cores_[ccText]; }
    void SetTextColor(const QColor &c) { SetColor(ccText, c); }
    QColor TitleBackColor() const { return cores_[ccTitleBack]; }
    void SetTitleBackColor(const QColor &c) { SetColor(ccTitleBack, c); }
    QColor TitleTextColor() const { return cores_[ccTitleText]; }
    void SetTitleTextColor(const QColor &c) { SetColor(ccTitleText, c); }
    QColor MonthBackColor() const { return cores_[ccMonthBack]; }
    void SetMonthBackColor(const QColor &c) { SetColor(ccMonthBack, c); }
    QColor TrailingTextColor() const { return cores_[ccTrailingText]; }
    void SetTrailingTextColor(const QColor &c) { SetColor(ccTrailingText, c); }
    // Copies the five published colours (not the area's), showing nothing.
    void Assign(const TuxDateTimeColors &outro);
    // Shows all six on the owner.
    void ApplyColors();

private:
    TuxMonthCalendar *owner_;
    QColor cores_[ccQuantidade];
};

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

    // The part colours (assigned into the calendar's own object).
    TuxDateTimeColors *CalColors() { return &cores_; }
    void SetCalColors(const TuxDateTimeColors &cores) { cores_.Assign(cores); }

    // Multi-selection (mdoMultiSelect): the range selected, start <= end
    // (days since 30/12/1899); one day without the option.
    double SelStart() const { return selInicio_; }
    double SelEnd() const { return selFim_; }
    // Sets the range (in order, within the limits, at most MaxSelectCount days from the start).
    void SetSelRange(double inicio, double fim);
    int MaxSelectCount() const { return maxSelectCount_; }
    void SetMaxSelectCount(int v) { maxSelectCount_ = std::max(1, v); }

    // Mouse events that carry the day under the pointer: (sender, button,
    // modifiers, x, y, month, day, year); day 0 off the days (titles, names).
    using TmcMouseEvent = std::function<void(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, int, int, int)>;
    TmcMouseEvent OnMouseDown, OnMouseUp, OnMouseMove;
    // The day under a point of the calendar (an invalid date off the days).
    QDate DateAt(const QPoint &ponto) const;

protected:
    virtual void NotifyChange();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
    void markToday();
    // Moves the range's loose end to the day (the anchor being the date).
    void EstendeSelecao(double dia);
    void DisparaMouse(const TmcMouseEvent &evento, QObject *origem, QMouseEvent *me);

    TuxMonthOptions options_ = mdoDayState;
    double minDate_ = 0;
    double maxDate_ = 0;
    double value_ = 0;
    bool internal_ = false;
    TuxDateTimeColors cores_{this};
    double selInicio_ = 0;
    double selFim_ = 0;
    int maxSelectCount_ = 31;
    bool selecaoMudou_ = false;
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
