// The focus router of the entry screens: exit steps run field, then panel,
// then screen, each only when the focus leaves it; a step that asks to stay
// (or raises) puts the focus back and the enter step of the control the
// focus was going to never runs; a raised catalogue error is shown, never
// passed to Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "TestSupport.h"
#include "entry/RoteadorFoco.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui/ZorvEdit.h"
#include "model/Erros.h"

namespace {

void Processa()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct Janela {
    testsupport::TempProgramDir dir;
    QWidget top;
    QWidget *tela = new QWidget(&top);
    QWidget *painelA = new QWidget(tela);
    QWidget *painelB = new QWidget(tela);
    QLineEdit *a1 = new QLineEdit(painelA);
    QLineEdit *a2 = new QLineEdit(painelA);
    QLineEdit *b1 = new QLineEdit(painelB);
    QLineEdit *fora = new QLineEdit(&top);
    QStringList passos;
    bool campoSai = true;
    bool campoLevanta = false;

    Janela()
    {
        auto *la = new QVBoxLayout(painelA);
        la->addWidget(a1);
        la->addWidget(a2);
        auto *lb = new QVBoxLayout(painelB);
        lb->addWidget(b1);
        auto *lt = new QVBoxLayout(tela);
        lt->addWidget(painelA);
        lt->addWidget(painelB);
        auto *l = new QVBoxLayout(&top);
        l->addWidget(tela);
        l->addWidget(fora);
        TRoteadorFoco::AoSair(a1, [this](QWidget *) {
            passos << QStringLiteral("campo");
            if (campoLevanta) {
                TErroEdit::SetCodigo(49);
                throw TErro::Create(49);
            }
            return campoSai;
        });
        TRoteadorFoco::AoSairDaArea(painelA, [this](QWidget *) { passos << QStringLiteral("painel"); return true; });
        TRoteadorFoco::AoSairDaArea(tela, [this](QWidget *) { passos << QStringLiteral("tela"); return true; });
        TRoteadorFoco::AoEntrar(b1, [this] { passos << QStringLiteral("entra b1"); });
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
    }

    QStringList Vai(QWidget *de, QWidget *para)
    {
        de->setFocus();
        Processa();
        passos.clear();
        para->setFocus();
        Processa();
        return passos;
    }
};

} // namespace

TEST(RoteadorFoco, StepsRunFieldThenPanelThenScreenAsTheFocusLeavesThem)
{
    Janela j;
    struct {
        QWidget *de, *para;
        QStringList esperado;
    } const casos[] = {
        {j.a1, j.a2, {QStringLiteral("campo")}},
        {j.a1, j.b1, {QStringLiteral("campo"), QStringLiteral("painel"), QStringLiteral("entra b1")}},
        {j.a1, j.fora, {QStringLiteral("campo"), QStringLiteral("painel"), QStringLiteral("tela")}},
        {j.a2, j.fora, {QStringLiteral("painel"), QStringLiteral("tela")}},
        {j.b1, j.fora, {QStringLiteral("tela")}},
    };
    for (const auto &caso : casos) {
        EXPECT_EQ(j.Vai(caso.de, caso.para), caso.esperado)
            << qPrintable(caso.de->objectName()) << " -> " << qPrintable(caso.para->objectName());
        EXPECT_EQ(QApplication::focusWidget(), caso.para);
    }
}

TEST(RoteadorFoco, AStepThatStaysKeepsTheFocusAndSkipsTheRest)
{
    Janela j;
    j.campoSai = false;
    EXPECT_EQ(j.Vai(j.a1, j.b1), QStringList{QStringLiteral("campo")});
    EXPECT_EQ(QApplication::focusWidget(), j.a1);
    EXPECT_TRUE(j.dir.messages.shown.empty());
}

TEST(RoteadorFoco, ARaisedErrorIsShownAndKeepsTheFocus)
{
    Janela j;
    j.campoLevanta = true;
    EXPECT_EQ(j.Vai(j.a1, j.b1), QStringList{QStringLiteral("campo")});
    EXPECT_EQ(QApplication::focusWidget(), j.a1);
    ASSERT_EQ(j.dir.messages.shown.size(), 1u);
    EXPECT_EQ(j.dir.messages.shown[0].text, QStringLiteral("Nome inválido."));
    // Mended, the field lets the focus go and leaves no error pending.
    j.campoLevanta = false;
    EXPECT_EQ(j.Vai(j.a1, j.a2), QStringList{QStringLiteral("campo")});
    EXPECT_EQ(TErroEdit::RetiraCodigo(), 0);
}

// Each step is given the widget the focus goes to, as it was when the move
// began; a command's check (the focus staying in the field) gives the field
// itself, and every area counts as left.
TEST(RoteadorFoco, EveryStepIsGivenTheWidgetTheFocusGoesTo)
{
    Janela j;
    QList<QWidget *> destinos;
    TRoteadorFoco::AoSair(j.a1, [&destinos](QWidget *destino) { destinos << destino; return true; });
    TRoteadorFoco::AoSairDaArea(j.painelA, [&destinos](QWidget *destino) { destinos << destino; return true; });
    TRoteadorFoco::AoSairDaArea(j.tela, [&destinos](QWidget *destino) { destinos << destino; return true; });

    j.Vai(j.a1, j.fora);
    EXPECT_EQ(destinos, (QList<QWidget *>{j.fora, j.fora, j.fora}));

    destinos.clear();
    j.a1->setFocus();
    Processa();
    EXPECT_TRUE(FocusGuard::instance().checkNow(j.a1));
    EXPECT_EQ(destinos, (QList<QWidget *>{j.a1, j.a1, j.a1}));
}

// An enter step runs within the move that brings the focus, before anything
// else is handled, so that a key typed after it finds its work done: on the
// clerk's Tab, on the program's own move, and on the move an exit step makes
// (once the chain of exit steps it belongs to is over).
TEST(RoteadorFoco, TheEnterStepRunsWithinTheMoveThatBringsTheFocus)
{
    Janela j;
    QWidget *segue = nullptr;
    TRoteadorFoco::AoSair(j.a2, [&](QWidget *) {
        j.passos << QStringLiteral("a2");
        if (segue)
            TRoteadorFoco::AoFimDaSaida([&] { segue->setFocus(); });
        return true;
    });
    const QStringList entraB1 = {QStringLiteral("a2"), QStringLiteral("painel"), QStringLiteral("entra b1")};
    struct {
        const char *como;
        QWidget *para;     // null: Tab
        QWidget *seguePara; // where a2's exit step sends the focus on
        QStringList esperado;
    } const casos[] = {
        {"Tab", nullptr, nullptr, entraB1},
        {"the program's move", j.b1, nullptr, entraB1},
        {"an exit step's move", j.fora, j.b1,
         {QStringLiteral("a2"), QStringLiteral("painel"), QStringLiteral("tela"), QStringLiteral("entra b1")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.como);
        j.a2->setFocus();
        Processa();
        j.passos.clear();
        segue = caso.seguePara;
        if (caso.para)
            caso.para->setFocus();
        else
            QTest::keyClick(j.a2, Qt::Key_Tab);
        EXPECT_EQ(j.passos, caso.esperado);
        EXPECT_EQ(QApplication::focusWidget(), j.b1);
        Processa();
        EXPECT_EQ(j.passos, caso.esperado);
    }
}
