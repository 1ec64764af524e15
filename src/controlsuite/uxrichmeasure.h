#pragma once
// The rich-text family's arithmetic, kept apart from any window so that it can
// be checked case by case: lengths in the user's unit (inches or centimetres,
// 2.537 cm to the inch throughout the family) and twips, the paragraph record
// read from and written to a QTextBlockFormat, the find-and-replace state
// machine over a QTextDocument, the ruler's snapping, the printable rectangle,
// and the conversions of the page-setup, paragraph and tab dialogs.
//
// Rounding is to the nearest integer with halves to the even neighbour;
// integer division truncates toward zero.
#include <QList>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCursor>

#include "controlsuite/uxrichedit.h"

class QTextDocument;

constexpr double uxCmPerInch = 2.537;
constexpr int uxMaxTwips = 31680; // 22 inches

// Nearest integer, halves to the even neighbour.
long long uxRoundEven(double v);

// ---- units ----
// The shortest text of the number (the program's decimal separator) and the
// unit's suffix: " cm" or two apostrophes.
QString uxFormatMeasurement(TuxMeasurementUnits units, double value);
// The value moved to the grid of 1/step units, rounding up from one third of
// a step; step 0 is 20 for centimetres and 8 for inches.
QString uxFormatSnappedMeasurement(TuxMeasurementUnits units, int step, double value);
// The text without its suffix characters (space, apostrophe, C, M) as twips;
// EConvertError when the rest is no number.
int uxMeasurementToTwips(TuxMeasurementUnits units, const QString &text);
// Twips in the unit, to hundredths.
double uxTwipsToMeasurement(TuxMeasurementUnits units, int twips);
// Removes the suffix characters a length may carry.
QString uxTrimMeasurementSuffix(const QString &text);
// A number (not empty, not only the suffix) within +-22 inches.
bool uxIsValidMeasurement(TuxMeasurementUnits units, const QString &text);
// The text of a plain number with the program's decimal separator.
QString uxFloatToStr(double value);
// Reads a number written with the program's decimal separator; false when it is none.
bool uxTryStrToFloat(const QString &text, double &value);

// ---- paragraph ----
// The paragraph as the family exchanges it, in twips. The start indent is the
// first line's; the following lines start `offset` further right.
struct TuxParagraphFormat {
    enum Align { paLeft = 1, paRight = 2, paCenter = 3, paJustify = 4 };
    enum Mask : unsigned {
        pmAlignment = 1, pmNumbering = 2, pmOffset = 4, pmRightIndent = 8, pmStartIndent = 16,
        pmTabStops = 32, pmSpaceBefore = 64, pmSpaceAfter = 128, pmLineSpacing = 256,
    };
    bool bullet = false;
    int startIndent = 0, rightIndent = 0, offset = 0;
    int alignment = paLeft;
    QList<int> tabs; // at most 32
    int spaceBefore = 0, spaceAfter = 0;
    int lineSpacing = 0, lineSpacingRule = 0;
};
constexpr int uxMaxTabStops = 32;

// The paragraph record of a block (the bullet from its list).
TuxParagraphFormat uxParagraphFormatOf(const QTextBlock &block);
// Writes the masked parts of the record into a block format (the bullet is
// the caller's: it is a list, not a block property). Line-spacing rules 1 and
// 2 become rule 5 with 30 and 40, as the family stores them.
void uxApplyParagraphFormat(QTextBlockFormat &format, unsigned mask, const TuxParagraphFormat &para);
// The alignment of a text compared with the paragraph dialog's words.
int uxAlignmentOfText(const QString &text);

// ---- search ----
struct TuxSearchState {
    bool SearchWrapped = false;
    int SearchOrigin = 0;
    // Whether the first pass began at the origin itself (from a caret) rather
    // than one past it (from a selection): then a match at the origin was
    // already seen and ends the wrapped pass.
    bool OriginSeen = false;
    bool FirstPass = true;
    QString RecentSearchText;
    void Start(int selStart)
    {
        SearchWrapped = false;
        SearchOrigin = selStart;
        FirstPass = true;
    }
};
// One Find Next, Replace or Replace All over the document, moving `selection`.
// Answers false when no further match remains (the caller says so); the
// state is then reset to the selection.
bool uxFindOrReplace(QTextDocument *doc, QTextCursor &selection, TuxSearchState &state, const QString &findText,
                     unsigned options, bool replace, const QString &newText, bool replaceAll);
// The first match of `text` at or after `from`, or -1.
int uxSearchDocument(const QTextDocument *doc, const QString &text, int from, unsigned options);

// ---- ruler ----
enum TuxRulerMark { rmLeft = 0, rmFirstLine = 1, rmRight = 2 };
struct TuxRulerMarkPos {
    int Left = 0, Width = 11, MinValue = 0, MaxValue = 0;
};
// The pixels of one unit: the screen's dots per inch, per 2.537 for centimetres.
double uxPixelsPerUnit(TuxMeasurementUnits units, int screenDpi);
int uxPixelsToTwips(int pixels, int dpi);
int uxTwipsToPixels(int twips, int dpi);
// The `Left` the mark snaps to (the unit's grid: eighths of an inch, quarters
// of a centimetre), at most its MaxValue.
int uxSnappedMarkLeft(const TuxRulerMarkPos &mark, TuxMeasurementUnits units, int screenDpi);
// Snaps the dragged mark and keeps 48 pixels between the right mark and the others.
void uxConstrainMarks(TuxRulerMarkPos marks[3], TuxRulerMark dragged, TuxMeasurementUnits units, int screenDpi);
// Start indent and offset in twips from the left and first-line marks.
void uxIndentsOfMarks(const TuxRulerMarkPos marks[3], int screenDpi, int &startIndent, int &offset);

// ---- printing ----
// The printable rectangle in twips, relative to the printable area's origin:
// physical page W x H and printing offset X, Y in printer pixels. Every edge
// is kept inside the printable area, so the rectangle never turns inside out.
QRect uxPrintMarginRect(const TuxPrintMargins &margins, TuxMeasurementUnits units, int pageW, int pageH, int offsetX,
                        int offsetY, int dpiX, int dpiY);
// The paper of a printer-settings paper number (1 Letter, 5 Legal, 9 A4, ...);
// Letter for numbers it does not know.
QPageSize uxPageSizeOfPaper(int paper);
// The paper number of a page size; 0 when it has none.
int uxPaperOfPageSize(const QPageSize &size);

// ---- page setup ----
// A margin in thousandths of its unit (inches) or hundredths of a millimetre
// (centimetres), truncated after a tiny tolerance so that an unchanged value
// comes back unchanged.
int uxMarginToThousandths(double value);
double uxMarginFromThousandths(int value);

// ---- paragraph dialog ----
struct TuxParagraphDialogTexts {
    QString Left, FirstLine, Right, Before, After, Within;
};
TuxParagraphDialogTexts uxParagraphDialogTexts(TuxMeasurementUnits units, const TuxParagraphFormat &para);
// Offset and start indent from the Left and First line texts (EConvertError
// when one is no number).
void uxIndentsOfDialog(TuxMeasurementUnits units, const QString &left, const QString &firstLine, int &offset,
                       int &startIndent);
// The line spacing of the "At"/"Multiple" text for the rule (5 = multiple).
int uxLineSpacingOfDialog(TuxMeasurementUnits units, int rule, const QString &within);
// What choosing a line-spacing rule puts in the "At" field.
QString uxLineSpacingProposal(TuxMeasurementUnits units, int rule);

// ---- tab dialog ----
// Set: the list with the typed position inserted in ascending order; false
// (list unchanged) when the text is empty, no number, outside 0..22 inches or
// already listed.
bool uxTabListSet(TuxMeasurementUnits units, QStringList &list, const QString &text);
// The first 32 entries in twips.
QList<int> uxTabListTwips(TuxMeasurementUnits units, const QStringList &list);
