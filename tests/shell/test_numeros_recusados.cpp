// The number fields of the entry pages as a clerk meets them when a number is
// wrong: the refused text stays on screen, selected whole, so that the
// correction typed next replaces it, whichever check refused it (the field's
// own or the page's); and the process number, which takes letters and digits
// only, typed or pasted, shows what is stored.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <vector>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "entry/FInformacoesZorv.h"
#include "entry/FPlanoSaude.h"
#include "entry/FRemessa.h"
#include "entry/FRra.h"
#include "shell/TQMTTreeView.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FInformacoesZorv.h"
#include "ui_FPlanoSaude.h"
#include "ui_FRemessa.h"
#include "ui_FRra.h"

using namespace shellteste;

namespace {

// A company's declaration with every page that holds a number: funds, court
// processes, payments abroad.
class NumerosTest : public shellteste::JanelaPrincipalTeste {
public:
    void CriaDeclaracao()
    {
        AbreNovaDeclaracaoComTodasAsSecoes();
    }
    Ui::TFrBeneficiarios *Fundos() const { return janela->Declaracao()->FrBeneficiariosAnexo()->Interface(); }
    Ui::TFrBeneficiarios *Processos() const { return janela->Declaracao()->FrBeneficiariosAdv()->Interface(); }
    Ui::TFrBeneficiarios *Beneficiarios() const { return janela->Declaracao()->FrBeneficiariosZorv()->Interface(); }

    // The court page with a process of the federal court typed, the cursor
    // in the lawyer's number.
    void ProcessoComJustica()
    {
        AbreNo(400);
        Ui::TFrBeneficiarios *u = Processos();
        u->DeNrProcesso->setFocus();
        Processa();
        Digita(kProcesso);
        ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), u->DeCpfCnpjAdvogado) << qPrintable(dir.messages.lastText());
    }
    // The message box's window comes and goes after the check, as it does
    // on a real screen: the main window gets the keyboard back, and the
    // field its focus.
    void VoltaDaCaixa()
    {
        QWidget caixa;
        caixa.resize(240, 80);
        caixa.show();
        caixa.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&caixa)) << "a window that never became ready";
        caixa.close();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
        Processa();
    }
    // The number fields that refuse: the page opened (in a new declaration),
    // the field with the cursor; a number it refuses and how its message
    // begins.
    struct Caso {
        const char *nome;
        QLineEdit *(NumerosTest::*abre)();
        const char *recusado;
        const char *mensagem;
    };
    static const std::vector<Caso> &Casos()
    {
        static const std::vector<Caso> casos = {
            {"CnpjDoFundo", &NumerosTest::CnpjDoFundo, "11223344000102", "CNPJ inválido"},
            {"NumeroDoProcesso", &NumerosTest::NumeroDoProcesso, "ABCDEF12", "Processo não pode conter somente caracteres"},
            {"CpfCnpjDoAdvogado", &NumerosTest::CpfCnpjDoAdvogado, "12345678900", "CPF inválido"},
            {"BeneficiarioDoProcesso", &NumerosTest::BeneficiarioDoProcesso, "12345678900", "CPF inválido"},
            {"Beneficiario", &NumerosTest::Beneficiario, "12345678900", "CPF inválido"},
            {"BeneficiarioNoExterior", &NumerosTest::BeneficiarioNoExterior, "11222333000182", "CNPJ inválido"},
            {"BeneficiarioDoRra", &NumerosTest::BeneficiarioDoRra, "12345678900", "CPF inválido"},
            {"AdvogadoDoRra", &NumerosTest::AdvogadoDoRra, "12345678900", "CPF inválido"},
            {"BeneficiarioDoRraDaJustica", &NumerosTest::BeneficiarioDoRraDaJustica, "12345678900", "CPF inválido"},
            {"AdvogadoDoRraDaJustica", &NumerosTest::AdvogadoDoRraDaJustica, "11222333000182", "CNPJ inválido"},
            {"CnpjDaOperadora", &NumerosTest::CnpjDaOperadora, "11222333000182", "CNPJ inválido"},
            {"RegistroAns", &NumerosTest::RegistroAns, "123456", "Registro ANS inválido"},
            {"CpfDoTitular", &NumerosTest::CpfDoTitular, "12345678900", "CPF inválido"},
            {"CpfDoDependente", &NumerosTest::CpfDoDependente, "12345678900", "CPF inválido"},
            {"CpfDoResponsavel", &NumerosTest::CpfDoResponsavel, "881", "CPF inválido"},
        };
        return casos;
    }
    QLineEdit *CnpjDoFundo()
    {
        AbreNo(300);
        return Fundos()->DeCnpjFundo;
    }
    QLineEdit *NumeroDoProcesso()
    {
        AbreNo(400);
        return Processos()->DeNrProcesso;
    }
    QLineEdit *CpfCnpjDoAdvogado()
    {
        ProcessoComJustica();
        return Processos()->DeCpfCnpjAdvogado;
    }
    QLineEdit *BeneficiarioDoProcesso()
    {
        ProcessoComJustica();
        Processos()->DeCpfCnpjBenef->setFocus();
        return Processos()->DeCpfCnpjBenef;
    }
    QLineEdit *Beneficiario()
    {
        AbreNo(201);
        return Beneficiarios()->DeCpfCnpjBenef;
    }
    QLineEdit *BeneficiarioNoExterior()
    {
        AbreNo(600);
        Ui::TfrmRemessa *u = janela->Declaracao()->FormRemessa()->Interface();
        u->cbbInTipoBeneficiario->setFocus();
        Processa();
        u->cbbInTipoBeneficiario->setCurrentIndex(u->cbbInTipoBeneficiario->findText(QStringLiteral("Pessoa Jurídica")));
        Processa();
        u->edtNI->setFocus();
        return u->edtNI;
    }
    QLineEdit *BeneficiarioDoRra()
    {
        AbreNo(150);
        return janela->Declaracao()->FormRraDeclarante()->Interface()->edtCpfBeneficiario;
    }
    QLineEdit *AdvogadoDoRra()
    {
        AbreNo(150);
        QLineEdit *campo = janela->Declaracao()->FormRraDeclarante()->Interface()->edtNIAdvogado;
        campo->setFocus();
        return campo;
    }
    QLineEdit *BeneficiarioDoRraDaJustica()
    {
        AbreNo(450);
        QLineEdit *campo = janela->Declaracao()->FormRraJustica()->Interface()->edtCpfBeneficiario;
        campo->setFocus();
        return campo;
    }
    QLineEdit *AdvogadoDoRraDaJustica()
    {
        AbreNo(450);
        QLineEdit *campo = janela->Declaracao()->FormRraJustica()->Interface()->edtNIAdvogado;
        campo->setFocus();
        return campo;
    }
    QLineEdit *CpfDoResponsavel()
    {
        AbreNo(101);
        QLineEdit *campo = janela->Declaracao()->FrInformacoesZorv()->Interface()->DblcResponsavel;
        campo->setFocus();
        return campo;
    }
    // The health plan's page, the cursor in the operator's CNPJ.
    Ui::TfrmPlanoSaude *PlanoSaude()
    {
        janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
        AbreNo(800);
        return janela->Declaracao()->FormPlanoSaude()->Interface();
    }
    QLineEdit *CnpjDaOperadora() { return PlanoSaude()->edtCNPJOperadora; }
    QLineEdit *RegistroAns()
    {
        QLineEdit *campo = PlanoSaude()->edtRegistroANS;
        campo->setFocus();
        return campo;
    }
    // An operator stored, the cursor in its holder's CPF.
    QLineEdit *CpfDoTitular()
    {
        Ui::TfrmPlanoSaude *u = PlanoSaude();
        DigitaOperadoraUm(u->edtCNPJOperadora);
        return u->edtCPFTitular;
    }
    // The holder stored too, the cursor in a new dependant's CPF.
    QLineEdit *CpfDoDependente()
    {
        DigitaTitularAna(CpfDoTitular());
        return janela->Declaracao()->FormPlanoSaude()->Interface()->edtCPFDependente;
    }
};

class NumeroRecusado : public NumerosTest, public ::testing::WithParamInterface<std::size_t> {};

// Every number field that refuses what leaving it finds: the message names
// the cause, the cursor stays, and once the message's window is gone the
// refused text is on screen selected whole, and the next digit typed
// replaces it.
TEST_P(NumeroRecusado, StaysSelectedAndTheNextDigitReplacesIt)
{
    const Caso &c = Casos().at(GetParam());
    CriaDeclaracao();
    QLineEdit *campo = (this->*c.abre)();
    ASSERT_FALSE(HasFatalFailure());
    Processa();
    ASSERT_EQ(Foco(), campo) << qPrintable(Foco() ? Foco()->objectName() : QString()) << " "
                             << qPrintable(dir.messages.lastText());
    dir.messages.clear();
    Digita(QString::fromUtf8(c.recusado));
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_TRUE(dir.messages.lastText().startsWith(QString::fromUtf8(c.mensagem))) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Foco(), campo) << qPrintable(Foco() ? Foco()->objectName() : QString());
    VoltaDaCaixa();
    ASSERT_EQ(Foco(), campo) << qPrintable(Foco() ? Foco()->objectName() : QString());
    EXPECT_FALSE(campo->text().isEmpty());
    EXPECT_EQ(campo->selectedText(), campo->text()) << "the refused text, selected whole";
    QTest::keyClicks(campo, QStringLiteral("5"));
    Processa();
    EXPECT_EQ(campo->text(), QStringLiteral("5"));
}

// The Delete key, which brings the DEL character along on the X server,
// erases the character after the cursor in every number field, as
// Backspace erases the one before it: a clerk erases a refused number so.
TEST_P(NumeroRecusado, DeleteErasesTheCharacterAfterTheCursor)
{
    const Caso &c = Casos().at(GetParam());
    CriaDeclaracao();
    QLineEdit *campo = (this->*c.abre)();
    ASSERT_FALSE(HasFatalFailure());
    Processa();
    ASSERT_EQ(Foco(), campo) << qPrintable(Foco() ? Foco()->objectName() : QString());
    QTest::keyClicks(campo, QStringLiteral("12"));
    Tecla(Qt::Key_Home);
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent del(tipo, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(campo, &del);
    }
    Processa();
    EXPECT_EQ(campo->text().remove(QRegularExpression(QStringLiteral("\\D"))), QStringLiteral("2")) << qPrintable(campo->text());
}

INSTANTIATE_TEST_SUITE_P(CadaCampo, NumeroRecusado, ::testing::Range<std::size_t>(0, NumerosTest::Casos().size()),
                         [](const ::testing::TestParamInfo<std::size_t> &i) {
                             return std::string(NumerosTest::Casos().at(i.param).nome);
                         });

// The process number takes letters and digits only: whatever else is typed
// or pasted never reaches the field, and once left the field shows the
// number as the file keeps it.
TEST_F(NumerosTest, TheProcessNumberTakesLettersAndDigitsOnlyAndShowsWhatIsStored)
{
    CriaDeclaracao();
    AbreNo(400);
    Ui::TFrBeneficiarios *u = Processos();
    ASSERT_EQ(Foco(), u->DeNrProcesso);
    const struct {
        const char *como;
        std::function<void()> entra;
        QString mostrado;
    } casos[] = {
        {"typed", [] { QTest::keyClicks(Foco(), QStringLiteral("12,3.4-5/6 a")); }, QStringLiteral("123456a")},
        {"typed, a dash among letters and digits",
         [] { QTest::keyClicks(Foco(), QStringLiteral("-7989s98-5A3M787c")); }, QStringLiteral("7989s985A3M787c")},
        {"pasted",
         [] {
             QApplication::clipboard()->setText(QStringLiteral("0001234-56.2013.5.01.0001"));
             QTest::keyClick(Foco(), Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("00012345620135010001")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        if (!u->DeNrProcesso->text().isEmpty())
            Clica(u->BbAddFundo);
        ASSERT_EQ(Foco(), u->DeNrProcesso) << qPrintable(Foco() ? Foco()->objectName() : QString());
        c.entra();
        Processa();
        EXPECT_EQ(u->DeNrProcesso->text(), c.mostrado);
        dir.messages.clear();
        Tecla(Qt::Key_Tab);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(Foco() ? Foco()->objectName() : QString());
        EXPECT_EQ(u->DeNrProcesso->text(), c.mostrado);
        // A court chosen and the identification left: written as shown.
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Tab);
        u->DeCpfCnpjBenef->setFocus();
        Processa();
        EXPECT_EQ(u->DeNrProcesso->text(), c.mostrado);
        EXPECT_EQ(bancos::Le(ArquivoDeclaracao(), QStringLiteral("select count(*) from FONTES where IN_TIPO = 1 and "
                                                                 "NR_PF_PJ = '%1'").arg(c.mostrado))
                      .asInt(),
                  1);
    }
}

// The responsible person's CPF, on a page with no undo button: once the
// refusal's window is gone, Esc shows the CPF the declaration keeps (none
// yet), as the page's other fields show theirs, and the focus may leave.
TEST_F(NumerosTest, EscAfterARefusedResponsibleCpfShowsTheStoredOne)
{
    CriaDeclaracao();
    QLineEdit *campo = CpfDoResponsavel();
    Processa();
    ASSERT_EQ(Foco(), campo) << qPrintable(Foco() ? Foco()->objectName() : QString());
    dir.messages.clear();
    Digita(QStringLiteral("881"));
    ASSERT_EQ(dir.messages.lastText(), QStringLiteral("CPF inválido: 881."));
    VoltaDaCaixa();
    ASSERT_EQ(Foco(), campo) << qPrintable(Foco() ? Foco()->objectName() : QString());
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(campo->text(), QString()) << "Esc after the refusal";
    dir.messages.clear();
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    // A CPF stored: Esc gives it back over what is typed. (The empty CPF
    // let Tab go on past the person's fields: the cursor is put back.)
    campo->setFocus();
    Processa();
    Digita(QStringLiteral("11144477735"));
    campo->setFocus();
    Processa();
    QTest::keyClicks(campo, QStringLiteral("999"));
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(campo->text(), QStringLiteral("111.444.777-35"));
}

} // namespace
