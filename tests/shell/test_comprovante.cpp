// The income statements of a company's declaration, reached from the tree:
// a person, a person with accumulated income only and a company with lines
// of both kinds of code, browsed with the record bar, positioned by the
// search window, printed through the installed printing, the complementary
// information written on leaving its memo, the memos' typing limits, the
// page following the calendar year, and the question a big declaration asks.
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "controlsuite/Uxdbcomb.h"
#include "entry/FComprovante.h"
#include "entry/FDeclaracao.h"
#include "entry/FPesquisarComprovante.h"
#include "entry/FrameRRA.h"
#include "model/Zorv.h"
#include "shell/FPrincipal.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui_FComprovante.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPesquisarComprovante.h"
#include "ui_FTipoDeclarante.h"
#include "ui_FrameRRA.h"

using namespace shellteste;

namespace {

class ComprovanteTest : public shellteste::JanelaPrincipalTeste {
protected:
    void SetUp() override
    {
        JanelaPrincipalTeste::SetUp();
        AbreNovaDeclaracao({1180, 860}, false);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        arquivo = ArquivoDeclaracao();
        ASSERT_FALSE(arquivo.isEmpty());
        dir.messages.clear();
    }
    void TearDown() override
    {
        TFrComprovante::ImprimeComprovantes() = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // A person with a salary, a person with accumulated income only and a
    // company paid for services with and without the contributions' code.
    void GravaBeneficiarios()
    {
        const struct {
            const char *tipo, *numero, *nome;
        } beneficiarios[] = {{"1", "111444777", "ANA PEREIRA"},
                             {"1", "529982247", "BETO SOUZA"},
                             {"2", "114447770001", "EMPRESA DOIS SA"}};
        for (const auto &b : beneficiarios)
            bancos::Executa(arquivo, QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) values ('%1', '%2', '%3')")
                                         .arg(QLatin1String(b.tipo), QLatin1String(b.numero), QLatin1String(b.nome)));
        const struct {
            int chave;
            const char *codigo, *tipo, *numero, *valores;
        } itens[] = {{901, "0561", "1", "111444777", "1000, 100"},
                     {902, "1708", "2", "114447770001", "5000, 75"},
                     {903, "5952", "2", "114447770001", "3000, 139.5"}};
        for (const auto &i : itens)
            bancos::Executa(arquivo, QStringLiteral("insert into ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, "
                                                    "E_NR_PF_PJ, VL_RENDIME_JAN, VL_RETIDO_JAN) values (%1, 1, '%2', '%3', '%4', %5)")
                                         .arg(i.chave)
                                         .arg(QLatin1String(i.codigo), QLatin1String(i.tipo), QLatin1String(i.numero),
                                              QLatin1String(i.valores)));
        bancos::Executa(arquivo, QStringLiteral("insert into RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, NATUREZA, "
                                                "RRA_PROCESSO, VL_RENDIME_JAN, VL_RETIDO_JAN, QTDE_MESES_JAN) "
                                                "values (1, '1', '1', '529982247', 'DIFERENCAS SALARIAIS', '00012342013', 700, 21, 14)"));
    }

    TFrComprovante *Tela() const { return janela->Declaracao()->FrComprovante(); }
    Ui::TFrComprovante *ui() const { return Tela()->Interface(); }
    QWidget *Pagina() const { return ui()->PageControl1->currentWidget(); }

    QString arquivo;
};

TEST_F(ComprovanteTest, EachBeneficiaryShowsTheStatementOfItsKind)
{
    GravaBeneficiarios();
    TFrDeclaracao *frame = janela->Declaracao();
    ASSERT_TRUE(frame->TsComprovante()->isEnabled());
    AbreNo(700);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsComprovante());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    // Persons first, in number order: a salary on the person's page.
    EXPECT_EQ(ui()->edtNiBenef->text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(Pagina(), ui()->RendTributaveis);
    EXPECT_TRUE(ui()->lblCPF->isVisible());
    EXPECT_FALSE(ui()->lblCNPJ->isVisible());
    EXPECT_EQ(ui()->edtTotRend->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(ui()->edtImpostoRetido->text(), QStringLiteral("100,00"));
    // Without accumulated income the section shows one empty block.
    ASSERT_EQ(Tela()->FramesRra.size(), 1);
    EXPECT_FALSE(ui()->BbFirst->isEnabled());
    EXPECT_FALSE(ui()->BbPrior->isEnabled());
    EXPECT_TRUE(ui()->BbNext->isEnabled());
    // The program installs the statement printing: the button is on; with
    // nothing installed it stays off.
    EXPECT_TRUE(ui()->btnImprimirComprovante->isEnabled());
    {
        const TFrComprovante::TImprimeComprovantes instalada = TFrComprovante::ImprimeComprovantes();
        TFrComprovante::ImprimeComprovantes() = nullptr;
        Tela()->AtualizaNavegacao();
        EXPECT_FALSE(ui()->btnImprimirComprovante->isEnabled());
        TFrComprovante::ImprimeComprovantes() = instalada;
        Tela()->AtualizaNavegacao();
    }
    SalvaTela(janela.get(), QStringLiteral("comprovante"), QStringLiteral("pessoa"));

    // Accumulated income only: the person's page with its block.
    Clica(ui()->BbNext);
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_EQ(Pagina(), ui()->RendTributaveis);
    EXPECT_EQ(ui()->edtNatureza->text(), QStringLiteral("Rendimentos recebidos acumuladamente"));
    ASSERT_EQ(Tela()->FramesRra, QStringList{QStringLiteral("FrameRRA0")});
    auto *bloco = Tela()->findChild<TTFrameRRA *>(QStringLiteral("FrameRRA0"));
    ASSERT_NE(bloco, nullptr);
    EXPECT_EQ(bloco->Interface()->lbNatureza->text(), QStringLiteral("Natureza do rendimento: DIFERENCAS SALARIAIS"));
    EXPECT_EQ(bloco->Interface()->lbNaturezaProcesso->text(), QStringLiteral("Número do processo: 00012342013"));
    EXPECT_EQ(bloco->Interface()->ZorvEdit01->text(), QStringLiteral("700,00"));
    EXPECT_EQ(bloco->Interface()->ZorvEdit05->text(), QStringLiteral("21,00"));
    EXPECT_TRUE(ui()->BbPrior->isEnabled());
    SalvaTela(janela.get(), QStringLiteral("comprovante"), QStringLiteral("rra"));
    SalvaTela(bloco, QStringLiteral("comprovante"), QStringLiteral("bloco_rra"));

    // The company: its monthly lines, the contributions' code with its note.
    Clica(ui()->BbNext);
    EXPECT_EQ(ui()->edtNiBenef->text(), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(Pagina(), ui()->NaturezaPJ);
    EXPECT_TRUE(ui()->lblCNPJ->isVisible());
    EXPECT_TRUE(ui()->lblNomePJ->isVisible());
    EXPECT_FALSE(ui()->shpNatureza->isVisible());
    EXPECT_TRUE(ui()->lblObsIN4->isVisible());
    EXPECT_TRUE(ui()->Label24->text().startsWith(
        QStringLiteral("Informações complementares - retenções de contribuições PJ para PJ")));
    EXPECT_FALSE(ui()->BbNext->isEnabled());
    EXPECT_FALSE(ui()->BbLast->isEnabled());
    EXPECT_EQ(ui()->pnlDesc->text(), QStringLiteral("Comprovante de rendimentos"));
    SalvaTela(janela.get(), QStringLiteral("comprovante"), QStringLiteral("empresa"));

    // The complementary information is written when the user leaves its memo.
    ui()->edtInfComplPJ->setFocus();
    Processa();
    QTest::keyClicks(ui()->edtInfComplPJ, QStringLiteral("SERVICOS DE CONSULTORIA"));
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    Clica(ui()->BbFirst);
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    Clica(ui()->BbLast);
    EXPECT_EQ(ui()->edtInfComplPJ->toPlainText(), QStringLiteral("SERVICOS DE CONSULTORIA"));
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select INFO_COMPL from INFOCOMPS where IN_PF_PJ = '2' and NR_PF_PJ = '114447770001'"))
                  .asString(),
              QStringLiteral("SERVICOS DE CONSULTORIA"));
}

TEST_F(ComprovanteTest, TheSearchPositionsAndThePrintingInstalledPrintsTheBeneficiaryShown)
{
    GravaBeneficiarios();
    QStringList impressos;
    TFrComprovante::ImprimeComprovantes() = [&](TZorv &, const QString &ni, bool visualiza) {
        impressos << ni + (visualiza ? QStringLiteral(" visualiza") : QString());
    };
    AbreNo(700);
    ASSERT_TRUE(ui()->btnImprimirComprovante->isEnabled());
    Clica(ui()->btnImprimirComprovante);
    EXPECT_EQ(impressos, QStringList{QStringLiteral("111.444.777-35 visualiza")});

    // Each press opens another window; a pick positions the screen and the
    // window stays open for the next one.
    Clica(ui()->btnPesqBen);
    Clica(ui()->btnPesqBen);
    QList<TFrmPesquisarComprovante *> janelas = Tela()->findChildren<TFrmPesquisarComprovante *>();
    ASSERT_EQ(janelas.size(), 2);
    TFrmPesquisarComprovante *busca = janelas.first();
    EXPECT_TRUE(busca->isVisible());
    busca->Interface()->DbcbNome->setCurrentText(QStringLiteral("EMPRESA"));
    busca->TbExecutarClick();
    ASSERT_EQ(busca->Linhas(), 1);
    SalvaTela(busca, QStringLiteral("comprovante"), QStringLiteral("pesquisa"));
    Clica(busca->Interface()->TbLocalizar);
    EXPECT_TRUE(busca->isVisible());
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("EMPRESA DOIS SA"));
    EXPECT_EQ(Pagina(), ui()->NaturezaPJ);
    EXPECT_FALSE(ui()->BbNext->isEnabled());
    Clica(ui()->btnImprimirComprovante);
    EXPECT_EQ(impressos.last(), QStringLiteral("11.444.777/0001-61 visualiza"));
    // They close with the declaration, whose file they read.
    janela->MiFecharDeclaracaoClick();
    Processa();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFrmPesquisarComprovante *>(w) && w->isVisible());
}

// The main window's keys and its positioning reach the statement: Alt+C
// brings it with the focus on the first amount, Alt+arrows and Alt+End walk,
// Alt+Backspace drops what was typed, and a location of the pending-error
// list brings the beneficiary named.
TEST_F(ComprovanteTest, KeysAndPositioningOfTheMainWindowReachTheStatement)
{
    GravaBeneficiarios();
    TFrDeclaracao *frame = janela->Declaracao();
    frame->MostraFicha(101);
    Processa();
    QTest::keyClick(Foco(), Qt::Key_C, Qt::AltModifier);
    Processa();
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsComprovante());
    EXPECT_EQ(Foco(), ui()->edtPrevOficial);
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    QTest::keyClick(Foco(), Qt::Key_Right, Qt::AltModifier);
    Processa();
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    QTest::keyClick(Foco(), Qt::Key_End, Qt::AltModifier);
    Processa();
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("EMPRESA DOIS SA"));
    ui()->edtInfComplPJ->setFocus();
    Processa();
    QTest::keyClicks(ui()->edtInfComplPJ, QStringLiteral("RASCUNHO"));
    QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
    Processa();
    EXPECT_TRUE(ui()->edtInfComplPJ->toPlainText().isEmpty());
    EXPECT_EQ(Pagina(), ui()->NaturezaPJ);
    QTest::keyClick(Foco(), Qt::Key_Home, Qt::AltModifier);
    Processa();
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("ANA PEREIRA"));

    // From another page, a pending item of a statement.
    frame->MostraFicha(101);
    janela->Posicionar(QStringLiteral("0"), QStringLiteral("52998224725"), 44);
    Processa();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsComprovante());
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_TRUE(ui()->BbFirst->isEnabled());
}

// The statement's print button needs no mouse: Ctrl+P presses it from the
// screen's fields, and Shift+Tab reaches it, where Space presses it.
TEST_F(ComprovanteTest, ThePrintButtonIsReachedFromTheKeyboard)
{
    GravaBeneficiarios();
    QStringList impressos;
    TFrComprovante::ImprimeComprovantes() = [&](TZorv &, const QString &ni, bool visualiza) {
        impressos << ni + (visualiza ? QStringLiteral(" visualiza") : QString());
    };
    AbreNo(700);
    ASSERT_TRUE(Foco() && Tela()->isAncestorOf(Foco()));
    QTest::keyClick(Foco(), Qt::Key_P, Qt::ControlModifier);
    Processa();
    EXPECT_EQ(impressos, QStringList{QStringLiteral("111.444.777-35 visualiza")});

    ui()->edtInfComplPF->setFocus();
    Processa();
    bool chegou = false;
    for (int i = 0; i < 30 && !chegou; ++i) {
        QTest::keyClick(Foco(), Qt::Key_Backtab, Qt::ShiftModifier);
        Processa();
        chegou = Foco() == ui()->btnImprimirComprovante;
    }
    ASSERT_TRUE(chegou) << "Shift+Tab never reached the print button";
    QTest::keyClick(Foco(), Qt::Key_Space);
    Processa();
    EXPECT_EQ(impressos.size(), 2);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// The bar's move buttons pressed by their keys up to the end of the list:
// the one that has nowhere more to go hands the keyboard to the one that
// goes back (to its left), never on to the undo, which the next key would
// press unseen; that key then moves back.
TEST_F(ComprovanteTest, AMoveButtonAtTheEndHandsTheKeyboardToTheOneGoingBack)
{
    GravaBeneficiarios();
    const struct {
        Qt::Key tecla;
        QWidget *botao;   // pressed until it goes off
        QWidget *volta;   // where the keyboard goes then
        const char *fim;  // the statement shown at the end
        const char *depois; // shown after one more press
    } casos[] = {
        {Qt::Key_Return, ui()->BbNext, ui()->BbPrior, "EMPRESA DOIS SA", "BETO SOUZA"},
        {Qt::Key_Space, ui()->BbPrior, ui()->BbNext, "ANA PEREIRA", "BETO SOUZA"},
        {Qt::Key_Return, ui()->BbLast, ui()->BbPrior, "EMPRESA DOIS SA", "BETO SOUZA"},
        {Qt::Key_Space, ui()->BbFirst, ui()->BbNext, "ANA PEREIRA", "BETO SOUZA"},
    };
    AbreNo(700);
    for (const auto &c : casos) {
        SCOPED_TRACE(qPrintable(c.botao->objectName()));
        c.botao->setFocus();
        Processa();
        ASSERT_EQ(Foco(), c.botao);
        for (int i = 0; i < 5 && Foco() == c.botao; ++i)
            Tecla(c.tecla);
        EXPECT_EQ(ui()->edtNomeBenef->text().toStdString(), c.fim);
        EXPECT_EQ(Foco(), c.volta) << qPrintable(Foco() ? Foco()->objectName() : QString());
        Tecla(c.tecla);
        EXPECT_EQ(ui()->edtNomeBenef->text().toStdString(), c.depois);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    }
}

// A company's page follows its lines: without the contributions' code the
// plain heading and no note; paid only through a fund in a declaration that
// administers none, an empty page without a text.
TEST_F(ComprovanteTest, ACompanyStatementFollowsItsLines)
{
    bancos::Executa(arquivo, QStringLiteral("insert into FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) "
                                            "values (2, 0, '2', '778889990001', 'FUNDO ALFA')"));
    const struct {
        const char *numero, *nome;
        int fonte;
    } empresas[] = {{"114447770001", "SERVICOS UM LTDA", 1}, {"445556660001", "PAGA PELO FUNDO SA", 2}};
    int chave = 950;
    for (const auto &e : empresas) {
        bancos::Executa(arquivo, QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) values ('2', '%1', '%2')")
                                     .arg(QLatin1String(e.numero), QLatin1String(e.nome)));
        bancos::Executa(arquivo, QStringLiteral("insert into ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, "
                                                "E_NR_PF_PJ, VL_RENDIME_JAN, VL_RETIDO_JAN) values (%1, %2, '1708', '2', '%3', 800, 12)")
                                     .arg(++chave)
                                     .arg(e.fonte)
                                     .arg(QLatin1String(e.numero)));
    }
    AbreNo(700);
    ASSERT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("SERVICOS UM LTDA"));
    EXPECT_EQ(Pagina(), ui()->NaturezaPJ);
    EXPECT_FALSE(ui()->lblObsIN4->isVisible());
    EXPECT_EQ(ui()->Label24->text(), QStringLiteral("Informações complementares"));
    SalvaTela(janela.get(), QStringLiteral("comprovante"), QStringLiteral("empresa_sem_in4"));

    Clica(ui()->BbNext);
    ASSERT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("PAGA PELO FUNDO SA"));
    EXPECT_EQ(Pagina(), ui()->ComprovanteVazio);
    for (QLabel *texto : {ui()->lbVazioBeneficiario, ui()->lbVazioComprovante, ui()->lbVazioNaoGerado})
        EXPECT_FALSE(texto->isVisible()) << qPrintable(texto->objectName());
}

// The person's memo refuses what would add beyond 200 characters or a
// sixteenth line, with its message, but lets the user delete; the company's
// refuses the sixteenth line and keeps the text typed.
TEST_F(ComprovanteTest, TheMemosKeepTheirLimitsAndNeverLoseTheText)
{
    GravaBeneficiarios();
    AbreNo(700);
    QPlainTextEdit *pf = ui()->edtInfComplPF;
    pf->setFocus();
    Processa();
    const QString longo(201, QLatin1Char('A'));
    pf->setPlainText(longo);
    pf->moveCursor(QTextCursor::End);
    dir.messages.clear();
    QTest::keyClick(pf, Qt::Key_B);
    EXPECT_EQ(pf->toPlainText(), longo);
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Limite de caracteres ultrapassado."));
    dir.messages.clear();
    QTest::keyClick(pf, Qt::Key_Backspace);
    EXPECT_EQ(pf->toPlainText(), longo.left(200));
    EXPECT_TRUE(dir.messages.shown.empty());

    QStringList quinze;
    for (int i = 0; i < 15; ++i)
        quinze << QStringLiteral("L%1").arg(i);
    pf->setPlainText(quinze.join(QLatin1Char('\n')));
    pf->moveCursor(QTextCursor::End);
    QTest::keyClick(pf, Qt::Key_Return);
    EXPECT_EQ(pf->toPlainText(), quinze.join(QLatin1Char('\n')));
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Limite de linhas ultrapassado."));

    Clica(ui()->BbLast);
    QPlainTextEdit *pj = ui()->edtInfComplPJ;
    pj->setFocus();
    Processa();
    pj->setPlainText(quinze.join(QLatin1Char('\n')));
    pj->moveCursor(QTextCursor::End);
    dir.messages.clear();
    QTest::keyClick(pj, Qt::Key_Return);
    QTest::keyClick(pj, Qt::Key_X);
    EXPECT_EQ(pj->toPlainText(), quinze.join(QLatin1Char('\n')) + QStringLiteral("x"));
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Limite de linhas ultrapassado."));
}

// What is typed in a memo is written when the declaration closes with the
// focus still in it, and the next declaration starts at its first statement.
TEST_F(ComprovanteTest, TypedInformationIsKeptWhenTheDeclarationCloses)
{
    GravaBeneficiarios();
    janela->Posicionar(QStringLiteral("0"), QStringLiteral("52998224725"), 44);
    Processa();
    ASSERT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    ui()->edtInfComplPF->setFocus();
    Processa();
    QTest::keyClicks(ui()->edtInfComplPF, QStringLiteral("PENSAO PAGA A MARIA"));
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select INFO_COMPL from INFOCOMPS where IN_PF_PJ = '1' and NR_PF_PJ = '529982247'"))
                  .asString(),
              QStringLiteral("PENSAO PAGA A MARIA"));
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    AbreNo(700);
    EXPECT_EQ(ui()->edtNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    Clica(ui()->BbNext);
    EXPECT_EQ(ui()->edtInfComplPF->toPlainText(), QStringLiteral("PENSAO PAGA A MARIA"));
}

// Without statements the page says so; a big declaration asks first, and a
// "Não" leaves the page saying the statements were not made.
TEST_F(ComprovanteTest, EmptyAndDeclinedStatementsSaySo)
{
    AbreNo(700);
    EXPECT_EQ(Pagina(), ui()->ComprovanteVazio);
    EXPECT_TRUE(ui()->lbVazioBeneficiario->isVisible());
    EXPECT_FALSE(ui()->lbVazioNaoGerado->isVisible());
    EXPECT_TRUE(ui()->edtNiBenef->text().isEmpty());
    EXPECT_FALSE(ui()->btnPesqBen->isEnabled());
    EXPECT_FALSE(ui()->BbCancel->isEnabled());
    EXPECT_FALSE(ui()->btnImprimirComprovante->isEnabled());
    SalvaTela(janela.get(), QStringLiteral("comprovante"), QStringLiteral("sem_beneficiarios"));

    GravaBeneficiarios();
    bancos::Executa(arquivo, QStringLiteral("update RESUMOS set TOT_BENEF = 50001"));
    AbreNo(101);
    dir.messages.clear();
    dir.messages.answers = {MessageService::No};
    AbreNo(700);
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("A geração de comprovante pode demorar vários minutos. Deseja continuar?"));
    EXPECT_EQ(Pagina(), ui()->ComprovanteVazio);
    EXPECT_TRUE(ui()->lbVazioNaoGerado->isVisible());
    for (QWidget *b : {static_cast<QWidget *>(ui()->BbFirst), static_cast<QWidget *>(ui()->BbNext),
                       static_cast<QWidget *>(ui()->btnPesqBen), static_cast<QWidget *>(ui()->BbCancel)})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    SalvaTela(janela.get(), QStringLiteral("comprovante"), QStringLiteral("nao_gerado"));
}

// The statements belong to the base year and the years after it: before it
// the page, its node, Alt+C and the print entries are gone.
TEST_F(ComprovanteTest, ThePageFollowsTheCalendarYear)
{
    TFrDeclaracao *frame = janela->Declaracao();
    const auto noVisivel = [this](int codigo) {
        for (QTreeWidgetItemIterator it(janela->Arvore()->tArvore()); *it; ++it)
            if (TTqmtTree::CodigoDe(*it) == codigo && !(*it)->isHidden())
                return true;
        return false;
    };
    const struct {
        const char *ano;
        bool comprovante;
    } casos[] = {{"2012", false}, {"2013", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        janela->DeclaracaoAtual()->SetAnoCalendario(QString::fromLatin1(c.ano));
        janela->atualizaMenus();
        EXPECT_EQ(frame->TsComprovante()->isEnabled(), c.comprovante);
        EXPECT_EQ(noVisivel(700), c.comprovante);
        for (QMenu *menu : janela->findChildren<QMenu *>(QStringLiteral("miCompRend")))
            EXPECT_EQ(menu->menuAction()->isVisible(), c.comprovante);
        frame->MostraFicha(101);
        QTest::keyClick(Foco(), Qt::Key_C, Qt::AltModifier);
        Processa();
        EXPECT_EQ(frame->PgDeclaracao()->currentWidget() == frame->TsComprovante(), c.comprovante);
    }
}

} // namespace
