// The funds' and the court's beneficiaries pages of a declarant that
// administers funds and paid by court order, driven with keys: funds typed,
// refused, written on leaving their identification, found again by their
// number, moved over and deleted; a process with its court and lawyer, its
// court changed with its items re-coded, read back through a connection of
// the test's own.
#include <QApplication>
#include <algorithm>
#include <functional>
#include <vector>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "entry/FPesquisarFundo.h"
#include "controlsuite/Uxdbcomb.h"
#include "ui_FPesquisarFundo.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvGridMeses.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {


QString Cnpj(const char *raizFilial)
{
    const QString base = QString::fromLatin1(raizFilial);
    return base + TCnpj::CalculaDV(base);
}

class FundosTest : public shellteste::JanelaPrincipalTeste {
protected:
    // A company's declaration made as fund administrator paying by court
    // order, of a legal nature that the revenue codes used admit (3 for the
    // funds' 3426, 2 for the courts' codes).
    void CriaDeclaracao(int natureza = 3)
    {
        novaAdministraFundos = true;
        novaPagaPorProcesso = true;
        AbreNovaDeclaracao({1180, 900}, false, false, natureza);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        ASSERT_TRUE(janela->DeclaracaoAtual()->AdministradorFC());
        arquivo = bancos::Dados(janela->DeclaracaoAtual()->Arquivo());
    }

    // The court page opened on a new process, its number typed: the cursor
    // in the court's list, no message left from before.
    void NumeroDeProcessoNovo(Ui::TFrBeneficiarios *u)
    {
        AbreNo(400);
        ASSERT_EQ(Foco(), u->DeNrProcesso);
        dir.messages.clear();
        Digita(kProcesso);
        ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
    }

    // The same, "Federal" chosen, the cursor in the lawyer's CPF/CNPJ.
    void ProcessoFederal(Ui::TFrBeneficiarios *u)
    {
        ASSERT_NO_FATAL_FAILURE(NumeroDeProcessoNovo(u));
        Tecla(Qt::Key_Down); // "Federal"
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), u->DeCpfCnpjAdvogado) << qPrintable(dir.messages.lastText());
    }

    // The same, with no lawyer: the lawyer's number and name left empty,
    // the cursor in the beneficiary's CPF/CNPJ.
    void ProcessoSemAdvogado(Ui::TFrBeneficiarios *u)
    {
        ASSERT_NO_FATAL_FAILURE(ProcessoFederal(u));
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), u->DeCpfCnpjBenef) << qPrintable(dir.messages.lastText());
    }

    // Each way off the court page (a click on the node `outroNo`, then
    // "Fechar") refused with `mensagem` alone: the declaration stays open,
    // the court page shown at the node `ficha`, the cursor in one of the
    // fields to mend.
    void CadaSaidaRecusada(int outroNo, const QString &mensagem, int ficha, const std::vector<QWidget *> &aCorrigir)
    {
        TFrDeclaracao *frame = janela->Declaracao();
        for (const auto &sai : {std::function<void()>([&] { AbreNo(outroNo); }),
                                std::function<void()>([&] { janela->MiFecharDeclaracaoClick(); })}) {
            dir.messages.clear();
            sai();
            Processa();
            ASSERT_TRUE(janela->DeclaracaoAberta());
            ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
            EXPECT_EQ(dir.messages.lastText(), mensagem);
            EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsAdvogado());
            EXPECT_EQ(FichaAtual, ficha);
            EXPECT_NE(std::find(aCorrigir.begin(), aCorrigir.end(), Foco()), aCorrigir.end())
                << qPrintable(Foco() ? Foco()->objectName() : QString());
        }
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
    // typed in a process, whose code follows its court), on the page of `u`
    // (the fund's or the process's, by `processo`, when none).
    void DigitaItem(bool processo, const QString &ni, const QString &nome, const QString &codigo,
                    Ui::TFrBeneficiarios *u = nullptr)
    {
        if (!u)
            u = ui(processo);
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

    // Alt+Insert in the identification starts a new fund; Alt+Backspace
    // undoes it and shows the last fund again.
    ui()->DeCnpjFundo->setFocus();
    Processa();
    QTest::keyClick(Foco(), Qt::Key_Insert, Qt::AltModifier);
    Processa();
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("3/3"));
    EXPECT_TRUE(ui()->DeCnpjFundo->text().isEmpty());
    QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
    Processa();
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("2/2"));
    EXPECT_EQ(ui()->DeNomeFundo->text(), QStringLiteral("CLUBE D'OURO"));

    // The fund search positions the page on the fund picked and stays open
    // until closed.
    QuandoAbrir<TfrmPesquisarFundo>([](TfrmPesquisarFundo *busca) {
        busca->Interface()->cbbNome->setCurrentText(QStringLiteral("fundo"));
        busca->btnTbExecutarClick();
        SalvaTela(busca, QStringLiteral("fundos"), QStringLiteral("pesquisa_fundo"));
        busca->btnTbLocalizarClick();
        EXPECT_TRUE(busca->isVisible());
        busca->reject();
    });
    Clica(ui()->btnPesquisar);
    EXPECT_EQ(ui()->DeNomeFundo->text(), QStringLiteral("FUNDO ALFA"));
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("1/2"));
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));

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

// A process typed with its court and lawyer and written on leaving its
// identification; an item under the court's code; the court changed, which
// re-codes the items; then the process deleted.
TEST_F(FundosTest, AProcessKeepsItsItemsUnderTheCodeOfItsCourt)
{
    CriaDeclaracao(2);
    TFrDeclaracao *frame = janela->Declaracao();
    Ui::TFrBeneficiarios *u = ui(true);
    AbreNo(400);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsAdvogado());
    ASSERT_EQ(Foco(), u->DeNrProcesso);
    EXPECT_TRUE(u->grpAdvogado->isVisible());

    // The lawyer waits for the number and the court.
    u->DeCpfCnpjAdvogado->setFocus();
    Processa();
    EXPECT_EQ(Foco(), u->DeNrProcesso);

    dir.messages.clear();
    Digita(kProcesso);
    ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
    Tecla(Qt::Key_Down); // "Federal"
    EXPECT_EQ(u->cmbTipoProcesso->currentText(), QStringLiteral("Federal"));
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("O código selecionado deve ser utilizado")))
        << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Foco(), u->DeCpfCnpjAdvogado);
    Digita(kBeto);
    ASSERT_EQ(Foco(), u->DeNomeAdvogado) << qPrintable(dir.messages.lastText());
    Digita(QStringLiteral("ADVOGADO UM"));
    ASSERT_EQ(Foco(), u->DeCpfCnpjBenef) << qPrintable(dir.messages.lastText());
    const QString fonte = Le(QStringLiteral("select FONTE_DK from FONTES where IN_TIPO = 1")).asString();
    ASSERT_FALSE(fonte.isEmpty());
    EXPECT_EQ(Le(QStringLiteral("select TIPO_PROCESSO from FONTES where FONTE_DK = ") + fonte).asInt(), 1);
    EXPECT_EQ(Le(QStringLiteral("select NR_ADVOGADO from FONTES where FONTE_DK = ") + fonte).asString(),
              kBeto.left(9));
    EXPECT_EQ(Le(QStringLiteral("select NM_ADVOGADO from FONTES where FONTE_DK = ") + fonte).asString(),
              QStringLiteral("ADVOGADO UM"));
    EXPECT_FALSE(u->cmbTipoProcesso->isEnabled());
    EXPECT_EQ(Tela(true)->TextoCodigo(), QStringLiteral("5928"));

    DigitaItem(true, kAna, QStringLiteral("ANA PEREIRA"), QString());
    u->DeCpfCnpjBenef->setFocus();
    Processa();
    const QString codigos = QStringLiteral("select list(TRIB_TRIBU) from ZORV_ITENS where E_FONTE_DK = ") + fonte;
    EXPECT_EQ(Le(codigos).asString(), QStringLiteral("5928"));
    SalvaTela(janela.get(), QStringLiteral("fundos"), QStringLiteral("processo"));

    // The number typed again lets the court change; the items follow it.
    u->DeNrProcesso->setFocus();
    Processa();
    dir.messages.clear();
    Digita(kProcesso);
    ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
    ASSERT_TRUE(u->cmbTipoProcesso->isEnabled());
    Tecla(Qt::Key_Down); // "Trabalho"
    EXPECT_EQ(u->cmbTipoProcesso->currentText(), QStringLiteral("Trabalho"));
    EXPECT_EQ(Le(codigos).asString(), QStringLiteral("5936"));
    EXPECT_EQ(Le(QStringLiteral("select TIPO_PROCESSO from FONTES where FONTE_DK = ") + fonte).asInt(), 2);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where IN_TIPO = 1")).asInt(), 1);

    // Deleting asks with the number; "Sim" leaves a new empty process.
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes};
    Clica(u->BbDeleteFundo);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Confirma a exclusão do processo:")))
        << qPrintable(dir.messages.lastText());
    EXPECT_TRUE(dir.messages.lastText().contains(kProcesso)) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where IN_TIPO = 1")).asInt(), 0);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from ZORV_ITENS where E_FONTE_DK = ") + fonte).asInt(), 0);
    EXPECT_TRUE(u->DeNrProcesso->text().isEmpty());
    EXPECT_EQ(u->lblContadorFC->text(), QStringLiteral("1/1"));
}

// The notice that a court code belongs to the calendar year of receipt comes
// once in a visit of the court page: choosing the labour court tells it, and
// typing a beneficiary under its code 5936 does not tell it again.
TEST_F(FundosTest, TheCourtCodeNoticeComesOncePerVisitOfTheCourtPage)
{
    CriaDeclaracao(2);
    Ui::TFrBeneficiarios *u = ui(true);
    const auto avisos = [&] {
        int n = 0;
        for (const auto &m : dir.messages.shown)
            n += m.text.startsWith(QStringLiteral("O código selecionado deve ser utilizado para rendimentos relativos"));
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(NumeroDeProcessoNovo(u));
    dir.messages.answers = {MessageService::Yes}; // "Alterar código de receita", passing "Federal"
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Down);
    ASSERT_EQ(u->cmbTipoProcesso->currentText(), QStringLiteral("Trabalho"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(avisos(), 1) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Foco(), u->DeCpfCnpjAdvogado) << qPrintable(dir.messages.lastText());
    Digita(kCaio);
    Digita(QStringLiteral("ADVOGADO UM"));
    ASSERT_EQ(Foco(), u->DeCpfCnpjBenef) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tela(true)->TextoCodigo(), QStringLiteral("5936"));
    for (const auto &[ni, nome] : {std::pair{kAna, QStringLiteral("ANA PEREIRA")}, std::pair{kBeto, QStringLiteral("BETO SOUZA")}}) {
        DigitaItem(true, ni, nome, QString());
        Clica(u->BbAdd);
        EXPECT_EQ(avisos(), 1) << qPrintable(nome) << ": " << qPrintable(dir.messages.lastText());
    }
    EXPECT_EQ(Le(QStringLiteral("select count(*) from ZORV_ITENS where TRIB_TRIBU = '5936'")).asInt(), 2)
        << qPrintable(dir.messages.lastText());
}

// The clerk's road on the court page of a company of nature 0, which the
// court codes' table does not list: the code the court gives is accepted on
// its own page, the beneficiary's March is stored as on the declarant's page,
// the delete of the process shows it gone, and the main window's close box
// closes even with a refused number on the page.
TEST_F(FundosTest, ACourtBeneficiaryIsStoredWithItsMonthsAndAWrongFundNumberHoldsTheCloseBox)
{
    CriaDeclaracao(0);
    Ui::TFrBeneficiarios *u = ui(true);
    ASSERT_NO_FATAL_FAILURE(ProcessoFederal(u));
    Digita(kBeto);
    Digita(QStringLiteral("ADVOGADO UM"));
    ASSERT_EQ(Foco(), u->DeCpfCnpjBenef) << qPrintable(dir.messages.lastText());
    const QString fonte = Le(QStringLiteral("select FONTE_DK from FONTES where IN_TIPO = 1")).asString();
    ASSERT_FALSE(fonte.isEmpty());
    EXPECT_EQ(Tela(true)->TextoCodigo(), QStringLiteral("5928"));

    // The name left with Tab: no message about the court page, on it.
    dir.messages.clear();
    Digita(kAna);
    ASSERT_EQ(Foco(), u->DeNomeBenef) << qPrintable(dir.messages.lastText());
    Digita(QStringLiteral("ANA PEREIRA"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_NE(Foco(), u->DeNomeBenef);

    // March: 20.000,00 of income and 300,00 withheld, typed into the grid.
    TZorvGridRendimentosDeducoes *g = u->DgrRendimentosDeducoes;
    int retido = -1;
    for (int c = 1; c < g->ColCount() && retido < 0; ++c)
        if (g->GetCelula(c, 0).contains(QStringLiteral("Retido")))
            retido = c;
    ASSERT_GT(retido, 1);
    g->setFocus();
    Processa();
    g->SelecionaCelula(1, 3);
    DigitaGrade(QStringLiteral("20000"));
    Tecla(Qt::Key_Return);
    g->SelecionaCelula(retido, 3);
    DigitaGrade(QStringLiteral("300"));
    Tecla(Qt::Key_Return);
    Clica(u->BbAdd);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    const QString onde = QStringLiteral(" from ZORV_ITENS where E_FONTE_DK = ") + fonte;
    EXPECT_EQ(Le(QStringLiteral("select count(*)") + onde).asInt(), 1);
    EXPECT_EQ(Le(QStringLiteral("select TRIB_TRIBU") + onde).asString(), QStringLiteral("5928"));
    EXPECT_EQ(Le(QStringLiteral("select cast(VL_RENDIME_MAR * 100 as integer)") + onde).asInt(), 2000000);
    EXPECT_EQ(u->lblContador->text(), QStringLiteral("2/2"));
    EXPECT_EQ(Foco(), u->DeCpfCnpjBenef);
    Clica(u->BbFirst);
    EXPECT_EQ(u->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(u->lblContador->text(), QStringLiteral("1/1"));

    // The process deleted while a new beneficiary is half typed: its
    // beneficiaries go from the database and the screen.
    Clica(u->BbAdd);
    ASSERT_EQ(Foco(), u->DeCpfCnpjBenef);
    Digita(kBeto);
    ASSERT_EQ(Foco(), u->DeNomeBenef) << qPrintable(dir.messages.lastText());
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes};
    Clica(u->BbDeleteFundo);
    EXPECT_EQ(Le(QStringLiteral("select count(*)") + onde).asInt(), 0);
    EXPECT_TRUE(u->DeNrProcesso->text().isEmpty());
    EXPECT_TRUE(u->DeCpfCnpjBenef->text().isEmpty()) << qPrintable(u->DeCpfCnpjBenef->text());
    EXPECT_TRUE(u->DeNomeBenef->text().isEmpty()) << qPrintable(u->DeNomeBenef->text());
    EXPECT_EQ(g->GetCelula(1, 3).remove(QLatin1Char(' ')), QStringLiteral("0,00"));

    // A wrong fund number refused on the funds' page holds the close box as
    // it holds "Fechar": its message again, no question, the window open
    // with the cursor on the number.
    AbreNo(300);
    ASSERT_EQ(Foco(), ui()->DeCnpjFundo);
    dir.messages.clear();
    Digita(kAna);
    ASSERT_EQ(Foco(), ui()->DeCnpjFundo);
    ASSERT_FALSE(dir.messages.shown.empty());
    const QString recusa = dir.messages.lastText();
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes};
    EXPECT_FALSE(janela->close());
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.lastText(), recusa);
    EXPECT_EQ(Foco(), ui()->DeCnpjFundo);
}

// The checks of a fund's number in each calendar-year regime: a person's
// number is refused as a wrong CNPJ after 2005, and up to 2005 as a field
// only for companies; a law office's root is refused in both.
TEST_F(FundosTest, AFundNumberIsCheckedByTheRegimeOfTheCalendarYear)
{
    CriaDeclaracao();
    bancos::Executa(arquivo, QStringLiteral("insert into FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, "
                                            "IN_PF_PJ_ADVOGADO, NR_ADVOGADO, NM_ADVOGADO, TIPO_PROCESSO) values "
                                            "(50, '2', '00012345620134010000', '', 1, '2', '114447770001', "
                                            "'ESCRITORIO UM', 1)"));
    const struct {
        const char *ano;
        QString numero;
        const char *mensagem;
    } casos[] = {
        {"2013", kAna, "CNPJ inválido"},
        {"2005", kAna, "Campo é exclusivo para pessoa jurídica"},
        {"2013", QStringLiteral("11444777000161"), "Número básico (11.444.777) do CNPJ já utilizado por advogado"},
    };
    AbreNo(300);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        janela->DeclaracaoAtual()->SetAnoCalendario(QString::fromLatin1(c.ano));
        ASSERT_EQ(janela->DeclaracaoAtual()->Posterior2005(), QLatin1String(c.ano) > QLatin1String("2005"));
        ui()->DeCnpjFundo->setFocus();
        Processa();
        dir.messages.clear();
        Digita(c.numero);
        EXPECT_EQ(Foco(), ui()->DeCnpjFundo);
        EXPECT_TRUE(dir.messages.lastText().startsWith(QString::fromUtf8(c.mensagem)))
            << qPrintable(dir.messages.lastText());
    }
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK > 1 and IN_TIPO = 0")).asInt(), 0);
}

// A beneficiary's number typed and the name left empty: Tab on into the item
// says what is missing and keeps the cursor in the name, and what is typed
// next goes there, never over the number; on the fund's page and on the
// declarant's beneficiaries alike. Back to the number Shift+Tab goes freely.
TEST_F(FundosTest, AnEmptyBeneficiaryNameIsRefusedWithItsMessageInTheName)
{
    CriaDeclaracao();
    const struct {
        int no;
        bool fundo;
    } casos[] = {{300, true}, {201, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.no);
        AbreNo(c.no);
        Ui::TFrBeneficiarios *u =
            c.fundo ? ui() : janela->Declaracao()->FrBeneficiariosZorv()->Interface();
        if (c.fundo) {
            ASSERT_NO_FATAL_FAILURE(DigitaFundo(Cnpj("445556660001"), QStringLiteral("FUNDO ALFA")));
        }
        u->DeCpfCnpjBenef->setFocus();
        Processa();
        ASSERT_EQ(Foco(), u->DeCpfCnpjBenef);
        Digita(kAna);
        ASSERT_EQ(Foco(), u->DeNomeBenef) << qPrintable(dir.messages.lastText());
        dir.messages.clear();
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(dir.messages.shown.size(), 1u);
        EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Nome não informado."));
        EXPECT_EQ(Foco(), u->DeNomeBenef) << qPrintable(Foco() ? Foco()->objectName() : QString());
        QTest::keyClicks(Foco(), QStringLiteral("3426"));
        Processa();
        EXPECT_EQ(u->DeCpfCnpjBenef->text().remove(QRegularExpression(QStringLiteral("\\D"))), kAna);
        u->DeNomeBenef->clear();
        dir.messages.clear();
        QTest::keyClick(Foco(), Qt::Key_Backtab, Qt::ShiftModifier);
        Processa();
        EXPECT_EQ(Foco(), u->DeCpfCnpjBenef);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        // The half-typed beneficiary undone, as a clerk leaves it.
        dir.messages.answers = {MessageService::Yes, MessageService::Ok};
        if (u->BbDesfazer->isEnabled())
            Clica(u->BbDesfazer);
    }
}

// The items of a fund wait for the fund: the cursor sent to the beneficiary's
// number before the fund is identified is in the fund's number as soon as it
// got there, and the number typed right after is the fund's.
TEST_F(FundosTest, TheBeneficiarysNumberBeforeTheFundSendsTheKeysToTheFund)
{
    CriaDeclaracao();
    AbreNo(300);
    ASSERT_EQ(Foco(), ui()->DeCnpjFundo);
    janela->Arvore()->tArvore()->setFocus();
    Processa();
    ui()->DeCpfCnpjBenef->setFocus();
    const QString fundo = Cnpj("445556660001");
    QTest::keyClicks(QApplication::focusWidget(), fundo);
    EXPECT_EQ(Foco(), ui()->DeCnpjFundo);
    EXPECT_EQ(ui()->DeCnpjFundo->text().remove(QRegularExpression(QStringLiteral("\\D"))), fundo);
    EXPECT_TRUE(ui()->DeCpfCnpjBenef->text().isEmpty());
}

// The declarant's page reached from the fund's or the court's page by its tab
// or by Alt+I: a click on the node left behind shows its page again, and the
// node the program holds as shown is the page's.
TEST_F(FundosTest, TheNodeLeftForTheDeclarantsPageOpensItsPageAgain)
{
    CriaDeclaracao(2);
    dir.messages.clear();
    TFrDeclaracao *frame = janela->Declaracao();
    const struct {
        int no;
        QWidget *pagina;
        bool atalho; // Alt+I, else the declarant's tab
    } casos[] = {
        {400, frame->TsAdvogado(), false},
        {300, frame->TsFundos(), false},
        {400, frame->TsAdvogado(), true},
        {300, frame->TsFundos(), true},
    };
    for (const auto &c : casos) {
        AbreNo(c.no);
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), c.pagina) << c.no;
        if (c.atalho) {
            QTest::keyClick(Foco(), Qt::Key_I, Qt::AltModifier);
            Processa();
        } else {
            frame->MudaPagina(frame->TsInformacoes());
        }
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes()) << c.no << " " << c.atalho;
        EXPECT_EQ(FichaAtual, 101) << c.no << " " << c.atalho;
        AbreNo(c.no);
        EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), c.pagina) << c.no << " " << c.atalho;
        EXPECT_EQ(FichaAtual, c.no) << c.no << " " << c.atalho;
    }
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// The record keys typed with the cursor in the tree press the page's buttons
// and leave the tree's node where it was: Alt+Home, Alt+End and the Alt
// arrows never open the node they would reach in the tree, from a top node,
// from one with nodes under it (Alt+Right would open its first) or from a
// node under another.
TEST_F(FundosTest, TheRecordKeysFromTheTreeKeepThePageShown)
{
    CriaDeclaracao(2);
    TFrDeclaracao *frame = janela->Declaracao();
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    for (int no : {300, 400, 305, 301, 450})
        for (Qt::Key tecla : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown}) {
            AbreNo(no);
            QWidget *pagina = frame->PgDeclaracao()->currentWidget();
            // With no fund yet, the fund's beneficiary nodes lead to the
            // fund's number, whose node the tree then marks.
            const int marcado = FichaAtual;
            EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), marcado) << no;
            arvore->setFocus();
            Processa();
            QTest::keyClick(arvore, tecla, Qt::AltModifier);
            Processa();
            EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), pagina) << no << " " << tecla;
            EXPECT_EQ(FichaAtual, marcado) << no << " " << tecla;
            EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), marcado) << no << " " << tecla;
        }
}

// A clerk gets past every refusal of the court page by undoing what was
// typed, and what was refused is not stored: the beneficiary's undo on a new
// beneficiary (the court's code stays in its box), and a lawyer's name typed
// without its number ("Número de inscrição no CPF/CNPJ obrigatório."), undone
// or given its number. After each, the page is left without a message.
// A stored beneficiary's number emptied by the clerk, on the declarant's,
// a fund's and a process's beneficiaries: Tab on into the name never sends
// the cursor back without a word; it stays, told why, and the page's undo
// (Esc, Alt+Backspace) shows the stored number again.
TEST_F(FundosTest, AStoredBeneficiarysEmptiedNumberSaysWhyAndTheUndoBringsItBack)
{
    CriaDeclaracao(3);
    const QString recusa = TErro::FormataMensagem(41, QString());
    const struct {
        int no;
        int tela; // 0 declarant, 1 fund, 2 process
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } casos[] = {{205, 0, Qt::Key_Escape, Qt::NoModifier}, {205, 0, Qt::Key_Backspace, Qt::AltModifier},
                 {300, 1, Qt::Key_Escape, Qt::NoModifier}, {300, 1, Qt::Key_Backspace, Qt::AltModifier},
                 {400, 2, Qt::Key_Escape, Qt::NoModifier}, {400, 2, Qt::Key_Backspace, Qt::AltModifier}};
    int guardados[3] = {0, 0, 0};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.no);
        SCOPED_TRACE(c.tecla);
        Ui::TFrBeneficiarios *u = c.tela == 0 ? janela->Declaracao()->FrBeneficiariosZorv()->Interface() : ui(c.tela == 2);
        AbreNo(c.no);
        if (!guardados[c.tela]++) {
            if (c.tela == 1) {
                ASSERT_NO_FATAL_FAILURE(DigitaFundo(Cnpj("445556660001"), QStringLiteral("FUNDO ALFA")));
            } else if (c.tela == 2) {
                ASSERT_NO_FATAL_FAILURE(ProcessoSemAdvogado(u));
            }
            u->DeCpfCnpjBenef->setFocus();
            Processa();
            ASSERT_NO_FATAL_FAILURE(DigitaItem(c.tela == 2, kAna, QStringLiteral("ANA PEREIRA"),
                                               c.tela == 0 ? QStringLiteral("0561") : QStringLiteral("3426"), u));
        }
        dir.messages.clear();
        const QString guardado = u->DeCpfCnpjBenef->text().remove(QRegularExpression(QStringLiteral("\\D")));
        ASSERT_EQ(guardado, kAna) << qPrintable(dir.messages.lastText());
        u->DeCpfCnpjBenef->setFocus();
        Processa();
        ASSERT_EQ(Foco(), u->DeCpfCnpjBenef);
        u->DeCpfCnpjBenef->selectAll();
        Tecla(Qt::Key_Backspace);
        ASSERT_TRUE(u->DeCpfCnpjBenef->text().isEmpty());
        dir.messages.clear();
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(dir.messages.lastText(), recusa);
        EXPECT_EQ(dir.messages.shown.size(), 1u);
        EXPECT_EQ(Foco(), u->DeCpfCnpjBenef) << qPrintable(Foco() ? Foco()->objectName() : QString());
        dir.messages.clear();
        QTest::keyClick(Foco(), c.tecla, c.modificadores);
        Processa();
        EXPECT_EQ(u->DeCpfCnpjBenef->text().remove(QRegularExpression(QStringLiteral("\\D"))), kAna)
            << qPrintable(dir.messages.lastText());
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    }
}

TEST_F(FundosTest, EveryRefusalOfTheCourtPageIsUndoneAndNothingRefusedIsStored)
{
    CriaDeclaracao(2);
    TFrDeclaracao *frame = janela->Declaracao();
    Ui::TFrBeneficiarios *u = ui(true);
    ASSERT_NO_FATAL_FAILURE(ProcessoSemAdvogado(u));
    const QString fonte = Le(QStringLiteral("select FONTE_DK from FONTES where IN_TIPO = 1")).asString();
    ASSERT_FALSE(fonte.isEmpty());
    const QString recusa = QStringLiteral("Número de inscrição no CPF/CNPJ obrigatório.");
    const auto nomeSemNumero = [&] {
        u->DeNomeAdvogado->setFocus();
        Processa();
        ASSERT_EQ(Foco(), u->DeNomeAdvogado);
        dir.messages.clear();
        Digita(QStringLiteral("ADVOGADO DOIS"));
        EXPECT_EQ(dir.messages.lastText(), recusa);
        EXPECT_EQ(Foco(), u->DeNomeAdvogado);
    };
    const struct {
        const char *caso;
        std::function<void()> recusa, desfaz;
        QString advogado; // the lawyer's number stored after it
    } casos[] = {
        {"the beneficiary's undo button", [] {}, [&] { Clica(u->BbDesfazer); }, QString()},
        {"Alt+Backspace on the beneficiary's number", [] {},
         [&] {
             u->DeCpfCnpjBenef->setFocus();
             Processa();
             QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
             Processa();
         },
         QString()},
        {"a lawyer's name without number, the lawyer's undo", nomeSemNumero, [&] { Clica(u->BbDesfazerAdv); }, QString()},
        {"a lawyer's name without number, then its number", nomeSemNumero,
         [&] {
             QTest::keyClick(Foco(), Qt::Key_Backtab);
             Processa();
             ASSERT_EQ(Foco(), u->DeCpfCnpjAdvogado);
             Digita(kBeto);
             ASSERT_EQ(Foco(), u->DeNomeAdvogado) << qPrintable(dir.messages.lastText());
             EXPECT_EQ(u->DeNomeAdvogado->text(), QStringLiteral("ADVOGADO DOIS"));
             Tecla(Qt::Key_Tab);
         },
         kBeto.left(9)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        AbreNo(400);
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsAdvogado());
        ASSERT_NO_FATAL_FAILURE(c.recusa());
        ASSERT_NO_FATAL_FAILURE(c.desfaz());
        dir.messages.clear();
        AbreNo(300);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsFundos());
        const QString onde = QStringLiteral(" from FONTES where FONTE_DK = ") + fonte;
        EXPECT_EQ(Le(QStringLiteral("select coalesce(NR_ADVOGADO, '') || '|' || coalesce(NM_ADVOGADO, '')") + onde).asString(),
                  c.advogado.isEmpty() ? QStringLiteral("|") : c.advogado + QStringLiteral("|ADVOGADO DOIS"));
        EXPECT_EQ(Le(QStringLiteral("select count(*) from ZORV_ITENS where E_FONTE_DK = ") + fonte).asInt(), 0);
    }
}

// A process number has no check digits, whatever its length: opened again,
// the declaration shows it as typed, and the close that writes the process
// shown again stores it whole. Taken by its length for a CPF's or a CNPJ's,
// 11 characters grew check digits on the screen, and 13 or 14 lost their
// last ones in the file at the close.
TEST_F(FundosTest, AProcessNumberOfAnyLengthIsKeptAsTypedAcrossReopenings)
{
    CriaDeclaracao(2);
    const QString numero = QStringLiteral("select coalesce(list(NR_PF_PJ), '') from FONTES where IN_TIPO = 1");
    for (const QString &processo :
         {QStringLiteral("12345678901"), QStringLiteral("123456789012"), QStringLiteral("8v82h802kj3686"), kProcesso}) {
        SCOPED_TRACE(processo.toStdString());
        AbreNo(400);
        Ui::TFrBeneficiarios *u = ui(true);
        ASSERT_EQ(Foco(), u->DeNrProcesso);
        dir.messages.clear();
        Digita(processo);
        ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
        Tecla(Qt::Key_Down); // "Federal"
        Tecla(Qt::Key_Tab);
        AbreNo(300); // the process left: written
        ASSERT_EQ(Le(numero).asString().toStdString(), processo.toStdString());
        // Opened again, the page shows it, the cursor in its number; the
        // close writes the process the page shows.
        janela->MiFecharDeclaracaoClick();
        Reabre();
        AbreNo(400);
        u = ui(true);
        EXPECT_EQ(u->DeNrProcesso->text().toStdString(), processo.toStdString());
        EXPECT_EQ(Foco(), u->DeNrProcesso);
        janela->MiFecharDeclaracaoClick();
        EXPECT_EQ(Le(numero).asString().toStdString(), processo.toStdString());
        Reabre();
        AbreNo(400);
        u = ui(true);
        dir.messages.answers = {MessageService::Yes};
        Clica(u->BbDeleteFundo);
        ASSERT_EQ(Le(numero).asString(), QString());
    }
}

// A process is written once its court is chosen. Its number typed without
// the court goes with it to the process's other pages (the cursor on the
// court), but leaving it by the tree or by closing the declaration is
// refused, each time, with the cursor on the court: nothing shows as kept
// that the file does not hold. The clerk gets past by erasing the number,
// by undoing the process (Alt+Backspace) or by choosing the court, which
// stores it.
TEST_F(FundosTest, AProcessNumberWithoutItsCourtIsNeverLeftAsIfKept)
{
    CriaDeclaracao(2);
    TFrDeclaracao *frame = janela->Declaracao();
    Ui::TFrBeneficiarios *u = ui(true);
    const QString recusa = QStringLiteral("Justiça do processo Z060 não informada. Escolha a justiça (Federal, "
                                          "Trabalho ou Estadual/Distrito Federal) ou apague o número do processo.");
    const struct {
        const char *caso;
        std::function<void()> saida;
        int guardados; // processes in the file after it
    } casos[] = {
        {"the number erased",
         [&] {
             u->DeNrProcesso->setFocus();
             Processa();
             QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(Foco(), Qt::Key_Delete);
             Processa();
         },
         0},
        {"Alt+Backspace", [&] { QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier); }, 0},
        {"the court chosen",
         [&] {
             Tecla(Qt::Key_Down); // "Federal"
             Tecla(Qt::Key_Tab);
         },
         1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        AbreNo(400);
        ASSERT_EQ(Foco(), u->DeNrProcesso);
        ASSERT_TRUE(u->DeNrProcesso->text().isEmpty());
        dir.messages.clear();
        QTest::keyClicks(Foco(), QStringLiteral("Z060"));
        Processa();
        AbreNo(401);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(Foco() ? Foco()->objectName() : QString());
        ASSERT_NO_FATAL_FAILURE(CadaSaidaRecusada(101, recusa, 401, {u->cmbTipoProcesso}));
        EXPECT_EQ(u->DeNrProcesso->text(), QStringLiteral("Z060"));
        ASSERT_NO_FATAL_FAILURE(c.saida());
        dir.messages.clear();
        AbreNo(101);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes())
            << FichaAtual << qPrintable(Foco() ? Foco()->objectName() : QString());
        EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where IN_TIPO = 1 and NR_PF_PJ = 'Z060'")).asInt(),
                  c.guardados);
    }
}

// A way off the page with the cursor still in the court's list of a new
// process, the court just chosen ("Fechar", a click on the tree): the
// process is stored as the page shows it and the way off goes on. Storing it
// greys the court, and the cursor Qt then moved on by itself held the close
// as if a refusal had sent the clerk to mend something: it did nothing and
// said nothing (the court's notice told on the way is no refusal).
TEST_F(FundosTest, AWayOffFromTheCourtJustChosenStoresTheProcessAndGoesOn)
{
    CriaDeclaracao(2);
    Ui::TFrBeneficiarios *u = ui(true);
    TFrDeclaracao *frame = janela->Declaracao();
    const struct {
        const char *caso;
        std::function<void()> sai;
        std::function<bool()> saiu;
    } casos[] = {
        {"tree", [&] { AbreNo(101); }, [&] { return frame->PgDeclaracao()->currentWidget() == frame->TsInformacoes(); }},
        {"Fechar", [&] { janela->MiFecharDeclaracaoClick(); }, [&] { return !janela->DeclaracaoAberta(); }},
    };
    int guardados = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(janela->DeclaracaoAberta());
        AbreNo(400);
        if (!u->DeNrProcesso->text().isEmpty()) // the page shows the process stored before: a new one
            QTest::keyClick(Foco(), Qt::Key_Insert, Qt::AltModifier);
        ASSERT_EQ(Foco(), u->DeNrProcesso);
        dir.messages.clear();
        Digita(c.caso[0] == 't' ? kProcesso : QStringLiteral("Z061"));
        ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
        Tecla(Qt::Key_Down); // "Federal"
        ASSERT_EQ(Foco(), u->cmbTipoProcesso);
        dir.messages.clear();
        c.sai();
        Processa();
        EXPECT_TRUE(c.saiu()) << dir.messages.shown.size() << " mensagens: " << qPrintable(dir.messages.lastText())
                              << "; o teclado em " << qPrintable(Foco() ? Foco()->objectName() : QString());
        EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where IN_TIPO = 1")).asInt(), ++guardados);
    }
}

// A beneficiaries page left holding a change it may not store (however it
// came to hold it: here put there while another page is shown) comes forward
// when it refuses: each click on the tree and each close shows the court
// page with the cursor on the field to mend, where the page's undo gets past
// it. Told from behind the declarant's page, the refusal came at every click
// and every close with nothing on the screen to mend, or (a process number
// without its court) the number went nowhere unsaid.
TEST_F(FundosTest, APageThatRefusesFromBehindAnotherComesForward)
{
    CriaDeclaracao(2);
    TFrDeclaracao *frame = janela->Declaracao();
    Ui::TFrBeneficiarios *u = ui(true);
    ASSERT_NO_FATAL_FAILURE(ProcessoSemAdvogado(u));
    const struct {
        const char *caso;
        std::function<void()> muda, desfaz;
        QString mensagem;
        std::vector<QWidget *> aCorrigir;
    } casos[] = {
        {"an unnumbered beneficiary changed", [&] { Tela(true)->Item->SetAlterado(true); }, [&] { Clica(u->BbDesfazer); },
         QStringLiteral("Número de inscrição no CPF/CNPJ obrigatório."), {u->DeCpfCnpjBenef, u->DeNomeBenef}},
        {"a new process's number without its court",
         [&] {
             Tela(true)->BbAddFundoClick();
             u->DeNrProcesso->setText(QStringLiteral("Z060"));
         },
         [&] { Clica(u->BbDesfazerFundo); },
         QStringLiteral("Justiça do processo Z060 não informada. Escolha a justiça (Federal, Trabalho ou "
                        "Estadual/Distrito Federal) ou apague o número do processo."),
         {u->cmbTipoProcesso}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        AbreNo(101);
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes());
        c.muda();
        ASSERT_NO_FATAL_FAILURE(CadaSaidaRecusada(205, c.mensagem, 400, c.aCorrigir));
        c.desfaz();
        dir.messages.clear();
        AbreNo(101);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes());
    }
}


// The court page's code box shows the code of the court shown, the code its
// beneficiary is kept and stored under, and none while no court is chosen;
// the grid shows that code's deduction columns. A court chosen over another
// asks "Alterar código de receita" first: "Não" keeps the court that was
// chosen with its code, "Sim" takes the new one. Met by a keyboard clerk: the
// court's "Não" left "Trabalho" shown over 5928; a new process undone
// (Alt+Backspace) left its code kept unseen and its court's deduction columns
// on the grid; a new beneficiary deleted (Alt+Delete) emptied the box while
// the item kept 1895; a new beneficiary undone kept 1895 in the box over an
// item of no code, its grid without the code's columns.
TEST_F(FundosTest, TheCourtPagesCodeIsTheCodeOfTheCourtShown)
{
    CriaDeclaracao(2);
    Ui::TFrBeneficiarios *u = ui(true);
    TFrBeneficiarios *tela = Tela(true);
    const QString pergunta = QStringLiteral("Alterar código de receita");
    const auto mostra = [&](const char *passo, int justica, const QString &codigo) {
        SCOPED_TRACE(passo);
        EXPECT_EQ(u->cmbTipoProcesso->currentIndex(), justica);
        EXPECT_EQ(int(tela->AnexoTela->TipoProcesso()), justica < 0 ? int(ProcessoNenhum) : justica);
        EXPECT_EQ(tela->TextoCodigo().toStdString(), codigo.toStdString());
        EXPECT_EQ(tela->Item->CodigoRetencao().GetCodigo().toStdString(), codigo.toStdString());
        EXPECT_EQ(u->edtCdDescricao->text().isEmpty(), codigo.isEmpty()) << qPrintable(u->edtCdDescricao->text());
        // 5936 and 1895 take the four detailed deductions, 5928 none.
        const bool deducoes = codigo == QLatin1String("5936") || codigo == QLatin1String("1895");
        for (TZorvGridMesesDeducoes *g : {static_cast<TZorvGridMesesDeducoes *>(u->DgrRendimentosDeducoes),
                                          static_cast<TZorvGridMesesDeducoes *>(u->DgsSubJudiceDeducoes)})
            EXPECT_EQ(g->DeducaoPO(), deducoes) << qPrintable(g->objectName());
    };
    ASSERT_NO_FATAL_FAILURE(NumeroDeProcessoNovo(u));
    Tecla(Qt::Key_Down);
    ASSERT_EQ(u->cmbTipoProcesso->currentText(), QStringLiteral("Federal"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    mostra("Federal", ::ProcessoFederal, QStringLiteral("5928"));
    for (const int resposta : {int(MessageService::No), int(MessageService::Yes)}) {
        dir.messages.clear();
        dir.messages.answers = {resposta};
        Tecla(Qt::Key_Down);
        ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(dir.messages.shown.front().caption, pergunta);
        EXPECT_EQ(Foco(), u->cmbTipoProcesso);
        if (resposta == MessageService::No)
            mostra("Trabalho refused", ::ProcessoFederal, QStringLiteral("5928"));
        else
            mostra("Trabalho taken", ::ProcessoTrabalhista, QStringLiteral("5936"));
    }
    dir.messages.clear();
    QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    ASSERT_TRUE(u->DeNrProcesso->text().isEmpty());
    mostra("the new process undone", -1, QString());

    Digita(kProcesso);
    ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
    // Each court passed on the way asks, and is taken.
    dir.messages.answers = {MessageService::Yes, MessageService::Yes};
    for (int i = 0; i < 3; ++i)
        Tecla(Qt::Key_Down);
    ASSERT_EQ(u->cmbTipoProcesso->currentText(), QStringLiteral("Estadual/Distrito Federal"));
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), u->DeCpfCnpjAdvogado) << qPrintable(dir.messages.lastText());
    mostra("Estadual/Distrito Federal", ::ProcessoEstadual, QStringLiteral("1895"));
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), u->DeCpfCnpjBenef) << qPrintable(dir.messages.lastText());
    Digita(kAna);
    ASSERT_EQ(Foco(), u->DeNomeBenef) << qPrintable(dir.messages.lastText());
    dir.messages.clear();
    QTest::keyClick(Foco(), Qt::Key_Delete, Qt::AltModifier);
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Foco(), u->DeCpfCnpjBenef);
    mostra("the new beneficiary deleted", ::ProcessoEstadual, QStringLiteral("1895"));
    Digita(kAna);
    ASSERT_EQ(Foco(), u->DeNomeBenef) << qPrintable(dir.messages.lastText());
    QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    ASSERT_TRUE(u->DeCpfCnpjBenef->text().isEmpty());
    mostra("the new beneficiary undone", ::ProcessoEstadual, QStringLiteral("1895"));
    Digita(kAna);
    ASSERT_EQ(Foco(), u->DeNomeBenef) << qPrintable(dir.messages.lastText());
    Digita(QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(Foco(), u->DgrRendimentosDeducoes) << qPrintable(Foco() ? Foco()->objectName() : QString());
    dir.messages.clear();
    AbreNo(300);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    mostra("the page left", ::ProcessoEstadual, QStringLiteral("1895"));
    EXPECT_EQ(Le(QStringLiteral("select coalesce(list(TRIB_TRIBU), '') from ZORV_ITENS where E_FONTE_DK in "
                                "(select FONTE_DK from FONTES where IN_TIPO = 1)"))
                  .asString(),
              QStringLiteral("1895"));
}

// The node marked in the tree, the page the program holds as shown, the page
// on the screen and its title agree after each node of a beneficiaries group
// is opened: the tree offers the compensation and suspended pages only for a
// code that has them (no fund code has them, every court code has them for a
// person), and a page asked for that the code does not have (a pending item,
// a node left from before) leaves all four on the taxable page.
class PaginasDoCodigoTest : public FundosTest {
protected:
    // A fund with two beneficiaries under 3426, the second one shown.
    void FundoComAnaEBeto()
    {
        CriaDeclaracao(3);
        AbreNo(300);
        DigitaFundo(Cnpj("778889990001"), QStringLiteral("FUNDO ALFA"));
        DigitaItem(false, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("3426"));
        Clica(ui()->BbAdd);
        DigitaItem(false, kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("3426"));
    }

    // The pages of the group `base` (200 declarant, 300 funds, 400 court)
    // that the tree shows, each opened in turn; `esperadas` the pages it
    // must show.
    void CadaNoAbreSuaPagina(int base, TFrBeneficiarios *tela, const std::vector<int> &esperadas)
    {
        std::vector<int> mostradas;
        for (int resto : {1, 2, 3, 4, 6})
            if (NoVisivel(base + resto))
                mostradas.push_back(base + resto);
        EXPECT_EQ(mostradas, esperadas) << base;
        for (int no : mostradas) {
            AbreNo(no);
            Concordam(base, tela, no);
        }
    }

    void Concordam(int base, TFrBeneficiarios *tela, int pedido)
    {
        Ui::TFrBeneficiarios *u = tela->Interface();
        TFrDeclaracao *frame = janela->Declaracao();
        QWidget *pagina = base == 200 ? frame->TsBeneficiariosZorv() : base == 300 ? frame->TsFundos() : frame->TsAdvogado();
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), pagina) << pedido;
        const int marcado = TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado());
        EXPECT_EQ(marcado, FichaAtual) << pedido;
        QWidget *dentro = u->PCZorvItem->currentWidget();
        const int resto = FichaAtual - base;
        QWidget *esperada = resto == 2   ? static_cast<QWidget *>(u->TSCompensacao)
                            : resto == 3 ? static_cast<QWidget *>(u->TSSubJudice)
                            : resto == 4 ? static_cast<QWidget *>(u->TsRendimentosIsentos)
                                         : static_cast<QWidget *>(u->TSRendimentosTrib);
        EXPECT_EQ(dentro, esperada) << pedido << " " << FichaAtual << " " << qPrintable(dentro->objectName());
        // The title names the group, and a page only when it is the page shown.
        const QString titulo = u->pnlDesc->text();
        const QString grupo = base == 200 ? QStringLiteral("Beneficiário do declarante")
                              : base == 300 ? QStringLiteral("Fundo ou clube de investimentos")
                                            : QStringLiteral("Justiça do trabalho/federal/estadual/Distrito Federal");
        const QString daPagina = resto == 2   ? QStringLiteral("Compensação de imposto por decisão judicial")
                                 : resto == 3 ? QStringLiteral("Tributação com exigibilidade suspensa")
                                 : resto == 4 ? QStringLiteral("Rendimentos isentos")
                                              : QStringLiteral("Rendimentos tributáveis");
        EXPECT_TRUE(titulo == grupo || (resto != 6 && titulo == grupo + QStringLiteral(" - ") + daPagina)
                    || (resto == 6 && titulo.startsWith(grupo + QStringLiteral(" - Pensão"))))
            << pedido << " " << qPrintable(titulo);
    }
};

TEST_F(PaginasDoCodigoTest, AFundItemUnderACodeWithoutCompensationHasNoSuchNodeNorPage)
{
    CriaDeclaracao(3);
    TFrDeclaracao *frame = janela->Declaracao();
    // Before any fund is typed, no compensation or suspended node either.
    EXPECT_EQ(NoVisivel(302), nullptr);
    EXPECT_EQ(NoVisivel(303), nullptr);
    AbreNo(300);
    DigitaFundo(Cnpj("778889990001"), QStringLiteral("FUNDO ALFA"));
    DigitaItem(false, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("3426"));
    ASSERT_NO_FATAL_FAILURE(CadaNoAbreSuaPagina(300, Tela(), {301}));
    // A compensation page asked for by the program itself (a pending item,
    // the node held from before) for a code without it.
    for (int pedido : {302, 303}) {
        frame->MostraFicha(pedido);
        Processa();
        Concordam(300, Tela(), pedido);
        EXPECT_EQ(FichaAtual, 301) << pedido;
    }
    // The declarant's own beneficiary under a code without the pages, then
    // under one with them.
    AbreNo(201);
    TFrBeneficiarios *declarante = frame->FrBeneficiariosZorv();
    ASSERT_EQ(Foco(), declarante->Interface()->DeCpfCnpjBenef);
    Digita(kAna);
    Digita(QStringLiteral("ANA PEREIRA"));
    ASSERT_EQ(Foco(), declarante->Interface()->DblcCodRet) << qPrintable(dir.messages.lastText());
    Digita(QStringLiteral("3426"));
    ASSERT_NO_FATAL_FAILURE(CadaNoAbreSuaPagina(200, declarante, {201}));
    frame->MostraFicha(202);
    Processa();
    Concordam(200, declarante, 202);
    EXPECT_EQ(FichaAtual, 201);
}

TEST_F(PaginasDoCodigoTest, ACourtPersonHasTheCompensationAndSuspendedNodesEachOpeningItsPageACompanyNone)
{
    CriaDeclaracao(2);
    ASSERT_NO_FATAL_FAILURE(ProcessoSemAdvogado(ui(true)));
    DigitaItem(true, kAna, QStringLiteral("ANA PEREIRA"), QString());
    ASSERT_NO_FATAL_FAILURE(CadaNoAbreSuaPagina(400, Tela(true), {401, 402, 403}));
    // A company beneficiary of the same process: the taxable page alone.
    AbreNo(401);
    Clica(ui(true)->BbAdd);
    DigitaItem(true, Cnpj("445556660001"), QStringLiteral("CLUBE D'OURO"), QString());
    ASSERT_EQ(ui(true)->lblContador->text(), QStringLiteral("2/2"));
    ASSERT_NO_FATAL_FAILURE(CadaNoAbreSuaPagina(400, Tela(true), {401}));
    // The funds' group, never shown an item, offers neither page.
    EXPECT_EQ(NoVisivel(302), nullptr);
    EXPECT_EQ(NoVisivel(303), nullptr);
}

// A pending item led to on the funds' page from the declarant's page: the
// tree marks the funds' node the program holds as shown, so that the next
// node the clerk takes in the tree (Down, Return) is the funds' next page,
// under its own title, not one of the declarant's.
TEST_F(PaginasDoCodigoTest, APendingItemOnTheFundsPageMarksItsNodeForTheTreesNextMove)
{
    CriaDeclaracao(3);
    TFrDeclaracao *frame = janela->Declaracao();
    AbreNo(300);
    DigitaFundo(Cnpj("778889990001"), QStringLiteral("FUNDO ALFA"));
    DigitaItem(false, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("3426"));
    const QString fonte = QString::number(
        Le(QStringLiteral("select FONTE_DK from FONTES where IN_TIPO = 0 and NR_PF_PJ = '778889990001'")).asInt());
    const QString item = QString::number(
        Le(QStringLiteral("select ZORV_ITEM_DK from ZORV_ITENS where E_FONTE_DK = ") + fonte).asInt());
    for (int codigo : {28, 30, 32, 4}) {
        AbreNo(201);
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsBeneficiariosZorv());
        janela->Posicionar(fonte, item, static_cast<quint8>(codigo));
        Processa();
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsFundos()) << codigo;
        const int marcado = TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado());
        EXPECT_EQ(marcado, FichaAtual) << codigo;
        EXPECT_GE(marcado, 300) << codigo;
        EXPECT_LT(marcado, 400) << codigo;
        EXPECT_TRUE(ui()->pnlDesc->text().startsWith(QStringLiteral("Fundo ou clube de investimentos")))
            << codigo << " " << qPrintable(ui()->pnlDesc->text());
    }
}

// Another beneficiary of the fund shown by its record keys starts its
// amounts at January, wherever the cell of the one left stood (a pending
// item led it to May) and wherever the cursor was (the fund's number, whose
// node the tree marks).
TEST_F(PaginasDoCodigoTest, AnotherBeneficiaryOfTheFundStartsItsAmountsAtJanuary)
{
    ASSERT_NO_FATAL_FAILURE(FundoComAnaEBeto());
    TZorvGridRendimentosDeducoes *g = ui()->DgrRendimentosDeducoes;
    for (QWidget *onde : {static_cast<QWidget *>(g), static_cast<QWidget *>(ui()->DeCnpjFundo)}) {
        for (TZorvButton *tecla : {ui()->BbFirst, ui()->BbLast}) {
            g->setFocus();
            Processa();
            g->SelecionaCelula(1, 5); // May
            onde->setFocus();
            Processa();
            Clica(tecla);
            EXPECT_EQ(g->Row(), 1) << qPrintable(onde->objectName()) << " " << qPrintable(tecla->objectName());
            EXPECT_EQ(g->Col(), 1) << qPrintable(onde->objectName()) << " " << qPrintable(tecla->objectName());
        }
    }
    // The same beneficiary given another code, Tab from the code: the grid
    // it reaches starts at January too.
    g->setFocus();
    Processa();
    g->SelecionaCelula(1, 5);
    ui()->DblcCodRet->setFocus();
    Processa();
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    Digita(QStringLiteral("5557"));
    Processa();
    EXPECT_EQ(Foco(), g) << qPrintable(Foco() ? Foco()->objectName() : QString()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(g->Row(), 1);
}

// A pending item leads the clerk to May of one beneficiary's amounts; the
// next one picked in the pending-errors window, which keeps the keyboard
// meanwhile, is another beneficiary's code. That code typed and Tab: the
// grid starts at January, not at the May the focus left there in a window
// that was not active (no exit of the grid ran).
TEST_F(PaginasDoCodigoTest, AnItemLedToWhileAnotherWindowHasTheKeyboardStartsItsAmountsAtJanuary)
{
    ASSERT_NO_FATAL_FAILURE(FundoComAnaEBeto());
    const QString fonte = QString::number(
        Le(QStringLiteral("select FONTE_DK from FONTES where IN_TIPO = 0 and NR_PF_PJ = '778889990001'")).asInt());
    const auto item = [&](const QString &ni) {
        return QString::number(
            Le(QStringLiteral("select ZORV_ITEM_DK from ZORV_ITENS where E_NR_PF_PJ = '%1'").arg(ni.left(9))).asInt());
    };
    TZorvGridRendimentosDeducoes *g = ui()->DgrRendimentosDeducoes;
    janela->Posicionar(fonte, item(kAna), 33, 5); // the taxable amounts of May
    Processa();
    ASSERT_EQ(Foco(), g);
    ASSERT_EQ(g->Row(), 5);
    QWidget pendencias; // the window the clerk picks the pending items in
    pendencias.resize(200, 100);
    pendencias.show();
    pendencias.activateWindow();
    Processa();
    ASSERT_FALSE(janela->isActiveWindow());
    janela->Posicionar(fonte, item(kBeto), 30); // the beneficiary's code
    Processa();
    pendencias.hide();
    janela->activateWindow();
    Processa();
    ASSERT_EQ(Foco(), ui()->DblcCodRet);
    ASSERT_EQ(ui()->DeNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    Digita(QStringLiteral("3426"));
    Processa();
    ASSERT_EQ(Foco(), g) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
}

} // namespace

