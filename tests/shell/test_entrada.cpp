// The main road of data entry, driven as a user would with keys: a new
// declaration opens on the declarant's page (tree and screen), the declarant's
// name and the responsible person are typed, a refused CPF is told and keeps
// the focus, and after closing and opening again everything typed is back
// and stored in the databases.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "../database/BancosInstalados.h"
#include "ShellTeste.h"
#include "entry/FDeclaracao.h"
#include "entry/FInformacoesZorv.h"
#include "entry/FResumo.h"
#include "model/Resumo.h"
#include "ui_FResumo.h"
#include "entry/controls/ZorvEdit.h"
#include "model/Responsavel.h"
#include "model/Zorv.h"
#include "shell/Excecoes.h"
#include "shell/FAbreDeclaracao.h"
#include "shell/FNovaDeclaracao.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui_FInformacoesZorv.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using shellteste::QuandoAbrir;
using shellteste::SalvaTela;

namespace {

const QString kCpf = QStringLiteral("12345678909");
const QString kCpfResponsavel = QStringLiteral("11144477735");

void Processa()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

QWidget *Foco()
{
    return QApplication::focusWidget();
}

// Types into the focused control, replacing its text, then leaves with Tab.
void Digita(const QString &texto)
{
    QWidget *w = Foco();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, texto);
    QTest::keyClick(w, Qt::Key_Tab);
    Processa();
}

class EntradaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        Ocupado = false;
        TZorv2014::SetPastaInstalacao(bancos::DadosConstruidos());
    }
    void TearDown() override
    {
        janela.reset();
        TColecao::LiberaConexoes();
        TZorv2014::SetPastaInstalacao(QString());
    }

    void CriaDeclaracao()
    {
        ASSERT_TRUE(janela->FormCreate());
        janela->resize(1100, 760);
        janela->show();
        janela->activateWindow();
        QTest::qWaitForWindowActive(janela.get());
        QuandoAbrir<TfrmTipoDeclarante>([](TfrmTipoDeclarante *tipo) {
            tipo->Interface()->rbPF->setChecked(true);
            QuandoAbrir<TFoNovaDeclaracao>([](TFoNovaDeclaracao *nova) {
                nova->Interface()->edtNI->setText(kCpf);
                nova->Interface()->DeNome->setText(QStringLiteral("JOSE DA SILVA"));
                Protegido([&] { nova->BbOkClick(); });
                if (nova->isVisible())
                    nova->reject();
            });
            tipo->Interface()->bbOK->click();
        });
        dir.messages.answers = {MessageService::Yes};
        janela->MiNovaClick();
        janela->activateWindow();
        QTest::qWaitForWindowActive(janela.get());
        Processa();
    }

    void Reabre()
    {
        QuandoAbrir<TFoAbreDeclaracao>([](TFoAbreDeclaracao *abre) {
            abre->SetLinhaAtual(0);
            Protegido([&] { abre->Confirma(); });
        });
        janela->MiAbrirClick();
        janela->activateWindow();
        QTest::qWaitForWindowActive(janela.get());
        Processa();
    }

    Ui::TFrInformacoesZorv *Tela() const { return janela->Declaracao()->FrInformacoesZorv()->Interface(); }

    testsupport::TempProgramDir dir;
    std::unique_ptr<TZorv2014> janela = std::make_unique<TZorv2014>();
};

} // namespace

TEST_F(EntradaTest, ANewDeclarationOpensOnTheDeclarantPageWithItsTree)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    TFrDeclaracao *frame = janela->Declaracao();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes());
    EXPECT_EQ(FichaAtual, 101);

    // Only the pages the program has show in the tree; the declarant's is chosen.
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    EXPECT_TRUE(arvore->isVisible());
    EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), 101);
    QList<int> visiveis;
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if (!(*it)->isHidden())
            visiveis << TTqmtTree::CodigoDe(*it);
    // The declarant's page and the beneficiaries' taxable income; the item's
    // other pages follow its revenue code.
    EXPECT_EQ(visiveis, QList<int>({100, 101, 205, 201}));

    Ui::TFrInformacoesZorv *t = Tela();
    EXPECT_EQ(t->DeCpfCnpj->text(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(t->DeNome->text(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(t->LbCpfCnpj->text(), QStringLiteral("CPF"));
    EXPECT_FALSE(t->GbResponsavelCnpj->isVisible()); // a person
    EXPECT_FALSE(t->edtNatureza->isVisible());
    EXPECT_TRUE(t->RbNaoRetificadora->isChecked());
    EXPECT_FALSE(t->DeNrRecibo->isEnabled());
    EXPECT_EQ(t->lblEspecial->text(), QStringLiteral("Não"));
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("declarante_novo"));

    // Closing hides the frame and the tree.
    janela->MiFecharDeclaracaoClick();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(arvore->isVisible());
}

TEST_F(EntradaTest, DeclarantAndResponsibleTypedAreThereAfterReopening)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();

    janela->Arvore()->SelecionaNo(100);
    janela->Declaracao()->MostraFicha(101);
    Processa();
    ASSERT_EQ(Foco(), t->DeNome);
    Digita(QStringLiteral("JOSE DA SILVA SAURO"));
    EXPECT_EQ(janela->DeclaracaoAtual()->GetContribuinte()->Nome().Nome(), QStringLiteral("JOSE DA SILVA SAURO"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Zorv 2014 - 123.456.789-09 - JOSE DA SILVA SAURO - Versão 1.2"));

    // A refused responsible CPF: its message, the person untouched, the focus back.
    TResponsavel prova;
    QString esperado;
    try {
        prova.SetNi(QStringLiteral("12345678900"));
    } catch (const TErro &e) {
        esperado = e.Mensagem();
    }
    ASSERT_FALSE(esperado.isEmpty());
    t->DblcResponsavel->setFocus();
    Processa();
    dir.messages.clear();
    Digita(QStringLiteral("12345678900"));
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown.front().text, esperado);
    EXPECT_EQ(Foco(), t->DblcResponsavel->lineEdit()->hasFocus() ? Foco() : static_cast<QWidget *>(t->DblcResponsavel));
    EXPECT_TRUE(t->DblcResponsavel->hasFocus() || t->DblcResponsavel->lineEdit()->hasFocus());
    EXPECT_TRUE(janela->DeclaracaoAtual()->GetResponsavel()->GetNi().isEmpty());

    // The person typed field after field, in tab order.
    dir.messages.clear();
    Digita(kCpfResponsavel);
    EXPECT_EQ(Foco(), t->DeNomeResp) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(t->DblcResponsavel->currentText(), QStringLiteral("111.444.777-35"));
    Digita(QStringLiteral("MARIA RESPONSAVEL"));
    EXPECT_EQ(Foco(), t->DeDDD);
    Digita(QStringLiteral("61"));
    EXPECT_EQ(Foco(), t->DeTelefone);
    Digita(QStringLiteral("33334444"));
    EXPECT_EQ(Foco(), t->DeRamal);
    Digita(QStringLiteral("12"));
    EXPECT_EQ(Foco(), t->DeFax);
    Digita(QStringLiteral("33335555"));
    EXPECT_EQ(Foco(), t->DeEmail);
    QTest::keyClicks(Foco(), QStringLiteral("maria@exemplo.com.br"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("declarante_preenchido"));

    // Closing from the menu stores what the focused field holds.
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    EXPECT_EQ(bancos::Le(bancos::Dados(QStringLiteral("Zorv.FDB")),
                         QStringLiteral("select NM_RESP from RESPONSAVEIS where NR_PF = '111444777'"))
                  .asString(),
              QStringLiteral("MARIA RESPONSAVEL"));
    EXPECT_EQ(bancos::Le(bancos::Dados(QStringLiteral("Zorv.FDB")),
                         QStringLiteral("select ED_EMAIL from RESPONSAVEIS where NR_PF = '111444777'"))
                  .asString()
                  .trimmed(),
              QStringLiteral("maria@exemplo.com.br"));
    EXPECT_EQ(bancos::Le(bancos::Dados(QStringLiteral("Zorv.FDB")),
                         QStringLiteral("select NM_NM_EMPR from ZORVS where NR_PF_PJ = '123456789'"))
                  .asString(),
              QStringLiteral("JOSE DA SILVA SAURO"));

    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    t = Tela();
    EXPECT_EQ(t->DeNome->text(), QStringLiteral("JOSE DA SILVA SAURO"));
    EXPECT_EQ(t->DblcResponsavel->currentText(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(t->DeNomeResp->text(), QStringLiteral("MARIA RESPONSAVEL"));
    EXPECT_EQ(t->DeDDD->text(), QStringLiteral("(61)"));
    EXPECT_EQ(t->DeTelefone->text(), QStringLiteral("3333-4444"));
    EXPECT_EQ(t->DeRamal->text(), QStringLiteral("12"));
    EXPECT_EQ(t->DeFax->text(), QStringLiteral("3333-5555"));
    EXPECT_EQ(t->DeEmail->text(), QStringLiteral("maria@exemplo.com.br"));
    // The person is in the list offered by the CPF field.
    EXPECT_GE(t->DblcResponsavel->count(), 1);
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("declarante_reaberto"));
}

TEST_F(EntradaTest, AnEmptyNameIsToldAndKeepsTheFocus)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    janela->Declaracao()->MostraFicha(101);
    Processa();
    ASSERT_EQ(Foco(), t->DeNome);
    dir.messages.clear();
    Digita(QString());
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown.front().text, QStringLiteral("Nome inválido."));
    EXPECT_EQ(Foco(), t->DeNome);
    // Another page is refused while the name is missing, with the same message.
    TFrDeclaracao *frame = janela->Declaracao();
    QTabBar *abas = frame->Abas();
    dir.messages.clear();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(2).center());
    Processa();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes());
    EXPECT_EQ(abas->currentIndex(), 0);
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown.front().text, QStringLiteral("Nome inválido."));
    EXPECT_EQ(Foco(), t->DeNome);

    // Once mended, the refusal no longer holds.
    dir.messages.clear();
    Digita(QStringLiteral("JOSE DA SILVA"));
    EXPECT_NE(Foco(), t->DeNome);
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(2).center());
    Processa();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST_F(EntradaTest, RectifyingAsksForTheReceiptAndOriginalEmptiesIt)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    dir.messages.clear();
    t->RbSimRetificadora->click();
    Processa();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_TRUE(dir.messages.shown[0].text.startsWith(QStringLiteral("A declaração retificadora substitui INTEGRALMENTE")));
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Aviso"));
    EXPECT_TRUE(t->DeNrRecibo->isEnabled());
    EXPECT_EQ(janela->DeclaracaoAtual()->GetTipoDeclaracao(), QStringLiteral("R"));
    t->RbNaoRetificadora->click();
    Processa();
    EXPECT_FALSE(t->DeNrRecibo->isEnabled());
    EXPECT_TRUE(t->DeNrRecibo->text().isEmpty());
    EXPECT_EQ(janela->DeclaracaoAtual()->GetTipoDeclaracao(), QStringLiteral("O"));
}

TEST_F(EntradaTest, TheSummaryShowsTheTotalsAndTheCourtGroupsOnlyWithCourtValues)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    TFrDeclaracao *frame = janela->Declaracao();
    TResumo *resumo = janela->DeclaracaoAtual()->GetResumoDeclaracao();
    resumo->TotalBeneficiarios.SetTexto(QStringLiteral("3"));
    resumo->TotalRendimento.SetTexto(QStringLiteral("12345,67"));
    resumo->TotalIrrf.SetTexto(QStringLiteral("1000"));

    // The summary's button tab.
    QTabBar *abas = frame->Abas();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(2).center());
    Processa();
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    Ui::TFrResumo *r = frame->FrResumo()->Interface();
    EXPECT_EQ(r->DeTotBen->text(), QStringLiteral("3"));
    EXPECT_EQ(r->DeTotRend->text(), QStringLiteral("12.345,67"));
    EXPECT_EQ(r->DeTotIrrf->text(), QStringLiteral("1.000,00"));
    EXPECT_FALSE(r->GbCompensacao->isVisible());
    EXPECT_FALSE(r->GbSubJud->isVisible());
    EXPECT_TRUE(r->GbCodigos->isVisible());
    EXPECT_TRUE(janela->Arvore()->NoSelecionado() == nullptr);
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("resumo"));

    // Court values bring their groups in when the screen is entered again.
    resumo->TotalAnoAtual.SetTexto(QStringLiteral("50"));
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(0).center());
    Processa();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes());
    EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), 101);
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(2).center());
    Processa();
    EXPECT_TRUE(r->GbCompensacao->isVisible());
    EXPECT_EQ(r->DeTotAnoAtual->text(), QStringLiteral("50,00"));
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("resumo_judicial"));
}
