// The focus guard keeps the focus in a field whose exit check fails, runs no
// other check while it does so, and lets the focus go once the check passes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "JanelaTeste.h"
#include "TestSupport.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/ui/gui/OrdemTeclas.h"

namespace {

struct Window {
    QWidget top;
    QLineEdit *a = new QLineEdit(&top);
    QLineEdit *b = new QLineEdit(&top);
    QLineEdit *c = new QLineEdit(&top);
    Window()
    {
        auto *l = new QVBoxLayout(&top);
        l->addWidget(a);
        l->addWidget(b);
        l->addWidget(c);
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The guard filters every event of the process once installed: each case
// takes it off at its end, so that the cases after it (a grid's typing, in
// the same program) run as they would alone.
class FocusGuardTest : public ::testing::Test {
protected:
    void TearDown() override { FocusGuard::remove(); }
};

TEST_F(FocusGuardTest, FailingCheckKeepsTheFocusAndRunsNoOtherCheck)
{
    Window w;
    int aChecks = 0, bChecks = 0;
    bool aValid = false;
    FocusGuard::instance().watch(w.a, [&](QWidget *) { ++aChecks; return aValid; });
    FocusGuard::instance().watch(w.b, [&](QWidget *) { ++bChecks; return false; });

    w.a->setFocus();
    settle();
    ASSERT_TRUE(w.a->hasFocus());
    QTest::keyClicks(w.a, QStringLiteral("12345"));

    w.b->setFocus(); // leaving a: its check fails
    // Decided within the move itself: the key read next finds the field,
    // with nothing held to be handed on later.
    EXPECT_EQ(QApplication::focusWidget(), w.a);
    EXPECT_FALSE(OrdemTeclas::Retendo());
    settle();
    EXPECT_EQ(aChecks, 1);
    EXPECT_EQ(bChecks, 0) << "b's check must not run while a takes the focus back";
    EXPECT_TRUE(w.a->hasFocus());
    EXPECT_EQ(w.a->text(), QStringLiteral("12345")) << "the refused text is kept";
    EXPECT_EQ(w.a->selectedText(), QStringLiteral("12345")) << "and selected, to be typed over";

    aValid = true;
    w.c->setFocus();
    settle();
    EXPECT_EQ(aChecks, 2);
    EXPECT_TRUE(w.c->hasFocus());

    FocusGuard::instance().unwatch(w.a);
    FocusGuard::instance().unwatch(w.b);
}

// Removed, the guard and the start-of-text watch it installed see no event:
// a field it watched lets the focus go unchecked, a field left keeps its
// caret where the typing left it, and the next instance() starts afresh.
TEST_F(FocusGuardTest, RemovedItWatchesNothingUntilInstalledAgain)
{
    for (const bool removido : {false, true}) {
        SCOPED_TRACE(removido ? "removed" : "installed");
        Window w;
        int checks = 0;
        FocusGuard::instance().watch(w.a, [&](QWidget *) { return ++checks > 1; });
        if (removido)
            FocusGuard::remove();
        w.a->setFocus();
        settle();
        QTest::keyClicks(w.a, QStringLiteral("abc"));
        QTest::keyClick(w.a, Qt::Key_Tab);
        settle();
        EXPECT_EQ(checks, removido ? 0 : 1);
        EXPECT_EQ(QApplication::focusWidget(), removido ? w.b : w.a);
        w.b->setFocus();
        settle();
        EXPECT_EQ(w.a->cursorPosition(), removido ? 3 : 0) << "the start of a field left is shown by the watch alone";
        EXPECT_EQ(FocusGuard::instance().isWatched(w.a), !removido);
        FocusGuard::remove();
    }
}

// A command asks the focused field where it stands: its check runs with the
// window as the destination, the focus never moves, a refusal is told each
// time and leaves the text and selection as they were; a field let go is
// left, when the command moves the focus, with no second check, and what its
// check keeps for the leaving waits for it; the clerk's next key asks anew.
TEST_F(FocusGuardTest, ACommandAsksTheFieldWhereItStandsWithoutMovingTheFocus)
{
    testsupport::TempProgramDir dir;
    Window w;
    int checks = 0, saidas = 0;
    bool valido = false;
    QWidget *destino = nullptr;
    FocusGuard::instance().watch(w.a, [&](QWidget *para) {
        ++checks;
        destino = para;
        if (!valido) {
            MessageService::instance().show(QStringLiteral("Valor inválido"), QStringLiteral("Erro"), 0);
            return false;
        }
        FocusGuard::instance().afterLeaving([&] { ++saidas; });
        return true;
    });
    w.a->setFocus();
    settle();
    QTest::keyClicks(w.a, QStringLiteral("12345"));
    w.a->setSelection(1, 2);
    janelateste::MovimentosDoFoco movimentos(w.a);

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_FALSE(FocusGuard::instance().askInPlace(w.a, &w.top));
        EXPECT_EQ(dir.messages.shown.size(), size_t(vez)) << "told each time the clerk asks";
    }
    EXPECT_EQ(destino, &w.top);
    EXPECT_EQ(QApplication::focusWidget(), w.a);
    EXPECT_EQ(w.a->selectionStart(), 1);
    EXPECT_EQ(w.a->selectedText(), QStringLiteral("23"));

    valido = true;
    const int antes = checks;
    EXPECT_TRUE(FocusGuard::instance().askInPlace(w.a, &w.top));
    EXPECT_EQ(checks, antes + 1);
    EXPECT_EQ(saidas, 0) << "the leaving waits for the focus to leave";
    EXPECT_EQ(QApplication::focusWidget(), w.a);
    EXPECT_EQ(movimentos.movimentos, 0);
    // The command's own move: no second check, the leaving done.
    w.b->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), w.b);
    EXPECT_EQ(checks, antes + 1);
    EXPECT_EQ(saidas, 1);

    // Asked and let go, then a key of the clerk's in the field: a move after
    // it is an exit of its own, checked again.
    w.a->setFocus();
    settle();
    EXPECT_TRUE(FocusGuard::instance().askInPlace(w.a, &w.top));
    QTest::keyClick(w.a, Qt::Key_End);
    w.c->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(checks, antes + 3);
    EXPECT_EQ(destino, w.c);
    EXPECT_EQ(saidas, 2) << "the leaving of the check that let the focus go, once";
    FocusGuard::instance().unwatch(w.a);
}

TEST_F(FocusGuardTest, ExceptionInACheckIsShownAndCountsAsStay)
{
    testsupport::TempProgramDir dir;
    Window w;
    FocusGuard::instance().watch(w.a, [](QWidget *) -> bool { throw std::runtime_error("valor inválido"); });
    w.a->setFocus();
    settle();
    w.b->setFocus();
    settle();
    EXPECT_TRUE(w.a->hasFocus());
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("valor inválido"));
    EXPECT_TRUE(FocusGuard::instance().checkNow(w.b)); // no check: may leave
    EXPECT_FALSE(FocusGuard::instance().busy());
}

TEST_F(FocusGuardTest, ADestroyedWidgetIsForgotten)
{
    auto *w = new Window;
    FocusGuard::instance().watch(w->a, [](QWidget *) { return false; });
    QWidget *a = w->a;
    delete w;
    EXPECT_FALSE(FocusGuard::instance().isWatched(a));
}

TEST_F(FocusGuardTest, AWatchedWidgetsCheckCanBeChained)
{
    Window w;
    int calls = 0;
    FocusGuard::instance().watch(w.a, [&calls](QWidget *) { ++calls; return true; });
    const FocusGuard::ExitCheck own = FocusGuard::instance().checkOf(w.a);
    ASSERT_TRUE(own);
    bool second = false;
    FocusGuard::instance().watch(w.a, [own, &second](QWidget *destino) { return own(destino) && second; });
    w.a->setFocus();
    settle();
    w.b->setFocus();
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QApplication::focusWidget(), w.a);
    second = true;
    w.b->setFocus();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), w.b);
    EXPECT_FALSE(FocusGuard::instance().checkOf(w.c));
}

// A refusal is shown once: the focus moving again from the refused field to
// the same target, the value unchanged (a step that passes the focus on, the
// window coming back after the message box), runs the check without its
// notice and puts the focus back, so that the message cannot come back again
// and again. The clerk's own Tab, a key that changes the value, or another
// target shows it again; a check that passes on the repeat lets the focus go.
TEST_F(FocusGuardTest, ARefusalIsNotShownAgainUntilTheValueOrTheTargetChanges)
{
    testsupport::TempProgramDir dir;
    Window w;
    int aChecks = 0;
    bool aValid = false;
    FocusGuard::instance().watch(w.a, [&](QWidget *) {
        ++aChecks;
        if (!aValid)
            MessageService::instance().show(QStringLiteral("recusado"), QStringLiteral("Erro"),
                                            MessageService::IconError);
        return aValid;
    });
    w.a->setFocus();
    settle();
    QTest::keyClicks(w.a, QStringLiteral("5928"));

    w.b->setFocus();
    settle();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    ASSERT_TRUE(w.a->hasFocus());

    const struct {
        const char *caso;
        std::function<void()> antes;
        QLineEdit *destino;
        size_t mensagens;
    } casos[] = {
        {"same value, same target", [] {}, w.b, 1},
        {"same again", [] {}, w.b, 1},
        {"a Tab typed asks again: told again", [&] { QTest::keyClick(w.a, Qt::Key_Tab); settle(); }, w.b, 2},
        {"another target", [] {}, w.c, 3},
        {"back to the first target", [] {}, w.b, 4},
        {"a key typed", [&] { QTest::keyClick(w.a, Qt::Key_1); }, w.b, 5},
        {"a key typed and taken back", [&] { QTest::keyClick(w.a, Qt::Key_1); QTest::keyClick(w.a, Qt::Key_Backspace); },
         w.b, 6},
        {"another value set from outside", [&] { w.a->setText(QStringLiteral("5936")); }, w.b, 7},
        {"and the same again", [] {}, w.b, 7},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        c.antes();
        c.destino->setFocus();
        settle();
        EXPECT_EQ(dir.messages.shown.size(), c.mensagens);
        EXPECT_TRUE(w.a->hasFocus());
    }
    EXPECT_GE(aChecks, 10) << "the repeats run the check, quietly";

    // What the check depends on besides the value changed: the repeat passes.
    aValid = true;
    w.b->setFocus();
    settle();
    EXPECT_TRUE(w.b->hasFocus());
    EXPECT_EQ(dir.messages.shown.size(), 7u);
    FocusGuard::instance().unwatch(w.a);
}

// What would move the focus out of a field is decided before it moves: Tab,
// Backtab, a label's mnemonic and a press read at the window run the field's
// check with the widget the focus would go to. A refusal eats the event: the
// field gets no focus-out, the destination no focus-in, the press never
// reaches the button, and the refusal is told once per attempt. A check that
// passes lets the event move the focus once, with no second check.
TEST_F(FocusGuardTest, TheMoveIsDecidedBeforeTheFocusLeaves)
{
    testsupport::TempProgramDir dir;
    QWidget top;
    auto *a = new QLineEdit(&top);
    auto *b = new QLineEdit(&top);
    auto *rotulo = new QLabel(QStringLiteral("&Valor"), &top);
    auto *c = new QLineEdit(&top);
    auto *botao = new QPushButton(QStringLiteral("Gravar"), &top);
    rotulo->setBuddy(c);
    auto *l = new QVBoxLayout(&top);
    for (QWidget *w : std::initializer_list<QWidget *>{a, b, rotulo, c, botao})
        l->addWidget(w);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    int cliques = 0;
    QObject::connect(botao, &QPushButton::pressed, [&cliques] { ++cliques; });

    // Every focus event of the field and of the destinations, in order.
    struct Registro : QObject {
        QStringList eventos;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
                eventos << o->objectName() + (e->type() == QEvent::FocusIn ? QStringLiteral(" in") : QStringLiteral(" out"));
            return false;
        }
    } registro;
    for (QWidget *w : std::initializer_list<QWidget *>{a, b, c, botao})
        w->installEventFilter(&registro);
    a->setObjectName(QStringLiteral("a"));
    b->setObjectName(QStringLiteral("b"));
    c->setObjectName(QStringLiteral("c"));
    botao->setObjectName(QStringLiteral("botao"));

    QList<QWidget *> destinos;
    bool sai = false;
    FocusGuard::instance().watch(b, [&](QWidget *destino) {
        destinos << destino;
        if (!sai)
            MessageService::instance().show(QStringLiteral("recusado"), QStringLiteral("Erro"),
                                            MessageService::IconError);
        return sai;
    });
    const auto centro = [&top](QWidget *w) { return w->mapTo(&top, w->rect().center()); };
    const struct {
        const char *caso;
        std::function<void()> move;
        QWidget *destino;
    } casos[] = {
        {"Tab", [&] { QTest::keyClick(b, Qt::Key_Tab); }, c},
        {"Backtab", [&] { QTest::keyClick(b, Qt::Key_Backtab, Qt::ShiftModifier); }, a},
        {"mnemonic", [&] { QTest::keyClick(b, Qt::Key_V, Qt::AltModifier); }, c},
        {"press", [&] { QTest::mouseClick(top.windowHandle(), Qt::LeftButton, {}, centro(botao)); }, botao},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        for (const bool passa : {false, true}) {
            SCOPED_TRACE(passa ? "passes" : "refused");
            b->setFocus();
            settle();
            ASSERT_EQ(QApplication::focusWidget(), b);
            destinos.clear();
            registro.eventos.clear();
            dir.messages.shown.clear();
            cliques = 0;
            sai = passa;
            caso.move();
            settle();
            EXPECT_EQ(destinos, QList<QWidget *>{caso.destino}) << "one check, given where the focus goes";
            EXPECT_EQ(QApplication::focusWidget(), passa ? caso.destino : b);
            EXPECT_EQ(dir.messages.shown.size(), passa ? 0u : 1u);
            const QString esperados = passa ? QStringLiteral("b out, %1 in").arg(caso.destino->objectName()) : QString();
            EXPECT_EQ(registro.eventos.join(QStringLiteral(", ")).toStdString(), esperados.toStdString())
                << "a refused field never loses the focus";
            if (caso.destino == botao) {
                EXPECT_EQ(cliques, passa ? 1 : 0);
            }
        }
    }
    FocusGuard::instance().unwatch(b);
}

// Tab and Shift+Tab in a combo box's open list take the line shown chosen (or
// nothing, when none is), close the list and go on as from the combo box,
// whose exit check runs on the way; a refusal keeps the keyboard in it.
TEST_F(FocusGuardTest, TabInAComboBoxsOpenListChoosesClosesAndGoesOn)
{
    testsupport::TempProgramDir dir;
    QWidget top;
    auto *a = new QLineEdit(&top);
    auto *combo = new QComboBox(&top);
    auto *c = new QLineEdit(&top);
    combo->addItems({QStringLiteral("Afeganistão"), QStringLiteral("Alemanha"), QStringLiteral("Andorra")});
    combo->setCurrentIndex(-1);
    auto *l = new QVBoxLayout(&top);
    for (QWidget *w : std::initializer_list<QWidget *>{a, combo, c})
        l->addWidget(w);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    bool sai = true;
    int verificacoes = 0;
    FocusGuard::instance().watch(combo, [&](QWidget *) {
        ++verificacoes;
        return sai;
    });
    const struct {
        const char *caso;
        int linha; // the line shown in the open list, -1 for none
        bool adiante, sai;
        int escolha;
        QWidget *destino;
    } casos[] = {
        {"Tab on a line", 1, true, true, 1, c},
        {"Shift+Tab on a line", 2, false, true, 2, a},
        {"Tab on no line", -1, true, true, 2, c},
        {"Tab refused", 0, true, false, 0, combo},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        sai = caso.sai;
        verificacoes = 0;
        combo->setFocus();
        settle();
        ASSERT_TRUE(combo->hasFocus());
        combo->showPopup();
        settle();
        QAbstractItemView *lista = combo->view();
        ASSERT_TRUE(lista->isVisible());
        lista->setCurrentIndex(caso.linha < 0 ? QModelIndex() : lista->model()->index(caso.linha, 0));
        QTest::keyClick(lista, caso.adiante ? Qt::Key_Tab : Qt::Key_Backtab,
                        caso.adiante ? Qt::NoModifier : Qt::ShiftModifier);
        settle();
        EXPECT_FALSE(lista->isVisible()) << "the list stays open";
        EXPECT_EQ(combo->currentIndex(), caso.escolha);
        EXPECT_EQ(QApplication::focusWidget(), caso.destino);
        EXPECT_EQ(verificacoes, 1) << "the combo box's exit check";
    }
}
