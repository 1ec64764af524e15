// The payments-abroad screen reached from the tree of a declaration that says
// it holds such payments: beneficiaries typed and found again after
// reopening, the NIF against its waiver boxes, duplicates of a new and of a
// stored record, an incomplete panel that writes nothing, and positioning.
#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "VerificaTela.h"
#include "database/qmtRemessaControlador.h"
#include "database/qmtRemessaDAO.h"
#include "entry/FDeclaracao.h"
#include "entry/FPesquisarRemessa.h"
#include "entry/FRelFonteBeneficiario.h"
#include "entry/FRemessa.h"
#include "database/qmtValorRemessa.h"
#include "database/qmtValorRemessaDAO.h"
#include "entry/FValoresRemessa.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxdbedit.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxdblookcombo.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/gui/Acelerador.h"
#include "platform/ui/MessageService.h"
#include "model/Zorv.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui/ZorvButton.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPesquisarRemessa.h"
#include "ui_FRelFonteBeneficiario.h"
#include "ui_FRemessa.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

const QString kFisica = QStringLiteral("Pessoa Física");
const QString kJuridica = QStringLiteral("Pessoa Jurídica");

class RemessaTest : public shellteste::JanelaPrincipalTeste {
protected:
    void CriaDeclaracao(bool pessoa = false)
    {
        comRemessa = true;
        AbreNovaDeclaracao({1180, 900}, pessoa);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        AbreNo(600);
        ASSERT_EQ(janela->Declaracao()->PgDeclaracao()->currentWidget(), janela->Declaracao()->tsRemessa());
    }

    TfrmRemessa *Tela() const { return janela->Declaracao()->FormRemessa(); }
    Ui::TfrmRemessa *ui() const { return Tela()->Interface(); }

    // The relation of the picker's row, chosen with OK.
    void EscolheRelacao(int linha)
    {
        QuandoAbrir<TfrmRelFonteBeneficiario>([linha](TfrmRelFonteBeneficiario *picker) {
            picker->Interface()->grdRelacao->setCurrentCell(linha, 1);
            picker->accept();
        });
        Clica(ui()->btnRelacao);
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
        Processa();
    }
    void Escreve(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus();
        Processa();
        Digita(texto);
    }
    // The focus leaves the identification panel for the tree.
    void SaiDoPainel()
    {
        janela->Arvore()->tArvore()->setFocus();
        Processa();
    }
    int Gravadas() const
    {
        return bancos::Le(ArquivoDeclaracao(), QStringLiteral("select count(*) from TB_REMESSA")).asInt();
    }
    // A company abroad of the country, with a NIF and the relation of the
    // picker's row.
    void DigitaEmpresa(const QString &pais, const QString &nif, const QString &nome, int relacao = 8)
    {
        Escolhe(ui()->cbbInTipoBeneficiario, kJuridica);
        Escolhe(ui()->cbbCdPais, pais);
        Escreve(ui()->edtNIF, nif);
        EscolheRelacao(relacao);
        Escreve(ui()->edtNome, nome);
    }
    // Two companies stored, one after the other; the screen then on a new record.
    void DuasEmpresas(const QString &nif1, const QString &nome1, const QString &nome2)
    {
        DigitaEmpresa(QStringLiteral("Alemanha"), nif1, nome1);
        Clica(ui()->btnBbAdd);
        DigitaEmpresa(QStringLiteral("Argentina"), QStringLiteral("AR2"), nome2);
        Clica(ui()->btnBbAdd);
        ASSERT_EQ(Gravadas(), 2) << qPrintable(dir.messages.lastText());
    }
};

TEST_F(RemessaTest, TheTreeShowsThePageOnlyWhenTheDeclarationSaysSo)
{
    AbreNovaDeclaracao({1180, 900}, false);
    ASSERT_TRUE(janela->DeclaracaoAberta());
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if (TTqmtTree::CodigoDe(*it) == 600) {
            EXPECT_TRUE((*it)->isHidden());
        }
    // The screen exists all the same: its location codes reach it.
    ASSERT_NE(Tela(), nullptr);
    EXPECT_TRUE(TFrDeclaracao::TemPagina(600));
    EXPECT_TRUE(TFrDeclaracao::TemPagina(601));
}

TEST_F(RemessaTest, FirstShowOnAnEmptyTableOpensANewRecord)
{
    CriaDeclaracao();
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/1"));
    EXPECT_EQ(Foco(), ui()->cbbInTipoBeneficiario);
    EXPECT_EQ(ui()->cbbInTipoBeneficiario->currentIndex(), -1);
    EXPECT_EQ(ui()->lbl2->text(), QStringLiteral("CPF/CNPJ"));
    EXPECT_FALSE(ui()->btnBbFirst->isEnabled());
    EXPECT_FALSE(ui()->btnBbNext->isEnabled());
    EXPECT_FALSE(ui()->btnBbDelete->isEnabled());
    EXPECT_FALSE(ui()->btnPesquisar->isEnabled());
    EXPECT_GT(ui()->cbbCdPais->count(), 50);
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("vazia"));
    // Nothing typed: leaving writes nothing and says nothing.
    dir.messages.clear();
    SaiDoPainel();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_TRUE(janela->Declaracao()->PodeSair());
    EXPECT_EQ(Gravadas(), 0);
}

// Back from the payments grid to a field of the page's first screenful (the
// tree's node, the field a message names, the first field of a
// new record), the page shows from its top, heading and record buttons
// included, in a window too short for the whole page. A move into the grid
// that the empty panel refuses leaves the page where the focus stayed.
TEST_F(RemessaTest, BackToAFieldOfTheFirstScreenfulThePageShowsFromItsTop)
{
    comRemessa = true;
    AbreNovaDeclaracao({1016, 640}, false);
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    AbreNo(600);
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    QScrollBar *barra = janela->Declaracao()->Rolagem()->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0) << "the page fits: nothing to scroll";
    const struct {
        const char *caminho;
        std::function<void()> volta;
        QWidget *campo;
    } casos[] = {
        {"o nó da remessa", [this] { janela->Declaracao()->MostraFicha(600); }, ui()->cbbInTipoBeneficiario},
        {"o campo de uma mensagem", [this] { ui()->cbbCdPais->setFocus(); }, ui()->cbbCdPais},
        {"uma remessa nova", [this] { Clica(ui()->btnBbAdd); }, ui()->cbbInTipoBeneficiario},
    };
    for (const auto &caso : casos) {
        ui()->grdValores->setFocus();
        Processa();
        ASSERT_EQ(Foco(), ui()->grdValores) << caso.caminho;
        ASSERT_GT(barra->value(), 0) << caso.caminho << ": the grid did not scroll the page";
        caso.volta();
        Processa();
        EXPECT_EQ(Foco(), caso.campo) << caso.caminho;
        EXPECT_EQ(barra->value(), 0) << caso.caminho;
        EXPECT_FALSE(ui()->lblTituloIdentificacao->visibleRegion().isEmpty()) << caso.caminho;
    }
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("de_volta_ao_topo"));
    // The new record's panel is empty: the grid does not take the focus.
    ui()->grdValores->setFocus();
    Processa();
    EXPECT_EQ(Foco(), ui()->cbbInTipoBeneficiario);
    EXPECT_EQ(barra->value(), 0);
}

TEST_F(RemessaTest, TwoBeneficiariesAreStoredAndFoundAfterReopening)
{
    CriaDeclaracao();
    dir.messages.clear();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE811234567"), QStringLiteral("MASCHINEN GMBH"));
    EXPECT_EQ(ui()->cbbRelFonteBeneficiario->text(), QStringLiteral("900"));
    EXPECT_TRUE(ui()->uxdbedit3->text().startsWith(QStringLiteral("Não há relação")));
    EXPECT_EQ(ui()->lbl3->text(), QStringLiteral("Nome empresarial"));
    Escreve(ui()->edtCidade, QStringLiteral("MUNIQUE"));
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("empresa"));
    Clica(ui()->btnBbAdd);
    ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Gravadas(), 1);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(ui()->edtNome->text().isEmpty());

    // A person with a waiver reason instead of a NIF.
    Escolhe(ui()->cbbInTipoBeneficiario, kFisica);
    EXPECT_EQ(ui()->lbl2->text(), QStringLiteral("CPF"));
    EXPECT_FALSE(ui()->cbbRelFonteBeneficiario->isEnabled());
    Escolhe(ui()->cbbCdPais, QStringLiteral("Argentina"));
    ui()->CheckBox1->setFocus();
    QTest::mouseClick(ui()->CheckBox1, Qt::LeftButton);
    Processa();
    Escreve(ui()->edtNome, QStringLiteral("JUAN PEREZ"));
    SaiDoPainel();
    ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Gravadas(), 2);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));

    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    const QString arquivo = ArquivoDeclaracao();
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TREM_IN_BENEF_DISPENSA_NIF from TB_REMESSA where "
                                                 "TREM_NOME = 'JUAN PEREZ'"))
                  .asString(),
              QStringLiteral("S"));
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select TREM_CD_REL_FONTE_BENEFICIARIO from TB_REMESSA where "
                                                 "TREM_NIF = 'DE811234567'"))
                  .asString()
                  .trimmed(),
              QStringLiteral("900"));
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    AbreNo(600);
    // The last beneficiary stored, not a new empty one.
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("2/2"));
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("JUAN PEREZ"));
    Clica(ui()->btnBbFirst);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("MASCHINEN GMBH"));
    EXPECT_EQ(ui()->cbbCdPais->currentText(), QStringLiteral("Alemanha"));
    EXPECT_EQ(ui()->edtCidade->text(), QStringLiteral("MUNIQUE"));
    // The stored relation comes back with its description.
    EXPECT_EQ(ui()->cbbRelFonteBeneficiario->text(), QStringLiteral("900"));
    EXPECT_TRUE(ui()->uxdbedit3->text().startsWith(QStringLiteral("Não há relação")));
    EXPECT_TRUE(ui()->Shape2->isVisible());
    EXPECT_FALSE(ui()->CheckBox1->isEnabled());
    Clica(ui()->btnBbNext);
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("JUAN PEREZ"));
    EXPECT_TRUE(ui()->CheckBox1->isChecked());
    EXPECT_FALSE(ui()->edtNIF->isEnabled());

    // Deleted after the confirmation: the other one is left.
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->btnBbDelete);
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(),
              QStringLiteral("Confirma a exclusão do beneficiário residente ou domiciliado no exterior?"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/1"));
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("MASCHINEN GMBH"));
    EXPECT_EQ(Gravadas(), 1);
}

// A company's relation to the paying source is shown as stored when the
// declaration is opened again, on the record the page opens on and after
// moving back to it.
TEST_F(RemessaTest, TheStoredRelationIsShownAfterReopening)
{
    CriaDeclaracao();
    dir.messages.clear();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE811234567"), QStringLiteral("MASCHINEN GMBH"));
    SaiDoPainel();
    ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Gravadas(), 1);
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta());
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    AbreNo(600);
    const auto confere = [&](const char *onde) {
        EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("MASCHINEN GMBH")) << onde;
        EXPECT_EQ(ui()->cbbRelFonteBeneficiario->text(), QStringLiteral("900")) << onde;
        EXPECT_TRUE(ui()->uxdbedit3->text().startsWith(QStringLiteral("Não há relação"))) << onde;
        EXPECT_TRUE(ui()->Shape2->isVisible()) << onde;
    };
    confere("opened");
    Clica(ui()->btnBbAdd);
    Clica(ui()->btnBbFirst);
    confere("moved back");
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("relacao_reaberta"));
}

TEST_F(RemessaTest, TheNifStandsAgainstTheWaiverBoxes)
{
    CriaDeclaracao(true);
    Escolhe(ui()->cbbInTipoBeneficiario, kFisica);
    Escolhe(ui()->cbbCdPais, QStringLiteral("Andorra"));
    // One character of NIF unchecks and disables both boxes.
    ui()->edtNIF->setFocus();
    QTest::keyClicks(ui()->edtNIF, QStringLiteral("A"));
    EXPECT_FALSE(ui()->CheckBox1->isEnabled());
    EXPECT_FALSE(ui()->CheckBox2->isEnabled());
    QTest::keyClick(ui()->edtNIF, Qt::Key_Backspace);
    EXPECT_TRUE(ui()->CheckBox2->isEnabled());
    // A box empties and greys the NIF; both boxes are refused.
    dir.messages.clear();
    ui()->CheckBox2->setFocus();
    QTest::mouseClick(ui()->CheckBox2, Qt::LeftButton);
    EXPECT_FALSE(ui()->edtNIF->isEnabled());
    QTest::mouseClick(ui()->CheckBox1, Qt::LeftButton);
    Processa();
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Selecione apenas um dos motivos do não preenchimento do NIF"));
    EXPECT_FALSE(ui()->CheckBox1->isChecked());
    EXPECT_TRUE(ui()->CheckBox2->isChecked());
    // Unchecked again: neither NIF nor reason is refused when the panel is left.
    QTest::mouseClick(ui()->CheckBox2, Qt::LeftButton);
    Escreve(ui()->edtNome, QStringLiteral("MARIA GARCIA"));
    dir.messages.clear();
    SaiDoPainel();
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Informe o NIF ou selecione o motivo do não preenchimento."));
    EXPECT_EQ(Foco(), ui()->edtNIF);
    EXPECT_FALSE(janela->Declaracao()->PodeSair());
    EXPECT_EQ(Gravadas(), 0);
}

TEST_F(RemessaTest, AnIncompletePanelIsRefusedAndNothingIsWritten)
{
    CriaDeclaracao();
    // Without a country nothing can be written, and leaving says so.
    Escolhe(ui()->cbbInTipoBeneficiario, kFisica);
    dir.messages.clear();
    SaiDoPainel();
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Informe o país de residência"));
    EXPECT_EQ(Foco(), ui()->cbbCdPais);
    EXPECT_EQ(Gravadas(), 0);
    Clica(ui()->btnBbDesfazer);

    const struct {
        bool relacao;
        QString nome;
        QString mensagem;
        QLineEdit *(*campo)(Ui::TfrmRemessa *);
    } casos[] = {
        {false, QStringLiteral("EMPRESA X"), QStringLiteral("Informe a relação fonte pagadora/beneficiário"),
         [](Ui::TfrmRemessa *u) { return u->cbbRelFonteBeneficiario; }},
        {true, QString(), QStringLiteral("Informe o nome empresarial"), [](Ui::TfrmRemessa *u) { return u->edtNome; }},
    };
    for (const auto &caso : casos) {
        Escolhe(ui()->cbbInTipoBeneficiario, kJuridica);
        Escolhe(ui()->cbbCdPais, QStringLiteral("Alemanha"));
        Escreve(ui()->edtNIF, QStringLiteral("DE1"));
        if (caso.relacao) {
            EscolheRelacao(0);
        }
        ui()->edtNome->setText(caso.nome);
        dir.messages.clear();
        SaiDoPainel();
        ASSERT_FALSE(dir.messages.shown.empty()) << qPrintable(caso.mensagem);
        EXPECT_EQ(dir.messages.lastText(), caso.mensagem);
        EXPECT_FALSE(janela->Declaracao()->PodeSair());
        EXPECT_EQ(Gravadas(), 0);
        Clica(ui()->btnBbDesfazer);
    }
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("recusada"));
}

TEST_F(RemessaTest, ASaveRunsItsOwnFieldChecksWhateverTheLastCheckSaid)
{
    CriaDeclaracao(true);
    Escolhe(ui()->cbbInTipoBeneficiario, kFisica);
    Escolhe(ui()->cbbCdPais, QStringLiteral("Andorra"));
    Escreve(ui()->edtNIF, QStringLiteral("AD77"));
    Escreve(ui()->edtNome, QStringLiteral("JOAN ROCA"));
    // A failed check of some earlier field does not refuse the save.
    UltimoCampoValido = false;
    dir.messages.clear();
    EXPECT_TRUE(Tela()->SalvaRemessa());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Gravadas(), 1);
}

TEST_F(RemessaTest, ADuplicateShowsTheStoredRecordOrIsRefused)
{
    CriaDeclaracao();
    DuasEmpresas(QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"), QStringLiteral("SEGUNDA SA"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));

    // A new record with the kind, country and NIF of a stored one jumps to it.
    dir.messages.clear();
    Escolhe(ui()->cbbInTipoBeneficiario, kJuridica);
    Escolhe(ui()->cbbCdPais, QStringLiteral("Alemanha"));
    Escreve(ui()->edtNIF, QStringLiteral("DE1"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("PRIMEIRA GMBH"));

    // The same change on the other stored record is refused.
    Clica(ui()->btnBbLast);
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("SEGUNDA SA"));
    Escolhe(ui()->cbbCdPais, QStringLiteral("Alemanha"));
    dir.messages.clear();
    Escreve(ui()->edtNIF, QStringLiteral("DE1"));
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Já existe remessa para esse tipo de pessoa, país e NIF"));
    EXPECT_EQ(ui()->edtNIF->text(), QStringLiteral("AR2"));
    EXPECT_EQ(bancos::Le(ArquivoDeclaracao(), QStringLiteral("select count(*) from TB_REMESSA where TREM_NIF = 'DE1'"))
                  .asInt(),
              1);
}

TEST_F(RemessaTest, PositioningFocusesTheFieldOfTheNumber)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    Clica(ui()->btnBbAdd);
    const QString chave = RemessaAtual;
    AbreNo(101);
    janela->Declaracao()->PosicionaRemessa(chave, QStringLiteral("8"), QStringLiteral("0"));
    Processa();
    EXPECT_EQ(janela->Declaracao()->PgDeclaracao()->currentWidget(), janela->Declaracao()->tsRemessa());
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("PRIMEIRA GMBH"));
    EXPECT_EQ(Foco(), ui()->edtLogradouro);
    Tela()->Posicionar(chave, QStringLiteral("8"), QStringLiteral("9"));
    EXPECT_EQ(Foco(), ui()->edtNome);
    // The pending-error list's way in: the main window's location code 8.
    AbreNo(101);
    janela->Posicionar(chave, QStringLiteral("14"), 8);
    Processa();
    EXPECT_EQ(janela->Declaracao()->PgDeclaracao()->currentWidget(), janela->Declaracao()->tsRemessa());
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("PRIMEIRA GMBH"));
}

TEST_F(RemessaTest, TheSearchFindsByPrefixAndPositionsTheScreen)
{
    CriaDeclaracao();
    DuasEmpresas(QStringLiteral("DE811"), QStringLiteral("MASCHINEN GMBH"), QStringLiteral("D'AVILA SA"));

    TfrmPesquisarRemessa *pesquisa = Tela()->btnPesquisarClick();
    ASSERT_NE(pesquisa, nullptr);
    EXPECT_FALSE(pesquisa->isModal());
    Processa();
    auto *p = pesquisa->Interface();
    EXPECT_FALSE(p->btnTbLocalizar->isVisible());
    // No filter: both; an apostrophe in the name is only a character.
    p->btnTbExecutar->click();
    EXPECT_EQ(pesquisa->Linhas(), 2);
    p->edtNome->setText(QStringLiteral("D'AV"));
    p->btnTbExecutar->click();
    EXPECT_EQ(pesquisa->Linhas(), 1);
    p->btnTbLimpar->click();
    EXPECT_EQ(pesquisa->Linhas(), 1);
    // Two letters of a NIF; nothing found says so.
    p->edtNIF->setText(QStringLiteral("ZZ"));
    dir.messages.clear();
    p->btnTbExecutar->click();
    EXPECT_EQ(pesquisa->Linhas(), 0);
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Nenhum registro encontrado")));
    EXPECT_FALSE(p->btnTbLocalizar->isEnabled());
    p->edtNIF->setText(QStringLiteral("DE"));
    p->btnTbExecutar->click();
    ASSERT_EQ(pesquisa->Linhas(), 1);
    SalvaTela(pesquisa, QStringLiteral("remessa"), QStringLiteral("pesquisa"));
    // Positioned on it, no field focused, and the window closes.
    QWidget *antes = Foco();
    p->btnTbLocalizar->click();
    Processa();
    EXPECT_FALSE(pesquisa->isVisible());
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("MASCHINEN GMBH"));
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/2"));
    EXPECT_TRUE(Foco() == antes || !Tela()->isAncestorOf(Foco()) || Foco() == ui()->cbbInTipoBeneficiario);
    // Every press makes a new window.
    TfrmPesquisarRemessa *outra = Tela()->btnPesquisarClick();
    EXPECT_NE(outra, pesquisa);
    outra->close();
}

TEST_F(RemessaTest, ThePickerKeepsItsRowAndCancelChangesNothing)
{
    CriaDeclaracao();
    Escolhe(ui()->cbbInTipoBeneficiario, kJuridica);
    EscolheRelacao(3);
    EXPECT_EQ(ui()->cbbRelFonteBeneficiario->text(), QStringLiteral("530"));
    // Opened again: on the row left, and Cancel keeps the code.
    int linhaAberta = -1;
    QuandoAbrir<TfrmRelFonteBeneficiario>([&](TfrmRelFonteBeneficiario *picker) {
        linhaAberta = picker->Interface()->grdRelacao->currentRow();
        picker->Interface()->grdRelacao->setCurrentCell(5, 1);
        SalvaTela(picker, QStringLiteral("remessa"), QStringLiteral("relacao"));
        picker->Interface()->btnCancelar->click();
    });
    Clica(ui()->btnRelacao);
    EXPECT_EQ(linhaAberta, 3);
    EXPECT_EQ(ui()->cbbRelFonteBeneficiario->text(), QStringLiteral("530"));
    // A double click chooses.
    QuandoAbrir<TfrmRelFonteBeneficiario>([](TfrmRelFonteBeneficiario *picker) {
        QTableWidget *grade = picker->Interface()->grdRelacao;
        grade->setCurrentCell(1, 0);
        emit grade->cellDoubleClicked(1, 0);
    });
    Clica(ui()->btnRelacao);
    EXPECT_EQ(ui()->cbbRelFonteBeneficiario->text(), QStringLiteral("510"));
}

// The relation picker from the keyboard: F4 or the space bar on the
// relation's edit open it, and its choice is taken as the button's.
TEST_F(RemessaTest, TheRelationPickerOpensFromTheKeyboard)
{
    CriaDeclaracao();
    Escolhe(ui()->cbbInTipoBeneficiario, kJuridica);
    Escolhe(ui()->cbbCdPais, QStringLiteral("Alemanha"));
    Escreve(ui()->edtNIF, QStringLiteral("DE1"));
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        int linha;
        const char *codigo;
    } casos[] = {{Qt::Key_F4, Qt::NoModifier, 8, "900"}, {Qt::Key_Space, Qt::NoModifier, 1, "510"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        ui()->cbbRelFonteBeneficiario->setFocus();
        Processa();
        bool abriu = false;
        const int linha = caso.linha;
        QuandoAbrir<TfrmRelFonteBeneficiario>([&abriu, linha](TfrmRelFonteBeneficiario *picker) {
            abriu = true;
            picker->Interface()->grdRelacao->setCurrentCell(linha, 1);
            picker->accept();
        });
        QTest::keyClick(ui()->cbbRelFonteBeneficiario, caso.tecla, caso.modificadores);
        Processa();
        EXPECT_TRUE(abriu);
        EXPECT_EQ(ui()->cbbRelFonteBeneficiario->text(), QString::fromLatin1(caso.codigo));
    }
}

// The kind of beneficiary and the country are found by typing their names
// in the closed lists, key after key as the clerk types them: the space of
// "Pessoa Jurídica" and of "Estados Unidos" is part of the name and opens
// no list, so that the Tab and the NIF typed after it land in the NIF. (The
// space opened the list, which took the rest.)
TEST_F(RemessaTest, ASpaceTypedInANameSoughtInAListIsPartOfTheName)
{
    CriaDeclaracao();
    ui()->cbbInTipoBeneficiario->setFocus();
    Processa();
    for (const QChar c : QStringLiteral("Pessoa J\tEstados Unidos\tUS123"))
        QTest::keyClick(Foco(), c.toLatin1());
    Processa();
    EXPECT_FALSE(ui()->cbbInTipoBeneficiario->view()->isVisible()) << "a list opened";
    EXPECT_FALSE(ui()->cbbCdPais->view()->isVisible()) << "a list opened";
    EXPECT_EQ(ui()->cbbInTipoBeneficiario->currentText().toStdString(), kJuridica.toStdString());
    EXPECT_EQ(ui()->cbbCdPais->currentText().toStdString(), "Estados Unidos");
    EXPECT_EQ(Foco(), ui()->edtNIF);
    EXPECT_EQ(ui()->edtNIF->text().toStdString(), "US123");
}

TEST_F(RemessaTest, TheControllerDrivesTheHiddenPaymentsView)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    Clica(ui()->btnBbAdd);
    TqmtRemessaControlador *controlador = janela->Declaracao()->ControladorRemessa();
    ASSERT_NE(controlador, nullptr);
    ASSERT_NE(controlador->ControladorValores(), nullptr);
    auto *visao = dynamic_cast<TfrmValoresRemessa *>(controlador->VisaoValores());
    ASSERT_NE(visao, nullptr);
    // A beneficiary without payments: an empty list, zero sums, the year's
    // limits, the codes of a company.
    controlador->CarregaValores();
    EXPECT_EQ(visao->Contador(), QStringLiteral("1/1"));
    EXPECT_EQ(visao->SomaRendimentoPago(), 0);
    EXPECT_EQ(visao->DataMinima(), QDate(2013, 1, 1));
    EXPECT_EQ(visao->DataMaxima(), QDate(2013, 12, 31));
    EXPECT_FALSE(visao->CodigosVisiveis().empty());
    for (const auto &c : visao->CodigosVisiveis())
        EXPECT_NE(c.tipoBeneficiario, QStringLiteral("F")) << qPrintable(c.codigo);
    EXPECT_FALSE(visao->TiposRendimento().empty());
}

TEST_F(RemessaTest, EnterMovesOnAndTheNumberBringsTheNameStoredForIt)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    ui()->edtNI->setFocus();
    Processa();
    Digita(QStringLiteral("11222333000181"));
    Clica(ui()->btnBbAdd);
    ASSERT_EQ(Gravadas(), 1) << qPrintable(dir.messages.lastText());

    // Enter goes from field to field (back with Shift).
    Clica(ui()->btnBbFirst);
    ui()->edtLogradouro->setFocus();
    Processa();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), ui()->edtNumero) << qPrintable(Foco() ? Foco()->objectName() : QString());
    QTest::keyClick(Foco(), Qt::Key_Return, Qt::ShiftModifier);
    Processa();
    EXPECT_EQ(Foco(), ui()->edtLogradouro);

    // A number already stored brings its name.
    Clica(ui()->btnBbAdd);
    Escolhe(ui()->cbbInTipoBeneficiario, kJuridica);
    Escolhe(ui()->cbbCdPais, QStringLiteral("Argentina"));
    Escreve(ui()->edtNIF, QStringLiteral("AR9"));
    EscolheRelacao(0);
    Escreve(ui()->edtNI, QStringLiteral("11222333000181"));
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("PRIMEIRA GMBH"));
}

TEST_F(RemessaTest, ThePaymentsOfTheBeneficiaryAreListedWithTheirTotals)
{
    CriaDeclaracao();
    DuasEmpresas(QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"), QStringLiteral("SEGUNDA SA"));
    // The new record has no payments.
    EXPECT_EQ(Tela()->TabelaValores()->RecordCount(), 0);
    EXPECT_EQ(Tela()->Totais(), QStringLiteral("Total:   Valor pago em R$ 0,00   IRRF 0,00"));

    // Two payments of the first beneficiary, as an import leaves them.
    const struct {
        const char *data, *pago, *irrf;
    } pagamentos[] = {{"20/03/2013", "1234,56", "185,18"}, {"05/07/2013", "1000000", "0"}};
    for (const auto &p : pagamentos) {
        TqmtValorRemessa v;
        v.SetIdRemessa(1);
        v.SetData(QString::fromLatin1(p.data));
        v.SetCodigoRetencao(QStringLiteral("0422"));
        v.SetTipoRendimento(QStringLiteral("100"));
        v.SetFormaTributacao(QStringLiteral("10"));
        v.SetValorPago(QString::fromLatin1(p.pago));
        v.SetValorIrrf(QString::fromLatin1(p.irrf));
        TqmtValorRemessaDAO().Inclui(v);
    }
    Clica(ui()->btnBbFirst);
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("PRIMEIRA GMBH"));
    ASSERT_EQ(Tela()->TabelaValores()->RecordCount(), 2);
    EXPECT_EQ(Tela()->TabelaValores()->FieldByName(QStringLiteral("TVRE_VL_RENDIMENTO_PAGO"))->DisplayText(),
              QStringLiteral("1.234,56"));
    EXPECT_EQ(Tela()->Totais(), QStringLiteral("Total:   Valor pago em R$ 1.001.234,56   IRRF 185,18"));
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("pagamentos"));
    // The second payment deleted after the confirmation; "Não" keeps it.
    Tela()->TabelaValores()->SetRecNo(2);
    dir.messages.clear();
    dir.messages.answers = {MessageService::No};
    Clica(ui()->btnExcluiValor);
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Confirma a exclusão das informações da remessa?"));
    EXPECT_EQ(Tela()->TabelaValores()->RecordCount(), 2);
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->btnExcluiValor);
    ASSERT_EQ(Tela()->TabelaValores()->RecordCount(), 1);
    EXPECT_EQ(Tela()->Totais(), QStringLiteral("Total:   Valor pago em R$ 1.234,56   IRRF 185,18"));
    EXPECT_EQ(bancos::Le(ArquivoDeclaracao(), QStringLiteral("select count(*) from TB_VALOR_REMESSA")).asInt(), 1);
    Clica(ui()->btnBbNext);
    EXPECT_EQ(Tela()->TabelaValores()->RecordCount(), 0);
    EXPECT_FALSE(ui()->btnExcluiValor->isEnabled());
    EXPECT_EQ(Tela()->Totais(), QStringLiteral("Total:   Valor pago em R$ 0,00   IRRF 0,00"));
}

// Two payments of the longest descriptions read whole in the grid, the rows
// grown to show them wrapped, and both at once once the cursor is in the
// grid, on a maximised 1366x768 screen and in the windows a 1024x700 and an
// 800x600 screen leave; every column stays in view and every value whole.
TEST_F(RemessaTest, ThePaymentsGridShowsTwoLongDescriptionsWholeAtOnce)
{
    CriaDeclaracao();
    DuasEmpresas(QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"), QStringLiteral("SEGUNDA SA"));
    for (const char *data : {"20/03/2013", "21/03/2013"}) {
        TqmtValorRemessa v;
        v.SetIdRemessa(1);
        v.SetData(QString::fromLatin1(data));
        v.SetCodigoRetencao(QStringLiteral("0610"));
        v.SetTipoRendimento(QStringLiteral("130"));
        v.SetFormaTributacao(QStringLiteral("12"));
        v.SetValorPago(QStringLiteral("1000"));
        v.SetValorIrrf(QStringLiteral("100"));
        TqmtValorRemessaDAO().Inclui(v);
    }
    Clica(ui()->btnBbFirst);
    ASSERT_EQ(Tela()->TabelaValores()->RecordCount(), 2);
    TuxDBGrid *grade = ui()->grdValores;
    QStringList falhas;
    for (const QSize tamanho : {QSize(1366, 738), QSize(1016, 668), QSize(792, 568)}) {
        janela->setMinimumSize(janela->minimumSize().boundedTo(tamanho));
        janela->resize(tamanho);
        Processa();
        // The cursor comes into the grid (Enter from the telephone): the page
        // scrolls to it.
        ui()->edtTelefone->setFocus();
        Processa();
        Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), grade);
        Processa();
        const QString nome = QStringLiteral("pagamentos_inteiros_%1x%2").arg(tamanho.width()).arg(tamanho.height());
        SalvaTela(janela.get(), QStringLiteral("remessa"), nome);
        for (const QString &f : verificatela::VerificaTela(janela.get(), false))
            falhas << nome + QStringLiteral(": ") + f;
        // Each row whole in the part of the grid the page's view shows, above
        // the totals line.
        const QRect visto = verificatela::detalhe::Visivel(grade->viewport());
        const int totais = QFontMetrics(grade->font()).height() + 3;
        for (int linha = grade->FixedRows(); linha < grade->FixedRows() + 2; ++linha) {
            const QRect r = grade->CellRect(grade->IndicatorColCount(), linha);
            if (r.height() < grade->RowHeights(linha) || !visto.contains(r)
                || r.bottom() >= grade->viewport()->height() - totais)
                falhas << nome + QStringLiteral(": pagamento %1 fora da vista (%2,%3 %4x%5 de %6 pixels, vista %7..%8)")
                                     .arg(linha)
                                     .arg(r.x())
                                     .arg(r.y())
                                     .arg(r.width())
                                     .arg(r.height())
                                     .arg(grade->RowHeights(linha))
                                     .arg(visto.top())
                                     .arg(std::min(visto.bottom(), grade->viewport()->height() - totais));
        }
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

const QString kData = QStringLiteral("TVRE_DATA");
const QString kCodigo = QStringLiteral("TVRE_CD_RETENCAO");
const QString kTipo = QStringLiteral("TVRE_CD_TIPO_RENDIMENTO");
const QString kForma = QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO");
const QString kPago = QStringLiteral("TVRE_VL_RENDIMENTO_PAGO");
const QString kIrrf = QStringLiteral("TVRE_VL_IRRF");

// A new beneficiary takes its key from the engine, whatever keys older
// versions took by hand: saved beside a stored one of a higher key, it is
// the one the screen shows and goes on with, under the key it was stored by.
TEST_F(RemessaTest, ANewBeneficiaryIsShownUnderItsOwnKeyBesideHigherOlderKeys)
{
    CriaDeclaracao();
    bancos::Executa(ArquivoDeclaracao(),
                    QStringLiteral("insert into TB_REMESSA (TREM_ID, TREM_NIF, TREM_CD_PAIS, TREM_IN_TIPO_BENEFICIARIO, "
                                   "TREM_IN_PF_PJ, TREM_NOME, TREM_IN_BENEF_DISPENSA_NIF, TREM_IN_PAIS_DISPENSA_NIF) "
                                   "values (5, 'OLD5', 105, '2', '2', 'ANTIGA SA', 'N', 'N')"));
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    SaiDoPainel();
    ASSERT_EQ(Gravadas(), 2) << qPrintable(dir.messages.lastText());
    const int chave = bancos::Le(ArquivoDeclaracao(),
                                 QStringLiteral("select TREM_ID from TB_REMESSA where TREM_NOME = 'PRIMEIRA GMBH'"))
                          .asInt();
    EXPECT_NE(chave, 5);
    EXPECT_EQ(ui()->edtNome->text().toStdString(), "PRIMEIRA GMBH");
    EXPECT_EQ(Tela()->GetId(), chave);
    EXPECT_EQ(RemessaAtual.toStdString(), std::to_string(chave));
}

class PagamentosTest : public RemessaTest {
protected:
    static bool ZorvButtonAtivo(QWidget *botao) { return botao->isEnabled(); }
    TuxClientDataSet *Tabela() const { return Tela()->TabelaValores(); }
    int Pagamentos(const QString &onde = QString()) const
    {
        return bancos::Le(ArquivoDeclaracao(), QStringLiteral("select count(*) from TB_VALOR_REMESSA") + onde).asInt();
    }
    // Types each cell's text key by key as a clerk does, then Tab to the next.
    // Each cell's text, then `fim` (Tab, or Enter, which moves on as Tab
    // does in this grid).
    void DigitaCelulas(std::initializer_list<const char *> celulas, Qt::Key fim = Qt::Key_Tab)
    {
        for (const char *celula : celulas) {
            for (const char c : QByteArray(celula)) {
                QTest::keyClick(Foco(), c);
                QTest::qWait(20);
            }
            QTest::qWait(250);
            Tecla(fim);
        }
    }
    // A company abroad with a new payment row open in the grid.
    void LinhaNova()
    {
        CriaDeclaracao();
        DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
        ui()->grdValores->setFocus();
        Processa();
        Clica(ui()->btnIncluiValor);
        ASSERT_EQ(Tabela()->State(), dsInsert);
    }
    // The same, its date set.
    void LinhaNovaComData()
    {
        ASSERT_NO_FATAL_FAILURE(LinhaNova());
        Tabela()->FieldByName(kData)->SetAsString(QStringLiteral("15/03/2013"));
    }
    // A new payment row through the screen's add button, its values set as
    // the cell editors set them (an empty text leaves the value null).
    void NovaLinha(const QString &data, const QString &codigo, const QString &tipo, const QString &forma,
                   const QString &pago, const QString &irrf)
    {
        Clica(ui()->btnIncluiValor);
        ASSERT_EQ(Tabela()->State(), dsInsert) << qPrintable(dir.messages.lastText());
        const struct {
            const QString &campo, &valor;
        } valores[] = {{kData, data}, {kCodigo, codigo}, {kTipo, tipo}, {kForma, forma}, {kPago, pago}, {kIrrf, irrf}};
        for (const auto &v : valores)
            if (!v.valor.isEmpty())
                Tabela()->FieldByName(v.campo)->SetAsString(v.valor);
    }
};

TEST_F(PagamentosTest, EachPaymentIsCheckedBeforeItIsWritten)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    Clica(ui()->btnBbAdd);
    Clica(ui()->btnBbFirst);
    ASSERT_EQ(Gravadas(), 1);
    const struct {
        const char *data, *codigo, *tipo, *forma, *pago, *irrf;
        const char *mensagem; // nullptr: stored
        const char *irrfGravado;
    } casos[] = {
        {"", "0422", "100", "10", "100,00", "10,00", "A data de remessa deve ser informada", nullptr},
        {"15/03/2013", "", "100", "10", "100,00", "10,00", "O código de receita deve ser informado", nullptr},
        {"15/03/2013", "0422", "", "10", "100,00", "10,00", "O tipo de rendimento deve ser informado", nullptr},
        {"15/03/2013", "0422", "100", "", "100,00", "10,00", "A forma de tributação deve ser informada", nullptr},
        {"15/03/2013", "0422", "100", "10", "", "10,00", "Valor rendimento pago inválido", nullptr},
        {"15/03/2013", "0422", "100", "10", "100,00", "0", "Valor de IRRF inválido", nullptr},
        {"15/03/2013", "0422", "100", "40", "100,00", "5,00",
         "O IRRF não pode ser maior que zero para essa forma de tributação", nullptr},
        {"15/03/2013", "0422", "100", "10", "100,00", "100,01", "O IRRF não pode ser maior que o valor pago", nullptr},
        {"15/03/2013", "0422", "240", "10", "100,00", "10,00",
         "Esse tipo de rendimento só pode ser utilizado para Beneficiário Pessoa Física", nullptr},
        {"15/03/2013", "0422", "100", "40", "100,00", "", nullptr, "0"},
        {"16/03/2013", "0422", "100", "10", "100,00", "100,00", nullptr, "100"},
    };
    int gravados = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "stored");
        NovaLinha(QString::fromUtf8(c.data), QString::fromUtf8(c.codigo), QString::fromUtf8(c.tipo),
                  QString::fromUtf8(c.forma), QString::fromUtf8(c.pago), QString::fromUtf8(c.irrf));
        dir.messages.clear();
        const bool saiu = janela->Declaracao()->PodeSair();
        if (c.mensagem) {
            EXPECT_FALSE(saiu);
            ASSERT_FALSE(dir.messages.shown.empty());
            EXPECT_EQ(dir.messages.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(Tabela()->State(), dsInsert) << "the row keeps what was typed";
            EXPECT_EQ(Pagamentos(), gravados);
            Clica(ui()->btnDesfazValor);
            EXPECT_EQ(Tabela()->State(), dsBrowse);
        } else {
            EXPECT_TRUE(saiu) << qPrintable(dir.messages.lastText());
            EXPECT_TRUE(dir.messages.shown.empty());
            ++gravados;
            EXPECT_EQ(Pagamentos(QStringLiteral(" where TVRE_VL_IRRF = ") + QString::fromUtf8(c.irrfGravado)
                                 + QStringLiteral(" and TVRE_DATA = '") + QString::fromUtf8(c.data).replace(u'/', u'.')
                                 + QStringLiteral("'")),
                      1);
        }
    }
    // A date of another year is refused when it is typed.
    NovaLinha(QString(), QString(), QString(), QString(), QString(), QString());
    dir.messages.clear();
    EXPECT_ANY_THROW(Tabela()->FieldByName(kData)->SetAsString(QStringLiteral("31/12/2012")));
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Data da remessa deve ser do ano-calendário."));
    EXPECT_TRUE(Tabela()->FieldByName(kData)->IsNull());
    // Leaving a new row where nothing was typed drops it without a word.
    dir.messages.clear();
    EXPECT_TRUE(janela->Declaracao()->PodeSair());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Pagamentos(), gravados);
    EXPECT_EQ(Tela()->Rodape(kPago), QStringLiteral("200,00"));
    EXPECT_EQ(Tela()->Rodape(kIrrf), QStringLiteral("100,00"));
}

TEST_F(PagamentosTest, NewKeysFollowTheHighestOfEveryBeneficiaryAndTheFooterTheSums)
{
    CriaDeclaracao();
    DuasEmpresas(QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"), QStringLiteral("SEGUNDA SA"));
    Clica(ui()->btnBbFirst);
    // No payment: zeros and the word under the kind of income.
    EXPECT_EQ(Tela()->Rodape(kPago), QStringLiteral("0,00"));
    EXPECT_EQ(Tela()->Rodape(kIrrf), QStringLiteral("0,00"));
    EXPECT_EQ(Tela()->Rodape(kTipo), QStringLiteral("Total:"));
    const struct {
        bool segundo;
        const char *pago, *irrf;
        int chave;
    } pagamentos[] = {{false, "1234,56", "185,18", 1}, {true, "50,00", "7,50", 2}, {false, "1000000", "1,00", 3}};
    for (const auto &p : pagamentos) {
        if (ZorvButtonAtivo(p.segundo ? ui()->btnBbLast : ui()->btnBbFirst))
            Clica(p.segundo ? ui()->btnBbLast : ui()->btnBbFirst);
        EXPECT_EQ(ui()->edtNome->text(), p.segundo ? QStringLiteral("SEGUNDA SA") : QStringLiteral("PRIMEIRA GMBH"));
        NovaLinha(QStringLiteral("20/03/2013"), QStringLiteral("0422"), QStringLiteral("100"), QStringLiteral("10"),
                  QString::fromLatin1(p.pago), QString::fromLatin1(p.irrf));
        EXPECT_EQ(Tabela()->FieldByName(QStringLiteral("TVRE_ID"))->AsInteger(), p.chave);
        SaiDoPainel();
        EXPECT_EQ(Tabela()->State(), dsBrowse) << qPrintable(dir.messages.lastText());
    }
    EXPECT_EQ(Pagamentos(QStringLiteral(" where TREM_ID = 2 and TVRE_ID = 2")), 1);
    EXPECT_EQ(Tabela()->RecordCount(), 2);
    EXPECT_EQ(Tela()->Rodape(kPago), QStringLiteral("1.001.234,56"));
    EXPECT_EQ(Tela()->Rodape(kIrrf), QStringLiteral("186,18"));
    EXPECT_TRUE(ui()->btnExcluiValor->isEnabled());
    ui()->grdValores->setFocus();
    Processa();
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("grade_pagamentos"));
    // After reopening the declaration everything is there.
    janela->MiFecharDeclaracaoClick();
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta());
    AbreNo(600);
    Clica(ui()->btnBbFirst);
    EXPECT_EQ(Tabela()->RecordCount(), 2);
    EXPECT_EQ(Tela()->Rodape(kPago), QStringLiteral("1.001.234,56"));
    Clica(ui()->btnBbNext);
    EXPECT_EQ(Tela()->Rodape(kIrrf), QStringLiteral("7,50"));
}

TEST_F(PagamentosTest, TheAmountEditorsKeepTwoDecimalsAndElevenDigits)
{
    const struct {
        const char *digitado, *guardado;
    } casos[] = {{"", "0"},
                 {"1.234,567", "1234,56"},
                 {"12,5", "12,5"},
                 {"123456789012", "12345678901"},
                 {"1.000.000", "1000000"}};
    for (const auto &c : casos)
        EXPECT_EQ(TfrmRemessa::AjustaTextoValor(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.guardado))
            << c.digitado;

    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    Clica(ui()->btnBbAdd);
    Clica(ui()->btnBbFirst);
    Clica(ui()->btnIncluiValor);
    auto *edit = Tela()->findChild<TuxDBEdit *>(QStringLiteral("edttvre_vl_rendimento_pago"));
    ASSERT_NE(edit, nullptr);
    // Letters, a minus and a second comma are refused; the twelfth digit
    // brings its comma first.
    edit->setText(QString());
    QTest::keyClicks(edit, QStringLiteral("12345678901"));
    QTest::keyClicks(edit, QStringLiteral("2a-,"));
    EXPECT_EQ(edit->text(), QStringLiteral("12345678901,2"));

    // Leaving the editor in its cell cuts the third decimal and stores the rest.
    Tabela()->FieldByName(kData)->SetAsString(QStringLiteral("20/03/2013"));
    ui()->grdValores->setFocus();
    Processa();
    // The amount typed over in the paid amount's cell.
    const auto digitaNaCelula = [&](const QString &valor) {
        ui()->grdValores->SelectColumnByIndex(4);
        ui()->grdValores->PlaceCellControl();
        edit->setFocus();
        Processa();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, valor);
    };
    ASSERT_NO_FATAL_FAILURE(digitaNaCelula(QStringLiteral("1234,567")));
    QTest::keyClick(edit, Qt::Key_Tab);
    Processa();
    EXPECT_EQ(Tabela()->FieldByName(kPago)->AsScaled(), 12345600) << qPrintable(edit->text());
    EXPECT_EQ(Tabela()->FieldByName(kPago)->DisplayText(), QStringLiteral("1.234,56"));

    // Asked where it stands by a command of the window, which moves no
    // focus, the amount is cut the same before it reaches the row, which the
    // command then stores. The row is whole, so that nothing refuses it: a
    // refusal moves the cursor, and the amount's focus-out would cut it too.
    for (const auto &[campo, valor] : {std::pair{kCodigo, QStringLiteral("0422")}, std::pair{kTipo, QStringLiteral("100")},
                                       std::pair{kForma, QStringLiteral("10")}, std::pair{kIrrf, QStringLiteral("10")}})
        Tabela()->FieldByName(campo)->SetAsString(valor);
    ASSERT_NO_FATAL_FAILURE(digitaNaCelula(QStringLiteral("4321,987")));
    dir.messages.clear();
    ASSERT_TRUE(janela->Declaracao()->DeixaCampo);
    EXPECT_TRUE(janela->Declaracao()->DeixaCampo()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tabela()->FieldByName(kPago)->AsScaled(), 43219800) << qPrintable(edit->text());
    EXPECT_EQ(Pagamentos(QStringLiteral(" where TVRE_VL_RENDIMENTO_PAGO = 4321.98")), 1);
}

TEST_F(PagamentosTest, EscAsksBeforeDroppingTheRowAndTheTelephoneLeadsToTheGrid)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    // A letter typed into the telephone goes on to the payments.
    ui()->edtTelefone->setFocus();
    Processa();
    QTest::keyClick(ui()->edtTelefone, Qt::Key_X);
    Processa();
    EXPECT_TRUE(ui()->grdValores->hasFocus() || ui()->grdValores->isAncestorOf(Foco()))
        << qPrintable(Foco() ? Foco()->objectName() : QString());
    EXPECT_TRUE(ui()->edtTelefone->text().isEmpty());
    ASSERT_EQ(Gravadas(), 1) << qPrintable(dir.messages.lastText());

    NovaLinha(QStringLiteral("20/03/2013"), QString(), QString(), QString(), QString(), QString());
    for (auto resposta : {MessageService::No, MessageService::Yes}) {
        dir.messages.clear();
        dir.messages.answers = {resposta};
        QTest::keyClick(ui()->grdValores, Qt::Key_Escape);
        Processa();
        ASSERT_FALSE(dir.messages.shown.empty());
        EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Deseja cancelar as alterações?"));
        EXPECT_EQ(Tabela()->State(), resposta == MessageService::Yes ? dsBrowse : dsInsert);
    }
    EXPECT_EQ(Pagamentos(), 0);
}

TEST_F(PagamentosTest, TypedThroughTheCellEditorsOfTheGrid)
{
    CriaDeclaracao();
    // An incomplete beneficiary keeps the grid closed: its field is asked for.
    Escolhe(ui()->cbbInTipoBeneficiario, kJuridica);
    dir.messages.clear();
    ui()->grdValores->setFocus();
    Processa();
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Informe o país de residência")))
        << qPrintable(dir.messages.lastText());
    EXPECT_TRUE(Foco() == ui()->cbbCdPais || Foco() == ui()->cbbInTipoBeneficiario);
    Escolhe(ui()->cbbCdPais, QStringLiteral("Alemanha"));
    Escreve(ui()->edtNIF, QStringLiteral("DE1"));
    EscolheRelacao(8);
    Escreve(ui()->edtNome, QStringLiteral("PRIMEIRA GMBH"));

    // Into the grid: the beneficiary is written, a row started by the button.
    dir.messages.clear();
    ui()->grdValores->setFocus();
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Gravadas(), 1);
    Clica(ui()->btnIncluiValor);
    ASSERT_EQ(Tabela()->State(), dsInsert);
    // A digit in the empty date gives a January date of the calendar year.
    auto *data = Tela()->findChild<TuxDBDateTimePicker *>(QStringLiteral("uxDBDateTimePicker1"));
    ASSERT_NE(data, nullptr);
    QTest::keyClick(data, Qt::Key_2);
    Processa();
    EXPECT_EQ(Tabela()->FieldByName(kData)->Value().toDate(), QDate(2013, 1, 20));
    EXPECT_EQ(Tela()->DataMinima(), QDate(2013, 1, 1));
    EXPECT_EQ(Tela()->DataMaxima(), QDate(2013, 12, 31));
    // A revenue code the list does not hold is refused on leaving its list.
    auto *codigo = Tela()->findChild<TuxDBLookupCombo *>(QStringLiteral("uxDBLookupCombo1"));
    ASSERT_NE(codigo, nullptr);
    ui()->grdValores->SelectColumnByIndex(1);
    ui()->grdValores->PlaceCellControl();
    codigo->setFocus();
    Processa();
    QTest::keyClicks(codigo, QStringLiteral("x7"));
    EXPECT_EQ(codigo->text(), QStringLiteral("7")) << "letters are refused";
    Processa();
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("grade_digitando"));
    dir.messages.clear();
    QTest::keyClick(codigo, Qt::Key_Tab);
    Processa();
    // The code is refused once, as a code the list does not hold, before
    // the row takes it: the cell keeps the caret, its list back to the
    // row's code (none yet) and closed.
    QStringList textos;
    for (const auto &m : dir.messages.shown)
        textos << m.caption + QStringLiteral(": ") + m.text;
    ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(textos.join(QStringLiteral(" / ")));
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Código de receita inválido"));
    EXPECT_EQ(dir.messages.shown.back().caption, QStringLiteral("Erro"));
    EXPECT_TRUE(Tabela()->FieldByName(kCodigo)->IsNull());
    EXPECT_EQ(Foco(), codigo);
    EXPECT_EQ(ui()->grdValores->SelectedIndex(), 1);
    EXPECT_TRUE(codigo->text().isEmpty()) << qPrintable(codigo->text());
    EXPECT_FALSE(codigo->IsDroppedDown());
    // The same for a code of four digits typed while its list is open.
    QTest::keyClicks(codigo, QStringLiteral("9999"));
    Processa();
    dir.messages.clear();
    QTest::keyClick(codigo, Qt::Key_Tab);
    Processa();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Código de receita inválido"));
    EXPECT_EQ(Foco(), codigo);
    EXPECT_FALSE(codigo->IsDroppedDown());
    EXPECT_TRUE(codigo->text().isEmpty()) << qPrintable(codigo->text());
    // A code of the list is taken.
    codigo->setFocus();
    Processa();
    codigo->setText(QString());
    QTest::keyClicks(codigo, QStringLiteral("0422"));
    dir.messages.clear();
    QTest::keyClick(codigo, Qt::Key_Tab);
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tabela()->FieldByName(kCodigo)->AsString(), QStringLiteral("0422"));
}

// The beneficiary's "+" takes no focus: Alt+Insert, or Alt with the keypad's
// plus, presses it from the payments grid, the row typed there written first.
TEST_F(PagamentosTest, AltInsertFromThePaymentsStartsTheNextBeneficiary)
{
    CriaDeclaracao();
    const struct {
        const char *pais, *nif, *nome;
        Qt::KeyboardModifiers teclado;
    } casos[] = {{"Alemanha", "DE1", "PRIMEIRA GMBH", Qt::NoModifier},
                 {"Argentina", "AR2", "SEGUNDA SA", Qt::KeypadModifier}};
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ++n;
        DigitaEmpresa(QString::fromUtf8(c.pais), QString::fromLatin1(c.nif), QString::fromLatin1(c.nome));
        ui()->grdValores->setFocus();
        Processa();
        NovaLinha(QStringLiteral("20/03/2013"), QStringLiteral("0422"), QStringLiteral("100"), QStringLiteral("10"),
                  QStringLiteral("1000"), QStringLiteral("150"));
        ui()->grdValores->setFocus();
        Processa();
        dir.messages.clear();
        QTest::keyClick(Foco(), c.teclado ? Qt::Key_Plus : Qt::Key_Insert, Qt::AltModifier | c.teclado);
        Processa();
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(Pagamentos(), n);
        EXPECT_EQ(Gravadas(), n);
        EXPECT_TRUE(Tela()->Inserindo());
        EXPECT_EQ(Tela()->Contador(), QStringLiteral("%1/%1").arg(n + 1));
        EXPECT_TRUE(ui()->edtNome->text().isEmpty());
        EXPECT_EQ(Foco(), ui()->cbbInTipoBeneficiario) << qPrintable(Foco() ? Foco()->objectName() : QString());
    }
}

// Alt+Down and F4 on a payment row: the date's calendar and the codes' lists
// open; on an amount, which has no list, they do nothing, and the amount
// typed so far stays in its cell to be finished.
TEST_F(PagamentosTest, AltDownAndF4OpenTheCellsListsAndLeaveAHalfTypedAmount)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNovaComData());
    TuxDBGrid *g = ui()->grdValores;
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
    } teclas[] = {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}};
    for (int coluna = 0; coluna < 4; ++coluna)
        for (const auto &t : teclas) {
            SCOPED_TRACE(coluna);
            g->setFocus();
            g->SelectColumnByIndex(coluna);
            Processa();
            QTest::keyClick(Foco(), t.tecla, t.mods);
            Processa();
            QWidget *editor = g->ActiveControl();
            ASSERT_NE(editor, nullptr);
            auto *lista = qobject_cast<TuxDBLookupCombo *>(editor);
            auto *data = qobject_cast<TuxDBDateTimePicker *>(editor);
            EXPECT_TRUE((lista && lista->IsDroppedDown()) || (data && data->IsDroppedDown()));
            QTest::keyClick(Foco(), Qt::Key_Escape);
            Processa();
        }
    g->setFocus();
    g->SelectColumnByIndex(4);
    Processa();
    QTest::keyClicks(Foco(), QStringLiteral("12,3"));
    auto *valor = qobject_cast<TuxDBEdit *>(Foco());
    ASSERT_NE(valor, nullptr);
    for (const auto &t : teclas) {
        QTest::keyClick(Foco(), t.tecla, t.mods);
        Processa();
        EXPECT_EQ(Foco(), valor);
        EXPECT_EQ(valor->text(), QStringLiteral("12,3"));
    }
    QTest::keyClick(Foco(), Qt::Key_4);
    Processa();
    EXPECT_EQ(valor->text(), QStringLiteral("12,34"));
    EXPECT_EQ(Tabela()->State(), dsInsert);
}

TEST_F(PagamentosTest, TheColumnFittingEndsAtAnyWidth)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    Clica(ui()->btnBbAdd);
    TuxDBGrid *grade = ui()->grdValores;
    const auto soma = [&] {
        int s = 0;
        for (int c = 0; c < grade->FieldCount(); ++c)
            s += grade->ColWidths(c + grade->IndicatorColCount());
        return s;
    };
    // At 640 the window keeps its least width (800): with the titles on two
    // lines the columns fit there too, the descriptions giving way, and the
    // grid needs no sideways bar at any width.
    for (const int largura : {1180, 2600, 640}) {
        SCOPED_TRACE(largura);
        janela->resize(largura, 900);
        Processa();
        Tela()->AjustaColunas();
        Processa();
        const int area = grade->viewport()->width();
        EXPECT_LT(soma(), area) << "the columns leave the grid's last pixels free";
        EXPECT_FALSE(grade->horizontalScrollBar()->isVisible()) << soma() << " of " << area << " pixels";
        // The date and the amounts are never cut below their designed widths.
        EXPECT_GE(grade->GetColumnByIndex(0)->GetDisplayWidth(), 12);
        EXPECT_GE(grade->GetColumnByIndex(4)->GetDisplayWidth(), 14);
    }
}

TEST_F(PagamentosTest, TheEventDateLimitsThePaymentDates)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    Clica(ui()->btnBbAdd);
    Clica(ui()->btnBbFirst);
    auto *zorv = dynamic_cast<TZorv *>(Tela()->GetDeclaracao());
    ASSERT_NE(zorv, nullptr);
    EXPECT_EQ(Tela()->DataMaxima(), QDate(2013, 12, 31));
    // The declarant screen changed the event: the month's last day bounds the payments.
    zorv->SetDataEvento(QStringLiteral("15/06/2013"));
    janela->Declaracao()->AtualizaRemessa();
    EXPECT_EQ(Tela()->DataMinima(), QDate(2013, 1, 1));
    EXPECT_EQ(Tela()->DataMaxima(), QDate(2013, 6, 30));
    // With a special situation the event day itself, once the grid is entered.
    zorv->SetSituacaoEspecial(true);
    ui()->grdValores->setFocus();
    Processa();
    EXPECT_EQ(Tela()->DataMaxima(), QDate(2013, 6, 15));
}

TEST_F(PagamentosTest, MovingOffAnIncompleteRowInTheGridIsRefused)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    Clica(ui()->btnBbAdd);
    Clica(ui()->btnBbFirst);
    NovaLinha(QStringLiteral("20/03/2013"), QStringLiteral("0422"), QStringLiteral("100"), QStringLiteral("10"),
              QStringLiteral("10,00"), QStringLiteral("1,00"));
    EXPECT_TRUE(janela->Declaracao()->PodeSair()) << qPrintable(dir.messages.lastText());
    NovaLinha(QStringLiteral("21/03/2013"), QString(), QString(), QString(), QString(), QString());
    ui()->grdValores->setFocus();
    Processa();
    dir.messages.clear();
    QTest::keyClick(ui()->grdValores, Qt::Key_Up);
    Processa();
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("O código de receita deve ser informado"));
    EXPECT_EQ(Tabela()->State(), dsInsert);
    EXPECT_EQ(Tabela()->FieldByName(kData)->Value().toDate(), QDate(2013, 3, 21));
    EXPECT_EQ(ui()->grdValores->SelectedIndex(), 1) << "the column to mend";
    EXPECT_EQ(Pagamentos(), 1);
    // Another beneficiary is not reached while the row is refused.
    Clica(ui()->btnBbAdd);
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("PRIMEIRA GMBH"));
    EXPECT_EQ(Tabela()->State(), dsInsert);
}

// Typed at a person's pace, each key after the list's search has run: the
// code typed is the code stored.
TEST_F(PagamentosTest, ACodeTypedKeyByKeyIsTheCodeStored)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNovaComData());
    auto *codigo = Tela()->findChild<TuxDBLookupCombo *>(QStringLiteral("uxDBLookupCombo1"));
    ASSERT_NE(codigo, nullptr);
    ui()->grdValores->SelectColumnByIndex(1);
    ui()->grdValores->PlaceCellControl();
    codigo->setFocus();
    Processa();
    for (const QChar c : QStringLiteral("0422")) {
        QTest::keyClick(codigo, c.toLatin1());
        QTest::qWait(260);
    }
    dir.messages.clear();
    QTest::keyClick(codigo, Qt::Key_Tab);
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tabela()->FieldByName(kCodigo)->AsString(), QStringLiteral("0422"));
}

// After the add button the keys go to the focused cell: the whole date typed
// is the date stored, its first digit included.
TEST_F(PagamentosTest, TheFirstDigitOfTheDateTypedAfterTheAddButtonCounts)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    ui()->grdValores->setFocus();
    Processa();
    const struct {
        const char *digitado;
        QDate data;
    } casos[] = {{"15032013", QDate(2013, 3, 15)},
                 {"04072013", QDate(2013, 7, 4)},
                 {"4072013", QDate(2013, 7, 4)},
                 {"31122013", QDate(2013, 12, 31)},
                 {"2", QDate(2013, 1, 20)}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.digitado);
        Clica(ui()->btnIncluiValor);
        ASSERT_EQ(Tabela()->State(), dsInsert);
        for (const char c : QByteArray(caso.digitado)) {
            QTest::keyClick(Foco(), c);
            QTest::qWait(20);
        }
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Tabela()->FieldByName(kData)->Value().toDate(), caso.data);
        Tabela()->Cancel();
        ui()->grdValores->setFocus();
        Processa();
    }
}

// A window closed by a signal while the payments-abroad screen refuses to
// store its incomplete record: the screens let go of the declaration before
// it goes, and the window is destroyed without touching its freed
// transactions (the fund screen held one).
TEST_F(RemessaTest, ClosingWithAnIncompleteRecordLetsTheScreensGoFirst)
{
    novaAdministraFundos = true;
    CriaDeclaracao();
    Escolhe(ui()->cbbInTipoBeneficiario, kJuridica);
    Escolhe(ui()->cbbCdPais, QStringLiteral("Alemanha"));
    Escreve(ui()->edtNIF, QStringLiteral("DE1"));
    dir.messages.clear();
    EXPECT_FALSE(janela->FecharDeclaracao());
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Informe a relação fonte pagadora/beneficiário"));
    janela->FecharColecoes();
    EXPECT_FALSE(janela->Declaracao()->Aberta());
    EXPECT_EQ(Gravadas(), 0);
    janela.reset(); // the screens are destroyed after the declaration: no crash
}

// Alt+F4 with the cursor in an empty country box and its list open: the list
// has the keyboard, and the key closed the list alone, the window neither
// closed nor said why. The list closes and the window's close goes on,
// refused with what the record lacks, the cursor left in the country.
TEST_F(RemessaTest, AltF4WithTheCountrysListOpenClosesTheListAndSaysWhyTheWindowStays)
{
    Acelerador::Instala();
    CriaDeclaracao();
    Escolhe(ui()->cbbInTipoBeneficiario, kFisica);
    ASSERT_EQ(Foco(), ui()->cbbCdPais) << qPrintable(dir.messages.lastText());
    ui()->cbbCdPais->showPopup();
    Processa();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    dir.messages.clear();
    QTest::keyClick(ui()->cbbCdPais->view(), Qt::Key_F4, Qt::AltModifier);
    Processa();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Informe o país de residência"));
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->DeclaracaoAberta());
    EXPECT_EQ(Foco(), ui()->cbbCdPais);
    EXPECT_EQ(Gravadas(), 0);
}

// The bars are reached from the keyboard as the fields are: Shift+Tab from
// the kind of beneficiary walks the beneficiary's bar back to the search,
// and Tab from the kind walks the panel's fields, then the payments' bar,
// into the payments grid. A disabled button is passed over.
TEST_F(RemessaTest, TabAndShiftTabVisitTheBarsAndFieldsInTheScreensOrder)
{
    CriaDeclaracao();
    DuasEmpresas(QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"), QStringLiteral("SEGUNDA SA"));
    // Off the new record to the last one stored, where the moves back are on.
    Clica(ui()->btnBbPrior);
    ASSERT_EQ(ui()->edtNome->text(), QStringLiteral("SEGUNDA SA")) << qPrintable(dir.messages.lastText());
    dir.messages.clear();
    const struct {
        Qt::Key tecla;
        std::vector<const char *> ordem;
    } casos[] = {
        {Qt::Key_Backtab, {"btnBbDesfazer", "btnBbDelete", "btnBbAdd", "btnBbPrior", "btnBbFirst", "btnPesquisar"}},
        {Qt::Key_Tab,
         {"cbbCdPais", "edtNIF", "cbbRelFonteBeneficiario", "edtNI", "edtNome", "edtLogradouro", "edtNumero",
          "edtComplemento", "edtBairro", "edtCxdPostal", "edtCidade", "edtEstado", "edtTelefone", "btnIncluiValor",
          "btnDesfazValor", "grdValores"}},
    };
    for (const auto &c : casos) {
        ui()->cbbInTipoBeneficiario->setFocus();
        Processa();
        std::vector<std::string> visitados;
        for (std::size_t i = 0; i < c.ordem.size(); ++i) {
            QTest::keyClick(Foco(), c.tecla, c.tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            Processa();
            visitados.push_back(Foco() ? Foco()->objectName().toStdString() : std::string("-"));
        }
        EXPECT_EQ(visitados, std::vector<std::string>(c.ordem.begin(), c.ordem.end()));
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    }
    EXPECT_EQ(Gravadas(), 2);
}

// A whole payment typed as a person types it after the add button, each
// cell left with Tab or with Enter: every value typed is the value stored.
class PagamentoDigitado : public PagamentosTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(PagamentoDigitado, AWholePaymentTypedCellByCellIsStoredAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNova());
    dir.messages.clear();
    DigitaCelulas({"15032013", "0422", "130", "10", "10000", "1500"}, GetParam());
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Pagamentos(), 1);
    EXPECT_EQ(bancos::Le(ArquivoDeclaracao(),
                         QStringLiteral("select TVRE_CD_RETENCAO || '|' || TVRE_CD_TIPO_RENDIMENTO || '|' || "
                                        "TVRE_CD_FORMA_TRIBUTACAO || '|' || TVRE_DATA || '|' || "
                                        "cast(TVRE_VL_RENDIMENTO_PAGO as numeric(15,2)) || '|' || "
                                        "cast(TVRE_VL_IRRF as numeric(15,2)) from TB_VALOR_REMESSA"))
                  .asString(),
              QStringLiteral("0422|130|10|2013-03-15|10000.00|1500.00"));
}

INSTANTIATE_TEST_SUITE_P(CadaCelula, PagamentoDigitado, ::testing::Values(Qt::Key_Tab, Qt::Key_Return),
                         [](const ::testing::TestParamInfo<Qt::Key> &i) {
                             return std::string(i.param == Qt::Key_Tab ? "Tab" : "Enter");
                         });

// The amount editors read as the cells beside them, with a comma before the
// cents, after a refusal and after the undo button too: an editor over a cell
// has room for the whole height of its text.
TEST_F(PagamentosTest, TheAmountEditorsShowTheCommaAfterARefusalAndAfterUndo)
{
    CriaDeclaracao();
    DigitaEmpresa(QStringLiteral("Alemanha"), QStringLiteral("DE1"), QStringLiteral("PRIMEIRA GMBH"));
    auto *pago = Tela()->findChild<TuxDBEdit *>(QStringLiteral("edttvre_vl_rendimento_pago"));
    ASSERT_NE(pago, nullptr);
    const auto textoInteiro = [&](const char *quando) {
        int vistos = 0;
        for (QLineEdit *edit : ui()->grdValores->findChildren<QLineEdit *>()) {
            if (!edit->isVisible())
                continue;
            ++vistos;
            // What the edit's style leaves for the text inside its frame and padding.
            QStyleOptionFrame opcao;
            opcao.initFrom(edit);
            opcao.rect = edit->rect();
            opcao.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, edit) : 0;
            const QRect texto = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, edit);
            EXPECT_GE(texto.height(), edit->fontMetrics().height())
                << quando << ": " << qPrintable(edit->objectName() + QLatin1Char(' ') + edit->text());
        }
        EXPECT_GT(vistos, 0) << quando;
    };
    ui()->grdValores->setFocus();
    Processa();
    Clica(ui()->btnIncluiValor);
    ASSERT_EQ(Tabela()->State(), dsInsert);
    // More tax than paid: refused when the tax is left.
    dir.messages.answers = {MessageService::Ok};
    dir.messages.clear();
    DigitaCelulas({"15032013", "0422", "100", "10", "1000", "2000"});
    Processa();
    ASSERT_FALSE(dir.messages.shown.empty());
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("valor_apos_recusa"));
    EXPECT_EQ(pago->text(), QStringLiteral("1.000,00"));
    textoInteiro("after the refusal");
    Clica(ui()->btnDesfazValor);
    Processa();
    SalvaTela(janela.get(), QStringLiteral("remessa"), QStringLiteral("valor_apos_desfazer"));
}

// The three code lists of the payments grid open from the keyboard as every
// list does, Alt+Down and F4, with the cursor on the cell or in the list's
// edit; the row stays where it is.
TEST_F(PagamentosTest, TheCodeListsOpenWithAltDownAndF4)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNovaComData());
    TuxDBGrid *grade = ui()->grdValores;
    const struct {
        int coluna;
        const char *lista;
    } listas[] = {{1, "uxDBLookupCombo1"}, {2, "uxDBLookupCombo2"}, {3, "uxDBLookupCombo3"}};
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        bool naLista; // the cursor in the list's edit, else on the grid's cell
    } teclas[] = {{Qt::Key_Down, Qt::AltModifier, false},
                  {Qt::Key_F4, Qt::NoModifier, false},
                  {Qt::Key_Down, Qt::AltModifier, true},
                  {Qt::Key_F4, Qt::NoModifier, true}};
    for (const auto &l : listas) {
        auto *lista = Tela()->findChild<TuxDBLookupCombo *>(QString::fromLatin1(l.lista));
        ASSERT_NE(lista, nullptr);
        for (const auto &t : teclas) {
            SCOPED_TRACE(std::string(l.lista) + (t.tecla == Qt::Key_F4 ? " F4" : " Alt+Down")
                         + (t.naLista ? " in the list" : " on the cell"));
            grade->setFocus();
            Processa();
            grade->SelectColumnByIndex(l.coluna);
            Processa();
            if (t.naLista) {
                grade->PlaceCellControl();
                lista->setFocus();
                Processa();
                ASSERT_EQ(Foco(), lista);
            }
            QTest::keyClick(Foco(), t.tecla, t.modificadores);
            Processa();
            EXPECT_TRUE(lista->IsDroppedDown());
            EXPECT_EQ(Tabela()->State(), dsInsert) << "the row is not left";
            if (lista->IsDroppedDown()) {
                SalvaTela(lista->PopupGrid(), QStringLiteral("remessa"),
                          QStringLiteral("lista_aberta_%1").arg(QString::fromLatin1(l.lista)));
                // Every description of the list shows whole, in a list that
                // does not scroll sideways.
                EXPECT_EQ(verificatela::ColunasInteiras(lista->PopupGrid()).join(QLatin1Char('\n')).toStdString(), "");
                lista->CloseUp(false);
                Processa();
            }
        }
    }
}

// The row's date cell with its calendar dropped down (F4, or F4 a second
// time): the digits of a date typed then go to the calendar, which takes no
// typed date, so the date stays the calendar's, within the calendar year; Tab
// takes it with nothing told and the keys typed next are the next cell's.
TEST_F(PagamentosTest, DigitsTypedIntoTheDateCellsCalendarMakeNoDateOfTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNova());
    TuxDBGrid *grade = ui()->grdValores;
    auto *data = Tela()->findChild<TuxDBDateTimePicker *>(QStringLiteral("uxDBDateTimePicker1"));
    auto *codigo = Tela()->findChild<TuxDBLookupCombo *>(QStringLiteral("uxDBLookupCombo1"));
    ASSERT_NE(data, nullptr);
    ASSERT_NE(codigo, nullptr);
    for (const int vezes : {1, 3}) {
        SCOPED_TRACE(vezes == 1 ? "F4" : "F4 three times");
        Tabela()->FieldByName(kData)->Clear();
        Tabela()->FieldByName(kCodigo)->Clear();
        grade->setFocus();
        Processa();
        grade->SelectColumnByIndex(0);
        grade->PlaceCellControl();
        data->setFocus();
        Processa();
        ASSERT_EQ(Foco(), data);
        for (int i = 0; i < vezes; ++i)
            Tecla(Qt::Key_F4);
        ASSERT_TRUE(data->IsDroppedDown());
        const double mostrada = data->Calendar()->Date();
        EXPECT_EQ(datetimevalue::toDate(mostrada).year(), 2013);
        dir.messages.clear();
        for (const char c : QByteArray("15032013")) {
            QTest::keyClick(Foco(), c);
            Processa();
        }
        EXPECT_EQ(data->Calendar()->Date(), mostrada);
        EXPECT_EQ(data->Value(), mostrada);
        // Nor does a typed-date box of the calendar's own show them.
        for (QLabel *rotulo : data->Calendar()->findChildren<QLabel *>())
            EXPECT_FALSE(rotulo->isVisible() && rotulo->text().contains(u'/')) << qPrintable(rotulo->text());
        Tecla(Qt::Key_Tab);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_FALSE(data->IsDroppedDown());
        EXPECT_EQ(Tabela()->FieldByName(kData)->Value().toDate(), datetimevalue::toDate(mostrada));
        EXPECT_EQ(grade->SelectedIndex(), 1) << "the code's cell";
        DigitaGrade(QStringLiteral("0473"));
        EXPECT_EQ(codigo->text(), QStringLiteral("0473"));
        QTest::keyClick(Foco(), Qt::Key_Escape);
        Processa();
    }
}

// The form's list opened and left without a code holds back the save of its
// own row only: once that row is dropped the next payment is stored as any
// other.
TEST_F(PagamentosTest, AFormListLeftEmptyHoldsBackOnlyItsOwnRow)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNovaComData());
    TuxDBGrid *grade = ui()->grdValores;
    auto *forma = Tela()->findChild<TuxDBLookupCombo *>(QStringLiteral("uxDBLookupCombo3"));
    ASSERT_NE(forma, nullptr);
    grade->setFocus();
    Processa();
    grade->SelectColumnByIndex(3);
    grade->PlaceCellControl();
    forma->setFocus();
    Processa();
    ASSERT_EQ(Foco(), forma);
    Tecla(Qt::Key_F4);
    ASSERT_TRUE(forma->IsDroppedDown());
    forma->CloseUp(false);
    grade->setFocus();
    Processa();
    Clica(ui()->btnDesfazValor);
    ASSERT_EQ(Tabela()->State(), dsBrowse);
    NovaLinha(QStringLiteral("20/03/2013"), QStringLiteral("0422"), QStringLiteral("100"), QStringLiteral("10"),
              QStringLiteral("100,00"), QStringLiteral("10,00"));
    SaiDoPainel();
    EXPECT_EQ(Tabela()->State(), dsBrowse) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Pagamentos(), 1);
}

// A code chosen in its open list with Enter, after its first digits were
// typed, is the code stored, and no message says it is not valid: the list's
// choice counts, not the digits typed before it.
TEST_F(PagamentosTest, ACodeChosenInTheListWithEnterAfterItsFirstDigitsIsStored)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNovaComData());
    const struct {
        const char *lista;
        int coluna;
        bool abreComF4; // the revenue code's list opens on the first digit
        const char *digitos;
        QString campo;
        const char *codigo;
        QString recusa;
    } listas[] = {{"uxDBLookupCombo1", 1, false, "047", kCodigo, "0473", QStringLiteral("Código de receita inválido")},
                  {"uxDBLookupCombo2", 2, true, "13", kTipo, "130", QStringLiteral("Tipo de rendimento inválido")},
                  {"uxDBLookupCombo3", 3, true, "3", kForma, "30", QStringLiteral("Forma de tributação inválida")}};
    for (const auto &l : listas) {
        SCOPED_TRACE(l.lista);
        auto *lista = Tela()->findChild<TuxDBLookupCombo *>(QString::fromLatin1(l.lista));
        ASSERT_NE(lista, nullptr);
        ui()->grdValores->SelectColumnByIndex(l.coluna);
        ui()->grdValores->PlaceCellControl();
        lista->setFocus();
        Processa();
        ASSERT_EQ(Foco(), lista);
        if (l.abreComF4)
            Tecla(Qt::Key_F4);
        for (const char c : QByteArray(l.digitos)) {
            QTest::keyClick(Foco(), c);
            QTest::qWait(20);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return lista->IsDroppedDown() && !lista->SearchTimer()->isActive(); }));
        Processa();
        dir.messages.clear();
        // What the row lacks further on may be told; the code chosen is not refused.
        dir.messages.answers = {MessageService::Ok, MessageService::Ok};
        Tecla(Qt::Key_Return);
        Processa();
        for (const auto &m : dir.messages.shown)
            EXPECT_NE(m.text.toStdString(), l.recusa.toStdString());
        EXPECT_EQ(Tabela()->FieldByName(l.campo)->AsString(), QString::fromLatin1(l.codigo));
        EXPECT_FALSE(lista->IsDroppedDown());
    }
}

// The relation picker's list answers End and Home as it answers the arrows:
// the selection moves to the last and to the first relation.
TEST(RelacaoFonteBeneficiario, EndAndHomeMoveTheSelection)
{
    TfrmRelFonteBeneficiario picker;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTableWidget *grade = picker.Interface()->grdRelacao;
    grade->setFocus();
    Processa();
    const struct {
        Qt::Key tecla;
        const char *codigo;
        int linha;
    } casos[] = {{Qt::Key_End, "900", 8}, {Qt::Key_Home, "500", 0}, {Qt::Key_Down, "510", 1},
                 {Qt::Key_End, "900", 8}, {Qt::Key_Up, "570", 7}, {Qt::Key_Home, "500", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        QTest::keyClick(grade, c.tecla);
        EXPECT_EQ(picker.CodigoSelecionado(), QString::fromLatin1(c.codigo));
        EXPECT_TRUE(grade->selectionModel()->isRowSelected(c.linha, QModelIndex()));
        EXPECT_EQ(grade->selectionModel()->selectedRows().size(), 1);
    }
}

// The beneficiary's undo while a payment is still being typed in the grid:
// the payment is dropped without a check or a message and nothing is
// written; the beneficiary stays as stored.
TEST_F(PagamentosTest, UndoWhileAPaymentIsTypedDropsItWithoutACheck)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNova());
    const int antes = Pagamentos();
    dir.messages.clear();
    // More tax than paid, the tax's cell still being typed.
    DigitaCelulas({"15032013", "0422", "100", "10", "1000"});
    for (const char c : QByteArray("2000"))
        QTest::keyClick(Foco(), c);
    Processa();
    ASSERT_EQ(Tabela()->State(), dsInsert);
    Clica(ui()->btnBbDesfazer);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tabela()->State(), dsBrowse);
    EXPECT_EQ(Tabela()->RecordCount(), 0);
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("PRIMEIRA GMBH"));
    // Leaving the screen writes nothing either.
    ui()->cbbInTipoBeneficiario->setFocus();
    Processa();
    EXPECT_TRUE(janela->Declaracao()->PodeSair());
    EXPECT_EQ(Pagamentos(), antes);
}

// The relation chosen (its button takes no focus) while a payment is being
// typed: leaving the declaration saves the beneficiary and then the payment
// as one piece of work, the beneficiary first.
TEST_F(PagamentosTest, TheBeneficiaryAndThePaymentBeingTypedAreSavedAsOnePieceOfWork)
{
    ASSERT_NO_FATAL_FAILURE(LinhaNova());
    const QString relacao = QStringLiteral("select TREM_CD_REL_FONTE_BENEFICIARIO from TB_REMESSA");
    const QString antes = bancos::Le(ArquivoDeclaracao(), relacao).asString().trimmed();
    DigitaCelulas({"15032013", "0422", "100", "10", "1000"});
    for (const char c : QByteArray("150"))
        QTest::keyClick(Foco(), c);
    Processa();
    EscolheRelacao(0);
    ASSERT_EQ(Tabela()->State(), dsInsert);
    ASSERT_TRUE(Tela()->Editando());
    ASSERT_NE(Tela()->GetRelacaoFonteBeneficiario(), antes);
    // The steps of the save, by name.
    std::vector<std::string> etapas;
    TqmtRemessaDAO::AposEtapaGravacao() = [&etapas](TqmtRemessaDAO::TEtapaGravacao e) {
        using E = TqmtRemessaDAO::TEtapaGravacao;
        etapas.push_back(e == E::Remessa ? "beneficiary" : e == E::Valores ? "payments" : "commit");
    };
    const bool saiu = janela->Declaracao()->PodeSair();
    TqmtRemessaDAO::AposEtapaGravacao() = nullptr;
    EXPECT_TRUE(saiu) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(etapas, (std::vector<std::string>{"beneficiary", "payments", "commit"}));
    EXPECT_EQ(bancos::Le(ArquivoDeclaracao(), relacao).asString().trimmed(), Tela()->GetRelacaoFonteBeneficiario());
    EXPECT_EQ(Pagamentos(), 1);
    EXPECT_EQ(bancos::Le(ArquivoDeclaracao(), QStringLiteral("select TVRE_VL_IRRF from TB_VALOR_REMESSA")).asMoney(),
              1500000);
}

} // namespace
