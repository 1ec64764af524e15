/*
 * Pins the exact values of the text conversions: Windows-1252 bytes to and from Unicode, the
 * program's fixed number and date formats, and dates held as a count of days. The conversions are
 * checked in both directions, so a change to one side alone shows up.
 */
#include <gtest/gtest.h>

#include "platform/text/DateTimeValue.h"
#include "platform/text/FormatSettings.h"
#include "platform/text/Win1252.h"

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = win1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    // Starts at the opposite of the expected value, so the check proves that encode() set it.
    bool ok = false;
    EXPECT_EQ(win1252::encode(text, &ok), all);
    EXPECT_TRUE(ok);
}

TEST(Win1252, KnownCharacters)
{
    // Bytes such as 0x81 that Windows-1252 leaves undefined map to the code point of the same
    // number, which lets all 256 round-trip.
    struct Case { unsigned char byte; char16_t ch; } cases[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x9D, 0x009D}, {0x93, 0x201C}, {0x9F, 0x0178}, {0xE7, 0x00E7}, {0xC3, 0x00C3}, {'A', u'A'},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(win1252::toUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(win1252::fromUnicode(c.ch), c.byte) << int(c.byte);
    }
    EXPECT_EQ(win1252::encode(QStringLiteral("Declaração ÇÃO")), QByteArray("Declara\xe7\xe3o \xc7\xc3O"));
}

TEST(Win1252, UnmappableBecomesQuestionMark)
{
    bool ok = true;
    EXPECT_EQ(win1252::encode(QStringLiteral("a\u4e2db"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
}

TEST(FormatSettings, ForcedValuesWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FormatSettings &fs = FormatSettings::global();
    // Wrong values go in first, so the checks fail unless forceProgramValues() overwrites them.
    fs.DecimalSeparator = u'.';
    fs.ShortDateFormat = QStringLiteral("m/d/yy");
    fs.forceProgramValues();
    EXPECT_EQ(fs.DateSeparator, u'/');
    EXPECT_EQ(fs.ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(fs.ShortTimeFormat, QStringLiteral("hh:nn"));
    EXPECT_EQ(fs.LongTimeFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(fs.DecimalSeparator, u',');
    EXPECT_EQ(fs.ThousandSeparator, u'.');
    EXPECT_EQ(fs.ShortMonthNames.size(), 12);
    EXPECT_EQ(fs.LongMonthNames.at(2), QStringLiteral("março"));
}

TEST(DateTimeValue, ZeroDateAndFractions)
{
    // Day 0 is 30 December 1899 and the fraction is the part of the day gone by: noon on the day
    // before 41640 is 41639.5.
    EXPECT_EQ(datetimevalue::fromDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(datetimevalue::fromDate(QDate(2014, 1, 1)), 41640.0);
    EXPECT_EQ(datetimevalue::toDate(41640.0), QDate(2014, 1, 1));
    const QDateTime noon(QDate(2013, 12, 31), QTime(12, 0));
    EXPECT_DOUBLE_EQ(datetimevalue::fromDateTime(noon), 41639.5);
    EXPECT_EQ(datetimevalue::toDateTime(41639.5), noon);
}
