/*
 * Converts between Qt dates and the day-count double; invalid dates become 0.0, the same value as
 * the zero date at midnight.
 */
#include "platform/text/DateTimeValue.h"

#include <cmath>

namespace datetimevalue {

double fromDate(const QDate &date)
{
    if (!date.isValid())
        return 0.0;
    return static_cast<double>(zeroDate().daysTo(date));
}

// 29/12/1899 06:00 is day -1 and gives -1.25, not -0.75; toDate() and toTime() truncate to match.
double fromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const double days = fromDate(dateTime.date());
    const double frac = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the zero date the fraction counts forwards from the (negative) day.
    return days >= 0 ? days + frac : days - frac;
}

QDate toDate(double value)
{
    const double whole = std::trunc(value);
    return zeroDate().addDays(static_cast<qint64>(whole));
}

QTime toTime(double value)
{
    double frac = std::fabs(value - std::trunc(value));
    qint64 ms = std::llround(frac * 86400000.0);
    // Rounding can reach 24:00, which QTime cannot hold; it stays at 23:59:59.999 of the same day.
    if (ms >= 86400000)
        ms = 86399999;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime toDateTime(double value)
{
    return QDateTime(toDate(value), toTime(value));
}

} // namespace datetimevalue
