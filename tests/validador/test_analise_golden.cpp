// Golden logs: small files of each layout version, one per family of rules,
// analysed against the reference tables; the log and the run's outcome are
// compared with the expected file beside the input.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "AnaliseTeste.h"
#include "TestSupport.h"

namespace {

struct TCaso {
    const char *nome;
    quint8 versao; // 0: from the file's first line
};

class AnaliseGolden : public ::testing::TestWithParam<TCaso> {};

TEST_P(AnaliseGolden, LogIgualAoEsperado)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    const QString base = QStringLiteral("validador/") + QLatin1String(GetParam().nome);
    ASSERT_TRUE(AnalisaArquivoCompleto(testsupport::fixture(base + QStringLiteral(".txt")), GetParam().versao));
    const QString obtido = analiseteste::LeLog(d) + analiseteste::Resumo(d);
    TArquivoDados::Libera();

    // Kept under the build folder for review; ZORV_ATUALIZA_GOLDEN=1 writes the
    // expected file (review it line by line before committing).
    const QString saida = qEnvironmentVariable("ZORV_BUILD_DIR") + QStringLiteral("/golden/") + base + ".log";
    testsupport::writeBytes(saida, win1252::encode(obtido));
    const QString esperadoArquivo = testsupport::fixture(base + QStringLiteral(".log"));
    if (qEnvironmentVariableIntValue("ZORV_ATUALIZA_GOLDEN") == 1)
        testsupport::writeBytes(esperadoArquivo, win1252::encode(obtido));
    const QString esperado = win1252::decode(testsupport::readBytes(esperadoArquivo));
    EXPECT_EQ(obtido.toStdString(), esperado.toStdString()) << "see " << saida.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Familias, AnaliseGolden,
                         ::testing::Values(TCaso{"v4_estrutura", 0}, TCaso{"v4_ordem", 0},
                                           TCaso{"v4_identificacao", 0}, TCaso{"v4_valores", 0},
                                           TCaso{"v4_especiais", 0}, TCaso{"v4_declarante_pf", 0},
                                           TCaso{"v3_leiaute", 0}, TCaso{"v3_estrutura", 0}, TCaso{"v3_ordem", 0},
                                           TCaso{"v3_identificacao", 0}, TCaso{"v3_valores", 0},
                                           TCaso{"v3_especiais", 0}, TCaso{"v2_estrutura", 0}, TCaso{"v2_ordem", 0},
                                           TCaso{"v2_identificacao", 0}, TCaso{"v2_valores", 0},
                                           TCaso{"v2_especiais", 0},
                                           TCaso{"v2_leiaute", 0}, TCaso{"v1_leiaute", 1}),
                         [](const ::testing::TestParamInfo<TCaso> &info) { return std::string(info.param.nome); });

} // namespace
