// The rich-text editor window opened from a control in a test window: the
// content copied in and back, the close question, the read-only variant,
// bold toggling, saving as text, page setup, the ruler's marks.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "GravaTela.h"
#include "RichEditTeste.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbrichedit.h"
#include "controlsuite/uxricheditform.h"
#include "controlsuite/uxrichmeasure.h"
#include "controlsuite/uxruler.h"
#include "platform/dataset/Field.h"
#include "platform/os/Printers.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageService.h"

namespace {

// Puts a known text in the control and drives its editor window. Changes made in that window
// affect its own copy, RichEdit1, and reach the control when the window is accepted.
struct EditorWindow : testsupport::RichEditWindow {
    explicit EditorWindow(TuxCustomRichEdit *control = nullptr) : RichEditWindow(control)
    {
        // Tests address this text by position: "Texto" covers 0 to 4, the bold "forte" 6 to 10,
        // and the second paragraph starts at 25. The final "\par" leaves an empty third paragraph
        // at the end.
        edit->LoadFromBytes("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Texto \\b forte\\b0  do contrato.\\par "
                            "Segunda linha.\\par}");
    }
    // Opens the editor and runs `act` on it; answers OpenEditorWindow's result.
    bool open(std::function<void(TuxRichEditForm *)> act)
    {
        // The action has to be registered first, because OpenEditorWindow() does not return until
        // the modal window is closed. For the same reason the action must end by closing the
        // window, or the test would hang.
        testsupport::WhenModal<TuxRichEditForm>(act);
        return edit->OpenEditorWindow();
    }
};

// Types into the window's copy. With the sample text the end is the empty third paragraph, so "
// Mais." lands on a line of its own and not after "Segunda linha.".
void typeAtEnd(TuxRichEditForm *f, const QString &text)
{
    f->RichEdit1()->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->RichEdit1(), text);
}

} // namespace

TEST(RichEditorWindow, AcceptCopiesBackCancelKeepsTheControl)
{
    EditorWindow w;
    // A left margin unlike the other three, so the checks below can tell a kept value of 1.5 from
    // one copied back.
    w.edit->PrintMargins() = TuxPrintMargins{1.5, 1.0, 1.0, 1.0};
    const QByteArray before = w.edit->SaveToBytes();
    // Closing a changed text and answering No discards the edits.
    w.home.messages.answers = {MessageService::No};
    EXPECT_FALSE(w.open([](TuxRichEditForm *f) {
        EXPECT_EQ(f->RichEdit1()->Lines().join(QLatin1Char('\n')), QStringLiteral("Texto forte do contrato.\nSegunda linha."));
        EXPECT_EQ(f->RichEdit1()->objectName(), QStringLiteral("RichEdit1"));
        typeAtEnd(f, QStringLiteral(" Mais."));
        // A margin change has to be discarded together with the text when the answer is No.
        f->RichEdit1()->PrintMargins().Left = 2.0;
        testsupport::GravaTela(f, QStringLiteral("RichEditorWindow"), QStringLiteral("editor"));
        f->Action(QStringLiteral("Exit1"))->trigger();
    }));
    EXPECT_EQ(w.home.messages.lastText(), QStringLiteral("Changes have been made!  Do you wish to save your changes?"));
    // Comparing the saved bytes covers the formatting as well as the words.
    EXPECT_EQ(w.edit->SaveToBytes(), before);
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Left, 1.5);
    EXPECT_EQ(w.edit->EditorForm(), nullptr);

    // Cancel keeps the window open; Yes then accepts.
    w.home.messages.answers = {MessageService::Cancel, MessageService::Yes};
    EXPECT_TRUE(w.open([](TuxRichEditForm *f) {
        typeAtEnd(f, QStringLiteral(" Mais."));
        f->Action(QStringLiteral("Exit1"))->trigger();
        EXPECT_TRUE(f->isVisible());
        f->RichEdit1()->PrintMargins().Left = 2.0;
        f->close();
    }));
    EXPECT_EQ(w.edit->Lines().join(QLatin1Char('\n')), QStringLiteral("Texto forte do contrato.\nSegunda linha.\n Mais."));
    EXPECT_TRUE(w.edit->Modified());
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Left, 2.0);
    // The formatting came back too.
    QTextCursor c(w.edit->document());
    // A cursor's charFormat() describes the character before it, so position 8 reads the second
    // letter of "forte".
    c.setPosition(8);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);

    // Accepted without an edit: margins come back, the control stays unmodified.
    w.edit->SetModified(false);
    EXPECT_TRUE(w.open([](TuxRichEditForm *f) {
        f->RichEdit1()->PrintMargins().Top = 3.0;
        f->Action(QStringLiteral("SaveExit1"))->trigger();
    }));
    EXPECT_FALSE(w.edit->Modified());
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Top, 3.0);

    // Without confirmation the window always closes as accepted.
    w.edit->SetEditorOptions(w.edit->EditorOptions() | uxBit(reoNoConfirmation));
    // Remembers how many questions were shown so far, so that one more would be noticed.
    const size_t asked = w.home.messages.shown.size();
    EXPECT_TRUE(w.open([](TuxRichEditForm *f) {
        typeAtEnd(f, QStringLiteral("!"));
        f->Action(QStringLiteral("Exit1"))->trigger();
    }));
    EXPECT_EQ(w.home.messages.shown.size(), asked);
    EXPECT_TRUE(w.edit->toPlainText().endsWith(QLatin1Char('!')));
}

TEST(RichEditorWindow, ReadOnlyControlOpensAViewer)
{
    EditorWindow w;
    // The viewer is chosen by the control's read-only state, and closing it answers false, so
    // nothing is copied back.
    w.edit->setReadOnly(true);
    EXPECT_FALSE(w.open([](TuxRichEditForm *f) {
        EXPECT_FALSE(f->Toolbar()->isVisible());
        EXPECT_FALSE(f->FormatBar()->isVisible());
        EXPECT_FALSE(f->RulerPanel()->isVisible());
        EXPECT_FALSE(f->StatusBar()->isVisible());
        EXPECT_FALSE(f->Action(QStringLiteral("Format1"))->isVisible());
        EXPECT_FALSE(f->Action(QStringLiteral("View1"))->isVisible());
        EXPECT_FALSE(f->Action(QStringLiteral("SaveExit1"))->isVisible());
        // Printing changes nothing in the text, so it stays available while the editing commands
        // are hidden.
        EXPECT_TRUE(f->Action(QStringLiteral("Print1"))->isVisible());
        testsupport::GravaTela(f, QStringLiteral("RichEditorWindow"), QStringLiteral("readonly"));
        QTest::keyClick(f->RichEdit1(), Qt::Key_Escape);
    }));
    EXPECT_TRUE(w.home.messages.shown.empty()) << "no question for a viewer";
}

TEST(RichEditorWindow, BoldButtonAndCtrlBToggleTheSelection)
{
    EditorWindow w;
    w.edit->SetEditorOptions(w.edit->EditorOptions() | uxBit(reoNoConfirmation));
    EXPECT_TRUE(w.open([](TuxRichEditForm *f) {
        TuxCustomRichEdit *r = f->RichEdit1();
        QTextCursor c = r->textCursor();
        // Selects 6 up to 11, the five letters of "forte".
        c.setPosition(6);
        c.setPosition(11, QTextCursor::KeepAnchor); // "forte", bold
        r->setTextCursor(c);
        EXPECT_TRUE(f->Button(QStringLiteral("BoldButton"))->isChecked());
        QTest::keyClick(r, Qt::Key_B, Qt::ControlModifier);
        // A second cursor reads the formats without disturbing the editor's selection. Position 8
        // looks inside "forte" and position 2 inside "Texto".
        QTextCursor at(r->document());
        at.setPosition(8);
        EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
        c.setPosition(0);
        c.setPosition(5, QTextCursor::KeepAnchor); // "Texto", not bold
        r->setTextCursor(c);
        // The button has to follow the selection at once; no events are processed between moving
        // the cursor and this check.
        EXPECT_FALSE(f->Button(QStringLiteral("BoldButton"))->isChecked());
        f->Button(QStringLiteral("BoldButton"))->click();
        at.setPosition(2);
        EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
        // One Ctrl+Z undoes one step.
        QTest::keyClick(r, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
        at.setPosition(8);
        EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold) << "the first change is still there";
        f->Button(QStringLiteral("CenterButton"))->click();
        EXPECT_EQ(r->GetParagraphFormat().alignment, TuxParagraphFormat::paCenter);
        EXPECT_TRUE(f->Button(QStringLiteral("CenterButton"))->isChecked());
        // Selects "Texto" again so that the colour has a range to act on, whatever the undo and
        // the centring left selected.
        r->setTextCursor(c);
        // The entry is picked by its place in the menu, so reordering the colours breaks this
        // check.
        f->ColorMenu()->actions().at(9)->trigger(); // Red
        at.setPosition(2);
        EXPECT_EQ(at.charFormat().foreground().color(), QColor(255, 0, 0));
        f->Action(QStringLiteral("SaveExit1"))->trigger();
    }));
}

TEST(RichEditorWindow, SaveAsTextKeepsTheRichTextAndLoadReadsAFile)
{
    EditorWindow w;
    ScriptedFileDialogs dialogs;
    // Declared after the scripted dialogs, so it is destroyed before the object it points to.
    ScopedFileDialogs scoped(&dialogs);
    const QString txt = w.home.file(QStringLiteral("contrato.txt"));
    const QString rtfFile = w.home.file(QStringLiteral("contrato"));
    // One answer for each dialog in the order they open: save as text, save under a name with no
    // extension, then load. The second save adds ".rtf" itself, so the load must ask for the full
    // name.
    dialogs.answers = {txt, rtfFile, rtfFile + QStringLiteral(".rtf")};
    w.edit->SetEditorOptions(w.edit->EditorOptions() | uxBit(reoShowSaveAs) | uxBit(reoShowLoad));
    w.home.messages.answers = {MessageService::Yes};
    EXPECT_TRUE(w.open([&](TuxRichEditForm *f) {
        EXPECT_TRUE(f->Action(QStringLiteral("SaveAs1"))->isVisible());
        f->Action(QStringLiteral("SaveAs1"))->trigger();
        f->Action(QStringLiteral("SaveAs1"))->trigger();
        // Saving as text must not leave the window in plain-text mode, or the second save would
        // lose the formatting.
        EXPECT_FALSE(f->RichEdit1()->PlainText());
        // Emptying the window first means that the text accepted below can have come from the
        // loaded file alone.
        f->RichEdit1()->clear();
        f->Action(QStringLiteral("Load1"))->trigger();
        f->Action(QStringLiteral("SaveExit1"))->trigger();
    }));
    // The text file uses CRLF between paragraphs. Just the start is compared, since the sample
    // ends in an empty paragraph.
    EXPECT_TRUE(testsupport::readBytes(txt).startsWith("Texto forte do contrato.\r\nSegunda linha.")) << testsupport::readBytes(txt).constData();
    EXPECT_TRUE(testsupport::readBytes(rtfFile + QStringLiteral(".rtf")).startsWith("{\\rtf"));
    // The file loaded back holds the formatting; OK takes it.
    QTextCursor c(w.edit->document());
    c.setPosition(8);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(w.edit->Lines().join(QLatin1Char('\n')), QStringLiteral("Texto forte do contrato.\nSegunda linha."));
}

TEST(RichEditorWindow, MemoFieldReceivesTheRtfAStringFieldStaysUnchanged)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("Txt"), ftMemo);
    ds.AddFieldDef(QStringLiteral("Nome"), ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("texto simples"), QStringLiteral("nome")});
    ds.First();
    TDataSource src(&ds);
    // Both fields run through the same steps on one record, so the difference in the result comes
    // from the field's type.
    for (const char *field : {"Txt", "Nome"}) {
        SCOPED_TRACE(field);
        auto *db = new TuxDBRichEdit;
        EditorWindow w(db);
        // Binding comes after the fixture has loaded its sample text, so the field's content takes
        // its place in the control.
        db->SetDataSource(&src);
        db->SetDataField(QString::fromLatin1(field));
        db->SetEditorOptions(db->EditorOptions() | uxBit(reoNoConfirmation));
        EXPECT_TRUE(w.open([](TuxRichEditForm *f) {
            typeAtEnd(f, QStringLiteral(" novo"));
            f->Action(QStringLiteral("SaveExit1"))->trigger();
        }));
        // Posts when accepting has left the record in edit; a dataset still in browse state has
        // nothing to post.
        if (ds.State() != dsBrowse)
            ds.Post();
    }
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Txt"))->AsString().startsWith(QLatin1String("{\\rtf")));
    // The field's text has no trailing paragraph, unlike the sample, so " novo" continues the same
    // line.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Txt"))->AsString().contains(QLatin1String("texto simples novo")));
    // The window answered true here as well, yet the string field keeps its old value.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("nome"));
}

TEST(RichEditorWindow, PlacementAndRulerMarks)
{
    EditorWindow w;
    // Left, top, width and height, as the position and size checks below show.
    w.edit->EditorPosition() = TuxFormPosition{10, 20, 500, 400};
    EXPECT_FALSE(w.open([](TuxRichEditForm *f) {
        EXPECT_EQ(f->pos(), QPoint(10, 20));
        EXPECT_EQ(f->size(), QSize(500, 400));
        TuxRulerPanel *ruler = f->RulerPanel();
        TuxCustomRichEdit *r = f->RichEdit1();
        TuxParagraphFormat p;
        // Indents are in twips, 1440 to the inch, so 720 is half an inch, or 48 pixels at 96 dpi.
        p.startIndent = 720;
        p.offset = 720;
        // The mask names the two members to apply, so the remaining defaults in p do not overwrite
        // the paragraph's settings.
        r->SetParagraphFormat(TuxParagraphFormat::pmStartIndent | TuxParagraphFormat::pmOffset, QString(), p);
        ruler->PositionMarks();
        const int dpi = r->ScreenDpi();
        // The middle of the mark points at the indent, not its left edge, hence the half width.
        EXPECT_EQ(ruler->FirstLineMark()->x() + ruler->FirstLineMark()->width() / 2,
                  ruler->RulerRect().left() + uxTwipsToPixels(720, dpi));
        // Dragging the left mark far right keeps it 48 pixels left of the right mark.
        TuxTrackIcon *left = ruler->LeftMark();
        const QPoint from = left->rect().center();
        QTest::mousePress(left, Qt::LeftButton, {}, from);
        // The move reports the left button as held, which makes it a drag, and goes 2000 pixels
        // right to run far past the right mark.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(2000, 0)), left->mapToGlobal(QPointF(from + QPoint(2000, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(left, &move);
        QTest::mouseRelease(left, Qt::LeftButton, {}, left->rect().center());
        EXPECT_LE(left->x(), ruler->RightMark()->x() - 48);
        const TuxParagraphFormat q = r->GetParagraphFormat();
        // The offset counts from the first-line indent, so the sum is the left edge of the
        // paragraph's following lines.
        EXPECT_GT(q.startIndent + q.offset, 720);
        // A press without a move changes nothing.
        const TuxParagraphFormat before = r->GetParagraphFormat();
        QTest::mouseClick(ruler->FirstLineMark(), Qt::LeftButton);
        EXPECT_EQ(r->GetParagraphFormat().startIndent, before.startIndent);
        testsupport::GravaTela(ruler, QStringLiteral("RichEditorWindow"), QStringLiteral("ruler"));
        f->reject();
    }));
}

TEST(RichEditorWindow, PrinterWidthBreaksLinesAsOnPaperAndTheRulerShowsIt)
{
    EditorWindow w;
    QStringList words;
    // Sixty words fill several lines, so a change of paper width alters how many are needed.
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("palavra%1").arg(i);
    w.edit->setPlainText(words.join(QLatin1Char(' ')));
    w.edit->PrintMargins() = TuxPrintMargins{1.0, 1.0, 1.0, 1.0};
    w.edit->SetEditWidth(rewPrinterSize);
    const int dpi = w.edit->ScreenDpi();
    // Letter is 8.5 inches wide; less two margins of 1 inch this leaves 6.5, or 9360 twips. At 96
    // dpi that is 624 pixels.
    EXPECT_EQ(w.edit->lineWrapColumnOrWidth(), uxTwipsToPixels(1440 * 13 / 2, dpi)) << "6.5 inches of Letter";
    // Measures the laid-out height in place of a line count, as fewer lines make a lower document.
    // Pending events are handled first so that a new width has taken effect.
    auto lines = [&] {
        QCoreApplication::processEvents();
        return w.edit->document()->documentLayout()->documentSize().height();
    };
    const double letter = lines();
    w.edit->SetPrintPageSize(8); // A3: wider lines, fewer of them
    EXPECT_LT(lines(), letter);
    w.edit->SetPrintPageSize(Printers::PaperLetter);
    EXPECT_DOUBLE_EQ(lines(), letter);

    EXPECT_FALSE(w.open([dpi](TuxRichEditForm *f) {
        TuxRulerPanel *ruler = f->RulerPanel();
        EXPECT_DOUBLE_EQ(ruler->ScaleLength(), 6.5);
        // The ruler adds 12 pixels to the printable width: at 96 dpi, 624 + 12 = 636.
        EXPECT_EQ(ruler->width(), int(uxRoundEven(dpi * 6.5)) + 12);
        testsupport::GravaTela(f, QStringLiteral("RichEditorWindow"), QStringLiteral("printerwidth"));
        f->reject();
    }));
}

TEST(RichEditorWindow, AutomaticColourAndHintsByOption)
{
    EditorWindow w;
    // The options form a bit set, so this turns confirmation off and hints off while leaving the
    // others as they were.
    w.edit->SetEditorOptions((w.edit->EditorOptions() | uxBit(reoNoConfirmation)) & ~uxBit(reoShowHints));
    EXPECT_TRUE(w.open([](TuxRichEditForm *f) {
        TuxCustomRichEdit *r = f->RichEdit1();
        r->selectAll();
        f->ColorMenu()->actions().at(9)->trigger(); // Red
        f->findChild<QAction *>(QStringLiteral("Automatic"))->trigger();
        QTextCursor at(r->document());
        at.setPosition(2);
        // Automatic must give the palette's text colour again, not merely another fixed colour.
        EXPECT_EQ(at.charFormat().foreground().color(), r->palette().color(QPalette::Text));
        // A face the system lacks shows in red in the font box.
        QTextCharFormat missing;
        missing.setFontFamilies(QStringList{QStringLiteral("Fonte Inexistente Zorv")});
        // The format is changed directly on the control, so the window is then asked to bring its
        // font box up to date.
        r->mergeCurrentCharFormat(missing);
        f->RefreshControls();
        EXPECT_EQ(f->FontNameCombo()->currentText(), QStringLiteral("Fonte Inexistente Zorv"));
        EXPECT_EQ(f->FontNameCombo()->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_TRUE(f->Button(QStringLiteral("BoldButton"))->toolTip().isEmpty());
        EXPECT_TRUE(f->Action(QStringLiteral("Exit1"))->statusTip().isEmpty());
        f->Action(QStringLiteral("SaveExit1"))->trigger();
    }));
    // The option is set on the control between two openings, so the second window has to pick it
    // up as it is created.
    w.edit->SetEditorOptions(w.edit->EditorOptions() | uxBit(reoShowHints));
    EXPECT_TRUE(w.open([](TuxRichEditForm *f) {
        EXPECT_EQ(f->Button(QStringLiteral("BoldButton"))->toolTip(), QStringLiteral("Bold"));
        EXPECT_EQ(f->Button(QStringLiteral("BoldButton"))->statusTip(), QStringLiteral("Makes the selection bold (toggle)"));
        EXPECT_EQ(f->Action(QStringLiteral("SaveExit1"))->statusTip(), QStringLiteral("Saves changes and exits editor"));
        // The long part of the hint shows in the status bar's first panel.
        QStatusTipEvent tip(f->Button(QStringLiteral("BoldButton"))->statusTip());
        QApplication::sendEvent(f->Button(QStringLiteral("BoldButton")), &tip);
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Makes the selection bold (toggle)"));
        f->Action(QStringLiteral("SaveExit1"))->trigger();
    }));
}

TEST(RichEditorWindow, ReferencesWhileOpenAndCleanupWhenOpeningFails)
{
    EditorWindow w;
    EXPECT_FALSE(w.open([&w](TuxRichEditForm *f) {
        EXPECT_EQ(w.edit->EditorForm(), f);
        EXPECT_EQ(w.edit->EditorRichEdit(), f->RichEdit1());
        // The arrow overrides any other cursor while the window is open. The null checks
        // afterwards make sure that the override was taken back, as a leftover would change the
        // pointer for the whole program.
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        f->reject();
    }));
    EXPECT_EQ(w.edit->EditorForm(), nullptr);
    EXPECT_EQ(w.edit->EditorRichEdit(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const QByteArray before = w.edit->SaveToBytes();
    // The handler throws while the window is being opened. OpenEditorWindow() is called directly,
    // since no window becomes modal and an action registered through open() would be left waiting.
    w.edit->OnCreateDialog = [](QWidget *) { throw std::runtime_error("falhou"); };
    EXPECT_THROW(w.edit->OpenEditorWindow(), std::runtime_error);
    EXPECT_EQ(w.edit->EditorForm(), nullptr);
    EXPECT_EQ(w.edit->EditorRichEdit(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.edit->SaveToBytes(), before);
    // Walks the remaining top-level windows, because a leaked editor would still be listed there
    // even though the control no longer refers to it.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TuxRichEditForm *>(top), nullptr) << "the window was freed";
}

TEST(RichEditorWindow, PrintsToPdfAndPageSetupComesBack)
{
    EditorWindow w;
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs scoped(&dialogs);
    const QString pdf = w.home.file(QStringLiteral("contrato.pdf"));
    // The single answer is the file that the print command writes to.
    dialogs.answers = {pdf};
    w.edit->SetPrintJobName(QStringLiteral("Contrato"));
    bool asked = false;
    // The handler decides through the reference whether printing goes ahead, and the flag proves
    // that it was called.
    w.edit->OnMenuPrintClick = [&asked](QWidget *, TuxCustomRichEdit *, bool &go) {
        asked = true;
        go = true;
    };
    EXPECT_TRUE(w.open([](TuxRichEditForm *f) {
        // Registered inside the editor's own action, before the command that opens the dialog,
        // because that command blocks until the dialog closes.
        testsupport::WhenModal<QDialog>([](QDialog *d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("TuxPageSetupDialog"));
            d->findChild<QDoubleSpinBox *>(QStringLiteral("TopSpin"))->setValue(2.0);
            d->accept();
        });
        f->Action(QStringLiteral("PageSetup1"))->trigger();
        // The accepted dialog changes the window's copy first; the control gets the new margin
        // when SaveExit1 accepts the window.
        EXPECT_DOUBLE_EQ(f->RichEdit1()->PrintMargins().Top, 2.0);
        f->Action(QStringLiteral("Print1"))->trigger();
        f->Action(QStringLiteral("SaveExit1"))->trigger();
    }));
    EXPECT_TRUE(asked);
    EXPECT_DOUBLE_EQ(w.edit->PrintMargins().Top, 2.0);
    QProcess info;
    // Needs the pdfinfo program on the path. If it cannot start, the wait below returns false and
    // the test stops there.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The newline after the 1 keeps a count such as 10 from matching.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << out.toStdString();
    // The document title comes from the print job name set on the control, which the editor window
    // has to pass on.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Title:\\s+Contrato")))) << out.toStdString();
}
