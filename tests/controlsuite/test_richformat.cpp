// The rich-text control's operations in a small window: formatting, undo,
// bullets and highlight, find and replace through the dialogs, the popup
// menu by options, links, and printing to PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QVBoxLayout>

#include "GravaTela.h"
#include "RichEditTeste.h"
#include "TestSupport.h"
#include "controlsuite/Uxcommon.h"
#include "controlsuite/uxdbrichedit.h"
#include "controlsuite/uxfinddialog.h"
#include "controlsuite/uxrichmeasure.h"
#include "platform/os/Desktop.h"
#include "platform/os/Printers.h"
#include "platform/ui/FileDialogs.h"

namespace {

// Adds text, selection and format helpers to the shared test window; edit and home come from the
// base. The inherited constructors let a test hand in its own control, as the popup test does with
// a TuxDBRichEdit.
struct RichWindow : testsupport::RichEditWindow {
    using RichEditWindow::RichEditWindow;
    void setText(const QString &text)
    {
        edit->setPlainText(text);
        // With the history empty, the first undo in a test can revert only what the test did
        // afterwards, and CanUndo starts out false.
        edit->document()->clearUndoRedoStacks();
    }
    void select(int from, int to)
    {
        // textCursor() returns a copy, so the moved cursor has to be put back with setTextCursor.
        // The anchor ends at from and the caret at to; with from equal to to, as in select(0, 0),
        // the selection is dropped and just the caret moves.
        QTextCursor c = edit->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    }
    QTextCharFormat formatAt(int pos)
    {
        QTextCursor c(edit->document());
        // QTextCursor::charFormat() describes the character before the cursor, so the cursor goes
        // one past the character asked for. formatAt(8) on "negrito e itálico" sets position 9 and
        // reads the "e". The position must be that of an existing character.
        c.setPosition(pos + 1);
        return c.charFormat();
    }
};

// Counts pages with the external pdfinfo tool, so the tool has to be installed where the tests
// run. Returns -1 if it cannot start, takes longer than 20 seconds, exits with an error or prints
// no "Pages:" line; no expected count can match that.
int pdfPages(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    // The wait comes first because the exit code means something only once the process has
    // finished.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

TEST(RichFormat, EffectsToggleAndOneUndoUndoesOneStep)
{
    RichWindow w;
    w.setText(QStringLiteral("negrito e itálico"));
    // Characters 0 to 6 are "negrito" and 10 to 16 "itálico"; the "e" at 8 lies in neither range
    // and shows that bold did not spread.
    w.select(0, 7);
    w.edit->SetSelectionBold(true);
    w.select(10, 17);
    w.edit->SetSelectionItalic(true);
    EXPECT_EQ(w.formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_TRUE(w.formatAt(10).fontItalic());
    EXPECT_NE(w.formatAt(8).fontWeight(), QFont::Bold);
    // The undo goes in as a key press rather than a call to undo(), so the control's own key
    // handling is tested too. It must take back the italic, the last step, and leave the bold.
    QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(w.formatAt(10).fontItalic());
    EXPECT_EQ(w.formatAt(0).fontWeight(), QFont::Bold) << "one Ctrl+Z undid two steps";
    w.select(0, 7);
    w.edit->SetSelectionBold(false);
    EXPECT_NE(w.formatAt(0).fontWeight(), QFont::Bold);
    // An effect number without a meaning must be harmless; the next call, on the same selection,
    // shows that effect 3 still sets strike-out.
    w.edit->ToggleSelectionEffect(9, true); // no such effect
    w.edit->ToggleSelectionEffect(3, true);
    EXPECT_TRUE(w.formatAt(0).fontStrikeOut());
}

TEST(RichFormat, FontChoiceKeepsSeveralColoursWhenTheColourIsUnchanged)
{
    RichWindow w;
    w.setText(QStringLiteral("vermelho azul"));
    // Each format carries a foreground and nothing else, so merging it leaves the other character
    // properties as they were.
    QTextCharFormat red, blue;
    red.setForeground(QColor(Qt::red));
    blue.setForeground(QColor(Qt::blue));
    w.select(0, 8);
    w.edit->mergeCurrentCharFormat(red);
    w.select(9, 13);
    w.edit->mergeCurrentCharFormat(blue);
    // The selection now covers red, an uncoloured space and blue, so it has no single colour that
    // could be written back without loss.
    w.select(0, 13);
    QFont f(QStringLiteral("DejaVu Serif"), 14);
    f.setBold(true);
    // The last argument is the colour the choice started from. Equal to the chosen one, it means
    // the user left the colour alone, so font, size and bold are applied while the "z" at position
    // 10 stays blue.
    w.edit->ApplyFontChoice(f, QColor(Qt::red), QColor(Qt::red));
    EXPECT_EQ(w.formatAt(0).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(w.formatAt(10).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(w.formatAt(10).fontPointSize(), 14);
    EXPECT_EQ(w.formatAt(10).fontWeight(), QFont::Bold);
    // Green differs from the starting red, so this time the colour is applied over the whole
    // selection, the blue word included.
    w.edit->ApplyFontChoice(f, QColor(Qt::green), QColor(Qt::red));
    EXPECT_EQ(w.formatAt(10).foreground().color(), QColor(Qt::green));
}

TEST(RichFormat, BulletsHighlightAndParagraphsSurviveRtf)
{
    RichWindow w;
    w.setText(QStringLiteral("um item\noutro"));
    // Nothing is selected, so the bullet goes to the paragraph with the caret, the first one.
    // Setting it also gives a hanging offset of 720 twips, half an inch.
    w.edit->SetBullet(true);
    const TuxParagraphFormat p = w.edit->GetParagraphFormat();
    EXPECT_TRUE(p.bullet);
    EXPECT_EQ(p.offset, 720);
    // Through RTF and back the bullet and indents stay.
    const QByteArray rtfText = w.edit->SaveToBytes();
    TuxCustomRichEdit other;
    other.LoadFromBytes(rtfText);
    // The first block is read from the document itself, so the result does not depend on where
    // loading leaves the caret.
    const TuxParagraphFormat q = uxParagraphFormatOf(other.document()->begin());
    EXPECT_TRUE(q.bullet);
    EXPECT_EQ(q.offset, 720);
    EXPECT_EQ(q.startIndent, p.startIndent);
    w.edit->SetBullet(false);
    EXPECT_FALSE(w.edit->GetParagraphFormat().bullet);
    EXPECT_EQ(w.edit->GetParagraphFormat().offset, 720) << "bullet off leaves the indents";

    w.select(0, 2);
    w.edit->ApplySelectionHighlight(QColor(Qt::yellow));
    EXPECT_FALSE(w.edit->HasSelection()) << "the selection collapses";
    EXPECT_EQ(w.formatAt(0).background().color(), QColor(Qt::yellow));
    // Applying the highlight collapsed the selection, so the range is selected again before the
    // colour is queried and removed.
    w.select(0, 2);
    EXPECT_EQ(w.edit->GetSelectionHighlight(), QColor(Qt::yellow));
    // An invalid QColor means no highlight: the background brush is removed, not painted in the
    // colour of the page.
    w.edit->ApplySelectionHighlight(QColor());
    EXPECT_EQ(w.formatAt(0).background().style(), Qt::NoBrush);

    // With version 1 the highlight is not available: applying one leaves the text without a brush,
    // and the query answers with the palette's base colour.
    w.edit->SetRichEditVersion(1);
    w.select(0, 2);
    w.edit->ApplySelectionHighlight(QColor(Qt::yellow));
    EXPECT_EQ(w.formatAt(0).background().style(), Qt::NoBrush);
    EXPECT_EQ(w.edit->GetSelectionHighlight(), w.edit->palette().color(QPalette::Base));
}

TEST(RichFormat, ClipboardAndUndoQueries)
{
    RichWindow w;
    w.setText(QStringLiteral("abc"));
    EXPECT_FALSE(w.edit->CanUndo());
    w.select(0, 1);
    EXPECT_TRUE(w.edit->HasSelection());
    w.edit->SetSelectionBold(true);
    EXPECT_TRUE(w.edit->CanUndo());
    // The redo query needs a step that was undone, so the bold is taken back first.
    w.edit->undo();
    EXPECT_TRUE(w.edit->CanRedo());
    QApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(w.edit->CanPasteFromClipboard()) << "a picture alone cannot be pasted";
    QApplication::clipboard()->setText(QStringLiteral("texto"));
    EXPECT_TRUE(w.edit->CanPasteFromClipboard());
}

TEST(RichFind, DialogsFindWrapAndReplaceAll)
{
    RichWindow w;
    w.setText(QStringLiteral("casa e casa\nmais casa"));
    // The matches in this text start at 0, 7 and 17. Opening the dialog with the second one
    // selected makes it both the find text and the place where the search starts.
    w.select(7, 11); // the second "casa"
    w.edit->ShowFindDialog();
    TuxFindDialog *find = w.edit->FindDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->FindText(), QStringLiteral("casa"));
    testsupport::GravaTela(find, QStringLiteral("RichFind"), QStringLiteral("find"));
    // From the match at 7 the search goes to 17, wraps to 0 and comes back to 7. The match it
    // started from counts as the last one, so the message is due on the fourth press, not the
    // third.
    find->ClickFindNext();
    EXPECT_EQ(w.edit->textCursor().selectionStart(), 17);
    find->ClickFindNext();
    EXPECT_EQ(w.edit->textCursor().selectionStart(), 0);
    find->ClickFindNext();
    EXPECT_EQ(w.edit->textCursor().selectionStart(), 7);
    EXPECT_TRUE(w.home.messages.shown.empty());
    find->ClickFindNext();
    ASSERT_EQ(w.home.messages.shown.size(), 1u);
    EXPECT_EQ(w.home.messages.lastText(), QStringLiteral("No more matches found"));
    // Running out of matches does not forget the search: Find Next stays available.
    EXPECT_TRUE(w.edit->CanFindNext());
    find->close();

    // A selection over a line break does not become the find text.
    w.select(8, 14);
    w.edit->ShowReplaceDialog();
    TuxFindDialog *rep = w.edit->ReplaceDialog();
    // The selection "asa", line break, "ma" cannot be the find text, so "casa" has to come from
    // the earlier search, although this is another dialog.
    EXPECT_EQ(rep->FindText(), QStringLiteral("casa"));
    rep->SetReplaceText(QStringLiteral("lar"));
    testsupport::GravaTela(rep, QStringLiteral("RichFind"), QStringLiteral("replace"));
    // The caret goes to the start with nothing selected and the dialog is shown once more before
    // replacing. rep is still used afterwards, so showing the dialog again must not create a new
    // one.
    w.select(0, 0);
    w.edit->ShowReplaceDialog();
    rep->ClickReplaceAll();
    EXPECT_EQ(w.edit->toPlainText(), QStringLiteral("lar e lar\nmais lar"));
    // One message came from Find Next; Replace All adds the second when it is done.
    EXPECT_EQ(w.home.messages.shown.size(), 2u);
    // Replace All is one step to undo.
    w.edit->undo();
    EXPECT_EQ(w.edit->toPlainText(), QStringLiteral("casa e casa\nmais casa"));
    rep->close();
}

TEST(RichPopup, ItemsByOptionsAndState)
{
    // Joins the captions of the visible items in menu order. Separators count as items, so one
    // that is doubled, leading or trailing shows up in the comparison.
    auto visible = [](TuxRichEditPopupOptions options, const TuxPopupState &s) {
        QStringList out;
        for (const auto &i : uxPopupMenuItems(options, s))
            if (i.visible)
                out << i.caption;
        return out.join(QLatin1Char('|'));
    };
    // Shifting the spell-check bit up by one and subtracting one sets that bit and those below it,
    // as 8 becomes 15. This covers the full set as long as spell check stays the highest option.
    const TuxRichEditPopupOptions all = (uxBit(rpoPopupMSWordSpellCheck) << 1) - 1;
    TuxPopupState s;
    // An item needs its option and a state that allows it. Read-only turns "&Edit" into "&View"
    // and hides the formatting items and Replace, while Cut and Paste stay listed; oleDisabled
    // hides Insert Object; a missing spell class hides Check Spelling. A separator appears only
    // between groups that have a visible item, so a single option gives no "-".
    struct {
        TuxRichEditPopupOptions options;
        bool readOnly, oleDisabled, spell;
        const char *items;
    } cases[] = {
        {all, false, true, false,
         "&Edit|-|Cu&t|&Copy|&Paste|-|B&old|&Italic|&Underline|-|&Font|&Bullet Style|P&aragraph|&Tabs|-|Fin&d|&Replace"},
        {all, true, true, false, "&View|-|Cu&t|&Copy|&Paste|-|Fin&d"},
        {all, false, false, true,
         "&Edit|-|Cu&t|&Copy|&Paste|-|B&old|&Italic|&Underline|-|&Font|&Bullet Style|P&aragraph|&Tabs|-|Fin&d|&Replace|-|"
         "Insert &Object...|Check &Spelling"},
        {uxBit(rpoPopupEdit), false, true, false, "&Edit"},
        {uxBit(rpoPopupFont) | uxBit(rpoPopupInsertObject), false, false, false, "&Font|-|Insert &Object..."},
        {uxBit(rpoPopupCopy) | uxBit(rpoPopupFind), false, true, false, "&Copy|-|Fin&d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items);
        s.readOnly = c.readOnly;
        s.oleDisabled = c.oleDisabled;
        s.spellClass = c.spell;
        EXPECT_EQ(visible(c.options, s), QString::fromUtf8(c.items));
    }
    s = TuxPopupState{};
    s.readOnly = true;
    s.hasSelection = true;
    s.canPaste = true;
    const auto items = uxPopupMenuItems(all, s);
    // Read-only wins over the selection and the clipboard: Cut and Paste are greyed although
    // hasSelection and canPaste are set, and Copy stays usable. The rpi constants index the list,
    // so its order must follow theirs.
    EXPECT_FALSE(items[rpiCut].enabled);
    EXPECT_TRUE(items[rpiCopy].enabled);
    EXPECT_FALSE(items[rpiPaste].enabled);
}

TEST(RichPopup, MenuOfTheControlFollowsTheSelection)
{
    RichWindow w(new TuxDBRichEdit);
    w.setText(QStringLiteral("negrito"));
    // The bold bit is added to the options already set, so the control's other items stay in the
    // menu.
    w.edit->SetPopupOptions(w.edit->PopupOptions() | uxBit(rpoPopupBold));
    w.select(0, 3);
    w.edit->SetSelectionBold(true);
    w.select(0, 3);
    // The actions are brought in line with the selection here; their ticks and enabled states are
    // read after this call.
    w.edit->UpdatePopupMenuItems();
    EXPECT_TRUE(w.edit->PopupAction(rpiBold)->isChecked());
    EXPECT_TRUE(w.edit->PopupAction(rpiCut)->isEnabled());
    EXPECT_FALSE(w.edit->PopupAction(rpiSpellCheck)->isVisible());
    w.edit->PopupAction(rpiBold)->trigger(); // unticks and removes bold
    EXPECT_NE(w.formatAt(0).fontWeight(), QFont::Bold);
    // popup() returns at once, where exec() would block the test until the menu closes. Processing
    // events lets the menu appear before the picture is taken.
    w.edit->BuiltInPopupMenu()->popup(w.edit->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::processEvents();
    testsupport::GravaTela(w.edit->BuiltInPopupMenu(), QStringLiteral("RichPopup"), QStringLiteral("menu"));
    w.edit->BuiltInPopupMenu()->close();
}

TEST(RichPopup, RightClickKeepsTheSelectionOrMovesTheCaret)
{
    RichWindow w;
    w.setText(QStringLiteral("uma frase com várias palavras"));
    // Characters 4 to 8 are "frase"; position 6 lies inside the selection and position 20, after
    // "várias", outside it.
    w.select(4, 9);
    auto pointOf = [&](int pos) {
        QTextCursor c(w.edit->document());
        c.setPosition(pos);
        // cursorRect() gives the thin caret rectangle in viewport coordinates, so the mouse events
        // go to the viewport. Two pixels to the right put the point inside the character after
        // pos, not on the border between two.
        return w.edit->cursorRect(c).center() + QPoint(2, 0);
    };
    QTest::mousePress(w.edit->viewport(), Qt::RightButton, {}, pointOf(6));
    EXPECT_EQ(w.edit->textCursor().selectedText(), QStringLiteral("frase"));
    QTest::mouseRelease(w.edit->viewport(), Qt::RightButton, {}, pointOf(6));
    w.edit->BuiltInPopupMenu()->close();
    QTest::mousePress(w.edit->viewport(), Qt::RightButton, {}, pointOf(20));
    EXPECT_FALSE(w.edit->HasSelection());
    // A point near the middle of a character may place the caret on either side of it, hence the
    // tolerance of one.
    EXPECT_NEAR(w.edit->textCursor().position(), 20, 1);
    QTest::mouseRelease(w.edit->viewport(), Qt::RightButton, {}, pointOf(20));
    w.edit->BuiltInPopupMenu()->close();
}

TEST(RichLinks, PressAndReleaseOnTheSameLinkOpensIt)
{
    RichWindow w;
    RecordingDesktop desktop;
    // Links now go to the recorder, so no browser starts and the test can read what was opened.
    Desktop::setInstance(&desktop);
    w.edit->SetAutoURLDetect(true);
    // The link takes up positions 5 to 25. The full stop after it ends the sentence and must not
    // become part of the address; position 36 is in "texto", well away from the link.
    w.setText(QStringLiteral("veja https://exemplo.org/a. e mais texto aqui"));
    QString link;
    int start = 0, length = 0;
    ASSERT_TRUE(w.edit->LinkAt(8, link, start, length));
    EXPECT_EQ(link, QStringLiteral("https://exemplo.org/a"));
    EXPECT_FALSE(w.edit->LinkAt(1, link, start, length));
    auto pointOf = [&](int pos) {
        QTextCursor c(w.edit->document());
        c.setPosition(pos);
        return w.edit->cursorRect(c).center() + QPoint(2, 0);
    };
    QTest::mouseClick(w.edit->viewport(), Qt::LeftButton, {}, pointOf(10));
    EXPECT_EQ(desktop.opened, QStringList{QStringLiteral("https://exemplo.org/a")});
    // Pressing on the link and releasing elsewhere, or the other way round, opens nothing.
    QTest::mousePress(w.edit->viewport(), Qt::LeftButton, {}, pointOf(10));
    QTest::mouseRelease(w.edit->viewport(), Qt::LeftButton, {}, pointOf(36));
    QTest::mousePress(w.edit->viewport(), Qt::LeftButton, {}, pointOf(36));
    QTest::mouseRelease(w.edit->viewport(), Qt::LeftButton, {}, pointOf(10));
    EXPECT_EQ(desktop.opened.size(), 1);
    // A handler may take over.
    QString seen;
    // Setting useDefault to false stops the control from opening the link itself, so the recorder
    // still holds one entry after the click.
    w.edit->OnURLOpen = [&](TuxCustomRichEdit *, const QString &l, bool &useDefault) {
        seen = l;
        useDefault = false;
    };
    // The last argument is a delay in milliseconds that sets this click apart in time from the
    // release just before it.
    QTest::mouseClick(w.edit->viewport(), Qt::LeftButton, {}, pointOf(10), 600);
    EXPECT_EQ(seen, QStringLiteral("https://exemplo.org/a"));
    EXPECT_EQ(desktop.opened.size(), 1);
    Desktop::setInstance(nullptr);
}

TEST(RichPrint, PdfPagesAsMeasuredWithoutAnEmptyLastPage)
{
    RichWindow w;
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs scoped(&dialogs);
    // Empty text: one empty page.
    const QString empty = w.home.file(QStringLiteral("vazio.pdf"));
    // Without a system printer, Print asks for a file name; the scripted dialog answers with the
    // queued path.
    dialogs.answers.push_back(empty);
    w.edit->Print(QStringLiteral("Texto"));
    EXPECT_EQ(pdfPages(empty), 1);

    // Add paragraphs until the text takes exactly two pages.
    QStringList lines;
    // Each round adds one line, so the loop ends at the first line that needs a third page. Taking
    // that line away leaves two pages as full as they can be, where a stray empty last page would
    // most likely show.
    while (w.edit->PrintPageCount() < 3) {
        lines << QStringLiteral("Linha %1 do texto").arg(lines.size() + 1);
        w.edit->setPlainText(lines.join(QLatin1Char('\n')));
    }
    lines.removeLast();
    w.edit->setPlainText(lines.join(QLatin1Char('\n')));
    ASSERT_EQ(w.edit->PrintPageCount(), 2);
    // The name has no extension; the file is looked for under "duas.pdf", so printing has to add
    // it.
    const QString two = w.home.file(QStringLiteral("duas"));
    dialogs.answers.push_back(two);
    w.edit->Print(QStringLiteral("Texto"));
    EXPECT_EQ(pdfPages(two + QStringLiteral(".pdf")), 2);

    // Wider margins on A4 give more pages; a page rectangle replaces the margins.
    w.edit->SetPrintPageSize(Printers::PaperA4);
    w.edit->PrintMargins() = TuxPrintMargins{2.0, 2.0, 2.0, 2.0};
    const int wide = w.edit->PrintPageCount();
    EXPECT_GT(wide, 2);
    // The text is the same as for the wide margins, so the drop back to two pages comes from the
    // rectangle alone. A null QRect below brings the margins back, as the page count of a4.pdf
    // shows.
    w.edit->SetPageRect(QRect(0, 0, 11000, 15000));
    EXPECT_EQ(w.edit->PrintPageCount(), 2);
    w.edit->SetPageRect(QRect());
    EXPECT_TRUE(w.edit->PrintToPdf(w.home.file(QStringLiteral("a4.pdf")), QStringLiteral("Texto")));
    EXPECT_EQ(pdfPages(w.home.file(QStringLiteral("a4.pdf"))), wide);

    // No file name: nothing printed, no message.
    w.edit->Print(QStringLiteral("Texto"));
    EXPECT_TRUE(w.home.messages.shown.empty());

    // A system printer gets a job of the measured pages.
    FakePrinters printers;
    printers.systemPrinters = {QStringLiteral("Laser")};
    printers.systemDefault = QStringLiteral("Laser");
    Printers::setInstance(&printers);
    // With a default system printer, Print sends a job there and no longer asks for a file. The A4
    // margins still apply, so the job has as many pages as measured before.
    w.edit->Print(QStringLiteral("Contrato"));
    ASSERT_EQ(printers.printed.size(), 1u);
    EXPECT_EQ(printers.printed[0].title, QStringLiteral("Contrato"));
    EXPECT_EQ(int(printers.printed[0].pages.size()), wide);
    // The printer's error text reaches the user unchanged, as a message.
    printers.failure = QStringLiteral("Sem papel");
    w.edit->Print(QStringLiteral("Contrato"));
    EXPECT_EQ(w.home.messages.lastText(), QStringLiteral("Sem papel"));
    Printers::setInstance(nullptr);
}

TEST(RichFormat, LineSpacingSurvivesRtf)
{
    struct {
        int rule, value, readRule, readValue;
    } cases[] = {{1, 0, 5, 30}, {2, 0, 5, 40}, {3, 300, 3, 300}, {4, 217, 4, 217}, {5, 25, 5, 25}, {0, 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        TuxCustomRichEdit edit;
        edit.setPlainText(QStringLiteral("linhas"));
        TuxParagraphFormat p;
        p.lineSpacingRule = c.rule;
        p.lineSpacing = c.value;
        // The mask limits the change to line spacing, so the record's other fields do not touch
        // the paragraph.
        edit.SetParagraphFormat(TuxParagraphFormat::pmLineSpacing, QString(), p);
        TuxCustomRichEdit other;
        other.LoadFromBytes(edit.SaveToBytes());
        const TuxParagraphFormat q = other.GetParagraphFormat();
        EXPECT_EQ(q.lineSpacingRule, c.readRule);
        EXPECT_EQ(q.lineSpacing, c.readValue);
    }
}
