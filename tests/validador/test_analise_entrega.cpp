// What the delivery writer produces must pass our own import's analysis: a
// golden delivery file of a valid declaration (the ".TXT" copy, without the
// envelope) is analysed and must end with no error and every line importable.
// The other golden files exercise the writer's edge cases (codes not allowed in
// a block, report dates after the year, an INF line without beneficiaries) and
// are no valid declarations: the analysis refuses them, as it should. The
// health-plan file holds a named dependant with a CPF next to one without and a
// registered one: written in one order of CPF and birth date, it passes the
// dependant-order rule.
#include <gtest/gtest.h>

#include "AnaliseTeste.h"
#include "TestSupport.h"

namespace {

class AnaliseArquivoEntrega : public ::testing::TestWithParam<const char *> {};

TEST_P(AnaliseArquivoEntrega, PassaSemErros)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    const QString arquivo = testsupport::fixture(QStringLiteral("delivery/") + QLatin1String(GetParam()) + ".txt");
    ASSERT_TRUE(AnalisaArquivoCompleto(arquivo));
    const QString log = analiseteste::LeLog(d);
    EXPECT_EQ(d.QtdErros, 0) << log.toStdString();
    EXPECT_EQ(d.RegistrosRejeitados, 0) << log.toStdString();
    EXPECT_FALSE(d.Abortado);
    for (qint64 n = 1; n <= d.LinhaAtual(); ++n)
        EXPECT_TRUE(d.LinhaImportavel(n)) << "line " << n << "\n" << log.toStdString();
    TArquivoDados::Libera();
}

INSTANTIATE_TEST_SUITE_P(Gravados, AnaliseArquivoEntrega,
                         ::testing::Values("secao_rra", "secao_plano_saude"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
