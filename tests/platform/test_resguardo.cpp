// A question that replaces stored data takes no key in its first second on
// the screen, by the program's clock (a test's here), and shows it: its
// answers greyed, the focus where the question put it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "GravaTela.h"
#include "platform/ui/gui/Resguardo.h"

class ResguardoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Resguardo::UsaRelogio([this] { return agora; });
    }
    void TearDown() override { Resguardo::UsaRelogio({}); }
    qint64 agora = 50000;
};

namespace {

// A question box: "&Sim" (the default, with the focus) and "&Não".
struct Pergunta {
    QDialog caixa;
    QPushButton *sim = new QPushButton(QStringLiteral("&Sim"), &caixa);
    QPushButton *nao = new QPushButton(QStringLiteral("&Não"), &caixa);
    int resposta = 0;
    Pergunta()
    {
        auto *l = new QHBoxLayout(&caixa);
        l->addWidget(sim);
        l->addWidget(nao);
        sim->setDefault(true);
        QObject::connect(sim, &QPushButton::clicked, &caixa, [this] { resposta = 6; });
        QObject::connect(nao, &QPushButton::clicked, &caixa, [this] { resposta = 7; });
        Resguardo::Aplica(&caixa, {sim, nao});
    }
    void Mostra()
    {
        sim->setFocus(); // as a box puts it on its default answer as it shows
        caixa.show();
        caixa.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&caixa)) << "a window that never became ready";
    }
};

} // namespace

// Each key typed some time after the box is shown: in the first second it
// answers nothing, the answers greyed and the focus on "Sim"; from the second
// on it is the clerk's.
TEST_F(ResguardoTest, AKeyInTheFirstSecondIsDroppedAndOneAfterItAnswers)
{
    const struct {
        qint64 ms;
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        int resposta; // 0: none
    } casos[] = {
        {0, Qt::Key_Return, Qt::NoModifier, 0},   {300, Qt::Key_Space, Qt::NoModifier, 0},
        {600, Qt::Key_Return, Qt::NoModifier, 0}, {900, Qt::Key_S, Qt::AltModifier, 0},
        {999, Qt::Key_N, Qt::AltModifier, 0},     {500, Qt::Key_Escape, Qt::NoModifier, 0},
        {1000, Qt::Key_Return, Qt::NoModifier, 6},
        {1000, Qt::Key_N, Qt::AltModifier, 7},    {4000, Qt::Key_Space, Qt::NoModifier, 6},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.ms << " ms, key " << c.tecla);
        Pergunta p;
        const qint64 mostrada = agora;
        ASSERT_NO_FATAL_FAILURE(p.Mostra());
        EXPECT_EQ(QApplication::focusWidget(), p.sim) << "the window came up without its focus";
        EXPECT_FALSE(p.sim->isEnabled());
        EXPECT_FALSE(p.nao->isEnabled());
        EXPECT_TRUE(Resguardo::Lendo(&p.caixa));
        agora = mostrada + c.ms;
        QTest::keyClick(QApplication::focusWidget(), c.tecla, c.mod);
        // A mnemonic's click is animated: it answers a moment later.
        const bool respondeu = QTest::qWaitFor([&] { return p.resposta != 0; }, c.resposta ? 3000 : 200);
        EXPECT_EQ(respondeu, c.resposta != 0);
        EXPECT_EQ(p.resposta, c.resposta);
        EXPECT_EQ(p.sim->isEnabled(), c.ms >= Resguardo::kLeituraMs);
        if (c.resposta == 0) {
            EXPECT_TRUE(p.caixa.isVisible()) << "a key of the first second closed the question";
            EXPECT_EQ(QApplication::focusWidget(), p.sim) << "a dropped key moved the focus";
        }
        agora += 5000;
    }
}

// A page shown already, its first answer holding the focus and one answer
// the program has disabled: the page's second greys the answers and leaves
// the focus where it was; after the second (the timer's own look at the
// clock) they are back, the one the program disabled still disabled.
TEST_F(ResguardoTest, TheAnswersAreGreyedForTheSecondWithoutMovingTheFocus)
{
    QWidget janela;
    auto *l = new QVBoxLayout(&janela);
    auto *pagina = new QWidget(&janela);
    auto *lp = new QVBoxLayout(pagina);
    auto *manter = new QRadioButton(QStringLiteral("Manter o atual"), pagina);
    auto *substitui = new QRadioButton(QStringLiteral("Substituir pelo importado"), pagina);
    lp->addWidget(manter);
    lp->addWidget(substitui);
    auto *avancar = new QPushButton(QStringLiteral("&Avançar >"), &janela);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), &janela);
    l->addWidget(pagina);
    l->addWidget(avancar);
    l->addWidget(cancelar);
    manter->setChecked(true); // an arrow then chooses the choice it reaches
    avancar->setEnabled(false);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    manter->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), manter);

    Resguardo::Aplica(pagina, {manter, substitui, avancar, cancelar});
    EXPECT_EQ(QApplication::focusWidget(), manter);
    EXPECT_FALSE(manter->isEnabled());
    EXPECT_FALSE(cancelar->isEnabled());
    testsupport::GravaTela(&janela, QStringLiteral("resguardo"), QStringLiteral("respostas_cinzentas"));
    QTest::keyClick(manter, Qt::Key_Down);
    QTest::keyClick(manter, Qt::Key_Escape);
    EXPECT_FALSE(substitui->isChecked()) << "an arrow in the first second chose";

    agora += Resguardo::kLeituraMs;
    EXPECT_TRUE(QTest::qWaitFor([&] { return manter->isEnabled(); }, 3000)) << "the answers stayed grey";
    EXPECT_TRUE(substitui->isEnabled());
    EXPECT_TRUE(cancelar->isEnabled());
    EXPECT_FALSE(avancar->isEnabled()) << "an answer the program had disabled came back";
    EXPECT_EQ(QApplication::focusWidget(), manter);
    EXPECT_FALSE(Resguardo::Lendo(pagina));
    testsupport::GravaTela(&janela, QStringLiteral("resguardo"), QStringLiteral("respostas_de_volta"));
    QTest::keyClick(manter, Qt::Key_Down);
    EXPECT_TRUE(substitui->isChecked());

    // Hidden and shown again (the next duplicate): a new second.
    pagina->hide();
    Resguardo::Aplica(pagina, {manter, substitui});
    EXPECT_TRUE(manter->isEnabled()) << "greyed before it is on the screen";
    pagina->show();
    EXPECT_FALSE(manter->isEnabled());
    EXPECT_TRUE(Resguardo::Lendo(pagina));
}
