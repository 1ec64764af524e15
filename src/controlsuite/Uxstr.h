#pragma once
// The suite's string routines: tokens of its ';'- and tab-separated list
// entries, comparisons, counts and replacements. Positions are 1-based, as in
// the list formats the suite reads.
#include <QString>
#include <QStringList>

// The file name without its folder, up to its first "."; empty when it has none.
QString uxFileBaseName(const QString &path);

// The text from `position` up to the next delimiter. A one-character delimiter
// is searched as it is; a longer one as a word with blanks around it, without
// regard to case ("a AND b" with "and" gives "a"). The position moves past the
// delimiter, or becomes -1 when the text ends; 0 or below yields an empty token.
QString uxNextToken(const QString &text, const QString &delimiter, int &position);

// Clears the list and adds every piece between delimiters, empty ones included.
void uxSplitToList(const QString &text, QChar delimiter, QStringList &list);

// Removes trailing characters that belong to `set`.
void uxTrimTrailingSet(QString &text, const QString &set);

QString uxReplaceChar(const QString &text, QChar from, QChar to);
// Every occurrence of the character replaced by the text (which may contain it).
QString uxReplaceCharByText(const QString &text, QChar from, const QString &replacement);

// Equal after upper-casing ASCII letters.
bool uxTextEquals(const QString &a, const QString &b);
int uxCountChar(const QString &text, QChar c);

enum TuxScanOption : unsigned {
    uxsoSkipBlanks = 1,   // skip leading blanks and tabs
    uxsoQuoted = 2,       // a token beginning with '"' runs to the next '"'
    uxsoStripQuotes = 4,  // with uxsoQuoted: the quotes are removed
    uxsoBlanksInToken = 8 // an unquoted token stops only at control and delimiter characters
};
// One token at `position` (see TuxScanOption); the position moves past it.
QString uxScanToken(const QString &text, int &position, unsigned options, const QString &delimiters);

// The text after / before the first occurrence of the character; empty when absent.
QString uxTextAfterChar(const QString &text, QChar c);
QString uxTextBeforeChar(const QString &text, QChar c);
