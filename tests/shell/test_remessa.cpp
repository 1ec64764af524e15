// The payments-abroad screen reached from the tree of a declaration that says
// it holds such payments: beneficiaries typed and found again after
// reopening, the NIF against its waiver boxes, duplicates of a new and of a
// stored record, an incomplete panel that writes nothing, and positioning.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "database/qmtRemessaControlador.h"
#include "entry/FDeclaracao.h"
#include "entry/FPesquisarRemessa.h"
#include "entry/FRelFonteBeneficiario.h"
#include "entry/FRemessa.h"
#include "database/qmtValorRemessa.h"
#include "database/qmtValorRemessaDAO.h"
#include "entry/FValoresRemessa.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/Uxdbgrid.h"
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
        QTest::qWaitForWindowActive(janela.get());
        Processa();
    }
    // A list's item chosen with the focus on it, then Tab.
    void Escolhe(QComboBox *lista, const QString &texto)
    {
        lista->setFocus();
        Processa();
        const int indice = lista->findText(texto);
        ASSERT_GE(indice, 0) << qPrintable(texto);
        lista->setCurrentIndex(indice);
        Processa();
        Tecla(Qt::Key_Tab);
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

} // namespace

TEST_F(RemessaTest, TheTreeShowsThePageOnlyWhenTheDeclarationSaysSo)
{
    AbreNovaDeclaracao({1180, 900}, false);
    ASSERT_TRUE(janela->DeclaracaoAberta());
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if (TTqmtTree::CodigoDe(*it) == 600)
            EXPECT_TRUE((*it)->isHidden());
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
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("3/3"));
    Clica(ui()->btnBbFirst);
    EXPECT_EQ(ui()->lblContador->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->edtNome->text(), QStringLiteral("MASCHINEN GMBH"));
    EXPECT_EQ(ui()->cbbCdPais->currentText(), QStringLiteral("Alemanha"));
    EXPECT_EQ(ui()->edtCidade->text(), QStringLiteral("MUNIQUE"));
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
    // Without a country the record waits silently.
    Escolhe(ui()->cbbInTipoBeneficiario, kFisica);
    dir.messages.clear();
    SaiDoPainel();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Gravadas(), 0);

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
