/*
 * Holds the value, text and selection of a date/time picker and turns keys and clicks into changes
 * of them. The value is a day count plus a fraction of a day, with 0 as the empty picker. The
 * effective format is cut into tokens, and the same tokens render the text and locate its numbered
 * fields. A key enters through KeyDown, which splits the value into parts, changes the part under
 * the current field and joins them again in compose, where the limits apply. Digits typed so far
 * stay outside the value until the field is complete or CommitDigitEntry runs, so code that moves
 * between fields must commit first.
 */
#include "controlsuite/uxdtpickermodel.h"

#include <cmath>

#include "controlsuite/Uxintl.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/gui/SystemBeep.h"

namespace {

const FormatSettings &fs() { return FormatSettings::global(); }

double dayPart(double v) { return std::trunc(v); }
double timePart(double v) { return v - std::trunc(v); }

bool isLeap(int y) { return QDate::isLeapYear(y); }
int daysIn(int y, int m) { return QDate(y, m, 1).daysInMonth(); }
// Gives the first leap year strictly after y. The next multiple of 4 is taken, and a century year
// that is not leap is skipped: 2023 gives 2024, while 1897 reaches 1900 and goes on to 1904.
int nextLeap(int y)
{
    int l = ((y + 4) / 4) * 4;
    if (!isLeap(l))
        l += 4;
    return l;
}
double today() { return datetimevalue::fromDate(Clock::instance().today()); }
double now() { return datetimevalue::fromDateTime(Clock::instance().now()); }

const QString kMax = QStringLiteral("Data excedeu máximo permitido: %1");
const QString kMin = QStringLiteral("Data é inferior ao limite permitido: %1");

} // namespace

TuxDateTimePickerModel::TuxDateTimePickerModel()
{
    if (TuxIntl *intl = uxDefaultIntl())
        epoch_ = intl->DefaultEpochYear();
}

void TuxDateTimePickerModel::beep() const
{
    systembeep::beep();
}

// Used in the limit messages, which show the day in a fixed day/month/year layout whatever format
// the picker displays.
QString TuxDateTimePickerModel::limitText(double limit) const
{
    return datetimevalue::toDate(dayPart(limit)).toString(QStringLiteral("dd/MM/yyyy"));
}

// ---------------------------------------------------------------- settings

void TuxDateTimePickerModel::SetUnboundDataType(TuxDTEditDataType v)
{
    if (v == unboundDataType_)
        return;
    unboundDataType_ = v;
    UpdateDisplayText();
}

void TuxDateTimePickerModel::SetDisplayFormat(const QString &v)
{
    if (v == displayFormat_)
        return;
    displayFormat_ = v;
    UpdateDisplayText();
}

void TuxDateTimePickerModel::SetDateFormat(TDTDateFormat v)
{
    if (v == dateFormat_)
        return;
    dateFormat_ = v;
    UpdateDisplayText();
}

// A limit of 0 means no limit. A minimum above the maximum throws before anything is stored, so
// the old minimum survives; the current value is not tested against the new one.
void TuxDateTimePickerModel::SetMinDate(double v)
{
    if (maxDate_ != 0 && v > maxDate_)
        throw EDateTimeError(kMax.arg(limitText(maxDate_)));
    minDate_ = v;
}

// Passing 0 removes the limit and skips the comparison with the minimum, which a plain 0 would
// otherwise fail.
void TuxDateTimePickerModel::SetMaxDate(double v)
{
    if (v != 0 && minDate_ != 0 && v < minDate_)
        throw EDateTimeError(kMin.arg(limitText(minDate_)));
    maxDate_ = v;
}

// ---------------------------------------------------------------- kind and format

bool TuxDateTimePickerModel::IsDateOnly() const
{
    if (binding_.hasField)
        return binding_.fieldType == ftDate;
    return unboundDataType_ == uxDTEdtDate;
}

// A bound date-time field counts as time only when its expanded format has no day, month or year
// token. This reads ExpandedFormat and not tokensFor, because tokensFor itself asks IsTimeOnly and
// the two would call each other without end.
bool TuxDateTimePickerModel::IsTimeOnly() const
{
    if (binding_.hasField) {
        if (binding_.fieldType == ftTime)
            return true;
        if (binding_.fieldType == ftDateTime || binding_.fieldType == ftTimeStamp) {
            for (const TuxDTToken &t : Tokenize(ExpandedFormat()))
                if (!t.literal && (t.kind() == u'd' || t.kind() == u'm' || t.kind() == u'y'))
                    return false;
            return true;
        }
        return false;
    }
    return unboundDataType_ == uxDTEdtTime;
}

// Differs from IsDateOnly in that a date-time field also counts when its format has no time
// letter. The unexpanded format is searched, so T and C are in the list: they stand for a time and
// for date plus time.
bool TuxDateTimePickerModel::IsDateWithoutTime() const
{
    if (binding_.hasField) {
        if (binding_.fieldType == ftDate)
            return true;
        if (binding_.fieldType == ftDateTime || binding_.fieldType == ftTimeStamp) {
            const QString f = EditFormat().toUpper();
            for (QChar c : {u'H', u'N', u'S', u'T', u'C'})
                if (f.contains(c))
                    return false;
            return true;
        }
        return false;
    }
    return unboundDataType_ == uxDTEdtDate;
}

// In this mode the time is shown just when it is not midnight, so the number of fields changes
// with the value. tokensFor, clearKey and KeyDown all depend on that.
bool TuxDateTimePickerModel::IsDefaultFormatMode() const
{
    if (binding_.hasField) {
        if (binding_.fieldDisplayFormat == QStringLiteral("c"))
            return true;
        return (binding_.fieldType == ftDateTime || binding_.fieldType == ftTimeStamp) && displayFormat_.isEmpty() &&
               binding_.fieldDisplayFormat.isEmpty();
    }
    if (unboundDataType_ != uxDTEdtDateTime)
        return false;
    return displayFormat_ == QStringLiteral("c") || (displayFormat_.isEmpty() && dateFormat_ == dfShort);
}

// The picker's own format wins over the field's, and dateFormat_ counts just when both are empty.
// A date-time value in the short style yields "c", which is what turns on the default format mode
// for an unbound picker.
QString TuxDateTimePickerModel::EditFormat() const
{
    if (!displayFormat_.isEmpty())
        return displayFormat_;
    if (binding_.hasField && !binding_.fieldDisplayFormat.isEmpty())
        return binding_.fieldDisplayFormat;
    const bool timeOnly = binding_.hasField ? binding_.fieldType == ftTime : unboundDataType_ == uxDTEdtTime;
    const bool dateOnly = binding_.hasField ? binding_.fieldType == ftDate : unboundDataType_ == uxDTEdtDate;
    if (timeOnly)
        return dateFormat_ == dfLong ? fs().LongTimeFormat : fs().ShortTimeFormat;
    if (dateOnly)
        return dateFormat_ == dfLong ? fs().LongDateFormat : fs().ShortDateFormat;
    return dateFormat_ == dfLong ? fs().LongDateFormat + u' ' + fs().LongTimeFormat : QStringLiteral("c");
}

namespace {
// Replaces outside quoted text only.
QString replaceUnquoted(const QString &text, const QString &from, const QString &to)
{
    // An open quote is remembered until the same character closes it, so the other kind of quote
    // may stand inside. The quotes are copied along, because later passes and Tokenize still need
    // them.
    QString out;
    QChar quote;
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            ++i;
            continue;
        }
        if (text.mid(i, from.size()).compare(from, Qt::CaseInsensitive) == 0) {
            out += to;
            i += int(from.size());
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}
} // namespace

// The order of the passes matters, since each one scans the result of the one before. The longer
// codes go first: were "ddddd" replaced before "dddddd", it would match the first five letters and
// leave a stray d. The same holds for "tt" and "t".
QString TuxDateTimePickerModel::ExpandedFormat() const
{
    QString f = EditFormat();
    f = replaceUnquoted(f, QStringLiteral("c"), fs().ShortDateFormat + u' ' + fs().LongTimeFormat);
    f = replaceUnquoted(f, QStringLiteral("dddddd"), fs().LongDateFormat);
    f = replaceUnquoted(f, QStringLiteral("ddddd"), fs().ShortDateFormat);
    f = replaceUnquoted(f, QStringLiteral("tt"), fs().LongTimeFormat);
    f = replaceUnquoted(f, QStringLiteral("t"), fs().ShortTimeFormat);
    return f;
}

// Cuts an expanded format into literals and field tokens. A token's text is its lower-case kind
// repeated, so its length carries the style: "d" is a plain number, "dd" is zero-padded, "ddd" a
// short name and "dddd" a long one.
QVector<TuxDTToken> TuxDateTimePickerModel::Tokenize(const QString &f)
{
    QVector<TuxDTToken> out;
    // Neighbouring literals are merged, so the text between two fields is one token. The test for
    // minutes below relies on this when it compares the last literal with the time separator.
    auto literal = [&](const QString &s) {
        if (!out.isEmpty() && out.last().literal)
            out.last().text += s;
        else
            out.append(TuxDTToken{s, true});
    };
    for (int i = 0; i < f.size();) {
        const QChar c = f.at(i);
        const QChar l = c.toLower();
        if (c == u'\'' || c == u'"') {
            const int end = int(f.indexOf(c, i + 1));
            // An opening quote without a partner takes the rest of the format as literal text. The
            // quotes themselves are dropped.
            literal(f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1));
            i = end < 0 ? int(f.size()) : end + 1;
            continue;
        }
        if (l == u'a') {
            static const QString forms[] = {QStringLiteral("am/pm"), QStringLiteral("ampm"), QStringLiteral("a/p")};
            bool matched = false;
            for (const QString &form : forms)
                if (f.mid(i, form.size()).compare(form, Qt::CaseInsensitive) == 0) {
                    out.append(TuxDTToken{form, false});
                    i += int(form.size());
                    matched = true;
                    break;
                }
            if (!matched) {
                literal(QString(c));
                ++i;
            }
            continue;
        }
        if (QStringLiteral("dmyhns").contains(l)) {
            int n = 1;
            while (i + n < f.size() && f.at(i + n).toLower() == l)
                ++n;
            QChar kind = l;
            // An m directly after an hour and the time separator means minutes. With ":" as
            // separator, "hh:mm" gives hh, ":" and nn, whereas the mm in "dd/mm" stays a month.
            if (l == u'm' && out.size() >= 2 && out.last().literal && out.last().text == QString(fs().TimeSeparator) &&
                !out.at(out.size() - 2).literal && out.at(out.size() - 2).kind() == u'h')
                kind = u'n';
            int len = n;
            // Lengths are brought down to the ones render knows: "y" becomes "yy", "yyy" becomes
            // "yyyy", and "hhh" becomes "hh". The index still moves by n, the letters really read.
            if (kind == u'y')
                len = n <= 2 ? 2 : 4;
            else if (kind == u'h' || kind == u'n' || kind == u's')
                len = std::min(n, 2);
            else
                len = std::min(n, 4);
            out.append(TuxDTToken{QString(len, kind), false});
            i += n;
            continue;
        }
        literal(QString(c));
        ++i;
    }
    return out;
}

// Decides whether a token is a field the user can stop at. Tokens that fail are still rendered,
// but they get no number, so FieldCount, LocateField and KeyDown must all use this same test to
// agree on the numbering.
bool TuxDateTimePickerModel::isFieldKind(QChar k) const
{
    const bool date = k == u'd' || k == u'm' || k == u'y';
    return date ? !IsTimeOnly() : !IsDateOnly();
}

bool TuxDateTimePickerModel::hasAmPm() const
{
    for (const TuxDTToken &t : Tokenize(ExpandedFormat()))
        if (!t.literal && t.kind() == u'a')
            return true;
    return false;
}

// Picks the tokens for one particular value, since a time of midnight can hide the time fields.
// With "c", 15/06/2024 at 00:00 has the date fields alone, and at 08:30 it has the time fields
// too. A field number is therefore valid just for the value it was counted with.
QVector<TuxDTToken> TuxDateTimePickerModel::tokensFor(double v) const
{
    if (IsDefaultFormatMode() && timePart(v) == 0)
        return Tokenize(fs().ShortDateFormat);
    if (!displayFormat_.isEmpty() || (binding_.hasField && !binding_.fieldDisplayFormat.isEmpty()))
        return Tokenize(ExpandedFormat());
    if (dateFormat_ == dfLong && timePart(v) == 0 && !IsTimeOnly())
        return Tokenize(fs().LongDateFormat);
    return Tokenize(ExpandedFormat());
}

bool TuxDateTimePickerModel::IsEditable() const
{
    return !readOnly_ && (!binding_.hasField || binding_.editable);
}

// ---------------------------------------------------------------- parts

TuxDateTimePickerModel::Parts TuxDateTimePickerModel::split(double v)
{
    Parts p;
    // The small addend keeps a value a hair below a whole day, left so by floating-point
    // arithmetic, from falling to the day before.
    const QDate d = datetimevalue::zeroDate().addDays(qint64(std::floor(v + 1e-9)));
    double f = std::fabs(timePart(v));
    qint64 ms = qint64(std::llround(f * 86400000.0));
    // Rounding to milliseconds can reach a full day, which would give hour 24; it is held at the
    // last millisecond instead.
    if (ms >= 86400000)
        ms = 86399999;
    p.y = d.year();
    p.m = d.month();
    p.d = d.day();
    p.h = int(ms / 3600000);
    p.n = int(ms / 60000 % 60);
    p.s = int(ms / 1000 % 60);
    p.ms = int(ms % 1000);
    return p;
}

// The reverse of split. The day is cut to the length of the month, so 31 with month 6 joins as the
// 30th; year and month must already be valid. Without the date, the result is the bare fraction of
// a day, as 6:00 gives 0.25.
double TuxDateTimePickerModel::join(const Parts &p, bool withDate)
{
    const double t = (p.h * 3600000.0 + p.n * 60000.0 + p.s * 1000.0 + p.ms) / 86400000.0;
    if (!withDate)
        return t;
    const int day = std::min(p.d, daysIn(p.y, p.m));
    const double d = double(datetimevalue::zeroDate().daysTo(QDate(p.y, p.m, day)));
    return d < 0 ? d - t : d + t;
}

// Without a minimum the lower bound is day 1, because day 0 stands for the empty picker and must
// not be reached by stepping.
double TuxDateTimePickerModel::EffectiveMin() const
{
    return minDate_ != 0 ? minDate_ : 1.0;
}

double TuxDateTimePickerModel::EffectiveMax() const
{
    return maxDate_ != 0 ? maxDate_ : datetimevalue::fromDate(QDate(9999, 12, 31));
}

// Puts a two-digit year into the hundred years that begin at epoch_. With an epoch of 1950, 50
// gives 1950 and 99 gives 1999, while 49 lies below the epoch's last two digits and gives 2049.
int TuxDateTimePickerModel::WidenYear(int y) const
{
    int r = y + (epoch_ / 100) * 100;
    if (y < epoch_ % 100)
        r += 100;
    return r;
}

bool TuxDateTimePickerModel::within(const Parts &p) const
{
    // The month is tested before daysIn is asked, as an impossible month has no length. A day
    // beyond the end of the month is cut rather than refused, so a caller that wants it refused
    // must test the date first, as updatePending does.
    if (!QDate::isValid(p.y, p.m, std::min(p.d, p.y > 0 && p.m >= 1 && p.m <= 12 ? daysIn(p.y, p.m) : 1)))
        return false;
    const double d = dayPart(join(p));
    return d >= dayPart(EffectiveMin()) && d <= dayPart(EffectiveMax());
}

// The way back from edited parts to the value. A time-only picker goes through SetTime, which
// keeps the day already in the value. Otherwise the day is cut to the month, and a date inside the
// limits is stored; one outside is either held or dropped, depending on holdOutside.
void TuxDateTimePickerModel::compose(Parts p, bool holdOutside)
{
    if (IsTimeOnly()) {
        SetTime(join(p, false));
        return;
    }
    if (p.y < 1 || p.m < 1 || p.m > 12) {
        UpdateDisplayText();
        return;
    }
    p.d = std::min(p.d, daysIn(p.y, p.m));
    const double v = join(p);
    if (dayPart(v) >= dayPart(EffectiveMin()) && dayPart(v) <= dayPart(EffectiveMax())) {
        StoreDateTime(v);
    } else if (holdOutside && dayPart(v) >= 1) {
        // A date typed digit by digit may pass outside the limits on its way
        // (day 05 typed before month 08 when the limit is 10/06): it is held
        // and shown, and the whole date is checked once it is complete.
        value_ = v;
    } else {
        UpdateDisplayText(); // refused silently: the text is put back
    }
    // Storing an unchanged value leaves the text alone; the typed digits must
    // not stay in it, or the text drifts from the value and the fields after
    // this one are cut at the wrong places.
    if (value_ != 0 && !IsTimeOnly())
        text_ = FormatText(value_);
}

// Looks at the limits actually set and not at the effective ones, so a picker without limits never
// reports a value as outside. Days are compared, so any time on the last permitted day passes.
bool TuxDateTimePickerModel::OutsideLimits() const
{
    return value_ != 0 && !IsTimeOnly()
        && ((maxDate_ != 0 && dayPart(maxDate_) < dayPart(value_))
            || (minDate_ != 0 && dayPart(minDate_) > dayPart(value_)));
}

void TuxDateTimePickerModel::CheckLimits() const
{
    if (value_ != 0 && !IsTimeOnly())
        raiseLimits(value_, true);
}

// ---------------------------------------------------------------- value

double TuxDateTimePickerModel::Date()
{
    CommitDigitEntry();
    return IsTimeOnly() ? 0 : dayPart(value_);
}

double TuxDateTimePickerModel::Time()
{
    CommitDigitEntry();
    return IsDateOnly() ? 0 : timePart(value_);
}

// Returns just when the day of x respects both limits, and throws otherwise. Callers must run it
// before they change any state.
bool TuxDateTimePickerModel::raiseLimits(double x, bool) const
{
    if (maxDate_ != 0 && dayPart(maxDate_) < dayPart(x))
        throw EDateTimeError(kMax.arg(limitText(maxDate_)));
    if (minDate_ != 0 && dayPart(minDate_) > dayPart(x))
        throw EDateTimeError(kMin.arg(limitText(minDate_)));
    return true;
}

// Replaces the day and keeps the time of day: setting 16 on a value of 15.25 stores 16.25. The
// same day again is a no-op, even if v carries another time.
void TuxDateTimePickerModel::SetDate(double v)
{
    if (IsTimeOnly())
        return;
    if (!binding_.hasField && v == 0) {
        cleared_ = false;
        StoreDateTime(0);
        return;
    }
    if (dayPart(v) == dayPart(value_) && value_ != 0)
        return;
    // Emptying keeps no time of day: 0 is the empty picker.
    const double nv = dayPart(v) == 0 ? 0 : dayPart(v) + timePart(value_);
    if (nv == 0) {
        StoreDateTime(0);
        return;
    }
    // StoreDateTime leaves out the limits while the bound field is null, so the check is needed
    // here as well.
    raiseLimits(nv, true); // the day is compared, whatever time the value holds
    StoreDateTime(nv);
}

// Replaces the fraction and keeps the day: 0.5 on a value of 15.25 gives 15.5. A date-only picker
// ignores the call.
void TuxDateTimePickerModel::SetTime(double v)
{
    if (IsDateOnly())
        return;
    if (binding_.hasField || v != 0) {
        if (timePart(value_) == timePart(v) && value_ != 0)
            return;
        const double nv = dayPart(value_) + timePart(v);
        // No day and midnight together are 0. A time-only picker shows that as a time, while the
        // others leave their text as it is here.
        if (nv == 0) {
            value_ = 0;
            if (IsTimeOnly())
                text_ = FormatText(0);
            return;
        }
        StoreDateTime(nv);
        return;
    }
    cleared_ = false;
    StoreDateTime(0);
}

// Stores a new value and rebuilds the text and selection from it. The modified flag is put back as
// it was found, so code that stores on behalf of the user has to set it afterwards. Storing the
// value already held returns early and leaves the text alone.
void TuxDateTimePickerModel::StoreDateTime(double x)
{
    const bool wasModified = modified_;
    if (!binding_.hasField && x == 0)
        cleared_ = false;
    else if (x == value_ && value_ != 0)
        return;
    if (x == 0) {
        value_ = 0;
        // For a picker with a date, 0 is empty and there is no field to select. For a time-only
        // picker 0 is midnight, so it goes on and is formatted like any other time.
        if (!IsTimeOnly()) {
            text_.clear();
            selStart_ = selLength_ = 0;
            return;
        }
    }
    // A time-only value with no day is not compared, since day 0 would fail against any minimum.
    if (x != 0 && (dayPart(x) != 0 || !IsTimeOnly()) && (!binding_.hasField || !binding_.fieldIsNull)) {
        // A refused value is neither kept nor shown: the previous one stays.
        raiseLimits(x, true);
    }
    value_ = x;
    const QString t = FormatText(x);
    if (t != text_)
        text_ = t;
    SelectCurrentField();
    modified_ = wasModified;
}

void TuxDateTimePickerModel::ClearDate()
{
    // The callback runs before the editability test, so a change it makes to the binding is taken
    // into account.
    if (OnStartEdit)
        OnStartEdit();
    if (!IsEditable())
        return;
    value_ = 0;
    cleared_ = true;
    text_.clear();
    selStart_ = selLength_ = 0;
    caretVisible_ = true;
    currentField_ = 1;
    digitEntry_ = false;
    typed_.clear();
    modified_ = true;
}

// ---------------------------------------------------------------- text

QString TuxDateTimePickerModel::render(const QVector<TuxDTToken> &tokens, double v, int stopAfterField,
                                       TuxDTFieldLocation *loc) const
{
    const Parts p = split(v);
    bool ampm = false;
    // The marker usually follows the hour in the format, so it has to be known before the first
    // hour is written.
    for (const TuxDTToken &t : tokens)
        if (!t.literal && t.kind() == u'a')
            ampm = true;
    auto two = [](int x) { return QStringLiteral("%1").arg(x, 2, 10, QChar(u'0')); };
    QString out;
    int field = 0;
    for (const TuxDTToken &t : tokens) {
        if (t.literal) {
            out += t.text;
            continue;
        }
        const int start = int(out.size());
        const QString &k = t.text;
        switch (k.at(0).unicode()) {
        case 'd':
            if (k.size() == 1) out += QString::number(p.d);
            else if (k.size() == 2) out += two(p.d);
            else {
                const int dow = QDate(p.y, p.m, p.d).dayOfWeek() % 7; // Sunday 0
                out += (k.size() == 3 ? fs().ShortDayNames : fs().LongDayNames).value(dow);
            }
            break;
        case 'm':
            if (k.size() == 1) out += QString::number(p.m);
            else if (k.size() == 2) out += two(p.m);
            else out += (k.size() == 3 ? fs().ShortMonthNames : fs().LongMonthNames).value(p.m - 1);
            break;
        case 'y':
            out += k.size() == 2 ? two(p.y % 100) : QStringLiteral("%1").arg(p.y, 4, 10, QChar(u'0'));
            break;
        case 'h': {
            int h = p.h;
            if (ampm) {
                // On the 12-hour clock 0 and 12 are both written as 12, and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += k.size() == 2 ? two(h) : QString::number(h);
            break;
        }
        case 'n': out += k.size() == 2 ? two(p.n) : QString::number(p.n); break;
        case 's': out += k.size() == 2 ? two(p.s) : QString::number(p.s); break;
        case 'a': {
            const bool am = p.h < 12;
            if (k == QStringLiteral("a/p")) out += am ? QStringLiteral("a") : QStringLiteral("p");
            else if (k == QStringLiteral("am/pm")) out += am ? QStringLiteral("am") : QStringLiteral("pm");
            else out += am ? fs().TimeAMString : fs().TimePMString;
            break;
        }
        default: break;
        }
        if (isFieldKind(k.at(0)))
            ++field;
        if (stopAfterField > 0 && field == stopAfterField && isFieldKind(k.at(0))) {
            if (loc) {
                loc->found = true;
                loc->token = k;
                loc->start = start;
                loc->length = k.at(0) == u'y' ? int(k.size()) : int(out.size()) - start;
                loc->text = out;
            }
            return out;
        }
    }
    return stopAfterField > 0 ? QString() : out;
}

// A value without a day has no text unless the picker shows time alone, where it is a real time.
QString TuxDateTimePickerModel::FormatText(double v) const
{
    if (!binding_.hasField && binding_.notReady)
        return QString();
    if (dayPart(v) == 0 && !IsTimeOnly())
        return QString();
    return render(tokensFor(v), v, 0, nullptr);
}

// Adds to FormatText the cases where the state and not the value decides: a null field shows
// nothing unless the calendar is open, and an unbound 0 shows nothing once it has been cleared,
// even in a time-only picker.
QString TuxDateTimePickerModel::DisplayText(double v) const
{
    if (!binding_.hasField && binding_.notReady)
        return QString();
    if (binding_.hasField && binding_.fieldIsNull && !binding_.calendarShowing)
        return QString();
    if (!binding_.hasField && v == 0 && cleared_)
        return QString();
    return FormatText(v);
}

void TuxDateTimePickerModel::UpdateDisplayText()
{
    // After an edit the value is shown even if the bound field is still null; DisplayText would
    // blank what the user has just entered.
    if (modified_)
        text_ = FormatText(value_);
    else if (binding_.hasField || (value_ != 0 && !binding_.notReady))
        text_ = DisplayText(value_);
    else
        text_.clear();
    SelectCurrentField();
}

int TuxDateTimePickerModel::FieldCount() const
{
    int n = 0;
    // An empty picker is counted as a date at midnight, so in the default format mode it has the
    // date fields alone.
    for (const TuxDTToken &t : tokensFor(value_ != 0 ? value_ : 1.0))
        if (!t.literal && isFieldKind(t.kind()))
            ++n;
    return n;
}

// The position refers to the formatted text of v and not to text_, which may hold typed digits.
// While a field is being typed its start still fits, as the text before it is unchanged, but its
// length does not; shownLength_ is used for that.
TuxDTFieldLocation TuxDateTimePickerModel::LocateField(int n, double v) const
{
    TuxDTFieldLocation loc;
    render(tokensFor(v), v, n, &loc);
    return loc;
}

void TuxDateTimePickerModel::SetSelection(int start, int length)
{
    selStart_ = std::clamp(start, 0, int(text_.size()));
    selLength_ = std::clamp(length, 0, int(text_.size()) - selStart_);
}

void TuxDateTimePickerModel::SetCurrentField(int n)
{
    currentField_ = std::clamp(n, 1, std::max(FieldCount(), 1));
}

// Brings the selection in line with the state: all of the text when it cannot be edited, nothing
// while the calendar is open, otherwise the current field. It reads positions from value_, so the
// value and text must be updated before the call.
void TuxDateTimePickerModel::SelectCurrentField()
{
    if (!IsEditable()) {
        SetSelection(0, int(text_.size()));
        return;
    }
    if (binding_.calendarShowing) {
        SetSelection(0, 0);
        return;
    }
    if (text_.isEmpty()) {
        SetSelection(0, 0);
        caretVisible_ = true;
        return;
    }
    const TuxDTFieldLocation loc = LocateField(currentField_, value_);
    if (loc.found)
        SetSelection(loc.start, loc.length);
    caretVisible_ = digitEntry_;
}

// ---------------------------------------------------------------- keys

void TuxDateTimePickerModel::ResetToEntry()
{
    modified_ = false;
    currentField_ = 1;
    digitEntry_ = false;
    typed_.clear();
    if (!binding_.hasField) {
        value_ = valueAtEntry_;
    } else {
        value_ = binding_.fieldIsNull ? 0 : binding_.fieldValue;
    }
    text_ = DisplayText(value_);
    if (!text_.isEmpty())
        cleared_ = false;
    else
        caretVisible_ = true;
    SetSelection(0, int(text_.size()));
}

void TuxDateTimePickerModel::ClickAt(int fieldNumber)
{
    // A pending value is already a valid date within the limits, so it is taken directly.
    // Otherwise the typed digits are committed, which must happen before the field number changes
    // because CommitDigitEntry writes to the current field.
    if (pendingValue_ != 0) {
        value_ = pendingValue_;
        digitEntry_ = false;
        typed_.clear();
        UpdateDisplayText();
    } else {
        CommitDigitEntry();
    }
    SetCurrentField(fieldNumber);
    SelectCurrentField();
}

// Works out the date that would result if typing stopped now, and leaves 0 when there is none.
// Typing 3 over the day of 15/06/2024 makes 03/06/2024 pending. Time fields never produce one.
void TuxDateTimePickerModel::updatePending()
{
    pendingValue_ = 0;
    const TuxDTFieldLocation loc = LocateField(currentField_, value_);
    if (!loc.found || typed_.isEmpty())
        return;
    Parts p = split(value_);
    const int v = typed_.toInt();
    switch (loc.token.at(0).unicode()) {
    case 'd': p.d = v; break;
    case 'm': p.m = v; break;
    case 'y': p.y = typed_.size() <= 2 ? WidenYear(v) : v; break;
    default: return;
    }
    // The exact date is tested first, because within would cut 31/06 to the 30th and accept it.
    if (p.m >= 1 && p.d >= 1 && p.m <= 12 && QDate::isValid(p.y, p.m, p.d) && within(p))
        pendingValue_ = join(p);
}

// Puts the digits typed so far into the current field. It does nothing unless digitEntry_ is set,
// so a caller that has cleared the flag must set it again first. The entry state is reset before
// compose, which rebuilds the text.
void TuxDateTimePickerModel::CommitDigitEntry()
{
    if (!digitEntry_ || binding_.calendarShowing)
        return;
    digitEntry_ = false;
    const TuxDTFieldLocation loc = LocateField(currentField_, value_);
    const QString typed = typed_;
    typed_.clear();
    pendingValue_ = 0;
    if (loc.found) {
        Parts p = split(value_);
        const int v = typed.toInt();
        switch (loc.token.at(0).unicode()) {
        // A lone 0 is no day or month, so the old one stays; for hours, minutes and seconds 0 is a
        // real value.
        case 'd': if (v != 0) p.d = v; break;
        case 'm': if (v != 0) p.m = v; break;
        case 'h': p.h = v; break;
        case 'n': p.n = v; break;
        case 's': p.s = v; break;
        case 'y':
            // One or two digits are widened even in a four-digit field, so with an epoch of 1950 a
            // typed 24 becomes 2024. Three digits are taken as they stand.
            if (loc.token.size() == 2 || typed.size() <= 2)
                p.y = WidenYear(v);
            else
                p.y = v;
            break;
        default: break;
        }
        compose(p, true);
    }
    UpdateDisplayText();
    SelectCurrentField();
    modified_ = true;
}

// Tells whether a comes before b in the format, by their first occurrences, and is false if either
// is absent. validDay and validMonth use it to learn which parts the user has still to type.
bool TuxDateTimePickerModel::tokenBefore(QChar a, QChar b) const
{
    int ia = -1, ib = -1, i = 0;
    for (const TuxDTToken &t : Tokenize(ExpandedFormat())) {
        if (!t.literal) {
            if (t.kind() == a && ia < 0) ia = i;
            if (t.kind() == b && ib < 0) ib = i;
        }
        ++i;
    }
    return ia >= 0 && ib >= 0 && ia < ib;
}

// Takes a typed day and, where later fields are still to come, bends them to make room for it. On
// failure the caller must discard p.
bool TuxDateTimePickerModel::validDay(int v, Parts &p) const
{
    if (v < 1 || v > 31)
        return false;
    // With the year still to be typed, 29 on 10/02/2023 moves the year to 2024. This comes before
    // the month test, so February now has 29 days and is kept.
    if (v == 29 && p.m == 2 && !isLeap(p.y) && tokenBefore(u'd', u'y'))
        p.y = nextLeap(p.y);
    // With the month still to be typed, 31 in June moves to January, the first month long enough.
    // If the month comes before the day in the format, the same 31 is refused below.
    if (tokenBefore(u'd', u'm') && daysIn(p.y, p.m) < v) {
        for (int m = 1; m <= 12; ++m)
            if (daysIn(p.y, m) >= v) {
                p.m = m;
                break;
            }
    }
    if (!QDate::isValid(p.y, p.m, v))
        return false;
    p.d = v;
    return true; // the limits are checked on the whole date
}

bool TuxDateTimePickerModel::validMonth(int v, Parts &p) const
{
    if (v < 1 || v > 12)
        return false;
    // The 29th going to February keeps its day by moving to the next leap year, provided the year
    // is typed later: 29/03/2023 becomes 29/02/2024. Otherwise the day is cut to the 28th below.
    if (p.d == 29 && v == 2 && !isLeap(p.y) && tokenBefore(u'm', u'y'))
        p.y = nextLeap(p.y);
    p.m = v;
    p.d = std::min(p.d, daysIn(p.y, p.m));
    return true; // the limits are checked on the whole date
}

// Handles one digit in a numeric field. A four-digit year is collected separately; other fields
// end at the second digit, or at the first when no second could follow. KeyDown has already
// cleared digitEntry_, so wasDigitEntry tells whether this digit continues an entry.
void TuxDateTimePickerModel::digit(int dg, const QString &token, bool wasDigitEntry)
{
    const QChar k = token.at(0);
    Parts p = split(value_);
    const TuxDTFieldLocation loc = LocateField(currentField_, value_);
    auto showTyped = [&] {
        // The field shows the digits typed so far in place of its value.
        const int shown = wasDigitEntry ? shownLength_ : loc.length;
        text_ = text_.left(loc.start) + typed_ + text_.mid(loc.start + shown);
        shownLength_ = int(typed_.size());
        SetSelection(loc.start + int(typed_.size()), 0);
        caretVisible_ = true;
        digitEntry_ = true;
        updatePending();
    };
    auto moveOn = [&] {
        if (currentField_ < FieldCount())
            ++currentField_;
        SelectCurrentField();
    };
    const bool ampm = hasAmPm();
    // Keeps the half of the day the value is in: at 15:00 a typed 4 means 16, and at 9:00 a typed
    // 12 means 0. It reads the old p.h, so it must run before the hour is overwritten.
    auto hourFor = [&](int h) {
        if (!ampm)
            return h;
        if (h == 12 && p.h < 12)
            return 0;
        if (h < 12 && p.h >= 12)
            return h + 12;
        return h;
    };
    // Takes the value v for the field; false when it is not valid.
    auto take = [&](int v) -> bool {
        switch (k.unicode()) {
        case 'd': if (!validDay(v, p)) return false; typedDay_ = v; break;
        case 'm': if (!validMonth(v, p)) return false; break;
        case 'h': if (ampm ? (v < 1 || v > 12) : v > 23) return false; p.h = hourFor(v); break;
        case 'n': if (v > 59) return false; p.n = v; break;
        case 's': if (v > 59) return false; p.s = v; break;
        case 'y': {
            // Works on a copy, so a refused year leaves p as it was. The day is cut to the month,
            // which turns 29/02/2024 into 28/02 when the year becomes 2023.
            Parts q = p;
            q.y = WidenYear(v);
            q.d = std::min(q.d, daysIn(q.y, q.m));
            if (!QDate::isValid(q.y, q.m, q.d)) return false;
            p = q;
            break;
        }
        default: return false;
        }
        return true;
    };
    if (k == u'y' && token.size() == 4) {
        typed_ = (wasDigitEntry ? typed_ : QString()) + QChar(u'0' + dg);
        if (typed_.size() < 4) {
            showTyped();
            return;
        }
        int y = typed_.toInt();
        // Four zeros bring back the year the picker had at entry.
        if (y == 0)
            y = split(valueAtEntry_).y;
        Parts q = p;
        q.y = y;
        q.d = std::min(q.d, daysIn(q.y, q.m));
        if (y == 0 || !QDate::isValid(q.y, q.m, q.d) || datetimevalue::fromDate(QDate(q.y, q.m, q.d)) < 1) {
            // The fourth digit is taken back and was never shown, so the text still matches the
            // three digits that remain.
            typed_.chop(1);
            beep();
            digitEntry_ = !typed_.isEmpty();
            return;
        }
        digitEntry_ = false;
        typed_.clear();
        compose(q, true);
        SelectCurrentField();
        modified_ = true;
        wholeDateTyped();
        return;
    }
    if (wasDigitEntry && typed_.size() == 1) {
        const int v = typed_.toInt() * 10 + dg;
        if (!take(v)) {
            beep();
            digitEntry_ = true; // the first digit stays
            return;
        }
        digitEntry_ = false;
        typed_.clear();
        // Asked before compose and moveOn, because the first can change the number of fields and
        // the second the current field.
        const bool last = currentField_ >= FieldCount();
        compose(p, true);
        moveOn();
        // Set before wholeDateTyped, which may throw on a date outside the limits; the date stays
        // in the picker and must count as edited.
        modified_ = true;
        if (last)
            wholeDateTyped();
        return;
    }
    bool complete = false;
    // A first digit that no second one can follow ends the field at once: 4 as a day becomes 04,
    // while 3 waits for a possible 30 or 31. A two-digit year waits for its second digit in every
    // case.
    switch (k.unicode()) {
    case 'd': complete = dg > 3; break;
    case 'm': complete = dg > 1; break;
    case 'h': complete = dg > (ampm ? 1 : 2); break;
    case 'n':
    case 's': complete = dg > 5; break;
    default: complete = false; break;
    }
    if (!complete) {
        if (k == u'y') {
            // Refuses a first year digit when even the last day of its decade lies before the
            // minimum. With an epoch of 1950 and a minimum in 2000, 5 points at 1950 to 1959 and
            // is refused, while 4 points at the 2040s and is kept.
            const int century = (epoch_ / 100 + (10 * dg < epoch_ % 100 ? 1 : 0)) * 100;
            const QDate lastOfDecade(century + 10 * dg + 9, 12, 31);
            if (minDate_ != 0 && datetimevalue::fromDate(lastOfDecade) < dayPart(minDate_)) {
                beep();
                return;
            }
        }
        typed_ = QString(QChar(u'0' + dg));
        showTyped();
        return;
    }
    if (!take(dg)) {
        beep();
        return;
    }
    const bool last = currentField_ >= FieldCount();
    compose(p, true);
    moveOn();
    modified_ = true;
    if (last)
        wholeDateTyped();
}

void TuxDateTimePickerModel::wholeDateTyped()
{
    // The last field is typed: the date is whole, and a date outside the
    // limits is told with the limit's message (it stays shown, to be mended).
    if (OutsideLimits()) {
        // The selection is set first because CheckLimits leaves by an exception.
        SelectCurrentField();
        CheckLimits();
    }
}

// Steps one part up or down. Each part turns over within its own range without carrying into the
// next: the hour after 23 is 0 on the same day. The result is left in p for the caller to compose.
void TuxDateTimePickerModel::upDown(const QString &token, Parts &p, int dir)
{
    const double lo = dayPart(EffectiveMin()), hi = dayPart(EffectiveMax());
    switch (token.at(0).unicode()) {
    case 'd':
        if (token.size() >= 3) {
            const double d = dayPart(join(p)) + dir;
            // Within the week: from its last day back to its first and the other way.
            const int idx = (datetimevalue::toDate(dayPart(join(p))).dayOfWeek() - firstDayOfWeek_ + 7) % 7;
            double target = d;
            if (dir > 0 && idx == 6)
                target = dayPart(join(p)) - 6;
            else if (dir < 0 && idx == 0)
                target = dayPart(join(p)) + 6;
            if (target >= lo && target <= hi) {
                const QDate t = datetimevalue::toDate(target);
                p.y = t.year(); p.m = t.month(); p.d = t.day();
            }
        } else if (dir > 0) {
            if (dayPart(join(p)) + 1 > hi)
                return;
            p.d = p.d >= daysIn(p.y, p.m) ? 1 : p.d + 1;
        } else {
            // Going down from day 1 lands on the end of the month, which can pass the maximum.
            // With a maximum of 10/06, stepping down from 01/06 gives 30/06 and is brought back to
            // 10/06.
            p.d = p.d <= 1 ? daysIn(p.y, p.m) : p.d - 1;
            const double d = dayPart(join(p));
            if (d < lo) { const QDate t = datetimevalue::toDate(lo); p.y = t.year(); p.m = t.month(); p.d = t.day(); }
            else if (d > hi) { const QDate t = datetimevalue::toDate(hi); p.y = t.year(); p.m = t.month(); p.d = t.day(); }
        }
        break;
    case 'm':
    case 'y': {
        const bool month = token.at(0) == u'm';
        const QDate cur(p.y, p.m, std::min(p.d, daysIn(p.y, p.m)));
        const QDate stepped = month ? cur.addMonths(dir) : cur.addYears(dir);
        const double sd = datetimevalue::fromDate(stepped);
        // The limit is tested on the real step across the year's end, and a step past it lands on
        // the limit date itself, day included.
        if (dir > 0 && sd > hi) {
            const QDate t = datetimevalue::toDate(hi); p.y = t.year(); p.m = t.month(); p.d = t.day();
        } else if (dir < 0 && sd < lo) {
            const QDate t = datetimevalue::toDate(lo); p.y = t.year(); p.m = t.month(); p.d = t.day();
        } else if (month) {
            p.m = (p.m - 1 + dir + 12) % 12 + 1; // wraps within the year; the day is clamped when composed
        } else {
            p.y += dir;
            p.d = std::min(p.d, daysIn(p.y, p.m));
        }
        break;
    }
    case 'h': p.h = (p.h + dir + 24) % 24; break;
    case 'n':
        if (dir > 0) {
            // With an interval of 15 and rounding on, minute 7 goes up to 22 and back to 15, and
            // goes down to 0. From 0 down it is -15, which turns into 45. The interval serves as a
            // divisor when rounding, so it must not be 0.
            p.n = (p.n + minutesInterval_) % 60;
            if (roundMinutes_)
                p.n -= p.n % minutesInterval_;
        } else if (roundMinutes_ && p.n % minutesInterval_ != 0) {
            p.n -= p.n % minutesInterval_;
        } else {
            p.n = ((p.n - minutesInterval_) % 60 + 60) % 60;
        }
        break;
    case 's': p.s = (p.s + dir + 60) % 60; break;
    case 'a': p.h = p.h < 12 ? p.h + 12 : p.h - 12; break;
    default: break;
    }
}

// Moves one part to its first or last value as far as the limits allow with the other parts kept.
void TuxDateTimePickerModel::homeEnd(const QString &token, Parts &p, bool end)
{
    const QDate lo = datetimevalue::toDate(dayPart(EffectiveMin()));
    const QDate hi = datetimevalue::toDate(dayPart(EffectiveMax()));
    switch (token.at(0).unicode()) {
    case 'd':
        if (token.size() >= 3) {
            const QDate cur = QDate(p.y, p.m, p.d);
            const int idx = (cur.dayOfWeek() - firstDayOfWeek_ + 7) % 7;
            QDate t = end ? cur.addDays(6 - idx) : cur.addDays(-idx);
            if (!end && t < lo) t = lo;
            if (end && t > hi) t = hi;
            p.y = t.year(); p.m = t.month(); p.d = t.day();
        } else if (!end) {
            // In the month of the minimum the first day is the minimum's own day, since day 1
            // would lie before it.
            p.d = (p.y == lo.year() && p.m == lo.month()) ? lo.day() : 1;
        } else {
            p.d = (p.y == hi.year() && p.m == hi.month()) ? hi.day() : daysIn(p.y, p.m);
        }
        break;
    case 'm':
        if (!end)
            p.m = p.y == lo.year() ? lo.month() + (p.d < lo.day() ? 1 : 0) : 1;
        else
            p.m = p.y == hi.year() ? hi.month() - (p.d > hi.day() ? 1 : 0) : 12;
        p.m = std::clamp(p.m, 1, 12);
        break;
    case 'y':
        if (!end)
            p.y = lo.year() + ((p.m < lo.month() || (p.m == lo.month() && p.d < lo.day())) ? 1 : 0);
        else
            p.y = hi.year() - ((p.m > hi.month() || (p.m == hi.month() && p.d > hi.day())) ? 1 : 0);
        break;
    case 'h': p.h = end ? 23 : 0; break;
    case 'n': p.n = end ? 59 : 0; break;
    case 's': p.s = end ? 59 : 0; break;
    case 'a':
        if (!end && p.h > 11) p.h -= 12;
        if (end && p.h < 12) p.h += 12;
        break;
    default: break;
    }
}

// Lets a letter choose a month name, a day name or a half of the day. changed reports whether p
// was altered; candidates outside the limits are passed over.
void TuxDateTimePickerModel::letter(QChar c, const QString &token, Parts &p, bool &changed)
{
    changed = false;
    const QChar up = c.toUpper();
    if (token.at(0) == u'm' && token.size() >= 3) {
        const QStringList &names = token.size() == 3 ? fs().ShortMonthNames : fs().LongMonthNames;
        auto tryMonth = [&](int m, bool needLength) {
            if (!names.value(m - 1).startsWith(up, Qt::CaseInsensitive))
                return false;
            if (needLength && daysIn(p.y, m) < p.d)
                return false;
            Parts q = p;
            q.m = m;
            q.d = std::min(q.d, daysIn(q.y, q.m));
            if (!within(q))
                return false;
            p = q;
            return true;
        };
        // The search runs from the next month to December and then from January. The first round
        // wants a month that holds the present day, the second lets the day be cut. With English
        // names, J on 31 May passes over June and finds 31 July.
        for (bool needLength : {true, false}) {
            for (int m = p.m + 1; m <= 12 && !changed; ++m)
                changed = tryMonth(m, needLength);
            for (int m = 1; m < p.m && !changed; ++m)
                changed = tryMonth(m, needLength);
            if (changed)
                return;
        }
        return;
    }
    if (token.at(0) == u'a') {
        QChar am = u'A', pm = u'P';
        if (token == QStringLiteral("ampm")) {
            am = fs().TimeAMString.isEmpty() ? QChar() : fs().TimeAMString.at(0).toUpper();
            pm = fs().TimePMString.isEmpty() ? QChar() : fs().TimePMString.at(0).toUpper();
        }
        // When both marks begin with the same letter the letter cannot tell them apart, so it
        // simply switches the half of the day.
        if (am == pm || (up == pm && p.h < 12) || (up == am && p.h >= 12)) {
            p.h = p.h < 12 ? p.h + 12 : p.h - 12;
            changed = true;
        }
        return;
    }
    if (token.at(0) == u'd' && token.size() >= 3) {
        const QDate cur(p.y, p.m, p.d);
        const int idx = (cur.dayOfWeek() - firstDayOfWeek_ + 7) % 7;
        auto tryDay = [&](const QDate &d) {
            const int dow = d.dayOfWeek() % 7;
            if (!fs().ShortDayNames.value(dow).startsWith(up, Qt::CaseInsensitive) &&
                !fs().LongDayNames.value(dow).startsWith(up, Qt::CaseInsensitive))
                return false;
            Parts q = p;
            q.y = d.year(); q.m = d.month(); q.d = d.day();
            if (!within(q))
                return false;
            p = q;
            return true;
        };
        // Looks through the rest of this week and then its earlier days, so the date never leaves
        // the week.
        for (int i = idx + 1; i <= 6 && !changed; ++i)
            changed = tryDay(cur.addDays(i - idx));
        for (int i = 0; i < idx && !changed; ++i)
            changed = tryDay(cur.addDays(i - idx));
    }
}

// Gives an empty picker a starting value when a key is pressed, so there are fields for that key
// to work on. KeyDown goes on with the same key afterwards: a digit both fills in the date and is
// typed into field 1.
bool TuxDateTimePickerModel::firstKeyIntoEmpty(const KeyInput &in)
{
    if (in.alt || !text_.isEmpty())
        return false;
    const bool noValue = value_ == 0 || (!IsTimeOnly() && dayPart(value_) == 0) || (IsTimeOnly() && timePart(value_) == 0);
    if (!noValue)
        return false;
    switch (in.key) {
    case kBack: case kSpace: case kRight: case kDelete: case kDigit: case kLetter: case kChar: break;
    default: return false;
    }
    if (OnStartEdit)
        OnStartEdit();
    if (IsTimeOnly()) {
        // A digit starts from midnight, so the parts not typed stay 0; any other key starts from
        // the current time.
        if (in.key == kDigit) {
            value_ = 0;
            text_ = FormatText(0);
        } else {
            value_ = timePart(now());
            text_ = FormatText(value_);
        }
    } else {
        const double t = today();
        double v;
        // A limit that excludes today comes first, and the nearest permitted day is taken,
        // whatever autoFillDateAndTime_ says.
        if (minDate_ != 0 && t < dayPart(minDate_))
            v = dayPart(minDate_);
        else if (maxDate_ != 0 && t > dayPart(maxDate_))
            v = dayPart(maxDate_);
        else if (autoFillDateAndTime_)
            v = (IsDateWithoutTime() || IsDefaultFormatMode()) ? t : now();
        else {
            bool hasDay = false;
            for (const TuxDTToken &tok : Tokenize(ExpandedFormat()))
                if (!tok.literal && tok.kind() == u'd')
                    hasDay = true;
            v = t;
            // A format without a day offers no field to see or change it, so the 1st of the
            // current month is taken.
            if (!hasDay)
                v = datetimevalue::fromDate(QDate(Clock::instance().today().year(), Clock::instance().today().month(), 1));
        }
        value_ = v;
        text_ = FormatText(v);
    }
    modified_ = true;
    currentField_ = 1;
    SelectCurrentField();
    return true;
}

// Empties the picker, or just a part of it when digits are being typed or the time alone is to go.
void TuxDateTimePickerModel::clearKey()
{
    if (digitEntry_) {
        if (!typed_.isEmpty()) {
            typed_.chop(1);
            const TuxDTFieldLocation loc = LocateField(currentField_, value_);
            // Takes back the last typed digit. The entry stays open even when no digit is left;
            // shownLength_ is then 0 and the next digit goes in at the field's start.
            text_ = text_.left(loc.start) + typed_ + text_.mid(loc.start + shownLength_);
            shownLength_ = int(typed_.size());
            SetSelection(loc.start + int(typed_.size()), 0);
            updatePending();
        }
        return;
    }
    if (IsTimeOnly() && binding_.hasField && (binding_.fieldType == ftDateTime || binding_.fieldType == ftTimeStamp)) {
        // The picker shows just the time of a date-time field, so the date it does not show is
        // kept.
        value_ = dayPart(value_);
        text_.clear();
        caretVisible_ = true;
        currentField_ = 1;
        cleared_ = true;
        SetSelection(0, 0);
        return;
    }
    if (IsDateWithoutTime()) {
        // Emptied for good: no time of day is left behind, and no limit is tested.
        value_ = 0;
        text_.clear();
        cleared_ = true;
        caretVisible_ = true;
        currentField_ = 1;
        SetSelection(0, 0);
        return;
    }
    if (IsDefaultFormatMode() && timePart(value_) != 0) {
        int dateFields = 0;
        for (const TuxDTToken &t : Tokenize(fs().ShortDateFormat))
            if (!t.literal)
                ++dateFields;
        // In the time part, the time alone is removed. The text shrinks to the date, so the
        // current field has to move to the last one left.
        if (currentField_ > dateFields) {
            value_ = dayPart(value_);
            UpdateDisplayText();
            currentField_ = FieldCount();
            SelectCurrentField();
            return;
        }
    }
    value_ = 0;
    text_.clear();
    caretVisible_ = true;
    currentField_ = 1;
    cleared_ = true;
    SetSelection(0, 0);
}

void TuxDateTimePickerModel::moveField(int delta)
{
    SetCurrentField(currentField_ + delta);
    SelectCurrentField();
}

// The order of the early tests matters: translation of Back, keys to ignore, filling an empty
// picker, then narrowing a full selection to field 1. The entry state, value and parts are read
// after these, as each of them may have changed.
bool TuxDateTimePickerModel::KeyDown(KeyInput in)
{
    // Back erases when the whole text is selected and otherwise moves left. It is decided here
    // because the full selection is reduced to one field further down, and because a required
    // field blocks erasing but not moving.
    if (in.key == kBack && !WholeTextSelected())
        in.key = kLeft;
    if (!binding_.hasField && binding_.notReady)
        return true;
    if (binding_.fieldRequired && (in.key == kBack || in.key == kDelete))
        return true;
    // Comes before the editability test, so the text can still be selected in a picker that cannot
    // be edited.
    if (in.shift && in.key == kRight && currentField_ == 1) {
        SetSelection(0, int(text_.size()));
        return true;
    }
    if (!IsEditable())
        return true;
    if (in.ctrl || binding_.calendarShowing)
        return false;
    firstKeyIntoEmpty(in);
    if (WholeTextSelected() && !text_.isEmpty()) {
        currentField_ = 1;
        SelectCurrentField();
    }
    if (in.alt)
        return false;
    // Translations.
    if (in.key == kChar) {
        if (in.ch == u'+' || in.ch == u'=')
            in.key = kUp;
        else if (in.ch == u'-')
            in.key = kDown;
        else if (digitEntry_ && (in.ch == fs().DateSeparator || in.ch == fs().TimeSeparator || in.ch == u'/'))
            in.key = kRight;
    }
    const Key k = in.key;
    if (k == kBack || k == kDelete || k == kUp || k == kDown || k == kHome || k == kEnd || k == kLetter || k == kDigit)
        cleared_ = false;
    if (in.shift && (k == kHome || k == kEnd)) {
        SetSelection(0, int(text_.size()));
        return true;
    }
    if (k == kDelete && digitEntry_)
        return true;
    // Kept because the flag is cleared for most keys just below; the branches that need the typed
    // digits set it again before they commit.
    bool wasDigitEntry = digitEntry_;
    if (k != kBack && k != kDelete && k != kUp && k != kDown && k != kHome && k != kEnd)
        digitEntry_ = false;
    if (value_ == 0 && (k == kUp || k == kDown || k == kHome || k == kEnd))
        value_ = today();
    // Noted before the change, to tell afterwards whether the key has brought the time to
    // midnight.
    const bool hadTime = timePart(value_) != 0;
    Parts p = split(value_);
    const TuxDTFieldLocation loc = LocateField(currentField_, value_);
    const QString token = loc.found ? loc.token : QString();
    if (OnStartEdit && k != kLeft && k != kRight && k != kF2)
        OnStartEdit();

    bool composeAfter = false;
    switch (k) {
    case kLeft:
        if (wasDigitEntry) {
            // CommitDigitEntry does nothing while the flag is off, so without this the typed digit
            // would be lost on leaving the field.
            digitEntry_ = true;
            CommitDigitEntry();
        }
        moveField(-1);
        return true;
    case kRight:
    case kSpace: {
        // Counts the fields of the full format, including time fields hidden at midnight, whereas
        // FieldCount knows those shown. With "c" as dd/mm/yyyy hh:nn:ss and no time, the total is
        // 6 and FieldCount is 3.
        int total = 0;
        for (const TuxDTToken &t : Tokenize(ExpandedFormat()))
            if (!t.literal && isFieldKind(t.kind()))
                ++total;
        if (currentField_ < total) {
            if (wasDigitEntry) {
                digitEntry_ = true;
                CommitDigitEntry();
            }
            // Moving right from the last date field opens the hidden time part. The current time
            // is put into the value so that the time fields appear, and the move then has a field
            // to go to.
            if (IsDefaultFormatMode() && currentField_ + 1 > FieldCount()) {
                Parts q = split(dayPart(value_) != 0 ? value_ : today());
                if (dayPart(value_) != 0) {
                    const QTime t = Clock::instance().now().time();
                    q.h = t.hour(); q.n = t.minute(); q.s = t.second();
                } else {
                    q.h = q.n = q.s = 0;
                }
                q.ms = 0;
                compose(q);
                modified_ = true;
            }
            moveField(1);
        } else if (wasDigitEntry) {
            digitEntry_ = true;
            CommitDigitEntry();
            SelectCurrentField();
        }
        return k == kRight || k == kSpace;
    }
    case kBack:
    case kDelete:
        clearKey();
        modified_ = true;
        return !digitEntry_;
    case kF2:
        SelectCurrentField();
        return true;
    case kUp:
    case kDown:
        if (!token.isEmpty()) {
            if (wasDigitEntry) {
                digitEntry_ = true;
                CommitDigitEntry();
                // The commit has changed the value, so parts split earlier would bring the old
                // number back.
                p = split(value_);
            }
            upDown(token, p, k == kUp ? 1 : -1);
            composeAfter = true;
        }
        break;
    case kHome:
    case kEnd:
        if (!token.isEmpty()) {
            if (wasDigitEntry) {
                digitEntry_ = true;
                CommitDigitEntry();
                p = split(value_);
            }
            homeEnd(token, p, k == kEnd);
            composeAfter = true;
        }
        break;
    case kLetter:
        if (!token.isEmpty()) {
            bool changed = false;
            letter(in.ch, token, p, changed);
            composeAfter = true;
        }
        break;
    case kDigit: {
        if (token.isEmpty())
            return true;
        const QChar kind = token.at(0);
        // Names and the half of the day are chosen by letter or arrow, so digits are swallowed
        // here.
        if (kind == u'a' || ((kind == u'd' || kind == u'm') && token.size() >= 3))
            return true;
        digit(in.ch.digitValue(), token, wasDigitEntry);
        // The field is finished or the digit was refused at the start, so no pending date may
        // remain for a later click.
        if (!digitEntry_)
            pendingValue_ = 0;
        return true;
    }
    default:
        return false;
    }
    if (composeAfter) {
        compose(p);
        // Stepping 01:00:00 down to midnight hides the time fields in this mode. The current field
        // would then lie past the end, so it is set to the last date field.
        if (IsDefaultFormatMode() && IsDateTime() && hadTime && timePart(value_) == 0) {
            currentField_ = FieldCount();
            SelectCurrentField();
        }
        pendingValue_ = 0;
        modified_ = true;
        SelectCurrentField();
    }
    return true;
}
