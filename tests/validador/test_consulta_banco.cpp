// The look-ups read from the template database answer as the data files the
// database is seeded from, and a golden file analyses alike over either.
#include <gtest/gtest.h>

#include <QFile>

#include "AnaliseTeste.h"
#include "TestSupport.h"
#include "platform/os/AppPaths.h"
#include "validador/ConsultaImportacaoBanco.h"

namespace {

TEST(ConsultaImportacaoBanco, RespondeComoAsTabelasDeOrigem)
{
    const QString construido = qEnvironmentVariable("ZORV_BUILD_DIR") + QStringLiteral("/bin/DADOS/ZORV2014PD.FDB");
    if (!QFile::exists(construido))
        GTEST_SKIP() << "no built template in " << construido.toStdString();
    testsupport::TempProgramDir programa;
    const QString modelo = AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014PD.FDB"));
    ASSERT_TRUE(QFile::copy(construido, modelo));
    QFile::setPermissions(modelo, QFile::ReadOwner | QFile::WriteOwner);

    auto banco = std::make_shared<TConsultaImportacaoBanco>();
    ASSERT_TRUE(banco->CarregaModelo());
    auto tabelas = analiseteste::Tabelas();
    struct TCodigo {
        const char *ano, *codigo, *anexo;
        quint8 natureza;
    };
    for (const TCodigo &c : {TCodigo{"2013", "0561", "0", 0}, TCodigo{"2013", "3426", "1", 3},
                             TCodigo{"2013", "1889", "3", 9}, TCodigo{"2013", "5936", "0", 1}}) {
        TCodigoRetencao a, b;
        ASSERT_TRUE(banco->BuscaCodigo(QLatin1String(c.ano), QLatin1String(c.codigo), QLatin1String(c.anexo),
                                       c.natureza, a))
            << c.codigo;
        ASSERT_TRUE(tabelas->BuscaCodigo(QLatin1String(c.ano), QLatin1String(c.codigo), QLatin1String(c.anexo),
                                         c.natureza, b));
        EXPECT_EQ(a.GetAnexo(), b.GetAnexo()) << c.codigo;
        EXPECT_EQ(a.GetPfPjAmbos(), b.GetPfPjAmbos()) << c.codigo;
        EXPECT_EQ(a.NatDeclarante, b.NatDeclarante) << c.codigo;
        EXPECT_EQ(a.SubJudice, b.SubJudice) << c.codigo;
        EXPECT_EQ(a.GetDecimoTerceiro(), b.GetDecimoTerceiro()) << c.codigo;
        EXPECT_EQ(a.GetDeducaoRTPO(), b.GetDeducaoRTPO()) << c.codigo;
        EXPECT_EQ(a.GetIsentoRIMOG(), b.GetIsentoRIMOG()) << c.codigo;
        EXPECT_EQ(a.GetIsentoRIL96(), b.GetIsentoRIL96()) << c.codigo;
    }
    TCodigoRetencao r;
    EXPECT_TRUE(banco->BuscaCodigoRemessa(QStringLiteral("0473"), r));
    EXPECT_FALSE(banco->BuscaCodigo(QStringLiteral("2013"), QStringLiteral("9999"), QStringLiteral("0"), 0, r));
    EXPECT_TRUE(banco->PaisExiste(586));
    EXPECT_TRUE(banco->TipoRendimentoExiste(QStringLiteral("100")));
    EXPECT_TRUE(banco->RelacaoFonteBeneficiarioExiste(QStringLiteral("500")));
    EXPECT_TRUE(banco->FormaTributacaoValida(QStringLiteral("10"), 100));
    EXPECT_FALSE(banco->FormaTributacaoValida(QStringLiteral("10"), 0));

    TArquivoDados &d = analiseteste::NovaExecucao(banco);
    ASSERT_TRUE(AnalisaArquivoCompleto(testsupport::fixture(QStringLiteral("validador/v4_especiais.txt"))));
    const QString obtido = analiseteste::LeLog(d) + analiseteste::Resumo(d);
    TArquivoDados::Libera();
    EXPECT_EQ(obtido.toStdString(),
              win1252::decode(testsupport::readBytes(testsupport::fixture(QStringLiteral("validador/v4_especiais.log"))))
                  .toStdString());
}

} // namespace
