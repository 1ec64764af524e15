// A text field the clerk has left shows the start of its text, without
// changing what is typed: a long name typed and left with Tab, or loaded
// while the clerk is elsewhere, has its caret at the start; coming back by
// the program's own move finds the caret where the clerk left it, Tab
// selects it all, a window losing the keyboard leaves it alone, and keys
// handed to the field by its owner land in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/gui/FocusGuard.h"

namespace {

void Processa()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

const QString kNome = QStringLiteral("EMPRESA BRASILEIRA DE TRANSPORTES INTERNACIONAIS DO SUL LTDA");

class InicioVisivelTest : public ::testing::Test {
protected:
    QWidget top;
    QLineEdit *campo = new QLineEdit(&top);
    QLineEdit *proximo = new QLineEdit(&top);

    void SetUp() override
    {
        // The program's focus machinery, as every screen has it.
        FocusGuard::instance();
        auto *l = new QVBoxLayout(&top);
        l->addWidget(campo);
        l->addWidget(proximo);
        campo->setFixedWidth(120);
        top.show();
        top.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
        campo->setFocus();
        Processa();
        QTest::keyClicks(campo, kNome);
        QTest::keyClick(campo, Qt::Key_Tab);
        Processa();
        ASSERT_EQ(QApplication::focusWidget(), proximo);
    }
};

TEST_F(InicioVisivelTest, ATextTypedAndLeftShowsItsStart)
{
    EXPECT_EQ(campo->text(), kNome);
    EXPECT_EQ(campo->cursorPosition(), 0);
}

// A record loaded while the clerk is elsewhere, and the same text put in
// again (a record written and read back), which moves the caret alone.
TEST_F(InicioVisivelTest, ATextLoadedWhileTheClerkIsElsewhereShowsItsStart)
{
    for (const QString &texto : {kNome.toLower(), kNome.toLower()}) {
        campo->setText(texto);
        EXPECT_EQ(campo->cursorPosition(), 0);
    }
}

// A selection made for the clerk's next entry is kept: typing replaces it.
TEST_F(InicioVisivelTest, ASelectionMadeWhileTheClerkIsElsewhereIsKept)
{
    campo->selectAll();
    campo->setFocus(Qt::OtherFocusReason);
    Processa();
    QTest::keyClicks(campo, QStringLiteral("X"));
    EXPECT_EQ(campo->text(), QStringLiteral("X"));
}

// A screen's own move back: the next key goes where it went before, after
// the name.
TEST_F(InicioVisivelTest, TheProgramsMoveBackFindsTheCaretWhereTheClerkLeftIt)
{
    campo->setFocus(Qt::OtherFocusReason);
    Processa();
    QTest::keyClicks(campo, QStringLiteral(" SA"));
    EXPECT_EQ(campo->text(), kNome + QStringLiteral(" SA"));
}

TEST_F(InicioVisivelTest, BacktabSelectsTheWholeText)
{
    QTest::keyClick(proximo, Qt::Key_Backtab);
    Processa();
    ASSERT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(campo->selectedText(), kNome);
}

// A message box or another program takes the keyboard: the field is still
// its window's focus, and the clerk goes on typing where the caret was.
TEST_F(InicioVisivelTest, TheWindowLosingTheKeyboardLeavesTheCaretAlone)
{
    proximo->setText(kNome);
    QFocusEvent sai(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(proximo, &sai);
    EXPECT_EQ(proximo->cursorPosition(), kNome.size());
}

// Keys a control hands to its field while it keeps the focus itself (a grid
// opening its cell editor with the first key) are typing, in order.
TEST_F(InicioVisivelTest, KeysHandedToALeftFieldLandInOrder)
{
    campo->clear();
    QTest::keyClicks(campo, QStringLiteral("ABC"));
    EXPECT_EQ(campo->text(), QStringLiteral("ABC"));
    EXPECT_EQ(QApplication::focusWidget(), proximo);
}

} // namespace
