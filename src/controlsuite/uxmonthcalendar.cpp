#include "controlsuite/uxmonthcalendar.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <cmath>

#include "controlsuite/uxdtpickermodel.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/gui/SystemBeep.h"

namespace {
const QString kMax = QStringLiteral("Data excedeu máximo permitido: %1");
const QString kMin = QStringLiteral("Data é inferior ao limite permitido: %1");
QString dateText(double v) { return datetimevalue::toDate(std::trunc(v)).toString(QStringLiteral("dd/MM/yyyy")); }
double dayOf(const QDate &d) { return datetimevalue::fromDate(d); }
} // namespace

TuxMonthCalendar::TuxMonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    // Month and day names in the program's language, whatever the system's is.
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFirstDayOfWeek(Qt::Sunday);
    value_ = dayOf(Clock::instance().today());
    setSelectedDate(Clock::instance().today());
    markToday();
    if (auto *view = findChild<QAbstractItemView *>())
        view->installEventFilter(this);
    installEventFilter(this);
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { RefreshBoldDays(); });
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (internal_)
            return;
        const double d = dayOf(selectedDate());
        if (d != std::trunc(value_)) {
            value_ = d + (value_ - std::trunc(value_));
            NotifyChange();
        }
    });
}

void TuxMonthCalendar::SetOptions(TuxMonthOptions v)
{
    options_ = v;
    setVerticalHeaderFormat(v & mdoWeekNumbers ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
    RefreshBoldDays();
}

void TuxMonthCalendar::markToday()
{
    if (options_ & (mdoNoToday | mdoNoTodayCircle))
        return;
    QTextCharFormat f = dateTextFormat(Clock::instance().today());
    f.setFontWeight(QFont::Bold);
    f.setFontUnderline(true);
    setDateTextFormat(Clock::instance().today(), f);
}

void TuxMonthCalendar::RefreshBoldDays()
{
    setDateTextFormat(QDate(), QTextCharFormat()); // clears every day's format
    if (OnCalcBoldDay) {
        // The page and the trailing days of the months before and after it.
        const QDate first = QDate(yearShown(), monthShown(), 1).addMonths(-1);
        const QDate last = QDate(yearShown(), monthShown(), 1).addMonths(2).addDays(-1);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            bool accept = false;
            try {
                OnCalcBoldDay(this, d, accept);
            } catch (...) {
                accept = false;
            }
            if (accept)
                setDateTextFormat(d, bold);
        }
    }
    markToday();
}

double TuxMonthCalendar::Date() const
{
    return std::trunc(value_);
}

void TuxMonthCalendar::SetMinDate(double v)
{
    if (maxDate_ != 0 && v > maxDate_)
        throw EDateTimeError(kMax.arg(dateText(maxDate_)));
    minDate_ = v;
    internal_ = true;
    setMinimumDate(v != 0 ? datetimevalue::toDate(v) : QDate(100, 1, 1));
    internal_ = false;
}

void TuxMonthCalendar::SetMaxDate(double v)
{
    if (v != 0 && minDate_ != 0 && v < minDate_)
        throw EDateTimeError(kMin.arg(dateText(minDate_)));
    maxDate_ = v;
    internal_ = true;
    setMaximumDate(v != 0 ? datetimevalue::toDate(v) : QDate(9999, 12, 31));
    internal_ = false;
}

void TuxMonthCalendar::SetDate(double v)
{
    if (std::trunc(v) == std::trunc(value_))
        return;
    const double candidate = std::trunc(v) + (value_ - std::trunc(value_));
    if (candidate == 0) {
        update();
        return;
    }
    if (maxDate_ != 0 && std::trunc(maxDate_) < std::trunc(candidate))
        throw EDateTimeError(kMax.arg(dateText(maxDate_)));
    if (minDate_ != 0 && std::trunc(minDate_) > std::trunc(candidate))
        throw EDateTimeError(kMin.arg(dateText(minDate_)));
    SetDateTimeClamped(candidate);
}

void TuxMonthCalendar::SetDateTimeClamped(double v)
{
    if (maxDate_ != 0 && std::trunc(v) > maxDate_)
        v = maxDate_;
    else if (minDate_ != 0 && std::trunc(v) < minDate_)
        v = minDate_;
    else if (minDate_ == 0 && std::trunc(v) < 0)
        v = 1.0;
    internal_ = true;
    setSelectedDate(datetimevalue::toDate(std::trunc(v)));
    internal_ = false;
    value_ = v;
}

void TuxMonthCalendar::NotifyChange()
{
    if (OnChange)
        OnChange(this);
}

bool TuxMonthCalendar::HandleKey(int key, Qt::KeyboardModifiers mods)
{
    if (mods & Qt::ControlModifier)
        return false;
    const QDate cur = datetimevalue::toDate(Date());
    double target;
    switch (key) {
    case Qt::Key_PageUp: {
        const QDate d = cur.addMonths(-1); // the day is clamped to the month
        target = dayOf(d);
        if (minDate_ != 0 && !(target > minDate_))
            target = minDate_;
        break;
    }
    case Qt::Key_PageDown: {
        const QDate d = cur.addMonths(1);
        target = dayOf(d);
        if (maxDate_ != 0 && !(target < maxDate_))
            target = maxDate_;
        break;
    }
    case Qt::Key_Left:
        target = Date() == minDate_ ? Date() : Date() - 1;
        break;
    case Qt::Key_Right:
        target = Date() == maxDate_ ? Date() : Date() + 1;
        break;
    case Qt::Key_Up:
        target = minDate_ <= Date() - 7 ? Date() - 7 : Date();
        break;
    case Qt::Key_Down:
        target = (maxDate_ == 0 || Date() + 7 <= maxDate_) ? Date() + 7 : Date();
        break;
    default:
        return false;
    }
    try {
        SetDate(target);
    } catch (const EDateTimeError &) {
        systembeep::beep();
        return true;
    }
    NotifyChange();
    return true;
}

bool TuxMonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (HandleKey(ke->key(), ke->modifiers()))
            return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- pop-up

TuxPopupCalendar::TuxPopupCalendar(QWidget *owner) : TuxMonthCalendar(owner)
{
    setWindowFlags(Qt::Popup);
    if (auto *view = findChild<QAbstractItemView *>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    connect(this, &QCalendarWidget::clicked, this, [this] { Close(true); });
    connect(this, &QCalendarWidget::activated, this, [this] { Close(true); });
}

void TuxPopupCalendar::NotifyChange()
{
    TuxMonthCalendar::NotifyChange();
    if (OnDateMoved)
        OnDateMoved();
}

void TuxPopupCalendar::Close(bool accept)
{
    if (closing_)
        return;
    closing_ = true;
    hide();
    if (OnCloseUp)
        OnCloseUp(accept);
    closing_ = false;
}

void TuxPopupCalendar::hideEvent(QHideEvent *event)
{
    TuxMonthCalendar::hideEvent(event);
    // Closed by a click elsewhere: the date chosen stays.
    if (!closing_) {
        closing_ = true;
        if (OnCloseUp)
            OnCloseUp(true);
        closing_ = false;
    }
}

void TuxPopupCalendar::keyPressEvent(QKeyEvent *event)
{
    if (OnKey && OnKey(event))
        return;
    TuxMonthCalendar::keyPressEvent(event);
}

bool TuxPopupCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (OnKey && OnKey(ke))
            return true;
    }
    return TuxMonthCalendar::eventFilter(watched, event);
}
