/*
 * Turns numbers into text by display formats, and text back into numbers. formatFloat() and
 * formatScaled() share formatWith(), which picks the section that applies, asks a digit source for
 * the absolute value rounded to that section's decimals and hands the digits to render(). The
 * digit source is what differs: digitsOfFloat() for doubles, digitsOfScaled() with integer
 * arithmetic for ten-thousandths. Separators come from the FormatSettings passed in.
 */
#include "platform/text/FormatFloat.h"

#include "platform/text/FormatSettings.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace formatfloat {
namespace {

// One parsed section. For "#,##0.00" it holds minInt 1, minFrac 2, maxFrac 2 and thousands set.
struct Section {
    QString prefix;
    QString suffix;
    int minInt = 0;       // '0' placeholders before the decimal point
    int minFrac = 0;      // '0' placeholders after it
    int maxFrac = 0;      // all placeholders after it
    bool thousands = false;
    bool hasDigits = false;
};

// Splits at semicolons outside quotes and leaves the quotes in for parseSection(). The result has
// at least one entry, so sections[0] exists even for an empty format.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    bool afterPoint = false;
    bool seenDigit = false;
    QString pending; // literals not yet known to be prefix or suffix
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            // A quote left open takes the rest of the section as literal text.
            const QString lit = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
            pending += lit;
            i = end < 0 ? text.size() : end;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!seenDigit) {
                s.prefix = pending;
                seenDigit = true;
            }
            pending.clear(); // literals between placeholders are not kept
            if (afterPoint) {
                ++s.maxFrac;
                // A '0' also makes the '#' places before it compulsory: "0.0#0" gives minFrac 3,
                // "0.0##" gives 1.
                if (c == u'0')
                    s.minFrac = s.maxFrac;
            } else if (c == u'0') {
                ++s.minInt;
            }
            continue;
        }
        if (c == u'.' && !afterPoint) {
            // A section may begin with the point, as ".00" does; what came before it is then the
            // prefix.
            if (!seenDigit) {
                s.prefix = pending;
                pending.clear();
                seenDigit = true;
            }
            afterPoint = true;
            continue;
        }
        if (c == u',' && !afterPoint) {
            s.thousands = true;
            continue;
        }
        pending += c;
    }
    if (seenDigit)
        s.suffix = pending;
    else
        s.prefix = pending;
    // Without digits the whole text is in prefix, and for the negative and zero sections
    // formatWith() shows just that.
    s.hasDigits = seenDigit;
    return s;
}

// Digits of an absolute value: integer digits and exactly `decimals` decimals.
struct Digits {
    QString intPart;
    QString fracPart;
    bool isZero() const
    {
        for (QChar c : intPart + fracPart)
            if (c != u'0')
                return false;
        return true;
    }
};

// Integer arithmetic keeps money exact: 12345 (1.2345) with 2 decimals gives (12345 + 50) / 100 =
// 123, so "1" and "23"; with 3 it gives 1235, so "1" and "235". Past four decimals the divisor
// stays 1 and zeros are appended.
Digits digitsOfScaled(uint64_t absScaled, int decimals)
{
    // absScaled has four decimals; round half away from zero to `decimals`.
    uint64_t divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    uint64_t v = absScaled;
    if (divisor > 1)
        v = (absScaled + divisor / 2) / divisor;
    uint64_t unit = 1;
    for (int i = 0; i < std::min(decimals, 4); ++i)
        unit *= 10;
    Digits d;
    d.intPart = QString::number(v / unit);
    QString frac = decimals > 0 ? QString::number(v % unit).rightJustified(std::min(decimals, 4), u'0') : QString();
    while (frac.size() < decimals)
        frac += u'0';
    d.fracPart = frac;
    return d;
}

Digits digitsOfFloat(double absValue, int decimals)
{
    const QString text = QString::number(absValue, 'f', decimals);
    Digits d;
    const qsizetype dot = text.indexOf(u'.');
    d.intPart = dot < 0 ? text : text.left(dot);
    d.fracPart = dot < 0 ? QString() : text.mid(dot + 1);
    return d;
}

// A lone integer zero is dropped when minInt is 0, so 0.5 with "#.##" gives ",5" and zero gives no
// digits at all.
QString render(const Section &s, Digits d, const FormatSettings &fs)
{
    // Optional decimals drop their trailing zeros.
    while (d.fracPart.size() > s.minFrac && d.fracPart.endsWith(u'0'))
        d.fracPart.chop(1);
    QString intPart = d.intPart;
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    if (intPart == u"0" && s.minInt == 0)
        intPart.clear();
    while (intPart.size() < s.minInt)
        intPart.prepend(u'0');
    // Grouping comes after the zero padding, so padded zeros are grouped too: 5 with "0,000" gives
    // "0.005" when '.' is the separator.
    if (s.thousands && intPart.size() > 3) {
        QString grouped;
        const qsizetype n = intPart.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += fs.ThousandSeparator;
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    QString out = s.prefix + intPart;
    if (!d.fracPart.isEmpty())
        out += fs.DecimalSeparator + d.fracPart;
    return out + s.suffix;
}

template <typename DigitsOf>
QString formatWith(const QString &format, bool negative, DigitsOf digitsOf, const FormatSettings &fs)
{
    const QStringList sections = splitSections(format);
    Section first = parseSection(sections[0]);
    // Zero and sign are judged on the digits rounded for the first section: -0.001 with "0.00"
    // gives "0,00" without a minus, and a third section, if not empty, is used for it.
    Digits d = digitsOf(first.maxFrac);
    if (d.isZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        const Section zero = parseSection(sections[2]);
        return zero.hasDigits ? render(zero, digitsOf(zero.maxFrac), fs) : zero.prefix;
    }
    if (negative && !d.isZero()) {
        if (sections.size() >= 2 && !sections[1].isEmpty()) {
            // The digits are asked for again because this section may have its own number of
            // decimals.
            const Section neg = parseSection(sections[1]);
            return neg.hasDigits ? render(neg, digitsOf(neg.maxFrac), fs) : neg.prefix;
        }
        return u'-' + render(first, d, fs);
    }
    return render(first, d, fs);
}

} // namespace

QString formatFloat(const QString &format, double value, const FormatSettings &fs)
{
    if (format.isEmpty())
        return floatToText(value, fs);
    const double absValue = std::fabs(value);
    return formatWith(format, value < 0, [&](int decimals) { return digitsOfFloat(absValue, decimals); }, fs);
}

QString formatScaled(const QString &format, int64_t tenThousandths, const FormatSettings &fs)
{
    if (format.isEmpty())
        return scaledToText(tenThousandths, fs);
    // Negating as unsigned also covers the lowest int64, whose absolute value does not fit in
    // int64_t.
    const uint64_t absValue = tenThousandths < 0 ? uint64_t(0) - uint64_t(tenThousandths) : uint64_t(tenThousandths);
    // Placeholders beyond four decimals show zeros: the value has no more.
    return formatWith(format, tenThousandths < 0, [&](int decimals) { return digitsOfScaled(absValue, decimals); }, fs);
}

QString scaledToText(int64_t tenThousandths, const FormatSettings &fs)
{
    const uint64_t absValue = tenThousandths < 0 ? uint64_t(0) - uint64_t(tenThousandths) : uint64_t(tenThousandths);
    QString out = QString::number(absValue / 10000);
    QString frac = QString::number(absValue % 10000).rightJustified(4, u'0');
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        out += fs.DecimalSeparator + frac;
    return tenThousandths < 0 ? u'-' + out : out;
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0,3".
QString floatToText(double value, const FormatSettings &fs)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(u'e', u'E');
    text.replace(u'.', fs.DecimalSeparator);
    return text;
}

// tenThousandths is written on success alone. A leading "+", ",5" and "12," are accepted; a
// separator without digits is not.
bool textToScaled(const QString &text, int64_t &tenThousandths, const FormatSettings &fs)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    uint64_t whole = 0;
    int digits = 0;
    // isDigit() also accepts digits of other scripts, whose codes would give wrong values when
    // u'0' is subtracted.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        whole = whole * 10 + uint64_t(t[i].unicode() - u'0');
        // Checked after each digit, before the next multiplication, so neither that nor whole *
        // 10000 below can overflow; the check on v covers the fraction.
        if (whole > uint64_t(std::numeric_limits<int64_t>::max() / 10000))
            return false;
        ++digits;
        ++i;
    }
    uint64_t frac = 0;
    int fracDigits = 0;
    // The fifth decimal alone decides the rounding, and the carry may reach the integer part:
    // "0,99995" gives 9999 + 1 = 10000.
    bool roundUp = false;
    if (i < t.size() && t[i] == fs.DecimalSeparator) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            const int dgt = t[i].unicode() - u'0';
            if (fracDigits < 4)
                frac = frac * 10 + uint64_t(dgt);
            else if (fracDigits == 4)
                roundUp = dgt >= 5;
            ++fracDigits;
            ++digits;
            ++i;
        }
    }
    if (digits == 0 || i != t.size())
        return false;
    // Scales short fractions: "1,5" leaves frac at 5, which becomes 5000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    uint64_t v = whole * 10000 + frac + (roundUp ? 1 : 0);
    if (v > uint64_t(std::numeric_limits<int64_t>::max()))
        return false;
    tenThousandths = negative ? -int64_t(v) : int64_t(v);
    return true;
}

bool textToFloat(const QString &text, double &value, const FormatSettings &fs)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (!(c.isDigit() || c == fs.DecimalSeparator || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    }
    if (fs.DecimalSeparator != u'.')
        t.replace(fs.DecimalSeparator, u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

} // namespace formatfloat
