#pragma once
// Dates, times and numbers typed by a user, read tolerantly with the program's
// format settings: blanks anywhere between the parts, three-letter month names
// for numbers, two-digit years placed by an epoch, AM/PM markers. Dates and
// times are the platform's date-time numbers (days since 30/12/1899, the
// fraction the time of day). Positions are 1-based; carets count characters
// before the caret. Nothing here raises: readers answer false or 0.
#include <QString>

constexpr int uxDefaultEpoch = 1950;

// Part of a date or time text under the caret.
enum TuxDateTimePart { uxdpDay = 0, uxdpMonth = 1, uxdpYear = 2, uxdpHour = 3, uxdpMinute = 4, uxdpSecond = 5, uxdpAmPm = 6 };

// One date at `position`; the position ends after the date and the blanks after it.
bool uxScanDate(const QString &text, int &position, double &date, int epoch);
// One time at `position`; the position ends after the time and the blanks after it.
bool uxScanTime(const QString &text, int &position, double &time);

// A date read from the start (what follows is not examined), epoch 1950 or the caller's.
bool uxTextToDate(const QString &text, double &date);
bool uxTextToDateEpoch(const QString &text, double &date, int epoch);
bool uxIsDateText(const QString &text);     // a date that takes the whole text
bool uxIsTimeText(const QString &text);     // a time that takes the whole text
bool uxIsDateTimeText(const QString &text); // a date and a time that take the whole text
double uxTextToDateTime(const QString &text); // 0 unless the whole text is a date and a time
double uxDateOfText(const QString &text);     // the date at the start, 0 when none
double uxTimeOfText(const QString &text);     // 0 unless the whole text is a time

// Digits only, the first may be "-" in a longer text; the empty text is true.
bool uxIsIntegerText(const QString &text);
// Empty, or a number with the decimal separator (no thousands, no currency).
bool uxIsFloatText(const QString &text);
// Displayed number text back to a value: thousands separators, currency and
// blanks dropped, a leading "-" or "(" negative; a display format that shows
// negatives without a sign is recognised. An empty text is true and leaves the value.
bool uxFormattedTextToFloat(const QString &text, double &value, const QString &displayFormat);

int uxDateTimePartAt(int caret, const QString &text, bool timeOnly);
int uxTimePartAt(int caret, const QString &text);
