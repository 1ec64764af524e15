// The accumulated-income screens of both kinds, reached from the tree on a
// new declaration: items typed with a lawyer and monthly values, refused by
// the item check with the focus on the field to mend, an untouched new item
// that writes nothing, navigation, undo and delete, and everything found
// again after reopening.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "entry/FDeclaracao.h"
#include "entry/FPesquisarRra.h"
#include "entry/FRra.h"
#include "model/Util.h"
#include "model/qmtRra.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvGridMeses.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPesquisarRra.h"
#include "ui_FRra.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

const QString kEscritorio = QStringLiteral("11444777000161");

class RraTest : public shellteste::JanelaPrincipalTeste {
protected:
    void CriaDeclaracao(bool pessoa = true)
    {
        AbreNovaDeclaracao({1180, 860}, pessoa);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    }

    TfrmRra *Tela(int tipo = 1) const
    {
        TFrDeclaracao *f = janela->Declaracao();
        return tipo == 1 ? f->FormRraDeclarante() : f->FormRraJustica();
    }
    Ui::TfrmRra *ui(int tipo = 1) const { return Tela(tipo)->Interface(); }

    // Beneficiary, nature, process and lawyer typed field after field, then
    // the income of January in the grid.
    void DigitaItem(int tipo, const QString &cpf, const QString &nome, const QString &natureza,
                    const QString &processo, const QString &advogado, const QString &nomeAdvogado,
                    const QString &janeiro)
    {
        ASSERT_EQ(Foco(), ui(tipo)->edtCpfBeneficiario);
        Digita(cpf);
        ASSERT_EQ(Foco(), ui(tipo)->edtNomeBeneficiario) << qPrintable(dir.messages.lastText());
        Digita(nome);
        ASSERT_EQ(Foco(), ui(tipo)->edtNaturezaRra) << qPrintable(dir.messages.lastText());
        Digita(natureza);
        ASSERT_EQ(Foco(), ui(tipo)->edtNrProcesso) << qPrintable(dir.messages.lastText());
        Digita(processo);
        ASSERT_EQ(Foco(), ui(tipo)->edtNIAdvogado) << qPrintable(dir.messages.lastText());
        Digita(advogado);
        ASSERT_EQ(Foco(), ui(tipo)->edtNomeAdvogado) << qPrintable(dir.messages.lastText());
        Digita(nomeAdvogado);
        ui(tipo)->ZorvGridRra1->setFocus();
        Processa();
        ui(tipo)->ZorvGridRra1->SelecionaCelula(1, 1);
        DigitaGrade(janeiro);
        Tecla(Qt::Key_Return);
    }
};

TEST_F(RraTest, ItemsOfTheDeclarantAreTypedStoredAndFoundAgain)
{
    CriaDeclaracao();
    TFrDeclaracao *frame = janela->Declaracao();
    AbreNo(150);
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->tsRraDeclarante());
    EXPECT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(ui()->btnPrimeiroBeneficiarioAtivo->isEnabled());
    EXPECT_FALSE(ui()->btnExcluiBeneficiario->isEnabled());
    EXPECT_FALSE(ui()->btnPesquisaBeneficiario->isEnabled());
    // A person declarant never sees the serious-illness data.
    EXPECT_FALSE(ui()->pnlMolestia->isVisible());
    EXPECT_FALSE(ui()->chkMolestia->isVisible());
    EXPECT_EQ(ui()->lblNrProcesso->text(), QStringLiteral("Número do processo/requerimento"));
    SalvaTela(janela.get(), QStringLiteral("rra"), QStringLiteral("declarante_vazio"));

    dir.messages.clear();
    DigitaItem(1, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("DIFERENCAS SALARIAIS"),
               QStringLiteral("00012342013"), kEscritorio, QStringLiteral("ESCRITORIO UM"), QStringLiteral("1500"));
    EXPECT_TRUE(ui()->btnExcluiAdvogado->isEnabled());
    SalvaTela(janela.get(), QStringLiteral("rra"), QStringLiteral("declarante_preenchido"));
    Clica(ui()->btnIncluiBeneficiario);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(ui()->edtCpfBeneficiario->text().isEmpty());

    DigitaItem(1, kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("HORAS EXTRAS"), QString(), QString(),
               QString(), QStringLiteral("300"));
    Clica(ui()->btnPrimeiroBeneficiarioAtivo);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->edtNomeBeneficiario->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->edtNomeAdvogado->text(), QStringLiteral("ESCRITORIO UM"));
    Clica(ui()->btnUltimoBeneficiarioAtivo);
    EXPECT_EQ(ui()->edtNomeBeneficiario->text(), QStringLiteral("BETO SOUZA"));
    EXPECT_FALSE(ui()->btnExcluiAdvogado->isEnabled());

    // Undo puts back what was stored.
    ui()->edtNaturezaRra->setFocus();
    Processa();
    Digita(QStringLiteral("OUTRA NATUREZA"));
    Clica(ui()->btnDesfazBeneficiario);
    EXPECT_EQ(ui()->edtNaturezaRra->text(), QStringLiteral("HORAS EXTRAS"));

    // Closed and reopened: both items as typed.
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    const QString arquivo = ArquivoDeclaracao();
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select count(*) from RRA_ITEM where IN_TIPO_RRA = 1")).asInt(), 2);
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select NATUREZA from RRA_ITEM where NR_PF_PJ = '%1'")
                                      .arg(kBeto.left(9)))
                  .asString()
                  .trimmed(),
              QStringLiteral("HORAS EXTRAS"));
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    AbreNo(150);
    // It opens on a new item after the stored ones.
    EXPECT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("3/3"));
    EXPECT_TRUE(ui()->edtCpfBeneficiario->text().isEmpty());
    Clica(ui()->btnPrimeiroBeneficiarioAtivo);
    EXPECT_EQ(ui()->edtNomeBeneficiario->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->edtNaturezaRra->text(), QStringLiteral("DIFERENCAS SALARIAIS"));
    EXPECT_EQ(ui()->edtNrProcesso->text(), QStringLiteral("00012342013"));
    EXPECT_EQ(ui()->edtNomeAdvogado->text(), QStringLiteral("ESCRITORIO UM"));
    EXPECT_EQ(Tela()->Rra()->Valores()->Rendimento(1)->GetValor(), 15000000);

    // Delete after the confirmation.
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->btnExcluiBeneficiario);
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_TRUE(dir.messages.lastText().contains(QStringLiteral("1889"))) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("1/1"));
    EXPECT_EQ(ui()->edtNomeBeneficiario->text(), QStringLiteral("BETO SOUZA"));
}

TEST_F(RraTest, RefusedItemKeepsTheFocusOnTheFieldAndAnUntouchedItemWritesNothing)
{
    CriaDeclaracao(false);
    AbreNo(150);
    // A company declarant has the serious-illness data.
    EXPECT_TRUE(ui()->pnlMolestia->isVisible());
    EXPECT_FALSE(ui()->cmbDataMolestia->isEnabled());

    // Leaving an untouched new item: nothing written, no message, may leave.
    dir.messages.clear();
    ui()->edtCpfBeneficiario->setFocus();
    Processa();
    Clica(ui()->btnIncluiBeneficiario);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_TRUE(Tela()->PodeSair());
    EXPECT_EQ(Tela()->Rra()->Id(), 0);

    // A beneficiary without a name: the check refuses it on leaving the panel
    // and puts the focus on the name.
    ui()->edtCpfBeneficiario->setFocus();
    Processa();
    Digita(kCaio);
    ui()->ZorvGridRra1->setFocus();
    Processa();
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(Foco(), ui()->edtNomeBeneficiario);
    EXPECT_FALSE(Tela()->PodeSair());
    EXPECT_FALSE(janela->Declaracao()->PodeSair());
    EXPECT_EQ(Tela()->Rra()->Id(), 0);
    SalvaTela(janela.get(), QStringLiteral("rra"), QStringLiteral("declarante_recusado"));

    // Mended, it is written.
    dir.messages.clear();
    Digita(QStringLiteral("CAIO LIMA"));
    ui()->edtNaturezaRra->setFocus();
    Processa();
    Digita(QStringLiteral("DIFERENCAS SALARIAIS"));
    ui()->chkMolestia->setFocus();
    QTest::mouseClick(ui()->chkMolestia, Qt::LeftButton);
    Processa();
    EXPECT_TRUE(ui()->cmbDataMolestia->isEnabled());
    ui()->ZorvGridRra1->setFocus();
    Processa();
    ui()->ZorvGridRra1->SelecionaCelula(1, 1);
    DigitaGrade(QStringLiteral("100"));
    Tecla(Qt::Key_Return);
    Clica(ui()->btnIncluiBeneficiario);
    EXPECT_TRUE(Tela()->PodeSair());
    for (const auto &m : dir.messages.shown)
        EXPECT_NE(m.caption, QStringLiteral("Erro")) << qPrintable(m.text);
    EXPECT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("2/2"));
    janela->MiFecharDeclaracaoClick();
    EXPECT_EQ(bancos::Le(ArquivoDeclaracao(), QStringLiteral("select IN_MOLESTIA from RRA_ITEM")).asString(),
              QStringLiteral("S"));
}

TEST_F(RraTest, ItemsPaidByCourtOrderHaveTheirOwnScreen)
{
    CriaDeclaracao();
    janela->Declaracao()->HabilitaProcessos(true);
    janela->Arvore()->SetMostra(TTqmtTree::mostraProcesso, true);
    AbreNo(450);
    TFrDeclaracao *frame = janela->Declaracao();
    ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->tsRraJustica());
    EXPECT_EQ(ui(2)->lblNrProcesso->text(), QStringLiteral("Número do processo"));
    dir.messages.clear();
    DigitaItem(2, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("DIFERENCAS SALARIAIS"),
               QStringLiteral("00012342013"), kBeto, QStringLiteral("BETO ADVOGADO"), QStringLiteral("800"));
    Clica(ui(2)->btnIncluiBeneficiario);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    SalvaTela(janela.get(), QStringLiteral("rra"), QStringLiteral("justica_preenchido"));
    // The declarant's own screen does not see the court's item.
    AbreNo(150);
    EXPECT_EQ(ui(1)->lblContadorBeneficiario->text(), QStringLiteral("1/1"));

    // Positioning by location code 58 shows the court's screen on the item.
    const qint32 chave = bancos::Le(ArquivoDeclaracao(), QStringLiteral("select RRA_ITEM_ID from RRA_ITEM")).asInt();
    frame->PosicionaRra(chave, QStringLiteral("-1"), 58);
    Processa();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->tsRraJustica());
    EXPECT_EQ(ui(2)->edtNomeBeneficiario->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(Foco(), ui(2)->edtCpfBeneficiario);
    // The same through the main window's positioning, from another page.
    AbreNo(150);
    janela->Posicionar(QString::number(chave), QStringLiteral("-1"), 58);
    Processa();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->tsRraJustica());
    EXPECT_EQ(ui(2)->edtNomeBeneficiario->text(), QStringLiteral("ANA PEREIRA"));
    // An error of one month (its key names the month) goes to that month's
    // line of the grid, from the last cell left there.
    for (const int mes : {3, 11, 1}) {
        SCOPED_TRACE(mes);
        AbreNo(150);
        janela->Posicionar(QString::number(chave), QStringLiteral("valores:") + QString::number(mes), 58);
        Processa();
        EXPECT_EQ(Foco(), ui(2)->ZorvGridRra1);
        EXPECT_EQ(ui(2)->ZorvGridRra1->Row(), mes);
        EXPECT_GE(ui(2)->ZorvGridRra1->Col(), 1);
    }
    janela->MiFecharDeclaracaoClick();
    EXPECT_EQ(bancos::Le(ArquivoDeclaracao(), QStringLiteral("select NR_ADVOGADO from RRA_ITEM")).asString().trimmed(),
              kBeto.left(9));
}

TEST_F(RraTest, TheSearchFindsTheItemsOfItsKindAndPositionsTheScreen)
{
    CriaDeclaracao();
    AbreNo(150);
    DigitaItem(1, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("DIFERENCAS SALARIAIS"),
               QStringLiteral("00012342013"), kEscritorio, QStringLiteral("ESCRITORIO UM"), QStringLiteral("1500"));
    Clica(ui()->btnIncluiBeneficiario);
    DigitaItem(1, kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("HORAS EXTRAS"), QString(), QString(),
               QString(), QStringLiteral("300"));
    Clica(ui()->btnIncluiBeneficiario);
    ASSERT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("3/3"));
    // A new item that does not stand first has no search; a stored one has.
    EXPECT_FALSE(ui()->btnPesquisaBeneficiario->isEnabled());
    Clica(ui()->btnAnteriorBeneficiarioAtivo); // from a new item: the last one
    ASSERT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("2/2"));
    dir.messages.clear();

    bool abriu = false;
    QuandoAbrir<TfrmPesquisarRra>([&](TfrmPesquisarRra *p) {
        abriu = true;
        Ui::TfrmPesquisarRra *u = p->Interface();
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Pesquisar beneficiário de rendimentos recebidos acumuladamente"));
        EXPECT_FALSE(u->btnTbLocalizar->isVisible());
        // Every item of the kind with the boxes empty.
        p->btnTbExecutarClick();
        EXPECT_EQ(p->Linhas(), 2);
        // A lawyer that is a company, by the start of the CNPJ typed with points.
        u->cbbNIAdv->setCurrentText(QStringLiteral("11.444"));
        u->cbbCriterioNIAdv->setCurrentIndex(TCriteriosPesquisaRra::ParteInicialCnpj);
        p->btnTbExecutarClick();
        EXPECT_EQ(p->Linhas(), 1);
        SalvaTela(p, QStringLiteral("rra"), QStringLiteral("pesquisa_encontrado"));
        // A name nobody has: message 292 and Posicionar inactive.
        p->btnTbLimparClick();
        u->cbbNome->setCurrentText(QStringLiteral("zeca"));
        p->btnTbExecutarClick();
        EXPECT_EQ(p->Linhas(), 0);
        EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Nenhum registro encontrado")))
            << qPrintable(dir.messages.lastText());
        EXPECT_FALSE(u->btnTbLocalizar->isEnabled());
        // By the start of the name, then positioned; the window stays open.
        u->cbbNome->setCurrentText(QStringLiteral("ana"));
        p->btnTbExecutarClick();
        ASSERT_EQ(p->Linhas(), 1);
        EXPECT_TRUE(u->btnTbLocalizar->isEnabled());
        QTest::mouseClick(u->btnTbLocalizar, Qt::LeftButton);
        Processa();
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(ui()->edtNomeBeneficiario->text(), QStringLiteral("ANA PEREIRA"));
        EXPECT_EQ(ui()->lblContadorBeneficiario->text(), QStringLiteral("1/2"));
        p->reject();
    });
    Clica(ui()->btnPesquisaBeneficiario);
    EXPECT_TRUE(abriu);

    // The names searched are kept as typed in the settings file and offered
    // again.
    QStringList nomes;
    for (int i = 0; i < 10; ++i)
        nomes << TArquivoIni::LeValor(QStringLiteral("PesquisasNome"), QString::number(i), QString());
    EXPECT_TRUE(nomes.contains(QStringLiteral("ana"))) << qPrintable(nomes.join(u','));
    EXPECT_TRUE(nomes.contains(QStringLiteral("zeca"))) << qPrintable(nomes.join(u','));
    QuandoAbrir<TfrmPesquisarRra>([&](TfrmPesquisarRra *p) {
        EXPECT_GE(p->Interface()->cbbNome->findText(QStringLiteral("ana")), 0);
        p->reject();
    });
    Clica(ui()->btnPesquisaBeneficiario);
}

// The screen's Alt keys are not the record bar's: the bar is reached with
// Shift+Tab from the beneficiary's CPF, and the space bar on "Inclui
// beneficiário" starts a new item after storing the one typed. Tab alone
// still runs from the lawyer's name to the serious-illness box and the grid.
TEST_F(RraTest, TheRecordBarIsReachedWithShiftTabFromTheCpfAndAltInsertAddsAnItemToo)
{
    novaPagaPorProcesso = true;
    AbreNovaDeclaracao({1180, 860}, false, false, 3);
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    AbreNo(450);
    ASSERT_EQ(Foco(), ui(2)->edtCpfBeneficiario);
    dir.messages.clear();
    ASSERT_NO_FATAL_FAILURE(DigitaItem(2, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("DIFERENCAS SALARIAIS"),
                                       QStringLiteral("00012342013"), kEscritorio, QStringLiteral("ESCRITORIO UM"),
                                       QStringLiteral("1500")));
    ui(2)->edtNomeAdvogado->setFocus();
    Processa();
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), ui(2)->chkMolestia);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), ui(2)->ZorvGridRra1);

    ui(2)->edtCpfBeneficiario->setFocus();
    Processa();
    QStringList caminho;
    for (int i = 0; i < 8 && Foco() != ui(2)->btnIncluiBeneficiario; ++i) {
        QTest::keyClick(Foco(), Qt::Key_Tab, Qt::ShiftModifier);
        Processa();
        caminho << (Foco() ? Foco()->objectName() : QString());
    }
    ASSERT_EQ(Foco(), ui(2)->btnIncluiBeneficiario) << qPrintable(caminho.join(u' '));
    EXPECT_EQ(caminho.first(), QStringLiteral("btnDesfazBeneficiario"));
    QTest::keyClick(Foco(), Qt::Key_Space);
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui(2)->lblContadorBeneficiario->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(ui(2)->edtCpfBeneficiario->text().isEmpty());
    EXPECT_EQ(Foco(), ui(2)->edtCpfBeneficiario);

    // Alt+Insert presses it from the item's grid, as on the other pages of
    // records: the item typed is stored, and the next one begins.
    ASSERT_NO_FATAL_FAILURE(DigitaItem(2, kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("DIFERENCAS SALARIAIS"),
                                       QStringLiteral("00012342013"), kEscritorio, QStringLiteral("ESCRITORIO UM"),
                                       QStringLiteral("2500")));
    QTest::keyClick(Foco(), Qt::Key_Insert, Qt::AltModifier);
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui(2)->lblContadorBeneficiario->text(), QStringLiteral("3/3"));
    EXPECT_TRUE(ui(2)->edtCpfBeneficiario->text().isEmpty());
    EXPECT_EQ(Foco(), ui(2)->edtCpfBeneficiario);
}

// An amount still in a month's cell editor: undo drops it, and moving to
// another item stores it into the item it was typed in, never into the item
// shown next. Checked in the file once the declaration is closed.
TEST_F(RraTest, AnAmountBeingTypedGoesOnlyIntoItsOwnItem)
{
    CriaDeclaracao();
    AbreNo(150);
    DigitaItem(1, kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("DIFERENCAS SALARIAIS"), QString(), QString(),
               QString(), QStringLiteral("1500"));
    Clica(ui()->btnIncluiBeneficiario);
    DigitaItem(1, kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("HORAS EXTRAS"), QString(), QString(),
               QString(), QStringLiteral("300"));
    dir.messages.clear();
    const auto digitaJaneiro = [&](const QString &valor) {
        ui()->ZorvGridRra1->setFocus();
        Processa();
        ui()->ZorvGridRra1->SelecionaCelula(1, 1);
        DigitaGrade(valor);
        ASSERT_NE(Foco(), ui()->ZorvGridRra1); // the cell's editor has it
    };
    const struct {
        const char *caso;
        QString digitado;
        QWidget *botao;
        QString contador, nome, janeiro; // January as the item shown next holds it
    } casos[] = {
        {"undo on Beto", QStringLiteral("999"), ui()->btnDesfazBeneficiario, QStringLiteral("2/2"),
         QStringLiteral("BETO SOUZA"), QStringLiteral("300,00")},
        {"first from Beto", QStringLiteral("400"), ui()->btnPrimeiroBeneficiarioAtivo, QStringLiteral("1/2"),
         QStringLiteral("ANA PEREIRA"), QStringLiteral("1.500,00")},
        {"last from Ana", QStringLiteral("1700"), ui()->btnUltimoBeneficiarioAtivo, QStringLiteral("2/2"),
         QStringLiteral("BETO SOUZA"), QStringLiteral("400,00")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_NO_FATAL_FAILURE(digitaJaneiro(c.digitado));
        Clica(c.botao);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(ui()->lblContadorBeneficiario->text(), c.contador);
        EXPECT_EQ(ui()->edtNomeBeneficiario->text(), c.nome);
        EXPECT_EQ(ui()->ZorvGridRra1->GetCelula(1, 1), c.janeiro);
    }
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    const QString arquivo = ArquivoDeclaracao();
    const auto janeiro = [&](const QString &cpf) {
        return bancos::Le(arquivo, QStringLiteral("select cast(VL_RENDIME_JAN * 100 as integer) from RRA_ITEM "
                                                  "where NR_PF_PJ = '%1'")
                                       .arg(cpf.left(9)))
            .asInt();
    };
    // Beto's undone 999 went nowhere, his 400 typed before moving is his;
    // Ana's 1700 is hers.
    EXPECT_EQ(janeiro(kBeto), 40000);
    EXPECT_EQ(janeiro(kAna), 170000);
}

} // namespace
