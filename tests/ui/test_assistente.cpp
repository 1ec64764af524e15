// The wizard framework: which step comes next, going on by itself, Voltar
// along the steps visited, the guards against a second click, Enter and Esc,
// and the modal results.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "JanelaTeste.h"
#include "TestSupport.h"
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
