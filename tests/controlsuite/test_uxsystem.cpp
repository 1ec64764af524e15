/*
 * Checks how typed text is read as dates, times and numbers, which part of a date or time lies
 * under the caret, and how strings are cut into tokens. The readers depend on two pieces of global
 * state, the format settings and the clock, so those tests first build a Formats object that fixes
 * both and puts them back when it goes out of scope. Most checks run over tables of cases, with
 * the text printed on failure. The token routines take a position by reference, counted from 1,
 * and move it forward from call to call.
 */
#include <gtest/gtest.h>

#include "controlsuite/Uxstr.h"
#include "controlsuite/uxSystem.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/text/FormatSettings.h"

namespace {

// Expected dates go through the same day-number conversion as the program's; a time is added as a
// fraction of a day.
double day(int y, int m, int d) { return datetimevalue::fromDate(QDate(y, m, d)); }

// Scope guard over the global format settings and clock. Keep just one alive at a time: the
// destructor resets both globals, whatever another guard had set.
struct Formats {
    // The program's settings, with another short date format when asked.
    explicit Formats(const QString &shortDate = QString())
    {
        // Starts from the program's values so that nothing an earlier test changed can leak in;
        // the short date is overridden after this, or the call would undo it.
        FormatSettings::global().forceProgramValues();
        if (!shortDate.isEmpty())
            FormatSettings::global().ShortDateFormat = shortDate;
        // The clock member is declared below but already built here, since members are initialised
        // before the constructor body runs.
        Clock::setInstance(&clock);
    }
    ~Formats()
    {
        FormatSettings::global().forceProgramValues();
        // Clears the global pointer before the clock member it points to is destroyed.
        Clock::setInstance(nullptr);
    }
    // A fixed day in 2014 supplies the year for texts that give just day and month.
    FixedClock clock{QDateTime(QDate(2014, 7, 15), QTime(9, 0))};
};

} // namespace

TEST(UxSystem, ReadsDates)
{
    Formats f;
    // The order is day, month, year. Two-digit years split between 49 (2049) and 50 (1950), but a
    // three-digit year such as 201 is taken as written. A month name may stand in either of the
    // first two places, so jan/10/2014 is 10 January. Impossible days are refused, including 29
    // February 1900, which was not a leap year.
    struct Case {
        QString text;
        bool read;      // uxTextToDate
        double value;
        // Stricter than read: 12/10/2014x yields a date from its start but is not a date text as a
        // whole.
        bool wholeText; // uxIsDateText
    } cases[] = {
        {QStringLiteral("31/12/49"), true, day(2049, 12, 31), true},
        {QStringLiteral("01/01/50"), true, day(1950, 1, 1), true},
        {QStringLiteral("1/1/00"), true, day(2000, 1, 1), true},
        {QStringLiteral("1/2"), true, day(2014, 2, 1), true},
        {QStringLiteral("  1 / 2 / 2014  "), true, day(2014, 2, 1), true},
        {QStringLiteral("12/10/2014x"), true, day(2014, 10, 12), false},
        {QStringLiteral("12/2014"), false, 0, false},
        {QStringLiteral("12345/1/2014"), false, 0, false},
        {QStringLiteral("10/jan/2014"), true, day(2014, 1, 10), true},
        {QStringLiteral("10/JAN/14"), true, day(2014, 1, 10), true},
        {QStringLiteral("jan/10/2014"), true, day(2014, 10, 1), true},
        {QStringLiteral("29/2/2012"), true, day(2012, 2, 29), true},
        {QStringLiteral("29/2/1900"), false, 0, false},
        {QStringLiteral("31/04/2014"), false, 0, false},
        {QStringLiteral("5/6/201"), true, day(201, 6, 5), true},
        {QString(), false, 0, false},
    };
    for (const Case &c : cases) {
        // Starts at a value that no case expects, so a reader that succeeds without writing the
        // result is noticed.
        double d = -1;
        EXPECT_EQ(uxTextToDate(c.text, d), c.read) << c.text.toStdString();
        if (c.read) {
            EXPECT_EQ(d, c.value) << c.text.toStdString();
        }
        EXPECT_EQ(uxIsDateText(c.text), c.wholeText) << c.text.toStdString();
    }
    double d = 0;
    // The last argument is the first year of the hundred that a two-digit year may fall in. From
    // 1900, 49 is 1949; from 2020, 10 cannot be 2010 and becomes 2110.
    EXPECT_TRUE(uxTextToDateEpoch(QStringLiteral("1/1/49"), d, 1900));
    EXPECT_EQ(d, day(1949, 1, 1));
    EXPECT_TRUE(uxTextToDateEpoch(QStringLiteral("1/1/10"), d, 2020));
    EXPECT_EQ(d, day(2110, 1, 1));
    // Trailing text is ignored here, and a text with no date gives 0 instead of a failure flag.
    EXPECT_EQ(uxDateOfText(QStringLiteral("2/3/2014 resto")), day(2014, 3, 2));
    EXPECT_EQ(uxDateOfText(QStringLiteral("nada")), 0);
}

TEST(UxSystem, DateOrderFollowsTheShortFormat)
{
    // The order of the letters in the short format decides which number is which. With yyyy/mm/dd
    // and just two numbers, they are month and day, and the year comes from the clock.
    struct Case {
        QString format;
        QString text;
        double value;
    } cases[] = {
        {QStringLiteral("mm/dd/yyyy"), QStringLiteral("12/10/2014"), day(2014, 12, 10)},
        {QStringLiteral("yyyy/mm/dd"), QStringLiteral("2014/12/10"), day(2014, 12, 10)},
        {QStringLiteral("yyyy/mm/dd"), QStringLiteral("12/10"), day(2014, 12, 10)},
        {QStringLiteral("sem ordem"), QStringLiteral("12/10/14"), day(2014, 12, 10)}, // no letter: month first
    };
    for (const Case &c : cases) {
        // Built inside the loop so that the settings are restored before the next case sets its
        // own format.
        Formats f(c.format);
        double d = 0;
        EXPECT_TRUE(uxTextToDate(c.text, d)) << c.format.toStdString();
        EXPECT_EQ(d, c.value) << c.format.toStdString();
    }
}

TEST(UxSystem, ReadsTimes)
{
    Formats f;
    // With AM or PM the hour must be 1 to 12: 12:30 AM is 0:30, while 13:00 PM and 0:10 AM are
    // refused. Blanks around the numbers are allowed, but a colon must be followed by a number.
    struct Case {
        QString text;
        bool ok;
        int h, m, s;
    } cases[] = {
        {QStringLiteral("12:30 PM"), true, 12, 30, 0}, {QStringLiteral("12:30 AM"), true, 0, 30, 0},
        {QStringLiteral("1:05pm"), true, 13, 5, 0},    {QStringLiteral("13:00 PM"), false, 0, 0, 0},
        {QStringLiteral("0:10 AM"), false, 0, 0, 0},   {QStringLiteral("23:59:59"), true, 23, 59, 59},
        {QStringLiteral("24:00"), false, 0, 0, 0},     {QStringLiteral("10:60"), false, 0, 0, 0},
        {QStringLiteral(" 8 : 5 "), true, 8, 5, 0},    {QStringLiteral("10:"), false, 0, 0, 0},
        {QStringLiteral("10:30:"), false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(uxIsTimeText(c.text), c.ok) << c.text.toStdString();
        if (c.ok) {
            // A time is a fraction of a day: 1:05pm is (13 * 3600 + 5 * 60) / 86400.
            EXPECT_DOUBLE_EQ(uxTimeOfText(c.text), (c.h * 3600 + c.m * 60 + c.s) / 86400.0) << c.text.toStdString();
        }
    }
    // Both parts are required, so the date alone in the next check is refused.
    EXPECT_TRUE(uxIsDateTimeText(QStringLiteral("10/12/2014 10:30:45 PM")));
    EXPECT_FALSE(uxIsDateTimeText(QStringLiteral("10/12/2014")));
    EXPECT_DOUBLE_EQ(uxTextToDateTime(QStringLiteral("10/12/2014 12:00")), day(2014, 12, 10) + 0.5);
    // Unlike uxDateOfText, trailing text makes the whole reading fail and return 0.
    EXPECT_EQ(uxTextToDateTime(QStringLiteral("10/12/2014 12:00 x")), 0);
}

TEST(UxSystem, NumberTexts)
{
    Formats f;
    // Empty text passes both checks. The decimal mark is the comma, and a thousands point is
    // refused here, although uxFormattedTextToFloat below accepts it. A leading plus is valid for
    // a float but not for an integer.
    const struct { const char *text; bool integer; bool floating; } kinds[] = {
        {"", true, true}, {"-", false, false}, {"-5", true, true}, {"5-", false, false},
        {"+5", false, true}, {"1,5", false, true}, {"1.5", false, false}, {"1.000,5", false, false},
        {"12a", false, false},
    };
    for (const auto &k : kinds) {
        EXPECT_EQ(uxIsIntegerText(QString::fromLatin1(k.text)), k.integer) << k.text;
        EXPECT_EQ(uxIsFloatText(QString::fromLatin1(k.text)), k.floating) << k.text;
    }
    struct Case {
        QString text;
        // The section after the semicolon describes negative numbers, so text ending in CR is read
        // as negative without a minus sign. With no format, parentheses or a leading minus do
        // that, but not both together.
        QString format;
        bool ok;
        double value;
    } cases[] = {
        {QStringLiteral("R$ 1.234,56"), QString(), true, 1234.56},
        {QStringLiteral("(1.234,56)"), QString(), true, -1234.56},
        {QStringLiteral("-1.234,56"), QString(), true, -1234.56},
        {QStringLiteral("-(5)"), QString(), false, 0},
        {QStringLiteral("abc"), QString(), false, 0},
        {QStringLiteral("1.234,56 CR"), QStringLiteral("#,##0.00;#,##0.00 CR"), true, -1234.56},
        {QStringLiteral("1.234,56"), QStringLiteral("#,##0.00;#,##0.00 CR"), true, 1234.56},
    };
    for (const Case &c : cases) {
        double v = 99;
        EXPECT_EQ(uxFormattedTextToFloat(c.text, v, c.format), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text.toStdString();
        }
    }
    // Empty text counts as success yet leaves the variable alone, so callers must give it a value
    // first.
    double untouched = 7;
    EXPECT_TRUE(uxFormattedTextToFloat(QString(), untouched, QString()));
    EXPECT_EQ(untouched, 7);
}

TEST(UxSystem, PartUnderTheCaret)
{
    Formats f;
    const QString text = QStringLiteral("10/12/2014 10:30:45 PM");
    // Runs one position past the end of the text, which must still answer with the last part.
    for (int caret = 0; caret <= text.size() + 1; ++caret) {
        int expected;
        // A caret right before a separator belongs to the part on its left: position 2, between 10
        // and the slash, is still the day, and position 3 is the month.
        if (caret <= 2) expected = uxdpDay;
        else if (caret <= 5) expected = uxdpMonth;
        else if (caret <= 10) expected = uxdpYear;
        else if (caret <= 13) expected = uxdpHour;
        else if (caret <= 16) expected = uxdpMinute;
        else if (caret <= 19) expected = uxdpSecond;
        else expected = uxdpAmPm;
        EXPECT_EQ(uxDateTimePartAt(caret, text, false), expected) << caret;
    }
    EXPECT_EQ(uxTimePartAt(0, QStringLiteral("10:30")), uxdpHour);
    EXPECT_EQ(uxTimePartAt(2, QStringLiteral("10:30")), uxdpHour);
    EXPECT_EQ(uxTimePartAt(3, QStringLiteral("10:30")), uxdpMinute);
    // The last argument says that the text holds a time without a date; the first number is then
    // the hour.
    EXPECT_EQ(uxDateTimePartAt(4, QStringLiteral("10:30:15"), true), uxdpMinute);
    EXPECT_EQ(uxDateTimePartAt(7, QStringLiteral("10:30:15"), true), uxdpSecond);
}

TEST(UxStr, Tokens)
{
    // Positions count from 1, and -1 reports that the last token has been taken, which ends the
    // loop below.
    int pos = 1;
    QStringList tokens;
    const QString entry = QStringLiteral("Field;CheckBox;True;False");
    while (pos != -1)
        tokens << uxNextToken(entry, QStringLiteral(";"), pos);
    EXPECT_EQ(tokens, (QStringList{QStringLiteral("Field"), QStringLiteral("CheckBox"), QStringLiteral("True"), QStringLiteral("False")}));

    pos = 1;
    EXPECT_EQ(uxNextToken(QStringLiteral("a AND b"), QStringLiteral("and"), pos), QStringLiteral("a"));
    // The separator matches in any letter case. It fills positions 3 to 5, and the blanks at 2 and
    // 6 go to neither token, so the next one starts at 7.
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(uxNextToken(QStringLiteral("a AND b"), QStringLiteral("and"), pos), QStringLiteral("b"));
    EXPECT_EQ(pos, -1);
    // Position 0 lies before the text: it returns an empty token and does not move, so a loop has
    // to start at 1. Past the end, the position becomes -1.
    pos = 0;
    EXPECT_EQ(uxNextToken(QStringLiteral("abc"), QStringLiteral(";"), pos), QString());
    EXPECT_EQ(pos, 0);
    pos = 9;
    EXPECT_EQ(uxNextToken(QStringLiteral("abc"), QStringLiteral(";"), pos), QString());
    EXPECT_EQ(pos, -1);

    QStringList list;
    uxSplitToList(QStringLiteral("a;;b"), u';', list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // Empty text gives a list with one empty string, not an empty list, and the previous contents
    // of the list are replaced.
    uxSplitToList(QString(), u';', list);
    EXPECT_EQ(list, QStringList{QString()});

    // One call per row: start goes in, and next is the position just after what was consumed. A
    // separator at the start is itself the token. Stripping quotes changes the token but not the
    // position: the quoted text fills 1 to 5, so next is 6 either way. An unclosed quote runs to
    // the end of the text.
    struct Scan {
        QString text;
        int start;
        unsigned options;
        QString token;
        int next;
    } scans[] = {
        {QStringLiteral("  abc def"), 1, uxsoSkipBlanks, QStringLiteral("abc"), 6},
        {QStringLiteral("abc def"), 1, uxsoBlanksInToken, QStringLiteral("abc def"), 8},
        {QStringLiteral("ab;cd"), 3, 0, QStringLiteral(";"), 4},
        {QStringLiteral("\"a b\";c"), 1, uxsoQuoted, QStringLiteral("\"a b\""), 6},
        {QStringLiteral("\"a b\";c"), 1, uxsoQuoted | uxsoStripQuotes, QStringLiteral("a b"), 6},
        {QStringLiteral("\"a b"), 1, uxsoQuoted | uxsoStripQuotes, QStringLiteral("a b"), 5},
        {QStringLiteral("abc"), 4, 0, QString(), 4},
    };
    for (const Scan &s : scans) {
        int p = s.start;
        EXPECT_EQ(uxScanToken(s.text, p, s.options, QStringLiteral(";")), s.token) << s.text.toStdString();
        EXPECT_EQ(p, s.next) << s.text.toStdString();
    }
}

TEST(UxStr, SmallRoutines)
{
    EXPECT_EQ(uxFileBaseName(QStringLiteral("C:\\folder\\program.exe")), QStringLiteral("program"));
    // The name stops at its first dot, so both extensions go, and a name without a dot gives an
    // empty result.
    EXPECT_EQ(uxFileBaseName(QStringLiteral("/opt/zorv/arq.tar.gz")), QStringLiteral("arq"));
    EXPECT_EQ(uxFileBaseName(QStringLiteral("README")), QString());
    QString t = QStringLiteral("12,5 cm'  ");
    // Works in place and strips from the end while the character is in the set, whatever the
    // order, stopping here at the 5.
    uxTrimTrailingSet(t, QStringLiteral(" 'CMcm"));
    EXPECT_EQ(t, QStringLiteral("12,5"));
    EXPECT_EQ(uxReplaceChar(QStringLiteral("a~b~c"), u'~', u'\n'), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(uxReplaceCharByText(QStringLiteral("a&b"), u'&', QStringLiteral("&&")), QStringLiteral("a&&b"));
    EXPECT_TRUE(uxTextEquals(QStringLiteral("True"), QStringLiteral("TRUE")));
    EXPECT_FALSE(uxTextEquals(QStringLiteral("ção"), QStringLiteral("ÇÃO"))); // ASCII letters only
    EXPECT_EQ(uxCountChar(QStringLiteral("a~b~c"), u'~'), 2);
    // The split is at the first match, so later separators stay in the result. If the character is
    // missing, both functions return empty text.
    EXPECT_EQ(uxTextAfterChar(QStringLiteral("k=v=w"), u'='), QStringLiteral("v=w"));
    EXPECT_EQ(uxTextBeforeChar(QStringLiteral("k=v"), u'='), QStringLiteral("k"));
    EXPECT_EQ(uxTextAfterChar(QStringLiteral("kv"), u'='), QString());
    EXPECT_EQ(uxTextBeforeChar(QStringLiteral("kv"), u'='), QString());
}
