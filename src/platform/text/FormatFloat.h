#pragma once
// Number formatting and reading with the program's format settings: display
// formats of fields ("#,##0.00", "0.00;(0.00)", ...) and exact decimal text for
// money, which is an int64 of ten-thousandths and never passes through double.
#include <QString>
#include <cstdint>

struct FormatSettings;

namespace formatfloat {

// Formats by a display format of digit placeholders: "0" (always a digit), "#"
// (a digit when significant), "." (the decimal separator), "," anywhere in the
// integer part (thousands separators), quoted text and other characters as
// literals; up to three sections "positive;negative;zero". The negative section
// shows the absolute value (its own signs or brackets say it is negative); with
// one section a negative value gets "-". An empty format gives the shortest text.
QString formatFloat(const QString &format, double value, const FormatSettings &fs);
QString formatScaled(const QString &format, int64_t tenThousandths, const FormatSettings &fs);

// Plain texts as a field shows them with no display format: "-1234,5", "0".
QString scaledToText(int64_t tenThousandths, const FormatSettings &fs);
QString floatToText(double value, const FormatSettings &fs);

// Reads "[-]digits[<decimal>digits]" (blanks around allowed, no thousands
// separators) exactly into ten-thousandths, rounding half away from zero past
// the fourth decimal. False for anything else or an overflow.
bool textToScaled(const QString &text, int64_t &tenThousandths, const FormatSettings &fs);
// The same for a double (a "." is accepted as the decimal point only when the
// decimal separator is "."; exponents "1E5" are accepted).
bool textToFloat(const QString &text, double &value, const FormatSettings &fs);

} // namespace formatfloat
