// The rich-text family's arithmetic: units, the paragraph record on Qt's block
// format, find and replace over documents, the ruler's snapping, the printable
// rectangle and the dialogs' conversions.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <array>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/uxrichmeasure.h"

namespace {

// One measurement with the text expected from plain formatting and from snapping.
struct UnitCase {
    TuxMeasurementUnits units;
    double value;
    // Parts per unit to snap to: 100 keeps hundredths, so 0,42 cm stays. 0 takes the unit's own
    // step, an eighth of an inch for muInches.
    int step;
    const char *formatted; // FormatMeasurement
    const char *snapped;   // FormatSnappedMeasurement(step)
};

} // namespace

TEST(RichUnits, FormatAndSnapTable)
{
    // An eighth is 0.125, so 0.1 is 0.8 of a step and goes up to 0,125'', while 0.04 is 0.32 of a
    // step, just under a third, and drops to 0''. The texts use a decimal comma, inches end in two
    // apostrophes, and trailing zeros are left out.
    const UnitCase cases[] = {
        {muInches, 0.75, 0, "0,75''", "0,75''"},
        {muInches, -0.25, 0, "-0,25''", "-0,25''"},
        {muInches, 0.1, 0, "0,1''", "0,125''"},  // a third of an eighth up rounds up
        {muInches, 0.04, 0, "0,04''", "0''"},    // below a third stays down
        {muCentimeters, 1.27, 0, "1,27 cm", "1,3 cm"},
        {muCentimeters, 0.42, 100, "0,42 cm", "0,42 cm"},
        {muInches, 1.0, 100, "1''", "1''"},
    };
    for (const UnitCase &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(uxFormatMeasurement(c.units, c.value), QString::fromUtf8(c.formatted));
        EXPECT_EQ(uxFormatSnappedMeasurement(c.units, c.step, c.value), QString::fromUtf8(c.snapped));
    }
}

TEST(RichUnits, TwipsBothWaysWithTheFamilysRatio)
{
    // An inch is 1440 twips, and the centimetre ratio is 2.537 to the inch, not 2.54. One
    // centimetre is 1440 / 2.537 = 567.6, rounded to 568, and 1,25 cm is 709.5 less a trace, hence
    // 709. The exact ratio would give 567 for 1 cm. The suffix may be missing or in capitals.
    struct {
        TuxMeasurementUnits units;
        const char *text;
        int twips;
    } cases[] = {
        {muInches, "1,25''", 1800}, {muCentimeters, "1,25 cm", 709}, {muCentimeters, "1 cm", 568},
        {muInches, "0,5", 720},     {muInches, "-2''", -2880},       {muCentimeters, "2,537CM", 1440},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(uxMeasurementToTwips(c.units, QString::fromUtf8(c.text)), c.twips);
    }
    EXPECT_DOUBLE_EQ(uxTwipsToMeasurement(muInches, 720), 0.5);
    // The way back rounds to hundredths: 1440 twips are 2.537 cm and give 2.54, and 568 twips are
    // 1.0007 cm and give 1.0. Other values may therefore not return to the same twips.
    EXPECT_DOUBLE_EQ(uxTwipsToMeasurement(muCentimeters, 1440), 2.54);
    EXPECT_DOUBLE_EQ(uxTwipsToMeasurement(muCentimeters, 568), 1.0);
    // Text without a readable number throws instead of counting as zero, also when there is a
    // suffix alone.
    EXPECT_THROW(uxMeasurementToTwips(muInches, QStringLiteral("abc")), EConvertError);
    EXPECT_THROW(uxMeasurementToTwips(muInches, QStringLiteral("''")), EConvertError);
    EXPECT_THROW(uxMeasurementToTwips(muInches, QStringLiteral("1.5")), EConvertError); // not the separator
}

TEST(RichUnits, ValidMeasurementRefusesEmptyAndSuffixOnly)
{
    // The limit is 22 inches in both directions, ends included. This check answers false for empty
    // or unreadable text, where the conversion to twips throws.
    struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"1''", true}, {"22", true}, {"-22", true}, {"22,01", false}, {"", false},
        {"''", false}, {" cm", false}, {"x", false},  {"0", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(uxIsValidMeasurement(muInches, QString::fromUtf8(c.text)), c.valid);
    }
    // The centimetre limit is the same length: 22 times 2.537 is 55.81, so 55,8 passes and 55,9
    // does not.
    EXPECT_TRUE(uxIsValidMeasurement(muCentimeters, QStringLiteral("55,8 cm")));
    EXPECT_FALSE(uxIsValidMeasurement(muCentimeters, QStringLiteral("55,9 cm")));
}

TEST(RichParagraph, RecordRoundTripsThroughTheBlockFormatWithoutDrift)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("um parágrafo"));
    // The values are chosen to be awkward: a pixel is 15 twips, so 733 twips are 48.87 pixels.
    // Storing whole pixels would bring back 735.
    TuxParagraphFormat p;
    p.startIndent = 733; // not a whole pixel
    p.offset = 361;
    p.rightIndent = 17;
    p.alignment = TuxParagraphFormat::paJustify;
    p.tabs = {720, 1441, 2001};
    p.spaceBefore = 113;
    p.spaceAfter = 7;
    // Rule 1 is not kept as such: the block format holds a proportion, which reads back as rule 5
    // with 30 twentieths of a line.
    p.lineSpacingRule = 1;
    QTextBlockFormat bf = c.blockFormat();
    uxApplyParagraphFormat(bf, 477 | TuxParagraphFormat::pmTabStops, p);
    c.setBlockFormat(bf);
    // Each round writes back what it has just read. An error of one twip per conversion might pass
    // once but would add up over three rounds.
    for (int round = 0; round < 3; ++round) {
        const TuxParagraphFormat r = uxParagraphFormatOf(doc.begin());
        EXPECT_EQ(r.startIndent, 733);
        EXPECT_EQ(r.offset, 361);
        EXPECT_EQ(r.rightIndent, 17);
        EXPECT_EQ(r.alignment, TuxParagraphFormat::paJustify);
        EXPECT_EQ(r.tabs, (QList<int>{720, 1441, 2001}));
        EXPECT_EQ(r.spaceBefore, 113);
        EXPECT_EQ(r.spaceAfter, 7);
        EXPECT_EQ(r.lineSpacingRule, 5); // one and a half lines as a multiple
        EXPECT_EQ(r.lineSpacing, 30);
        QTextBlockFormat again = doc.begin().blockFormat();
        uxApplyParagraphFormat(again, 477 | TuxParagraphFormat::pmTabStops, r);
        c.setBlockFormat(again);
    }
    // The left edge of the following lines is start + offset; the first line start.
    EXPECT_DOUBLE_EQ(doc.begin().blockFormat().leftMargin(), (733 + 361) / 15.0);
    EXPECT_DOUBLE_EQ(doc.begin().blockFormat().textIndent(), -361 / 15.0);
    // Only the masked parts change.
    TuxParagraphFormat right;
    // The other fields keep their defaults; without the mask they would overwrite the indents set
    // above.
    right.rightIndent = 1440;
    QTextBlockFormat only = doc.begin().blockFormat();
    uxApplyParagraphFormat(only, TuxParagraphFormat::pmRightIndent, right);
    c.setBlockFormat(only);
    EXPECT_EQ(uxParagraphFormatOf(doc.begin()).startIndent, 733);
    EXPECT_EQ(uxParagraphFormatOf(doc.begin()).rightIndent, 1440);
}

TEST(RichParagraph, AlignmentWordsAreComparedExactly)
{
    EXPECT_EQ(uxAlignmentOfText(QStringLiteral("Left")), TuxParagraphFormat::paLeft);
    EXPECT_EQ(uxAlignmentOfText(QStringLiteral("Right")), TuxParagraphFormat::paRight);
    EXPECT_EQ(uxAlignmentOfText(QStringLiteral("Justify")), TuxParagraphFormat::paJustify);
    EXPECT_EQ(uxAlignmentOfText(QStringLiteral("Center")), TuxParagraphFormat::paCenter);
    // The comparison respects case, and a word that matches nothing is taken as centred, so a
    // wrong spelling gives no error.
    EXPECT_EQ(uxAlignmentOfText(QStringLiteral("left")), TuxParagraphFormat::paCenter);
    // The words come from the shared translation object, so translating the dialog also changes
    // what is recognised: "Esquerda" now means left and "Left" no longer does.
    auto *d = uxDefaultIntl()->RichEdit()->ParagraphDialog();
    d->SetAlignLeft(QStringLiteral("Esquerda"));
    EXPECT_EQ(uxAlignmentOfText(QStringLiteral("Esquerda")), TuxParagraphFormat::paLeft);
    EXPECT_EQ(uxAlignmentOfText(QStringLiteral("Left")), TuxParagraphFormat::paCenter);
    // The object outlives this test, so the English word is put back for the tests that follow.
    d->SetAlignLeft(QStringLiteral("Left"));
}

namespace {

// One document, a caret and the search state, as the find dialog drives them.
struct Search {
    QTextDocument doc;
    // The cursor is built on doc, so doc has to be declared before it.
    QTextCursor sel{&doc};
    TuxSearchState st;
    explicit Search(const QString &text, int caret)
    {
        sel.insertText(text);
        // Inserting text leaves the cursor at the end, so the caret is placed afterwards. The
        // search state gets the same position as its origin, the point where a wrapped search has
        // to stop.
        sel.setPosition(caret);
        st.Start(caret);
    }
    // The successive matches of Find Next until "no more matches", at most 10.
    QList<int> finds(const QString &what)
    {
        QList<int> out;
        // The cap keeps a search that never reports its end from hanging the test; the list then
        // lacks the closing -1 and the comparison fails.
        for (int i = 0; i < 10; ++i) {
            // On success the match is selected in sel, and the next call goes on from there with
            // the same state. The arguments after the text are the options, whether to replace,
            // the new text and whether to replace all.
            if (!uxFindOrReplace(&doc, sel, st, what, 0, false, {}, false)) {
                out << -1;
                break;
            }
            out << sel.selectionStart();
        }
        return out;
    }
};

} // namespace

TEST(RichSearch, FindNextWrapsOnceAndStopsAtTheOrigin)
{
    // "ab ab ab" has matches at 0, 3 and 6. With the caret at 4 the search finds 6, wraps to 0 and
    // then takes 3, the match the origin lies in, before it gives up. The caret at 8 is the end of
    // the text, so the search wraps at once.
    struct {
        const char *text;
        int caret;
        const char *find;
        QList<int> expected;
    } cases[] = {
        {"ab ab ab", 8, "ab", {0, 3, 6, -1}}, // after the last match: wraps, stops before the origin
        {"ab ab ab", 4, "ab", {6, 0, 3, -1}}, // inside a match: that one comes last
        {"ab ab ab", 0, "ab", {0, 3, 6, -1}}, // a match at the very start is found
        {"ab ab ab", 3, "ab", {3, 6, 0, -1}}, // the match at the caret first, the one before after wrapping
        {"xyz", 0, "ab", {-1}},
        {"aaaa", 0, "aa", {0, 1, 2, -1}},     // overlapping matches one after another
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.caret);
        // The search state remembers its origin and whether it has wrapped, so each row starts
        // with a fresh one.
        Search s(QString::fromUtf8(c.text), c.caret);
        EXPECT_EQ(s.finds(QString::fromUtf8(c.find)), c.expected);
    }
}

TEST(RichSearch, ReplaceAllReplacesEveryOccurrenceAndFollowsTheOrigin)
{
    // In "ab ab" with the caret at 3 the second word is replaced first, giving "ab abab". After
    // wrapping, the first word grows by two characters, so the origin moves from 3 to 5 and the
    // result is "abab abab". An empty replacement deletes: "a a" leaves the single space.
    struct {
        const char *text;
        int caret;
        const char *find;
        const char *with;
        const char *result;
    } cases[] = {
        {"ab ab ab", 0, "ab", "X", "X X X"},
        {"ab ab ab", 4, "ab", "X", "X X X"},       // after the start point, then the ones before it
        {"abab", 0, "ab", "ab-ab", "ab-abab-ab"},  // adjacent matches; the new text is not searched again
        {"ab ab", 3, "ab", "abab", "abab abab"},   // the origin follows the longer text after wrapping
        {"a a", 0, "a", "", " "},
        {"zzz", 0, "a", "b", "zzz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Search s(QString::fromUtf8(c.text), c.caret);
        // Replace All runs until no match is left, so it returns false even when it has replaced
        // something; the text is what tells.
        EXPECT_FALSE(uxFindOrReplace(&s.doc, s.sel, s.st, QString::fromUtf8(c.find), 0, true,
                                     QString::fromUtf8(c.with), true));
        EXPECT_EQ(s.doc.toPlainText(), QString::fromUtf8(c.result));
    }
}

TEST(RichSearch, ReplaceReplacesTheSelectedMatchAndSelectsTheNext)
{
    Search s(QStringLiteral("um um um"), 0);
    const QString um = QStringLiteral("um");
    // Replacing needs a selected match. At the start nothing is selected, so this call behaves
    // like Find Next.
    ASSERT_TRUE(uxFindOrReplace(&s.doc, s.sel, s.st, um, 0, true, QStringLiteral("dois"), false));
    EXPECT_EQ(s.doc.toPlainText(), QStringLiteral("um um um")); // the first press only finds
    EXPECT_EQ(s.sel.selectionStart(), 0);
    ASSERT_TRUE(uxFindOrReplace(&s.doc, s.sel, s.st, um, 0, true, QStringLiteral("dois"), false));
    EXPECT_EQ(s.doc.toPlainText(), QStringLiteral("dois um um"));
    EXPECT_EQ(s.sel.selectedText(), um);
    // "dois" takes up 0 to 3 and a space 4, so the next "um" starts at 5; the search goes on
    // behind the new text.
    EXPECT_EQ(s.sel.selectionStart(), 5);
    // Whole words and case.
    Search w(QStringLiteral("Umbral um UM"), 0);
    // "Umbral" at 0 is passed over, being neither a whole word nor in the right case, so the first
    // match is the "um" at 7.
    EXPECT_TRUE(uxFindOrReplace(&w.doc, w.sel, w.st, um, soWholeWord | soMatchCase, false, {}, false));
    EXPECT_EQ(w.sel.selectionStart(), 7);
}

TEST(RichRuler, SnappingTable)
{
    // 96 dpi, 11-pixel marks, the scale starting at 6 (the mark's Left is 1 there).
    struct {
        // Positions are written as 1 plus the distance from the start of the scale. At 96 dpi an
        // eighth of an inch is 12 pixels, and half a step goes up: 5 falls back to 0, 6 goes to
        // 12, 17 stays with 12 and 18 goes to 24. For centimetres, 3 pixels go back to 0 and 4 go
        // up to 9.
        TuxMeasurementUnits units;
        int left;
        int snapped;
    } cases[] = {
        {muInches, 1 + 5, 1},   {muInches, 1 + 6, 13},  {muInches, 1 + 17, 13}, {muInches, 1 + 18, 25},
        {muInches, 1 + 96, 97}, {muCentimeters, 1 + 3, 1}, {muCentimeters, 1 + 4, 10}, {muCentimeters, 1 + 38, 39},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        TuxRulerMarkPos m{c.left, 11, 1, 500};
        EXPECT_EQ(uxSnappedMarkLeft(m, c.units, 96), c.snapped);
    }
    // The last two numbers are the lowest and highest Left allowed. Snapping alone would give 493,
    // 41 steps of 12 plus 1, so the upper limit holds the mark at 490.
    TuxRulerMarkPos atEnd{495, 11, 1, 490};
    EXPECT_EQ(uxSnappedMarkLeft(atEnd, muInches, 96), 490);
}

TEST(RichRuler, MarksKeepFortyEightPixelsApart)
{
    // Builds the left, first-line and right marks in that order, the one the rm constants index.
    auto marks = [](int l, int f, int r) {
        return std::array<TuxRulerMarkPos, 3>{TuxRulerMarkPos{l, 11, 1, 600}, TuxRulerMarkPos{f, 11, 1, 600},
                                              TuxRulerMarkPos{r, 11, 1, 600}};
    };
    // The left mark is only 33 pixels from the right one, so it is pushed back to 385. In the next
    // case the gap is 336 pixels and the mark stays put.
    auto m = marks(400, 1, 433);
    uxConstrainMarks(m.data(), rmLeft, muInches, 96);
    EXPECT_EQ(m[rmLeft].Left, 433 - 48);
    m = marks(97, 1, 433);
    uxConstrainMarks(m.data(), rmLeft, muInches, 96);
    EXPECT_EQ(m[rmLeft].Left, 97);
    // The right mark has to clear both others: the first-line mark at 145 is further right than
    // the left mark at 97, so it decides, and the result is 193.
    m = marks(97, 145, 50);
    uxConstrainMarks(m.data(), rmRight, muInches, 96);
    EXPECT_EQ(m[rmRight].Left, 145 + 48);
    m = marks(97, 1, 433);
    int start = 0, offset = 0;
    // The first-line mark gives the start indent and its distance to the left mark the offset: 97
    // - 1 = 96 pixels, one inch at 96 dpi, or 1440 twips.
    uxIndentsOfMarks(m.data(), 96, start, offset);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(offset, 1440);
}

TEST(RichPrintRect, MarginRectangleTable)
{
    // A Letter page at 600 dpi (5100 x 6600) with a quarter-inch printing offset.
    struct {
        double margin;
        TuxMeasurementUnits units;
        // In twips, measured from the printable corner. The page is 12240 by 15840 and the
        // printing offset of 150 dots is 360, so a one-inch margin starts at 1440 - 360 = 1080,
        // while the width loses the full margin on both sides. A zero margin cannot reach beyond
        // the printable area: the corner stays at 0 and the size loses 720.
        QRect rect;
    } cases[] = {
        {1.0, muInches, QRect(1080, 1080, 12240 - 2 * 1440, 15840 - 2 * 1440)},
        {1.0, muCentimeters, QRect(568 - 360, 568 - 360, 12240 - 2 * 568, 15840 - 2 * 568)},
        {0.0, muInches, QRect(0, 0, 12240 - 720, 15840 - 720)},
        // Margins larger than the page: clamped, never inside out.
        {20.0, muInches, QRect(12240 - 720, 15840 - 720, 0, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.margin);
        TuxPrintMargins m{c.margin, c.margin, c.margin, c.margin};
        const QRect r = uxPrintMarginRect(m, c.units, 5100, 6600, 150, 150, 600, 600);
        EXPECT_EQ(r, c.rect);
        EXPECT_GE(r.width(), 0);
        EXPECT_GE(r.height(), 0);
    }
    // Only the top margin exceeds the page here, so each side has to be limited by itself and not
    // just when the four are equal.
    TuxPrintMargins tall{1.0, 30.0, 1.0, 0.0};
    const QRect r = uxPrintMarginRect(tall, muInches, 5100, 6600, 150, 150, 600, 600);
    EXPECT_LE(r.top(), 15840 - 720);
    EXPECT_GE(r.height(), 0);
}

TEST(RichPrintRect, PaperNumbers)
{
    EXPECT_EQ(uxPageSizeOfPaper(1).id(), QPageSize::Letter);
    EXPECT_EQ(uxPageSizeOfPaper(9).id(), QPageSize::A4);
    EXPECT_EQ(uxPageSizeOfPaper(5).id(), QPageSize::Legal);
    // An unknown paper number falls back to Letter, so callers always get a usable size.
    EXPECT_EQ(uxPageSizeOfPaper(999).id(), QPageSize::Letter);
    EXPECT_EQ(uxPaperOfPageSize(QPageSize(QPageSize::A4)), 9);
}

TEST(RichDialogs, PageSetupMarginsTable)
{
    // Margins are stored as whole thousandths, and further decimals are dropped: 1.2345 becomes
    // 1234 and returns as 1.234.
    struct {
        double value;
        int thousandths;
        double back;
    } cases[] = {{1.0, 1000, 1.0}, {1.2345, 1234, 1.234}, {2.5, 2500, 2.5}, {1.234, 1234, 1.234},
                 {0.3, 300, 0.3},   {2.54, 2540, 2.54},    {0.001, 1, 0.001}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(uxMarginToThousandths(c.value), c.thousandths);
        EXPECT_DOUBLE_EQ(uxMarginFromThousandths(uxMarginToThousandths(c.value)), c.back);
        // An unchanged OK changes nothing any more.
        EXPECT_DOUBLE_EQ(uxMarginFromThousandths(uxMarginToThousandths(c.back)), c.back);
    }
}

TEST(RichDialogs, ParagraphConversionsTable)
{
    TuxParagraphFormat p;
    // The dialog shows the left edge of the following lines, 720 + 360 = 1080 twips or 0,75'', and
    // the first line relative to it, -360 twips or -0,25''. Within stays empty while the spacing
    // rule takes no value.
    p.startIndent = 720;
    p.offset = 360;
    TuxParagraphDialogTexts t = uxParagraphDialogTexts(muInches, p);
    EXPECT_EQ(t.Left, QStringLiteral("0,75''"));
    EXPECT_EQ(t.FirstLine, QStringLiteral("-0,25''"));
    EXPECT_EQ(t.Right, QStringLiteral("0''"));
    EXPECT_EQ(t.Within, QString());
    // Under rule 5 the number counts twentieths of a line, so 30 shows as 1,5 without a unit.
    // Under rule 4 it is a length: 240 / 1440 is 0,17''.
    p.lineSpacingRule = 5;
    p.lineSpacing = 30;
    EXPECT_EQ(uxParagraphDialogTexts(muInches, p).Within, QStringLiteral("1,5"));
    p.lineSpacingRule = 4;
    p.lineSpacing = 240;
    EXPECT_EQ(uxParagraphDialogTexts(muInches, p).Within, QStringLiteral("0,17''"));

    // The reverse of the texts above: 1'' with a first line of -0,5'' starts at 1440 - 720 = 720
    // and has an offset of 720. A first line of 0 gives no offset, and the start is the left
    // indent itself.
    struct {
        const char *left;
        const char *first;
        int offset;
        int start;
    } indents[] = {{"1''", "-2''", 1440, -1440}, {"1''", "-0,5''", 720, 720}, {"0,5", "0", 0, 720}};
    for (const auto &c : indents) {
        SCOPED_TRACE(c.left);
        int offset = 0, start = 0;
        uxIndentsOfDialog(muInches, QString::fromUtf8(c.left), QString::fromUtf8(c.first), offset, start);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(start, c.start);
    }
    EXPECT_EQ(uxLineSpacingOfDialog(muInches, 5, QStringLiteral("1,5")), 30);
    EXPECT_EQ(uxLineSpacingOfDialog(muInches, 5, QStringLiteral("2")), 40);
    // Unreadable text under rule 5 falls back to 20, single spacing, instead of throwing.
    EXPECT_EQ(uxLineSpacingOfDialog(muInches, 5, QStringLiteral("x")), 20);
    EXPECT_EQ(uxLineSpacingOfDialog(muInches, 3, QString()), 0);
    EXPECT_EQ(uxLineSpacingOfDialog(muInches, 4, QStringLiteral("0,5''")), 720);
    EXPECT_EQ(uxLineSpacingProposal(muCentimeters, 4), QStringLiteral("0,42 cm"));
    EXPECT_EQ(uxLineSpacingProposal(muInches, 3), QStringLiteral("0,16''"));
    EXPECT_EQ(uxLineSpacingProposal(muInches, 5), QStringLiteral("1"));
    // Rule 1 needs no value, so nothing is proposed; otherwise the proposal depends on the rule
    // and the unit.
    EXPECT_EQ(uxLineSpacingProposal(muInches, 1), QString());
}

TEST(RichDialogs, TabListTable)
{
    QStringList list{QStringLiteral("0,5''"), QStringLiteral("1''")};
    // A new stop is put in its place by position, not at the end, and is written in the list's own
    // form, so "0,75" gains its suffix.
    EXPECT_TRUE(uxTabListSet(muInches, list, QStringLiteral("0,75")));
    EXPECT_EQ(list, (QStringList{QStringLiteral("0,5''"), QStringLiteral("0,75''"), QStringLiteral("1''")}));
    // The list carries over from row to row, so the order of the rows matters. "1" is refused
    // because 1'' is already there under another spelling. Stops may lie from 0 to 22 inches, ends
    // included; -1 is refused here although it is a valid measurement elsewhere.
    struct {
        const char *text;
        bool set;
    } cases[] = {{"1", false}, {"1''", false}, {"0", true}, {"22", true}, {"-1", false},
                 {"22,1", false}, {"", false}, {"''", false}, {"abc", false}, {"3", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QStringList before = list;
        EXPECT_EQ(uxTabListSet(muInches, list, QString::fromUtf8(c.text)), c.set);
        if (!c.set) {
            // A refused entry must leave the list exactly as it was.
            EXPECT_EQ(list, before);
        }
    }
    EXPECT_EQ(list.first(), QStringLiteral("0''"));
    EXPECT_EQ(list.last(), QStringLiteral("22''"));
    EXPECT_EQ(uxTabListTwips(muInches, list), (QList<int>{0, 720, 1080, 1440, 4320, 31680}));
    QStringList many;
    // The forty stops run from 0,5 to 20 cm, inside the permitted range, so the result of 32 comes
    // from the limit on the number of stops alone.
    for (int i = 1; i <= 40; ++i)
        many << uxFormatMeasurement(muCentimeters, i * 0.5);
    EXPECT_EQ(uxTabListTwips(muCentimeters, many).size(), 32);
}
