// The focus guard keeps the focus in a field whose exit check fails, runs no
// other check while it does so, and lets the focus go once the check passes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "TestSupport.h"
#include "platform/ui/gui/FocusGuard.h"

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
        QTest::qWaitForWindowActive(&top);
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(FocusGuard, FailingCheckKeepsTheFocusAndRunsNoOtherCheck)
{
    Window w;
    int aChecks = 0, bChecks = 0;
    bool aValid = false;
    FocusGuard::instance().watch(w.a, [&] { ++aChecks; return aValid; });
    FocusGuard::instance().watch(w.b, [&] { ++bChecks; return false; });

    w.a->setFocus();
    settle();
    ASSERT_TRUE(w.a->hasFocus());
    QTest::keyClicks(w.a, QStringLiteral("12345"));

    w.b->setFocus(); // leaving a: its check fails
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

TEST(FocusGuard, ExceptionInACheckIsShownAndCountsAsStay)
{
    testsupport::TempProgramDir dir;
    Window w;
    FocusGuard::instance().watch(w.a, []() -> bool { throw std::runtime_error("valor inválido"); });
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

TEST(FocusGuard, ADestroyedWidgetIsForgotten)
{
    auto *w = new Window;
    FocusGuard::instance().watch(w->a, [] { return false; });
    QWidget *a = w->a;
    delete w;
    EXPECT_FALSE(FocusGuard::instance().isWatched(a));
}

TEST(FocusGuard, AWatchedWidgetsCheckCanBeChained)
{
    Window w;
    int calls = 0;
    FocusGuard::instance().watch(w.a, [&calls] { ++calls; return true; });
    const FocusGuard::ExitCheck own = FocusGuard::instance().checkOf(w.a);
    ASSERT_TRUE(own);
    bool second = false;
    FocusGuard::instance().watch(w.a, [own, &second] { return own() && second; });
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
