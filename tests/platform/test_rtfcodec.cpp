// RTF read into a text document and written back: each case is read, its
// text and formats checked, then written and read again to the same document.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "platform/text/RtfCodec.h"

namespace {

// One line per paragraph: alignment, indents, tabs and list, then its runs
// with the formats the codec carries.
QStringList signature(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // RTF counts in twips, 1440 to the inch, and these margins in pixels at 96 to the inch, so
        // 15 twips make one pixel: \li720 gives l48 and \fi-360 gives f-24. Rounding keeps a
        // difference below half a pixel from mattering much, and the mask drops the vertical
        // alignment flags.
        QString line = QString("[a%1 l%2 r%3 f%4 s%5/%6")
                           .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(qRound(bf.leftMargin()))
                           .arg(qRound(bf.rightMargin()))
                           .arg(qRound(bf.textIndent()))
                           .arg(qRound(bf.topMargin()))
                           .arg(qRound(bf.bottomMargin()));
        for (const auto &t : bf.tabPositions())
            line += QString(" t%1").arg(qRound(t.position));
        // Outside a list textList() is null and no list part is added. Inside one the number is
        // Qt's own style value, which is negative: a disc bullet reads list-1.
        if (b.textList())
            line += QString(" list%1").arg(int(b.textList()->format().style()));
        line += "]";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            // A run with no family of its own counts as the document's default one, so it compares
            // equal to a run that names that family outright.
            const QString family = cf.hasProperty(QTextFormat::FontFamilies)
                                       ? cf.fontFamilies().toStringList().value(0)
                                       : doc.defaultFont().family();
            // An unset format stays visible as such: the size reads 0 and a colour stays empty
            // instead of turning into black.
            line += QString("<%1|%2|%3|%4%5%6%7|%8|%9>")
                        .arg(it.fragment().text(), family)
                        .arg(cf.fontPointSize())
                        .arg(cf.fontWeight() >= QFont::Bold ? "b" : "")
                        .arg(cf.fontItalic() ? "i" : "")
                        .arg(cf.fontUnderline() ? "u" : "")
                        .arg(cf.fontStrikeOut() ? "s" : "")
                        .arg(cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color().name() : "")
                        .arg(cf.hasProperty(QTextFormat::BackgroundBrush) ? cf.background().color().name() : "");
        }
        out << line;
    }
    return out;
}

// Goes block by block because toPlainText() turns the U+2028 of a \line into a newline, which
// would look like the end of a paragraph.
QStringList blockTexts(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// One input and what reading it must give. The texts list every paragraph, including the empty one
// that a closing \par leaves, while expect needs only pieces of one paragraph's signature.
struct RoundTrip {
    const char *name;
    const char *rtf;
    QStringList texts; // the paragraphs read
    // a part of the signature of paragraph `block` that must be there
    int block;
    QStringList expect;
};

} // namespace

// The two halves cover each other: the written expectations pin what read() makes of the input,
// and the second reading shows what write() kept. Comparing the two readings alone would pass if
// both lost the same format.
TEST(RtfCodec, ReadsAndWritesBackTheSameDocument)
{
    const RoundTrip cases[] = {
        {"plain text", "Linha um\r\nLinha dois\rLinha tr\xEAs\nfim", {"Linha um", "Linha dois", "Linha três", "fim"}, 2,
         {"<Linha três|"}},
        {"styled runs",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
         "\\f0\\fs20 normal \\b negrito\\b0  \\i it\\'e1lico\\i0  \\ul sub\\ulnone  \\strike riscado\\strike0  "
         "\\cf1 vermelho\\cf0  \\highlight2 marcado\\highlight0  \\f1\\fs28 grande\\par}",
         {"normal negrito itálico sub riscado vermelho marcado grande", ""}, 0,
         {"<normal |Arial|10|||><negrito|Arial|10|b||>", "<itálico|Arial|10|i||>", "<sub|Arial|10|u||>",
          "<riscado|Arial|10|s||>", "<vermelho|Arial|10||#ff0000|>", "<marcado|Arial|10|||#0000ff>",
          "<grande|Courier New|14|||>"}},
        {"alignment and indents",
         "{\\rtf1\\pard\\qc centro\\par\\pard\\qr\\li720\\ri360\\fi-360\\sb120\\sa60 direita\\par\\pard\\qj justo}",
         {"centro", "direita", "justo"}, 1, {"[a2 l48 r24 f-24 s8/4]"}},
        {"accents in both escapes", "{\\rtf1\\ansi\\uc1 a\\'e7\\'e3o \\u231?\\u227?o \\u937?mega \\'80 \\u8364?}",
         {"ação ção Ωmega € €"}, 0, {"<ação ção Ωmega € €|"}},
        {"tabs and tab stops", "{\\rtf1\\pard\\tx1440\\tx2880 a\\tab b\tc\\line d}", {"a\tb\tc\u2028d"}, 0,
         {"t96 t192]"}},
        {"bullets",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
         "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\f0 um\\par"
         "{\\pntext\\f1\\'B7\\tab}dois\\par\\pard tr\\'eas\\par}",
         {"um", "dois", "três", ""}, 1, {"l48 r0 f-24 s0/0 list-1]<dois|Arial|"}},
        {"an object reads as its result", "{\\rtf1 antes {\\object\\objemb{\\*\\objclass Paint}{\\objdata 0102ff}"
                                           "{\\result {\\rtlch texto do objeto}}} depois}",
         {"antes texto do objeto depois"}, 0, {"antes"}},
        {"skipped destinations", "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator G;}"
                                 "{\\pict\\wmetafile8 0102}{\\header cab}chaves \\{ e \\} e \\\\}",
         {"chaves { e } e \\"}, 0, {"chaves"}},
        {"truncated document", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 abc \\b def\\par gh\\'e", {"abc def", "gh"}, 0,
         {"<def|Arial|0|b||>"}},
        {"truncated in a table", "{\\rtf1{\\fonttbl{\\f0 Ari", {""}, 0, {"["}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // The first case has no RTF header and is taken as plain text: CRLF, CR and LF each end a
        // paragraph, and byte 0xEA becomes ê.
        rtf::read(QByteArray(c.rtf), &doc);
        EXPECT_EQ(blockTexts(doc), c.texts);
        const QStringList sig = signature(doc);
        // Has to stop the test, since sig is indexed with c.block just below.
        ASSERT_GT(sig.size(), c.block);
        for (const QString &part : c.expect)
            EXPECT_TRUE(sig[c.block].contains(part)) << sig[c.block].toStdString() << " lacks " << part.toStdString();

        const QByteArray written = rtf::write(&doc);
        EXPECT_TRUE(rtf::isRtf(written));
        QTextDocument again;
        rtf::read(written, &again);
        // Compares every paragraph in full, so a format that no expect entry mentions must survive
        // the writing too.
        EXPECT_EQ(signature(again), sig) << written.toStdString();
        // The writer escapes what is not ASCII: the bytes are 7-bit.
        for (char ch : written)
            EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    }
}

// Builds the document through Qt's cursor, so write() also meets formats that no RTF reading
// produced, such as a run with neither family nor size.
TEST(RtfCodec, WritesADocumentBuiltInTheEditor)
{
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(12);
    cur.insertText("Declara\u00e7\u00e3o ", QTextCharFormat());
    cur.insertText("anual", bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(30);
    // Changes the block format only: insertBlock() carries the current character format over, so
    // the next text is still bold 12 point.
    cur.insertBlock(centred);
    // Braces and backslashes are RTF syntax and must come back as plain characters; Ω has no place
    // in Windows-1252.
    cur.insertText("{chaves} e \\barra\\ e \u03a9");
    // An empty block format keeps the centring and the 30 pixel margin off the list item.
    cur.insertBlock(QTextBlockFormat());
    cur.createList(QTextListFormat::ListDecimal);
    cur.insertText("primeiro");

    const QByteArray written = rtf::write(&doc);
    QTextDocument again;
    rtf::read(written, &again);
    EXPECT_EQ(signature(again), signature(doc)) << written.toStdString();
    // CRLF joins the paragraphs, with none after the last. The list number is missing because Qt
    // draws it and does not store it in the text.
    EXPECT_EQ(rtf::toPlainText(written), QString::fromUtf8("Declaração anual\r\n{chaves} e \\barra\\ e Ω\r\nprimeiro"));
}

TEST(RtfCodec, InsertsAtTheCursorOverTheSelection)
{
    QTextDocument doc;
    doc.setPlainText("antes MEIO depois");
    QTextCursor cur(&doc);
    // Positions lie between characters: "antes" and its space fill 0 to 6, so 6 to 10 selects
    // exactly "MEIO".
    cur.setPosition(6);
    cur.setPosition(10, QTextCursor::KeepAnchor);
    rtf::insert("{\\rtf1 \\b novo\\b0}", cur);
    EXPECT_EQ(doc.toPlainText(), "antes novo depois");
    // The cursor now stands after "novo" with nothing selected, so nothing is replaced; the CRLF
    // splits the paragraph and " depois" follows "simples".
    rtf::insert(QByteArray("texto\r\nsimples"), cur);
    EXPECT_EQ(blockTexts(doc), QStringList({"antes novotexto", "simples depois"}));
}
