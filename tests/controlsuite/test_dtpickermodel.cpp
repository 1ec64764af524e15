// The date-time picker's value, fields, limits and keyboard, without widgets.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controlsuite/uxdtpickermodel.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/gui/SystemBeep.h"

namespace {

using M = TuxDateTimePickerModel;

// Values are plain doubles compared exactly with EXPECT_EQ, so the expected side goes through
// datetimevalue as well, never through a literal number.
double D(int y, int m, int d) { return datetimevalue::fromDate(QDate(y, m, d)); }
double DT(int y, int m, int d, int h, int n, int s = 0)
{
    return datetimevalue::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, n, s)));
}
// Ignores the time of day and the picker's own display format, so it only suits comparisons by
// day. Tests that care about the time compare the raw values instead.
QString text(double v) { return datetimevalue::toDate(v).toString(QStringLiteral("dd/MM/yyyy")); }

M::KeyInput key(M::Key k) { return M::KeyInput{k, QChar(), false, false, false}; }
M::KeyInput digitKey(char c) { return M::KeyInput{M::kDigit, QChar(c), false, false, false}; }

// An unbound date picker "dd/MM/yyyy" holding a value, its day field selected.
struct DatePicker {
    M m;
    explicit DatePicker(double value, const QString &format = QStringLiteral("dd/MM/yyyy"))
    {
        m.SetUnboundDataType(uxDTEdtDate);
        m.SetDisplayFormat(format);
        // Zero stands for "no value". StoreDateTime is then not called at all, so the tests of an
        // empty picker start from a model that has never held a date.
        if (value != 0)
            m.StoreDateTime(value);
        m.SetCurrentField(1);
        m.SelectCurrentField();
    }
    // Sends one KeyDown per character. An exception from a key ends the loop and the remaining
    // keys are not sent, so a test that expects an error on a certain digit has to run its own
    // loop.
    void type(const char *keys)
    {
        for (const char *k = keys; *k; ++k)
            m.KeyDown(digitKey(*k));
    }
};

// Freezes "today" for the enclosing scope. The model gets at it through the global Clock, which
// holds a pointer to the member here; the destructor takes that pointer out again so no later test
// reads a destroyed clock. It must be a named local, declared before the keys that need it.
struct TodayIs {
    FixedClock clock;
    explicit TodayIs(QDate d, QTime t = QTime(9, 30)) : clock(QDateTime(d, t)) { Clock::setInstance(&clock); }
    ~TodayIs() { Clock::setInstance(nullptr); }
};

} // namespace

TEST(DTPickerModel, FormatsAndFieldMaps)
{
    // Each row gives the positions in the shown text, not in the format string: "d/M/yyyy" on 5
    // March puts the year at 4 because day and month take one character each. The rows also fix
    // that "mm" is the month in "mm/yyyy" but the minutes after an hour in "h:mm", and that
    // "am/pm" is a single field two characters long.
    struct Case {
        QString format;
        double value;
        QString shown;
        QVector<std::pair<int, int>> fields; // start, length
    } cases[] = {
        {QStringLiteral("dd/MM/yyyy"), D(2014, 3, 5), QStringLiteral("05/03/2014"), {{0, 2}, {3, 2}, {6, 4}}},
        {QStringLiteral("dd/MM/yy"), D(2007, 3, 5), QStringLiteral("05/03/07"), {{0, 2}, {3, 2}, {6, 2}}},
        {QStringLiteral("d/M/yyyy"), D(2014, 3, 5), QStringLiteral("5/3/2014"), {{0, 1}, {2, 1}, {4, 4}}},
        {QStringLiteral("mm/yyyy"), D(2014, 11, 5), QStringLiteral("11/2014"), {{0, 2}, {3, 4}}},
        {QStringLiteral("dd mmm yyyy"), D(2014, 1, 10), QStringLiteral("10 jan 2014"), {{0, 2}, {3, 3}, {7, 4}}},
        {QStringLiteral("dd/MM/yyyy hh:nn"), DT(2014, 3, 5, 13, 5), QStringLiteral("05/03/2014 13:05"),
         {{0, 2}, {3, 2}, {6, 4}, {11, 2}, {14, 2}}},
        {QStringLiteral("hh:nn am/pm"), DT(2014, 3, 5, 13, 5), QStringLiteral("01:05 pm"), {{0, 2}, {3, 2}, {6, 2}}},
        {QStringLiteral("hh:nn am/pm"), DT(2014, 3, 5, 0, 30), QStringLiteral("12:30 am"), {{0, 2}, {3, 2}, {6, 2}}},
        {QStringLiteral("hh:nn am/pm"), DT(2014, 3, 5, 12, 0), QStringLiteral("12:00 pm"), {{0, 2}, {3, 2}, {6, 2}}},
        {QStringLiteral("h:mm"), DT(2014, 3, 5, 9, 7), QStringLiteral("9:07"), {{0, 1}, {2, 2}}},
    };
    for (const Case &c : cases) {
        M m;
        // The kind is derived from the letters of the format: without a "y" it is a time, with "y"
        // and "h" a date-time, otherwise a date. "mm/yyyy" therefore counts as a date.
        const bool timeOnly = !c.format.contains(u'y');
        m.SetUnboundDataType(timeOnly ? uxDTEdtTime : (c.format.contains(u'h') ? uxDTEdtDateTime : uxDTEdtDate));
        m.SetDisplayFormat(c.format);
        EXPECT_EQ(m.FormatText(c.value), c.shown) << c.format.toStdString();
        EXPECT_EQ(m.FieldCount(), c.fields.size()) << c.format.toStdString();
        for (int i = 0; i < c.fields.size(); ++i) {
            // Field numbers start at 1 while the table index and the text positions start at 0,
            // hence i + 1.
            const TuxDTFieldLocation loc = m.LocateField(i + 1, c.value);
            EXPECT_TRUE(loc.found);
            EXPECT_EQ(loc.start, c.fields[i].first) << c.format.toStdString() << " field " << i + 1;
            EXPECT_EQ(loc.length, c.fields[i].second) << c.format.toStdString() << " field " << i + 1;
        }
        // One past the last field must be reported as not found, rather than as the last field or
        // an empty location.
        EXPECT_FALSE(m.LocateField(int(c.fields.size()) + 1, c.value).found);
    }
    // The default format shows the time only when the value has one.
    M m;
    EXPECT_TRUE(m.IsDefaultFormatMode());
    EXPECT_EQ(m.FormatText(D(2014, 3, 5)), QStringLiteral("05/03/2014"));
    EXPECT_EQ(m.FormatText(DT(2014, 3, 5, 8, 1, 2)), QStringLiteral("05/03/2014 08:01:02"));
    // Zero formats as empty text, not as the date that day number 0 would give.
    EXPECT_EQ(m.FormatText(0), QString());
}

TEST(DTPickerModel, KindsAndTheDateWithoutTimeTest)
{
    M m;
    m.SetUnboundDataType(uxDTEdtDate);
    EXPECT_TRUE(m.IsDateOnly());
    EXPECT_TRUE(m.IsDateWithoutTime()) << "an unbound date picker holds no time of day";
    m.SetUnboundDataType(uxDTEdtTime);
    EXPECT_TRUE(m.IsTimeOnly());
    EXPECT_FALSE(m.IsDateWithoutTime());
    // From here the binding decides and the unbound kind set above, still a time, no longer
    // counts. For a date-time field the display format tells whether it is a date or a time.
    m.binding().hasField = true;
    m.binding().fieldType = ftDateTime;
    m.binding().fieldDisplayFormat = QStringLiteral("dd/mm/yyyy");
    EXPECT_TRUE(m.IsDateWithoutTime());
    // Only the format string changes, and both answers turn round. The kind has to be worked out
    // from the current binding, not kept from an earlier call.
    m.binding().fieldDisplayFormat = QStringLiteral("hh:nn");
    EXPECT_TRUE(m.IsTimeOnly());
    EXPECT_FALSE(m.IsDateWithoutTime());
}

TEST(DTPickerModel, LimitsRaiseTheirMessagesAndKeepThePreviousValue)
{
    DatePicker p(D(2013, 6, 15));
    p.m.SetMinDate(D(2013, 1, 1));
    p.m.SetMaxDate(D(2013, 12, 31));
    // A try block is used because the message is checked too. FAIL leaves the test at once if
    // nothing is raised.
    try {
        p.m.SetDate(D(2014, 1, 15));
        FAIL() << "no error";
    } catch (const EDateTimeError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data excedeu máximo permitido: 31/12/2013"));
    }
    // A refused date must leave both the value and the text alone; checking only one would miss a
    // picker that shows a date it does not hold.
    EXPECT_EQ(p.m.Value(), D(2013, 6, 15));
    EXPECT_EQ(p.m.Text(), QStringLiteral("15/06/2013"));
    try {
        p.m.SetDate(D(2012, 12, 31));
        FAIL() << "no error";
    } catch (const EDateTimeError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data é inferior ao limite permitido: 01/01/2013"));
    }
    // StoreDateTime neither keeps nor shows a refused value.
    EXPECT_THROW(p.m.StoreDateTime(D(2015, 2, 2)), EDateTimeError);
    EXPECT_EQ(p.m.Value(), D(2013, 6, 15));
    EXPECT_EQ(p.m.Text(), QStringLiteral("15/06/2013"));

    // The limits are held against each other: a minimum of 01/01/2014 lies above the maximum of
    // 31/12/2013, and a maximum of 01/01/2012 lies below the minimum of 01/01/2013.
    EXPECT_THROW(p.m.SetMinDate(D(2014, 1, 1)), EDateTimeError);
    EXPECT_THROW(p.m.SetMaxDate(D(2012, 1, 1)), EDateTimeError);
    try {
        p.m.SetMinDate(D(2014, 1, 1));
    } catch (const EDateTimeError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data excedeu máximo permitido: 31/12/2013"));
    }
    // Zero takes the limit away, so it is not compared with MinDate although it is numerically
    // below it.
    EXPECT_NO_THROW(p.m.SetMaxDate(0));

    // A value with a time of day may be set to the MaxDate day.
    M dt;
    dt.SetMaxDate(D(2013, 12, 31));
    dt.StoreDateTime(DT(2013, 6, 1, 15, 0));
    // SetDate replaces the day and keeps the 15:00 already held. The result is numerically above
    // MaxDate, which is midnight of that day, so the check has to go by day.
    EXPECT_NO_THROW(dt.SetDate(D(2013, 12, 31)));
    EXPECT_EQ(dt.Value(), DT(2013, 12, 31, 15, 0));

    // Date := 0 empties an unbound picker, which is then not marked cleared.
    p.m.SetDate(0);
    EXPECT_EQ(p.m.Text(), QString());
    EXPECT_FALSE(p.m.Cleared());

    // A NULL bound field takes any date without the check.
    M bound;
    bound.binding().hasField = true;
    bound.binding().fieldType = ftDate;
    bound.binding().fieldIsNull = true;
    bound.SetMaxDate(D(2013, 12, 31));
    EXPECT_NO_THROW(bound.StoreDateTime(D(2020, 1, 1)));
}

TEST(DTPickerModel, DigitEntryAcrossFields)
{
    // Counts over the whole test, so blocks that check a number of beeps reset it first.
    systembeep::ScopedCounter beeps;
    {
        DatePicker p(D(2014, 3, 10));
        // 2 may still become 20 to 29, so the entry stays open: the field shrinks to the one digit
        // typed, with the caret behind it, until a second digit completes it.
        p.type("2");
        EXPECT_TRUE(p.m.DigitEntry());
        EXPECT_EQ(p.m.Text(), QStringLiteral("2/03/2014"));
        EXPECT_EQ(p.m.SelStart(), 1);
        p.type("9");
        EXPECT_EQ(p.m.Value(), D(2014, 3, 29));
        EXPECT_EQ(p.m.CurrentField(), 2);
    }
    {
        DatePicker p(D(2014, 3, 10));
        // No day starts with 5 as a tens digit, so the field is complete after one key and the
        // next field becomes current.
        p.type("5");
        EXPECT_EQ(p.m.Value(), D(2014, 3, 5));
        EXPECT_EQ(p.m.CurrentField(), 2);
        EXPECT_FALSE(p.m.DigitEntry());
    }
    {
        DatePicker p(D(2014, 3, 10));
        beeps.reset();
        // 3 opens an entry, but 35 is no day: the second digit is refused with a beep and the
        // value is untouched.
        p.type("35");
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(p.m.Value(), D(2014, 3, 10));
    }
    // A typed day wins over the month and year it does not fit. For 31 the month gives way; for 29
    // February the year moves on from 2013 past 2014 and 2015 to 2016.
    const struct {
        double start;
        const char *keys;
        double result;
    } days[] = {
        {D(2013, 2, 10), "31", D(2013, 1, 31)}, // February is too short: January
        {D(2013, 2, 10), "29", D(2016, 2, 29)}, // the next leap year
    };
    for (const auto &c : days) {
        DatePicker p(c.start);
        p.type(c.keys);
        EXPECT_EQ(text(p.m.Value()), text(c.result)) << c.keys;
    }
    // Year field: 2, 0, 1, 3 gives 2013 only at the fourth digit.
    {
        DatePicker p(D(2014, 3, 10));
        p.m.SetCurrentField(3);
        p.m.SelectCurrentField();
        p.type("201");
        EXPECT_EQ(p.m.Value(), D(2014, 3, 10));
        p.type("3");
        EXPECT_EQ(p.m.Value(), D(2013, 3, 10));
    }
    // Leaving a half-typed year settles it. The two-digit window turns between 49 and 50: 49 gives
    // 2049, 50 gives 1950.
    const struct {
        const char *keys;
        double result;
    } partial[] = {
        {"20", D(2020, 3, 10)},  // two digits widened by the epoch
        {"49", D(2049, 3, 10)},
        {"50", D(1950, 3, 10)},
        {"201", D(2014, 3, 10)}, // year 201 is below the lower limit: the value stays
    };
    for (const auto &c : partial) {
        DatePicker p(D(2014, 3, 10));
        p.m.SetCurrentField(3);
        p.m.SelectCurrentField();
        p.type(c.keys);
        p.m.KeyDown(key(M::kLeft));
        EXPECT_FALSE(p.m.DigitEntry());
        EXPECT_EQ(text(p.m.Value()), text(c.result)) << c.keys;
        // The digits typed must not stay on show: after "201" is turned down the text has to read
        // 2014 again.
        EXPECT_EQ(p.m.Text(), text(p.m.Value())) << c.keys;
    }
    // A "yy" field refuses a decade that ends before MinDate.
    {
        DatePicker p(D(2014, 3, 10), QStringLiteral("dd/MM/yy"));
        p.m.SetMinDate(D(1990, 1, 1));
        p.m.SetCurrentField(3);
        p.m.SelectCurrentField();
        beeps.reset();
        // 8 could only lead to 80 to 89, that is 1980 to 1989, all before 1990, so no entry is
        // opened. 9 leads to 1990 to 1999 and is let in.
        p.type("8");
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_FALSE(p.m.DigitEntry());
        p.type("9");
        EXPECT_TRUE(p.m.DigitEntry());
        p.type("5");
        EXPECT_EQ(p.m.Value(), D(1995, 3, 10));
    }
    // A year typed at the start keeps the rest of the text in place.
    {
        // The year is field 1 in this format, so the selection made by the helper is already on
        // it.
        DatePicker p(D(2014, 3, 10), QStringLiteral("yyyy-MM-dd"));
        p.type("19");
        EXPECT_EQ(p.m.Text(), QStringLiteral("19-03-10"));
        p.type("9");
        EXPECT_EQ(p.m.Text(), QStringLiteral("199-03-10"));
        p.type("8");
        EXPECT_EQ(p.m.Value(), D(1998, 3, 10));
        EXPECT_EQ(p.m.Text(), QStringLiteral("1998-03-10"));
    }
    // "/" during digit entry moves to the next field.
    {
        DatePicker p(D(2014, 3, 10));
        p.type("2");
        p.m.KeyDown(M::KeyInput{M::kChar, QChar(u'/'), false, false, false});
        EXPECT_EQ(p.m.Value(), D(2014, 3, 2));
        EXPECT_EQ(p.m.CurrentField(), 2);
    }
}

TEST(DTPickerModel, TypedDatesReachTheWholeDateAndItIsHeldAgainstTheLimits)
{
    // A whole date typed digit by digit: the text follows the value after every
    // field (no typed digit is left behind when a field keeps its value), a day
    // or month that is outside the limits only with the old rest of the date is
    // taken, and the whole date is held against the limits with their messages.
    TodayIs today(QDate(2014, 12, 10));
    const QString acima = QStringLiteral("Data excedeu máximo permitido: 31/12/2013");
    const QString abaixo = QStringLiteral("Data é inferior ao limite permitido: 01/01/2013");
    const struct {
        double min, max, start; // start 0: an empty picker
        const char *keys;
        QString shown;
        QString message; // raised by the last digit; empty: none
    } cases[] = {
        {0, D(2013, 12, 31), 0, "31122010", QStringLiteral("31/12/2010"), {}},
        {0, D(2013, 12, 31), 0, "31122013", QStringLiteral("31/12/2013"), {}},
        {0, D(2013, 12, 31), 0, "15062013", QStringLiteral("15/06/2013"), {}},
        {0, D(2013, 12, 31), D(2013, 12, 31), "31122010", QStringLiteral("31/12/2010"), {}},
        {D(2013, 6, 10), D(2013, 12, 31), D(2013, 6, 10), "05082013", QStringLiteral("05/08/2013"), {}},
        {D(2013, 1, 1), D(2013, 12, 31), D(2013, 1, 1), "31122013", QStringLiteral("31/12/2013"), {}},
        {0, D(2013, 12, 31), 0, "15062014", QStringLiteral("15/06/2014"), acima},
        {0, D(2013, 12, 31), 0, "01012014", QStringLiteral("01/01/2014"), acima},
        {D(2013, 1, 1), D(2013, 12, 31), 0, "31122012", QStringLiteral("31/12/2012"), abaixo},
        {0, 0, D(2013, 2, 28), "31122010", QStringLiteral("31/12/2010"), {}},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.keys) + " from " + text(c.start).toStdString();
        DatePicker p(c.start);
        p.m.SetMinDate(c.min);
        p.m.SetMaxDate(c.max);
        QString raised;
        // Errors are caught key by key so that typing goes on and the state after the raising
        // digit can be checked.
        for (const char *k = c.keys; *k; ++k) {
            try {
                p.m.KeyDown(digitKey(*k));
            } catch (const EDateTimeError &e) {
                raised = e.Message();
                EXPECT_EQ(k[1], '\0') << what << ": raised before the date was whole";
            }
            // While an entry is open the text holds unfinished digits and may differ from the
            // value, so the two are compared only between entries.
            if (!p.m.DigitEntry()) {
                EXPECT_EQ(p.m.Text(), p.m.FormatText(p.m.Value())) << what << " after " << *k;
            }
        }
        EXPECT_EQ(p.m.Text(), c.shown) << what;
        // Unlike StoreDateTime, typing keeps a whole date that breaks a limit: 15/06/2014 stays as
        // value and text after the message, and OutsideLimits reports it.
        EXPECT_EQ(text(p.m.Value()), c.shown) << what;
        EXPECT_EQ(raised, c.message) << what;
        EXPECT_EQ(p.m.OutsideLimits(), !c.message.isEmpty()) << what;
        if (c.message.isEmpty()) {
            EXPECT_NO_THROW(p.m.CheckLimits()) << what;
        } else {
            // The error raised while typing does not settle the matter; CheckLimits must raise the
            // same message again for as long as the date is outside.
            try {
                p.m.CheckLimits();
                ADD_FAILURE() << what << ": the date outside the limits was let through";
            } catch (const EDateTimeError &e) {
                EXPECT_EQ(e.Message(), c.message) << what;
            }
        }
    }
}

TEST(DTPickerModel, UpDownHomeEndAtMonthEndsAndLimits)
{
    // A max of 0 means no limit. Up and Down wrap within the field, and a day too large for the
    // new month or year is cut to its last day. Up past the maximum lands on the maximum itself,
    // whereas End picks the last month or year whose date still fits: 20/09/2014 is beyond
    // 15/09/2014, so August.
    const struct {
        double start;
        int field;
        M::Key key;
        double max;
        double result;
    } cases[] = {
        {D(2014, 1, 31), 1, M::kUp, 0, D(2014, 1, 1)},
        {D(2014, 1, 1), 1, M::kDown, 0, D(2014, 1, 31)},
        {D(2014, 1, 31), 2, M::kUp, 0, D(2014, 2, 28)},
        {D(2014, 12, 15), 2, M::kUp, 0, D(2014, 1, 15)}, // within the year
        {D(2014, 6, 15), 3, M::kUp, D(2014, 12, 31), D(2014, 12, 31)},
        {D(2012, 2, 29), 3, M::kUp, 0, D(2013, 2, 28)},
        {D(2014, 2, 10), 1, M::kEnd, 0, D(2014, 2, 28)},
        {D(2014, 2, 10), 2, M::kHome, 0, D(2014, 1, 10)},
        {D(2014, 6, 20), 2, M::kEnd, D(2014, 9, 15), D(2014, 8, 20)},
        {D(2014, 6, 20), 3, M::kEnd, D(2016, 3, 1), D(2015, 6, 20)},
    };
    for (const auto &c : cases) {
        DatePicker p(c.start);
        p.m.SetMaxDate(c.max);
        p.m.SetCurrentField(c.field);
        p.m.SelectCurrentField();
        p.m.KeyDown(key(c.key));
        EXPECT_EQ(text(p.m.Value()), text(c.result)) << text(c.start).toStdString() << " field " << c.field;
        EXPECT_TRUE(p.m.Modified());
    }
    // "+" on the month behaves as Up.
    DatePicker p(D(2014, 3, 10));
    // The field is made current but not selected; the key has to go by the current field alone.
    p.m.SetCurrentField(2);
    p.m.KeyDown(M::KeyInput{M::kChar, QChar(u'+'), false, false, false});
    EXPECT_EQ(p.m.Value(), D(2014, 4, 10));
}

TEST(DTPickerModel, FirstKeyIntoAnEmptyPicker)
{
    TodayIs today(QDate(2014, 12, 10));
    // The start value is today moved to the nearer limit: 10/12/2014 without limits, 01/01/2015
    // when the minimum is later, 31/12/2013 when the maximum is earlier.
    const struct {
        double min, max;
        double start;
    } cases[] = {
        {0, 0, D(2014, 12, 10)},
        {D(2015, 1, 1), 0, D(2015, 1, 1)},
        {D(2013, 1, 1), D(2013, 12, 31), D(2013, 12, 31)},
    };
    for (const auto &c : cases) {
        DatePicker p(0);
        p.m.SetMinDate(c.min);
        p.m.SetMaxDate(c.max);
        ASSERT_EQ(p.m.Text(), QString());
        p.m.KeyDown(key(M::kUp)); // Up on an empty picker starts from today
        // Only the case without limits has its Up result checked: day 10 becomes 11. The start
        // value of the other cases is checked through the digit below.
        if (c.min == 0 && c.max == 0) {
            EXPECT_EQ(text(p.m.Value()), QStringLiteral("11/12/2014"));
        }
        // A second picker is needed because the Up key has given the first one a value.
        DatePicker q(0);
        q.m.SetMinDate(c.min);
        q.m.SetMaxDate(c.max);
        q.m.KeyDown(digitKey('1')); // a digit: the start value, then the digit in the day
        EXPECT_TRUE(q.m.DigitEntry());
        // Right closes the open entry, so the lone 1 becomes day 1 of the start value's month:
        // 01/12/2014, 01/01/2015 and 01/12/2013.
        q.m.KeyDown(key(M::kRight));
        const QDate s = datetimevalue::toDate(c.start);
        EXPECT_EQ(text(q.m.Value()), text(D(s.year(), s.month(), 1))) << text(c.start).toStdString();
    }
}

TEST(DTPickerModel, DeleteClearsWithoutLeavingATimeOrRaising)
{
    // Unbound date picker: emptied, cleared.
    DatePicker p(D(2014, 3, 10));
    // With a minimum set, the empty value 0 lies below it; Delete must not be held against the
    // limit.
    p.m.SetMinDate(D(2014, 1, 1));
    p.m.KeyDown(key(M::kDelete));
    EXPECT_EQ(p.m.Value(), 0);
    EXPECT_EQ(p.m.Text(), QString());
    EXPECT_TRUE(p.m.Cleared());

    // A date picker bound to a date-time field holding a time of day.
    M b;
    b.binding().hasField = true;
    b.binding().fieldType = ftDateTime;
    // This format makes it a date picker although the field holds 10:30. Clearing the date part
    // alone would leave 0.4375, which is 10.5 / 24, instead of 0.
    b.binding().fieldDisplayFormat = QStringLiteral("dd/mm/yyyy");
    b.binding().fieldIsNull = false;
    b.binding().fieldValue = DT(2014, 3, 10, 10, 30);
    b.SetMinDate(D(2014, 1, 1));
    b.StoreDateTime(DT(2014, 3, 10, 10, 30));
    EXPECT_NO_THROW(b.KeyDown(key(M::kDelete)));
    EXPECT_EQ(b.Value(), 0) << "no time of day is left to be written";
    EXPECT_TRUE(b.Cleared());
    // The binding still holds the old 10:30 value, so setting an empty date must not bring that
    // time of day back.
    EXPECT_NO_THROW(b.SetDate(0));
    EXPECT_EQ(b.Value(), 0);

    // A required field ignores Delete.
    M r;
    r.binding().hasField = true;
    r.binding().fieldType = ftDate;
    r.binding().fieldRequired = true;
    r.binding().fieldIsNull = false;
    r.StoreDateTime(D(2014, 3, 10));
    r.KeyDown(key(M::kDelete));
    EXPECT_EQ(r.Value(), D(2014, 3, 10));
}

TEST(DTPickerModel, TimeFieldsDigitsStepsAndAmPm)
{
    systembeep::ScopedCounter beeps;
    M m;
    m.SetUnboundDataType(uxDTEdtTime);
    m.SetDisplayFormat(QStringLiteral("hh:nn"));
    // 30/12/1899 is day 0 of the count, so the value is the bare fraction for 10:30, which is
    // 0.4375.
    m.StoreDateTime(DT(1899, 12, 30, 10, 30) + 0); // a time of day alone
    m.SetCurrentField(1);
    m.SelectCurrentField();
    EXPECT_EQ(m.Text(), QStringLiteral("10:30"));
    m.KeyDown(digitKey('2'));
    m.KeyDown(digitKey('3'));
    EXPECT_EQ(m.Text(), QStringLiteral("23:30"));
    EXPECT_EQ(m.CurrentField(), 2);
    m.KeyDown(digitKey('7')); // above 5: the minute is complete at once
    EXPECT_EQ(m.Text(), QStringLiteral("23:07"));
    m.SetCurrentField(1);
    m.KeyDown(digitKey('2'));
    m.KeyDown(digitKey('5'));
    // The refused 5 does not cancel the entry: the 2 before it stays pending.
    EXPECT_EQ(beeps.count(), 1) << "hour 25";
    m.KeyDown(key(M::kLeft)); // leaving the field takes the digit typed: 2 o'clock
    EXPECT_EQ(m.Text(), QStringLiteral("02:07"));
    // Three steps from 2 go 1, 0, 23. The minutes stay at 07, so wrapping an hour carries nothing
    // over.
    m.KeyDown(key(M::kDown));
    m.KeyDown(key(M::kDown));
    m.KeyDown(key(M::kDown));
    EXPECT_EQ(m.Text(), QStringLiteral("23:07")) << "0 wraps to 23";
    m.KeyDown(key(M::kUp));
    EXPECT_EQ(m.Text(), QStringLiteral("00:07")) << "23 wraps to 0";

    m.SetCurrentField(2);
    // With rounding on, a step goes to the next multiple of the interval and not 15 minutes
    // further: 07 becomes 15, not 22, and Down from there gives 00.
    m.SetMinutesInterval(15);
    m.SetRoundMinutes(true);
    m.KeyDown(key(M::kUp));
    EXPECT_EQ(m.Text(), QStringLiteral("00:15"));
    m.KeyDown(key(M::kDown));
    EXPECT_EQ(m.Text(), QStringLiteral("00:00"));

    M ap;
    ap.SetUnboundDataType(uxDTEdtTime);
    ap.SetDisplayFormat(QStringLiteral("hh:nn am/pm"));
    ap.StoreDateTime(DT(1899, 12, 30, 9, 5));
    EXPECT_EQ(ap.Text(), QStringLiteral("09:05 am"));
    ap.SetCurrentField(3);
    ap.SelectCurrentField();
    ap.KeyDown(M::KeyInput{M::kLetter, QChar(u'p'), false, false, false});
    EXPECT_EQ(ap.Text(), QStringLiteral("09:05 pm"));
    // The am/pm field has two values, so Up simply changes to the other half of the day and leaves
    // 09:05 as shown.
    ap.KeyDown(key(M::kUp));
    EXPECT_EQ(ap.Text(), QStringLiteral("09:05 am"));
    ap.SetCurrentField(1);
    ap.SelectCurrentField();
    // 1 waits for a second digit because 10 to 12 are still possible. The half of the day is kept,
    // so 12 is stored as hour 0.
    ap.KeyDown(digitKey('1'));
    ap.KeyDown(digitKey('2')); // 12 before noon is midnight
    EXPECT_EQ(ap.Text(), QStringLiteral("12:05 am"));
}

TEST(DTPickerModel, MonthNamesByLetter)
{
    DatePicker p(D(2014, 1, 31), QStringLiteral("dd mmm yyyy"));
    p.m.SetCurrentField(2);
    p.m.SelectCurrentField();
    p.m.KeyDown(M::KeyInput{M::kLetter, QChar(u'M'), false, false, false});
    EXPECT_EQ(p.m.Text(), QStringLiteral("31 mar 2014")) << "the first month with 31 days after January";
    // The same letter searches on from the month now shown: after março the next one starting with
    // m is maio, also with 31 days, so the day is kept. The capital letter matches the lower-case
    // names.
    p.m.KeyDown(M::KeyInput{M::kLetter, QChar(u'M'), false, false, false});
    EXPECT_EQ(p.m.Text(), QStringLiteral("31 mai 2014"));
}

TEST(DTPickerModel, LongDateFormatKeepsItsQuotedWords)
{
    M m;
    m.SetUnboundDataType(uxDTEdtDate);
    m.SetDateFormat(dfLong);
    m.StoreDateTime(D(2014, 3, 10));
    EXPECT_EQ(m.Text(), QStringLiteral("segunda-feira, 10 de março de 2014"));
    // Fields: day name, day, month name, year.
    const TuxDTFieldLocation month = m.LocateField(3, m.Value());
    EXPECT_EQ(month.token, QStringLiteral("mmmm"));
    EXPECT_EQ(month.start, 21);
    EXPECT_EQ(month.length, 5);
    // The day is field 2 here because the day name comes first. Stepping it must also renew the
    // day name, from segunda-feira to terça-feira.
    m.SetCurrentField(2);
    m.SelectCurrentField();
    m.KeyDown(key(M::kUp));
    EXPECT_EQ(m.Text(), QStringLiteral("terça-feira, 11 de março de 2014"));
}
