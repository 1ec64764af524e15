/*
 * Converts field values between what the dataset stores, the text that users see and type, and
 * plain C++ types. A write passes through TField::Coerce, which brings the input to the field's
 * own type or refuses it, and is then handed to the dataset; a read asks the dataset for the value
 * and formats it, mostly through TextOf. Decimal fields are integers in ten-thousandths
 * throughout, so 12.34 is 123400. Parsing and formatting share the global format settings, which
 * lets displayed text be typed back in. Changes to a field's appearance are announced as layout
 * events.
 */
#include "platform/dataset/Field.h"

#include "platform/dataset/DataSet.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/text/FormatFloat.h"
#include "platform/text/FormatSettings.h"
#include "platform/text/Win1252.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {

const FormatSettings &fs() { return FormatSettings::global(); }

// Dates and times in the format pictures of the settings: d dd m mm yy yyyy h hh n nn s ss,
// "/" and ":" standing for the separators of the settings, quoted text literal.
QString formatDateTimePicture(const QString &picture, const QDate &date, const QTime &time)
{
    // Works through the picture in runs of one letter, ignoring case. With "." as date separator,
    // dd/mm/yyyy gives 05.03.2024 for 5 March 2024. The letter m is the month wherever it stands;
    // minutes need n.
    QString out;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        const QChar lc = c.toLower();
        qsizetype run = 1;
        while (i + run < picture.size() && picture[i + run].toLower() == lc)
            ++run;
        if (c == u'"' || c == u'\'') {
            // Without a closing quote the rest of the picture is taken as literal text.
            const qsizetype end = picture.indexOf(c, i + 1);
            out += picture.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? picture.size() : end + 1;
            continue;
        }
        auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
        if (lc == u'd') {
            out += run >= 2 ? two(date.day()) : QString::number(date.day());
        } else if (lc == u'm') {
            out += run >= 2 ? two(date.month()) : QString::number(date.month());
        } else if (lc == u'y') {
            // One or two letters give the last two digits (2024 as 24), three or more the full
            // year.
            out += run >= 3 ? QString::number(date.year()).rightJustified(4, u'0') : two(date.year() % 100);
        } else if (lc == u'h') {
            out += run >= 2 ? two(time.hour()) : QString::number(time.hour());
        } else if (lc == u'n') {
            out += run >= 2 ? two(time.minute()) : QString::number(time.minute());
        } else if (lc == u's') {
            out += run >= 2 ? two(time.second()) : QString::number(time.second());
        } else if (c == u'/') {
            out += QString(run, fs().DateSeparator);
        } else if (c == u':') {
            out += QString(run, fs().TimeSeparator);
        } else {
            out += picture.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString dateText(const QDate &d) { return formatDateTimePicture(fs().ShortDateFormat, d, QTime()); }
QString timeText(const QTime &t) { return formatDateTimePicture(fs().LongTimeFormat, QDate(), t); }

// The order of day, month and year in the short date format.
QString dateOrder()
{
    QString order;
    // Keeps the first appearance of each letter: yyyy-mm-dd gives "ymd". A format lacking one of
    // the three falls back to "dmy", so callers can rely on three letters.
    for (QChar c : fs().ShortDateFormat.toLower())
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

bool readNumbers(const QString &text, QChar sep, QList<int> &numbers, QList<int> &widths)
{
    const QStringList parts = text.split(sep);
    for (const QString &p : parts) {
        const QString t = p.trimmed();
        bool ok = false;
        const int v = t.toInt(&ok);
        // toInt would accept a sign, so signs are refused separately. An empty part fails the
        // conversion, which rejects doubled separators.
        if (!ok || t.startsWith(u'-') || t.startsWith(u'+'))
            return false;
        numbers << v;
        // The number of digits typed lets parseDate tell 24 from 0024.
        widths << int(t.size());
    }
    return true;
}

bool parseDate(const QString &text, QDate &out)
{
    QList<int> n, w;
    if (!readNumbers(text, fs().DateSeparator, n, w) || n.size() < 2 || n.size() > 3)
        return false;
    const QString order = dateOrder();
    // The current year stands in when the text has only two numbers.
    int d = 0, m = 0, y = Clock::instance().today().year();
    int yWidth = 4;
    if (n.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            if (order[i] == u'd') d = n[i];
            else if (order[i] == u'm') m = n[i];
            else { y = n[i]; yWidth = w[i]; }
        }
    } else {
        // Without the year: day and month in the order they have in the format.
        const QString dm = QString(order).remove(u'y');
        // With the order "mdy" the text 3/5 is month 3 and day 5; with "dmy" it is day 3 and month
        // 5.
        d = dm[0] == u'd' ? n[0] : n[1];
        m = dm[0] == u'd' ? n[1] : n[0];
    }
    if (yWidth <= 2 && n.size() == 3) {
        const int window = fs().TwoDigitYearCenturyWindow;
        // Places a short year in the hundred years starting at the threshold. In 2024 with a
        // window of 50 the threshold is 1974: 80 becomes 1980, while 30 first becomes 1930 and
        // then 2030. With a window of 0 the year stays in the current century.
        const int threshold = Clock::instance().today().year() - window;
        y += threshold / 100 * 100;
        if (window > 0 && y < threshold)
            y += 100;
    }
    const QDate date(y, m, d);
    // Rejects impossible dates such as 31 February; out is written only on success.
    if (!date.isValid())
        return false;
    out = date;
    return true;
}

bool parseTime(const QString &text, QTime &out)
{
    QString t = text.trimmed();
    bool pm = false, am = false;
    // Every text ends with an empty string, so an empty marker must not count as found.
    if (t.endsWith(fs().TimePMString, Qt::CaseInsensitive) && !fs().TimePMString.isEmpty()) {
        pm = true;
        t.chop(fs().TimePMString.size());
    } else if (t.endsWith(fs().TimeAMString, Qt::CaseInsensitive) && !fs().TimeAMString.isEmpty()) {
        am = true;
        t.chop(fs().TimeAMString.size());
    }
    QList<int> n, w;
    if (!readNumbers(t, fs().TimeSeparator, n, w) || n.size() < 2 || n.size() > 3)
        return false;
    int h = n[0];
    if (am || pm) {
        // A marker implies the twelve-hour clock, so 0 and 13 are refused. 12 AM becomes 0, 12 PM
        // stays 12 and 1 PM becomes 13.
        if (h < 1 || h > 12)
            return false;
        h = (h == 12 ? 0 : h) + (pm ? 12 : 0);
    }
    const QTime time(h, n[1], n.size() == 3 ? n[2] : 0);
    if (!time.isValid())
        return false;
    out = time;
    return true;
}

bool parseDateTime(const QString &text, QDateTime &out)
{
    const QString t = text.trimmed();
    // The first blank separates date and time, and a later one may stand before an AM or PM
    // marker. Without a time the result is midnight.
    const qsizetype blank = t.indexOf(u' ');
    QDate d;
    QTime tm(0, 0);
    if (!parseDate(blank < 0 ? t : t.left(blank), d))
        return false;
    if (blank >= 0 && !parseTime(t.mid(blank + 1), tm))
        return false;
    out = QDateTime(d, tm);
    return true;
}

bool inRange(qint64 v, TFieldType type)
{
    // Guards the narrowing to int in Coerce. Types without a case, such as ftLargeint, take the
    // whole 64-bit range.
    switch (type) {
    case ftSmallint: return v >= -32768 && v <= 32767;
    case ftWord: return v >= 0 && v <= 65535;
    case ftInteger:
    case ftAutoInc: return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    default: return true;
    }
}

bool isIntegerVariant(const QVariant &v)
{
    // Bool is left out on purpose of the list, so decimal fields refuse it, while integer and
    // boolean fields test for it themselves.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

const char *FieldTypeName(TFieldType type)
{
    // Indexed by the enum value, so the names must stay in the order of TFieldType.
    static const char *names[] = {"Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float",
                                  "Currency", "BCD", "Date", "Time", "DateTime", "AutoInc", "Largeint",
                                  "Memo", "Blob", "TimeStamp", "FMTBcd"};
    return names[type];
}

// The index counts from 0 and the field number from 1: index 0 is field number 1.
TField::TField(TDataSet *dataSet, const TFieldDef &def, int index)
    : dataSet_(dataSet), name_(def.Name), type_(def.DataType), kind_(def.Kind), size_(def.Size), index_(index),
      fieldNo_(index + 1), required_(def.Required)
{
    if (type_ == ftAutoInc)
        readOnly_ = false;
}

bool TField::IsNumeric() const
{
    switch (type_) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD:
    case ftAutoInc: case ftLargeint: case ftFMTBcd:
        return true;
    default:
        return false;
    }
}

void TField::SetVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    if (dataSet_)
        dataSet_->DataEvent(deLayoutChange, this);
}

void TField::SetDisplayLabel(const QString &v)
{
    // A label equal to the field name is stored as empty, which means the field has no label of
    // its own.
    displayLabel_ = v == name_ ? QString() : v;
    if (dataSet_)
        dataSet_->DataEvent(deLayoutChange, this);
}

int TField::DisplayWidth() const
{
    // A negative width means that none was set, and the type then decides; a string field uses its
    // size.
    if (displayWidth_ >= 0)
        return displayWidth_;
    switch (type_) {
    case ftString: return size_;
    case ftSmallint: return 6;
    case ftInteger: case ftAutoInc: return 11;
    case ftWord: return 5;
    case ftLargeint: return 15;
    case ftBoolean: return 5;
    case ftDateTime: case ftTimeStamp: return 18;
    default: return 10;
    }
}

void TField::SetDisplayWidth(int v)
{
    displayWidth_ = v;
    if (dataSet_)
        dataSet_->DataEvent(deLayoutChange, this);
}

void TField::SetDisplayFormat(const QString &v)
{
    displayFormat_ = v;
    if (dataSet_)
        dataSet_->DataEvent(deLayoutChange, this);
}

void TField::SetIndex(int index)
{
    // The order of fields belongs to the dataset, so the move is left to it and does nothing for a
    // field without one.
    if (dataSet_)
        dataSet_->MoveField(this, index);
}

QVariant TField::Value() const
{
    return dataSet_ ? dataSet_->FieldValue(this) : QVariant();
}

void TField::SetValue(const QVariant &value)
{
    QVariant stored;
    // Conversion comes first, so a refused value leaves the record untouched. Unlike Value(),
    // writing needs a dataset.
    if (!Coerce(value, stored))
        throw EDatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.toString(), name_));
    dataSet_->SetFieldValue(this, stored);
}

bool TField::Coerce(const QVariant &in, QVariant &out) const
{
    // Null is accepted for every type, required fields included; nothing is checked here but the
    // type.
    if (!in.isValid() || in.isNull()) {
        out = QVariant();
        return true;
    }
    const bool isText = in.typeId() == QMetaType::QString;
    const QString text = isText ? in.toString() : QString();
    // Blank text clears a field that does not hold text, so emptying a date editor stores null.
    // String and memo fields keep the blanks as typed.
    if (isText && text.trimmed().isEmpty() && type_ != ftString && type_ != ftMemo) {
        out = QVariant();
        return true;
    }
    switch (type_) {
    case ftString:
    case ftMemo: {
        QString s;
        if (isText)
            s = text;
        else if (in.typeId() == QMetaType::QByteArray)
            s = win1252::decode(in.toByteArray());
        else if (in.typeId() == QMetaType::Double)
            s = formatfloat::floatToText(in.toDouble(), fs());
        else
            s = in.toString();
        // Text that is too long is cut, not refused; a size of 0 means no limit.
        if (type_ == ftString && size_ > 0 && s.size() > size_)
            s.truncate(size_);
        out = s;
        return true;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: {
        qint64 v = 0;
        bool ok = false;
        if (isText)
            v = text.trimmed().toLongLong(&ok);
        else if (isIntegerVariant(in) || in.typeId() == QMetaType::Bool)
            v = in.toLongLong(&ok);
        else if (in.typeId() == QMetaType::Double) {
            const double d = in.toDouble();
            // Only whole numbers pass: 3.0 is taken, 3.5 is refused. The bound of 9.2e18 lies just
            // below the largest 64-bit value.
            ok = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18;
            v = qint64(d);
        }
        if (!ok || !inRange(v, type_))
            return false;
        // The range check has made sure that the value fits an int for the smaller types.
        out = type_ == ftLargeint ? QVariant(qlonglong(v)) : QVariant(int(v));
        return true;
    }
    case ftBoolean: {
        if (in.typeId() == QMetaType::Bool || isIntegerVariant(in)) {
            out = in.toBool();
            return true;
        }
        // The display values are a pair split by a semicolon, true first. With "Yes;No" the text
        // "yes" gives true, and T, True, F and False are understood as well. Text that matches
        // none is refused.
        const QStringList parts = displayValues_.split(u';');
        const QString t = text.trimmed();
        if (t.compare(parts.value(0), Qt::CaseInsensitive) == 0 || t.compare(u"T", Qt::CaseInsensitive) == 0
            || t.compare(u"True", Qt::CaseInsensitive) == 0) {
            out = true;
            return true;
        }
        if (t.compare(parts.value(1), Qt::CaseInsensitive) == 0 || t.compare(u"F", Qt::CaseInsensitive) == 0
            || t.compare(u"False", Qt::CaseInsensitive) == 0) {
            out = false;
            return true;
        }
        return false;
    }
    case ftFloat: {
        double d = 0;
        if (isText) {
            if (!formatfloat::textToFloat(text, d, fs()))
                return false;
        } else {
            bool ok = false;
            d = in.toDouble(&ok);
            if (!ok)
                return false;
        }
        out = d;
        return true;
    }
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        // Integers are ten-thousandths already (what Value() gives back).
        int64_t v = 0;
        if (isText) {
            if (!formatfloat::textToScaled(text, v, fs()))
                return false;
        } else if (isIntegerVariant(in)) {
            // Taken over unscaled, so the integer 12 means 0.0012 here. Whole amounts have to come
            // as text or as a double.
            v = in.toLongLong();
        } else if (in.typeId() == QMetaType::Double) {
            // A double is the plain amount: 12.5 becomes 125000. Rounding instead of cutting keeps
            // binary fractions from losing the last digit.
            const double d = in.toDouble() * 10000.0;
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
                return false;
            v = int64_t(std::llround(d));
        } else {
            return false;
        }
        out = qlonglong(v);
        return true;
    }
    case ftDate: {
        QDate d;
        if (isText) {
            if (!parseDate(text, d))
                return false;
        } else if (in.typeId() == QMetaType::QDate) {
            d = in.toDate();
        } else if (in.typeId() == QMetaType::QDateTime) {
            // The time of day is dropped.
            d = in.toDateTime().date();
        } else if (in.typeId() == QMetaType::Double) {
            // A double counts as a date number, the form that AsDateTime returns.
            d = datetimevalue::toDate(in.toDouble());
        } else {
            return false;
        }
        if (!d.isValid())
            return false;
        out = d;
        return true;
    }
    case ftTime: {
        QTime t;
        if (isText) {
            if (!parseTime(text, t))
                return false;
        } else if (in.typeId() == QMetaType::QTime) {
            t = in.toTime();
        } else if (in.typeId() == QMetaType::QDateTime) {
            t = in.toDateTime().time();
        } else if (in.typeId() == QMetaType::Double) {
            t = datetimevalue::toTime(in.toDouble());
        } else {
            return false;
        }
        if (!t.isValid())
            return false;
        out = t;
        return true;
    }
    case ftDateTime:
    case ftTimeStamp: {
        QDateTime dt;
        if (isText) {
            if (!parseDateTime(text, dt))
                return false;
        } else if (in.typeId() == QMetaType::QDateTime) {
            dt = in.toDateTime();
        } else if (in.typeId() == QMetaType::QDate) {
            // A bare date becomes midnight, which TextOf shows without a time.
            dt = QDateTime(in.toDate(), QTime(0, 0));
        } else if (in.typeId() == QMetaType::Double) {
            dt = datetimevalue::toDateTime(in.toDouble());
        } else {
            return false;
        }
        if (!dt.isValid())
            return false;
        out = dt;
        return true;
    }
    case ftBlob:
        // Text is stored as Windows-1252 bytes, the encoding that TextOf and AsBytes also use.
        out = isText ? win1252::encode(text) : in.toByteArray();
        return true;
    case ftUnknown:
        out = in;
        return true;
    }
    return false;
}

QString TField::TextOf(const QVariant &v) const
{
    // Null shows as empty text, which Coerce turns back into null for fields that do not hold
    // text.
    if (!v.isValid())
        return QString();
    switch (type_) {
    case ftString:
    case ftMemo:
        return v.toString();
    case ftBoolean: {
        const QStringList parts = displayValues_.split(u';');
        // A display value missing from the pair gives empty text.
        return v.toBool() ? parts.value(0) : parts.value(1);
    }
    case ftFloat:
        return formatfloat::floatToText(v.toDouble(), fs());
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return formatfloat::scaledToText(v.toLongLong(), fs());
    case ftDate:
        return dateText(v.toDate());
    case ftTime:
        return timeText(v.toTime());
    case ftDateTime:
    case ftTimeStamp: {
        const QDateTime dt = v.toDateTime();
        // Midnight is left out of the text; parseDateTime puts it back when no time is typed.
        if (dt.time() == QTime(0, 0))
            return dateText(dt.date());
        return dateText(dt.date()) + u' ' + timeText(dt.time());
    }
    case ftBlob:
        return win1252::decode(v.toByteArray());
    default:
        return v.toString();
    }
}

QString TField::AsString() const { return TextOf(Value()); }

void TField::SetAsString(const QString &text)
{
    // Same path as SetValue, but the error names the field by its display name, as the text
    // usually comes from a user.
    QVariant stored;
    if (!Coerce(text, stored))
        throw EDatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(text, DisplayName()));
    dataSet_->SetFieldValue(this, stored);
}

int TField::AsInteger() const
{
    const QVariant v = Value();
    // Decimals are cut towards zero while floats are rounded: 12.99 gives 12 from a decimal field
    // and 13 from a float field. AsLargeInt does the same.
    if (IsScaled())
        return int(v.toLongLong() / 10000);
    if (type_ == ftFloat)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (IsScaled())
        return v.toLongLong() / 10000;
    if (type_ == ftFloat)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

bool TField::AsBoolean() const { return Value().toBool(); }

double TField::AsFloat() const
{
    const QVariant v = Value();
    // Undoes the scaling, so 125000 reads as 12.5. Dates and times become date numbers instead.
    if (IsScaled())
        return double(v.toLongLong()) / 10000.0;
    if (type_ == ftDate || type_ == ftTime || type_ == ftDateTime || type_ == ftTimeStamp)
        return AsDateTime();
    return v.toDouble();
}

// The plain number goes through Coerce, which scales it for decimal fields, reads it as a date
// number for date fields and refuses fractions for integer ones.
void TField::SetAsFloat(double v) { SetValue(v); }

qint64 TField::AsScaled() const
{
    const QVariant v = Value();
    // Null counts as 0, so sums need no check of their own.
    if (!v.isValid())
        return 0;
    if (IsScaled())
        return v.toLongLong();
    if (type_ == ftFloat)
        return std::llround(v.toDouble() * 10000.0);
    // Whole numbers are brought to the same scale: 12 gives 120000.
    return v.toLongLong() * 10000;
}

void TField::SetAsScaled(qint64 v)
{
    // The reverse of AsScaled. For fields that are neither decimal nor float the fraction is lost,
    // so 129900 is stored as 12.
    if (IsScaled())
        SetValue(qlonglong(v));
    else if (type_ == ftFloat)
        SetValue(double(v) / 10000.0);
    else
        SetValue(qlonglong(v / 10000));
}

double TField::AsDateTime() const
{
    const QVariant v = Value();
    // Decided by the type of the value, not of the field, so a number in another kind of field is
    // returned as it is.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return datetimevalue::fromDate(v.toDate());
    case QMetaType::QDateTime:
        return datetimevalue::fromDateTime(v.toDateTime());
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        // A time is a fraction of the day's 86400000 milliseconds: 18:00 gives 0.75.
        return t.msecsSinceStartOfDay() / 86400000.0;
    }
    default:
        return v.toDouble();
    }
}

void TField::SetAsDateTime(double v) { SetValue(v); }

QByteArray TField::AsBytes() const
{
    const QVariant v = Value();
    // A string value is encoded as Windows-1252; other values use Qt's own conversion to bytes.
    return v.typeId() == QMetaType::QString ? win1252::encode(v.toString()) : v.toByteArray();
}

QString TField::DisplayText() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return QString();
    if (!displayFormat_.isEmpty()) {
        // Tested before IsNumeric, which is also true for decimals: formatting the raw integer
        // would show 12.5 as 125000. Types without a branch here, such as strings, ignore the
        // format and go on below.
        if (IsScaled())
            return formatfloat::formatScaled(displayFormat_, v.toLongLong(), fs());
        if (IsNumeric())
            return formatfloat::formatFloat(displayFormat_, v.toDouble(), fs());
        if (type_ == ftDate)
            return formatDateTimePicture(displayFormat_, v.toDate(), QTime());
        if (type_ == ftTime)
            return formatDateTimePicture(displayFormat_, QDate(), v.toTime());
        if (type_ == ftDateTime || type_ == ftTimeStamp)
            return formatDateTimePicture(displayFormat_, v.toDateTime().date(), v.toDateTime().time());
    }
    if (type_ == ftMemo)
        return v.toString();
    // Blob contents are replaced by a marker here, while Text() gives them decoded.
    if (type_ == ftBlob)
        return QStringLiteral("(BLOB)");
    return TextOf(v);
}

QString TField::Text() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return QString();
    // The text for an editor. The edit format applies to numbers only; dates and times keep the
    // formats of the settings, which SetText can read back.
    if (!editFormat_.isEmpty()) {
        if (IsScaled())
            return formatfloat::formatScaled(editFormat_, v.toLongLong(), fs());
        if (IsNumeric())
            return formatfloat::formatFloat(editFormat_, v.toDouble(), fs());
    }
    return TextOf(v);
}

void TField::SetText(const QString &text) { SetAsString(text); }

void TField::FocusControl()
{
    // Travels as an event through the data sources to the links, where
    // TFieldDataLink::FocusControl answers if the field is its own.
    if (dataSet_)
        dataSet_->DataEvent(deFocusControl, this);
}
