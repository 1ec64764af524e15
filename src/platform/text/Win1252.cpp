/*
 * Converts between Windows-1252 bytes and UTF-16 one unit at a time, so a text and its bytes have
 * the same length. Both directions share kHigh: toUnicode indexes it and fromUnicode searches it,
 * which keeps them inverse.
 */
#include "platform/text/Win1252.h"

#include <array>

namespace win1252 {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

int fromUnicode(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    // The index found gives the byte back: 0x201C stands at index 19, so the result is 0x80 + 19 =
    // 0x93. U+0081 is found here too, while U+0080 is not in the table and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch)
            return 0x80 + i;
    return -1;
}

QString decode(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(toUnicode(static_cast<unsigned char>(data[i])));
    return out;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

QByteArray encode(const QString &text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool good = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        int b = fromUnicode(text.at(i).unicode());
        if (b < 0) {
            good = false;
            b = '?';
        }
        out[i] = static_cast<char>(b);
    }
    if (ok)
        *ok = good;
    return out;
}

} // namespace win1252
