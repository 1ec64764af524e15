// The look-ups read from the template database answer as the data files the
// database is seeded from, and a golden file analyses alike over either.
#include <gtest/gtest.h>

#include <QFile>

#include "AnaliseTeste.h"
#include "TestSupport.h"
#include "platform/os/AppPaths.h"
#include "qmtBancoTeste.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "validador/ConsultaImportacaoBanco.h"

namespace {

// Puts the same questions to the database and to the tables and compares the answers field by
// field, so the expected values need not be written here. The last part lets a whole analysis run
// on the database look-ups.
TEST(ConsultaImportacaoBanco, RespondeComoAsTabelasDeOrigem)
{
    // Without the template that a build leaves under ZORV_BUILD_DIR there is nothing to compare,
    // so the test is skipped instead of failed.
    const QString construido = qEnvironmentVariable("ZORV_BUILD_DIR") + QStringLiteral("/bin/DADOS/ZORV2014PD.FDB");
    if (!QFile::exists(construido))
        GTEST_SKIP() << "no built template in " << construido.toStdString();
    testsupport::TempProgramDir programa;
    const QString modelo = AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014PD.FDB"));
    ASSERT_TRUE(QFile::copy(construido, modelo));
    // QFile::copy carries the permissions of its source over, so a read-only built template would
    // give a read-only copy. The owner gets write access before the engine opens it.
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
        // Both look-ups are asserted, not just expected: if neither found the code, a and b would
        // stay as constructed, compare equal and hide the miss.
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
    // The same form "10" is valid with 100 and refused with 0, so the answer depends on both
    // arguments together.
    EXPECT_TRUE(banco->FormaTributacaoValida(QStringLiteral("10"), 100));
    EXPECT_FALSE(banco->FormaTributacaoValida(QStringLiteral("10"), 0));

    TArquivoDados &d = analiseteste::NovaExecucao(banco);
    ASSERT_TRUE(AnalisaArquivoCompleto(testsupport::fixture(QStringLiteral("validador/v4_especiais.txt"))));
    // d refers to the state shared by the run, so the log and the summary are copied into a string
    // before Libera.
    const QString obtido = analiseteste::LeLog(d) + analiseteste::Resumo(d);
    TArquivoDados::Libera();
    // The golden log is kept in Windows-1252. It is decoded first, because toStdString gives UTF-8
    // and accented letters would differ byte by byte.
    EXPECT_EQ(obtido.toStdString(),
              win1252::decode(testsupport::readBytes(testsupport::fixture(QStringLiteral("validador/v4_especiais.log"))))
                  .toStdString());
}

class ConsultaDeclaracaoExistente : public qmtteste::BancoTeste {};

TEST_F(ConsultaDeclaracaoExistente, TitularJaGuardadoNaoEImportadoDeNovo)
{
    TConsultaImportacaoBanco banco;
    ASSERT_TRUE(banco.CarregaModelo());
    // The look-ups on the still empty declaration: a missing key answers 0 and a missing row
    // false, so the ids found later come from the rows stored here. Numbers go without check
    // digits: 33444555000181 in the file is 334445550001 here.
    EXPECT_FALSE(banco.ExistemRra());
    EXPECT_EQ(banco.ConsultaOperadora(QStringLiteral("334445550001")), 0);
    EXPECT_EQ(banco.ConsultaRemessa(QStringLiteral("1"), QStringLiteral("NIF123"), 586), 0);
    EXPECT_FALSE(banco.RraExiste(1, QString(), 0, QString(), QStringLiteral("222333444")));

    TqmtPlanoSaude operadora(&declaracao);
    operadora.Operadora()->AtribuiNi(qmtteste::Cnpj(QStringLiteral("334445550001")));
    operadora.Operadora()->Nome().AtribuiNome(QStringLiteral("Operadora Saude SA"));
    operadora.Registro()->SetTexto(QStringLiteral("12345-5"));
    TqmtPlanoSaudeDAO operadoras;
    // The operator is stored and given its id before the holder is built on it, since the holder
    // is looked up by that id.
    operadora.SetId(operadoras.Inclui(operadora));
    ASSERT_GT(operadora.Id(), 0);
    TqmtTitularPlanoSaude titular(&operadora);
    titular.Titular()->AtribuiNi(qmtteste::Cpf(QStringLiteral("444555666")));
    titular.Titular()->Nome().AtribuiNome(QStringLiteral("Paulo Gomes"));
    TqmtTitularPlanoSaudeDAO titulares;
    titular.SetId(titulares.Inclui(titular));
    ASSERT_GT(titular.Id(), 0);
    // banco was loaded before these rows existed and still finds them, so the look-ups see the
    // declaration as it is now.
    EXPECT_EQ(banco.ConsultaOperadora(QStringLiteral("334445550001")), operadora.Id());
    EXPECT_TRUE(banco.TitularExiste(operadora.Id(), QStringLiteral("444555666")));
    EXPECT_FALSE(banco.TitularExiste(operadora.Id(), QStringLiteral("555666777")));

    // The analysis of a file for this existing declaration refuses the holder.
    const QString nome = dir.file(QStringLiteral("plano.txt"));
    testsupport::writeBytes(nome, "ZORV|2014|2013|N||F8UCL6S|\r\n"
                                  "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                                  "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|S|N|N||\r\n"
                                  "PSE|\r\n"
                                  "OPSE|33444555000181|OPERADORA SAUDE SA|123455|\r\n"
                                  "TPSE|44455566619|PAULO GOMES|120000|\r\n"
                                  "TPSE|55566677720|LUCIA GOMES|120000|\r\n"
                                  "FIMZORV|\r\n");
    // The run gets a copy of banco, made with the template already loaded. DeclaracaoExistente is
    // set on the new run before the analysis starts.
    TArquivoDados &d = analiseteste::NovaExecucao(std::make_shared<TConsultaImportacaoBanco>(banco));
    d.DeclaracaoExistente = true;
    ASSERT_TRUE(AnalisaArquivoCompleto(nome));
    EXPECT_TRUE(d.PlanoSaudeJaExiste);
    EXPECT_EQ(d.ResultadoImportacao(), 3);
    EXPECT_FALSE(d.LinhaImportavel(6));
    EXPECT_TRUE(d.LinhaImportavel(7));
    EXPECT_EQ(d.Titulares, 1);
    EXPECT_EQ(analiseteste::LeLog(d).toStdString(),
              "Linha: 06  Registro: TPSE    Campo: XXXXX Valor: XXXXX      Erro: Titular já existente para a "
              "operadora 33444555000181.\r\n");
    TArquivoDados::Libera();
}

} // namespace
