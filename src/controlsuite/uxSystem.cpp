/*
 * Reads typed dates, times and numbers by the global format settings, and tells which date or time
 * part a caret stands in. The date and time scanners are built from small helpers that move a
 * shared position forward; each scanner works on a copy and writes the caller's position and
 * result only on success. A scanner also skips the blanks behind what it read, so a time can be
 * scanned straight after a date, and a position past the end means the whole text was used. The
 * settings are looked up on every call, so a changed format takes effect at once.
 */
#include "controlsuite/uxSystem.h"

#include "controlsuite/Uxstr.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/text/FormatFloat.h"
#include "platform/text/FormatSettings.h"

namespace {

const FormatSettings &fs() { return FormatSettings::global(); }

enum class DateOrder { MDY, DMY, YMD };

DateOrder dateOrder()
{
    // The first D, M or Y decides: "dd/MM/yyyy" gives DMY, and a format with none of them counts
    // as MDY.
    for (QChar c : fs().ShortDateFormat) {
        const QChar u = c.toUpper();
        if (u == u'D')
            return DateOrder::DMY;
        if (u == u'M')
            return DateOrder::MDY;
        if (u == u'Y')
            return DateOrder::YMD;
    }
    return DateOrder::MDY;
}

// Changes a to z only; accented letters stay as they are and so match only in the same case.
QString asciiUpper(QString s)
{
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

// `pos` is 1-based throughout.
void skipBlanks(const QString &t, int &pos)
{
    while (pos <= t.size() && t[pos - 1] == u' ')
        ++pos;
}

// Accepts ASCII digits only, which the subtraction of '0' in scanNumber relies on.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Yields the digits' value or, for a short month name, the month's number. The position may have
// moved past blanks even on failure, so callers pass a copy.
bool scanNumber(const QString &t, int &pos, int &n)
{
    skipBlanks(t, pos);
    if (pos <= t.size() && isDigit(t[pos - 1])) {
        int v = 0;
        // At most four digits: reading stops once the value reaches 1000.
        while (pos <= t.size() && isDigit(t[pos - 1]) && v < 1000) {
            v = v * 10 + (t[pos - 1].unicode() - u'0');
            ++pos;
        }
        n = v;
        return true;
    }
    const QString three = asciiUpper(t.mid(pos - 1, 3));
    if (three.size() == 3) {
        for (int m = 0; m < fs().ShortMonthNames.size() && m < 12; ++m) {
            if (asciiUpper(fs().ShortMonthNames[m]) == three) {
                n = m + 1;
                pos += 3;
                return true;
            }
        }
    }
    return false;
}

bool scanChar(const QString &t, int &pos, QChar c)
{
    skipBlanks(t, pos);
    if (pos <= t.size() && t[pos - 1] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool scanWord(const QString &t, int &pos, const QString &word)
{
    skipBlanks(t, pos);
    // Every text starts with an empty word, so without this a blank AM setting would mark each
    // time as morning.
    if (word.isEmpty())
        return false;
    if (QStringView(t).mid(pos - 1).startsWith(word, Qt::CaseInsensitive)) {
        pos += int(word.size());
        return true;
    }
    return false;
}

bool isLeap(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// The month must be 1 to 12, since it indexes the array.
int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

} // namespace

bool uxScanDate(const QString &text, int &position, double &date, int epoch)
{
    int pos = position;
    int n1 = 0, n2 = 0, n3 = 0;
    const QChar sep = fs().DateSeparator;
    if (!scanNumber(text, pos, n1) || !scanChar(text, pos, sep) || !scanNumber(text, pos, n2))
        return false;
    int y = 0, m = 0, d = 0;
    const DateOrder order = dateOrder();
    // A second separator commits the text to a year: "1/2" is complete, but "1/2/" fails.
    if (scanChar(text, pos, sep)) {
        if (!scanNumber(text, pos, n3))
            return false;
        switch (order) {
        case DateOrder::MDY: m = n1; d = n2; y = n3; break;
        case DateOrder::DMY: d = n1; m = n2; y = n3; break;
        case DateOrder::YMD: y = n1; m = n2; d = n3; break;
        }
        // Puts a short year into the hundred years that begin at the epoch. With epoch 1950, 50
        // becomes 1950, while 49 becomes 1949, lies before the epoch and ends as 2049.
        if (y < 100) {
            y += epoch / 100 * 100;
            if (y < epoch)
                y += 100;
        }
    } else {
        // Without a year the current one is used, and a YMD format then reads month before day,
        // like MDY.
        y = Clock::instance().today().year();
        if (order == DateOrder::DMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    skipBlanks(text, pos);
    // The month is tested before daysInMonth uses it; the current year also decides whether a
    // yearless 29 February passes.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    date = datetimevalue::fromDate(QDate(y, m, d));
    position = pos;
    return true;
}

bool uxScanTime(const QString &text, int &position, double &time)
{
    int pos = position;
    int h = 0, mi = 0, s = 0;
    const QChar sep = fs().TimeSeparator;
    if (!scanNumber(text, pos, h) || !scanChar(text, pos, sep) || !scanNumber(text, pos, mi))
        return false;
    // Seconds are optional, but a second separator must be followed by them.
    if (scanChar(text, pos, sep) && !scanNumber(text, pos, s))
        return false;
    int marker = 0; // 1 morning, 2 afternoon
    if (scanWord(text, pos, fs().TimeAMString) || scanWord(text, pos, QStringLiteral("AM")))
        marker = 1;
    else if (scanWord(text, pos, fs().TimePMString) || scanWord(text, pos, QStringLiteral("PM")))
        marker = 2;
    // With a marker the hour must be 1 to 12. Twelve becomes 0 first, so 12 AM gives 0, 12 PM
    // gives 12 and 11 PM gives 23.
    if (marker) {
        if (h < 1 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        if (marker == 2)
            h += 12;
    }
    skipBlanks(text, pos);
    if (h > 23 || mi > 59 || s > 59)
        return false;
    // The result is a fraction of a day: 6:00 is 21600000 / 86400000 = 0.25.
    time = (h * 3600000.0 + mi * 60000.0 + s * 1000.0) / 86400000.0;
    position = pos;
    return true;
}

bool uxTextToDate(const QString &text, double &date)
{
    return uxTextToDateEpoch(text, date, uxDefaultEpoch);
}

// Text after the date is ignored here, while uxIsDateText demands that nothing but blanks follows.
bool uxTextToDateEpoch(const QString &text, double &date, int epoch)
{
    int pos = 1;
    return uxScanDate(text, pos, date, epoch);
}

bool uxIsDateText(const QString &text)
{
    int pos = 1;
    double d = 0;
    return uxScanDate(text, pos, d, uxDefaultEpoch) && pos > text.size();
}

bool uxIsTimeText(const QString &text)
{
    int pos = 1;
    double t = 0;
    return uxScanTime(text, pos, t) && pos > text.size();
}

bool uxIsDateTimeText(const QString &text)
{
    int pos = 1;
    double d = 0, t = 0;
    return uxScanDate(text, pos, d, uxDefaultEpoch) && uxScanTime(text, pos, t) && pos > text.size();
}

double uxTextToDateTime(const QString &text)
{
    int pos = 1;
    double d = 0, t = 0;
    // Adds whole days and the day fraction. Failure gives 0, which a caller cannot tell from a
    // real zero value.
    if (uxScanDate(text, pos, d, uxDefaultEpoch) && uxScanTime(text, pos, t) && pos > text.size())
        return d + t;
    return 0;
}

double uxDateOfText(const QString &text)
{
    double d = 0;
    return uxTextToDate(text, d) ? d : 0;
}

double uxTimeOfText(const QString &text)
{
    // Unlike uxDateOfText, this refuses text left over behind the value.
    int pos = 1;
    double t = 0;
    return uxScanTime(text, pos, t) && pos > text.size() ? t : 0;
}

// Checks the form only, not the range: empty text passes, and so does "-5", but a lone "-" does
// not.
bool uxIsIntegerText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDigit(text[i]))
            continue;
        if (i == 0 && text[i] == u'-' && text.size() > 1)
            continue;
        return false;
    }
    return true;
}

bool uxIsFloatText(const QString &text)
{
    if (text.isEmpty())
        return true;
    double v = 0;
    return formatfloat::textToFloat(text.left(63), v, fs());
}

// Picks the number out of decorated text: "$1,234" is read as 1234 where the comma is not the
// decimal separator. Empty text succeeds and leaves the value untouched, so the caller must set it
// beforehand.
bool uxFormattedTextToFloat(const QString &text, double &value, const QString &displayFormat)
{
    if (text.isEmpty())
        return true;
    const QChar dec = fs().DecimalSeparator;
    auto starts = [&](QChar c, bool minusToo) { return c == u'(' || isDigit(c) || c == dec || (minusToo && c == u'-'); };
    qsizetype i = 0;
    while (i < text.size() && !starts(text[i], true))
        ++i;
    bool negative = false;
    // A leading minus may stand apart from the digits, as in "-$5"; what lies between is skipped
    // and the sign is put back in front later.
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
        while (i < text.size() && !starts(text[i], false))
            ++i;
    }
    QString collected;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c) || c == dec)
            collected += c;
        else if (c == u'(')
            collected += u'-';
    }
    if (negative)
        collected.prepend(u'-');
    double v = 0;
    if (!formatfloat::textToFloat(collected, v, fs()) || collected.contains(u'e', Qt::CaseInsensitive))
        return false;
    // A display format may mark negatives in a way the collecting loop drops. If it shows minus 12
    // as "[12]", the text is parsed as 12, but only -12 formats back to it, so the sign is turned.
    if (v > 0 && !displayFormat.isEmpty() && formatfloat::formatFloat(displayFormat, v, fs()) != text
        && formatfloat::formatFloat(displayFormat, -v, fs()) == text)
        v = -v;
    value = v;
    return true;
}

namespace {

// Counts the parts that end at or before the caret. The caret is the number of characters before
// it while positions are 1-based, hence the pos - 1.
int timePartFrom(int caret, const QString &text, int start)
{
    const QString sep(fs().TimeSeparator);
    int pos = start;
    int passed = 0;
    int secondSeparator = 0;
    for (;;) {
        const QString token = uxNextToken(text, sep, pos);
        if (token.isEmpty() || pos == -1 || caret < pos - 1)
            break;
        ++passed;
        if (passed == 2)
            secondSeparator = pos - 1;
        ++pos;
    }
    if (passed == 0)
        return uxdpHour;
    if (passed == 1)
        return uxdpMinute;
    // Two characters behind the second separator are left for the seconds; a caret further on is
    // in the AM/PM marker.
    if (passed == 2 && caret > secondSeparator + 2)
        return uxdpAmPm;
    return uxdpSecond;
}

} // namespace

int uxDateTimePartAt(int caret, const QString &text, bool timeOnly)
{
    if (timeOnly)
        return timePartFrom(caret, text, 1);
    int end = 1;
    double d = 0;
    if (uxScanDate(text, end, d, uxDefaultEpoch)) {
        // The scan also skipped the blanks, so end is where the time begins. In "1/2/2024  10:30",
        // with two blanks, end is 11: carets from 10 on belong to the time, and so does 9, which
        // has a blank before it.
        const bool atOrAfter = caret >= end - 1;
        const bool justBefore = caret == end - 2 && caret >= 1 && text[caret - 1] == u' ';
        if (atOrAfter || justBefore)
            return timePartFrom(caret, text, end);
    }
    const QString sep(fs().DateSeparator);
    int pos = 1;
    int passed = 0;
    for (;;) {
        const QString token = uxNextToken(text, sep, pos);
        if (token.isEmpty() || pos == -1 || caret < pos - 1)
            break;
        ++passed;
    }
    static const int mdy[] = {uxdpMonth, uxdpDay, uxdpYear};
    static const int dmy[] = {uxdpDay, uxdpMonth, uxdpYear};
    static const int ymd[] = {uxdpYear, uxdpMonth, uxdpDay};
    // Keeps the index inside the three-entry arrays; 0 means no part was found.
    if (passed > 2)
        return 0;
    switch (dateOrder()) {
    case DateOrder::MDY: return mdy[passed];
    case DateOrder::DMY: return dmy[passed];
    case DateOrder::YMD: return ymd[passed];
    }
    return 0;
}

int uxTimePartAt(int caret, const QString &text)
{
    // A caret at the very start is in the hour whatever the text holds, even when it is empty.
    if (caret == 0)
        return uxdpHour;
    return timePartFrom(caret, text, 1);
}
