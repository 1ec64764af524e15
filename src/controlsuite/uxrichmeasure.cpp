/*
 * Converts lengths between what the user types, twips, document pixels and device pixels, and
 * builds the paragraph, search, ruler, print and tab logic on those conversions. Twips are the
 * common form: typed text loses its suffix, is parsed and rounded to twips, and goes back through
 * the snapping formatter. Reading and writing a block format are a matched pair, joined by two
 * custom text properties that carry the exact line-spacing rule and value. Nothing here keeps
 * changing state of its own; a search that spans several calls lives in the caller's
 * TuxSearchState and cursor. Number texts depend on the global FormatSettings, so formatting and
 * parsing must run under the same settings to agree.
 */
#include "controlsuite/uxrichmeasure.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cmath>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxstr.h"
#include "controlsuite/uxSystem.h"
#include "platform/text/FormatFloat.h"
#include "platform/text/FormatSettings.h"

namespace {

// Document lengths are pixels at 96 per inch, as the RTF codec keeps them.
constexpr double kTwipsPerPixel = 15.0;
// The exact rule and value of a paragraph's line spacing, which Qt's line
// height alone cannot tell apart (rule 1 and rule 5 with 30 look the same).
constexpr int kLineSpacingRuleProperty = QTextFormat::UserProperty + 0x4701;
constexpr int kLineSpacingProperty = QTextFormat::UserProperty + 0x4702;

const QString &suffixSet()
{
    static const QString set = QStringLiteral(" 'CMcm");
    return set;
}

// Rounds to a whole twip, so 48 px gives 720; toPixels divides without rounding, so a whole twip
// count survives the trip out and back.
int toTwips(double px)
{
    return int(uxRoundEven(px * kTwipsPerPixel));
}

double toPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

} // namespace

long long uxRoundEven(double v)
{
    return std::llrint(v); // the default rounding mode: halves to even
}

QString uxFloatToStr(double value)
{
    return formatfloat::floatToText(value, FormatSettings::global());
}

bool uxTryStrToFloat(const QString &text, double &value)
{
    // Blank text is refused before the parser sees it, and infinities and NaN after it, so a true
    // result means a finite number that can go into the arithmetic.
    return !text.trimmed().isEmpty() && formatfloat::textToFloat(text, value, FormatSettings::global()) &&
           std::isfinite(value);
}

QString uxFormatMeasurement(TuxMeasurementUnits units, double value)
{
    return uxFloatToStr(value) + (units == muCentimeters ? QStringLiteral(" cm") : QStringLiteral("''"));
}

QString uxFormatSnappedMeasurement(TuxMeasurementUnits units, int step, double value)
{
    // Step 0 picks the unit's own grid. Any other step has to lie in 1..1000, because 1000 / step
    // is an integer divisor below and must not become zero.
    if (step == 0)
        step = units == muCentimeters ? 20 : 8;
    // Two thirds of a step are added before truncating, so a value moves up once it is a third of
    // a step past a grid line. With step 8, 0.29 becomes 373 thousandths and falls to 0.25, while
    // 0.3 becomes 383 and falls to 0.375.
    const double third = 1.0 / (1.5 * step);
    long long v = uxRoundEven(1000.0 * (value >= 0 ? value + third : value - third));
    // The remainder takes the sign of v, so negative values truncate toward zero and, with the
    // subtraction above, mirror the positive ones.
    v -= v % (1000 / step);
    return uxFormatMeasurement(units, v / 1000.0);
}

QString uxTrimMeasurementSuffix(const QString &text)
{
    QString s = text;
    uxTrimTrailingSet(s, suffixSet());
    return s;
}

int uxMeasurementToTwips(TuxMeasurementUnits units, const QString &text)
{
    const QString s = uxTrimMeasurementSuffix(text);
    double v = 0;
    // The message quotes the text after trimming, without the unit the user may have typed.
    if (!uxTryStrToFloat(s, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    // One inch is 1440 twips, and centimetres are brought to inches with the family's factor: "1
    // cm" gives 1440 / 2.537 = 567.6, rounded to 568.
    double twips = v * 1440.0;
    if (units == muCentimeters)
        twips /= uxCmPerInch;
    // Checked before the cast, since converting a double outside the range of int is undefined;
    // 2e9 lies just below that limit.
    if (std::fabs(twips) > 2e9)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return int(uxRoundEven(twips));
}

double uxTwipsToMeasurement(TuxMeasurementUnits units, int twips)
{
    // The hundredths make this lossy: 100 twips read as 0.07 inches, which convert back to 101.
    // Keep the twips where the exact length matters instead of going through the shown value.
    const double inches = twips / 1440.0;
    if (units == muCentimeters)
        return uxRoundEven(inches * uxCmPerInch * 100.0) / 100.0;
    return uxRoundEven(inches * 100.0) / 100.0;
}

bool uxIsValidMeasurement(TuxMeasurementUnits units, const QString &text)
{
    // An empty text (or only the suffix) is no length, although the number
    // test lets it through: refused here, not as an error after OK.
    const QString s = uxTrimMeasurementSuffix(text).trimmed();
    if (s.isEmpty() || !uxIsFloatText(s))
        return false;
    // The conversion throws for unreadable or huge numbers; here both simply count as invalid. The
    // limits are inclusive, so exactly 22 inches (31680 twips) passes.
    try {
        const int t = uxMeasurementToTwips(units, s);
        return t >= -uxMaxTwips && t <= uxMaxTwips;
    } catch (const EConvertError &) {
        return false;
    }
}

// ---- paragraph ----

TuxParagraphFormat uxParagraphFormatOf(const QTextBlock &block)
{
    TuxParagraphFormat p;
    const QTextBlockFormat bf = block.blockFormat();
    const int left = toTwips(bf.leftMargin());
    const int first = toTwips(bf.textIndent());
    // Qt's left margin places the following lines and its text indent shifts the first one,
    // whereas the record holds the first line's position and the distance to the rest. A margin of
    // 48 px with an indent of -24 px gives 720 and -360 twips, hence offset 360 and start indent
    // 360.
    p.offset = -first;
    p.startIndent = left + first;
    p.rightIndent = toTwips(bf.rightMargin());
    p.spaceBefore = toTwips(bf.topMargin());
    p.spaceAfter = toTwips(bf.bottomMargin());
    // Only the positions are kept, up to the limit; a tab's type is dropped, and
    // uxApplyParagraphFormat writes them all back as left tabs.
    for (const QTextOption::Tab &t : bf.tabPositions())
        if (p.tabs.size() < uxMaxTabStops)
            p.tabs << toTwips(t.position);
    switch (bf.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight: p.alignment = TuxParagraphFormat::paRight; break;
    case Qt::AlignHCenter: p.alignment = TuxParagraphFormat::paCenter; break;
    case Qt::AlignJustify: p.alignment = TuxParagraphFormat::paJustify; break;
    default: p.alignment = TuxParagraphFormat::paLeft; break;
    }
    // The stored pair wins over Qt's line height because it is exact. The line height is
    // interpreted only for blocks that uxApplyParagraphFormat has not given a spacing.
    if (bf.hasProperty(kLineSpacingRuleProperty)) {
        p.lineSpacingRule = bf.intProperty(kLineSpacingRuleProperty);
        p.lineSpacing = bf.intProperty(kLineSpacingProperty);
    } else {
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            p.lineSpacingRule = 5;
            // Rule 5 counts in twentieths of a line and Qt in percent, so 150 percent becomes 30.
            p.lineSpacing = int(uxRoundEven(bf.lineHeight() / 5.0));
            break;
        case QTextBlockFormat::MinimumHeight:
            p.lineSpacingRule = 3;
            p.lineSpacing = toTwips(bf.lineHeight());
            break;
        case QTextBlockFormat::FixedHeight:
            p.lineSpacingRule = 4;
            p.lineSpacing = toTwips(bf.lineHeight());
            break;
        // Single spacing, and any height type without a rule here, leaves rule and value at 0.
        default: break;
        }
    }
    // Only the three symbol styles count as a bullet; a block in a numbered list reports false.
    if (QTextList *l = block.textList())
        p.bullet = l->format().style() == QTextListFormat::ListDisc || l->format().style() == QTextListFormat::ListCircle ||
                   l->format().style() == QTextListFormat::ListSquare;
    return p;
}

void uxApplyParagraphFormat(QTextBlockFormat &bf, unsigned mask, const TuxParagraphFormat &para)
{
    using P = TuxParagraphFormat;
    // Both Qt values depend on both record fields, so a change to one field has to rewrite the
    // pair. The field that is not in the mask is first recovered from the block. With start and
    // offset both 360, setting only the start to 720 gives a margin of 1080 twips (72 px) and
    // keeps the indent at -360 (-24 px).
    if (mask & (P::pmStartIndent | P::pmOffset)) {
        // Qt keeps the following lines' indent and the first line's shift.
        const int oldFirst = toTwips(bf.textIndent());
        const int oldOffset = -oldFirst;
        const int oldStart = toTwips(bf.leftMargin()) + oldFirst;
        const int start = (mask & P::pmStartIndent) ? para.startIndent : oldStart;
        const int offset = (mask & P::pmOffset) ? para.offset : oldOffset;
        bf.setLeftMargin(toPixels(start + offset));
        bf.setTextIndent(toPixels(-offset));
    }
    if (mask & P::pmRightIndent)
        bf.setRightMargin(toPixels(para.rightIndent));
    if (mask & P::pmSpaceBefore)
        bf.setTopMargin(toPixels(para.spaceBefore));
    if (mask & P::pmSpaceAfter)
        bf.setBottomMargin(toPixels(para.spaceAfter));
    if (mask & P::pmAlignment) {
        Qt::Alignment a = Qt::AlignLeft;
        switch (para.alignment) {
        case P::paRight: a = Qt::AlignRight; break;
        case P::paCenter: a = Qt::AlignHCenter; break;
        case P::paJustify: a = Qt::AlignJustify; break;
        default: break;
        }
        bf.setAlignment(a);
    }
    // The whole list is replaced, so an empty one in the record removes the block's existing
    // stops.
    if (mask & P::pmTabStops) {
        QList<QTextOption::Tab> tabs;
        for (int i = 0; i < para.tabs.size() && i < uxMaxTabStops; ++i)
            tabs << QTextOption::Tab(toPixels(para.tabs[i]), QTextOption::LeftTab);
        bf.setTabPositions(tabs);
    }
    if (mask & P::pmLineSpacing) {
        int rule = para.lineSpacingRule;
        int value = para.lineSpacing;
        if (rule == 1 || rule == 2) {
            value = rule == 1 ? 30 : 40;
            rule = 5;
        }
        // The pair is stored after the mapping of rules 1 and 2, so reading the block back yields
        // rule 5 for them. It must be written together with the line height below: the reader
        // trusts the pair, the layout the height.
        bf.setProperty(kLineSpacingRuleProperty, rule);
        bf.setProperty(kLineSpacingProperty, value);
        switch (rule) {
        case 3: bf.setLineHeight(toPixels(value), QTextBlockFormat::MinimumHeight); break;
        case 4: bf.setLineHeight(toPixels(value), QTextBlockFormat::FixedHeight); break;
        case 5: bf.setLineHeight(value * 5.0, QTextBlockFormat::ProportionalHeight); break;
        // Rule 0 or an unknown rule is laid out as single spacing, though the properties keep its
        // number.
        default: bf.setLineHeight(0, QTextBlockFormat::SingleHeight); break;
        }
    }
}

int uxAlignmentOfText(const QString &text)
{
    const TuxRichEditParagraphDlg *d = uxDefaultIntl()->RichEdit()->ParagraphDialog();
    if (text == d->AlignLeft())
        return TuxParagraphFormat::paLeft;
    if (text == d->AlignRight())
        return TuxParagraphFormat::paRight;
    if (text == d->AlignJustify())
        return TuxParagraphFormat::paJustify;
    // Centre is also the answer for a text that matches none of the dialog's words.
    return TuxParagraphFormat::paCenter;
}

// ---- search ----

int uxSearchDocument(const QTextDocument *doc, const QString &text, int from, unsigned options)
{
    if (text.isEmpty())
        return -1;
    QTextDocument::FindFlags flags;
    if (options & soWholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (options & soMatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    // The character count includes the final paragraph separator, so the last valid cursor
    // position is one less. A start past it finds nothing, while a negative one is raised to 0
    // below.
    const int last = doc->characterCount() - 1;
    if (from > last)
        return -1;
    // QTextCursor needs a non-const document, but this cursor is only positioned, never used to
    // edit. Having no selection, it makes the search begin exactly at its position, so a match
    // right there is found.
    QTextCursor c(const_cast<QTextDocument *>(doc));
    c.setPosition(qBound(0, from, last));
    const QTextCursor found = doc->find(text, c, flags);
    return found.isNull() ? -1 : found.selectionStart();
}

bool uxFindOrReplace(QTextDocument *doc, QTextCursor &sel, TuxSearchState &st, const QString &findText,
                     unsigned options, bool replace, const QString &newText, bool replaceAll)
{
    const int findLen = int(findText.size());
    // After wrapping, a match counts only before the point where the search
    // began (or at it, when the first pass started one past it).
    auto beyondOrigin = [&](int pos) { return st.OriginSeen ? pos >= st.SearchOrigin : pos > st.SearchOrigin; };
    // Each pass replaces the selected match if asked to, then selects the next one. Find and
    // Replace leave after one pass; Replace All goes round until no match is left, the selection
    // made at the end of one pass being what the next one replaces.
    for (;;) {
        bool replaced = false;
        if (replace && sel.hasSelection()) {
            // The selection may be anything the user marked, so it is replaced only when searching
            // from its start finds a match right there and its length fits. Otherwise this pass
            // merely moves to the next match.
            const int at = uxSearchDocument(doc, findText, sel.selectionStart(), options);
            if (at == sel.selectionStart() && sel.selectionEnd() - sel.selectionStart() == findLen) {
                // Once wrapped, replacements happen ahead of the origin and shift it. With the
                // origin at 20, replacing a 3-letter word by a 5-letter one moves it to 22;
                // without this the pass would stop too early or run too far.
                if (st.SearchWrapped)
                    st.SearchOrigin += int(newText.size()) - findLen;
                // Inserting replaces the selection and leaves the caret behind the new text, so
                // the search goes on after it and does not match inside the replacement.
                sel.insertText(newText);
                replaced = true;
            }
        }
        // From the caret itself when nothing is selected (or the match was
        // just replaced), so that a match right there is not skipped.
        const int from = (sel.hasSelection() && !replaced) ? sel.selectionStart() + 1 : sel.position();
        // Start leaves OriginSeen as it was, so it is worked out again on the first pass after
        // every reset, before beyondOrigin is first used.
        if (st.FirstPass) {
            st.FirstPass = false;
            st.OriginSeen = from == st.SearchOrigin;
        }
        int next = uxSearchDocument(doc, findText, from, options);
        // In the wrapped part, reaching the origin means the whole document has been covered.
        if (st.SearchWrapped && next >= 0 && beyondOrigin(next))
            next = -1;
        const int selStart = sel.selectionStart();
        // The search wraps only once, and not when the selection starts at 0, since nothing lies
        // before it.
        if (!st.SearchWrapped && next == -1 && selStart > 0) {
            const int b = uxSearchDocument(doc, findText, 0, options);
            st.SearchWrapped = true;
            next = (b >= 0 && !beyondOrigin(b)) ? b : -1;
        }
        if (next == -1) {
            // Resetting here lets the next call begin a fresh round from the current selection
            // instead of continuing the finished one.
            st.Start(sel.selectionStart());
            return false;
        }
        sel.setPosition(next);
        sel.setPosition(next + findLen, QTextCursor::KeepAnchor);
        if (!replaceAll)
            return true;
    }
}

// ---- ruler ----

double uxPixelsPerUnit(TuxMeasurementUnits units, int screenDpi)
{
    return units == muCentimeters ? screenDpi / uxCmPerInch : double(screenDpi);
}

int uxPixelsToTwips(int pixels, int dpi)
{
    // The floating constant keeps the product out of integer overflow; dpi must not be zero. At 96
    // dpi, 12 pixels are 180 twips.
    return int(uxRoundEven(pixels * 1440.0 / dpi));
}

int uxTwipsToPixels(int twips, int dpi)
{
    return int(uxRoundEven(twips * double(dpi) / 1440.0));
}

int uxSnappedMarkLeft(const TuxRulerMarkPos &mark, TuxMeasurementUnits units, int screenDpi)
{
    const double ppu = uxPixelsPerUnit(units, screenDpi);
    const int d = units == muCentimeters ? 4 : 8;
    // The middle of the mark is snapped, not its left edge, and always down to the grid line
    // below. In inches at 96 dpi, Left 50 has centre 55, or 573 thousandths; that falls to 500,
    // and the result is 48 + 1 = 49.
    const int centre = mark.Left + mark.Width / 2;
    long long v = uxRoundEven(1000.0 * centre / ppu);
    v -= v % (1000 / d);
    const int left = int(uxRoundEven(ppu * (v / 1000.0) + 1));
    // A MaxValue of 0 stands for no limit.
    return mark.MaxValue != 0 ? qMin(left, mark.MaxValue) : left;
}

void uxConstrainMarks(TuxRulerMarkPos marks[3], TuxRulerMark dragged, TuxMeasurementUnits units, int screenDpi)
{
    // All three snapped positions are needed for the comparison, but only the dragged mark is
    // written. Its neighbours count where they would snap to, not where they stand.
    const int l = uxSnappedMarkLeft(marks[rmLeft], units, screenDpi);
    const int f = uxSnappedMarkLeft(marks[rmFirstLine], units, screenDpi);
    const int r = uxSnappedMarkLeft(marks[rmRight], units, screenDpi);
    switch (dragged) {
    case rmLeft: marks[rmLeft].Left = qMin(l, r - 48); break;
    case rmFirstLine: marks[rmFirstLine].Left = qMin(f, r - 48); break;
    // The right mark is held off the further of the two others: with those at 49 and 97 it cannot
    // go below 145, even if that is off the grid.
    case rmRight: marks[rmRight].Left = r < qMax(l, f) + 48 ? qMax(l, f) + 48 : r; break;
    }
}

void uxIndentsOfMarks(const TuxRulerMarkPos marks[3], int screenDpi, int &startIndent, int &offset)
{
    // Each mark is measured from its own MinValue, which serves as its zero. A left mark at 720
    // twips and a first-line mark at 360 give start indent 360 and offset 720 - 360 = 360.
    const int lt = uxPixelsToTwips(marks[rmLeft].Left - marks[rmLeft].MinValue, screenDpi);
    const int ft = uxPixelsToTwips(marks[rmFirstLine].Left - marks[rmFirstLine].MinValue, screenDpi);
    startIndent = ft;
    offset = lt + qMin(-ft, lt);
}

// ---- printing ----

QRect uxPrintMarginRect(const TuxPrintMargins &m, TuxMeasurementUnits units, int pageW, int pageH, int offsetX,
                        int offsetY, int dpiX, int dpiY)
{
    // The margin goes through its text form so that it gets the same parsing and rounding as a
    // typed length; the same EConvertError can come out of here.
    auto tw = [units](double v) { return uxMeasurementToTwips(units, uxFloatToStr(v)); };
    auto tx = [dpiX](int p) { return int(uxRoundEven(p * 1440.0 / dpiX)); };
    auto ty = [dpiY](int p) { return int(uxRoundEven(p * 1440.0 / dpiY)); };
    const int w = tx(pageW), h = ty(pageH), x = tx(offsetX), y = ty(offsetY);
    // The offset is taken off both sides, so the printable width is w - 2x. With a page 12240
    // twips wide, an offset of 240 and 1-inch margins, left is 1440 - 240 = 1200 and right 12240 -
    // 1440 - 240 = 10560. Margins that overlap give a width of 0, since right is never less than
    // left.
    const int left = qMin(qMax(0, tw(m.Left) - x), w - 2 * x);
    const int right = qMin(qMax(left, w - tw(m.Right) - x), w - 2 * x);
    // The top is limited as the left is, so that it never passes the bottom.
    const int top = qMin(qMax(0, tw(m.Top) - y), h - 2 * y);
    const int bottom = qMin(qMax(top, h - tw(m.Bottom) - y), h - 2 * y);
    return QRect(left, top, right - left, bottom - top);
}

namespace {
struct PaperEntry {
    int number;
    QPageSize::PageSizeId id;
};
// Each number and each size occurs once, which lets the two lookups below undo each other; keep
// that when adding a paper.
const PaperEntry kPapers[] = {
    {1, QPageSize::Letter},  {3, QPageSize::Tabloid}, {4, QPageSize::Ledger},     {5, QPageSize::Legal},
    {7, QPageSize::Executive}, {8, QPageSize::A3},    {9, QPageSize::A4},         {11, QPageSize::A5},
    {12, QPageSize::B4},     {13, QPageSize::B5},     {20, QPageSize::Envelope10}, {27, QPageSize::EnvelopeDL},
};
} // namespace

QPageSize uxPageSizeOfPaper(int paper)
{
    for (const PaperEntry &e : kPapers)
        if (e.number == paper)
            return QPageSize(e.id);
    return QPageSize(QPageSize::Letter);
}

int uxPaperOfPageSize(const QPageSize &size)
{
    for (const PaperEntry &e : kPapers)
        if (e.id == size.id())
            return e.number;
    // Passing this 0 back to uxPageSizeOfPaper yields Letter, so callers that must keep an
    // unlisted size have to test for it.
    return 0;
}

// ---- page setup ----

int uxMarginToThousandths(double value)
{
    // 1.234 is 1233.9999... in binary: without the tolerance it would come
    // back as 1.233 after an unchanged OK.
    return int(std::trunc(value * 1000.0 + (value >= 0 ? 1e-6 : -1e-6)));
}

double uxMarginFromThousandths(int value)
{
    return value / 1000.0;
}

// ---- paragraph dialog ----

TuxParagraphDialogTexts uxParagraphDialogTexts(TuxMeasurementUnits units, const TuxParagraphFormat &p)
{
    TuxParagraphDialogTexts t;
    auto snapped = [units](int step, int twips) {
        return uxFormatSnappedMeasurement(units, step, uxTwipsToMeasurement(units, twips));
    };
    // The dialog shows the following lines' indent as Left and the first line's shift relative to
    // it: start 360 and offset 360 appear as 0.5'' and -0.25''. Step 0 uses the coarse grid, so an
    // indent of 432 twips (0.3 inches) is shown as 0.375''.
    t.Left = snapped(0, p.startIndent + p.offset);
    t.FirstLine = snapped(0, -p.offset);
    t.Right = snapped(0, p.rightIndent);
    t.Before = snapped(100, p.spaceBefore);
    t.After = snapped(100, p.spaceAfter);
    // Multiples are held in twentieths, so 30 is shown as 1.5 with no unit. Rules other than 3, 4
    // and 5 leave the field empty.
    if (p.lineSpacingRule == 5)
        t.Within = uxFloatToStr(p.lineSpacing / 20.0);
    else if (p.lineSpacingRule == 3 || p.lineSpacingRule == 4)
        t.Within = snapped(100, p.lineSpacing);
    return t;
}

void uxIndentsOfDialog(TuxMeasurementUnits units, const QString &left, const QString &firstLine, int &offset,
                       int &startIndent)
{
    const int l = uxMeasurementToTwips(units, left);
    const int f = uxMeasurementToTwips(units, firstLine);
    // The reverse of the dialog texts: Left 720 and First line -360 give offset 360 and start
    // indent 360.
    offset = uxMinInt(-f, l);
    startIndent = f + l;
}

int uxLineSpacingOfDialog(TuxMeasurementUnits units, int rule, const QString &within)
{
    if (rule == 5) {
        const QString s = uxTrimMeasurementSuffix(within);
        double v = 0;
        // A multiple that cannot be read falls back to 20, a single line, instead of raising an
        // error. Fractions of a twentieth are cut off: 1.29 gives 25.8 and so 25.
        if (uxIsFloatText(s) && uxTryStrToFloat(s, v))
            return int(std::trunc(v * 20.0));
        return 20;
    }
    // For the other rules a blank field means 0, but text that is no number raises EConvertError.
    return within.trimmed().isEmpty() ? 0 : uxMeasurementToTwips(units, within);
}

QString uxLineSpacingProposal(TuxMeasurementUnits units, int rule)
{
    if (rule == 3 || rule == 4) {
        // Proposes a sixth of an inch, cut to hundredths: 0.16'' or 0.42 cm.
        const double v = units == muCentimeters ? uxCmPerInch / 6.0 : 1.0 / 6.0;
        return uxFormatMeasurement(units, std::trunc(100.0 * v) / 100.0);
    }
    if (rule == 5)
        return QStringLiteral("1");
    return QString();
}

// ---- tab dialog ----

bool uxTabListSet(TuxMeasurementUnits units, QStringList &list, const QString &text)
{
    if (text.isEmpty())
        return false;
    const QString s = uxTrimMeasurementSuffix(text);
    double x = 0;
    if (s.trimmed().isEmpty() || !uxIsFloatText(s) || !uxTryStrToFloat(s, x))
        return false;
    const int twips = uxMeasurementToTwips(units, s);
    if (twips < 0 || twips > uxMaxTwips)
        return false;
    // The number is formatted afresh so that different spellings compare equal: "1" and "1''" both
    // become "1''" and count as one stop.
    const QString t = uxFormatMeasurement(units, x);
    if (list.contains(t))
        return false;
    // The new stop goes before the first larger entry, or at the end when there is none. Entries
    // that cannot be read are passed over.
    int at = int(list.size());
    for (int i = 0; i < list.size(); ++i) {
        double y = 0;
        if (uxTryStrToFloat(uxTrimMeasurementSuffix(list[i]), y) && y > x) {
            at = i;
            break;
        }
    }
    list.insert(at, t);
    return true;
}

QList<int> uxTabListTwips(TuxMeasurementUnits units, const QStringList &list)
{
    QList<int> out;
    // Entries past the limit are ignored without an error, but an unreadable one among the first
    // 32 raises EConvertError.
    for (int i = 0; i < list.size() && i < uxMaxTabStops; ++i)
        out << uxMeasurementToTwips(units, list[i]);
    return out;
}
