/*
 * Free functions that cut, compare and rewrite strings without keeping state. uxNextToken and
 * uxScanToken read a text piece by piece: the caller keeps a 1-based position and passes it back
 * in for the next piece, and the code converts it to Qt's 0-based index at each access.
 * Comparisons fold ASCII letters only, so accented letters must match exactly.
 */
#include "controlsuite/Uxstr.h"

namespace {

QChar asciiUpper(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

QString asciiUpper(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = asciiUpper(c);
    return out;
}

} // namespace

QString uxFileBaseName(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

QString uxNextToken(const QString &text, const QString &delimiter, int &position)
{
    if (position <= 0)
        return QString();
    if (position > text.size()) {
        // A trailing delimiter yields one last empty token: "a;" returns "a" with position 3, then
        // an empty text with -1.
        position = -1;
        return QString();
    }
    const QString rest = text.mid(position - 1);
    qsizetype found = -1;
    qsizetype delimLength = delimiter.size();
    if (delimiter.size() == 1) {
        found = rest.indexOf(delimiter);
    } else if (!delimiter.isEmpty()) {
        // Upper-casing ASCII letters keeps the length, so an offset found in the folded copy is
        // valid in rest.
        const QString word = u' ' + asciiUpper(delimiter) + u' ';
        delimLength = word.size();
        found = asciiUpper(rest).indexOf(word);
    }
    if (found < 0) {
        position = -1;
        return rest;
    }
    position += int(found + delimLength);
    return rest.left(found);
}

void uxSplitToList(const QString &text, QChar delimiter, QStringList &list)
{
    // Empty text gives a list with one empty entry.
    list = text.split(delimiter);
}

void uxTrimTrailingSet(QString &text, const QString &set)
{
    while (!text.isEmpty() && set.contains(text.back()))
        text.chop(1);
}

QString uxReplaceChar(const QString &text, QChar from, QChar to)
{
    QString out = text;
    out.replace(from, to);
    return out;
}

QString uxReplaceCharByText(const QString &text, QChar from, const QString &replacement)
{
    QString out;
    for (QChar c : text) {
        if (c == from)
            out += replacement;
        else
            out += c;
    }
    return out;
}

bool uxTextEquals(const QString &a, const QString &b)
{
    return asciiUpper(a) == asciiUpper(b);
}

int uxCountChar(const QString &text, QChar c)
{
    return int(text.count(c));
}

QString uxScanToken(const QString &text, int &position, unsigned options, const QString &delimiters)
{
    if (position <= 0 || position > text.size())
        return QString();
    if (options & uxsoSkipBlanks) {
        while (position <= text.size() && (text[position - 1] == u' ' || text[position - 1] == u'\t'))
            ++position;
        if (position > text.size())
            return QString();
    }
    const int start = position;
    QString token;
    if ((options & uxsoQuoted) && text[start - 1] == u'"') {
        const qsizetype close = text.indexOf(u'"', start);
        if (close < 0) {
            token = text.mid(start - 1);
            position = int(text.size()) + 1;
        } else {
            // Being 1-based, start is already the index behind the opening quote, and the length
            // takes in both quotes: for "ab" in its quotes at position 1, close is 3, the length 4
            // and the next position 5.
            token = text.mid(start - 1, close - start + 2);
            position = int(close) + 2;
        }
        if (options & uxsoStripQuotes) {
            // Without a closing quote there is only the opening one to remove.
            if (token.size() >= 2 && token.back() == u'"')
                token = token.mid(1, token.size() - 2);
            else
                token.remove(0, 1);
        }
        return token;
    }
    int p = start;
    auto stops = [&](QChar c) {
        return c.unicode() < 32 || delimiters.contains(c) || (!(options & uxsoBlanksInToken) && c == u' ');
    };
    while (p <= text.size() && !stops(text[p - 1]))
        ++p;
    // Moving on by at least one character keeps a caller's loop from standing still.
    if (p == start)
        ++p; // a stopping character at the position is a token of its own
    token = text.mid(start - 1, p - start);
    position = p;
    // A leading double quote was handled above, so this concerns apostrophes. Such a token still
    // ends at a blank or delimiter as the options say, so its closing mark may not be part of it.
    if ((options & uxsoQuoted) && (options & uxsoStripQuotes) && !token.isEmpty()
        && (token.front() == u'\'' || token.front() == u'"')) {
        if (token.size() >= 2 && token.back() == token.front())
            token = token.mid(1, token.size() - 2);
        else
            token.remove(0, 1);
    }
    return token;
}

QString uxTextAfterChar(const QString &text, QChar c)
{
    const qsizetype i = text.indexOf(c);
    return i < 0 ? QString() : text.mid(i + 1);
}

QString uxTextBeforeChar(const QString &text, QChar c)
{
    const qsizetype i = text.indexOf(c);
    return i < 0 ? QString() : text.left(i);
}
