// A declaration opened again shows what its special sections store: the
// funds, court, payments-abroad and health-plan pages (operator and holder)
// open on their last stored record, with the counter saying so, and entering
// them starts no new record; a new record is started only on an empty list.
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <functional>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "SqlTeste.h"
#include "database/IBColecao.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "entry/FPlanoSaude.h"
#include "entry/FRemessa.h"
#include "model/Contribuinte.h"
#include "model/RegistroAns.h"
#include "model/Zorv.h"
#include "model/qmtPlanoSaude.h"
#include "model/qmtTitularPlanoSaude.h"
#include "shell/FPrincipal.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPlanoSaude.h"
#include "ui_FRemessa.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

// Writes one set of records into a new declaration, closes it, opens it again and compares what
// five pages show with what was written. The fixture inserts the fund, the process and the
// beneficiaries by plain SQL, and the health-plan operator and its holders through their DAOs. The
// calls depend on each other: the declaration must be open before Guarda runs, and closed and
// reopened before the pages are read. The small accessors reach each page's widgets through the
// main window at the moment they are called.
class RegistrosGuardadosTest : public JanelaPrincipalTeste {
protected:
    // A company that administers funds, pays by court order and abroad, of
    // the legal nature the courts' codes admit.
    void CriaDeclaracao()
    {
        AbreNovaDeclaracaoComTodasAsSecoes();
    }

    // What a clerk typed before: one fund, one process, two beneficiaries
    // abroad, one health-plan operator with two holders.
    void Guarda()
    {
        fb::Database *banco = TColecao::BancoDeclaracao();
        ASSERT_NE(banco, nullptr);
        // The fund and the process are rows of the same FONTES table, told apart here by IN_TIPO 0
        // and 1. Each page must therefore count 1/1, not 2/2. The process has no name, so the test
        // recognises it by its number.
        testsupport::ExecutaSql(
            *banco,
            {QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                            "VALUES (2, '2', '%1', 'FUNDO GUARDADO', 0)")
                 .arg(QStringLiteral("778889990001")),
             QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, TIPO_PROCESSO, "
                            "IN_PF_PJ_ADVOGADO) VALUES (3, '3', '%1', NULL, 1, 1, '0')")
                 .arg(kProcesso),
             QStringLiteral("INSERT INTO TB_REMESSA (TREM_ID, TREM_NIF, TREM_CD_PAIS, TREM_IN_TIPO_BENEFICIARIO, "
                            "TREM_IN_PF_PJ, TREM_NOME, TREM_IN_BENEF_DISPENSA_NIF, TREM_IN_PAIS_DISPENSA_NIF) "
                            "VALUES (1, 'AB123', 249, '1', '1', 'JOHN PRIMEIRO', 'N', 'N')"),
             QStringLiteral("INSERT INTO TB_REMESSA (TREM_ID, TREM_NIF, TREM_CD_PAIS, TREM_IN_TIPO_BENEFICIARIO, "
                            "TREM_IN_PF_PJ, TREM_NOME, TREM_IN_BENEF_DISPENSA_NIF, TREM_IN_PAIS_DISPENSA_NIF) "
                            "VALUES (2, 'CD456', 249, '1', '1', 'JOHN SEGUNDO', 'N', 'N')")});
        TqmtPlanoSaude operadora(janela->DeclaracaoAtual());
        operadora.Operadora()->SetNi(kEmpresa);
        operadora.Operadora()->Nome().SetTexto(QStringLiteral("OPERADORA GUARDADA"));
        // The registration is five digits plus the check digit the model computes for them, so the
        // number agrees with the model's own rule.
        operadora.Registro()->SetValor(QStringLiteral("12345") + TRegistroAns::CalculaDigito(QStringLiteral("12345")));
        // The key returned by the insert is put back into the object before the holders below are
        // built on it.
        operadora.SetId(TqmtPlanoSaudeDAO().Inclui(operadora));
        ASSERT_GT(operadora.Id(), 0);
        // The order matters: BETO goes in last, so the holder panel is expected to show him at
        // 2/2.
        for (const auto &[cpf, nome] : {std::pair{kAna, "ANA TITULAR"}, std::pair{kBeto, "BETO TITULAR"}}) {
            TqmtTitularPlanoSaude titular(&operadora);
            titular.Titular()->SetNi(cpf);
            titular.Titular()->Nome().SetTexto(QString::fromLatin1(nome));
            titular.ValorPago()->SetValor(100000);
            ASSERT_GT(TqmtTitularPlanoSaudeDAO().Inclui(titular), 0);
        }
        // The indicator is set on the declaration in memory, so it is saved here, before the test
        // closes the declaration.
        janela->DeclaracaoAtual()->SetIndicadorPlanoSaude(true);
        janela->ColecaoDeclaracoes()->GravaDeclaracao(*janela->DeclaracaoAtual());
    }

    // Funds (false) and court processes (true) use two frames with the same interface type, so one
    // accessor serves both.
    Ui::TFrBeneficiarios *Fonte(bool processo) const
    {
        TFrDeclaracao *d = janela->Declaracao();
        return (processo ? d->FrBeneficiariosAdv() : d->FrBeneficiariosAnexo())->Interface();
    }
    Ui::TfrmRemessa *Remessa() const { return janela->Declaracao()->FormRemessa()->Interface(); }
    Ui::TfrmPlanoSaude *Plano() const { return janela->Declaracao()->FormPlanoSaude()->Interface(); }
};

TEST_F(RegistrosGuardadosTest, TheStoredRecordsComeFirstWhenTheDeclarationIsOpenedAgain)
{
    CriaDeclaracao();
    Guarda();
    // An ASSERT that fails inside Guarda only returns from Guarda; without this check the test
    // would go on with records missing.
    ASSERT_FALSE(HasFatalFailure());
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    // Messages from opening are dropped, so the check at the end counts only those caused by
    // visiting the pages.
    dir.messages.clear();

    // The widgets are given as functions so that they are looked up after the page is entered.
    // Operator and holder have their own nodes, 800 and 801, but share one form.
    const struct {
        const char *pagina;
        int no;
        std::function<QLabel *()> contador;
        std::function<QLineEdit *()> campo;
        QString contadorEsperado;
        QString campoEsperado;
    } casos[] = {
        {"fundos", 300, [&] { return Fonte(false)->lblContadorFC; }, [&] { return Fonte(false)->DeNomeFundo; },
         QStringLiteral("1/1"), QStringLiteral("FUNDO GUARDADO")},
        {"processos", 400, [&] { return Fonte(true)->lblContadorFC; }, [&] { return Fonte(true)->DeNrProcesso; },
         QStringLiteral("1/1"), kProcesso},
        {"exterior", 600, [&] { return Remessa()->lblContador; }, [&] { return Remessa()->edtNome; },
         QStringLiteral("2/2"), QStringLiteral("JOHN SEGUNDO")},
        {"operadora", 800, [&] { return Plano()->lblContadorOperadora; },
         [&] { return Plano()->edtNomeOperadora; }, QStringLiteral("1/1"), QStringLiteral("OPERADORA GUARDADA")},
        {"titular", 801, [&] { return Plano()->lblContadorTitular; }, [&] { return Plano()->edtNomeTitular; },
         QStringLiteral("2/2"), QStringLiteral("BETO TITULAR")},
    };
    // Twice: the first entry into each page, then coming back to it.
    for (int vez = 1; vez <= 2; ++vez) {
        // A new record started on entry would show in either pass: the payments-abroad page, with
        // two stored rows, would read 3/3 and an empty name instead of 2/2 and JOHN SEGUNDO.
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(caso.pagina) + " " + std::to_string(vez));
            AbreNo(caso.no);
            EXPECT_EQ(caso.contador()->text().toStdString(), caso.contadorEsperado.toStdString());
            EXPECT_EQ(caso.campo()->text().toStdString(), caso.campoEsperado.toStdString());
            // The picture's name holds only the page, so a second pass would use the same name
            // again.
            if (vez == 1)
                SalvaTela(janela.get(), QStringLiteral("registros_guardados"), QString::fromLatin1(caso.pagina));
        }
    }
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    // A page left with an incomplete record refuses to be left, so this also shows that the ten
    // entries left none behind.
    EXPECT_TRUE(janela->Declaracao()->PodeSair());
}

} // namespace
