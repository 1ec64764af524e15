// What the court page shows a clerk: the revenue code of the court with its
// description, the tree's pages of a process changing the page shown, and
// the record counters telling the record on screen.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "shell/FPrincipal.h"
#include "ui/ZorvCustomGrid.h"
#include "ui/ZorvGridMeses.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

const QString kAdvogado = QStringLiteral("52998224725");
const QString kBeneficiario = QStringLiteral("11144477735");
const QString kNumeroProcesso = QStringLiteral("00012345620134010000");

class TelaProcessoTest : public JanelaPrincipalTeste {
protected:
    // A company paying by court order (legal nature 2, which the courts'
    // codes admit), on the court page with a "Federal" process, its lawyer
    // and a beneficiary typed.
    void DigitaProcesso(int natureza = 2)
    {
        novaPagaPorProcesso = true;
        AbreNovaDeclaracao({1366, 738}, false, false, natureza);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        AbreNo(400);
        Ui::TFrBeneficiarios *u = ui();
        ASSERT_EQ(Foco(), u->DeNrProcesso);
        Digita(kNumeroProcesso);
        ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
        Tecla(Qt::Key_Down); // "Federal"
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), u->DeCpfCnpjAdvogado) << qPrintable(dir.messages.lastText());
        // The court's code is in its box with its description from the start.
        EXPECT_EQ(Tela()->TextoCodigo(), QStringLiteral("5928"));
        EXPECT_FALSE(u->edtCdDescricao->text().trimmed().isEmpty());
        Digita(kAdvogado);
        Digita(QStringLiteral("ADVOGADO UM"));
        ASSERT_EQ(Foco(), u->DeCpfCnpjBenef) << qPrintable(dir.messages.lastText());
        Digita(kBeneficiario);
        ASSERT_EQ(Foco(), u->DeNomeBenef) << qPrintable(dir.messages.lastText());
        Digita(QStringLiteral("ANA PEREIRA"));
        dir.messages.clear();
    }

    TFrBeneficiarios *Tela() const { return janela->Declaracao()->FrBeneficiariosAdv(); }
    Ui::TFrBeneficiarios *ui() const { return Tela()->Interface(); }
};

TEST_F(TelaProcessoTest, TheCourtsCodeShowsItsDescription)
{
    DigitaProcesso();
    EXPECT_EQ(Tela()->TextoCodigo(), QStringLiteral("5928"));
    EXPECT_EQ(ui()->edtCdDescricao->text(), QStringLiteral("Rendimentos decorrentes de decisão da Justiça Federal"));
    SalvaTela(janela.get(), QStringLiteral("aparencia"), QStringLiteral("processo_codigo"));
}

// A company of private law: the court's code is not among the codes its
// nature offers, and still shows its description when the court is chosen.
TEST_F(TelaProcessoTest, TheCourtsCodeShowsItsDescriptionForAnyNature)
{
    DigitaProcesso(0);
    EXPECT_EQ(Tela()->TextoCodigo(), QStringLiteral("5928"));
    EXPECT_EQ(ui()->edtCdDescricao->text(), QStringLiteral("Rendimentos decorrentes de decisão da Justiça Federal"));
    SalvaTela(janela.get(), QStringLiteral("aparencia"), QStringLiteral("processo_codigo_direito_privado"));
}

// With a beneficiary under the court's code, the tree's pages of the process
// show their grids.
TEST_F(TelaProcessoTest, TheTreesPagesOfAProcessChangeThePage)
{
    DigitaProcesso();
    const struct {
        int codigo;
        QWidget *pagina;
    } casos[] = {{402, ui()->TSCompensacao}, {403, ui()->TSSubJudice}, {401, ui()->TSRendimentosTrib}};
    for (const auto &caso : casos) {
        AbreNo(caso.codigo);
        EXPECT_EQ(ui()->PCZorvItem->currentWidget(), caso.pagina) << caso.codigo;
        SalvaTela(janela.get(), QStringLiteral("aparencia"), QStringLiteral("processo_%1").arg(caso.codigo));
    }
    // One process, stored, on screen: the counter tells it.
    EXPECT_EQ(ui()->lblContadorFC->text(), QStringLiteral("1/1"));
}


// A month below the fold of the page: the cell being typed is brought into
// view, with the totals line, as the clerk goes down the grid.
TEST_F(TelaProcessoTest, TheCellBeingTypedIsScrolledIntoView)
{
    DigitaProcesso();
    TZorvCustomGrid *grade = ui()->DgrRendimentosDeducoes;
    QScrollArea *rolagem = janela->Declaracao()->Rolagem();
    grade->setFocus();
    Processa();
    rolagem->verticalScrollBar()->setValue(0);
    Processa();
    const auto vista = [&](int linha) {
        const QRect celula = grade->CellRect(1, linha);
        const QRect naJanela(grade->viewport()->mapTo(rolagem->viewport(), celula.topLeft()), celula.size());
        return rolagem->viewport()->rect().contains(naJanela);
    };
    // From January down to December with the arrow key, typing on the way,
    // at 1366x768 and at the program's minimum window size.
    for (const QSize tamanho : {janela->size(), janela->minimumSize()}) {
        janela->resize(tamanho);
        Processa();
        rolagem->verticalScrollBar()->setValue(0);
        grade->SelecionaCelula(1, 1);
        Processa();
        for (int mes = 1; mes < 12; ++mes)
            Tecla(Qt::Key_Down);
        ASSERT_EQ(grade->Row(), 12);
        DigitaGrade(QStringLiteral("500"));
        SalvaTela(janela.get(), QStringLiteral("aparencia"),
                  QStringLiteral("dezembro_visivel_%1x%2").arg(tamanho.width()).arg(tamanho.height()));
        EXPECT_TRUE(vista(grade->Row())) << tamanho.width() << 'x' << tamanho.height();
        // The months' names stay in view beside it.
        EXPECT_GE(grade->mapTo(rolagem->viewport(), QPoint(0, 0)).x(), 0) << tamanho.width() << 'x' << tamanho.height();
        Tecla(Qt::Key_Escape);
    }
}

} // namespace
