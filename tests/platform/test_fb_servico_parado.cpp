// An engine service that stops answering (no line, never ending) no longer
// holds its caller for ever: the run gives it up after the silence limit with
// a failure naming the file, and a stop asked while it is silent ends the run.
// The service is a stand-in that never ends before the test's own limit.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>

#include "ServicoParadoTeste.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbServices.h"

namespace {

using namespace std::chrono_literals;
using namespace servicoteste;

class ServicoParado : public ::testing::Test {
protected:
    void SetUp() override { fb::Services::setSilenceLimit(300ms); }
    void TearDown() override { fb::Services::setSilenceLimit(anterior); }
    std::chrono::milliseconds anterior = fb::Services::silenceLimit();
};

const char *Fase(bool saida)
{
    return saida ? "silent while writing" : "silent after its output";
}

TEST_F(ServicoParado, ASilentServiceIsGivenUpAfterTheLimitNamingTheFile)
{
    EXPECT_EQ(anterior, std::chrono::milliseconds(10min));
    for (bool saida : {true, false}) {
        SCOPED_TRACE(Fase(saida));
        Registro r;
        ServicosDeTeste servicos(r, fb::Services::Action::Backup, saida);
        const auto inicio = Relogio::now();
        try {
            fb::Services::backup(QStringLiteral("/dados/ZORV.FDB"), QStringLiteral("/dados/ZORV.GBK"));
            ADD_FAILURE() << "the run ended without a failure";
        } catch (const fb::Error &e) {
            EXPECT_EQ(int(e.kind()), int(fb::Error::Kind::NoAnswer));
            EXPECT_EQ(e.file(), QStringLiteral("/dados/ZORV.FDB"));
        }
        EXPECT_FALSE(r.esgotado);
        EXPECT_GE(Relogio::now() - inicio, 300ms);
        EXPECT_EQ(int(r.acao), int(fb::Services::Action::Backup));
    }
}

TEST_F(ServicoParado, AStopWhileTheServiceIsSilentEndsTheRun)
{
    for (bool saida : {true, false}) {
        SCOPED_TRACE(Fase(saida));
        Registro r;
        ServicosDeTeste servicos(r, fb::Services::Action::Restore, saida);
        // The caller's window stays alive (it is asked while nothing comes)
        // and its Cancel ends the run: the third question stops it.
        int perguntas = 0;
        const bool completo = fb::Services::restore(QStringLiteral("/dados/ZORV.GBK"), QStringLiteral("/dados/ZORV.FBK"),
                                                    false, 0, {}, [&perguntas] { return ++perguntas >= 3; });
        EXPECT_FALSE(completo);
        EXPECT_EQ(perguntas, 3);
        EXPECT_FALSE(r.esgotado);
        EXPECT_EQ(int(r.acao), int(fb::Services::Action::Restore));
        EXPECT_EQ(r.banco, QStringLiteral("/dados/ZORV.FBK"));
    }
}

} // namespace
