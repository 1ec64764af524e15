// The memo window: opened by the grid for a memo cell (F2), confirmed with
// Ctrl+Enter, read-only for a read-only blob, the question before changes
// are thrown away, and the component editing its own lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "GravaTela.h"
#include "TestSupport.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/Uxmemo.h"
#include "controlsuite/uxClientDataSet.h"

namespace {

// Handling one event can post others, such as the focus and paint events that follow a show, so a
// single pass could stop too early. Five passes drain such chains; nothing here waits for timers
// due later.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Runs `step` on the memo window once it is shown.
void whenShown(std::function<void(TuxMemoDlg &)> step)
{
    // Arm this before the call that opens the window: that call blocks in the window's own event
    // loop, and the zero timer fires inside it. While another widget or none is the active modal
    // one, the function arms itself again. The step is copied into the timer because this function
    // returns before it fires.
    QTimer::singleShot(0, [step] {
        auto *dlg = qobject_cast<TuxMemoDlg *>(QApplication::activeModalWidget());
        if (!dlg) {
            whenShown(step);
            return;
        }
        // Lets the window finish its pending show and focus events, so the step sees real button
        // visibility and its keys reach the memo.
        settle();
        step(*dlg);
    });
}

void saveScreen(QWidget &w, const QString &name)
{
    testsupport::GravaTela(&w, QStringLiteral("controlsuite_memo"), name);
}

} // namespace

TEST(MemoDialog, TheGridOpensAMemoCell)
{
    testsupport::TempProgramDir home;
    TuxClientDataSet ds;
    ds.AddFieldDef("CPF_CNPJ", ftString, 14);
    ds.AddFieldDef("OBS", ftMemo);
    ds.CreateDataSet();
    ds.AppendRecord({"1", "primeira linha"});
    // The tilde in the label comes out as a space in the window's caption, as the caption check
    // below expects.
    ds.FieldByName("OBS")->SetDisplayLabel("Observações~do beneficiário");
    TDataSource source(&ds);
    QWidget window;
    auto *grid = new TuxDBGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->SetDataSource(&source);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "a window that never became ready";
    grid->setFocus();
    // F2 acts on the active cell, so the memo column has to be the active one first.
    grid->SetActiveFieldByName("OBS");
    // Gathers the cancel flag of each close over the whole test, so its size also counts the
    // windows closed so far.
    std::vector<bool> closes;
    grid->OnMemoClose = [&](TuxDBGrid &, bool cancel) { closes.push_back(cancel); };

    QString caption;
    bool cancelShown = true;
    whenShown([&](TuxMemoDlg &dlg) {
        caption = dlg.windowTitle();
        cancelShown = dlg.CancelBtn()->isVisible();
        EXPECT_FALSE(dlg.OKBtn()->isEnabled()) << "nothing to confirm before a change";
        // Typing goes in at the cursor. From the end, Return and "segunda" turn "primeira linha"
        // into "primeira linha\nsegunda".
        dlg.Memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(dlg.Memo(), Qt::Key_Return);
        QTest::keyClicks(dlg.Memo(), "segunda");
        EXPECT_TRUE(dlg.OKBtn()->isEnabled());
        saveScreen(dlg, "editing");
        // Plain Return has just added a line break; only with Ctrl does the same key confirm the
        // window.
        QTest::keyClick(dlg.Memo(), Qt::Key_Return, Qt::ControlModifier);
    });
    // The window runs inside this key press, so the step has finished and filled the captured
    // variables by the next line.
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(caption, "Observações do beneficiário");
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(ds.FieldByName("OBS")->AsString(), "primeira linha\nsegunda");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_FALSE(closes[0]);

    // Esc after typing asks; No keeps the window, Yes drops the changes.
    home.messages.answers = {MessageService::No, MessageService::Yes};
    // Read between the two Escapes: the first takes the No from the queue and leaves the window
    // up, the second takes the Yes and closes it. Starting at false, it also fails the check if
    // the step never runs.
    bool stillOpen = false;
    whenShown([&](TuxMemoDlg &dlg) {
        QTest::keyClicks(dlg.Memo(), "xyz");
        QTest::keyClick(dlg.Memo(), Qt::Key_Escape);
        stillOpen = dlg.isVisible();
        QTest::keyClick(dlg.Memo(), Qt::Key_Escape);
    });
    // Posts the text confirmed in the first window, so the value compared after the cancelled one
    // is the posted memo without "xyz".
    ds.Post();
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(home.messages.lastText(), "Changes have been made!  Are you sure you wish to cancel?");
    EXPECT_EQ(ds.FieldByName("OBS")->AsString(), "primeira linha\nsegunda");
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_TRUE(closes[1]);

    // A read-only blob: OK alone, a read-only memo, nothing written.
    ds.FieldByName("OBS")->SetReadOnly(true);
    // Starts at the opposite of the expected value, and cancelShown is still true from the first
    // window, so both checks fail if the step does not run.
    bool readOnly = false;
    whenShown([&](TuxMemoDlg &dlg) {
        cancelShown = dlg.CancelBtn()->isVisible();
        readOnly = dlg.Memo()->isReadOnly();
        saveScreen(dlg, "read-only");
        dlg.OKBtn()->click();
    });
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(readOnly);
    // Pressing OK in a read-only window must not leave the dataset in an edit state.
    EXPECT_EQ(ds.State(), dsBrowse);

    // A double click on the memo cell opens it too; OnMemoOpen may change the window first.
    grid->OnMemoOpen = [](TuxDBGrid &, TuxMemoDialog &memo) { memo.Caption = "Nota"; };
    QString shownText;
    whenShown([&](TuxMemoDlg &dlg) {
        shownText = dlg.Memo()->toPlainText();
        caption = dlg.windowTitle();
        dlg.OKBtn()->click();
    });
    // The memo column is still the active one, so the current column and row give its rectangle,
    // in the viewport coordinates that the click needs.
    const QPoint memoCell = grid->CellRect(grid->Col(), grid->Row()).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, memoCell);
    // Makes the checks hold whether the window opens inside the double click or from an event
    // posted by it.
    settle();
    EXPECT_EQ(shownText, "primeira linha\nsegunda");
    EXPECT_EQ(caption, "Nota");
    // One entry for each window: confirmed, cancelled, read-only and double-clicked. The count
    // stays at four once the window is switched off.
    EXPECT_EQ(closes.size(), 4u);

    // The grid's attributes may switch the window off, for F2 and the double click alike.
    grid->SetMemoAttributes(grid->MemoAttributes() | memoBit(mDisableDialog));
    // No step is armed here: with no window to find, it would go on arming itself.
    QTest::keyClick(grid, Qt::Key_F2);
    settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, memoCell);
    settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(closes.size(), 4u);
}

TEST(MemoDialog, TheComponentEditsItsOwnLines)
{
    testsupport::TempProgramDir home;
    TuxMemoDialog memo;
    memo.Lines = {"um", "dois"};
    memo.Caption = "Notas";
    memo.UserButton1Caption = "Limpar";
    int clicks = 0;
    // The handler works on the live edit of the open window. Clearing it leaves memo.Lines alone
    // until the window is confirmed.
    memo.OnUserButton1Click = [&](TuxMemoDlg *, QPlainTextEdit *edit) {
        ++clicks;
        edit->clear();
    };
    // Answers the question about losing changes, since the user button empties the text before
    // Cancel is pressed.
    home.messages.answers = {MessageService::Yes};
    whenShown([&](TuxMemoDlg &dlg) {
        EXPECT_TRUE(dlg.UserButton1()->isVisible());
        // Only the first button was given a caption, and the one without a caption stays hidden.
        EXPECT_FALSE(dlg.UserButton2()->isVisible());
        saveScreen(dlg, "user-button");
        dlg.UserButton1()->click();
        dlg.CancelBtn()->click();
    });
    EXPECT_FALSE(memo.Execute());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(memo.Lines, (QStringList{"um", "dois"})) << "a cancelled window leaves the lines";

    whenShown([&](TuxMemoDlg &dlg) {
        // Replaces both old lines at once, so confirming must give a list of one entry and not
        // append to the earlier two.
        dlg.Memo()->setPlainText("três");
        dlg.OKBtn()->click();
    });
    EXPECT_TRUE(memo.Execute());
    EXPECT_EQ(memo.Lines, (QStringList{"três"}));
}
