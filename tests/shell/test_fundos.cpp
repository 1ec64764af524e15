// The funds' and the court's beneficiaries pages of a declarant that
// administers funds and paid by court order, driven with keys: funds typed,
// refused, written on leaving their identification, found again by their
// number, moved over and deleted; a process with its court and lawyer, its
// court changed with its items re-coded, read back through a connection of
// the test's own.
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "model/Contribuinte.h"
#include "model/Zorv.h"
#include "shell/FPrincipal.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvGridMeses.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

const QString kAna = QStringLiteral("11144477735");
const QString kBeto = QStringLiteral("52998224725");
const QString kProcesso = QStringLiteral("00012345620134010000");

QString Cnpj(const char *raizFilial)
{
    const QString base = QString::fromLatin1(raizFilial);
    return base + TCnpj::CalculaDV(base);
}

class FundosTest : public shellteste::JanelaPrincipalTeste {
protected:
    // A company's declaration made as fund administrator paying by court order.
    void CriaDeclaracao()
    {
        novaAdministraFundos = true;
        novaPagaPorProcesso = true;
        AbreNovaDeclaracao({1180, 900}, false);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        ASSERT_TRUE(janela->DeclaracaoAtual()->AdministradorFC());
        arquivo = bancos::Dados(janela->DeclaracaoAtual()->Arquivo());
    }

    TFrBeneficiarios *Tela(bool processo = false) const
    {
        return processo ? janela->Declaracao()->FrBeneficiariosAdv() : janela->Declaracao()->FrBeneficiariosAnexo();
    }
    Ui::TFrBeneficiarios *ui(bool processo = false) const { return Tela(processo)->Interface(); }

    fb::Value Le(const QString &sql) const { return bancos::Le(arquivo, sql); }

    void DigitaFundo(const QString &cnpj, const QString &nome)
    {
        ASSERT_EQ(Foco(), ui()->DeCnpjFundo);
        Digita(cnpj);
        ASSERT_EQ(Foco(), ui()->DeNomeFundo) << qPrintable(dir.messages.lastText());
        Digita(nome);
        ASSERT_EQ(Foco(), ui()->DeCpfCnpjBenef) << qPrintable(dir.messages.lastText());
    }

    // A beneficiary with income in January under the code typed (nothing
    // typed in a process, whose code follows its court).
    void DigitaItem(bool processo, const QString &ni, const QString &nome, const QString &codigo)
    {
        Ui::TFrBeneficiarios *u = ui(processo);
        ASSERT_EQ(Foco(), u->DeCpfCnpjBenef);
        Digita(ni);
        ASSERT_EQ(Foco(), u->DeNomeBenef) << qPrintable(dir.messages.lastText());
        Digita(nome);
        if (!processo) {
            ASSERT_EQ(Foco(), u->DblcCodRet) << qPrintable(dir.messages.lastText());
            Digita(codigo);
        }
        u->DgrRendimentosDeducoes->setFocus();
        Processa();
        u->DgrRendimentosDeducoes->SelecionaCelula(1, 1);
        DigitaGrade(QStringLiteral("1000"));
        Tecla(Qt::Key_Return);
    }

    QString arquivo;
};

TEST_F(FundosTest, FundsAreTypedWrittenFoundAgainAndDeleted)
{
    CriaDeclaracao();
    TFrDeclaracao *frame = janela->Declaracao();
    AbreNo(300);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsFundos());
    ASSERT_EQ(Foco(), ui()->DeCnpjFundo);
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(ui()->grpAdvogado->isVisible());
    SalvaTela(janela.get(), QStringLiteral("fundos"), QStringLiteral("fundo_novo"));

    // Refusals: a CPF (a calendar year after 2005 reads it as a wrong CNPJ)
    // and a branch; the focus stays on the CNPJ and nothing is written.
    const struct {
        QString numero;
        const char *mensagem;
    } recusas[] = {{kAna, "CNPJ inválido"}, {Cnpj("778889990002"), "CNPJ inválido"}};
    for (const auto &r : recusas) {
        dir.messages.clear();
        Digita(r.numero);
        EXPECT_EQ(Foco(), ui()->DeCnpjFundo) << qPrintable(r.numero);
        EXPECT_TRUE(dir.messages.lastText().startsWith(QString::fromUtf8(r.mensagem)))
            << qPrintable(dir.messages.lastText());
    }
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK > 1 and IN_TIPO = 0")).asInt(), 0);

    // The first fund, written when the focus leaves its identification, then
    // one item of it.
    dir.messages.clear();
    DigitaFundo(Cnpj("778889990001"), QStringLiteral("FUNDO ALFA"));
    EXPECT_EQ(Le(QStringLiteral("select NM_NM_EMPR from FONTES where IN_TIPO = 0 and NR_PF_PJ = '778889990001'"))
                  .asString(),
              QStringLiteral("FUNDO ALFA"));
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("1/1"));
    DigitaItem(false, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("3426"));
    SalvaTela(janela.get(), QStringLiteral("fundos"), QStringLiteral("fundo_com_item"));

    // A second fund.
    Clica(ui()->BbAddFundo);
    EXPECT_EQ(Foco(), ui()->DeCnpjFundo);
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(ui()->DeNomeFundo->text().isEmpty());
    DigitaFundo(Cnpj("445556660001"), QStringLiteral("CLUBE D'OURO"));
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK > 1 and IN_TIPO = 0")).asInt(), 2);
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    // Navigation shows each fund with its items.
    Clica(ui()->btnPrimProc);
    EXPECT_EQ(ui()->DeNomeFundo->text(), QStringLiteral("FUNDO ALFA"));
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("1/2"));
    EXPECT_FALSE(ui()->btnPrimProc->isEnabled());
    EXPECT_TRUE(ui()->btnUltProc->isEnabled());
    Clica(ui()->BbFirst);
    EXPECT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));

    // Typing a stored fund's number on a new fund brings that fund.
    Clica(ui()->BbAddFundo);
    Digita(Cnpj("445556660001"));
    EXPECT_EQ(ui()->DeNomeFundo->text(), QStringLiteral("CLUBE D'OURO"));
    EXPECT_EQ(ui()->DeCnpjFundo->text(), QStringLiteral("44.555.666/0001-") + Cnpj("445556660001").right(2));
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("2/2"));
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK > 1 and IN_TIPO = 0")).asInt(), 2);

    // Deleting: "Não" keeps the fund; "Sim" deletes it and shows the last one.
    dir.messages.clear();
    dir.messages.answers = {MessageService::No};
    Clica(ui()->BbDeleteFundo);
    EXPECT_TRUE(dir.messages.lastText().startsWith(
        QStringLiteral("Confirma a exclusão do fundo ou clube de investimento 44.555.666/0001-")))
        << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK > 1 and IN_TIPO = 0")).asInt(), 2);
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->BbDeleteFundo);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK > 1 and IN_TIPO = 0")).asInt(), 1);
    EXPECT_EQ(ui()->DeNomeFundo->text(), QStringLiteral("FUNDO ALFA"));
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("1/1"));

    // Deleting the only fund deletes its items and leaves a new empty fund.
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->BbDeleteFundo);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK > 1 and IN_TIPO = 0")).asInt(), 0);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from ZORV_ITENS where E_FONTE_DK > 1")).asInt(), 0);
    EXPECT_TRUE(ui()->DeCnpjFundo->text().isEmpty());
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(ui()->BbDeleteFundo->isEnabled());
}

} // namespace
