#pragma once
// Windows-1252, the code page of every text file the program reads or writes
// (delivery file, import files, receipt, settings). Texts are converted only at
// the file's edge; inside the program everything is QString.
#include <QByteArray>
#include <QString>

namespace win1252 {

// Every byte maps to one character; the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, as the code page's usual mapping does, so any byte string survives
// decode + encode.
QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);

// Characters outside the code page become '?' and clear *ok when given.
QByteArray encode(const QString &text, bool *ok = nullptr);

// The character of one byte, and the byte of one character (-1 when none).
char16_t toUnicode(unsigned char byte);
int fromUnicode(char16_t ch);

} // namespace win1252
