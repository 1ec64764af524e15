// The health-plan screen reached from the tree on a new declaration:
// operators and holders typed, refused with their messages and the focus
// back, a repeated number jumping to the stored row, a stored operator
// edited, dependants listed with the total and deleted, and everything read
// back through the data-access objects after reopening.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "VerificaTela.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/qmtDAO.h"
#include "database/qmtDependentePlanoSaudeDAO.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "entry/FDeclaracao.h"
#include "entry/FPesquisarPlanoSaude.h"
#include "entry/FPlanoSaude.h"
#include "entry/GradeLista.h"
#include "platform/dataset/Field.h"
#include "model/RegistroAns.h"
#include "model/Monetario.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"
#include "model/qmtDependentePlanoSaude.h"
#include "model/qmtPlanoSaude.h"
#include "model/qmtTitularPlanoSaude.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "controlsuite/Uxdbgrid.h"
#include "ui/Aparencia.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPesquisarPlanoSaude.h"
#include "ui_FPesquisarPlanoSaudeTitular.h"
#include "ui_FPlanoSaude.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

const QString kOperadoraUm = QStringLiteral("11444777000161");
const QString kOperadoraDois = QStringLiteral("11222333000181");

// A registration with its check digit, typed without the hyphen.
QString Registro(const QString &cinco)
{
    return cinco + TRegistroAns::CalculaDigito(cinco);
}

class PlanoSaudeTest : public shellteste::JanelaPrincipalTeste {
protected:
    // A company's declaration whose tree shows the health-plan pages.
    void AbrePlanoSaude()
    {
        AbreNovaDeclaracao({1180, 900}, false);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
        AbreNo(800);
        TFrDeclaracao *frame = janela->Declaracao();
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), frame->tsPlanoSaude());
    }

    TfrmPlanoSaude *Tela() const { return janela->Declaracao()->FormPlanoSaude(); }
    Ui::TfrmPlanoSaude *ui() const { return Tela()->Interface(); }

    void Em(QWidget *campo)
    {
        campo->setFocus();
        Processa();
    }

    // CNPJ, registration and name typed one after the other; the focus
    // leaves the name with Tab.
    void DigitaOperadora(const QString &cnpj, const QString &registro, const QString &nome)
    {
        Em(ui()->edtCNPJOperadora);
        Digita(cnpj);
        ASSERT_EQ(Foco(), ui()->edtRegistroANS) << qPrintable(dir.messages.lastText());
        Digita(registro);
        ASSERT_EQ(Foco(), ui()->edtNomeOperadora) << qPrintable(dir.messages.lastText());
        Digita(nome);
    }

    // Closed and opened again: the operators as stored.
    TqmtPlanoSaudeDAO::TLista OperadorasReabertas()
    {
        janela->MiFecharDeclaracaoClick();
        EXPECT_FALSE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        Reabre();
        EXPECT_TRUE(janela->DeclaracaoAberta());
        TqmtPlanoSaudeDAO dao;
        return dao.Lista();
    }

    void DigitaTitular(const QString &cpf, const QString &nome, const QString &valor)
    {
        Em(ui()->edtCPFTitular);
        Digita(cpf);
        ASSERT_EQ(Foco(), ui()->edtNomeTitular) << qPrintable(dir.messages.lastText());
        Digita(nome);
        ASSERT_EQ(Foco(), ui()->edtTitularValor) << qPrintable(dir.messages.lastText());
        Digita(valor);
    }

    // An operator, its holder and Caio, its dependant as son (04), stored
    // and shown in the editors below the list; the cursor on the holder.
    void DependenteGravado()
    {
        ASSERT_NO_FATAL_FAILURE(DependenteAteARelacao(QStringLiteral("CAIO PEREIRA")));
        dir.messages.clear();
        Digita(QStringLiteral("04"));
        ASSERT_EQ(Foco(), ui()->edtValorDependente) << qPrintable(dir.messages.lastText());
        Digita(QStringLiteral("250"));
        Em(ui()->edtCPFTitular);
        ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        ASSERT_EQ(RelacaoGravada(), QStringLiteral("04"));
        ASSERT_TRUE(ui()->cmbRelacaoDependencia->currentText().startsWith(QStringLiteral("04 - ")))
            << qPrintable(ui()->cmbRelacaoDependencia->currentText());
    }

    // The relation of the holder's only dependant, as stored.
    QString RelacaoGravada() const
    {
        const auto gravados = TqmtDependentePlanoSaudeDAO().Lista(*Tela()->Titular());
        return gravados.size() == 1 ? gravados[0]->Relacao().trimmed() : QStringLiteral("(%1 dependentes)").arg(gravados.size());
    }

    // The operator's registration and the holder's amount, as stored (read
    // on a connection of its own), and with `dependentes` the dependants'
    // CPF roots.
    static std::vector<std::string> Gravado(const QString &arquivo, bool dependentes = false)
    {
        const auto le = [&arquivo](const char *sql) { return bancos::Le(arquivo, QString::fromLatin1(sql)); };
        std::vector<std::string> gravado{
            le("select max(TPO_REGISTRO_ANS) from TB_PS_OPERADORA").asString().trimmed().toStdString(),
            std::to_string(le("select max(TPT_VL_PAGO) from TB_PS_TITULAR").asMoney() / MoneyUnidade)};
        if (dependentes)
            gravado.push_back(
                le("select list(TPD_NR_PF_PJ, '|') from TB_PS_DEPENDENTE").asString().toStdString());
        return gravado;
    }

    // An operator, its holder and a new dependant named `nome` typed up to
    // the relation list, which has the focus.
    void DependenteAteARelacao(const QString &nome)
    {
        AbrePlanoSaude();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM")));
        ASSERT_NO_FATAL_FAILURE(DigitaTitular(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("1000")));
        Clica(ui()->btnIncluiDependente);
        ASSERT_EQ(Foco(), ui()->edtCPFDependente) << qPrintable(dir.messages.lastText());
        Digita(kCaio);
        Digita(nome);
        Digita(QStringLiteral("010210"));
        ASSERT_EQ(Foco(), ui()->cmbRelacaoDependencia) << qPrintable(dir.messages.lastText());
    }
};

TEST_F(PlanoSaudeTest, OperatorsAreTypedRefusedFoundAgainAndEdited)
{
    AbrePlanoSaude();
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("1/1"));
    EXPECT_EQ(ui()->lblContadorTitular->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(ui()->btnPrimeiroOperadoraAtivo->isEnabled());
    EXPECT_FALSE(ui()->btnExcluiOperadora->isEnabled());
    EXPECT_FALSE(ui()->btnPesquisaOperadora->isEnabled());
    EXPECT_FALSE(ui()->btnIncluiTitular->isEnabled());
    SalvaTela(janela.get(), QStringLiteral("plano_saude"), QStringLiteral("vazio"));

    // The holder panel cannot be entered before the operator is written.
    Em(ui()->edtNomeTitular);
    EXPECT_EQ(Foco(), ui()->edtCNPJOperadora);

    // A CNPJ and a name without registration: refused with message 245, the
    // focus on the registration.
    dir.messages.clear();
    Em(ui()->edtCNPJOperadora);
    Digita(kOperadoraUm);
    Em(ui()->edtNomeOperadora);
    Digita(QStringLiteral("OPERADORA UM"));
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Número de registro na ANS ausente."));
    EXPECT_EQ(Foco(), ui()->edtRegistroANS);
    EXPECT_EQ(Tela()->Operadora()->Id(), 0);

    // A registration whose check digit is wrong.
    dir.messages.clear();
    Digita(QStringLiteral("123456"));
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Registro ANS inválido")))
        << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Foco(), ui()->edtRegistroANS);
    // Said once, and the typed value stays to be corrected.
    EXPECT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(ui()->edtRegistroANS->text(), QStringLiteral("123456"));
    // Leaving it again towards the same field is refused again without a
    // second box (a refusal is not repeated until the value or the way out
    // changes), and never as "ausente".
    dir.messages.clear();
    QTest::keyClick(Foco(), Qt::Key_Tab);
    Processa();
    for (const auto &visto : dir.messages.shown)
        EXPECT_TRUE(visto.text.startsWith(QStringLiteral("Registro ANS inválido"))) << qPrintable(visto.text);
    EXPECT_EQ(ui()->edtRegistroANS->text(), QStringLiteral("123456"));
    EXPECT_EQ(Foco(), ui()->edtRegistroANS);

    dir.messages.clear();
    Digita(Registro(QStringLiteral("12345")));
    EXPECT_EQ(ui()->edtRegistroANS->text(), QStringLiteral("12345-") + TRegistroAns::CalculaDigito(QStringLiteral("12345")));
    Em(ui()->edtCPFTitular);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_GT(Tela()->Operadora()->Id(), 0);
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("1/1"));
    EXPECT_TRUE(ui()->btnIncluiTitular->isEnabled());

    Clica(ui()->btnIncluiOperadora);
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(ui()->edtCNPJOperadora->text().isEmpty());
    DigitaOperadora(kOperadoraDois, Registro(QStringLiteral("54321")), QStringLiteral("OPERADORA DOIS"));
    Clica(ui()->btnIncluiOperadora);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("3/3"));

    // The number of a stored operator jumps to it.
    Em(ui()->edtCNPJOperadora);
    Digita(kOperadoraUm);
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->edtNomeOperadora->text(), QStringLiteral("OPERADORA UM"));
    EXPECT_EQ(Foco(), ui()->edtRegistroANS);

    // A stored operator keeps a new registration and name.
    Digita(Registro(QStringLiteral("77777")));
    Digita(QStringLiteral("OPERADORA UM NOVA"));
    Clica(ui()->btnUltimoOperadoraAtivo);
    EXPECT_EQ(ui()->edtNomeOperadora->text(), QStringLiteral("OPERADORA DOIS"));
    Clica(ui()->btnPrimeiroOperadoraAtivo);
    EXPECT_EQ(ui()->edtNomeOperadora->text(), QStringLiteral("OPERADORA UM NOVA"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());

    // Undo of a stored operator throws away what is being typed.
    Em(ui()->edtNomeOperadora);
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Foco(), QStringLiteral("NOME TROCADO"));
    Clica(ui()->btnDesfazOperadora);
    EXPECT_EQ(ui()->edtNomeOperadora->text(), QStringLiteral("OPERADORA UM NOVA"));

    // Undo and delete over a field holding a refused value show no message
    // of that field first.
    dir.messages.clear();
    Em(ui()->edtRegistroANS);
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Foco(), QStringLiteral("123456"));
    Clica(ui()->btnDesfazOperadora);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    Em(ui()->edtNomeOperadora);
    EXPECT_EQ(ui()->edtRegistroANS->text(), QStringLiteral("77777-") + TRegistroAns::CalculaDigito(QStringLiteral("77777")));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    Em(ui()->edtCNPJOperadora);
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Foco(), QStringLiteral("11111111111111"));
    dir.messages.answers = {MessageService::No};
    Clica(ui()->btnExcluiOperadora);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Confirma a exclusão da operadora")))
        << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("1/2"));
    // The number typed is still there, and undone before closing (closing
    // would refuse it).
    EXPECT_EQ(ui()->edtCNPJOperadora->text(), QStringLiteral("11111111111111"));
    Clica(ui()->btnDesfazOperadora);
    EXPECT_EQ(ui()->edtCNPJOperadora->text(), QStringLiteral("11.444.777/0001-61"));

    {
        const auto lista = OperadorasReabertas();
        ASSERT_EQ(lista.size(), 2u);
        EXPECT_EQ(lista[0]->Operadora()->GetNiSemDV(), kOperadoraUm.left(12));
        EXPECT_EQ(TRegistroAns::RetiraMascara(lista[0]->Registro()->GetTexto()), Registro(QStringLiteral("77777")));
        EXPECT_EQ(lista[0]->Operadora()->Nome().Nome(), QStringLiteral("OPERADORA UM NOVA"));
        EXPECT_EQ(lista[1]->Operadora()->Nome().Nome(), QStringLiteral("OPERADORA DOIS"));
    }
    // Reopened, the declaration's health-plan indicator shows the pages.
    EXPECT_TRUE(janela->DeclaracaoAtual()->GetIndicadorPlanoSaude());
    AbreNo(800);
    EXPECT_EQ(janela->Declaracao()->PgDeclaracao()->currentWidget(), janela->Declaracao()->tsPlanoSaude());
    // The last operator stored, not a new empty one.
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("2/2"));
    EXPECT_EQ(ui()->edtNomeOperadora->text(), QStringLiteral("OPERADORA DOIS"));
}

// A stored operator's registration reached with Tab is typed over, as any
// field is: the keys replace it and stay in it, and the name after it is
// left alone (a full field sends a key it cannot take on to the next one).
TEST_F(PlanoSaudeTest, AStoredRegistrationReachedWithTabIsTypedOver)
{
    AbrePlanoSaude();
    ASSERT_NO_FATAL_FAILURE(DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM")));
    Em(ui()->edtCPFTitular);
    ASSERT_GT(Tela()->Operadora()->Id(), 0) << qPrintable(dir.messages.lastText());

    Em(ui()->edtCNPJOperadora);
    QTest::keyClick(Foco(), Qt::Key_Tab);
    Processa();
    ASSERT_EQ(Foco(), ui()->edtRegistroANS);
    QTest::keyClicks(Foco(), Registro(QStringLiteral("54321")));
    Processa();
    EXPECT_EQ(Foco(), ui()->edtRegistroANS);
    EXPECT_EQ(ui()->edtRegistroANS->text(), Registro(QStringLiteral("54321")));
    EXPECT_EQ(ui()->edtNomeOperadora->text(), QStringLiteral("OPERADORA UM"));
}

TEST_F(PlanoSaudeTest, HoldersAndDependantsWithTheirTotal)
{
    AbrePlanoSaude();
    DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM"));
    ASSERT_EQ(Foco(), ui()->edtCPFTitular) << qPrintable(dir.messages.lastText());
    ASSERT_GT(Tela()->Operadora()->Id(), 0);

    // A holder without a name: message 247, the focus on the name.
    dir.messages.clear();
    Digita(kAna);
    Em(ui()->edtCNPJOperadora);
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Nome inválido ou ausente."));
    EXPECT_EQ(Foco(), ui()->edtNomeTitular);
    EXPECT_EQ(Tela()->Titular()->Id(), 0);
    // Closing the declaration now would lose the holder: it stays open.
    EXPECT_FALSE(janela->Declaracao()->PodeSair());
    janela->MiFecharDeclaracaoClick();
    Processa();
    EXPECT_TRUE(janela->DeclaracaoAberta());
    EXPECT_EQ(Foco(), ui()->edtNomeTitular);

    dir.messages.clear();
    Digita(QStringLiteral("ANA PEREIRA"));
    Digita(QStringLiteral("1000"));
    Clica(ui()->btnIncluiTitular);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(ui()->lblContadorTitular->text(), QStringLiteral("2/2"));
    DigitaTitular(kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("0"));
    Clica(ui()->btnPrimeiroTitularAtivo);
    EXPECT_EQ(ui()->lblContadorTitular->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->edtNomeTitular->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->edtTotalPago->text(), QStringLiteral("1.000,00"));

    // Two dependants of Ana, one without CPF or birth date.
    const int ana = Tela()->Titular()->Id();
    int caio = 0;
    {
        TqmtDependentePlanoSaudeDAO dao;
        TqmtDependentePlanoSaude d(Tela()->Titular());
        d.Dependente()->SetNi(kCaio);
        d.Dependente()->Nome().SetTexto(QStringLiteral("CAIO PEREIRA"));
        d.SetDataNascimento(TqmtDependentePlanoSaude::DataParaAnoMesDia(TqmtDependentePlanoSaude::ComSeculo(QStringLiteral("010210"))));
        d.SetRelacao(QStringLiteral("03"));
        d.ValorPago()->SetValor(2500000);
        caio = dao.Inclui(d);
        ASSERT_GT(caio, 0);
        TqmtDependentePlanoSaude s(Tela()->Titular());
        s.Dependente()->Nome().SetTexto(QStringLiteral("DORA PEREIRA"));
        s.ValorPago()->SetValor(500000);
        ASSERT_GT(dao.Inclui(s), 0);
    }
    // A holder's CPF equal to one of its dependants' is refused with 259.
    dir.messages.clear();
    Em(ui()->edtCPFTitular);
    Digita(kCaio);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("CPF do titular igual ao do dependente")))
        << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Foco(), ui()->edtCPFTitular);
    Digita(kAna);

    Clica(ui()->btnUltimoTitularAtivo);
    Clica(ui()->btnPrimeiroTitularAtivo);
    EXPECT_EQ(Tela()->cdsDependente()->RecordCount(), 2);
    EXPECT_EQ(ui()->lblContadorDependente->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->edtTotalPago->text(), QStringLiteral("1.300,00"));
    SalvaTela(janela.get(), QStringLiteral("plano_saude"), QStringLiteral("preenchido"));

    // The pending-error list's positioning on a dependant: its operator and
    // holder on screen, the grid on its row.
    Clica(ui()->btnUltimoTitularAtivo);
    janela->Declaracao()->PosicionaPlanoSaude(QString::number(caio), QStringLiteral("56"), QStringLiteral("nome"));
    Processa();
    EXPECT_EQ(ui()->edtNomeTitular->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(Tela()->cdsDependente()->FieldByName(QStringLiteral("nome"))->AsString(), QStringLiteral("CAIO PEREIRA"));
    Tela()->cdsDependente()->First();

    // The first row (Dora, without CPF) deleted after the confirmation: the
    // total follows.
    dir.messages.clear();
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->btnExcluiDependenteAtivo);
    EXPECT_TRUE(dir.messages.lastText().contains(QStringLiteral("DORA PEREIRA"))) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tela()->cdsDependente()->RecordCount(), 1);
    EXPECT_EQ(ui()->edtTotalPago->text(), QStringLiteral("1.250,00"));

    // The holder's delete asks first; "Não" keeps it.
    dir.messages.answers = {MessageService::No};
    Clica(ui()->btnExcluiTitular);
    EXPECT_EQ(ui()->edtNomeTitular->text(), QStringLiteral("ANA PEREIRA"));

    const auto lista = OperadorasReabertas();
    ASSERT_EQ(lista.size(), 1u);
    TqmtTitularPlanoSaudeDAO titulares;
    const auto doUm = titulares.Lista(*lista[0]);
    ASSERT_EQ(doUm.size(), 2u);
    EXPECT_EQ(doUm[0]->Id(), ana);
    EXPECT_EQ(doUm[0]->ValorPago()->GetValor(), 10000000);
    EXPECT_EQ(doUm[1]->Titular()->Nome().Nome(), QStringLiteral("BETO SOUZA"));
    EXPECT_EQ(doUm[1]->ValorPago()->GetValor(), 0);
    TqmtDependentePlanoSaudeDAO dependentes;
    const auto deAna = dependentes.Lista(*doUm[0]);
    ASSERT_EQ(deAna.size(), 1u);
}

TEST_F(PlanoSaudeTest, TheSearchesFindOperatorsAndHoldersAndPositionTheScreen)
{
    AbrePlanoSaude();
    EXPECT_FALSE(ui()->btnPesquisaOperadora->isEnabled());
    EXPECT_FALSE(ui()->btnPesquisaTitular->isEnabled());
    DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM"));
    DigitaTitular(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("100"));
    Clica(ui()->btnIncluiTitular);
    DigitaTitular(kBeto, QStringLiteral("BETO SOUZA"), QStringLiteral("200"));
    Clica(ui()->btnIncluiOperadora);
    DigitaOperadora(kOperadoraDois, Registro(QStringLiteral("54321")), QStringLiteral("VIDA DOIS"));
    Clica(ui()->btnIncluiOperadora);
    ASSERT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("3/3"));
    dir.messages.clear();

    QuandoAbrir<TfrmPesquisarPlanoSaude>([&](TfrmPesquisarPlanoSaude *p) {
        Ui::TfrmPesquisarPlanoSaude *u = p->Interface();
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Pesquisar plano privado de assistência à saúde"));
        EXPECT_EQ(p->Linhas(), 0); // empty until the first search
        EXPECT_FALSE(u->btnTbLocalizar->isVisible());
        p->btnTbExecutarClick();
        EXPECT_EQ(p->Linhas(), 2);
        // All fourteen digits find nothing: the list holds the number
        // without its check digits.
        u->isfCNPJ->setText(kOperadoraUm);
        p->btnTbExecutarClick();
        EXPECT_EQ(p->Linhas(), 0);
        EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Nenhum registro encontrado")));
        EXPECT_FALSE(u->btnTbLocalizar->isEnabled());
        p->btnTbLimparClick();
        // Six digits of the registration match the masked one.
        u->isfANS->setText(Registro(QStringLiteral("12345")));
        p->btnTbExecutarClick();
        ASSERT_EQ(p->Linhas(), 1);
        SalvaTela(p, QStringLiteral("plano_saude"), QStringLiteral("pesquisa_operadora"));
        QTest::mouseClick(u->btnTbLocalizar, Qt::LeftButton);
    });
    Clica(ui()->btnPesquisaOperadora);
    Processa();
    EXPECT_EQ(ui()->edtNomeOperadora->text(), QStringLiteral("OPERADORA UM"));
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->lblContadorTitular->text(), QStringLiteral("3/3")); // its holders, none on screen yet
    EXPECT_EQ(janela->focusWidget(), ui()->edtCNPJOperadora);

    QuandoAbrir<TfrmPesquisarPlanoSaudeTitular>([&](TfrmPesquisarPlanoSaudeTitular *p) {
        Ui::TfrmPesquisarPlanoSaudeTitular *u = p->Interface();
        u->isfNome->setText(QStringLiteral("ANA"));
        p->btnTbExecutarClick();
        ASSERT_EQ(p->Linhas(), 1);
        SalvaTela(p, QStringLiteral("plano_saude"), QStringLiteral("pesquisa_titular"));
        QTest::mouseClick(u->btnTbLocalizar, Qt::LeftButton);
    });
    Clica(ui()->btnPesquisaTitular);
    Processa();
    EXPECT_EQ(ui()->edtNomeTitular->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(ui()->lblContadorTitular->text(), QStringLiteral("1/2"));
    EXPECT_EQ(ui()->edtTotalPago->text(), QStringLiteral("100,00"));
}

TEST_F(PlanoSaudeTest, DependantsAreTypedRefusedDroppedAndDeleted)
{
    AbrePlanoSaude();
    DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM"));
    EXPECT_FALSE(ui()->edtCPFDependente->isEnabled()); // until the holder is written
    EXPECT_FALSE(ui()->btnIncluiDependente->isEnabled());
    DigitaTitular(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("1000"));
    dir.messages.clear();
    Clica(ui()->btnIncluiDependente);
    ASSERT_GT(Tela()->Titular()->Id(), 0) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Foco(), ui()->edtCPFDependente);
    EXPECT_EQ(ui()->lblContadorDependente->text(), QStringLiteral("1/1"));

    // The holder's own CPF is refused.
    Digita(kAna);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("CPF do dependente igual ao do titular")))
        << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Foco(), ui()->edtCPFDependente);

    // Caio, born in "10": checked and stored as 2010.
    dir.messages.clear();
    Digita(kCaio);
    ASSERT_EQ(Foco(), ui()->edtNomeDependente) << qPrintable(dir.messages.lastText());
    Digita(QStringLiteral("CAIO PEREIRA"));
    Digita(QStringLiteral("010210"));
    EXPECT_EQ(ui()->edtDtNascimento->text(), QStringLiteral("01/02/2010"));
    // A code of the digits the box takes that names no relation is refused.
    Digita(QStringLiteral("88"));
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Relação de dependência inválida."));
    EXPECT_EQ(Foco(), ui()->cmbRelacaoDependencia);
    dir.messages.clear();
    Digita(QStringLiteral("03"));
    ASSERT_EQ(Foco(), ui()->edtValorDependente) << qPrintable(dir.messages.lastText());
    Digita(QStringLiteral("250"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tela()->cdsDependente()->RecordCount(), 1);
    // Going on from the amount, as in a grid, begins the next row.
    EXPECT_TRUE(Tela()->EditandoDependente());
    EXPECT_EQ(Foco(), ui()->edtCPFDependente);
    EXPECT_EQ(ui()->lblContadorDependente->text(), QStringLiteral("2/2"));
    EXPECT_EQ(ui()->edtTotalPago->text(), QStringLiteral("1.250,00"));

    // A name without an amount is refused with 256, the focus on the amount.
    Clica(ui()->btnIncluiDependente);
    EXPECT_EQ(ui()->lblContadorDependente->text(), QStringLiteral("2/2"));
    Em(ui()->edtNomeDependente);
    Digita(QStringLiteral("DORA PEREIRA"));
    Em(ui()->edtCPFTitular);
    EXPECT_TRUE(dir.messages.lastText().startsWith(
        QStringLiteral("O valor pago no ano para o(a) dependente DORA PEREIRA não pode ser igual a zero")))
        << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Foco(), ui()->edtValorDependente);
    dir.messages.clear();
    Digita(QStringLiteral("50"));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Tela()->cdsDependente()->RecordCount(), 2);
    EXPECT_EQ(ui()->edtTotalPago->text(), QStringLiteral("1.300,00"));
    SalvaTela(janela.get(), QStringLiteral("plano_saude"), QStringLiteral("dependentes"));

    // A new row left blank is dropped; Esc asks before throwing one away.
    Clica(ui()->btnIncluiDependente);
    Em(ui()->edtCPFTitular);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_FALSE(Tela()->EditandoDependente());
    Clica(ui()->btnIncluiDependente);
    QTest::keyClicks(Foco(), kBeto);
    dir.messages.answers = {MessageService::Yes};
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Deseja cancelar as alterações?"));
    EXPECT_FALSE(Tela()->EditandoDependente());
    EXPECT_EQ(ui()->lblContadorDependente->text(), QStringLiteral("1/2"));

    // Deleted: the total follows.
    dir.messages.answers = {MessageService::Yes};
    Clica(ui()->btnExcluiDependenteAtivo);
    EXPECT_EQ(Tela()->cdsDependente()->RecordCount(), 1);

    const auto lista = OperadorasReabertas();
    ASSERT_EQ(lista.size(), 1u);
    TqmtTitularPlanoSaudeDAO titulares;
    const auto doUm = titulares.Lista(*lista[0]);
    ASSERT_EQ(doUm.size(), 1u);
    TqmtDependentePlanoSaudeDAO dependentes;
    const auto deAna = dependentes.Lista(*doUm[0]);
    ASSERT_EQ(deAna.size(), 1u);
    EXPECT_EQ(deAna[0]->DataNascimento(), QStringLiteral("20100201"));
    EXPECT_EQ(deAna[0]->Relacao().trimmed(), QStringLiteral("03"));
    EXPECT_EQ(deAna[0]->ValorPago()->GetValor(), 2500000);
}

// The dependants' grid at the width of a 1180-pixel window: every column
// whole without a sideways bar, the amounts to the right, the grid's own
// colour below the rows (not the titles' blue), and the counters telling
// the record shown.
TEST_F(PlanoSaudeTest, TheDependantsGridFitsItsWidthAndReadsAsAList)
{
    AbrePlanoSaude();
    DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM"));
    DigitaTitular(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("1000"));
    const struct {
        const QString &cpf;
        const char *nome, *nascimento, *relacao, *valor;
    } dependentes[] = {{kCaio, "CAIO PEREIRA", "010210", "03", "250"}, {kBeto, "BETO PEREIRA", "05051990", "03", "1234,5"}};
    for (const auto &d : dependentes) {
        Clica(ui()->btnIncluiDependente);
        ASSERT_EQ(Foco(), ui()->edtCPFDependente) << qPrintable(dir.messages.lastText());
        for (const char *texto : {"", d.nome, d.nascimento, d.relacao, d.valor})
            Digita(*texto ? QString::fromUtf8(texto) : d.cpf);
    }
    ASSERT_EQ(Tela()->cdsDependente()->RecordCount(), 2) << qPrintable(dir.messages.lastText());
    Em(ui()->edtCPFTitular);
    Processa();
    TuxDBGrid *grade = ui()->grdDependente;
    // The page fits the window's width: nothing scrolls sideways.
    EXPECT_LE(Tela()->minimumSizeHint().width(), janela->Declaracao()->Rolagem()->viewport()->width());
    SalvaTela(janela.get(), QStringLiteral("plano_saude"), QStringLiteral("grade_dependentes_1180"));
    int largura = 0;
    for (int c = 0; c < grade->ColCount(); ++c)
        largura += grade->ColWidths(c) + grade->GridLineWidth();
    EXPECT_LE(largura, grade->viewport()->width() + 1);
    EXPECT_FALSE(grade->horizontalScrollBar()->isVisible() && grade->horizontalScrollBar()->maximum() > 0);
    EXPECT_TRUE(Tela()->cdsDependente()->FieldByName(QStringLiteral("valor"))->Alignment() & Qt::AlignRight);
    // Below the rows: not the titles' colour.
    const QImage imagem = grade->grab().toImage();
    const QColor abaixo = imagem.pixelColor(imagem.width() / 2, imagem.height() - 25);
    EXPECT_NE(abaixo.rgb(), aparencia::TituloGrade.rgb()) << qPrintable(abaixo.name());
    // The amount's text ends at the right of its cell.
    const QRect celula = grade->CellRect(grade->IndicatorColCount() + 4, 1);
    int direita = -1;
    const QColor fundo = imagem.pixelColor(celula.left() + 3, celula.top() + 2);
    for (int x = celula.left() + 1; x < celula.right() - 1; ++x)
        for (int y = celula.top() + 2; y < celula.bottom() - 1; ++y)
            if (imagem.pixelColor(x, y) != fundo)
                direita = x;
    EXPECT_GT(direita, celula.center().x()) << "the amount stands to the right of its cell";
    // Two dependants stored, none being typed: the counter tells the row shown.
    EXPECT_EQ(ui()->lblContadorDependente->text().section(u'/', 1), QStringLiteral("2"));
    EXPECT_EQ(ui()->lblContadorTitular->text(), QStringLiteral("1/1"));
    EXPECT_EQ(ui()->lblContadorOperadora->text(), QStringLiteral("1/1"));
}

// A window that goes while a refused registration holds the focus leaves
// nothing behind: the next window of the process opens its tree's pages.
TEST_F(PlanoSaudeTest, AWindowGoneOnARefusedRegistrationLeavesTheNextWindowWhole)
{
    AbrePlanoSaude();
    Em(ui()->edtCNPJOperadora);
    Digita(kOperadoraUm);
    ASSERT_EQ(Foco(), ui()->edtRegistroANS) << qPrintable(dir.messages.lastText());
    dir.messages.clear();
    Digita(QStringLiteral("123456"));
    ASSERT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Registro ANS inválido")))
        << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Foco(), ui()->edtRegistroANS);

    janela.reset();
    TColecao::LiberaConexoes();
    Processa();

    janela = std::make_unique<TZorv2014>();
    ASSERT_TRUE(janela->FormCreate());
    janela->resize(1180, 900);
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    dir.messages.clear();
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    TFrDeclaracao *frame = janela->Declaracao();
    janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    AbreNo(800);
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->tsPlanoSaude());
    AbreNo(201);
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsBeneficiariosZorv());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

// A dependant's long name is cut in the list only when no other column has
// room to spare: on the smallest window the date, the relation and the amount
// stand at what their own texts ask for; on a wide one the name is whole.
TEST_F(PlanoSaudeTest, ADependantsNameIsCutOnlyWhenTheListHasNoRoomToSpare)
{
    const QString nome = QStringLiteral("BIANCA MARIA DE SOUZA ANDRADE");
    ASSERT_NO_FATAL_FAILURE(DependenteAteARelacao(nome));
    ui()->cmbRelacaoDependencia->setCurrentIndex(3);
    Tecla(Qt::Key_Tab);
    Digita(QStringLiteral("250"));
    // "+" stores the dependant typed and lists it.
    Clica(ui()->btnIncluiDependente);
    ASSERT_EQ(Tela()->cdsDependente()->RecordCount(), 1) << qPrintable(dir.messages.lastText());
    Tela()->cdsDependente()->First();
    TuxDBGrid *grade = ui()->grdDependente;
    const auto largura = [grade](int coluna) { return grade->GetColumnByIndex(coluna)->GetDisplayWidth(); };
    const auto texto = [this](const char *campo) {
        return Tela()->cdsDependente()->FieldByName(QString::fromLatin1(campo))->AsString();
    };
    janela->resize(janela->minimumSize());
    Processa();
    ASSERT_LT(largura(1), CaracteresPara(grade, {nome})) << "the smallest window has room for the whole name";
    EXPECT_LE(largura(2), CaracteresPara(grade, {QStringLiteral("nascimento"), texto("dt_nascimento")}));
    EXPECT_LE(largura(3), CaracteresPara(grade, {texto("relacao_dependencia")}));
    EXPECT_LE(largura(4), CaracteresPara(grade, {QStringLiteral("Valor pago"), texto("valor")}));
    janela->resize(1366, 768);
    Processa();
    EXPECT_GE(largura(1), CaracteresPara(grade, {nome}));
}

// What gives way in the dependants' list wraps, in rows grown to show it: a
// long name and the longest relation ("03 - Cônjuge/Companheiro(a)") read
// whole in the list at the smallest window and on a 800x600 screen (the
// window's client area there), every column still in view.
TEST_F(PlanoSaudeTest, TheDependantsListShowsTheNameAndRelationWholeOnTheSmallestScreens)
{
    ASSERT_NO_FATAL_FAILURE(DependenteAteARelacao(QStringLiteral("BIANCA MARIA DE SOUZA ANDRADE")));
    ui()->cmbRelacaoDependencia->setCurrentIndex(ui()->cmbRelacaoDependencia->findText(
        QStringLiteral("03 - Cônjuge/Companheiro(a)")));
    Tecla(Qt::Key_Tab);
    Digita(QStringLiteral("250"));
    Clica(ui()->btnIncluiDependente);
    ASSERT_EQ(Tela()->cdsDependente()->RecordCount(), 1) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Tela()->cdsDependente()->FieldByName(QStringLiteral("relacao_dependencia"))->AsString(),
              QStringLiteral("03 - Cônjuge/Companheiro(a)"));
    QStringList falhas;
    for (const QSize tamanho : {janela->minimumSize(), QSize(792, 568)}) {
        janela->setMinimumSize(janela->minimumSize().boundedTo(tamanho));
        janela->resize(tamanho);
        Processa();
        const QString nome = QStringLiteral("dependente_inteiro_%1x%2").arg(tamanho.width()).arg(tamanho.height());
        SalvaTela(janela.get(), QStringLiteral("plano_saude"), nome);
        for (const QString &f : verificatela::VerificaTela(ui()->grdDependente))
            falhas << nome + QStringLiteral(": ") + f;
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

// The dependant's relation list opens from the keyboard as every list does:
// Alt+Down and F4.
TEST_F(PlanoSaudeTest, TheRelationListOpensWithAltDownAndF4)
{
    ASSERT_NO_FATAL_FAILURE(DependenteAteARelacao(QStringLiteral("CAIO PEREIRA")));
    QComboBox *relacao = ui()->cmbRelacaoDependencia;
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } teclas[] = {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}};
    for (const auto &t : teclas) {
        SCOPED_TRACE(t.tecla == Qt::Key_F4 ? "F4" : "Alt+Down");
        QTest::keyClick(relacao, t.tecla, t.modificadores);
        Processa();
        EXPECT_TRUE(relacao->view()->isVisible());
        relacao->hidePopup();
        Processa();
    }
}

// Typed ahead from the holder's amount: Tab writes the holder and goes on to
// the dependants' "+", whose Space begins a dependant with the cursor on its
// CPF, and the dependant's amount begins the next, CPF first again.
// Alt+Insert presses the "+" of the panel the cursor is in, the operator's
// included.
TEST_F(PlanoSaudeTest, DependantsTypedAheadFromTheHoldersAmountKeepTheirCpfAndAltInsertAddsInEachPanel)
{
    AbrePlanoSaude();
    dir.messages.clear();
    DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM"));
    DigitaTitular(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("1000"));
    ASSERT_GT(Tela()->Titular()->Id(), 0) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Foco(), ui()->btnIncluiDependente);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(Foco(), ui()->edtCPFDependente);
    const struct {
        QString cpf, nome, nascimento, relacao, valor;
    } dependentes[] = {{kCaio, QStringLiteral("CAIO PEREIRA"), QStringLiteral("01022010"), QStringLiteral("03"),
                        QStringLiteral("250")},
                       {kBeto, QStringLiteral("BETO PEREIRA"), QStringLiteral("15062005"), QStringLiteral("04"),
                        QStringLiteral("300")}};
    for (const auto &d : dependentes) {
        SCOPED_TRACE(qPrintable(d.nome));
        ASSERT_EQ(Foco(), ui()->edtCPFDependente) << qPrintable(dir.messages.lastText());
        for (const QString &campo : {d.cpf, d.nome, d.nascimento, d.relacao, d.valor})
            Digita(campo);
    }
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Foco(), ui()->edtCPFDependente);
    TqmtDependentePlanoSaudeDAO dao;
    const auto gravados = dao.Lista(*Tela()->Titular());
    ASSERT_EQ(gravados.size(), 2u);
    QStringList cpfs;
    for (const auto &g : gravados)
        cpfs << g->Dependente()->GetNi() + u' ' + g->Dependente()->Nome().Nome();
    cpfs.sort();
    EXPECT_EQ(cpfs, (QStringList{kCaio + QStringLiteral(" CAIO PEREIRA"), kBeto + QStringLiteral(" BETO PEREIRA")}));

    // Alt+Insert in each panel: its own "+", its counter on a new record.
    const struct {
        QWidget *campo;
        QLabel *contador;
        QString esperado;
        QWidget *foco;
    } paineis[] = {{ui()->edtNomeDependente, ui()->lblContadorDependente, QStringLiteral("3/3"), ui()->edtCPFDependente},
                   {ui()->edtNomeTitular, ui()->lblContadorTitular, QStringLiteral("2/2"), ui()->edtCPFTitular},
                   {ui()->edtNomeOperadora, ui()->lblContadorOperadora, QStringLiteral("2/2"), ui()->edtCNPJOperadora}};
    for (const auto &p : paineis) {
        SCOPED_TRACE(qPrintable(p.campo->objectName()));
        Em(p.campo);
        QTest::keyClick(Foco(), Qt::Key_Insert, Qt::AltModifier);
        Processa();
        EXPECT_EQ(p.contador->text(), p.esperado);
        EXPECT_EQ(Foco(), p.foco);
    }
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

} // namespace

namespace {

// A holder refused for its missing name stays refused whatever else the
// clerk does on the screen before mending it (the operator's undo, which
// throws away nothing of the holder's): leaving the page is refused with
// the holder's message, and nothing of the holder is lost or stored.
TEST_F(PlanoSaudeTest, ARefusedHolderIsRefusedAgainAfterTheOperatorsUndo)
{
    AbrePlanoSaude();
    ASSERT_NO_FATAL_FAILURE(DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM")));
    Em(ui()->edtCPFTitular);
    Digita(kAna);
    ASSERT_EQ(Foco(), ui()->edtNomeTitular) << qPrintable(dir.messages.lastText());
    dir.messages.clear();
    Em(ui()->edtCNPJOperadora);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    const QString recusa = dir.messages.lastText();
    Clica(ui()->btnDesfazOperadora);
    dir.messages.clear();
    AbreNo(101);
    TFrDeclaracao *frame = janela->Declaracao();
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->tsPlanoSaude());
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.lastText(), recusa);
    EXPECT_EQ(Tela()->Titular()->Titular()->GetNi(), kAna);
    EXPECT_EQ(TqmtTitularPlanoSaudeDAO().Lista(*Tela()->Operadora()).size(), 0u);
}

// The relation box takes Backspace, Enter and the digits that begin a
// code (0, 1, 3, 4, 6, 8). Any other key typed over a stored relation (a
// Space over the selected text, a letter, another digit) changes nothing:
// not the box, not the stored row, and leaving it raises no message.
TEST_F(PlanoSaudeTest, AKeyTheRelationDoesNotTakeChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(DependenteGravado());
    QComboBox *relacao = ui()->cmbRelacaoDependencia;
    const QString mostrada = relacao->currentText();
    for (const char tecla : {' ', 'x', 'A', '2', '5', '7', '9', '-', '.', '/'}) {
        SCOPED_TRACE(std::string("key '") + tecla + "'");
        dir.messages.clear();
        Em(ui()->edtValorDependente);
        QTest::keyClick(Foco(), Qt::Key_Backtab, Qt::ShiftModifier);
        Processa();
        ASSERT_EQ(Foco(), relacao);
        QTest::keyClick(relacao, tecla);
        Processa();
        EXPECT_EQ(relacao->currentText().toStdString(), mostrada.toStdString());
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Foco(), ui()->edtValorDependente);
        Em(ui()->edtCPFTitular);
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_FALSE(Tela()->EditandoDependente());
        EXPECT_EQ(RelacaoGravada().toStdString(), "04");
    }
    // The digits of a code are taken: typed over the relation, they change it.
    Em(relacao);
    Digita(QStringLiteral("03"));
    Em(ui()->edtCPFTitular);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(RelacaoGravada(), QStringLiteral("03"));
}

// Every button of the three bars is a tab stop before the fields of its
// panel, in the screen's order, and the dependants' list before their
// fields: Tab from the first stop of the page walks every field, every
// enabled button and the list once, in that order, and goes on out of the
// page after the dependant's amount; Shift+Tab walks the same way back. The
// walk writes nothing and leaves no row being typed. Where the cursor is,
// the screen shows it.
TEST_F(PlanoSaudeTest, TabAndShiftTabVisitEveryFieldAndButtonInTheScreensOrder)
{
    ASSERT_NO_FATAL_FAILURE(DependenteGravado());
    auto *u = ui();
    const QList<QWidget *> ordem = {
        u->btnPesquisaOperadora, u->btnPrimeiroOperadoraAtivo, u->btnAnteriorOperadoraAtivo,
        u->btnProximoOperadoraAtivo, u->btnUltimoOperadoraAtivo, u->btnIncluiOperadora, u->btnExcluiOperadora,
        u->btnDesfazOperadora, u->edtCNPJOperadora, u->edtRegistroANS, u->edtNomeOperadora,
        u->btnPesquisaTitular, u->btnPrimeiroTitularAtivo, u->btnAnteriorTitularAtivo, u->btnProximoTitularAtivo,
        u->btnUltimoTitularAtivo, u->btnIncluiTitular, u->btnExcluiTitular, u->btnDesfazTitular,
        u->edtCPFTitular, u->edtNomeTitular, u->edtTitularValor,
        u->btnIncluiDependente, u->btnExcluiDependenteAtivo, u->btnDesfazDependente, u->grdDependente,
        u->edtCPFDependente, u->edtNomeDependente, u->edtDtNascimento, u->cmbRelacaoDependencia,
        u->edtValorDependente};
    // A disabled button is no stop (the first operator of one, say).
    QList<QWidget *> esperado;
    for (QWidget *w : ordem)
        if (w->isEnabled())
            esperado << w;
    for (QWidget *b : {static_cast<QWidget *>(u->btnIncluiOperadora), static_cast<QWidget *>(u->btnDesfazOperadora),
                       static_cast<QWidget *>(u->btnIncluiTitular), static_cast<QWidget *>(u->btnDesfazTitular),
                       static_cast<QWidget *>(u->btnIncluiDependente), static_cast<QWidget *>(u->btnExcluiDependenteAtivo),
                       static_cast<QWidget *>(u->btnDesfazDependente), static_cast<QWidget *>(u->grdDependente)})
        ASSERT_TRUE(esperado.contains(b)) << qPrintable(b->objectName());
    const auto nomes = [](const QList<QWidget *> &lista) {
        QStringList n;
        for (QWidget *w : lista)
            n << (w ? w->objectName() : QStringLiteral("(nenhum)"));
        return n.join(u' ').toStdString();
    };
    const auto anda = [&](QWidget *de, Qt::Key tecla) {
        Em(de);
        QList<QWidget *> vistos{Foco()};
        while (vistos.size() < esperado.size()) {
            QTest::keyClick(Foco(), tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            Processa();
            vistos << Foco();
        }
        EXPECT_EQ(nomes(vistos), nomes(tecla == Qt::Key_Tab ? esperado : QList<QWidget *>(esperado.rbegin(), esperado.rend())));
        // One more leaves the page.
        QTest::keyClick(Foco(), tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        Processa();
        EXPECT_FALSE(Tela()->isAncestorOf(Foco())) << qPrintable(Foco() ? Foco()->objectName() : QString());
    };
    anda(esperado.first(), Qt::Key_Tab);
    anda(esperado.last(), Qt::Key_Backtab);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_FALSE(Tela()->EditandoDependente());
    EXPECT_EQ(RelacaoGravada(), QStringLiteral("04"));

    // A button with the cursor is drawn so: its picture differs from the
    // same button without it.
    Em(u->btnIncluiOperadora);
    const QImage focado = u->btnIncluiOperadora->grab().toImage();
    Em(u->edtCNPJOperadora);
    EXPECT_NE(u->btnIncluiOperadora->grab().toImage(), focado);
    // So is the relation box.
    Em(u->cmbRelacaoDependencia);
    const QImage relacaoFocada = u->cmbRelacaoDependencia->grab().toImage();
    Em(u->edtValorDependente);
    EXPECT_NE(u->cmbRelacaoDependencia->grab().toImage(), relacaoFocada);
    SalvaTela(janela.get(), QStringLiteral("plano_saude"), QStringLiteral("ordem_tab"));
}

// The dependants by the keys alone. A new row is left without a trap: Esc
// drops it unasked while nothing is typed in it, Alt+Backspace drops what
// was typed, and Tab through its empty fields goes on out of the panel.
// Shift+Tab from the fields reaches the list, whose arrows show each stored
// dependant in the fields; Enter takes the cursor there, every field of it
// is changed and stored as the cursor leaves; the "×" reached by Shift+Tab
// asks 260 and deletes the row the list stands on.
TEST_F(PlanoSaudeTest, StoredDependantsAreChosenChangedAndDeletedByKeys)
{
    ASSERT_NO_FATAL_FAILURE(DependenteGravado());
    auto *u = ui();
    const QString kDora = QStringLiteral("86288366757");
    const QString kNovo = QStringLiteral("97531864282");
    Em(u->btnIncluiDependente);
    Tecla(Qt::Key_Space);
    ASSERT_EQ(Foco(), u->edtCPFDependente);
    for (const QString &campo : {kBeto, QStringLiteral("BETO PEREIRA"), QStringLiteral("15062005"), QStringLiteral("03"),
                                 QStringLiteral("300"), kDora, QStringLiteral("DORA PEREIRA"), QStringLiteral("20112008"),
                                 QStringLiteral("04"), QStringLiteral("125")})
        Digita(campo);
    ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Tela()->cdsDependente()->RecordCount(), 3);
    // A new row begun after the last: Esc with nothing typed asks nothing.
    ASSERT_EQ(Foco(), u->edtCPFDependente);
    ASSERT_TRUE(Tela()->EditandoDependente());
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_FALSE(Tela()->EditandoDependente());
    // Alt+Backspace drops a name typed in a new row.
    Em(u->btnIncluiDependente);
    Tecla(Qt::Key_Space);
    QTest::keyClicks(Foco(), QStringLiteral("EVA"));
    QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
    Processa();
    EXPECT_FALSE(Tela()->EditandoDependente());
    // Tab through an empty new row's fields goes on out of the panel.
    Em(u->btnIncluiDependente);
    Tecla(Qt::Key_Space);
    for (int i = 0; i < 5 && u->pnlDependente->isAncestorOf(Foco()); ++i)
        Tecla(Qt::Key_Tab);
    EXPECT_FALSE(u->pnlDependente->isAncestorOf(Foco())) << qPrintable(Foco() ? Foco()->objectName() : QString());
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    ASSERT_EQ(Tela()->cdsDependente()->RecordCount(), 3);

    // The list, in the number's order: Caio, Beto, Dora. Its second row in
    // the fields, each field typed over, stored as Shift+Tab goes back to
    // the list.
    Em(u->edtCPFDependente);
    QTest::keyClick(Foco(), Qt::Key_Backtab, Qt::ShiftModifier);
    Processa();
    ASSERT_EQ(Foco(), u->grdDependente);
    for (Qt::Key tecla : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down})
        Tecla(tecla);
    EXPECT_EQ(u->lblContadorDependente->text(), QStringLiteral("2/3"));
    EXPECT_EQ(u->edtNomeDependente->text(), QStringLiteral("BETO PEREIRA"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), u->edtCPFDependente);
    for (const QString &campo : {kNovo, QStringLiteral("BETO SOUZA"), QStringLiteral("03041999"), QStringLiteral("06")})
        Digita(campo);
    ASSERT_EQ(Foco(), u->edtValorDependente) << qPrintable(dir.messages.lastText());
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Foco(), QStringLiteral("444"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(Foco(), Qt::Key_Backtab, Qt::ShiftModifier);
    Processa();
    EXPECT_EQ(Foco(), u->grdDependente);
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    const auto gravados = [this] {
        QStringList linhas;
        for (const auto &g : TqmtDependentePlanoSaudeDAO().Lista(*Tela()->Titular()))
            linhas << QStringList{g->Dependente()->GetNi(), g->Dependente()->Nome().Nome(), g->DataNascimento(),
                                  g->Relacao().trimmed(), QString::number(g->ValorPago()->GetValor() / MoneyUnidade)}
                          .join(u'|');
        return linhas.join(u' ').toStdString();
    };
    EXPECT_EQ(gravados(), "39053344705|CAIO PEREIRA|20100201|04|250 86288366757|DORA PEREIRA|20081120|04|125 "
                          "97531864282|BETO SOUZA|19990403|06|444");

    // Dora, now the second row, deleted from the "×" two stops back.
    for (Qt::Key tecla : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down})
        Tecla(tecla);
    ASSERT_EQ(u->edtNomeDependente->text(), QStringLiteral("DORA PEREIRA"));
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(Foco(), Qt::Key_Backtab, Qt::ShiftModifier);
    Processa();
    ASSERT_EQ(Foco(), u->btnExcluiDependenteAtivo);
    dir.messages.answers = {MessageService::Yes};
    Tecla(Qt::Key_Space);
    EXPECT_EQ(dir.messages.lastText(), QStringLiteral("Confirma a exclusão do(a) dependente: DORA PEREIRA?"));
    EXPECT_EQ(gravados(), "39053344705|CAIO PEREIRA|20100201|04|250 97531864282|BETO SOUZA|19990403|06|444");
    EXPECT_EQ(u->edtTotalPago->text(), QStringLiteral("1.694,00"));
}

// A holder being typed keeps Tab from the operator on its way: the holder's
// bar is a stop only for a holder written, so the operator's name goes on to
// the new holder's CPF; and Alt+Backspace presses the undo of the panel the
// cursor is in, which puts back what that panel stored.
TEST_F(PlanoSaudeTest, AltBackspaceUndoesThePanelWithTheCursor)
{
    ASSERT_NO_FATAL_FAILURE(DependenteGravado());
    auto *u = ui();
    Clica(u->btnIncluiTitular);
    Em(u->edtNomeOperadora);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), u->edtCPFTitular);
    Clica(u->btnPrimeiroTitularAtivo);
    const struct {
        QLineEdit *campo;
        QString gravado;
    } campos[] = {{u->edtNomeOperadora, QStringLiteral("OPERADORA UM")},
                  {u->edtNomeTitular, QStringLiteral("ANA PEREIRA")},
                  {u->edtNomeDependente, QStringLiteral("CAIO PEREIRA")}};
    for (const auto &c : campos) {
        SCOPED_TRACE(qPrintable(c.campo->objectName()));
        dir.messages.clear();
        Em(c.campo);
        ASSERT_EQ(c.campo->text(), c.gravado);
        QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Foco(), QStringLiteral("OUTRO NOME"));
        Processa();
        QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
        Processa();
        EXPECT_EQ(c.campo->text().toStdString(), c.gravado.toStdString());
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    }
    EXPECT_EQ(RelacaoGravada().toStdString(), "04");
}

// The page's save refused at its last panel (a dependant without its
// amount) after the operator's and the holder's changes were written: the
// whole save is rolled back, the file is as it was, the page keeps what was
// typed as not stored yet, and the next save stores all of it.
TEST_F(PlanoSaudeTest, ARefusalAtTheLastPanelLeavesTheFileAsItWasAndThePageAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(DependenteAteARelacao(QStringLiteral("CAIO PEREIRA")));
    const QString arquivo = ArquivoDeclaracao();
    const std::vector<std::string> antes{Registro(QStringLiteral("12345")).toStdString(), "1000", ""};
    ASSERT_EQ(Gravado(arquivo, true), antes);
    // No path of keys leaves the operator and the holder changed while a
    // dependant is typed: their records are changed in the page's objects.
    Tela()->Operadora()->Registro()->SetTexto(Registro(QStringLiteral("54321")));
    Tela()->Titular()->ValorPago()->SetValor(2000 * MoneyUnidade);
    dir.messages.clear();
    EXPECT_FALSE(Tela()->PodeSair());
    EXPECT_TRUE(dir.messages.lastText().contains(QStringLiteral("CAIO PEREIRA"))) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Foco(), ui()->edtValorDependente);
    EXPECT_EQ(Gravado(arquivo, true), antes);
    EXPECT_EQ(TRegistroAns::RetiraMascara(ui()->edtRegistroANS->text()), Registro(QStringLiteral("54321")));
    EXPECT_EQ(ui()->edtTitularValor->text(), QStringLiteral("2.000,00"));
    EXPECT_EQ(ui()->edtNomeDependente->text(), QStringLiteral("CAIO PEREIRA"));
    EXPECT_EQ(Tela()->cdsOperadora()->RecordCount(), 1);
    EXPECT_EQ(Tela()->cdsTitular()->RecordCount(), 1);

    // The amount typed, the page's exit stores the three of them.
    QTest::keyClicks(Foco(), QStringLiteral("250"));
    dir.messages.clear();
    EXPECT_TRUE(janela->Declaracao()->PodeSair()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(Gravado(arquivo, true),
              (std::vector<std::string>{Registro(QStringLiteral("54321")).toStdString(), "2000", kCaio.left(9).toStdString()}));
}

// The page's save of an edited operator and its edited holder killed after
// each of its writes: a child process (this program run again with one case
// selected) opens the parent's declaration, stores an operator and its holder
// with the keys, and then has the operator's registration and the holder's
// amount changed in the page's records (no path of keys leaves both pending
// at once) before the page's save runs; it kills itself with SIGKILL once the
// chosen step is done. The parent then reads the file: killed before the
// save's commit, it is as it was; after it, it holds both changes.
const char *const kVarEtapaPagina = "ZORV_TESTE_ETAPA_PAGINA_PLANO";
const char *const kVarPastaPagina = "ZORV_TESTE_PASTA_PAGINA_PLANO";

struct MorteNaPagina {
    const char *nome;
    int etapa; // the writes done before the kill; 3: the save committed
};

class PaginaPlanoInterrompida : public PlanoSaudeTest, public ::testing::WithParamInterface<MorteNaPagina> {
protected:
    void TearDown() override
    {
        TqmtDAO::AposEtapaGravacao() = nullptr;
        PlanoSaudeTest::TearDown();
    }
};

TEST_F(PaginaPlanoInterrompida, Filho)
{
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaPagina);
    if (etapa <= 0)
        GTEST_SKIP() << "run by PaginaPlanoInterrompida only";
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaPagina));
    ASSERT_TRUE(janela->FormCreate());
    janela->resize(1180, 900);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    ASSERT_NO_FATAL_FAILURE(AbreNo(800));
    ASSERT_NO_FATAL_FAILURE(DigitaOperadora(kOperadoraUm, Registro(QStringLiteral("12345")), QStringLiteral("OPERADORA UM")));
    ASSERT_NO_FATAL_FAILURE(DigitaTitular(kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("1000")));
    ASSERT_EQ(Foco(), ui()->btnIncluiDependente) << qPrintable(dir.messages.lastText());
    ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    Tela()->Operadora()->Registro()->SetTexto(Registro(QStringLiteral("54321")));
    Tela()->Titular()->ValorPago()->SetValor(2000 * MoneyUnidade);
    int feitas = 0;
    TqmtDAO::AposEtapaGravacao() = [etapa, &feitas](TqmtDAO::TEtapaGravacao e) {
        feitas += e == TqmtDAO::TEtapaGravacao::Escrita ? 1 : 0;
        if (etapa == 3 ? e == TqmtDAO::TEtapaGravacao::Confirmada : feitas == etapa)
            ::kill(::getpid(), SIGKILL);
    };
    Tela()->PodeSair();
    ADD_FAILURE() << "the save ended before step " << etapa << " (" << feitas << " writes)";
}

TEST_P(PaginaPlanoInterrompida, DeixaOArquivoComoEraOuComAsDuasMudancas)
{
    const MorteNaPagina caso = GetParam();
    ASSERT_NO_FATAL_FAILURE(AbrePlanoSaude());
    const QString arquivo = ArquivoDeclaracao();
    janela->MiFecharDeclaracaoClick();
    ASSERT_FALSE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    janela.reset();
    TColecao::LiberaConexoes();
    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("PaginaPlanoInterrompida.Filho"),
                                        {QLatin1String(kVarEtapaPagina) + u'=' + QString::number(caso.etapa),
                                         QLatin1String(kVarPastaPagina) + u'=' + dir.path()}))
        << "the child was not killed";
    EXPECT_EQ(bancos::ErrosDeValidacao(arquivo).toStdString(), "");
    const std::vector<std::string> antes{Registro(QStringLiteral("12345")).toStdString(), "1000"};
    const std::vector<std::string> depois{Registro(QStringLiteral("54321")).toStdString(), "2000"};
    EXPECT_EQ(Gravado(arquivo), caso.etapa == 3 ? depois : antes);
}

INSTANTIATE_TEST_SUITE_P(Etapas, PaginaPlanoInterrompida,
                         ::testing::Values(MorteNaPagina{"AposOperadora", 1}, MorteNaPagina{"AposTitular", 2},
                                           MorteNaPagina{"AposGravacao", 3}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
