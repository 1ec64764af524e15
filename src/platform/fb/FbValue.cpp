/*
 * Holds one database value under a kind tag and converts it on request to whatever type the caller
 * wants. Exact decimals are whole units plus a scale, so 12.34 is 1234 at scale 2, and rescale()
 * moves them between scales in integer arithmetic. The conversions do not throw: a kind with no
 * sensible answer gives zero, false, or an invalid date or time. Equality first sorts the two
 * kinds into groups and then compares through these same conversions.
 */
#include "platform/fb/FbValue.h"

#include "platform/text/DateTimeValue.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace fb {

namespace {

// Zero or a negative n gives 1. The largest power that fits qint64 is 10^18, so n must not exceed
// 18.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// units * 10^(to - from), rounding half away from zero when digits are dropped.
qint64 rescale(qint64 units, int from, int to)
{
    if (to == from)
        return units;
    if (to > from)
        return units * pow10(to - from);
    // 12345 from scale 3 to 2 divides by 10: quotient 1234, remainder 5, and 2 * 5 >= 10 moves it
    // to 1235. With -12345 the quotient -1234 moves to -1235.
    const qint64 div = pow10(from - to);
    qint64 q = units / div;
    const qint64 r = units % div;
    // Doubling cannot overflow: the remainder is below the divisor, which is at most 10^18.
    if (2 * (r < 0 ? -r : r) >= div)
        q += (units < 0 ? -1 : 1);
    return q;
}

qint64 roundHalfAway(double v)
{
    // llround() takes halves away from zero whatever the current rounding mode, in step with
    // rescale(): 2.5 gives 3 and -2.5 gives -3.
    return static_cast<qint64>(std::llround(v));
}

QString scaledText(qint64 units, int scale)
{
    if (scale == 0)
        return QString::number(units);
    const bool negative = units < 0;
    // Unsigned magnitude so that the smallest int64 survives.
    quint64 mag = negative ? quint64(0) - quint64(units) : quint64(units);
    // Padding to scale + 1 digits guarantees one digit before the point: -5 at scale 2 goes "5",
    // "005", "0.05", "-0.05".
    QString digits = QString::number(mag).rightJustified(scale + 1, QLatin1Char('0'));
    digits.insert(digits.size() - scale, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace

// An invalid date becomes Null, so no value of kind Date built here lacks a real date. The time
// and timestamp constructors follow the same rule.
Value::Value(const QDate &v) : kind_(v.isValid() ? Kind::Date : Kind::Null), date_(v) {}
Value::Value(const QTime &v) : kind_(v.isValid() ? Kind::Time : Kind::Null), time_(v) {}

Value::Value(const QDateTime &v)
    : kind_(v.isValid() ? Kind::Timestamp : Kind::Null), date_(v.date()), time_(v.time())
{
}

Value Value::scaled(qint64 units, int scale)
{
    Value v(units);
    // A negative scale is taken as 0, because pow10() and scaledText() count on digits after the
    // point.
    v.scale_ = scale < 0 ? 0 : scale;
    return v;
}

Value Value::fromDateTimeValue(double value)
{
    Value v;
    // The kind is Timestamp for any number, even one without a time part; 0 does not become Null.
    v.kind_ = Kind::Timestamp;
    v.date_ = datetimevalue::toDate(value);
    v.time_ = datetimevalue::toTime(value);
    return v;
}

qint64 Value::asInt64() const
{
    switch (kind_) {
    case Kind::Integer:
    case Kind::Boolean:
        // Rounds instead of cutting off: 250 at scale 2 (2.50) gives 3.
        return rescale(int_, scale_, 0);
    case Kind::Double:
        return roundHalfAway(double_);
    case Kind::Text: {
        const QString t = text_.trimmed();
        bool ok = false;
        // Tried as an integer first, since a double holds whole numbers exactly only up to 2^53
        // and longer ones would lose digits. Text such as "2.5" falls through to the double and
        // gives 3; unreadable text gives 0.
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
        const double d = t.toDouble(&ok);
        return ok ? roundHalfAway(d) : 0;
    }
    default:
        return 0;
    }
}

double Value::asDouble() const
{
    switch (kind_) {
    case Kind::Integer:
    case Kind::Boolean:
        // The nearest double, not the exact decimal; asScaled() is the one to use for exact
        // amounts.
        return static_cast<double>(int_) / static_cast<double>(pow10(scale_));
    case Kind::Double:
        return double_;
    case Kind::Text:
        return text_.trimmed().toDouble();
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        return asDateTimeValue();
    default:
        return 0;
    }
}

qint64 Value::asScaled(int scale) const
{
    switch (kind_) {
    case Kind::Integer:
    case Kind::Boolean:
        return rescale(int_, scale_, scale);
    case Kind::Double:
        // Rounds the decimal the double stands for (0.285 is 0.29 at scale 2,
        // although its binary value lies a hair below).
        if (!std::isfinite(double_))
            return 0;
        // The 'f' format writes no exponent, so the text consists of digits and a point and takes
        // the exact path of the Text case.
        return Value(QString::number(double_, 'f', QLocale::FloatingPointShortest)).asScaled(scale);
    case Kind::Text: {
        // Exact decimal text: "-12.345" at scale 2 gives -1235.
        QString t = text_.trimmed();
        bool negative = t.startsWith(QLatin1Char('-'));
        if (negative || t.startsWith(QLatin1Char('+')))
            t.remove(0, 1);
        const int dot = t.indexOf(QLatin1Char('.'));
        QString whole = dot < 0 ? t : t.left(dot);
        QString frac = dot < 0 ? QString() : t.mid(dot + 1);
        bool ok = true;
        for (QChar c : whole + frac)
            ok = ok && c.isDigit();
        if (!ok || (whole.isEmpty() && frac.isEmpty()))
            return roundHalfAway(t.toDouble() * static_cast<double>(pow10(scale)));
        // The number of digits after the point is the scale of the joined digits: "12.345" becomes
        // 12345 at scale 3, which rescale() then brings to the wanted scale.
        const int fromScale = static_cast<int>(frac.size());
        const qint64 units = (whole + frac).toLongLong();
        const qint64 r = rescale(units, fromScale, scale);
        // Rounding the magnitude and restoring the sign afterwards is the same as rounding the
        // signed number, because halves go away from zero on both sides.
        return negative ? -r : r;
    }
    // Dates and times give 0 here, although asDouble() turns them into a number.
    default:
        return 0;
    }
}

QString Value::asString() const
{
    switch (kind_) {
    case Kind::Null:
        return QString();
    case Kind::Integer:
        return scaledText(int_, scale_);
    case Kind::Boolean:
        return int_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Double:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3". From 1e15 on the
        // text has an exponent.
        return QString::number(double_, 'g', 15);
    case Kind::Text:
        return text_;
    case Kind::Bytes:
        return QString::fromUtf8(bytes_);
    case Kind::Date:
        return date_.toString(Qt::ISODate);
    case Kind::Time:
        return time_.toString(Qt::ISODateWithMs);
    case Kind::Timestamp:
        return date_.toString(Qt::ISODate) + QLatin1Char(' ') + time_.toString(Qt::ISODateWithMs);
    }
    return QString();
}

QByteArray Value::asBytes() const
{
    if (kind_ == Kind::Bytes)
        return bytes_;
    // Other kinds give their asString() text in UTF-8, so Null gives an empty array.
    return asString().toUtf8();
}

QDate Value::asDate() const
{
    switch (kind_) {
    case Kind::Date:
    case Kind::Timestamp:
        return date_;
    case Kind::Time:
        // A time alone stands on the zero date, as in asDateTime(), so the two agree.
        return datetimevalue::zeroDate();
    case Kind::Double:
    case Kind::Integer:
        return datetimevalue::toDate(asDouble());
    case Kind::Text:
        // Only the first ten characters, the length of yyyy-MM-dd, are read, so a time behind the
        // date is ignored: "2024-03-05 10:00" gives 5 March 2024.
        return QDate::fromString(text_.trimmed().left(10), Qt::ISODate);
    default:
        return QDate();
    }
}

QTime Value::asTime() const
{
    switch (kind_) {
    case Kind::Time:
    case Kind::Timestamp:
        return time_;
    case Kind::Date:
        // A date without a time counts as midnight, here and in asDateTime().
        return QTime(0, 0);
    case Kind::Double:
    case Kind::Integer:
        return datetimevalue::toTime(asDouble());
    default:
        return QTime();
    }
}

QDateTime Value::asDateTime() const
{
    switch (kind_) {
    case Kind::Date:
        return QDateTime(date_, QTime(0, 0));
    case Kind::Time:
        return QDateTime(datetimevalue::zeroDate(), time_);
    case Kind::Timestamp:
        return QDateTime(date_, time_);
    case Kind::Double:
    case Kind::Integer:
        return datetimevalue::toDateTime(asDouble());
    case Kind::Text:
        return QDateTime::fromString(text_.trimmed(), Qt::ISODate);
    default:
        return QDateTime();
    }
}

double Value::asDateTimeValue() const
{
    switch (kind_) {
    case Kind::Date:
        return datetimevalue::fromDate(date_);
    case Kind::Time:
        // The fraction of a day, 86400000 being its milliseconds: 06:00 is 21600000 / 86400000 =
        // 0.25.
        return time_.msecsSinceStartOfDay() / 86400000.0;
    case Kind::Timestamp:
        return datetimevalue::fromDateTime(QDateTime(date_, time_));
    case Kind::Integer:
    case Kind::Double:
    case Kind::Boolean:
        // asDouble() sends the temporal kinds here and this sends the numeric ones there. The two
        // sets must stay apart, or the calls would never end.
        return asDouble();
    case Kind::Text:
        return datetimevalue::fromDateTime(asDateTime());
    default:
        return 0;
    }
}

bool Value::asBool() const
{
    switch (kind_) {
    case Kind::Integer:
    case Kind::Boolean:
        // Looks at the unscaled units, so 0.01 is true although asInt64() rounds it to 0.
        return int_ != 0;
    case Kind::Double:
        return double_ != 0;
    case Kind::Text: {
        // The accepted words ignore case and outer blanks. Any other text is false, even a number
        // such as "2".
        const QString t = text_.trimmed().toUpper();
        return t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("S")
            || t == QLatin1String("Y") || t == QLatin1String("1");
    }
    default:
        return false;
    }
}

bool Value::operator==(const Value &o) const
{
    // Null equals only Null, unlike in SQL, and never an empty text or a zero.
    if (kind_ == Kind::Null || o.kind_ == Kind::Null)
        return kind_ == o.kind_;
    const auto numeric = [](Kind k) { return k == Kind::Integer || k == Kind::Boolean || k == Kind::Double; };
    if (numeric(kind_) && numeric(o.kind_)) {
        // One double is enough to compare both as doubles, with no tolerance.
        if (kind_ == Kind::Double || o.kind_ == Kind::Double)
            return asDouble() == o.asDouble();
        // The larger scale is used so that nothing is rounded away: 1.5 (15 at scale 1) and 1.50
        // (150 at scale 2) both become 150 and are equal.
        const int s = std::max(scale_, o.scale_);
        return rescale(int_, scale_, s) == rescale(o.int_, o.scale_, s);
    }
    const auto temporal = [](Kind k) { return k == Kind::Date || k == Kind::Time || k == Kind::Timestamp; };
    // Mixed kinds meet as date and time: a Date equals a Timestamp at midnight of that day.
    if (temporal(kind_) && temporal(o.kind_))
        return asDateTime() == o.asDateTime();
    if (kind_ == Kind::Bytes || o.kind_ == Kind::Bytes)
        return asBytes() == o.asBytes();
    // What is left, such as a number against a text, is compared as written: 1.50 at scale 2 does
    // not equal the text "1.5".
    return asString() == o.asString();
}

} // namespace fb
