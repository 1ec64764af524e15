// The summary filled from SQL sums over a declaration file (the management
// report's totals), on a copy of the template database the build makes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/Resumo.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbScript.h"
#include "platform/fb/FbTransaction.h"

namespace {

// Builds an expected amount in ten-thousandths: R(70, 25) is 70 * 10000 + 25 * 100 = 702500.
// Counts are compared through it too, so two rows are expected as R(2) = 20000.
Money R(qint64 reais, qint64 centavos = 0) { return reais * MoneyUnidade + centavos * 100; }

// Each test gets its own copy of the template in a temporary folder, so inserted rows reach
// neither the built file nor the other test.
class ResumoSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Without ZORV_BUILD_DIR the path starts at /bin, and the check for the file below stops
        // the test with the path in the message.
        const QString modelo = qEnvironmentVariable("ZORV_BUILD_DIR") + QStringLiteral("/bin/DADOS/ZORV2014PD.FDB");
        ASSERT_TRUE(QFile::exists(modelo)) << modelo.toStdString();
        arquivo_ = dir_.filePath(QStringLiteral("ZORV2014TESTE2013.FDB"));
        ASSERT_TRUE(QFile::copy(modelo, arquivo_));
        // QFile::copy carries the permissions over, so a read-only template would otherwise give a
        // copy that the inserts cannot write to.
        QFile::setPermissions(arquivo_, QFile::ReadOwner | QFile::WriteOwner);
        banco_ = std::make_unique<fb::Database>(arquivo_);
        banco_->connect();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, when the database object may not
        // exist yet.
        if (banco_)
            banco_->disconnect();
    }
    // Runs several statements separated by semicolons as one operation and commits it.
    // CalculaPorSql receives just the database, so the rows have to be committed before it reads
    // them. If a statement throws, the commit is not reached.
    void Executa(const QString &sql)
    {
        fb::WholeOperation operacao(banco_.get());
        fb::Script s(operacao);
        s.setScript(sql);
        s.execute();
        operacao.commit();
    }

    // Declared before banco_, and so destroyed after it: the database object is gone when the
    // folder is removed.
    QTemporaryDir dir_;
    QString arquivo_;
    std::unique_ptr<fb::Database> banco_;
};

// The totals preset to 5 and 2 must be overwritten. An SQL SUM over no rows is null, which has to
// arrive as zero.
TEST_F(ResumoSql, BancoVazioDaZeros)
{
    TResumo r;
    r.TotalRendimento.SetValor(R(5));
    r.QuantidadeTitulares.SetValor(R(2));
    r.CalculaPorSql(banco_.get());
    EXPECT_EQ(r.TotalRendimento.GetValor(), 0);
    EXPECT_EQ(r.TotalIsentos.GetValor(), 0);
    EXPECT_EQ(r.TotalRemessa.GetValor(), 0);
    EXPECT_EQ(r.QuantidadeTitulares.GetValor(), 0);
    EXPECT_EQ(r.TotalTitulares.GetValor(), 0);
}

TEST_F(ResumoSql, SomaODeclaracaoInteira)
{
    // The amounts are chosen so that a column left out or wrongly added changes a total visibly.
    // The exempt columns 1 to 9 add up to 45, and the 30 of serious illness makes 75; the 1000
    // must stay out.
    Executa(QStringLiteral(
        // Two items; a cell left null must not drop the rest of its row.
        "INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, VL_RENDIME_JAN,"
        " VL_RENDIME_13, VL_DEDUCAO_PO_FEV, VL_DEDUCAO_PA_13, VL_DEDUCAO_JAN, VL_RETIDO_DEZ, VL_MOLESTIA_MAR)"
        " VALUES (1, 1, '0561', '1', '111444777', 1000.50, 500, 10, 5, 999, 70.25, 30);"
        "INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, VL_RENDIME_JAN,"
        " VL_RENDIME_FEV) VALUES (2, 1, '3208', '1', '222333444', NULL, 200);"
        "INSERT INTO ISENTOS (E_ZORV_ITEM_DK, VL_RIP65_JAN, VL_BOLSA_13, VL_DAC_MAI, VL_PDV_JUN, VL_AP_JUL,"
        " VL_COPA_AGO, VL_COPA_13, VL_ANUAL_OUTRO, VL_ANUAL_LUCDIV, VL_ANUAL_TITSOC)"
        " VALUES (1, 1, 2, 3, 4, 5, 6, 1000, 7, 8, 9);"
        "INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK, VL_RENDIME_JAN, VL_DEDUCAO_DP_13, VL_DEDUCAO_PP_JAN, VL_RETIDO_13,"
        " VL_DEPOSITO_ABR, VL_ANOATUAL_MAI, VL_ANOANTERIOR_13) VALUES (1, 300, 20, 1, 15, 40, 12, 8);"
        "INSERT INTO TB_REMESSA (TREM_ID) VALUES (1);"
        "INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) VALUES (1, 1, 100, 15);"
        "INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) VALUES (2, 1, 50.5, 0);"
        "INSERT INTO TB_PS_OPERADORA (TPO_ID) VALUES (1);"
        "INSERT INTO TB_PS_TITULAR (TPT_ID, TPT_TPO_ID, TPT_VL_PAGO) VALUES (1, 1, 300);"
        "INSERT INTO TB_PS_TITULAR (TPT_ID, TPT_TPO_ID, TPT_VL_PAGO) VALUES (2, 1, 200);"
        "INSERT INTO TB_PS_DEPENDENTE (TPD_ID, TPD_TPT_ID, TPD_VL_PAGO) VALUES (1, 1, 75.75);"));

    TResumo r;
    // Preset to 9 to show at the end that the calculation leaves this total alone.
    r.TotalBeneficiarios.SetValor(R(9));
    r.CalculaPorSql(banco_.get());
    // 1000.50 + 500 of the 13th + 200 of the second item. If the null January made that whole row
    // null, the 200 would be lost and the sum would be 1500.50.
    EXPECT_EQ(r.TotalRendimento.GetValor(), R(1700, 50));
    // 10 + 5 from the detailed columns; the 999 in VL_DEDUCAO_JAN must not be added.
    EXPECT_EQ(r.TotalDeducoes.GetValor(), R(15)) << "the four detailed columns, not the total column";
    EXPECT_EQ(r.TotalIrrf.GetValor(), R(70, 25));
    // Exempt: every column but the cup's 13th, the annual amounts, and serious illness.
    EXPECT_EQ(r.TotalIsentos.GetValor(), R(1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 30));
    EXPECT_EQ(r.TotalRendimentoSubJudice.GetValor(), R(300));
    // 20 from the 13th plus 1 from January, in two different deduction columns.
    EXPECT_EQ(r.TotalDeducoesSubJudice.GetValor(), R(21));
    EXPECT_EQ(r.TotalIrrfSubJudice.GetValor(), R(15));
    EXPECT_EQ(r.TotalDepositoSubJudice.GetValor(), R(40));
    EXPECT_EQ(r.TotalAnoAtual.GetValor(), R(12));
    EXPECT_EQ(r.TotalAnoAnterior.GetValor(), R(8));
    // 100 + 50.50 from two value rows of the same remittance.
    EXPECT_EQ(r.TotalRemessa.GetValor(), R(150, 50));
    EXPECT_EQ(r.TotalRetidoRemessa.GetValor(), R(15));
    EXPECT_EQ(r.QuantidadeOperadoras.GetValor(), R(1));
    // Counts the holder rows, while the total below adds up their amounts, 300 + 200.
    EXPECT_EQ(r.QuantidadeTitulares.GetValor(), R(2));
    EXPECT_EQ(r.QuantidadeDependentes.GetValor(), R(1));
    EXPECT_EQ(r.TotalTitulares.GetValor(), R(500));
    EXPECT_EQ(r.TotalDependentes.GetValor(), R(75, 75));
    EXPECT_EQ(r.TotalBeneficiarios.GetValor(), R(9)) << "not the SQL's business";
}

} // namespace
