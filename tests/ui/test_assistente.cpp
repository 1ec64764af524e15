// The wizard framework: which step comes next, going on by itself, Voltar
// along the steps visited, the guards against a second click, Enter and Esc,
// and the modal results.
#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "JanelaTeste.h"
#include "TestSupport.h"
#include "VerificaTela.h"
#include "ui/Assistente.h"
#include "ui/AssistenteNovo.h"

namespace {

class Assistente;

// A step whose transitions a table gives: event 3 and 4 lead to `proximo`,
// and `continua` makes the wizard go on at once.
class Passo : public TEstadoNovo {
public:
    Passo(TFormAssistNovo *dono, int pagina, std::vector<int> *entradas) : TEstadoNovo(dono, pagina), entradas_(entradas) {}
    void AoEntrar() override
    {
        entradas_->push_back(Pagina());
        Dono()->ExecutaPasso(Pagina());
    }
    bool Transicao(int evento) override
    {
        eventos.push_back(evento);
        SetProximo(proximo);
        return continua;
    }
    int proximo = 0;
    bool continua = false;
    std::vector<int> eventos;

private:
    std::vector<int> *entradas_;
};

class Assistente : public TFormAssistNovo {
public:
    explicit Assistente(int paginas) : TFormAssistNovo(nullptr)
    {
        for (int n = 1; n <= paginas; ++n) {
            auto *pagina = new QLabel(QStringLiteral("Página %1").arg(n));
            AdicionaPagina(pagina);
            auto *passo = new Passo(this, n, &entradas);
            passo->proximo = n < paginas ? n + 1 : 0;
            passos.push_back(passo);
            AdicionaEstado(passo);
        }
        EntraEstado();
    }
    void MostraPagina(int pagina) override
    {
        TrocaPagina(pagina);
        HabilitaVoltar(pagina > 1);
        HabilitaConcluir(pagina == QuantidadeEstados());
    }
    bool ExecutaPasso(int pagina) override
    {
        if (trabalho)
            trabalho(pagina);
        return true;
    }
    bool PodeAvancar(int indice) override { return indice != bloqueado; }

    std::vector<int> entradas;
    std::vector<Passo *> passos;
    std::function<void(int)> trabalho;
    int bloqueado = -99;
};

TEST(Assistente, FollowsTheStepsAndWalksBackAlongThoseVisited)
{
    Assistente a(4);
    EXPECT_EQ(a.entradas, std::vector<int>{1});
    EXPECT_TRUE(a.Pagina(1)->isVisibleTo(&a));
    a.passos[0]->proximo = 3; // 1 -> 3 -> 4
    a.BtnAvancarClick();
    a.BtnAvancarClick();
    EXPECT_EQ(a.entradas, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(a.IndiceAtual(), 4);
    EXPECT_EQ(a.passos[0]->eventos, std::vector<int>{TEstadoBase::EventoAvancar});

    a.BtnRetornarClick();
    EXPECT_EQ(a.IndiceAtual(), 3);
    EXPECT_EQ(a.PaginaMostrada(), 3);
    a.BtnRetornarClick();
    EXPECT_EQ(a.IndiceAtual(), 1);
    EXPECT_EQ(a.PaginaMostrada(), 1);
    // Voltar does not enter the steps again.
    EXPECT_EQ(a.entradas, (std::vector<int>{1, 3, 4}));
    janelateste::SalvaTela(&a, QStringLiteral("assistente"), QStringLiteral("pagina1"));
}

TEST(Assistente, EndsWithOkOrCancelByTheNextIndex)
{
    const struct {
        int proximo;
        int resultado;
    } casos[] = {{0, TAssistenteBase::ResultadoOk}, {-1, TAssistenteBase::ResultadoCancela}};
    for (const auto &caso : casos) {
        Assistente a(2);
        a.passos[0]->proximo = caso.proximo;
        a.BtnAvancarClick();
        EXPECT_EQ(a.ModalResult(), caso.resultado) << caso.proximo;
    }
}

TEST(Assistente, ConcluirRunsTheFollowingStepsWhileTheyGoOn)
{
    Assistente a(4);
    a.passos[0]->continua = true;
    a.passos[1]->continua = true;
    a.BtnOKClick();
    // Steps 2 and 3 were entered and asked with the same event at once; step
    // 3 answered "wait", so the wizard stands on step 4.
    EXPECT_EQ(a.entradas, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.passos[1]->eventos, std::vector<int>{TEstadoBase::EventoConcluir});
    EXPECT_EQ(a.passos[2]->eventos, std::vector<int>{TEstadoBase::EventoConcluir});
    EXPECT_EQ(a.IndiceAtual(), 4);
}

TEST(Assistente, GuardsAgainstSecondClicksAndBlockedSteps)
{
    Assistente a(3);
    // A click while the step works (processing events) is ignored.
    a.trabalho = [&](int pagina) {
        if (pagina == 2) {
            a.BtnAvancarClick();
            a.BtnOKClick();
            a.BtnRetornarClick();
        }
    };
    a.BtnAvancarClick();
    EXPECT_EQ(a.entradas, (std::vector<int>{1, 2}));
    EXPECT_FALSE(a.Ocupado());

    // PodeAvancar false: nothing changes, no transition asked.
    a.bloqueado = 2;
    a.BtnAvancarClick();
    EXPECT_EQ(a.IndiceAtual(), 2);
    EXPECT_TRUE(a.passos[1]->eventos.empty());

    // Avançar shown inactive: Enter does nothing; after Voltar it works again.
    a.bloqueado = -99;
    a.HabilitaAvancar(false);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&a, &enter);
    EXPECT_EQ(a.IndiceAtual(), 2);
    EXPECT_FALSE(a.BotaoAvancar()->isEnabled());
    a.BtnRetornarClick();
    EXPECT_TRUE(a.ProximoPermitido());
    QApplication::sendEvent(&a, &enter);
    EXPECT_EQ(a.IndiceAtual(), 2);
}

// The last page, with Concluir the only button on (Cancelar off as well):
// Enter ends the wizard, so the keyboard alone can leave it.
TEST(Assistente, EnterEndsAPageWhoseOnlyWayOnIsConcluir)
{
    Assistente a(2);
    a.BtnAvancarClick();
    ASSERT_EQ(a.IndiceAtual(), 2);
    a.HabilitaAvancar(false);
    a.HabilitaCancelar(false);
    ASSERT_TRUE(a.BotaoConcluir()->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&a, &enter);
    EXPECT_EQ(a.ModalResult(), TAssistenteBase::ResultadoOk);
    EXPECT_EQ(a.passos[1]->eventos, std::vector<int>{TEstadoBase::EventoConcluir});
}

TEST(Assistente, EscCancelsEvenWithCancelarInactiveAndAFailingStepLeavesTheWizardOpen)
{
    Assistente a(2);
    a.HabilitaCancelar(false);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&a, &esc);
    EXPECT_TRUE(a.Cancelado());
    EXPECT_EQ(a.ModalResult(), TAssistenteBase::ResultadoCancela);

    testsupport::TempProgramDir dir;
    Assistente b(2);
    b.trabalho = [](int pagina) {
        if (pagina == 2)
            throw std::runtime_error("falhou");
    };
    b.BotaoAvancar()->click(); // the button's handler shows the failure
    EXPECT_FALSE(b.Ocupado());
    EXPECT_EQ(b.ModalResult(), TAssistenteBase::ResultadoNenhum);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("falhou"));
}

// The older form: the same protocol with push buttons.
class Antigo : public TFormAssist {
public:
    Antigo() : TFormAssist(nullptr)
    {
        for (int n = 1; n <= 2; ++n) {
            AdicionaPagina(new QLabel(QStringLiteral("Página %1").arg(n)));
            auto *p = new PassoAntigo(this, n);
            p->proximo = n == 1 ? 2 : 0;
            AdicionaEstado(p);
        }
        EntraEstado();
    }
    void MostraPagina(int pagina) override { TrocaPagina(pagina); }
    bool ExecutaPasso(int) override { return true; }

    class PassoAntigo : public TEstado {
    public:
        using TEstado::TEstado;
        bool Transicao(int) override
        {
            SetProximo(proximo);
            return false;
        }
        int proximo = 0;
    };
};

TEST(Assistente, OlderFormRunsTheSameProtocol)
{
    Antigo a;
    a.BtnAvancar()->click();
    EXPECT_EQ(a.IndiceAtual(), 2);
    a.BtnOK()->click();
    EXPECT_EQ(a.ModalResult(), TAssistenteBase::ResultadoOk);
    Antigo b;
    b.CancelBtn()->click();
    EXPECT_EQ(b.ModalResult(), TAssistenteBase::ResultadoCancela);
    janelateste::SalvaTela(&b, QStringLiteral("assistente"), QStringLiteral("antigo"));
}

} // namespace

// Keys as the clerk types them, on the control that has the focus.
namespace teclas {

// Page 1: an editable combo, a list and a button of its own; page 2 a pair of
// radio buttons (the second one chosen); page 3 a line edit.
class Paginas : public TFormAssistNovo {
public:
    Paginas() : TFormAssistNovo(nullptr)
    {
        auto *p1 = new QWidget;
        auto *l1 = new QVBoxLayout(p1);
        combo = new QComboBox;
        combo->setEditable(true);
        lista = new QListWidget;
        lista->addItems({QStringLiteral("um"), QStringLiteral("dois")});
        botao = new QPushButton(QStringLiteral("Procurar..."));
        QObject::connect(botao, &QPushButton::clicked, [this] { ++cliquesBotao; });
        l1->addWidget(combo);
        l1->addWidget(lista);
        l1->addWidget(botao);
        auto *p2 = new QWidget;
        auto *l2 = new QVBoxLayout(p2);
        radio1 = new QRadioButton(QStringLiteral("Uma"));
        radio2 = new QRadioButton(QStringLiteral("Outra"));
        radio2->setChecked(true);
        l2->addWidget(radio1);
        l2->addWidget(radio2);
        auto *p3 = new QWidget;
        auto *l3 = new QVBoxLayout(p3);
        edit = new QLineEdit;
        l3->addWidget(edit);
        for (QWidget *p : {p1, p2, p3})
            AdicionaPagina(p);
        for (int n = 1; n <= 3; ++n) {
            auto *passo = new Passo(this, n, &entradas);
            passo->proximo = n < 3 ? n + 1 : 0;
            AdicionaEstado(passo);
        }
        EntraEstado();
    }
    void MostraPagina(int pagina) override
    {
        TrocaPagina(pagina);
        HabilitaVoltar(pagina > 1);
        HabilitaAvancar(pagina < 3);
        HabilitaConcluir(pagina == 3);
    }
    bool ExecutaPasso(int) override { return true; }

    QComboBox *combo;
    QListWidget *lista;
    QPushButton *botao;
    QRadioButton *radio1, *radio2;
    QLineEdit *edit;
    int cliquesBotao = 0;
    std::vector<int> entradas;
};

// Alt plus the letter on the focused control; a button that answers its
// accelerator is pressed for a moment before it clicks: the click is waited
// for as the button comes up again, however long a loaded machine takes.
void Alt(Qt::Key letra)
{
    const QPointer<QWidget> janela = QApplication::activeWindow();
    QTest::keyClick(QApplication::focusWidget(), letra, Qt::AltModifier);
    const auto apertado = [&] {
        const auto botoes = janela ? janela->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
        return std::any_of(botoes.cbegin(), botoes.cend(), [](const QAbstractButton *b) { return b->isDown(); });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !apertado(); }, 10000)) << "a button stayed pressed";
}

void Mostra(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace teclas

// Every wizard's buttons answer the accelerators of their captions, whatever
// control of the page has the focus.
TEST(Assistente, ButtonsAnswerTheAcceleratorsOfTheirCaptions)
{
    teclas::Paginas a;
    EXPECT_EQ(a.BotaoAvancar()->text(), QStringLiteral("&Avançar"));
    EXPECT_EQ(a.BotaoVoltar()->text(), QStringLiteral("&Voltar"));
    EXPECT_EQ(a.BotaoConcluir()->text(), QStringLiteral("C&oncluir"));
    EXPECT_EQ(a.BotaoCancelar()->text(), QStringLiteral("&Cancelar"));
    teclas::Mostra(&a);
    // Concluir is greyed on the first page: its letter reaches no other
    // button (Cancelar above all, which would end the wizard unasked).
    ASSERT_FALSE(a.BotaoConcluir()->isEnabled());
    const QChar letraConcluir = verificatela::Acelerador(a.BotaoConcluir()->text());
    ASSERT_FALSE(letraConcluir.isNull());
    teclas::Alt(Qt::Key(letraConcluir.unicode()));
    EXPECT_EQ(a.IndiceAtual(), 1);
    EXPECT_TRUE(a.isVisible());
    EXPECT_NE(a.ModalResult(), TAssistenteBase::ResultadoCancela);
    teclas::Alt(Qt::Key_A);
    EXPECT_EQ(a.IndiceAtual(), 2);
    teclas::Alt(Qt::Key_V);
    EXPECT_EQ(a.IndiceAtual(), 1);
    teclas::Alt(Qt::Key_A);
    teclas::Alt(Qt::Key_A);
    ASSERT_EQ(a.IndiceAtual(), 3);
    // Avançar is off on the last page: Alt+A does nothing there.
    teclas::Alt(Qt::Key_A);
    EXPECT_EQ(a.IndiceAtual(), 3);
    teclas::Alt(Qt::Key_O);
    EXPECT_EQ(a.ModalResult(), TAssistenteBase::ResultadoOk);

    teclas::Paginas b;
    teclas::Mostra(&b);
    teclas::Alt(Qt::Key_C);
    EXPECT_EQ(b.ModalResult(), TAssistenteBase::ResultadoCancela);
}

// The wizard opens with the focus on its page (the chosen radio button stands
// for its group), never on Cancelar; Enter goes on from an editable combo and
// from a list, and presses a button of the page that the clerk moved to.
TEST(Assistente, FocusStartsOnThePageAndEnterGoesOnFromAnyControl)
{
    teclas::Paginas a;
    teclas::Mostra(&a);
    EXPECT_EQ(QApplication::focusWidget(), a.combo);
    QTest::keyClicks(a.combo, QStringLiteral("SP"));
    QTest::keyClick(a.combo, Qt::Key_Return);
    EXPECT_EQ(a.IndiceAtual(), 2);
    EXPECT_EQ(QApplication::focusWidget(), a.radio2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(a.ModalResult(), TAssistenteBase::ResultadoCancela);

    teclas::Paginas b;
    teclas::Mostra(&b);
    b.lista->setFocus();
    b.lista->setCurrentRow(1);
    QTest::keyClick(b.lista, Qt::Key_Return);
    EXPECT_EQ(b.IndiceAtual(), 2);
    b.BtnRetornarClick();
    b.botao->setFocus();
    QTest::keyClick(b.botao, Qt::Key_Return);
    EXPECT_EQ(b.cliquesBotao, 1);
    EXPECT_EQ(b.IndiceAtual(), 1);
    // On the last page Concluir is the only way on: Enter in the edit ends.
    b.BtnAvancarClick();
    b.BtnAvancarClick();
    ASSERT_EQ(b.IndiceAtual(), 3);
    EXPECT_EQ(QApplication::focusWidget(), b.edit);
    QTest::keyClick(b.edit, Qt::Key_Return);
    EXPECT_EQ(b.ModalResult(), TAssistenteBase::ResultadoOk);
}

// The older form: Enter from an editable combo presses Avançar as well, and
// its buttons carry the same accelerators.
TEST(Assistente, OlderFormGoesOnWithEnterFromAnyControl)
{
    Antigo a;
    auto *combo = new QComboBox(a.Pagina(1));
    combo->setEditable(true);
    a.Pagina(1)->setLayout(new QVBoxLayout);
    a.Pagina(1)->layout()->addWidget(combo);
    teclas::Mostra(&a);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(a.IndiceAtual(), 2);
    EXPECT_EQ(a.BtnOK()->text(), QStringLiteral("C&oncluir"));
    EXPECT_EQ(a.BtnAvancar()->text(), QStringLiteral("&Avançar"));
}
