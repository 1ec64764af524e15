#pragma once
// The platform's date-time value: a double counting days since 30/12/1899
// (the zero date), the fraction being the time of day. Date controls, the
// database layer and the files use it; 0 means "no date" where a Part says so.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace datetimevalue {

inline QDate zeroDate() { return QDate(1899, 12, 30); }

double fromDate(const QDate &date);
double fromDateTime(const QDateTime &dateTime);
QDate toDate(double value);
QDateTime toDateTime(double value);
QTime toTime(double value);

} // namespace datetimevalue
