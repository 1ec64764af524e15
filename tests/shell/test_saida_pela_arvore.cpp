// A record that fails its check, left through the navigation tree: every
// attempt, by a click on another node, by F6 or by closing the declaration,
// the first and the next, is refused alike: the message each time, the page
// and the tree's node stay, the cursor on the field to mend.
#include <QLineEdit>
#include <QStackedWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShellTeste.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "entry/FPlanoSaude.h"
#include "entry/FRemessa.h"
#include "entry/FRra.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FPlanoSaude.h"
#include "ui_FRemessa.h"
#include "ui_FRra.h"

using namespace shellteste;

namespace {

class SaidaPelaArvoreTest : public shellteste::JanelaPrincipalTeste {
protected:
    QTreeWidget *Arvore() const { return janela->Arvore()->tArvore(); }

    // A new declaration whose court processes' pages show in the tree.
    void AbreComProcessos()
    {
        AbreNovaDeclaracao({1180, 860}, false);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        janela->Declaracao()->HabilitaProcessos(true);
        janela->Arvore()->SetMostra(TTqmtTree::mostraProcesso, true);
    }

    // "Fechar" chosen in the "Declaração" menu: the field loses the focus to
    // the menu and has it back before the command runs.
    void FechaPeloMenu()
    {
        auto *menu = janela->findChild<QMenu *>(QStringLiteral("MenuDeclaracao"));
        ASSERT_NE(menu, nullptr);
        menu->popup(janela->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        Processa();
        QTest::keyClick(menu, Qt::Key_F);
        Processa();
    }
};

TEST_F(SaidaPelaArvoreTest, EveryAttemptToLeaveARefusedRecordIsRefusedAlike)
{
    ASSERT_NO_FATAL_FAILURE(AbreComProcessos());
    TFrDeclaracao *frame = janela->Declaracao();
    janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    Ui::TfrmPlanoSaude *plano = frame->FormPlanoSaude()->Interface();
    Ui::TFrBeneficiarios *processo = frame->FrBeneficiariosAdv()->Interface();
    const auto operadora = [&] { DigitaOperadoraUm(plano->edtCNPJOperadora); };
    // Each page's record holding only a name (or a name its field refuses),
    // left again and again: by clicks on other nodes, by F6 (0) and by
    // closing the declaration (-1; -2 from the menu), in turn and one after
    // the other.
    const struct {
        int pagina;
        QWidget *tela;
        QWidget *nome;
        const char *texto;
        const char *mensagem;
        QWidget *aCorrigir;
        std::vector<int> tentativas;
        std::function<void()> antes;
        const char *depois = ""; // typed over the name at the end, which lets the clerk go
        // What Tab then gets instead: a process's number erased is refused
        // with its reason within its panel (off the page it lets the clerk go).
        const char *aoTab = nullptr;
    } casos[] = {
        {150, frame->tsRraDeclarante(), frame->FormRraDeclarante()->Interface()->edtNomeBeneficiario, "DY SAUDE",
         "CPF não informado.", frame->FormRraDeclarante()->Interface()->edtCpfBeneficiario,
         {-1, -1, -1, 101, 100, -1, 0, 0, -1},
         {}},
        {450, frame->tsRraJustica(), frame->FormRraJustica()->Interface()->edtNomeBeneficiario, "DY SAUDE",
         "CPF não informado.", frame->FormRraJustica()->Interface()->edtCpfBeneficiario, {401, -1, -1, 0, 150, 401},
         {}},
        {800, frame->tsPlanoSaude(), plano->edtNomeOperadora, "DY SAUDE", nullptr, plano->edtCNPJOperadora,
         {101, -1, -1, 150, 0, 101, -1},
         {}},
        {800, frame->tsPlanoSaude(), plano->edtNomeOperadora, "DY", "Nome empresarial incompleto ou inválido: DY.",
         plano->edtNomeOperadora, {-1, -1, 101, -2, -1, 0, 150, -1},
         {}},
        // A stored operator's name typed over with one refused.
        {800, frame->tsPlanoSaude(), plano->edtNomeOperadora, "DY", "Nome empresarial incompleto ou inválido: DY.",
         plano->edtNomeOperadora, {-2, -1, -2, 0, 101, -1},
         operadora, "OPERADORA UM"},
        {801, frame->tsPlanoSaude(), plano->edtNomeTitular, "DY SILVA", "CPF não informado.", plano->edtCPFTitular,
         {-1, -1, 101, -2, 0, -1},
         {}},
        {801, frame->tsPlanoSaude(), plano->edtNomeDependente, "DY SILVA",
         "O valor pago no ano para o(a) dependente DY SILVA não pode ser igual a zero.", plano->edtValorDependente,
         {-1, -1, 101, -2, 0, -1},
         [&] {
             DigitaTitularAna(plano->edtCPFTitular);
             ASSERT_EQ(Foco(), plano->edtCPFDependente) << qPrintable(dir.messages.lastText());
         }},
        // A process's number without its court, which the file does not hold.
        {400, frame->TsAdvogado(), processo->DeNrProcesso, "Z060",
         "Justiça do processo Z060 não informada. Escolha a justiça (Federal, Trabalho ou Estadual/Distrito Federal) "
         "ou apague o número do processo.",
         processo->cmbTipoProcesso, {101, -1, -1, 150, -2, 450, -1},
         {}, "", "Número de processo obrigatório."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.pagina) + " " + c.texto);
        AbreNo(c.pagina);
        ASSERT_EQ(frame->PgDeclaracao()->currentWidget(), c.tela) << qPrintable(dir.messages.lastText());
        if (c.antes) {
            ASSERT_NO_FATAL_FAILURE(c.antes());
            ASSERT_TRUE(dir.messages.shown.empty() || dir.messages.lastText().startsWith(QStringLiteral("Confirma")))
                << qPrintable(dir.messages.lastText());
        }
        c.nome->setFocus();
        Processa();
        QTest::keyClicks(Foco(), QString::fromUtf8(c.texto));
        Processa();
        QString primeira;
        QWidget *aCorrigir = c.aCorrigir;
        int vez = 0;
        for (const int outro : c.tentativas) {
            SCOPED_TRACE(std::to_string(++vez) + " " + std::to_string(outro));
            dir.messages.clear();
            if (outro > 0)
                ClicaNo(outro);
            else if (outro == 0)
                Tecla(Qt::Key_F6);
            else if (outro == -1)
                janela->MiFecharDeclaracaoClick();
            else
                FechaPeloMenu();
            Processa();
            ASSERT_TRUE(janela->DeclaracaoAberta());
            ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
            if (primeira.isEmpty())
                primeira = dir.messages.lastText();
            if (!aCorrigir)
                aCorrigir = Foco();
            ASSERT_TRUE(c.tela->isAncestorOf(aCorrigir));
            EXPECT_EQ(dir.messages.lastText(), c.mensagem ? QString::fromUtf8(c.mensagem) : primeira);
            EXPECT_EQ(FichaAtual, c.pagina);
            EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), c.tela);
            EXPECT_EQ(TTqmtTree::CodigoDe(Arvore()->currentItem()), c.pagina);
            EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), c.pagina);
            EXPECT_EQ(Foco(), aCorrigir) << qPrintable(Foco() ? Foco()->objectName() : QString());
            // What was typed is still there to be mended.
            if (auto *nome = qobject_cast<QLineEdit *>(c.nome)) {
                EXPECT_EQ(nome->text(), QString::fromUtf8(c.texto));
            }
        }
        // The name taken away again (or the stored one typed back), the
        // record lets the clerk go.
        dir.messages.clear();
        c.nome->setFocus();
        Processa();
        QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Foco(), Qt::Key_Delete);
        QTest::keyClicks(Foco(), QString::fromUtf8(c.depois));
        Tecla(Qt::Key_Tab);
        if (c.aoTab) {
            EXPECT_EQ(dir.messages.shown.size(), 1u);
            EXPECT_EQ(dir.messages.lastText(), QString::fromUtf8(c.aoTab));
        } else {
            EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        }
    }
}


// A number field that takes no empty value, emptied over an empty one: its
// refusal is told, and leaving the page then loses nothing and goes.
TEST_F(SaidaPelaArvoreTest, AnEmptiedFieldOverNothingStoredLetsThePageGo)
{
    ASSERT_NO_FATAL_FAILURE(AbreComProcessos());
    TFrDeclaracao *frame = janela->Declaracao();
    AbreNo(450);
    QLineEdit *cpf = frame->FormRraJustica()->Interface()->edtCpfBeneficiario;
    cpf->setFocus();
    Processa();
    QTest::keyClicks(cpf, QStringLiteral("5"));
    QTest::keyClick(cpf, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(cpf, Qt::Key_Delete);
    dir.messages.clear();
    ClicaNo(401);
    for (const auto &visto : dir.messages.shown)
        EXPECT_EQ(visto.text, QStringLiteral("CPF não informado."));
    if (frame->PgDeclaracao()->currentWidget() != frame->TsAdvogado())
        ClicaNo(401);
    // A court page with no process yet puts the cursor in the process's
    // number, and the tree marks the process's node.
    EXPECT_EQ(frame->PgDeclaracao()->currentWidget(), frame->TsAdvogado()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(FichaAtual, 400);
    EXPECT_EQ(TTqmtTree::CodigoDe(janela->Arvore()->NoSelecionado()), 400);
}

// A field that refuses its value (the declarant's name erased) and the
// commands that leave it: each command is the clerk asking, and each is told
// the refusal, the second "Fechar" as the first; the declaration stays open
// with the cursor in the field.
TEST_F(SaidaPelaArvoreTest, EachCommandOnARefusedFieldTellsTheRefusal)
{
    AbreNovaDeclaracao({1180, 860}, false);
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    AbreNo(101);
    auto *nome = janela->Declaracao()->findChild<QLineEdit *>(QStringLiteral("DeNome"));
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    Processa();
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Foco(), Qt::Key_Delete);
    const std::pair<const char *, std::function<void()>> tentativas[] = {
        {"Fechar", [&] { janela->MiFecharDeclaracaoClick(); }},
        {"Fechar de novo", [&] { janela->MiFecharDeclaracaoClick(); }},
        {"Tab", [&] { Tecla(Qt::Key_Tab); }},
        {"Fechar depois do Tab", [&] { janela->MiFecharDeclaracaoClick(); }},
        {"Fechar outra vez", [&] { janela->MiFecharDeclaracaoClick(); }},
    };
    for (const auto &[oque, tenta] : tentativas) {
        SCOPED_TRACE(oque);
        dir.messages.clear();
        tenta();
        Processa();
        ASSERT_TRUE(janela->DeclaracaoAberta());
        ASSERT_EQ(dir.messages.shown.size(), 1u) << qPrintable(dir.messages.lastText());
        EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Nome empresarial incompleto ou inválido")))
            << qPrintable(dir.messages.lastText());
        EXPECT_EQ(Foco(), nome) << qPrintable(Foco() ? Foco()->objectName() : QString());
    }
}

} // namespace
