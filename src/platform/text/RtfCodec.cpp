/*
 * Converts between RTF bytes and a QTextDocument. Reader walks the bytes once with a stack of
 * groups that hold the destination and the character formatting; text collects in pending_ and is
 * inserted when formatting, group or paragraph changes, and paragraph properties are applied when
 * the paragraph ends. Writer goes the other way: it writes the paragraphs first, gathering fonts
 * and colours, and then puts the tables in front. Writer relies on how Reader treats its control
 * words, so a change to one side may need the other. Data that does not start as RTF is read as
 * plain Windows-1252 text.
 */
#include "platform/text/RtfCodec.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <vector>

#include "platform/text/Win1252.h"

namespace rtf {

namespace {

// Lengths in RTF are twips; the document's are pixels at 96 per inch.
constexpr double kTwipsPerPixel = 15.0;

// What a group's text is used for: Text goes into the document, the two tables build their entries
// from it, and the other destinations drop it. In Pn and Object the control words still matter.
enum class Dest { Text, Skip, FontTable, ColorTable, Pn, Object };

// A font of -1 stands for the "\deff" font and a size of 0 for none given, in which case
// charFormat() leaves the size out.
struct CharState {
    int font = -1;
    int halfPoints = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0;     // colour table index; 0 is the automatic colour
    int highlight = 0; // likewise
};

// Kept once in Reader and not per group: closing a group brings back the character formatting but
// not these values, which last until "\pard" or a new word replaces them.
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
    int lineSpacing = 0; // "\sl": twips, at least (positive) or exactly (negative); 240ths of a line with "\slmult1"
    bool lineMultiple = false;
    QList<int> tabs;                                           // twips
    QTextListFormat::Style list = QTextListFormat::ListStyleUndefined;
};

struct Group {
    Dest dest = Dest::Text;
    int uc = 1;
    CharState chr;
};

class Reader {
public:
    Reader(const QByteArray &data, QTextCursor &cursor) : d_(data), cur_(cursor) {}

    void run()
    {
        // A base group under the document's own, so g() has an entry before the first "{" and
        // after the last "}".
        groups_.push_back(Group{});
        const int n = int(d_.size());
        while (i_ < n) {
            const char c = d_[i_];
            if (c == '{') {
                flush();
                groups_.push_back(groups_.back());
                if (groups_.back().dest == Dest::FontTable)
                    fontName_.clear();
                ++i_;
                continue;
            }
            if (c == '}') {
                // Pending text must go in before the group is dropped, because charFormat() reads
                // the top of the stack.
                flush();
                closeGroup();
                ++i_;
                continue;
            }
            // Raw line breaks just wrap the RTF source; paragraphs come from "\par".
            if (c == '\r' || c == '\n') {
                ++i_;
                continue;
            }
            if (c == '\\') {
                controlWord();
                continue;
            }
            ++i_;
            if (c == '\t')
                text(u'\t');
            else
                text(win1252::toUnicode(static_cast<unsigned char>(c)));
        }
        // What follows the last "\par" still needs its text inserted and its paragraph properties
        // applied.
        flush();
        finishParagraph(false);
    }

private:
    Group &g() { return groups_.back(); }

    // Stores a font entry that ended without a ";"; after a ";" the name is empty and nothing is
    // stored again. The base group stays even when there are more "}" than "{".
    void closeGroup()
    {
        if (g().dest == Dest::FontTable && !fontName_.trimmed().isEmpty() && fontIndex_ >= 0)
            fonts_[fontIndex_] = fontName_.trimmed();
        if (groups_.size() > 1)
            groups_.pop_back();
    }

    // One character of text; in the tables it is part of an entry.
    void text(char16_t ch)
    {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        switch (g().dest) {
        case Dest::Text:
            pending_ += QChar(ch);
            break;
        case Dest::FontTable:
            if (ch == u';') {
                if (fontIndex_ >= 0)
                    fonts_[fontIndex_] = fontName_.trimmed();
                fontName_.clear();
            } else {
                fontName_ += QChar(ch);
            }
            break;
        case Dest::ColorTable:
            if (ch == u';') {
                // An entry without components is the automatic colour and becomes an invalid
                // QColor. It still takes its place, which keeps later indexes right: in
                // ";\red255\green0\blue0;" red is entry 1.
                colors_.push_back(colorDefined_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorDefined_ = false;
            }
            break;
        default:
            break;
        }
    }

    // Sets just the properties the RTF gives. A font missing from the table, colour 0 and an index
    // past the colour table leave the property out, so the document's default shows.
    QTextCharFormat charFormat() const
    {
        const CharState &s = groups_.back().chr;
        QTextCharFormat f;
        const int font = s.font >= 0 ? s.font : defaultFont_;
        if (font >= 0 && fonts_.contains(font))
            f.setFontFamilies({fonts_.value(font)});
        if (s.halfPoints > 0)
            f.setFontPointSize(s.halfPoints / 2.0);
        if (s.bold)
            f.setFontWeight(QFont::Bold);
        if (s.italic)
            f.setFontItalic(true);
        if (s.underline)
            f.setFontUnderline(true);
        if (s.strike)
            f.setFontStrikeOut(true);
        if (s.color > 0 && s.color < colors_.size() && colors_[s.color].isValid())
            f.setForeground(colors_[s.color]);
        if (s.highlight > 0 && s.highlight < colors_.size() && colors_[s.highlight].isValid())
            f.setBackground(colors_[s.highlight]);
        return f;
    }

    // Inserts the collected text with the formatting in force now, so it has to run before that
    // formatting changes.
    void flush()
    {
        if (pending_.isEmpty())
            return;
        cur_.insertText(pending_, charFormat());
        pending_.clear();
        paragraphHasContent_ = true;
    }

    // Gives the paragraph being ended its properties; with `next` a new one starts.
    void finishParagraph(bool next)
    {
        QTextBlockFormat bf = cur_.blockFormat();
        bf.setAlignment(para_.align);
        bf.setLeftMargin(para_.left / kTwipsPerPixel);
        bf.setRightMargin(para_.right / kTwipsPerPixel);
        bf.setTextIndent(para_.first / kTwipsPerPixel);
        bf.setTopMargin(para_.before / kTwipsPerPixel);
        bf.setBottomMargin(para_.after / kTwipsPerPixel);
        // "\sl360\slmult1" is 360 / 240, so 150 percent; "\sl300" alone is at least 20 pixels and
        // "\sl-300" exactly 20.
        if (para_.lineSpacing != 0 && para_.lineMultiple)
            bf.setLineHeight(para_.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para_.lineSpacing > 0)
            bf.setLineHeight(para_.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else if (para_.lineSpacing < 0)
            bf.setLineHeight(-para_.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
        QList<QTextOption::Tab> tabs;
        for (int t : para_.tabs)
            tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
        bf.setTabPositions(tabs);
        // The empty paragraph after a document's last paragraph mark is no
        // list item: it would show a bullet of its own.
        const bool trailingEmpty = !next && !paragraphHasContent_ && cur_.block().text().isEmpty();
        if (para_.list != QTextListFormat::ListStyleUndefined && !trailingEmpty) {
            cur_.setBlockFormat(bf);
            // Joins the previous paragraph's list when the style is the same and no other
            // paragraph lies between; otherwise a new list starts, and with it a new numbering.
            if (lastList_ && lastList_->format().style() == para_.list && lastListBlock_ == cur_.block().previous()) {
                lastList_->add(cur_.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(para_.list);
                lf.setIndent(1);
                lastList_ = cur_.createList(lf);
            }
            lastListBlock_ = cur_.block();
        } else {
            // The block may belong to a list already, for instance in a document the text is being
            // inserted into.
            if (QTextList *l = cur_.block().textList())
                l->remove(cur_.block());
            cur_.setBlockFormat(bf);
        }
        if (next) {
            // The new block starts with the format of the one just ended and gets its own when it
            // ends in turn.
            cur_.insertBlock(bf, charFormat());
            paragraphHasContent_ = false;
        }
    }

    // Handles what follows a backslash: a symbol, or letters with an optional signed number. i_
    // stands at the backslash on entry and past the consumed input on return, so run() can go
    // straight on.
    void controlWord()
    {
        const int n = int(d_.size());
        ++i_;
        if (i_ >= n)
            return;
        const char s = d_[i_];
        if (s == '\\' || s == '{' || s == '}') {
            ++i_;
            text(char16_t(s));
            return;
        }
        if (s == '\'') {
            // i_ is still at the quote here, and both hex digits after it must exist.
            if (i_ + 2 >= n) {
                i_ = n; // truncated escape
                return;
            }
            bool ok = false;
            const int v = d_.mid(i_ + 1, 2).toInt(&ok, 16);
            i_ += 3;
            if (ok)
                text(win1252::toUnicode(static_cast<unsigned char>(v)));
            return;
        }
        if (s == '*') {
            ++i_;
            // Marks the next control word as an optional destination; the mark is used up by that
            // one word.
            starred_ = true;
            return;
        }
        if (s == '~') {
            ++i_;
            text(u'\u00A0');
            return;
        }
        if (s == '_') {
            ++i_;
            text(u'\u2011');
            return;
        }
        // A backslash before a line break means the same as "\par".
        if (s == '\r' || s == '\n') {
            ++i_;
            flush();
            if (g().dest == Dest::Text)
                finishParagraph(true);
            return;
        }
        if (!((s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z'))) {
            ++i_; // \-, \: and the like give nothing
            return;
        }
        int start = i_;
        while (i_ < n && ((d_[i_] >= 'a' && d_[i_] <= 'z') || (d_[i_] >= 'A' && d_[i_] <= 'Z')))
            ++i_;
        const QByteArray word = d_.mid(start, i_ - start);
        bool hasNum = false;
        int num = 0;
        if (i_ < n && (d_[i_] == '-' || (d_[i_] >= '0' && d_[i_] <= '9'))) {
            start = i_;
            ++i_;
            while (i_ < n && d_[i_] >= '0' && d_[i_] <= '9')
                ++i_;
            num = d_.mid(start, i_ - start).toInt();
            hasNum = true;
        }
        // One space after the word belongs to it: in "\b  x" the second space is text.
        if (i_ < n && d_[i_] == ' ')
            ++i_;
        const bool starred = starred_;
        starred_ = false;
        apply(word, hasNum, num, starred);
    }

    void apply(const QByteArray &w, bool hasNum, int num, bool starred)
    {
        // The reference stays valid because nothing in apply() pushes or pops a group.
        Group &gr = g();
        // Binary data is skipped whatever the destination.
        if (w == "bin") {
            i_ += qMax(0, num);
            return;
        }
        if (w == "u" && hasNum) {
            // The number is a signed 16-bit value: -3913 means 65536 - 3913 = 61623, U+F0B7. The
            // skip count is set after text(), which would otherwise swallow the character itself.
            text(char16_t(num < 0 ? num + 65536 : num));
            pendingSkip_ = gr.uc;
            return;
        }
        // Another control word ends the skipping, so a fallback shorter than announced does not
        // eat later text.
        pendingSkip_ = 0;
        if (w == "uc") {
            gr.uc = qMax(0, num);
            return;
        }
        if (gr.dest == Dest::ColorTable) {
            // Marks the entry as a real colour; black has zero components and would otherwise look
            // like the automatic one.
            colorDefined_ = true;
            if (w == "red")
                red_ = qBound(0, num, 255);
            else if (w == "green")
                green_ = qBound(0, num, 255);
            else if (w == "blue")
                blue_ = qBound(0, num, 255);
            return;
        }
        if (gr.dest == Dest::FontTable) {
            if (w == "f")
                fontIndex_ = num;
            else if (starred || w == "panose" || w == "fname")
                gr.dest = Dest::Skip; // alternative names, panose numbers
            return;
        }
        // Tested before the general rule for starred groups, which would skip it. The style goes
        // into para_, so it outlives this group and reaches the item's text after it. "\pnlvlbody"
        // sets decimal first, and a later word such as "\pnucltr" replaces it.
        if (gr.dest == Dest::Pn || (starred && w == "pn")) {
            gr.dest = Dest::Pn;
            if (w == "pnlvlblt")
                para_.list = QTextListFormat::ListDisc;
            else if (w == "pnlvlbody" || w == "pnlvlcont")
                para_.list = QTextListFormat::ListDecimal;
            else if (w == "pnucltr")
                para_.list = QTextListFormat::ListUpperAlpha;
            else if (w == "pnlcltr")
                para_.list = QTextListFormat::ListLowerAlpha;
            else if (w == "pnucrm")
                para_.list = QTextListFormat::ListUpperRoman;
            else if (w == "pnlcrm")
                para_.list = QTextListFormat::ListLowerRoman;
            else if (w == "pntxtb" || w == "pntxta")
                gr.dest = Dest::Skip;
            return;
        }
        // Nested groups inherit Object, so an object's data stays out of the document until the
        // "\result" group turns its own text on.
        if (gr.dest == Dest::Object) {
            if (w == "result")
                gr.dest = Dest::Text; // an object shows as its result text
            else if (starred || w == "objdata" || w == "objclass" || w == "objname")
                gr.dest = Dest::Skip;
            return;
        }
        if (gr.dest == Dest::Skip)
            return;

        if (w == "fonttbl") {
            gr.dest = Dest::FontTable;
            fontIndex_ = -1;
            fontName_.clear();
        } else if (w == "colortbl") {
            gr.dest = Dest::ColorTable;
            colors_.clear();
            red_ = green_ = blue_ = 0;
            colorDefined_ = false;
        } else if (w == "object") {
            gr.dest = Dest::Object;
        } else if (starred || w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" ||
                   w == "headerl" || w == "headerr" || w == "headerf" || w == "footerl" || w == "footerr" ||
                   w == "footerf" || w == "listtable" || w == "listoverridetable" || w == "pntext" ||
                   w == "fldinst" || w == "xe" || w == "tc" || w == "footnote" || w == "annotation") {
            // A starred destination not handled above is ignored, as RTF asks. "\pntext" holds a
            // ready-made marker for readers without list support and would show beside the list's
            // own; "\fldinst" is a field's instruction, so a field shows just its result.
            gr.dest = Dest::Skip;
        } else if (w == "par") {
            flush();
            finishParagraph(true);
        } else if (w == "line") {
            // A line separator breaks the line inside the paragraph, so a list item stays one
            // item.
            text(u'\u2028');
        } else if (w == "tab") {
            text(u'\t');
        } else if (w == "emdash") {
            text(u'\u2014');
        } else if (w == "endash") {
            text(u'\u2013');
        } else if (w == "bullet") {
            text(u'\u2022');
        } else if (w == "lquote") {
            text(u'\u2018');
        } else if (w == "rquote") {
            text(u'\u2019');
        } else if (w == "ldblquote") {
            text(u'\u201C');
        } else if (w == "rdblquote") {
            text(u'\u201D');
        } else {
            // The words below can change the formatting, so text read before them goes in with the
            // old one first.
            flush();
            CharState &c = gr.chr;
            // "\b" and "\b1" switch on, "\b0" switches off.
            const bool on = !hasNum || num != 0;
            if (w == "plain")
                c = CharState{};
            else if (w == "f")
                c.font = num;
            else if (w == "fs")
                c.halfPoints = num;
            else if (w == "b")
                c.bold = on;
            else if (w == "i")
                c.italic = on;
            else if (w == "ul")
                c.underline = on;
            else if (w == "ulnone")
                c.underline = false;
            else if (w == "strike")
                c.strike = on;
            else if (w == "cf")
                c.color = num;
            else if (w == "highlight" || w == "cb" || w == "chcbpat")
                c.highlight = num;
            else if (w == "pard")
                para_ = ParaState{};
            else if (w == "ql")
                para_.align = Qt::AlignLeft;
            else if (w == "qr")
                para_.align = Qt::AlignRight;
            else if (w == "qc")
                para_.align = Qt::AlignHCenter;
            else if (w == "qj")
                para_.align = Qt::AlignJustify;
            else if (w == "li")
                para_.left = num;
            else if (w == "ri")
                para_.right = num;
            else if (w == "fi")
                para_.first = num;
            else if (w == "sb")
                para_.before = num;
            else if (w == "sa")
                para_.after = num;
            else if (w == "sl")
                para_.lineSpacing = num;
            else if (w == "slmult")
                para_.lineMultiple = num != 0;
            else if (w == "tx")
                para_.tabs.append(num);
            else if (w == "deff")
                defaultFont_ = num;
        }
    }

    // The bytes and the cursor are held by reference and must outlive the Reader.
    const QByteArray &d_;
    QTextCursor &cur_;
    int i_ = 0;
    std::vector<Group> groups_;
    ParaState para_;
    QString pending_;
    int pendingSkip_ = 0;
    bool starred_ = false;
    // Set by flush() and cleared when a new paragraph starts; tells the empty tail after the last
    // "\par" from a paragraph with text.
    bool paragraphHasContent_ = false;
    QHash<int, QString> fonts_;
    int fontIndex_ = -1;
    int defaultFont_ = -1;
    QString fontName_;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorDefined_ = false;
    QTextList *lastList_ = nullptr;
    // The paragraph last made a list item; finishParagraph() compares it with the block before the
    // current one to see whether the list goes on.
    QTextBlock lastListBlock_;
};

// The pairs go first: replacing lone "\r" before them would turn one line break into two.
// insertText() starts a new paragraph at a "\n".
void insertPlain(const QByteArray &data, QTextCursor &cursor)
{
    QString s = win1252::decode(data);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    cursor.insertText(s);
}

// ---- writer ----

class Writer {
public:
    explicit Writer(const QTextDocument *doc) : doc_(doc) {}

    // The body is built first because fonts and colours get their table numbers while it is
    // written. "\par" stands between paragraphs and not after the last, so reading back does not
    // add an empty one.
    QByteArray run()
    {
        QByteArray body;
        bool firstBlock = true;
        for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
            if (!firstBlock)
                body += "\\par\n";
            firstBlock = false;
            paragraph(b, body);
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (int k = 0; k < fonts_.size(); ++k)
            out += "{\\f" + QByteArray::number(k) + "\\fnil " + escape(fonts_[k]) + ";}";
        out += "}\n{\\colortbl ;";
        for (const QColor &c : colors_)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ";";
        out += "}\n\\viewkind4\\uc1";
        out += body;
        out += "}";
        return out;
    }

private:
    int fontIndex(const QString &family)
    {
        int k = fonts_.indexOf(family);
        if (k < 0) {
            fonts_.append(family);
            k = int(fonts_.size()) - 1;
        }
        return k;
    }

    // Returns 1-based numbers because entry 0 of the table, the lone ";" in run(), is the
    // automatic colour. The comparison is by RGB, so colours that differ just in transparency
    // share an entry.
    int colorIndex(const QColor &c)
    {
        const QColor rgb = c.toRgb();
        for (int k = 0; k < colors_.size(); ++k)
            if (colors_[k].rgb() == rgb.rgb())
                return k + 1;
        colors_.append(rgb);
        return int(colors_.size());
    }

    // The reverse of the divisions in finishParagraph(): 20 pixels give 300 twips.
    static QByteArray twips(double px) { return QByteArray::number(qRound(px * kTwipsPerPixel)); }

    void paragraph(const QTextBlock &b, QByteArray &out)
    {
        const QTextBlockFormat bf = b.blockFormat();
        out += "\\pard";
        // The "\pn" group has to follow "\pard", which clears the list style when read back.
        if (QTextList *l = b.textList()) {
            const auto style = l->format().style();
            const QTextCharFormat cf = b.charFormat();
            const int f = fontIndex(cf.hasProperty(QTextFormat::FontFamilies) ? cf.fontFamilies().toStringList().value(0)
                                                                             : doc_->defaultFont().family());
            QByteArray level;
            switch (style) {
            case QTextListFormat::ListDecimal: level = "\\pnlvlbody\\pndec"; break;
            case QTextListFormat::ListUpperAlpha: level = "\\pnlvlbody\\pnucltr"; break;
            case QTextListFormat::ListLowerAlpha: level = "\\pnlvlbody\\pnlcltr"; break;
            case QTextListFormat::ListUpperRoman: level = "\\pnlvlbody\\pnucrm"; break;
            case QTextListFormat::ListLowerRoman: level = "\\pnlvlbody\\pnlcrm"; break;
            // Other styles, circles and squares among them, are written as plain bullets.
            default: level = "\\pnlvlblt"; break;
            }
            out += "{\\pntext\\f" + QByteArray::number(f) + "\\'B7\\tab}{\\*\\pn" + level + "\\pnf" +
                   QByteArray::number(f) + "\\pnindent0{\\pntxtb\\'B7}}";
        }
        switch (bf.alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignRight: out += "\\qr"; break;
        case Qt::AlignHCenter: out += "\\qc"; break;
        case Qt::AlignJustify: out += "\\qj"; break;
        default: break;
        }
        if (bf.leftMargin() != 0)
            out += "\\li" + twips(bf.leftMargin());
        if (bf.rightMargin() != 0)
            out += "\\ri" + twips(bf.rightMargin());
        if (bf.textIndent() != 0)
            out += "\\fi" + twips(bf.textIndent());
        if (bf.topMargin() != 0)
            out += "\\sb" + twips(bf.topMargin());
        if (bf.bottomMargin() != 0)
            out += "\\sa" + twips(bf.bottomMargin());
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // Percent to 240ths of a line: 150 * 2.4 = 360. Single spacing is the default and is
            // left out.
            if (bf.lineHeight() != 100)
                out += "\\sl" + QByteArray::number(qRound(bf.lineHeight() * 2.4)) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight: out += "\\sl" + twips(bf.lineHeight()) + "\\slmult0"; break;
        // The minus sign is what marks an exact height; without it the value would read back as a
        // minimum.
        case QTextBlockFormat::FixedHeight: out += "\\sl-" + twips(bf.lineHeight()) + "\\slmult0"; break;
        default: break;
        }
        for (const QTextOption::Tab &t : bf.tabPositions())
            out += "\\tx" + twips(t.position);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.isValid())
                run(frag.charFormat(), frag.text(), out);
        }
    }

    void run(const QTextCharFormat &cf, const QString &text, QByteArray &out)
    {
        // Clears what the run before it set, so attributes that are off need no word of their own.
        out += "\\plain";
        // Every run names its font: a run without one would read back in the
        // table's first font.
        QString family = cf.hasProperty(QTextFormat::FontFamilies) ? cf.fontFamilies().toStringList().value(0)
                                                                   : QString();
        if (family.isEmpty())
            family = doc_->defaultFont().family();
        out += "\\f" + QByteArray::number(fontIndex(family));
        // RTF sizes are in half points: 10.5 becomes 21.
        if (cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() > 0)
            out += "\\fs" + QByteArray::number(qRound(cf.fontPointSize() * 2));
        // Weights below Bold, such as DemiBold, are written as normal text.
        if (cf.fontWeight() >= QFont::Bold)
            out += "\\b";
        if (cf.fontItalic())
            out += "\\i";
        if (cf.fontUnderline())
            out += "\\ul";
        if (cf.fontStrikeOut())
            out += "\\strike";
        if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colorIndex(cf.foreground().color()));
        if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(colorIndex(cf.background().color()));
        // Ends the last control word; without it, digits at the start of the text would join its
        // number. The reader takes this space as part of the word.
        out += ' ';
        out += escape(text);
    }

    static QByteArray escape(const QString &text)
    {
        QByteArray out;
        for (QChar qc : text) {
            const char16_t ch = qc.unicode();
            if (ch == u'\\' || ch == u'{' || ch == u'}') {
                out += '\\';
                out += char(ch);
            } else if (ch == u'\t') {
                out += "\\tab ";
            } else if (ch == u'\u2028' || ch == u'\n' || ch == QChar::ParagraphSeparator) {
                out += "\\line ";
            } else if (ch == u'\u00A0') {
                out += "\\~";
            } else if (ch >= 0x20 && ch < 0x80) {
                out += char(ch);
            } else {
                const int b = win1252::fromUnicode(ch);
                if (b >= 0x80 && ch != 0x81 && ch != 0x8D && ch != 0x8F && ch != 0x90 && ch != 0x9D) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\'";
                    out += hex[(b >> 4) & 0xF];
                    out += hex[b & 0xF];
                } else {
                    // Written as a signed 16-bit number, the form apply() turns back: 0xFFFD
                    // becomes -3.
                    out += "\\u" + QByteArray::number(int(int16_t(ch))) + "?";
                }
            }
        }
        return out;
    }

    const QTextDocument *doc_;
    QStringList fonts_;
    QList<QColor> colors_;
};

} // namespace

// Looks at the first bytes alone; data with something before the "{\rtf", even a blank, counts as
// plain text.
bool isRtf(const QByteArray &data)
{
    return data.startsWith("{\\rtf");
}

// Replaces the cursor's selection. The edit block makes the RTF insertion a single undo step, and
// the paragraph it ends in takes the properties of the last RTF paragraph.
void insert(const QByteArray &data, QTextCursor &cursor)
{
    if (!isRtf(data)) {
        insertPlain(data, cursor);
        return;
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    Reader(data, cursor).run();
    cursor.endEditBlock();
}

// Clearing first gives Reader a single empty paragraph to start from.
void read(const QByteArray &data, QTextDocument *doc)
{
    doc->clear();
    QTextCursor cursor(doc);
    if (!isRtf(data)) {
        insertPlain(data, cursor);
        return;
    }
    Reader(data, cursor).run();
}

QByteArray write(const QTextDocument *doc)
{
    return Writer(doc).run();
}

// Reads through a temporary document, so skipped groups and list markers leave no text. An RTF
// body of "a\par b\par" makes three paragraphs, the last one empty, and gives "a" and "b" with one
// line break between them; several trailing breaks are dropped too.
QString toPlainText(const QByteArray &data)
{
    QTextDocument doc;
    read(data, &doc);
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin())
            out += QLatin1String("\r\n");
        QString t = b.text();
        t.replace(QChar(u'\u2028'), QLatin1String("\r\n"));
        out += t;
    }
    // A last paragraph mark ends the text, it does not add an empty line.
    while (out.endsWith(QLatin1String("\r\n")))
        out.chop(2);
    return out;
}

} // namespace rtf
