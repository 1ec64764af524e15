// The data-aware rich-text edit on a client dataset: RTF and plain text in a
// memo field, a string field's display and edit text, lazy loading, the
// read-only rules, Esc, the keys handed to a grid, and the write-back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidget>

#include "GravaTela.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbrichedit.h"
#include "platform/dataset/Field.h"
#include "platform/ui/gui/SystemBeep.h"

namespace {

// Runs the event loop five times rather than once, since handling one event can post another, such
// as a focus change that leads to a layout and then a paint.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// RTF sample with four paragraphs: a centred bold title, a line with italic, underlined and red
// runs, and two bullet items. Accented letters are written as hex escapes, "\'e7\'e3" for "çã", so
// the literal stays plain ASCII. Tests rely on this order: the title is block 0 and the first
// bullet is block 2.
const char *const kFormatted = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red192\\green0\\blue0;}"
                               "\\pard\\qc\\f0\\fs28\\b Rela\\'e7\\'e3o de parentesco\\b0\\par"
                               "\\pard\\fs20 Texto \\i it\\'e1lico\\i0 , \\ul sublinhado\\ulnone  e "
                               "\\cf1 vermelho\\cf0 .\\par"
                               "{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}\\fi-200\\li400 primeiro item\\par"
                               "{\\pntext\\'B7\\tab}segundo item\\par}";

// Kinds of relation: a memo field with the text and a short name.
struct Relations {
    // Member order matters here. C++ destroys members in reverse, so the window and its two child
    // controls go first, then the data source, then the dataset they read from, and the program
    // directory last.
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    TDataSource src{&ds};
    QWidget top;
    TuxDBRichEdit *edit = nullptr;
    TuxDBRichEdit *other = nullptr;

    Relations()
    {
        ds.AddFieldDef(QStringLiteral("Txt"), ftMemo);
        // The size of 12 is what the key-limit check on this field counts against.
        ds.AddFieldDef(QStringLiteral("Nome"), ftString, 12);
        ds.AddFieldDef(QStringLiteral("Ordem"), ftInteger);
        ds.CreateDataSet();
        // Row one is plain text and row two is RTF. Tests depend on this order, because they call
        // Next() to reach the formatted text and First() to return to the plain one.
        ds.AppendRecord({QStringLiteral("Texto simples\r\nsegunda linha"), QStringLiteral("Filho"), 1});
        ds.AppendRecord({QString::fromLatin1(kFormatted), QStringLiteral("Neto"), 2});
        ds.First();
        auto *l = new QVBoxLayout(&top);
        edit = new TuxDBRichEdit(&top);
        other = new TuxDBRichEdit(&top);
        l->addWidget(edit);
        l->addWidget(other);
        top.resize(360, 260);
    }
    // Kept apart from the constructor so that a test can set field or dataset flags before the
    // control sees the field, or leave the control unbound.
    void bind(const QString &field)
    {
        edit->SetDataSource(&src);
        edit->SetDataField(field);
    }
    // Activates the window before giving the control focus, because focus takes effect in an
    // active window. The expectation is non-fatal, so a test goes on after a failed activation and
    // its later key checks may fail as a consequence.
    void show()
    {
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
        edit->setFocus();
        settle();
    }
    TField *field(const char *name) { return ds.FieldByName(QString::fromLatin1(name)); }
};

} // namespace

TEST(DBRichEdit, MemoShowsPlainTextOrFormattedTextAndStoresRtf)
{
    Relations r;
    r.bind(QStringLiteral("Txt"));
    r.show();
    EXPECT_EQ(r.edit->Lines(), QStringList({"Texto simples", "segunda linha"}));
    EXPECT_TRUE(r.edit->isReadOnly()) << "browsing: read-only until an edit starts";

    r.ds.Next();
    settle();
    ASSERT_EQ(r.edit->Lines().value(0), QString::fromUtf8("Relação de parentesco"));
    // Formatting is read from the document's blocks and fragments, since Lines() returns bare text
    // and would look the same with the formatting lost.
    const QTextBlock title = r.edit->document()->begin();
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(title.next().next().textList() != nullptr);
    testsupport::GravaTela(&r.top, QStringLiteral("DBRichEdit"), QStringLiteral("formatado"));

    // Typing puts the dataset in edit state without reloading: the caret stays.
    QTextCursor c = r.edit->textCursor();
    // Position 3 lies between "Rel" and "ação". The typed X gives "RelXação" and leaves the caret
    // at 4; a reload when the edit starts would have moved the caret and could have dropped the
    // letter.
    c.setPosition(3);
    r.edit->setTextCursor(c);
    QTest::keyClicks(r.edit, QStringLiteral("X"));
    EXPECT_EQ(r.ds.State(), dsEdit);
    EXPECT_EQ(r.edit->textCursor().position(), 4);
    EXPECT_EQ(r.edit->Lines().value(0), QString::fromUtf8("RelXação de parentesco"));
    // Posts while the control still has the focus, so the pending text has to reach the field as
    // part of the post and not through a focus change.
    r.ds.Post();
    const QString stored = r.field("Txt")->AsString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("{\\rtf"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("RelXa\\'e7\\'e3o")));

    // An edited plain text is stored as RTF and reads back the same.
    r.ds.First();
    settle();
    r.edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(r.edit, QStringLiteral("!"));
    r.ds.Post();
    EXPECT_TRUE(r.field("Txt")->AsString().startsWith(QStringLiteral("{\\rtf")));
    // Leaving the record and coming back makes the control load the stored RTF, so the lines
    // compared below come from the field and not from what was typed.
    r.ds.Next();
    r.ds.First();
    settle();
    EXPECT_EQ(r.edit->Lines(), QStringList({"Texto simples", "segunda linha!"}));
}

TEST(DBRichEdit, StringFieldDisplaysEditsAndReceivesTheText)
{
    Relations r;
    r.field("Nome")->SetDisplayFormat(QString());
    r.bind(QStringLiteral("Nome"));
    r.show();
    EXPECT_EQ(r.edit->toPlainText(), QStringLiteral("Filho"));
    // With the whole text selected, the first typed key replaces "Filho" instead of adding to it.
    r.edit->selectAll();
    QTest::keyClicks(r.edit, QStringLiteral("Sobrinho"));
    EXPECT_EQ(r.ds.State(), dsEdit);
    r.other->setFocus(); // leaving writes the record's field
    settle();
    EXPECT_EQ(r.field("Nome")->AsString(), QStringLiteral("Sobrinho"));
    r.ds.Post();
    EXPECT_EQ(r.field("Nome")->AsString(), QStringLiteral("Sobrinho"));

    // The field's size holds: a key past it beeps and is dropped.
    r.edit->setFocus();
    settle();
    r.edit->moveCursor(QTextCursor::End);
    // "Sobrinho" takes 8 of the field's 12 characters, so "abcd" fits and "efgh" is refused, one
    // key at a time.
    QTest::keyClicks(r.edit, QStringLiteral("abcdefgh"));
    EXPECT_EQ(r.edit->toPlainText(), QStringLiteral("Sobrinhoabcd"));
}

TEST(DBRichEdit, WithoutAutoDisplayShowsTheLabelUntilAskedForTheText)
{
    Relations r;
    r.bind(QStringLiteral("Txt"));
    r.field("Txt")->SetDisplayLabel(QStringLiteral("Texto"));
    r.edit->SetAutoDisplay(false);
    r.edit->hide(); // not painted: nothing loads it
    r.show();
    r.ds.Next();
    settle();
    EXPECT_FALSE(r.edit->ContentLoaded());
    EXPECT_EQ(r.edit->toPlainText(), QStringLiteral("(Texto)"));
    // Typed characters go nowhere; Enter loads the text.
    QTest::keyClicks(r.edit, QStringLiteral("ab"));
    EXPECT_EQ(r.edit->toPlainText(), QStringLiteral("(Texto)"));
    // An ignored key must not start an edit either, or merely typing over the label would leave
    // the record open for changes.
    EXPECT_EQ(r.ds.State(), dsBrowse);
    QTest::keyClick(r.edit, Qt::Key_Return);
    EXPECT_TRUE(r.edit->ContentLoaded());
    EXPECT_EQ(r.edit->Lines().value(0), QString::fromUtf8("Relação de parentesco"));

    // Painting loads it too.
    r.ds.First();
    settle();
    EXPECT_EQ(r.edit->toPlainText(), QStringLiteral("(Texto)"));
    r.edit->show();
    // repaint() paints at once instead of queueing a paint event, and settle() then handles
    // whatever is still waiting.
    r.edit->repaint();
    settle();
    EXPECT_EQ(r.edit->Lines().value(0), QStringLiteral("Texto simples"));
}

TEST(DBRichEdit, ReadOnlyCasesKeepTheTextAndEscRestoresIt)
{
    // The three refusing cases set one flag apiece, so a failure points at a single source of the
    // read-only state. The first case shows that the same keys do change the text when no flag is
    // set.
    struct Case {
        const char *name;
        bool fieldReadOnly, linkReadOnly, dataSetReadOnly;
    } cases[] = {
        {"editable", false, false, false},
        {"read-only field", true, false, false},
        {"read-only link", false, true, false},
        {"dataset that cannot change", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, because the flags and the typed text would otherwise carry
        // over into the next one.
        Relations r;
        r.field("Txt")->SetReadOnly(c.fieldReadOnly);
        r.ds.SetReadOnly(c.dataSetReadOnly);
        r.bind(QStringLiteral("Txt"));
        r.edit->SetReadOnly(c.linkReadOnly);
        r.show();
        const bool editable = !(c.fieldReadOnly || c.linkReadOnly || c.dataSetReadOnly);
        EXPECT_EQ(r.edit->ReadOnly(), !editable);
        r.edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(r.edit, QStringLiteral("zz"));
        EXPECT_EQ(r.ds.State(), editable ? dsEdit : dsBrowse);
        EXPECT_EQ(r.edit->Lines().value(1), editable ? QStringLiteral("segunda linhazz") : QStringLiteral("segunda linha"));
        // ReadOnly() above tells whether the text may be edited at all, while Qt's isReadOnly()
        // follows the current state. An editable control is still read-only in Qt's sense while
        // browsing and opens up when typing starts the edit, which is why this is checked after
        // the keys.
        EXPECT_EQ(r.edit->isReadOnly(), !editable);
        // Esc gives back the field's text.
        QTest::keyClick(r.edit, Qt::Key_Escape);
        EXPECT_EQ(r.edit->Lines(), QStringList({"Texto simples", "segunda linha"}));
        EXPECT_FALSE(r.edit->Modified());
        // Esc restores the control's text; Cancel then ends the dataset's own edit state.
        r.ds.Cancel();
    }
}

TEST(DBRichEdit, EnterWithoutWantReturnsGoesToTheStart)
{
    Relations r;
    r.bind(QStringLiteral("Txt"));
    r.edit->SetWantReturns(false);
    r.show();
    r.edit->moveCursor(QTextCursor::End);
    // Return must move the caret to position 0 without splitting the paragraph, hence the check
    // that there are still two lines.
    QTest::keyClick(r.edit, Qt::Key_Return);
    EXPECT_EQ(r.edit->textCursor().position(), 0);
    EXPECT_EQ(r.edit->Lines().size(), 2);
}

TEST(DBRichEdit, InsideAGridNavigationKeysGoToTheGrid)
{
    // Plain Up and Down and Ctrl+Home belong to the grid unless the control wants the navigation
    // keys. Alt+Down, plain Home and Left stay in the text. The Up case differs from the Down case
    // by wantNavigation, which keeps the key in the control.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool wantNavigation;
        bool toGrid;
    } cases[] = {
        {Qt::Key_Down, Qt::NoModifier, false, true},  {Qt::Key_Up, Qt::NoModifier, true, false},
        {Qt::Key_Down, Qt::AltModifier, false, false}, {Qt::Key_Home, Qt::ControlModifier, false, true},
        {Qt::Key_Home, Qt::NoModifier, false, false},  {Qt::Key_Left, Qt::NoModifier, false, false},
        {Qt::Key_Escape, Qt::NoModifier, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.key | c.mods)));
        QWidget top;
        auto *grid = new TuxDBGrid(&top);
        grid->resize(300, 200);
        // The grid as parent is what puts the control under the grid's key rules; no data source
        // is bound here.
        auto *edit = new TuxDBRichEdit(grid);
        edit->SetWantNavigationKeys(c.wantNavigation);
        edit->setPlainText(QStringLiteral("uma\nduas\ntrês"));
        edit->SetModified(false);
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
        edit->setFocus();
        settle();
        // Fatal on purpose: the result is read from where the focus ends up, which says nothing
        // unless the control had it first.
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, c.key, c.mods);
        settle();
        EXPECT_EQ(grid->hasFocus(), c.toGrid);
    }
}

TEST(DBRichEdit, ObjectsAreSwitchedOffAndCopiesKeepTheFormat)
{
    Relations r;
    r.bind(QStringLiteral("Txt"));
    r.ds.Next();
    EXPECT_FALSE(r.edit->InsertOleObject());
    EXPECT_FALSE(r.edit->ShowObjectProperties());
    TuxDBRichEdit::CopyRichText(r.edit, r.other);
    EXPECT_EQ(r.other->Lines(), r.edit->Lines());
    EXPECT_EQ(r.other->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);

    // The grid's preview reads one chunk of a long text.
    QString filler;
    // 2000 repeats of 8 characters make 16000, enough to put the closing words beyond what the
    // preview reads.
    for (int i = 0; i < 2000; ++i)
        filler += QStringLiteral("palavra ");
    r.ds.Edit();
    r.field("Txt")->SetAsString("{\\rtf1\\ansi " + filler + "\\par fim do texto\\par}");
    r.ds.Post();
    r.other->LoadFieldPreview(r.field("Txt"), 2);
    // A preview does not count as loaded content, so the full text can still be fetched later.
    EXPECT_FALSE(r.other->ContentLoaded());
    EXPECT_FALSE(r.other->toPlainText().contains(QStringLiteral("fim do texto")));
    EXPECT_TRUE(r.other->toPlainText().startsWith(QStringLiteral("palavra palavra")));
    r.other->LoadFromField(r.field("Txt"));
    // The last "\par" opens an empty paragraph, which toPlainText() shows as a trailing newline.
    EXPECT_TRUE(r.other->toPlainText().endsWith(QStringLiteral("fim do texto\n")));
}

TEST(DBRichEdit, ANumberFieldRefusesLettersWithABeep)
{
    Relations r;
    r.bind(QStringLiteral("Ordem"));
    r.show();
    // Created after the window is shown, so it counts the beeps of the typing alone.
    systembeep::ScopedCounter beeps;
    r.edit->moveCursor(QTextCursor::End);
    // The record holds 1 and the caret stands after it. The "a" is refused with one beep and the
    // "7" is appended, giving "17".
    QTest::keyClicks(r.edit, QStringLiteral("a7"));
    EXPECT_EQ(r.edit->toPlainText(), QStringLiteral("17"));
    EXPECT_EQ(beeps.count(), 1);
    r.ds.Post();
    EXPECT_EQ(r.field("Ordem")->AsInteger(), 17);
}

TEST(DBRichEdit, TheFrameColourShowsWithoutFocus)
{
    Relations r;
    r.bind(QStringLiteral("Txt"));
    r.other->SetDataSource(&r.src);
    r.other->SetDataField(QStringLiteral("Nome"));
    for (TuxDBRichEdit *e : {r.edit, r.other}) {
        e->Frame()->SetEnabled(true);
        e->Frame()->SetNonFocusColor(QColor(255, 255, 225));
    }
    r.ds.Next();
    r.show();
    // show() put the focus in the memo control, so that one keeps its own base colour while the
    // other paints the frame's. Moving the focus below must swap the two.
    EXPECT_EQ(r.edit->viewport()->palette().color(QPalette::Base), r.edit->palette().color(QPalette::Base));
    EXPECT_EQ(r.other->viewport()->palette().color(QPalette::Base), QColor(255, 255, 225));
    testsupport::GravaTela(&r.top, QStringLiteral("DBRichEdit"), QStringLiteral("moldura"));
    r.other->setFocus();
    settle();
    EXPECT_EQ(r.edit->viewport()->palette().color(QPalette::Base), QColor(255, 255, 225));
    EXPECT_NE(r.other->viewport()->palette().color(QPalette::Base), QColor(255, 255, 225));
}

TEST(DBRichEdit, LineBreaksAndChunkedLoads)
{
    // A CRLF pair, a lone CR and a lone LF each become one CRLF. In the last row "\n\r\n" is read
    // as LF followed by CRLF, giving two breaks, and the final CR gives a third.
    const struct {
        QByteArray in, out;
    } breaks[] = {{"a\r\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"a\nb", "a\r\nb"}, {"a\n\r\nb\r", "a\r\n\r\nb\r\n"}};
    for (const auto &c : breaks)
        EXPECT_EQ(TuxCustomRichEdit::NormalizeLineBreaks(c.in), c.out) << c.in.toStdString();

    // An odd limit cuts the last chunk at the first group after "\pard",
    // closing the document there.
    TuxDBRichEdit edit;
    edit.StreamInContent("{\\rtf1 antes\\par\\pard depois {\\b grupo} fim\\par}", false, 1);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("antes\ndepois "));
    // An even limit reads this short text to its end. The second load replaces the first instead
    // of adding to it, and the closing "\par" adds no entry to Lines().
    edit.StreamInContent("{\\rtf1 antes\\par\\pard depois {\\b grupo} fim\\par}", false, 2);
    EXPECT_EQ(edit.Lines(), QStringList({"antes", "depois grupo fim"}));
}

TEST(DBRichEdit, AnotherParentAndAnEmptyTextReloadFromTheField)
{
    Relations r;
    r.bind(QStringLiteral("Txt"));
    r.show();
    r.ds.Append();
    settle();
    // An empty text starts plain: no bullets, left-aligned, the font's colour.
    EXPECT_TRUE(r.edit->toPlainText().isEmpty());
    EXPECT_EQ(r.edit->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(r.edit->textCursor().block().textList(), nullptr);
    // Cancel throws the appended record away and the dataset returns to the first one, which the
    // control must show again.
    r.ds.Cancel();
    settle();
    EXPECT_EQ(r.edit->Lines().value(0), QStringLiteral("Texto simples"));

    // Moved to another parent the control reads its field again.
    r.edit->setPlainText(QStringLiteral("solto"));
    QWidget other;
    r.edit->setParent(&other);
    other.show();
    settle();
    EXPECT_EQ(r.edit->Lines().value(0), QStringLiteral("Texto simples"));
    // The local window is destroyed before the fixture and would delete the control as its child.
    // Moving the control back returns it to the window that created it.
    r.edit->setParent(&r.top);
}

namespace {
// Counts the editor-window requests the grid rules make.
class CountingRichEdit : public TuxDBRichEdit {
public:
    using TuxDBRichEdit::TuxDBRichEdit;
    // Returning without opening anything keeps the test from blocking in a modal window.
    bool OpenEditorWindow() override
    {
        ++opened;
        return false;
    }
    int opened = 0;
};
} // namespace

TEST(DBRichEdit, InsideTheGridAClickSoonAfterTheCellsOpensTheEditor)
{
    QWidget top;
    auto *grid = new TuxDBGrid(&top);
    grid->resize(300, 200);
    auto *edit = new CountingRichEdit(grid);
    edit->setPlainText(QStringLiteral("uma palavra e outra"));
    top.show();
    settle();
    const QPoint at = edit->viewport()->rect().center();
    // Builds the event by hand so that its timestamp can be chosen, as the time since the cell's
    // click decides the outcome. It goes to the viewport, where a scroll area receives its mouse
    // events.
    auto press = [&](quint64 time) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(edit->viewport()->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        e.setTimestamp(time);
        QCoreApplication::sendEvent(edit->viewport(), &e);
    };
    // Stands for the cell's click at 1000 ms. With a double-click interval of 400 ms, a press at
    // 1399 opens the editor and one at 1401 does not. Both presses reset the time to 0, so one
    // cell click can open the window at most once.
    edit->GridClickTime = 1000;
    press(1000 + quint64(QApplication::doubleClickInterval()) - 1);
    EXPECT_EQ(edit->opened, 1);
    EXPECT_EQ(edit->GridClickTime, 0u);
    edit->GridClickTime = 1000;
    press(1000 + quint64(QApplication::doubleClickInterval()) + 1);
    EXPECT_EQ(edit->opened, 1); // too late: a plain click
    EXPECT_EQ(edit->GridClickTime, 0u);
    // F2 opens it too, while the popup's edit entry is there.
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(edit->opened, 2);
    edit->SetPopupOptions(edit->PopupOptions() & ~uxBit(rpoPopupEdit));
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(edit->opened, 2);
    // The search runs forward from its start, inside its range.
    EXPECT_EQ(edit->SearchText(QStringLiteral("outra"), 0, 100, 0), 14);
    EXPECT_EQ(edit->SearchText(QStringLiteral("uma"), 1, 100, 0), -1);
    EXPECT_EQ(edit->SearchText(QStringLiteral("OUTRA"), 0, 100, soMatchCase), -1);
    EXPECT_EQ(edit->SearchText(QStringLiteral("outra"), 0, 10, 0), -1);
}
