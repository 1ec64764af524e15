// A clerk typing ahead on the entry screens: the keys of whole records are
// posted at once, before the program has handled any of them, each handed,
// when its turn comes, to the window that has the focus then; what is stored
// in the declaration file is what was typed, field by field.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QStackedWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "DigitacaoAntecipada.h"
#include "ShellTeste.h"
#include "controlsuite/uxClientDataSet.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FComprovante.h"
#include "entry/FDeclaracao.h"
#include "entry/FInformacoesZorv.h"
#include "entry/FPlanoSaude.h"
#include "entry/FRelFonteBeneficiario.h"
#include "entry/FRemessa.h"
#include "entry/FRra.h"
#include "model/Contribuinte.h"
#include "model/NumeroRecibo.h"
#include "model/RegistroAns.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FComprovante.h"
#include "ui_FInformacoesZorv.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPlanoSaude.h"
#include "ui_FRelFonteBeneficiario.h"
#include "ui_FRemessa.h"
#include "ui_FRra.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {


QString Cnpj(const char *raizFilial)
{
    const QString base = QString::fromLatin1(raizFilial);
    return base + TCnpj::CalculaDV(base);
}

// One stored value and what the clerk typed for it.
struct Campo {
    QString consulta; // select of one value from the declaration file
    QString esperado;
};

class DigitacaoAntecipadaTest : public shellteste::JanelaPrincipalTeste {
protected:
    void CriaDeclaracao(bool pessoa, int natureza = 0, bool copa = false)
    {
        AbreNovaDeclaracao({1180, 860}, pessoa, copa, natureza);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    }

    // The keys typed ahead; none may be left unhandled.
    void Digita(const QString &teclas)
    {
        ASSERT_TRUE(teclado.Digita(teclas)) << teclado.Pendentes() << " keys left";
    }

    // The declarant's page shown (its name field takes the cursor).
    Ui::TFrInformacoesZorv *AbreInformacoes()
    {
        janela->Arvore()->SelecionaNo(100);
        janela->Declaracao()->MostraFicha(101);
        Processa();
        return janela->Declaracao()->FrInformacoesZorv()->Interface();
    }

    // The declaration closed (what is on screen is stored), then each value
    // read from its file.
    void ConfereGravado(const std::vector<Campo> &campos, const QString &banco = QString())
    {
        janela->MiFecharDeclaracaoClick();
        Processa();
        QStringList mensagens;
        for (const auto &m : dir.messages.shown)
            mensagens << m.text;
        ASSERT_FALSE(janela->DeclaracaoAberta()) << qPrintable(mensagens.join(QStringLiteral(" | ")));
        const QString arquivo = banco.isEmpty() ? ArquivoDeclaracao() : bancos::Dados(banco);
        ASSERT_FALSE(arquivo.isEmpty());
        for (const Campo &c : campos)
            EXPECT_EQ(bancos::Le(arquivo, c.consulta).asString().trimmed(), c.esperado) << qPrintable(c.consulta);
    }

    static QString Nome(const QString &ni)
    {
        return QStringLiteral("select NM_NM_EMPR from BENEFICIARIOS where NR_PF_PJ = '%1'")
            .arg(ni.left(ni.size() == 11 ? 9 : 12));
    }
    static QString Centavos(const QString &tabela, const QString &coluna, const QString &onde)
    {
        return QStringLiteral("select cast(%1 * 100 as integer) from %2 where %3").arg(coluna, tabela, onde);
    }

    // A payments-abroad page with a company abroad chosen as the payments
    // screen's own tests choose it; the values grid is next.
    // The operator's ANS registration, with its check digit.
    static QString Registro() { return QStringLiteral("12345") + TRegistroAns::CalculaDigito(QStringLiteral("12345")); }
    // The health-plan page opened, an operator and its holder typed ahead;
    // the page's controls.
    Ui::TfrmPlanoSaude *DigitaOperadoraETitular()
    {
        AbreNo(800);
        auto *ui = janela->Declaracao()->FormPlanoSaude()->Interface();
        ui->edtCNPJOperadora->setFocus();
        Processa();
        dir.messages.clear();
        Digita(kEmpresa + QStringLiteral("{Tab}") + Registro() + QStringLiteral("{Tab}OPERADORA UM{Tab}") + kAna
               + QStringLiteral("{Tab}ANA VIEIRA TITULAR{Tab}1000{Tab}"));
        return ui;
    }
    void CriaRemessa(bool copa = false)
    {
        comRemessa = true;
        CriaDeclaracao(false, 0, copa);
        AbreNo(600);
        auto *ui = janela->Declaracao()->FormRemessa()->Interface();
        const auto escolhe = [](QComboBox *lista, const QString &texto) {
            lista->setFocus();
            Processa();
            lista->setCurrentIndex(lista->findText(texto));
            Processa();
            Tecla(Qt::Key_Tab);
        };
        escolhe(ui->cbbInTipoBeneficiario, QStringLiteral("Pessoa Jurídica"));
        escolhe(ui->cbbCdPais, QStringLiteral("Alemanha"));
        ui->edtNIF->setFocus();
        Processa();
        Digita(QStringLiteral("DE811234567"));
        QuandoAbrir<TfrmRelFonteBeneficiario>([](TfrmRelFonteBeneficiario *picker) {
            picker->Interface()->grdRelacao->setCurrentCell(8, 1);
            picker->accept();
        });
        Clica(ui->btnRelacao);
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
        ui->edtNome->setFocus();
        Processa();
        dir.messages.clear();
        Digita(QStringLiteral("MASCHINEN GMBH{Tab}"));
    }

    // A stored payment (1.000,00 paid, 150,00 withheld) whose amount in
    // `coluna` is pasted over with a negative one and left with `teclas`:
    // one box says `mensagem`, and the row stored is `gravado` (count, paid,
    // tax).
    void NegativoRecusado(int coluna, const char *teclas, const char *mensagem, const char *gravado)
    {
        CriaRemessa();
        auto *ui = janela->Declaracao()->FormRemessa()->Interface();
        ui->grdValores->setFocus();
        Processa();
        Clica(ui->btnIncluiValor);
        Digita(QStringLiteral("15032013{Tab}0422{Tab}130{Tab}10{Tab}1000{Tab}150{Tab}"));
        TuxClientDataSet *valores = janela->Declaracao()->FormRemessa()->TabelaValores();
        valores->First();
        ui->grdValores->setFocus();
        ui->grdValores->SelectColumnByIndex(coluna);
        Processa();
        ASSERT_EQ(valores->RecordCount(), 1) << qPrintable(dir.messages.lastText());
        QApplication::clipboard()->setText(QStringLiteral("-5,00"));
        dir.messages.clear();
        Digita(QString::fromLatin1(teclas));
        ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(dir.messages.lastText(), QString::fromUtf8(mensagem));
        ConfereGravado({
            {QStringLiteral("select count(*) || '|' || cast(max(TVRE_VL_RENDIMENTO_PAGO) as numeric(15,2)) || '|' ||"
                            " cast(max(TVRE_VL_IRRF) as numeric(15,2)) from TB_VALOR_REMESSA"),
             QString::fromLatin1(gravado)},
        });
    }

    testsupport::DigitacaoAntecipada teclado;
};

// Two beneficiaries with their months, then the accumulated income of a
// beneficiary whose name the declaration knows from the first screen: the
// name typed over the one filled in replaces it, and the amount typed last
// in the grid is stored when the declaration is closed.
TEST_F(DigitacaoAntecipadaTest, BeneficiariesAndAccumulatedIncomeTypedAheadAreStoredAsTyped)
{
    CriaDeclaracao(true);
    AbreNo(201);
    auto *benef = janela->Declaracao()->FrBeneficiariosZorv()->Interface();
    ASSERT_EQ(Foco(), benef->DeCpfCnpjBenef);
    dir.messages.clear();
    Digita(kAna + QStringLiteral("{Tab}ANA PEREIRA{Tab}0561{Tab}1000{Down}2000,5{Enter}"));
    Digita(QStringLiteral("{AltInsert}") + kBeto + QStringLiteral("{Tab}BETO SOUZA{Tab}0588{Tab}300,0045,00{Enter}"));
    // Ana again under another code: the name the program fills in from her
    // number is typed over.
    Digita(QStringLiteral("{AltInsert}") + kAna + QStringLiteral("{Tab}ANA PEREIRA{Tab}0588{Tab}70{Enter}"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    AbreNo(150);
    auto *rra = janela->Declaracao()->FormRraDeclarante()->Interface();
    ASSERT_EQ(Foco(), rra->edtCpfBeneficiario);
    Digita(kAna + QStringLiteral("{Tab}ANA PEREIRA{Tab}DIFERENCAS SALARIAIS{Tab}00012342013{Tab}") + kEmpresa
           + QStringLiteral("{Tab}ESCRITORIO UM{Tab}1500{Enter}"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    const QString ana = QStringLiteral("E_NR_PF_PJ = '%1'").arg(kAna.left(9));
    const QString beto = QStringLiteral("E_NR_PF_PJ = '%1'").arg(kBeto.left(9));
    const QString anaRra = QStringLiteral("NR_PF_PJ = '%1'").arg(kAna.left(9));
    ConfereGravado({
        {Nome(kAna), QStringLiteral("ANA PEREIRA")},
        {Nome(kBeto), QStringLiteral("BETO SOUZA")},
        {Nome(kEmpresa), QStringLiteral("ESCRITORIO UM")},
        {QStringLiteral("select list(TRIB_TRIBU) from (select TRIB_TRIBU from ZORV_ITENS where ") + ana
             + QStringLiteral(" order by TRIB_TRIBU)"),
         QStringLiteral("0561,0588")},
        {QStringLiteral("select TRIB_TRIBU from ZORV_ITENS where ") + beto, QStringLiteral("0588")},
        {Centavos(QStringLiteral("ZORV_ITENS"), QStringLiteral("VL_RENDIME_JAN"), ana + QStringLiteral(" and TRIB_TRIBU = '0561'")),
         QStringLiteral("100000")},
        {Centavos(QStringLiteral("ZORV_ITENS"), QStringLiteral("VL_RENDIME_FEV"), ana + QStringLiteral(" and TRIB_TRIBU = '0561'")),
         QStringLiteral("200050")},
        {Centavos(QStringLiteral("ZORV_ITENS"), QStringLiteral("VL_RENDIME_JAN"), ana + QStringLiteral(" and TRIB_TRIBU = '0588'")),
         QStringLiteral("7000")},
        {Centavos(QStringLiteral("ZORV_ITENS"), QStringLiteral("VL_RENDIME_JAN"), beto), QStringLiteral("30000")},
        // A cell full with its cents moves on by itself: the next amount goes to the next cell.
        {Centavos(QStringLiteral("ZORV_ITENS"), QStringLiteral("VL_DEDUCAO_PO_JAN"), beto), QStringLiteral("4500")},
        {QStringLiteral("select NATUREZA from RRA_ITEM where ") + anaRra, QStringLiteral("DIFERENCAS SALARIAIS")},
        {QStringLiteral("select RRA_PROCESSO from RRA_ITEM where ") + anaRra, QStringLiteral("00012342013")},
        {QStringLiteral("select NR_ADVOGADO from RRA_ITEM where ") + anaRra, kEmpresa.left(12)},
        {Centavos(QStringLiteral("RRA_ITEM"), QStringLiteral("VL_RENDIME_JAN"), anaRra), QStringLiteral("150000")},
    });
}

// An operator, its holder and a dependant with a birth date.
TEST_F(DigitacaoAntecipadaTest, AHealthPlanTypedAheadIsStoredAsTyped)
{
    CriaDeclaracao(false);
    janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    auto *ui = DigitaOperadoraETitular();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    Clica(ui->btnIncluiDependente);
    Digita(kCaio + QStringLiteral("{Tab}CAIO VIEIRA{Tab}01022010{Tab}03{Tab}250,00"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    SalvaTela(janela.get(), QStringLiteral("digitacao_antecipada"), QStringLiteral("plano_saude"));

    ConfereGravado({
        {Nome(kEmpresa), QStringLiteral("OPERADORA UM")},
        {Nome(kAna), QStringLiteral("ANA VIEIRA TITULAR")},
        {QStringLiteral("select TPO_REGISTRO_ANS from TB_PS_OPERADORA"), Registro()},
        {QStringLiteral("select cast(TPT_VL_PAGO * 100 as integer) from TB_PS_TITULAR"), QStringLiteral("100000")},
        {Nome(kCaio), QStringLiteral("CAIO VIEIRA")},
        {QStringLiteral("select TPD_NR_PF_PJ from TB_PS_DEPENDENTE"), kCaio.left(9)},
        {QStringLiteral("select TPD_DT_NASC from TB_PS_DEPENDENTE"), QStringLiteral("20100201")},
        {QStringLiteral("select TPD_TPRD_CD from TB_PS_DEPENDENTE"), QStringLiteral("03")},
        {QStringLiteral("select cast(TPD_VL_PAGO * 100 as integer) from TB_PS_DEPENDENTE"), QStringLiteral("25000")},
    });
}

// The declarant's name, then its responsible person, whose name the program
// skips to once the CPF is left, and the telephone numbers after it.
TEST_F(DigitacaoAntecipadaTest, TheDeclarantAndItsResponsibleTypedAheadAreStoredAsTyped)
{
    CriaDeclaracao(true);
    auto *ui = AbreInformacoes();
    ASSERT_EQ(Foco(), ui->DeNome);
    dir.messages.clear();
    Digita(QStringLiteral("{CtrlA}{Del}JOSE DA SILVA SAURO{Tab}{Tab}") + kAna
           + QStringLiteral("{Tab}MARIA RESPONSAVEL{Tab}61{Tab}33334444{Tab}12{Tab}33335555{Tab}maria@exemplo.com.br{Tab}"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    const QString onde = QStringLiteral(" from RESPONSAVEIS where NR_PF = '%1'").arg(kAna.left(9));
    ConfereGravado({{QStringLiteral("select NM_NM_EMPR from ZORVS where NR_PF_PJ = '123456789'"),
                     QStringLiteral("JOSE DA SILVA SAURO")},
                    {QStringLiteral("select NM_RESP") + onde, QStringLiteral("MARIA RESPONSAVEL")},
                    {QStringLiteral("select ED_TELEFONE") + onde, QStringLiteral("33334444")},
                    {QStringLiteral("select ED_RAMAL") + onde, QStringLiteral("12")},
                    {QStringLiteral("select ED_FAX") + onde, QStringLiteral("33335555")},
                    {QStringLiteral("select ED_EMAIL") + onde, QStringLiteral("maria@exemplo.com.br")}},
                   QStringLiteral("Zorv.FDB"));
}

// "Sim" to rectifying raises its notice; the digits typed after it are the
// receipt number, which its field takes, not the radio button behind the box.
TEST_F(DigitacaoAntecipadaTest, TheReceiptNumberTypedAfterTheRectifyingNoticeLandsInItsField)
{
    CriaDeclaracao(false);
    auto *ui = AbreInformacoes();
    ui->RbNaoRetificadora->setFocus();
    Processa();
    ASSERT_EQ(Foco(), ui->RbNaoRetificadora);
    dir.messages.clear();
    const QString recibo = QStringLiteral("1234567890") + TNumeroRecibo::CalculaDV(QStringLiteral("1234567890"));
    Digita(QStringLiteral("{Right}") + recibo);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_TRUE(dir.messages.shown[0].text.startsWith(QStringLiteral("A declaração retificadora substitui INTEGRALMENTE")));
    EXPECT_TRUE(ui->RbSimRetificadora->isChecked());
    EXPECT_EQ(Foco(), ui->DeNrRecibo) << (Foco() ? qPrintable(Foco()->objectName()) : "none");
    QString digitado = ui->DeNrRecibo->text();
    TNumeroRecibo::RetiraMascara(digitado);
    EXPECT_EQ(digitado, recibo);
}

// A fund and its beneficiary with the months of its grid; a court process
// with its court, its lawyer and a beneficiary.
TEST_F(DigitacaoAntecipadaTest, AFundAndACourtProcessTypedAheadAreStoredAsTyped)
{
    novaAdministraFundos = true;
    novaPagaPorProcesso = true;
    CriaDeclaracao(false, 3);
    AbreNo(300);
    ASSERT_EQ(Foco(), janela->Declaracao()->FrBeneficiariosAnexo()->Interface()->DeCnpjFundo);
    dir.messages.clear();
    const QString fundo = Cnpj("778889990001");
    Digita(fundo + QStringLiteral("{Tab}FUNDO ALFA{Tab}") + kAna + QStringLiteral("{Tab}ANA PEREIRA{Tab}3426{Tab}1000,00"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    AbreNo(400);
    auto *adv = janela->Declaracao()->FrBeneficiariosAdv()->Interface();
    ASSERT_EQ(Foco(), adv->DeNrProcesso);
    // The court chosen with the arrow tells which codes it takes (a message
    // of information); the beneficiary's keys land in its fields.
    Digita(kProcesso + QStringLiteral("{Tab}{Down}{Tab}") + kBeto + QStringLiteral("{Tab}ADVOGADO UM{Tab}") + kCaio
           + QStringLiteral("{Tab}CAIO LIMA"));
    EXPECT_EQ(adv->DeCpfCnpjBenef->text(), QStringLiteral("390.533.447-05"));
    EXPECT_EQ(adv->DeNomeBenef->text(), QStringLiteral("CAIO LIMA"));
    EXPECT_EQ(Foco(), adv->DeNomeBenef);
    SalvaTela(janela.get(), QStringLiteral("digitacao_antecipada"), QStringLiteral("processo"));

    const QString processo = QStringLiteral(" from FONTES where IN_TIPO = 1");
    const QString itemFundo = QStringLiteral("E_NR_PF_PJ = '%1'").arg(kAna.left(9));
    ConfereGravado({
        {QStringLiteral("select NM_NM_EMPR from FONTES where IN_TIPO = 0 and NR_PF_PJ = '%1'").arg(fundo.left(12)),
         QStringLiteral("FUNDO ALFA")},
        {Nome(kAna), QStringLiteral("ANA PEREIRA")},
        {QStringLiteral("select TRIB_TRIBU from ZORV_ITENS where ") + itemFundo, QStringLiteral("3426")},
        {Centavos(QStringLiteral("ZORV_ITENS"), QStringLiteral("VL_RENDIME_JAN"), itemFundo), QStringLiteral("100000")},
        {QStringLiteral("select NR_PF_PJ") + processo, kProcesso},
        {QStringLiteral("select TIPO_PROCESSO") + processo, QStringLiteral("1")},
        {QStringLiteral("select NR_ADVOGADO") + processo, kBeto.left(9)},
        {QStringLiteral("select NM_ADVOGADO") + processo, QStringLiteral("ADVOGADO UM")},
    });
}

// A lawyer whose number the declaration knows: the name the program puts in
// the lawyer's name on entering it is replaced by the name typed ahead.
TEST_F(DigitacaoAntecipadaTest, ALawyersNameTypedAheadReplacesTheNameFilledIn)
{
    novaPagaPorProcesso = true;
    CriaDeclaracao(false, 3);
    bancos::Executa(ArquivoDeclaracao(), QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) "
                                                        "values ('1', '529982247', 'BETO SOUZA')"));
    AbreNo(400);
    auto *adv = janela->Declaracao()->FrBeneficiariosAdv()->Interface();
    ASSERT_EQ(Foco(), adv->DeNrProcesso);
    Digita(kProcesso + QStringLiteral("{Tab}{Down}{Tab}") + kBeto + QStringLiteral("{Tab}ADVOGADO UM{Tab}"));
    EXPECT_EQ(adv->DeNomeAdvogado->text(), QStringLiteral("ADVOGADO UM"));
    EXPECT_EQ(Foco(), adv->DeCpfCnpjBenef);
}

// A fund's number typed again on a new fund brings the stored fund up, and
// the cursor goes on to its beneficiaries: the number and name typed right
// after the Tab are the beneficiary's, not the fund's name.
TEST_F(DigitacaoAntecipadaTest, AStoredFundsNumberTypedAgainGoesOnToItsBeneficiaries)
{
    novaAdministraFundos = true;
    CriaDeclaracao(false, 3);
    AbreNo(300);
    auto *fc = janela->Declaracao()->FrBeneficiariosAnexo()->Interface();
    ASSERT_EQ(Foco(), fc->DeCnpjFundo);
    const QString fundo = Cnpj("778889990001");
    Digita(fundo + QStringLiteral("{Tab}FUNDO ALFA{Tab}"));
    ASSERT_EQ(Foco(), fc->DeCpfCnpjBenef);
    Clica(fc->BbAddFundo);
    ASSERT_EQ(Foco(), fc->DeCnpjFundo);
    dir.messages.clear();
    Digita(fundo + QStringLiteral("{Tab}") + kAna + QStringLiteral("{Tab}ANA PEREIRA"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(fc->DeNomeFundo->text(), QStringLiteral("FUNDO ALFA"));
    EXPECT_EQ(fc->DeCpfCnpjBenef->text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(fc->DeNomeBenef->text(), QStringLiteral("ANA PEREIRA"));
}

// A fund's number that a health-plan operator of the declaration has is
// told, and the cursor stays on it: the name typed after the Tab does not
// become the fund's, and the number waits to be corrected.
TEST_F(DigitacaoAntecipadaTest, AnOperatorsNumberForAFundKeepsTheCursorOnIt)
{
    novaAdministraFundos = true;
    CriaDeclaracao(false, 3);
    janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    DigitaOperadoraETitular();
    AbreNo(300);
    auto *fc = janela->Declaracao()->FrBeneficiariosAnexo()->Interface();
    fc->DeCnpjFundo->setFocus();
    Processa();
    ASSERT_EQ(Foco(), fc->DeCnpjFundo);
    dir.messages.clear();
    Digita(kEmpresa + QStringLiteral("{Tab}FUNDO GAMA"));
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_TRUE(dir.messages.lastText().contains(QStringLiteral("operadora de plano privado")))
        << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Foco(), fc->DeCnpjFundo) << (Foco() ? qPrintable(Foco()->objectName()) : "none");
    EXPECT_TRUE(fc->DeNomeFundo->text().isEmpty()) << qPrintable(fc->DeNomeFundo->text());
}

// The fund's page opened with its Alt key while the cursor stands on the
// window's panel (where the cents of a grid's last amount leave it): the
// number and name typed right after it are the fund's.
TEST_F(DigitacaoAntecipadaTest, AFundOpenedWithItsKeyFromOutsideThePagesTakesTheKeysTypedAfterIt)
{
    novaAdministraFundos = true;
    CriaDeclaracao(false, 3);
    AbreNo(201);
    QWidget *painel = janela->findChild<QWidget *>(QStringLiteral("Panel1"));
    ASSERT_TRUE(painel);
    painel->setFocus();
    Processa();
    ASSERT_EQ(Foco(), painel);
    dir.messages.clear();
    const QString fundo = Cnpj("778889990001");
    Digita(QStringLiteral("{AltU}") + fundo + QStringLiteral("{Tab}FUNDO BETA{Tab}"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(janela->Declaracao()->FrBeneficiariosAnexo()->Interface()->DeNomeFundo->text(), QStringLiteral("FUNDO BETA"));
}

// A company abroad chosen as the payments screen's own tests choose it, then
// a payment typed ahead cell by cell: date, code, kind and form of the lists
// in the cells, amount paid and tax.
TEST_F(DigitacaoAntecipadaTest, APaymentAbroadTypedAheadIsStoredAsTyped)
{
    CriaRemessa();
    auto *ui = janela->Declaracao()->FormRemessa()->Interface();
    ui->grdValores->setFocus();
    Processa();
    Clica(ui->btnIncluiValor);
    Digita(QStringLiteral("15032013{Tab}0422{Tab}130{Tab}10{Tab}10000{Tab}1500{Tab}"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    SalvaTela(janela.get(), QStringLiteral("digitacao_antecipada"), QStringLiteral("remessa"));

    ConfereGravado({
        {QStringLiteral("select TREM_NOME from TB_REMESSA"), QStringLiteral("MASCHINEN GMBH")},
        {QStringLiteral("select TVRE_CD_RETENCAO || '|' || TVRE_CD_TIPO_RENDIMENTO || '|' || TVRE_CD_FORMA_TRIBUTACAO"
                        " || '|' || TVRE_DATA || '|' || cast(TVRE_VL_RENDIMENTO_PAGO as numeric(15,2)) || '|' ||"
                        " cast(TVRE_VL_IRRF as numeric(15,2)) from TB_VALOR_REMESSA"),
         QStringLiteral("0422|130|10|2013-03-15|10000.00|1500.00")},
    });
}

// A negative amount (only a paste brings one) is refused as its cell is
// left: the row goes back to what is stored and the cursor to the amount
// within the refusal, so the amount typed right after the box replaces the
// refused one in the same row, whether Tab went on to the next cell or, from
// the last one, to a new row.
TEST_F(DigitacaoAntecipadaTest, TheAmountTypedRightAfterARefusedNegativeOneTakesItsPlace)
{
    NegativoRecusado(4, "9{CtrlA}{CtrlV}{Tab}2000{Tab}", "O valor do rendimento pago deve ser maior que zero",
                     "1|2000.00|150.00");
}

TEST_F(DigitacaoAntecipadaTest, TheTaxTypedRightAfterARefusedNegativeOneTakesItsPlace)
{
    NegativoRecusado(5, "9{CtrlA}{CtrlV}{Tab}90{Tab}", "O valor do imposto retido deve ser maior ou igual a zero",
                     "1|1000.00|90.00");
}

// A kind of income of the sports event, for a company abroad, is told when
// its list is left, and the cursor goes on to the form of taxation however
// the list was left: the form typed right after lands there.
TEST_F(DigitacaoAntecipadaTest, TheFormOfTaxationFollowsTheSportsEventKindToldForACompany)
{
    CriaRemessa(true);
    auto *ui = janela->Declaracao()->FormRemessa()->Interface();
    ui->grdValores->setFocus();
    Processa();
    Clica(ui->btnIncluiValor);
    Digita(QStringLiteral("15032013{Tab}0422{Tab}240{BackTab}10"));
    ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Esse tipo de rendimento só pode ser utilizado para Beneficiário Pessoa Física"));
    EXPECT_EQ(ui->grdValores->SelectedIndex(), 3);
    ASSERT_TRUE(Foco());
    EXPECT_EQ(Foco()->objectName(), QStringLiteral("uxDBLookupCombo3"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(Foco()) ? qobject_cast<QLineEdit *>(Foco())->text() : QString(), QStringLiteral("10"));
}

// The complementary information of a person's income statement, typed ahead
// in one go.
TEST_F(DigitacaoAntecipadaTest, TheInformationOfAnIncomeStatementTypedAheadIsStoredAsTyped)
{
    CriaDeclaracao(false);
    const QString arquivo = ArquivoDeclaracao();
    bancos::Executa(arquivo, QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) "
                                            "values ('1', '529982247', 'BETO SOUZA')"));
    bancos::Executa(arquivo, QStringLiteral("insert into ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, "
                                            "E_NR_PF_PJ, VL_RENDIME_JAN, VL_RETIDO_JAN) "
                                            "values (901, 1, '0561', '1', '529982247', 1000, 100)"));
    janela->Posicionar(QStringLiteral("0"), kBeto, 44);
    Processa();
    auto *ui = janela->Declaracao()->FrComprovante()->Interface();
    ASSERT_EQ(ui->edtNomeBenef->text(), QStringLiteral("BETO SOUZA"));
    ui->edtInfComplPF->setFocus();
    Processa();
    dir.messages.clear();
    Digita(QStringLiteral("PENSAO PAGA A MARIA, 13 SALARIO EM DEZEMBRO"));
    ConfereGravado({{QStringLiteral("select INFO_COMPL from INFOCOMPS where IN_PF_PJ = '1' and NR_PF_PJ = '529982247'"),
                     QStringLiteral("PENSAO PAGA A MARIA, 13 SALARIO EM DEZEMBRO")}});
}

// From the tree, each Alt key that brings a page forward hands the focus to
// the page's first field, as the page's node of the tree does: what is typed
// next lands there and never in the tree, and the Alt letter itself lands in
// no field. The court process number is typed right after its Alt key.
TEST_F(DigitacaoAntecipadaTest, AltKeysOfThePagesHandTheFocusToTheirFirstField)
{
    novaAdministraFundos = true;
    novaPagaPorProcesso = true;
    CriaDeclaracao(false, 3);
    TFrDeclaracao *f = janela->Declaracao();
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    const struct {
        Qt::Key tecla;
        QWidget *pagina;
        QWidget *campo;
    } casos[] = {
        {Qt::Key_J, f->TsAdvogado(), f->FrBeneficiariosAdv()->Interface()->DeNrProcesso},
        {Qt::Key_U, f->TsFundos(), f->FrBeneficiariosAnexo()->Interface()->DeCnpjFundo},
        {Qt::Key_B, f->TsBeneficiariosZorv(), f->FrBeneficiariosZorv()->Interface()->DeCpfCnpjBenef},
        {Qt::Key_I, f->TsInformacoes(), f->FrInformacoesZorv()->Interface()->DeNome},
        {Qt::Key_J, f->TsAdvogado(), f->FrBeneficiariosAdv()->Interface()->DeNrProcesso},
    };
    for (const auto &c : casos) {
        arvore->setFocus();
        Processa();
        ASSERT_EQ(Foco(), arvore);
        auto *campo = qobject_cast<QLineEdit *>(c.campo);
        ASSERT_NE(campo, nullptr);
        const QString antes = campo->text();
        QTest::keyClick(Foco(), c.tecla, Qt::AltModifier);
        Processa();
        EXPECT_EQ(f->PgDeclaracao()->currentWidget(), c.pagina) << c.tecla;
        EXPECT_EQ(Foco(), c.campo) << c.tecla;
        EXPECT_EQ(campo->text(), antes) << c.tecla;
    }
    dir.messages.clear();
    Digita(kProcesso);
    auto *adv = f->FrBeneficiariosAdv()->Interface();
    EXPECT_EQ(Foco(), adv->DeNrProcesso);
    EXPECT_EQ(QString(adv->DeNrProcesso->text()).remove(QRegularExpression(QStringLiteral("\\D"))), kProcesso);
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsAdvogado());
    // The Alt letter typed with the focus already in a field lands nowhere.
    QTest::keyClick(Foco(), Qt::Key_J, Qt::AltModifier);
    Processa();
    EXPECT_EQ(QString(adv->DeNrProcesso->text()).remove(QRegularExpression(QStringLiteral("\\D"))), kProcesso);
    EXPECT_FALSE(adv->DeNrProcesso->text().contains(QLatin1Char('j'), Qt::CaseInsensitive));
    // Nor does an Alt letter of no menu, page or tab land in a field. (The
    // number, without its court, is erased first: the page is not left
    // with a process the file would not hold.)
    adv->DeNrProcesso->setFocus();
    Processa();
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Foco(), Qt::Key_Delete);
    Processa();
    auto *nome = f->FrInformacoesZorv()->Interface()->DeNome;
    QTest::keyClick(Foco(), Qt::Key_I, Qt::AltModifier);
    Processa();
    ASSERT_EQ(Foco(), nome);
    const QString nomeAntes = nome->text();
    for (Qt::Key tecla : {Qt::Key_X, Qt::Key_K, Qt::Key_3}) {
        QTest::keyClick(Foco(), tecla, Qt::AltModifier);
        Processa();
    }
    EXPECT_EQ(nome->text(), nomeAntes);
}

// The menu bar's underlined letters open their menus from every page, also
// from the pages that keep their other Alt keys to themselves.
TEST_F(DigitacaoAntecipadaTest, TheMenusOpenWithTheirLettersFromEveryPage)
{
    comRemessa = true;
    CriaDeclaracao(false);
    janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    for (int no : {201, 600, 800}) {
        SCOPED_TRACE(no);
        AbreNo(no);
        ASSERT_NE(Foco(), nullptr);
        QTest::keyClick(Foco(), Qt::Key_D, Qt::AltModifier);
        Processa();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QStringLiteral("&Declaração"));
        menu->close();
        Processa();
    }
}

// The keys typed after a dependant's last amount stay on the health-plan
// page: Down leaves the amount and the letters that follow never reach the
// navigation tree, whose letter search would open another page and hand the
// letters to one of its fields as its new content.
TEST_F(DigitacaoAntecipadaTest, KeysTypedAfterADependantsLastAmountStayInTheDependantsPanel)
{
    CriaDeclaracao(false);
    janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    auto *declarante = janela->Declaracao()->FrInformacoesZorv()->Interface()->DeNome;
    const QString nomeDeclarante = declarante->text();
    auto *ui = DigitaOperadoraETitular();
    Clica(ui->btnIncluiDependente);
    Digita(kCaio + QStringLiteral("{Tab}CAIO VIEIRA{Tab}01022010{Tab}03{Tab}250,00{Down}DORA DEPENDENTE"));
    QWidget *foco = Foco();
    EXPECT_EQ(janela->Declaracao()->PgDeclaracao()->currentWidget(), janela->Declaracao()->tsPlanoSaude());
    EXPECT_TRUE(foco && ui->pnlDependente->isAncestorOf(foco)) << (foco ? qPrintable(foco->objectName()) : "none");
    EXPECT_EQ(declarante->text(), nomeDeclarante);
    SalvaTela(janela.get(), QStringLiteral("digitacao_antecipada"), QStringLiteral("plano_saude_depois_do_valor"));
    ConfereGravado({
        {Nome(kCaio), QStringLiteral("CAIO VIEIRA")},
        {QStringLiteral("select cast(TPD_VL_PAGO * 100 as integer) from TB_PS_DEPENDENTE"), QStringLiteral("25000")},
        {QStringLiteral("select count(*) from TB_PS_DEPENDENTE"), QStringLiteral("1")},
    });
}

// Alt+R brings the summary forward from the payments-abroad values grid as
// from every other page, also while a cell of the grid is being typed.
TEST_F(DigitacaoAntecipadaTest, AltRFromThePaymentsAbroadValuesGridShowsTheSummary)
{
    CriaRemessa();
    TFrDeclaracao *f = janela->Declaracao();
    auto *ui = f->FormRemessa()->Interface();
    ui->grdValores->setFocus();
    Processa();
    Clica(ui->btnIncluiValor);
    Digita(QStringLiteral("15032013{Tab}0422{Tab}130{Tab}10{Tab}10000{Tab}1500{Tab}"));
    for (bool editando : {false, true}) {
        AbreNo(600);
        ui->grdValores->setFocus();
        Processa();
        if (editando)
            Digita(QStringLiteral("{Tab}{Tab}{Tab}{Tab}{Tab}1"));
        QWidget *foco = Foco();
        ASSERT_TRUE(foco && (foco == ui->grdValores || ui->grdValores->isAncestorOf(foco)))
            << (foco ? qPrintable(foco->objectName()) : "none");
        QTest::keyClick(foco, Qt::Key_R, Qt::AltModifier);
        Processa();
        EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsResumo())
            << editando << " " << qPrintable(dir.messages.lastText());
    }
    // The tax typed in the cell left for the summary is kept.
    ConfereGravado({{QStringLiteral("select cast(TVRE_VL_IRRF * 100 as integer) from TB_VALOR_REMESSA"),
                     QStringLiteral("100")}});
}

// F6 takes the cursor from a field into the navigation tree, and F6 (or
// Shift+F6) from the tree takes it back to that field, whatever was typed
// around them; with no field to go back to, the page's first field.
TEST_F(DigitacaoAntecipadaTest, F6GoesBetweenTheTreeAndTheFieldOfThePage)
{
    CriaDeclaracao(true);
    Ui::TFrInformacoesZorv *inf = AbreInformacoes();
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    ASSERT_EQ(Foco(), inf->DeNome);
    dir.messages.clear();
    Digita(QStringLiteral("{End} JUNIOR{F6}"));
    EXPECT_EQ(Foco(), arvore);
    Digita(QStringLiteral("{F6} FILHO{ShiftF6}"));
    EXPECT_EQ(Foco(), arvore);
    Digita(QStringLiteral("{ShiftF6}"));
    EXPECT_EQ(Foco(), inf->DeNome);
    EXPECT_EQ(inf->DeNome->text(), QStringLiteral("JOSE DA SILVA JUNIOR FILHO"));
    // The arrows only mark a node, Enter opens it; back from it, the page's
    // first field.
    TFrDeclaracao *f = janela->Declaracao();
    Digita(QStringLiteral("{F6}"));
    ASSERT_EQ(Foco(), arvore);
    QTreeWidgetItem *antes = arvore->currentItem();
    Digita(QStringLiteral("{Down}{Down}"));
    EXPECT_EQ(Foco(), arvore);
    EXPECT_NE(arvore->currentItem(), antes);
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsInformacoes());
    for (int i = 0; i < 40 && Foco() == arvore && TTqmtTree::CodigoDe(arvore->currentItem()) != 201; ++i)
        Digita(QStringLiteral("{Down}"));
    ASSERT_EQ(TTqmtTree::CodigoDe(arvore->currentItem()), 201);
    Digita(QStringLiteral("{Enter}"));
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsBeneficiariosZorv());
    arvore->setFocus();
    Processa();
    Digita(QStringLiteral("{F6}"));
    EXPECT_EQ(Foco(), f->FrBeneficiariosZorv()->Interface()->DeCpfCnpjBenef);
    EXPECT_EQ(inf->DeNome->text(), QStringLiteral("JOSE DA SILVA JUNIOR FILHO"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// Letters typed in the navigation tree find a node and only mark it: the page
// shown and its fields keep what they hold, the cursor stays in the tree, and
// Enter opens the node found.
TEST_F(DigitacaoAntecipadaTest, LettersTypedInTheTreeNeverBecomeAFieldsContent)
{
    CriaDeclaracao(false);
    janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    TFrDeclaracao *f = janela->Declaracao();
    auto *declarante = f->FrInformacoesZorv()->Interface()->DeNome;
    const QString nomeDeclarante = declarante->text();
    AbreNo(800);
    QTreeWidget *arvore = janela->Arvore()->tArvore();
    arvore->setFocus();
    Processa();
    ASSERT_EQ(Foco(), arvore);
    Digita(QStringLiteral("DORA DEPENDENTE"));
    EXPECT_EQ(Foco(), arvore);
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->tsPlanoSaude());
    EXPECT_EQ(declarante->text(), nomeDeclarante);
    // The node found by its first letter opens with Enter.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    Digita(QStringLiteral("D"));
    ASSERT_TRUE(arvore->currentItem());
    ASSERT_TRUE(arvore->currentItem()->text(0).startsWith(QLatin1Char('D'))) << qPrintable(arvore->currentItem()->text(0));
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->tsPlanoSaude());
    Digita(QStringLiteral("{Enter}"));
    EXPECT_EQ(f->PgDeclaracao()->currentWidget(), f->TsInformacoes());
    EXPECT_EQ(declarante->text(), nomeDeclarante);
}

} // namespace
