#include "controlsuite/uxrtftext.h"

#include <vector>

#include "platform/text/Win1252.h"

bool uxIsRtfText(const QByteArray &data)
{
    return data.startsWith("{\\rtf");
}

QString uxRtfToText(const QByteArray &data)
{
    if (!uxIsRtfText(data))
        return win1252::decode(data);
    struct Group {
        bool skip = false;
        int uc = 1; // fallback characters after a \u escape
    };
    std::vector<Group> stack{Group{}};
    QString out;
    int pendingSkip = 0;
    const int n = int(data.size());
    auto put = [&](const QString &s) {
        if (stack.back().skip)
            return;
        out += s;
    };
    int i = 0;
    while (i < n) {
        const char c = data[i];
        if (c == '{') {
            stack.push_back(stack.back());
            ++i;
            if (i + 1 < n && data[i] == '\\' && data[i + 1] == '*')
                stack.back().skip = true;
            continue;
        }
        if (c == '}') {
            if (stack.size() > 1)
                stack.pop_back();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (pendingSkip > 0)
                --pendingSkip;
            else
                put(QString(win1252::toUnicode(static_cast<unsigned char>(c))));
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n)
            break;
        const char s = data[i];
        if (s == '\\' || s == '{' || s == '}') {
            if (pendingSkip > 0)
                --pendingSkip;
            else
                put(QString(QChar(s)));
            ++i;
            continue;
        }
        if (s == '\'') {
            const int v = i + 2 < n ? data.mid(i + 1, 2).toInt(nullptr, 16) : 0;
            i += 3;
            if (pendingSkip > 0)
                --pendingSkip;
            else
                put(QString(win1252::toUnicode(static_cast<unsigned char>(v))));
            continue;
        }
        if (s == '~') {
            put(QStringLiteral("\u00A0"));
            ++i;
            continue;
        }
        if (s == '*') {
            stack.back().skip = true;
            ++i;
            continue;
        }
        if (!((s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z'))) {
            ++i; // other control symbols (\-, \_, \:) give nothing
            continue;
        }
        int start = i;
        while (i < n && ((data[i] >= 'a' && data[i] <= 'z') || (data[i] >= 'A' && data[i] <= 'Z')))
            ++i;
        const QByteArray word = data.mid(start, i - start);
        bool hasNum = false;
        int num = 0;
        if (i < n && (data[i] == '-' || (data[i] >= '0' && data[i] <= '9'))) {
            start = i;
            ++i;
            while (i < n && data[i] >= '0' && data[i] <= '9')
                ++i;
            num = data.mid(start, i - start).toInt();
            hasNum = true;
        }
        if (i < n && data[i] == ' ')
            ++i; // the delimiter belongs to the word
        pendingSkip = 0;
        if (word == "par" || word == "line")
            put(QStringLiteral("\r\n"));
        else if (word == "tab")
            put(QStringLiteral("\t"));
        else if (word == "uc" && hasNum)
            stack.back().uc = num;
        else if (word == "u" && hasNum) {
            put(QString(QChar(char16_t(num < 0 ? num + 65536 : num))));
            pendingSkip = stack.back().uc;
        } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
                   word == "pict" || word == "object" || word == "header" || word == "footer" ||
                   word == "listtable" || word == "listoverridetable")
            stack.back().skip = true;
    }
    // A last paragraph mark ends the text, it does not add an empty line.
    while (out.endsWith(QStringLiteral("\r\n")))
        out.chop(2);
    return out;
}
