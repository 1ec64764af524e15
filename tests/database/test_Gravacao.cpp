// The one save scope: how a save ends decides what is stored, a save inside
// another is part of it, nothing but its end commits, and reading, re-reading
// or destroying a collection stores nothing left pending.
#include "qmtBancoTeste.h"

#include <QScopeGuard>
#include <functional>
#include <stdexcept>

#include "database/Gravacao.h"
#include "database/qmtPlanoSaudeDAO.h"

namespace {

using namespace qmtteste;

class GravacaoUnica : public OperadoraTeste {
protected:
    int Operadoras() { return Le(QStringLiteral("SELECT COUNT(*) FROM TB_PS_OPERADORA")).asInt(); }
};

// How the outer save ends, with one operator written inside it.
enum class FimGravacao {
    Conclui,            // its end: committed
    Recusa,             // left without its end (a refusal returns early): rolled back
    Excecao,            // unwound by an exception: rolled back
    InternaRecusada,    // a save inside it left without its end: the outer end rolls back
    DuranteExcecao,     // built and ended while another exception unwinds: committed
};

struct CasoGravacao {
    const char *nome;
    FimGravacao fim;
    int guardadas;
};

class ComoTermina : public GravacaoUnica, public ::testing::WithParamInterface<CasoGravacao> {};

struct GravaAoSairTeste {
    std::function<void()> f;
    ~GravaAoSairTeste() { f(); }
};

TEST_P(ComoTermina, DecideOQueFicaGuardado)
{
    const CasoGravacao caso = GetParam();
    TqmtPlanoSaudeDAO operadoras;
    const auto grava = [&] {
        TGravacao gravacao(operadoras);
        operadora->SetId(operadoras.Inclui(*operadora));
        if (caso.fim == FimGravacao::InternaRecusada) {
            TGravacao interna(operadoras);
            EXPECT_FALSE(interna.Externa());
        }
        if (caso.fim == FimGravacao::Excecao)
            throw std::runtime_error("falha no meio da gravação");
        if (caso.fim != FimGravacao::Recusa) {
            EXPECT_EQ(gravacao.Conclui(), caso.guardadas == 1);
        }
    };
    if (caso.fim == FimGravacao::DuranteExcecao) {
        try {
            GravaAoSairTeste durante{grava};
            throw std::runtime_error("outra falha");
        } catch (const std::runtime_error &) {
        }
    } else if (caso.fim == FimGravacao::Excecao) {
        EXPECT_THROW(grava(), std::runtime_error);
    } else {
        grava();
    }
    EXPECT_EQ(Operadoras(), caso.guardadas);
    // Nothing was left for a later commit to store either.
    operadoras.Inclui(*operadora);
    EXPECT_EQ(Operadoras(), caso.guardadas + 1);
}

INSTANTIATE_TEST_SUITE_P(Gravacao, ComoTermina,
                         ::testing::Values(CasoGravacao{"Conclui", FimGravacao::Conclui, 1}, CasoGravacao{"Recusa", FimGravacao::Recusa, 0},
                                           CasoGravacao{"Excecao", FimGravacao::Excecao, 0},
                                           CasoGravacao{"InternaRecusada", FimGravacao::InternaRecusada, 0},
                                           CasoGravacao{"DuranteExcecao", FimGravacao::DuranteExcecao, 1}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Writes a row in `transacao` and leaves it there, not committed: a step
// that never reached its save's end.
void DeixaPendente(TqmtPlanoSaudeDAO &dao)
{
    fb::StoredProc pendente(dao.ConexaoDeclaracao, dao.TransacaoDeclaracao);
    pendente.setStoredProcName(QStringLiteral("INCLUI_PS_OPERADORA"));
    pendente.setParam(QStringLiteral("TPO_IN_PF_PJ"), QStringLiteral("2"));
    pendente.setParam(QStringLiteral("TPO_NR_PF_PJ"), QStringLiteral("998887770001"));
    pendente.setParam(QStringLiteral("TPO_REGISTRO_ANS"), QStringLiteral("999999"));
    pendente.setParam(QStringLiteral("NM_NM_EMPR"), QStringLiteral("Pendente SA"));
    pendente.execProc();
}

const QString kOperadoraPendente = QStringLiteral("SELECT COUNT(*) FROM TB_PS_OPERADORA WHERE TPO_NR_PF_PJ = '998887770001'");

// A save starts by rolling back (and naming in the log) what an earlier step
// left written and not committed; inside an open save nothing commits but
// its end.
TEST_F(GravacaoUnica, StartsCleanAndOnlyItsEndCommits)
{
    TqmtPlanoSaudeDAO operadoras;
    QStringList desfeito;
    TColecao::AoDesfazerPendente() = [&desfeito](const QStringList &pendente) { desfeito << pendente; };
    const auto semObservador = qScopeGuard([] { TColecao::AoDesfazerPendente() = nullptr; });
    DeixaPendente(operadoras);
    TGravacao gravacao(operadoras);
    ASSERT_EQ(desfeito.size(), 1);
    EXPECT_TRUE(desfeito.front().contains(QLatin1String("INCLUI_PS_OPERADORA"))) << qPrintable(desfeito.front());
    operadora->SetId(operadoras.Inclui(*operadora));
    EXPECT_EQ(Operadoras(), 0);
    EXPECT_TRUE(gravacao.Conclui());
    EXPECT_EQ(Operadoras(), 1);
    EXPECT_EQ(Le(kOperadoraPendente).asInt(), 0);
}

// What a step left written and not committed in a shared transaction is never
// stored by a collection's destruction, a re-read or a change of reading
// mode: the next save rolls it back, and what the saves committed is still read.
class TLeitor : public TColecao {
public:
    using TColecao::MudaLeituraSequencial;
    explicit TLeitor(fb::Transaction *transacao)
    {
        TransacaoDeclaracao = transacao;
        ConexaoDeclaracao = BancoDeclaracao();
        ConsultaPrincipal->setDatabase(ConexaoDeclaracao);
        ConsultaPrincipal->setTransaction(transacao);
        ConsultaPrincipal->setSql(QStringLiteral("SELECT * FROM TB_PS_OPERADORA"));
    }
};

enum class LeituraPendente { Destroi, Atualiza, MudaLeitura };

class SemConfirmar : public GravacaoUnica, public ::testing::WithParamInterface<LeituraPendente> {};

TEST_P(SemConfirmar, LerOuDestruirNaoGuarda)
{
    TqmtPlanoSaudeDAO operadoras;
    operadora->SetId(operadoras.Inclui(*operadora)); // a save: committed
    auto leitor = std::make_unique<TLeitor>(operadoras.TransacaoDeclaracao);
    DeixaPendente(operadoras);
    switch (GetParam()) {
    case LeituraPendente::Destroi:
        leitor.reset();
        break;
    case LeituraPendente::Atualiza:
        leitor->Atualizar();
        EXPECT_EQ(leitor->ConsultaPrincipal->recordCount(), 1);
        break;
    case LeituraPendente::MudaLeitura:
        leitor->MudaLeituraSequencial(true, QStringLiteral("SELECT * FROM TB_PS_OPERADORA"), {}, QString());
        break;
    }
    EXPECT_EQ(Le(kOperadoraPendente).asInt(), 0);
    operadoras.Atualiza(*operadora); // the next save starts by rolling it back
    EXPECT_EQ(Le(kOperadoraPendente).asInt(), 0);
    EXPECT_EQ(Operadoras(), 1);
    EXPECT_EQ(operadoras.Lista().size(), 1u);
}

std::string NomeLeitura(const ::testing::TestParamInfo<LeituraPendente> &info)
{
    static const char *const nomes[] = {"Destroi", "Atualiza", "MudaLeitura"};
    return nomes[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Gravacao, SemConfirmar,
                         ::testing::Values(LeituraPendente::Destroi, LeituraPendente::Atualiza, LeituraPendente::MudaLeitura), NomeLeitura);

} // namespace
