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
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "entry/FDeclaracao.h"
#include "entry/FInformacoesZorv.h"
#include "entry/FResumo.h"
#include "model/Monetario.h"
#include "model/Resumo.h"
#include "ui_FResumo.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdblook.h"
#include "database/IBColecaoZorvItem.h"
#include "ui/ZorvEdit.h"
#include "model/Responsavel.h"
#include "model/ZorvItem.h"
#include "entry/FBeneficiariosZorv.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvGridMeses.h"
#include "entry/FCalculaResumo.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FCalculaResumo.h"
#include "model/Zorv.h"
#include "platform/text/DateTimeValue.h"
#include "ui/Excecoes.h"
#include "shell/FAbreDeclaracao.h"
#include "shell/FNovaDeclaracao.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui_FInformacoesZorv.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using bancos::Executa;
using namespace shellteste;

namespace {

const QString kCpfResponsavel = QStringLiteral("11144477735");

// The message a responsible person's CPF is refused with.
QString RecusaDoCpf(const QString &ni)
{
    TResponsavel prova;
    try {
        prova.SetNi(ni);
    } catch (const TErro &e) {
        return e.Mensagem();
    }
    return QString();
}

class EntradaTest : public shellteste::JanelaPrincipalTeste {
protected:
    void CriaDeclaracao() { AbreNovaDeclaracao({1100, 760}); }

    // A company declarant of the given legal nature, created through the
    // new-declaration dialog as the user does it.
    void CriaEmpresa(const QString &cnpj, int natureza)
    {
        AbreNovaDeclaracao({1100, 760}, false, false, natureza, cnpj, QStringLiteral("EMPRESA EXEMPLO LTDA"));
    }

    Ui::TFrInformacoesZorv *Tela() const { return janela->Declaracao()->FrInformacoesZorv()->Interface(); }

    // One item of the declarant stored through the declaration's own item
    // collection: `rendimento` and `retido` in January and in December.
    void GravaItem(const QString &cpfSemDv, const QString &codigo, Money rendimento, Money retido)
    {
        TZorv *d = janela->DeclaracaoAtual();
        TZorvItem item(d, d);
        item.Beneficiario().AtribuiNiSemDV(cpfSemDv);
        item.Beneficiario().Nome().AtribuiNome(QStringLiteral("BENEFICIARIO ") + cpfSemDv);
        item.CodigoRetencao().SetCodigo(codigo);
        for (quint8 mes : {quint8(1), quint8(12)}) {
            item.Tributaveis().Rendimento(mes)->SetValor(rendimento);
            item.Tributaveis().ImpostoRetido(mes)->SetValor(retido);
        }
        ASSERT_NE(d->GetColecaoItens(), nullptr);
        EXPECT_EQ(d->GetColecaoItens()->Grava(item), 1);
    }

    void ClicaAba(int indice)
    {
        QTabBar *abas = janela->Declaracao()->Abas();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(indice).center());
        Processa();
    }

    // The text of the detailed summary's first row in the column of `campo`.
    QString CelulaDiscriminado(const char *campo) const
    {
        QTableWidget *grade = janela->Declaracao()->FrResumo()->Interface()->DbgDiscriminado;
        return grade->item(0, TFrResumo::ColunaDiscriminado(QString::fromLatin1(campo)))->text();
    }

    // A refused responsible CPF typed in its field: its message, the person
    // untouched, the focus back.
    void DigitaCpfRecusado(const QString &ni)
    {
        Ui::TFrInformacoesZorv *t = Tela();
        const QString recusa = RecusaDoCpf(ni);
        ASSERT_FALSE(recusa.isEmpty());
        t->DblcResponsavel->setFocus();
        Processa();
        dir.messages.clear();
        Digita(ni);
        ASSERT_FALSE(dir.messages.shown.empty());
        EXPECT_EQ(dir.messages.shown.front().text, recusa);
        EXPECT_EQ(Foco(), t->DblcResponsavel);
        EXPECT_TRUE(janela->DeclaracaoAtual()->GetResponsavel()->GetNi().isEmpty());
    }

    // The declarant's name emptied on its page: `recusa` is told and the
    // focus stays on the name.
    void DigitaNomeVazio(const QString &recusa)
    {
        Ui::TFrInformacoesZorv *t = Tela();
        janela->Declaracao()->MostraFicha(101);
        Processa();
        ASSERT_EQ(Foco(), t->DeNome);
        dir.messages.clear();
        Digita(QString());
        ASSERT_FALSE(dir.messages.shown.empty());
        EXPECT_EQ(dir.messages.shown.front().text, recusa);
        EXPECT_EQ(Foco(), t->DeNome);
    }

    // The person responsible typed field after field in tab order, up to the
    // e-mail, which gets the focus.
    void DigitaResponsavel()
    {
        Ui::TFrInformacoesZorv *t = Tela();
        dir.messages.clear();
        Digita(kCpfResponsavel);
        ASSERT_EQ(Foco(), t->DeNomeResp) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(t->DblcResponsavel->text(), QStringLiteral("111.444.777-35"));
        Digita(QStringLiteral("MARIA RESPONSAVEL"));
        EXPECT_EQ(Foco(), t->DeDDD);
        Digita(QStringLiteral("61"));
        EXPECT_EQ(Foco(), t->DeTelefone);
        Digita(QStringLiteral("33334444"));
        EXPECT_EQ(Foco(), t->DeRamal);
        Digita(QStringLiteral("12"));
        EXPECT_EQ(Foco(), t->DeFax);
        Digita(QStringLiteral("33335555"));
        ASSERT_EQ(Foco(), t->DeEmail);
    }

    // The declarant's new name and the person of DigitaResponsavel, shown
    // again after reopening.
    void ConfereDeclaranteReaberto()
    {
        Ui::TFrInformacoesZorv *t = Tela();
        EXPECT_EQ(t->DeNome->text(), QStringLiteral("JOSE DA SILVA SAURO"));
        EXPECT_EQ(t->DblcResponsavel->text(), QStringLiteral("111.444.777-35"));
        EXPECT_EQ(t->DeNomeResp->text(), QStringLiteral("MARIA RESPONSAVEL"));
        EXPECT_EQ(t->DeDDD->text(), QStringLiteral("(61)"));
        EXPECT_EQ(t->DeTelefone->text(), QStringLiteral("3333-4444"));
        EXPECT_EQ(t->DeRamal->text(), QStringLiteral("12"));
        EXPECT_EQ(t->DeFax->text(), QStringLiteral("3333-5555"));
        EXPECT_EQ(t->DeEmail->text(), QStringLiteral("maria@exemplo.com.br"));
    }
};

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
    // The declarant's page, the beneficiaries' taxable income, the
    // declarant's accumulated income and the income statements; the item's
    // other pages follow its revenue code.
    EXPECT_EQ(visiveis, QList<int>({100, 101, 205, 201, 150, 700}));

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

    // A refused responsible CPF: its message, the person untouched, the focus
    // back with the text selected.
    ASSERT_NO_FATAL_FAILURE(DigitaCpfRecusado(QStringLiteral("12345678900")));
    EXPECT_EQ(t->DblcResponsavel->selectedText(), t->DblcResponsavel->text());

    // The person typed field after field, in tab order.
    ASSERT_NO_FATAL_FAILURE(DigitaResponsavel());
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
    ConfereDeclaranteReaberto();
    // The person is in the list offered by the CPF field.
    EXPECT_GE(janela->Declaracao()->FrInformacoesZorv()->IBQryReponsaveis()->RecordCount(), 1);
    EXPECT_TRUE(t->DblcResponsavel->ShowButton());
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("declarante_reaberto"));
}

TEST_F(EntradaTest, AnEmptyNameIsToldAndKeepsTheFocus)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    ASSERT_NO_FATAL_FAILURE(DigitaNomeVazio(QStringLiteral("Nome inválido.")));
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

// A menu command's key typed right after a value its field refuses: the
// refusal is told once, the cursor stays in the field and the command does
// not run. With the value mended, the same key stores it and runs the
// command (a new declaration: the open one is closed first).
TEST_F(EntradaTest, AMenuCommandRunsOnlyOnceTheFieldBeingLeftTakesItsValue)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    janela->Declaracao()->MostraFicha(101);
    Processa();
    ASSERT_EQ(Foco(), t->DeNome);
    dir.messages.clear();
    QTest::keyClick(t->DeNome, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(t->DeNome, Qt::Key_Delete);
    QTest::keyClick(janela->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    Processa();
    ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(dir.messages.shown.front().text, QStringLiteral("Nome inválido."));
    EXPECT_EQ(Foco(), t->DeNome);
    EXPECT_TRUE(janela->DeclaracaoAberta());

    dir.messages.clear();
    QTest::keyClicks(t->DeNome, QStringLiteral("JOSE DA SILVA SAURO"));
    bool novaAberta = false;
    QuandoAbrir<TfrmTipoDeclarante>([&](TfrmTipoDeclarante *tipo) {
        novaAberta = true;
        tipo->reject();
    });
    QTest::keyClick(janela->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    Processa();
    EXPECT_TRUE(novaAberta);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_FALSE(janela->DeclaracaoAberta());
    EXPECT_EQ(bancos::Le(bancos::Dados(QStringLiteral("Zorv.FDB")),
                         QStringLiteral("select NM_NM_EMPR from ZORVS where NR_PF_PJ = '123456789'"))
                  .asString(),
              QStringLiteral("JOSE DA SILVA SAURO"));
}

// A beneficiary just included, stored when the user went on to its amounts,
// and then undone before any amount was typed leaves the declaration again;
// one with an amount typed stays.
TEST_F(EntradaTest, UndoOnABeneficiaryJustIncludedWithoutAmountsTakesItOut)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    janela->Declaracao()->MostraFicha(101);
    Processa();
    ASSERT_EQ(Foco(), Tela()->DeNome);
    Digita(QStringLiteral("JOSE DA SILVA SAURO"));
    Tela()->DblcResponsavel->setFocus();
    Processa();
    ASSERT_NO_FATAL_FAILURE(DigitaResponsavel());
    Digita(QStringLiteral("maria@exemplo.com.br"));
    ClicaAba(1);
    TFrDeclaracao *frame = janela->Declaracao();
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsBeneficiariosZorv()) << qPrintable(dir.messages.lastText());
    Ui::TFrBeneficiarios *b = frame->FrBeneficiariosZorv()->Interface();
    TColecaoZorvItem *itens = janela->DeclaracaoAtual()->GetColecaoItens();
    ASSERT_NE(itens, nullptr);

    auto inclui = [&](const QString &cpf, const QString &nome, const QString &valor) {
        ASSERT_EQ(Foco(), b->DeCpfCnpjBenef);
        Digita(cpf);
        Digita(nome);
        Digita(QStringLiteral("0561"));
        ASSERT_EQ(Foco(), b->DgrRendimentosDeducoes) << qPrintable(dir.messages.lastText());
        if (!valor.isEmpty()) {
            b->DgrRendimentosDeducoes->SelecionaCelula(1, 1);
            DigitaGrade(valor);
            Tecla(Qt::Key_Return);
        }
    };
    ASSERT_NO_FATAL_FAILURE(inclui(QStringLiteral("52998224725"), QStringLiteral("ANA PEREIRA"), QStringLiteral("1000")));
    Clica(b->BbAdd);
    ASSERT_NO_FATAL_FAILURE(inclui(QStringLiteral("39053344705"), QStringLiteral("BETO SOUZA"), QString()));
    ASSERT_EQ(itens->TotalItens(), 2) << "the new beneficiary is stored on the way to its amounts";

    Clica(b->BbDesfazer);
    EXPECT_EQ(itens->TotalItens(), 1);
    EXPECT_EQ(b->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(b->lblContador->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(b->BbNext->isEnabled());

    // With an amount typed, undo keeps the record.
    Clica(b->BbAdd);
    ASSERT_NO_FATAL_FAILURE(inclui(QStringLiteral("11144477735"), QStringLiteral("CAIO LIMA"), QStringLiteral("50")));
    Clica(b->BbDesfazer);
    EXPECT_EQ(itens->TotalItens(), 2);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// A company declarant: CNPJ and company-name captions, its legal nature, the
// person responsible before the CNPJ, and only the indicators its nature has.
TEST_F(EntradaTest, ACompanyDeclarantShowsItsNatureAndOnlyTheIndicatorsItHas)
{
    const QStringList todos = {QStringLiteral("pnlServicoNotarial"), QStringLiteral("pnlPlanoSaude"),
                               QStringLiteral("pnlFC"),              QStringLiteral("pnlDepositario"),
                               QStringLiteral("pnlRemessa"),         QStringLiteral("pnlSocioOstensivo"),
                               QStringLiteral("pnlCopa"),            QStringLiteral("pnlEspecial")};
    const struct {
        const char *cnpj;
        int natureza;
        QStringList visiveis;
    } casos[] = {
        {"11222333000181", 1, {QStringLiteral("pnlPlanoSaude"), QStringLiteral("pnlRemessa"), QStringLiteral("pnlEspecial")}},
        {"22333444000181", 0,
         {QStringLiteral("pnlPlanoSaude"), QStringLiteral("pnlFC"), QStringLiteral("pnlDepositario"),
          QStringLiteral("pnlRemessa"), QStringLiteral("pnlSocioOstensivo"), QStringLiteral("pnlCopa"),
          QStringLiteral("pnlEspecial")}},
        {"33444555000181", 3,
         {QStringLiteral("pnlPlanoSaude"), QStringLiteral("pnlFC"), QStringLiteral("pnlDepositario"),
          QStringLiteral("pnlRemessa"), QStringLiteral("pnlEspecial")}},
    };
    for (const auto &c : casos) {
        CriaEmpresa(QString::fromLatin1(c.cnpj), c.natureza);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << c.cnpj << qPrintable(dir.messages.lastText());
        TZorv *d = janela->DeclaracaoAtual();
        ASSERT_EQ(d->GetCodigoNatureza(), c.natureza);
        Ui::TFrInformacoesZorv *t = Tela();
        EXPECT_EQ(t->LbCpfCnpj->text(), QStringLiteral("CNPJ"));
        EXPECT_EQ(t->LbNome->text(), QStringLiteral("Nome empresarial"));
        EXPECT_EQ(t->DeNome->maxLength(), 150);
        EXPECT_TRUE(t->edtNatureza->isVisible());
        EXPECT_EQ(t->edtNatureza->text(), d->GetNatureza()->Descricao());
        EXPECT_FALSE(t->edtNatureza->text().isEmpty());
        EXPECT_TRUE(t->GbResponsavelCnpj->isVisible());
        EXPECT_TRUE(t->DeRespNoCnpj->isVisible());
        for (const QString &painel : todos) {
            QWidget *w = t->PnInformacoes->findChild<QWidget *>(painel);
            ASSERT_NE(w, nullptr) << qPrintable(painel);
            EXPECT_EQ(w->isVisible(), c.visiveis.contains(painel)) << c.natureza << ' ' << qPrintable(painel);
        }
        if (c.natureza == 0)
            SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("declarante_empresa"));
        janela->MiFecharDeclaracaoClick();
        ASSERT_FALSE(janela->DeclaracaoAberta());
    }

    // Rectifying: the company's notice; an empty company name: its own message.
    CriaEmpresa(QStringLiteral("44555666000181"), 1);
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    Ui::TFrInformacoesZorv *t = Tela();
    dir.messages.clear();
    t->RbSimRetificadora->click();
    Processa();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(22, QString()));
    t->RbNaoRetificadora->click();
    ASSERT_NO_FATAL_FAILURE(DigitaNomeVazio(QStringLiteral("Nome empresarial incompleto ou inválido.")));
    Digita(QStringLiteral("EMPRESA EXEMPLO LTDA"));

    // Without a legal nature no other page opens.
    Protegido([&] { janela->DeclaracaoAtual()->SetNatureza(nullptr); });
    dir.messages.clear();
    ClicaAba(1);
    TFrDeclaracao *frame = janela->Declaracao();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes());
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.shown.back().text,
              QStringLiteral("Selecione a natureza do declarante antes do preenchimento das outras fichas."));
}

// A declarant who fills in its own declaration: the responsible person's name
// is the declarant's, read-only and following it while it is typed. Another
// person's name is typed, and wiping it out with a CPF given is told.
TEST_F(EntradaTest, ADeclarantResponsibleForItselfLendsItsNameToThePerson)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    TZorv *d = janela->DeclaracaoAtual();
    t->DblcResponsavel->setFocus();
    Processa();
    dir.messages.clear();
    Digita(kCpfDeclarante);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(d->GetResponsavel()->GetNi(), kCpfDeclarante);
    EXPECT_TRUE(t->DeNomeResp->isReadOnly());
    EXPECT_EQ(t->DeNomeResp->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Foco(), t->DeDDD); // the name is passed over
    EXPECT_EQ(t->DeNomeResp->text(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(d->GetResponsavel()->Nome().Nome(), QStringLiteral("JOSE DA SILVA"));

    // The declarant's name typed: the person's follows, key by key.
    janela->Declaracao()->MostraFicha(101);
    Processa();
    ASSERT_EQ(Foco(), t->DeNome);
    QTest::keyClick(t->DeNome, Qt::Key_End);
    QTest::keyClicks(t->DeNome, QStringLiteral(" FILHO"));
    EXPECT_EQ(t->DeNomeResp->text(), QStringLiteral("JOSE DA SILVA FILHO"));
    QTest::keyClick(t->DeNome, Qt::Key_Tab);
    Processa();
    EXPECT_EQ(d->GetResponsavel()->Nome().Nome(), QStringLiteral("JOSE DA SILVA FILHO"));
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("declarante_responsavel_proprio"));

    // Another person typed over the CPF: the name is the user's to type again,
    // and Tab leads to it.
    t->DblcResponsavel->setFocus();
    Processa();
    t->DblcResponsavel->selectAll();
    QTest::keyClicks(t->DblcResponsavel, kCpfResponsavel);
    QTest::keyClick(t->DblcResponsavel, Qt::Key_Tab);
    Processa();
    EXPECT_FALSE(t->DeNomeResp->isReadOnly());
    ASSERT_EQ(Foco(), t->DeNomeResp) << qPrintable(Foco() ? Foco()->objectName() : QString()) << qPrintable(dir.messages.lastText());
    EXPECT_TRUE(t->DeNomeResp->text().isEmpty());
    Digita(QStringLiteral("MARIA RESPONSAVEL"));
    EXPECT_EQ(d->GetContribuinte()->Nome().Nome(), QStringLiteral("JOSE DA SILVA FILHO"));
    t->DeNomeResp->setFocus();
    Processa();
    dir.messages.clear();
    Digita(QString());
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Nome não informado."));
    EXPECT_EQ(Foco(), t->DeNomeResp);
}

// A new person's CPF left for the DDD with a click: the name is the clerk's
// to type, and the cursor is in it as soon as the click is over, so that the
// name typed right after lands there (nothing is posted for later).
TEST_F(EntradaTest, ANewResponsiblesNameTakesTheKeysTypedRightAfterTheClick)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    t->DblcResponsavel->setFocus();
    Processa();
    dir.messages.clear();
    QTest::keyClicks(t->DblcResponsavel, kCpfResponsavel);
    for (QWidget *w = t->DeDDD->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(t->DeDDD);
    Processa();
    QWidget *top = t->DeDDD->window();
    const QPoint ponto = t->DeDDD->mapTo(top, t->DeDDD->rect().center());
    ASSERT_TRUE(top->childAt(ponto) == t->DeDDD || t->DeDDD->isAncestorOf(top->childAt(ponto)));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, ponto);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MARIA"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Foco(), t->DeNomeResp);
    EXPECT_EQ(t->DeNomeResp->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(t->DeDDD->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))), QString());
}

// A value refused on the way (its code left pending) keeps the user on the
// declarant's screen when the focus went elsewhere; on one of the screen's
// own edits that edit holds the user itself, and from the tree the screen
// may be left.
TEST_F(EntradaTest, APendingRefusalKeepsTheUserUnlessTheFocusIsOnTheScreensOwnEdit)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    TFrInformacoesZorv *tela = janela->Declaracao()->FrInformacoesZorv();
    Ui::TFrInformacoesZorv *t = Tela();
    TErroEdit::RetiraCodigo();
    dir.messages.clear();

    t->RbNaoRetificadora->setFocus();
    Processa();
    ASSERT_EQ(Foco(), t->RbNaoRetificadora);
    TErroEdit::SetCodigo(49);
    EXPECT_FALSE(tela->PodeSair());
    // Held with a word: the refused value's message.
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Nome inválido."));
    dir.messages.clear();

    t->DeNome->setFocus();
    Processa();
    ASSERT_EQ(Foco(), t->DeNome);
    TErroEdit::SetCodigo(49);
    EXPECT_TRUE(tela->PodeSair());

    janela->Arvore()->tArvore()->setFocus();
    Processa();
    ASSERT_EQ(Foco(), janela->Arvore()->tArvore());
    TErroEdit::SetCodigo(49);
    EXPECT_TRUE(tela->PodeSair());
    TErroEdit::RetiraCodigo();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// An e-mail refused on its way out is told with the text typed; once the
// clerk mends it, the Tabs that follow through the page and out of it tell
// nothing more: the refusal no longer stands.
TEST_F(EntradaTest, AnEMailMendedAfterItsRefusalIsNotToldAgainOnTheWayOn)
{
    CriaEmpresa(QStringLiteral("44555666000181"), 1);
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    t->DblcResponsavel->setFocus();
    Processa();
    ASSERT_NO_FATAL_FAILURE(DigitaResponsavel());
    dir.messages.clear();
    Digita(QStringLiteral("maria@"));
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Correio eletrônico(e-mail) inválido: maria@."));
    ASSERT_EQ(Foco(), t->DeEmail);
    // Pending, the refusal would hold the user with the text refused.
    EXPECT_EQ(TErroEdit::Mensagem(), dir.messages.shown[0].text);

    dir.messages.clear();
    Digita(QStringLiteral("maria@exemplo.com.br"));
    for (int i = 0; i < 8; ++i)
        Tecla(Qt::Key_Tab);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(t->DeEmail->text(), QStringLiteral("maria@exemplo.com.br"));
    EXPECT_EQ(janela->DeclaracaoAtual()->GetResponsavel()->Email().Email(), QStringLiteral("maria@exemplo.com.br"));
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

// The rebuild's dialog cancelled as it is shown, before its work starts:
// the click is posted from its show, so it comes before the dialog's own
// start, whatever the machine's load and however fast the items are read.
// (Polled for, the click came after a rebuild of three items had already
// finished.)
void CancelaRecalculoAoMostrar()
{
    struct Filtro : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *dialogo = e->type() == QEvent::Show ? qobject_cast<TFoCalculaResumo *>(o) : nullptr;
            if (!dialogo)
                return false;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(dialogo->Interface()->BbCancelar, "click", Qt::QueuedConnection);
            deleteLater();
            return false;
        }
    };
    qApp->installEventFilter(new Filtro);
}

TEST_F(EntradaTest, TotalsLeftBehindAreRebuiltWhenTheSummaryIsEntered)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    dir.messages.clear();
    GravaItem(QStringLiteral("111444777"), QStringLiteral("0561"), 100000000, 10000000); // 10.000,00 and 1.000,00
    GravaItem(QStringLiteral("222333444"), QStringLiteral("0561"), 50000000, 0);
    GravaItem(QStringLiteral("111444777"), QStringLiteral("0588"), 25000000, 2500000);
    TResumo *resumo = janela->DeclaracaoAtual()->GetResumoDeclaracao();
    // Totals gone stale (an import, a rebuild cancelled earlier).
    resumo->TotalRendimento.SetTexto(QStringLiteral("1"));
    resumo->SetOk(0);

    // Cancelled: back on the declarant's page, nothing replaced.
    CancelaRecalculoAoMostrar();
    ClicaAba(2);
    TFrDeclaracao *frame = janela->Declaracao();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsInformacoes());
    EXPECT_EQ(frame->Abas()->currentIndex(), 0);
    EXPECT_EQ(resumo->Ok(), 0);
    EXPECT_EQ(resumo->TotalRendimento.GetValor(), 10000);
    // From the beneficiaries' page: back there, its tree node chosen again.
    ClicaAba(1);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsBeneficiariosZorv());
    CancelaRecalculoAoMostrar();
    ClicaAba(2);
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsBeneficiariosZorv());
    EXPECT_EQ(frame->Abas()->currentIndex(), 1);
    EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), 201);
    EXPECT_EQ(resumo->Ok(), 0);

    // Let run: every item read again, the source's row stored.
    ClicaAba(2);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    EXPECT_EQ(FoCalculaResumo(), nullptr);
    EXPECT_EQ(resumo->Ok(), 1);
    Ui::TFrResumo *r = frame->FrResumo()->Interface();
    EXPECT_EQ(r->DeTotBen->text(), QStringLiteral("3"));
    EXPECT_EQ(r->DeTotRend->text(), QStringLiteral("35.000,00"));
    EXPECT_EQ(r->DeTotIrrf->text(), QStringLiteral("2.500,00"));
    const QString arquivo = bancos::Dados(janela->DeclaracaoAtual()->Arquivo());
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TOT_REND from RESUMOS where E_FONTE_DK = 1")).asMoney(),
              350000000);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select OK from RESUMOS where E_FONTE_DK = 1")).asInt(), 1);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// A declarant administering funds: the rebuild sums each fund's items into
// the fund's own row and adds them to the declaration's totals.
TEST_F(EntradaTest, TheRebuildSumsEachFundIntoItsOwnRowAndTheTotal)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    dir.messages.clear();
    GravaItem(QStringLiteral("111444777"), QStringLiteral("0561"), 100000000, 10000000); // 10.000,00 twice
    const QString arquivo = bancos::Dados(janela->DeclaracaoAtual()->Arquivo());
    Executa(arquivo, QStringLiteral("insert into FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                                    "values (2, '2', '556667770001', 'FUNDO ALFA', 0)"));
    Executa(arquivo, QStringLiteral("insert into ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, "
                                    "E_NR_PF_PJ, VL_RENDIME_JAN, VL_RETIDO_JAN) "
                                    "values (100, 2, '3426', '1', '111444777', 500, 25)"));
    janela->DeclaracaoAtual()->SetAdministradorFC(true);
    TResumo *resumo = janela->DeclaracaoAtual()->GetResumoDeclaracao();
    resumo->TotalRendimento.SetTexto(QStringLiteral("1"));
    resumo->SetOk(0);

    ClicaAba(2);
    TFrDeclaracao *frame = janela->Declaracao();
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(resumo->Ok(), 1);
    Ui::TFrResumo *r = frame->FrResumo()->Interface();
    EXPECT_EQ(r->DeTotRend->text(), QStringLiteral("20.500,00"));
    EXPECT_EQ(r->DeTotIrrf->text(), QStringLiteral("2.025,00"));
    const QString fundo = QStringLiteral(" from RESUMOS where E_FONTE_DK = 2");
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TOT_REND") + fundo).asMoney(), 5000000);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TOT_IRRF") + fundo).asMoney(), 250000);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TOT_BENEF") + fundo).asInt(), 1);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select OK") + fundo).asInt(), 1);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TOT_REND from RESUMOS where E_FONTE_DK = 1")).asMoney(),
              200000000);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// The writing group of the summary: a declaration never written shows no date
// and no calendar button; once written, the date of its last writing and the
// number of volumes.
TEST_F(EntradaTest, TheSummaryTellsWhenTheDeclarationWasLastWritten)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    TFrDeclaracao *frame = janela->Declaracao();
    Ui::TFrResumo *r = frame->FrResumo()->Interface();
    ClicaAba(2);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    EXPECT_FALSE(r->DtpDataGera->ShowButton());
    EXPECT_FALSE(r->DtpDataGera->text().contains(QRegularExpression(QStringLiteral("[0-9]"))))
        << qPrintable(r->DtpDataGera->text());
    EXPECT_EQ(r->DeQtdVolumes->text(), QStringLiteral("0"));

    TZorv *d = janela->DeclaracaoAtual();
    d->SetDataGeracao(datetimevalue::fromDate(QDate(2014, 3, 20)));
    d->SetNumeroDisquetes(2);
    ClicaAba(0);
    ClicaAba(2);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    EXPECT_TRUE(r->DtpDataGera->ShowButton());
    EXPECT_EQ(r->DtpDataGera->text(), QStringLiteral("20/03/2014"));
    EXPECT_EQ(r->DeQtdVolumes->text(), QStringLiteral("2"));
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("resumo_gravado"));
}

// The writing date is the date of the last writing: keys, the arrows and the
// calendar of its button change nothing, and it looks like the read-only
// totals beside it.
TEST_F(EntradaTest, TheWritingDateOfTheSummaryIsReadOnly)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    TFrDeclaracao *frame = janela->Declaracao();
    Ui::TFrResumo *r = frame->FrResumo()->Interface();
    janela->DeclaracaoAtual()->SetDataGeracao(datetimevalue::fromDate(QDate(2014, 3, 20)));
    ClicaAba(2);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    ASSERT_EQ(r->DtpDataGera->text(), QStringLiteral("20/03/2014"));
    EXPECT_TRUE(r->DtpDataGera->isReadOnly());
    EXPECT_EQ(r->DtpDataGera->focusPolicy(), r->DeTotBen->focusPolicy());
    r->DtpDataGera->setFocus(Qt::OtherFocusReason);
    Processa();
    for (Qt::Key tecla : {Qt::Key_Home, Qt::Key_0, Qt::Key_1, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete,
                          Qt::Key_Backspace, Qt::Key_Space})
        QTest::keyClick(r->DtpDataGera, tecla);
    QTest::keyClicks(r->DtpDataGera, QStringLiteral("01012020"));
    Processa();
    EXPECT_EQ(r->DtpDataGera->text(), QStringLiteral("20/03/2014"));
    // Its background is the read-only totals' own.
    const QImage data = r->DtpDataGera->grab().toImage();
    const QImage total = r->DeTotBen->grab().toImage();
    EXPECT_EQ(data.pixelColor(4, data.height() / 2).name(), total.pixelColor(4, total.height() / 2).name());
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("resumo_data_gravacao"));
}

TEST_F(EntradaTest, TheDetailedSummaryShowsOneRowPerSourceWhenFundsAreOn)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    dir.messages.clear();
    GravaItem(QStringLiteral("111444777"), QStringLiteral("0561"), 100000000, 10000000);
    GravaItem(QStringLiteral("222333444"), QStringLiteral("0588"), 12345600, 0);
    TFrDeclaracao *frame = janela->Declaracao();
    TFrResumo *tela = frame->FrResumo();
    Ui::TFrResumo *r = tela->Interface();

    // The declarant's own source alone: no page to tell sources apart.
    ClicaAba(2);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    EXPECT_FALSE(r->PgResumo->isTabVisible(1));
    EXPECT_FALSE(r->PgResumo->tabBar()->isVisible());

    frame->HabilitaFundos(true);
    ClicaAba(0);
    ClicaAba(2);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    EXPECT_EQ(r->PgResumo->currentWidget(), r->TsGeral);
    EXPECT_TRUE(r->PgResumo->isTabVisible(1));
    EXPECT_TRUE(r->PgResumo->tabBar()->isVisible());
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("resumo_geral_fundos"));
    QTest::mouseClick(r->PgResumo->tabBar(), Qt::LeftButton, {}, r->PgResumo->tabBar()->tabRect(1).center());
    Processa();
    ASSERT_EQ(r->PgResumo->currentWidget(), r->TsDiscriminado);
    QTableWidget *grade = r->DbgDiscriminado;
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(CelulaDiscriminado("TIPO_FONTE"), QStringLiteral("Adm"));
    EXPECT_EQ(CelulaDiscriminado("CPF_CNPJ"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(CelulaDiscriminado("TOT_BENEF"), QStringLiteral("2"));
    EXPECT_EQ(CelulaDiscriminado("TOT_REND"), QStringLiteral("22.469,12"));
    EXPECT_EQ(CelulaDiscriminado("TOT_IRRF"), QStringLiteral("2.000,00"));
    EXPECT_EQ(CelulaDiscriminado("NM_NM_EMPR"), QStringLiteral("JOSE DA SILVA"));
    // Calendar year 2013: the source column in two title lines; no court values, no court columns.
    const int fonte = TFrResumo::ColunaDiscriminado(QStringLiteral("CPF_CNPJ"));
    EXPECT_EQ(grade->horizontalHeaderItem(fonte)->text(), QStringLiteral("Fonte Pagadora/\nNº do Processo"));
    for (const char *campo : {"TOT_ANO_ATU", "TOT_ANO_ANT", "TOT_REND_SUBJUD", "TOT_DED_SUBJUD", "TOT_IRRF_SUBJUD",
                              "TOT_DEP_SUBJUD"})
        EXPECT_TRUE(grade->isColumnHidden(TFrResumo::ColunaDiscriminado(QString::fromLatin1(campo)))) << campo;
    EXPECT_FALSE(grade->isColumnHidden(TFrResumo::ColunaDiscriminado(QStringLiteral("TOT_REND"))));
    // Amounts are carried by dragging; the count and the texts are not.
    EXPECT_EQ(tela->TextoArrasto(0, TFrResumo::ColunaDiscriminado(QStringLiteral("TOT_REND"))), QStringLiteral("22469,12"));
    EXPECT_EQ(tela->TextoArrasto(0, TFrResumo::ColunaDiscriminado(QStringLiteral("TOT_BENEF"))), QString());
    EXPECT_EQ(tela->TextoArrasto(0, TFrResumo::ColunaDiscriminado(QStringLiteral("NM_NM_EMPR"))), QString());
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("resumo_discriminado"));

    // The sources read follow the pages on.
    const struct {
        bool fundos, processos;
        const char *sql;
    } casos[] = {
        {false, false, "select * from BUSCA_RESUMOS\nwhere ((IN_TIPO = 0) and (FONTE_DK = 1))\norder by FONTE_DK"},
        {true, false, "select * from BUSCA_RESUMOS\nwhere IN_TIPO = 0\norder by FONTE_DK"},
        {false, true, "select * from BUSCA_RESUMOS\nwhere ((IN_TIPO = 0) and (FONTE_DK = 1))\nor IN_TIPO = 1\norder by FONTE_DK"},
        {true, true, "select * from BUSCA_RESUMOS\nwhere IN_TIPO = 0\nor IN_TIPO = 1\norder by FONTE_DK"},
    };
    for (const auto &c : casos) {
        tela->Fundos = c.fundos;
        tela->Processos = c.processos;
        EXPECT_EQ(tela->ConsultaDiscriminado(), QString::fromLatin1(c.sql));
    }
    frame->HabilitaFundos(false);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST_F(EntradaTest, TheResponsibleCpfComesFromTheListOfPeopleStoredBefore)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Executa(bancos::Dados(QStringLiteral("Zorv.FDB")),
            QStringLiteral("insert into RESPONSAVEIS (NR_PF, NM_RESP, ED_DDD, ED_TELEFONE, ED_RAMAL, ED_FAX, ED_EMAIL) "
                           "values ('111444777', 'ANA CONTADORA', '61', '32221111', '5', '32229999', 'ana@exemplo.com.br')"));
    Executa(bancos::Dados(QStringLiteral("Zorv.FDB")),
            QStringLiteral("insert into RESPONSAVEIS (NR_PF, NM_RESP) values ('222333444', 'BETO AUXILIAR')"));
    janela->MiFecharDeclaracaoClick();
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    TuxDBLookupCombo *cpf = t->DblcResponsavel;
    EXPECT_TRUE(cpf->ShowButton());
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("responsavel_vazio"));

    // Letters are not typed; a pasted text with letters empties the field.
    cpf->setFocus();
    Processa();
    QTest::keyClicks(cpf, QStringLiteral("1a1b"));
    EXPECT_EQ(cpf->text(), QStringLiteral("11"));
    cpf->selectAll();
    cpf->insert(QStringLiteral("111.abc"));
    EXPECT_EQ(cpf->text(), QString());
    // No more than the 11 digits of a CPF.
    QTest::keyClicks(cpf, QStringLiteral("1114447773599"));
    EXPECT_EQ(cpf->text(), QStringLiteral("11144477735"));
    cpf->selectAll();
    QTest::keyClick(cpf, Qt::Key_Backspace);

    // A CPF of the list: the person's data come from its row.
    dir.messages.clear();
    Digita(QStringLiteral("11144477735"));
    EXPECT_EQ(Foco(), t->DeNomeResp);
    EXPECT_EQ(cpf->text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(t->DeNomeResp->text(), QStringLiteral("ANA CONTADORA"));
    EXPECT_EQ(t->DeDDD->text(), QStringLiteral("(61)"));
    EXPECT_EQ(t->DeTelefone->text(), QStringLiteral("3222-1111"));
    EXPECT_EQ(t->DeRamal->text(), QStringLiteral("5"));
    EXPECT_EQ(t->DeFax->text(), QStringLiteral("3222-9999"));
    EXPECT_EQ(t->DeEmail->text(), QStringLiteral("ana@exemplo.com.br"));
    EXPECT_EQ(janela->DeclaracaoAtual()->GetResponsavel()->Fax().DDD().GetTexto(), QStringLiteral("61"));

    // Chosen in the list with the keys: the other person, and Enter goes on to the name.
    cpf->setFocus();
    Processa();
    QTest::keyClick(cpf, Qt::Key_F4);
    ASSERT_TRUE(cpf->IsDroppedDown());
    SalvaTela(cpf->PopupGrid(), QStringLiteral("entrada"), QStringLiteral("responsavel_lista"));
    QTest::keyClick(cpf, Qt::Key_Down);
    QTest::keyClick(cpf, Qt::Key_Return);
    Processa();
    EXPECT_FALSE(cpf->IsDroppedDown());
    EXPECT_EQ(Foco(), t->DeNomeResp);
    EXPECT_EQ(cpf->text(), QStringLiteral("222.333.444-05"));
    EXPECT_EQ(t->DeNomeResp->text(), QStringLiteral("BETO AUXILIAR"));
    EXPECT_EQ(t->DeEmail->text(), QString());
    EXPECT_EQ(janela->DeclaracaoAtual()->GetResponsavel()->GetNi(), QStringLiteral("22233344405"));

    // Wiping the CPF out clears the person at once; the person's fields wait
    // for a CPF, so the focus stays on it.
    cpf->setFocus();
    Processa();
    cpf->selectAll();
    QTest::keyClick(cpf, Qt::Key_Backspace);
    Processa();
    EXPECT_EQ(Foco(), cpf);
    EXPECT_TRUE(janela->DeclaracaoAtual()->GetResponsavel()->GetNi().isEmpty());
    EXPECT_EQ(t->DeNomeResp->text(), QString());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST_F(EntradaTest, AnEventDateTypedInAnotherYearTakesTheCalendarYear)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    janela->DeclaracaoAtual()->SetSituacaoEspecial(true);
    janela->MiFecharDeclaracaoClick();
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    ASSERT_TRUE(t->EdDataEvento->isVisible());
    TZorv *d = janela->DeclaracaoAtual();
    const QString ano = d->GetAnoCalendario();
    // Typed, the answer to the question of a month before December, what the
    // declaration keeps.
    const struct {
        const char *digitado;
        int resposta;
        QString mostrado, guardado;
        const char *mes; // the month the question names, none for December
    } casos[] = {
        {"31122010", MessageService::Yes, QStringLiteral("31/12/") + ano, QStringLiteral("31/12/") + ano, nullptr},
        {"15032010", MessageService::No, QStringLiteral("31/12/") + ano, QStringLiteral("31/12/") + ano, "março"},
        {"15032010", MessageService::Yes, QStringLiteral("15/03/") + ano, QStringLiteral("15/03/") + ano, "março"},
    };
    for (const auto &c : casos) {
        t->EdDataEvento->setFocus();
        Processa();
        QTest::keyClick(t->EdDataEvento, Qt::Key_Home);
        QTest::keyClicks(t->EdDataEvento, QString::fromLatin1(c.digitado));
        Processa();
        dir.messages.clear();
        dir.messages.answers = {c.resposta};
        QTest::keyClick(t->EdDataEvento, Qt::Key_Tab);
        Processa();
        if (c.mes) {
            ASSERT_EQ(dir.messages.shown.size(), 1u) << c.digitado;
            EXPECT_EQ(dir.messages.shown[0].text,
                      QStringLiteral("Todos os valores posteriores ao mês %1 serão excluídos. Deseja continuar?")
                          .arg(QString::fromUtf8(c.mes)));
        } else {
            EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        }
        EXPECT_EQ(t->EdDataEvento->text(), c.mostrado) << c.digitado;
        EXPECT_EQ(d->GetDataEvento(), c.guardado) << c.digitado;
    }
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("declarante_situacao_especial"));

    // A date of another year chosen without typing (the calendar) is refused
    // on leaving: its message, the date held before back, the focus kept.
    t->EdDataEvento->setFocus();
    Processa();
    t->EdDataEvento->StoreDateTime(datetimevalue::fromDate(QDate(ano.toInt() + 1, 2, 10)));
    Processa();
    dir.messages.clear();
    QTest::keyClick(t->EdDataEvento, Qt::Key_Tab);
    Processa();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("Data do evento fora do ano-calendário."));
    EXPECT_EQ(d->GetDataEvento(), QStringLiteral("15/03/") + ano);
    EXPECT_EQ(t->EdDataEvento->text(), QStringLiteral("15/03/") + ano);
    EXPECT_EQ(Foco(), t->EdDataEvento);

    // An impossible date (31/02) is refused with the date message, not moved
    // to 28/02 with the question that empties the later months: the date
    // held before comes back and the focus stays.
    t->EdDataEvento->setFocus();
    Processa();
    QTest::keyClick(t->EdDataEvento, Qt::Key_Home);
    QTest::keyClicks(t->EdDataEvento, QStringLiteral("3102") + ano);
    Processa();
    dir.messages.clear();
    QTest::keyClick(t->EdDataEvento, Qt::Key_Tab);
    Processa();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text, TErro::FormataMensagem(251, QStringLiteral("31/02/") + ano));
    EXPECT_EQ(d->GetDataEvento(), QStringLiteral("15/03/") + ano);
    EXPECT_EQ(t->EdDataEvento->text(), QStringLiteral("15/03/") + ano);
    EXPECT_EQ(Foco(), t->EdDataEvento);
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("declarante_data_impossivel"));

    // Enter goes on from the event type to its date, Ctrl+B goes back.
    t->CbTipoEvento->setFocus();
    Processa();
    QTest::keyClick(t->CbTipoEvento, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Foco(), t->EdDataEvento);
    QTest::keyClick(t->EdDataEvento, Qt::Key_B, Qt::ControlModifier);
    Processa();
    EXPECT_EQ(Foco(), t->CbTipoEvento);
}

TEST_F(EntradaTest, ADeclarationWithStaleTotalsIsRebuiltWhenOpened)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    GravaItem(QStringLiteral("111444777"), QStringLiteral("0561"), 100000000, 10000000);
    GravaItem(QStringLiteral("222333444"), QStringLiteral("0588"), 20000000, 0);
    const QString arquivo = bancos::Dados(janela->DeclaracaoAtual()->Arquivo());
    janela->MiFecharDeclaracaoClick();
    // As an import leaves them: totals not kept, marked so.
    Executa(arquivo, QStringLiteral("update RESUMOS set TOT_BENEF = 0, TOT_REND = 0, TOT_IRRF = 0, OK = 0"));
    bool viuRecalculo = false;
    QuandoAbrir<TFoCalculaResumo>([&viuRecalculo](TFoCalculaResumo *) { viuRecalculo = true; });
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    EXPECT_TRUE(viuRecalculo);
    EXPECT_EQ(janela->DeclaracaoAtual()->GetResumoDeclaracao()->Ok(), 1);
    ClicaAba(2);
    Ui::TFrResumo *r = janela->Declaracao()->FrResumo()->Interface();
    EXPECT_EQ(r->DeTotBen->text(), QStringLiteral("2"));
    EXPECT_EQ(r->DeTotRend->text(), QStringLiteral("24.000,00"));
    EXPECT_EQ(r->DeTotIrrf->text(), QStringLiteral("2.000,00"));
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select OK from RESUMOS where E_FONTE_DK = 1")).asInt(), 1);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TOT_BENEF from RESUMOS where E_FONTE_DK = 1")).asInt(), 2);
}

// The whole road of a new user: a declaration created, the declarant and the
// person responsible typed, three beneficiaries with monthly amounts under two
// revenue codes, closed and opened again; everything typed is back on every
// screen and in the databases, and the summary adds it up.
TEST_F(EntradaTest, TheMainRoadOfDataEntry)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    TFrDeclaracao *frame = janela->Declaracao();

    // The declarant.
    janela->Declaracao()->MostraFicha(101);
    Processa();
    ASSERT_EQ(Foco(), t->DeNome);
    Digita(QStringLiteral("JOSE DA SILVA SAURO"));

    // The person responsible: a refused CPF first.
    ASSERT_NO_FATAL_FAILURE(DigitaCpfRecusado(QStringLiteral("11144477700")));
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(DigitaResponsavel());
    Digita(QStringLiteral("maria@exemplo.com.br"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("estrada_declarante"));

    // The beneficiaries, by the tab of their page.
    ClicaAba(1);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsBeneficiariosZorv()) << qPrintable(dir.messages.lastText());
    TFrBeneficiarios *beneficiarios = frame->FrBeneficiariosZorv();
    Ui::TFrBeneficiarios *b = beneficiarios->Interface();
    const struct {
        QString cpf, nome, codigo, janeiro, fevereiro;
        int janeiroCentavos, fevereiroCentavos;
    } pessoas[] = {
        {QStringLiteral("52998224725"), QStringLiteral("ANA PEREIRA"), QStringLiteral("0561"), QStringLiteral("1000"),
         QStringLiteral("2000,5"), 100000, 200050},
        {QStringLiteral("39053344705"), QStringLiteral("BETO SOUZA"), QStringLiteral("0588"), QStringLiteral("300"),
         QStringLiteral("400"), 30000, 40000},
        {QStringLiteral("11144477735"), QStringLiteral("CAIO LIMA"), QStringLiteral("0561"), QStringLiteral("50"),
         QStringLiteral("60"), 5000, 6000},
    };
    // A number refused on the way: told, emptied, the focus kept.
    ASSERT_EQ(Foco(), b->DeCpfCnpjBenef);
    dir.messages.clear();
    Digita(kCpfDeclarante);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text,
              QStringLiteral("O declarante não pode ser beneficiário dele mesmo: 12345678909."));
    EXPECT_EQ(Foco(), b->DeCpfCnpjBenef);
    EXPECT_TRUE(b->DeCpfCnpjBenef->text().isEmpty());
    dir.messages.clear();
    for (std::size_t i = 0; i < std::size(pessoas); ++i) {
        const auto &p = pessoas[i];
        if (i > 0)
            Clica(b->BbAdd);
        ASSERT_EQ(Foco(), b->DeCpfCnpjBenef) << i;
        Digita(p.cpf);
        ASSERT_EQ(Foco(), b->DeNomeBenef) << qPrintable(dir.messages.lastText());
        Digita(p.nome);
        ASSERT_EQ(Foco(), b->DblcCodRet) << qPrintable(dir.messages.lastText());
        Digita(p.codigo);
        ASSERT_EQ(Foco(), b->DgrRendimentosDeducoes) << qPrintable(dir.messages.lastText());
        b->DgrRendimentosDeducoes->SelecionaCelula(1, 1);
        DigitaGrade(p.janeiro);
        Tecla(Qt::Key_Down);
        DigitaGrade(p.fevereiro);
        Tecla(Qt::Key_Return);
        EXPECT_EQ(b->lblContador->text(), QStringLiteral("%1/%1").arg(i + 1));
    }
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("estrada_beneficiarios"));

    // The summary follows what was typed.
    ClicaAba(2);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo()) << qPrintable(dir.messages.lastText());
    Ui::TFrResumo *r = frame->FrResumo()->Interface();
    EXPECT_EQ(r->DeTotBen->text(), QStringLiteral("3"));
    EXPECT_EQ(r->DeTotRend->text(), QStringLiteral("3.810,50"));
    EXPECT_EQ(r->uxDBGrid2->rowCount(), 2); // 0561 and 0588

    // Closed and opened again.
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    const QString comum = bancos::Dados(QStringLiteral("Zorv.FDB"));
    EXPECT_EQ(bancos::Le(comum, QStringLiteral("select NM_NM_EMPR from ZORVS where NR_PF_PJ = '123456789'")).asString(),
              QStringLiteral("JOSE DA SILVA SAURO"));
    EXPECT_EQ(bancos::Le(comum, QStringLiteral("select NM_RESP from RESPONSAVEIS where NR_PF = '111444777'")).asString(),
              QStringLiteral("MARIA RESPONSAVEL"));
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    ConfereDeclaranteReaberto();
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("estrada_declarante_reaberto"));

    ClicaAba(1);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsBeneficiariosZorv());
    b = frame->FrBeneficiariosZorv()->Interface();
    Clica(b->BbFirst);
    for (std::size_t i = 0; i < std::size(pessoas); ++i) {
        const auto &p = pessoas[i];
        if (i > 0)
            Clica(b->BbNext);
        EXPECT_EQ(b->lblContador->text(), QStringLiteral("%1/3").arg(i + 1));
        EXPECT_EQ(frame->FrBeneficiariosZorv()->Item->Beneficiario().GetNi(), p.cpf);
        EXPECT_EQ(b->DeNomeBenef->text(), p.nome);
        EXPECT_EQ(b->DblcCodRet->text(), p.codigo);
        EXPECT_EQ(b->DgrRendimentosDeducoes->GetCelula(1, 1),
                  MoneyParaTexto(Money(p.janeiroCentavos) * 100, 2, true));
        EXPECT_EQ(b->DgrRendimentosDeducoes->GetCelula(1, 2),
                  MoneyParaTexto(Money(p.fevereiroCentavos) * 100, 2, true));
    }
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("estrada_beneficiarios_reaberto"));

    // The summary, both pages: the whole declaration, then by paying source as
    // a declarant administering funds sees it.
    ClicaAba(2);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsResumo());
    r = frame->FrResumo()->Interface();
    EXPECT_EQ(r->DeTotBen->text(), QStringLiteral("3"));
    EXPECT_EQ(r->DeTotRend->text(), QStringLiteral("3.810,50"));
    EXPECT_EQ(r->DeTotDed->text(), QStringLiteral("0,00"));
    EXPECT_EQ(r->DeTotIrrf->text(), QStringLiteral("0,00"));
    ASSERT_EQ(r->uxDBGrid2->rowCount(), 2);
    EXPECT_EQ(r->uxDBGrid2->item(0, 0)->text(), QStringLiteral("0561"));
    EXPECT_EQ(r->uxDBGrid2->item(1, 0)->text(), QStringLiteral("0588"));
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("estrada_resumo"));
    frame->HabilitaFundos(true);
    ClicaAba(0);
    ClicaAba(2);
    r->PgResumo->setCurrentWidget(r->TsDiscriminado);
    Processa();
    QTableWidget *grade = r->DbgDiscriminado;
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(CelulaDiscriminado("CPF_CNPJ"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(CelulaDiscriminado("TOT_BENEF"), QStringLiteral("3"));
    EXPECT_EQ(CelulaDiscriminado("TOT_REND"), QStringLiteral("3.810,50"));
    EXPECT_EQ(CelulaDiscriminado("NM_NM_EMPR"), QStringLiteral("JOSE DA SILVA SAURO"));
    SalvaTela(janela.get(), QStringLiteral("entrada"), QStringLiteral("estrada_resumo_discriminado"));
    frame->HabilitaFundos(false);

    // What the declaration file holds, read through a connection of the test's own.
    const QString arquivo = bancos::Dados(janela->DeclaracaoAtual()->Arquivo());
    janela->MiFecharDeclaracaoClick();
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select count(*) from ZORV_ITENS")).asInt(), 3);
    for (const auto &p : pessoas) {
        const QString onde = QStringLiteral(" from ZORV_ITENS where E_NR_PF_PJ = '%1'").arg(p.cpf.left(9));
        EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TRIB_TRIBU") + onde).asString(), p.codigo);
        EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_JAN * 100 as integer)") + onde).asInt(),
                  p.janeiroCentavos);
        EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_FEV * 100 as integer)") + onde).asInt(),
                  p.fevereiroCentavos);
    }
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TOT_BENEF from RESUMOS where E_FONTE_DK = 1")).asInt(), 3);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select cast(TOT_REND * 100 as integer) from RESUMOS where E_FONTE_DK = 1"))
                  .asInt(),
              381050);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST_F(EntradaTest, TheWholeSummaryOfFundsAndProcessesAddsUpEverySource)
{
    CriaDeclaracao();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    GravaItem(QStringLiteral("111444777"), QStringLiteral("0561"), 100000000, 10000000);
    const QString arquivo = bancos::Dados(janela->DeclaracaoAtual()->Arquivo());
    // A fund of the declaration with its own summary row.
    Executa(arquivo, QStringLiteral("insert into FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                                    "values (2, '2', '112223330001', 'FUNDO UM', 0)"));
    Executa(arquivo, QStringLiteral("insert into RESUMOS (E_FONTE_DK, TOT_BENEF, TOT_REND, TOT_IRRF, TOT_ANO_ATU, OK) "
                                    "values (2, 4, 1500.25, 100, 30, 1)"));
    TResumo *total = janela->DeclaracaoAtual()->GetResumoDeclaracao();
    total->Zera();
    SomaResumosDasFontes(janela->DeclaracaoAtual());
    EXPECT_EQ(total->TotalBeneficiarios.GetValor(), 5 * 10000);
    EXPECT_EQ(total->TotalRendimento.GetValor(), Money(215002500)); // 20.000,00 + 1.500,25
    EXPECT_EQ(total->TotalIrrf.GetValor(), Money(21000000));
    EXPECT_EQ(total->TotalAnoAtual.GetValor(), Money(300000));
    EXPECT_EQ(total->Ok(), 1);
    // One source not kept current: the sum is not current either.
    Executa(arquivo, QStringLiteral("update RESUMOS set OK = 0 where E_FONTE_DK = 2"));
    SomaResumosDasFontes(janela->DeclaracaoAtual());
    EXPECT_EQ(total->Ok(), 0);
}

// Alt+Down, Alt+Up and F4 open and close a list; on a plain edit there is
// none, and the keys neither leave the field nor run its exit check: a
// half-typed CNPJ of the responsible company stays as typed, with the focus,
// and nothing is told.
TEST_F(EntradaTest, AltDownOnAPlainEditNeitherLeavesNorChecksIt)
{
    CriaEmpresa(QStringLiteral("44555666000181"), 1);
    ASSERT_TRUE(janela->DeclaracaoAberta());
    Ui::TFrInformacoesZorv *t = Tela();
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
    };
    for (const Caso c : {Caso{Qt::Key_Down, Qt::AltModifier}, Caso{Qt::Key_Up, Qt::AltModifier}, Caso{Qt::Key_F4, Qt::NoModifier}}) {
        t->DeRespNoCnpj->setFocus();
        Processa();
        ASSERT_EQ(Foco(), t->DeRespNoCnpj);
        t->DeRespNoCnpj->clear();
        dir.messages.clear();
        QTest::keyClicks(t->DeRespNoCnpj, QStringLiteral("123"));
        QTest::keyClick(Foco(), c.tecla, c.mods);
        Processa();
        EXPECT_EQ(Foco(), t->DeRespNoCnpj) << c.tecla;
        EXPECT_EQ(t->DeRespNoCnpj->text(), QStringLiteral("123")) << c.tecla;
        EXPECT_TRUE(dir.messages.shown.empty()) << c.tecla << ": " << qPrintable(dir.messages.lastText());
    }
}

} // namespace
