// The own grid base and the monthly grids: typing amounts cell by cell with
// the totals following, a refused amount (message, focus and cursor kept,
// stored value unchanged), the event-month lock, navigation around the
// editable area, column hiding, and pictures of the grids.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "GravaTela.h"
#include "TestSupport.h"
#include "ui/VurmHint.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvGridMeses.h"
#include "model/CodigoRetencao.h"
#include "model/Comprovante.h"
#include "model/RendimentoMensalPJ.h"
#include "model/qmtRra.h"
#include "ui/MessageBoxZorv.h"
#include "ui/QtMessageService.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/RendimentosIsentos.h"
#include "platform/ui/gui/OrdemTeclas.h"

namespace {

void Processa()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A declaration with one item, and a window with a grid and an edit after it.
template <class Grade>
struct Janela {
    testsupport::TempProgramDir dir;
    TZorv zorv;
    TZorvItem item{&zorv, &zorv};
    QWidget top;
    Grade *grade = new Grade(&top);
    QLineEdit *depois = new QLineEdit(&top);

    Janela()
    {
        auto *l = new QVBoxLayout(&top);
        l->addWidget(grade);
        l->addWidget(depois);
        top.resize(640, 360);
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
        grade->setFocus();
        Processa();
    }
    // Each key to the widget that has the focus then (the grid opens its
    // editor on the first).
    void Digita(const QString &texto)
    {
        for (QChar c : texto) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QCoreApplication::processEvents();
        }
        Processa();
    }
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), tecla, m);
        Processa();
    }
    // Keys typed ahead ('\t' a Tab): handed to the window one right after
    // the other, as the window system hands on a burst, with nothing else
    // handled between them.
    void Rajada(const QString &teclas)
    {
        for (QChar c : teclas) {
            const int tecla = c == QLatin1Char('\t') ? int(Qt::Key_Tab) : int(c.unicode());
            for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent evento(tipo, tecla, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(top.windowHandle(), &evento);
            }
        }
    }
};

} // namespace

TEST(TZorvGridRendimentosDeducoes, TypingCellByCellUpdatesTheTotals)
{
    Janela<TZorvGridRendimentosDeducoes> j;
    j.grade->SetMultiLinha(true);
    j.grade->Redimensiona();
    j.grade->SetZorvItem(&j.item);
    ASSERT_EQ(j.grade->Col(), 1);
    ASSERT_EQ(j.grade->Row(), 1);

    j.Digita(QStringLiteral("1000,5"));
    j.Tecla(Qt::Key_Down);
    j.Digita(QStringLiteral("2000"));
    j.Tecla(Qt::Key_Return); // Enter moves on to the next cell
    EXPECT_EQ(j.item.Tributaveis().Rendimento(1)->GetTexto(), QStringLiteral("1000,50"));
    EXPECT_EQ(j.item.Tributaveis().Rendimento(2)->GetTexto(), QStringLiteral("2000,00"));
    EXPECT_EQ(j.grade->GetCelula(1, TZorvGridMesesBase::LinhaTotais), QStringLiteral("3.000,50"));
    EXPECT_EQ(j.grade->Col(), 2);
    EXPECT_EQ(j.grade->Row(), 2);

    // Deductions of March: dependants, then official pension; their sum follows.
    // Display columns with the serious-illness column hidden: 2 deductions,
    // 3 official pension, 4 private pension, 5 dependants, 6 alimony.
    const int dependentes = 5, oficial = 3;
    j.grade->SelecionaCelula(dependentes, 3);
    j.Digita(QStringLiteral("100"));
    j.grade->ValidaConteudo();
    j.grade->SelecionaCelula(oficial, 3);
    j.Digita(QStringLiteral("50"));
    EXPECT_TRUE(j.grade->ValidaConteudo());
    EXPECT_EQ(j.item.Tributaveis().Deducoes(3)->GetTexto(), QStringLiteral("150,00"));
    EXPECT_EQ(j.grade->GetCelula(2, 3), QStringLiteral("150,00"));
    EXPECT_EQ(j.grade->GetCelula(2, TZorvGridMesesBase::LinhaTotais), QStringLiteral("150,00"));

    // A pasted text keeps two decimals, cut, not rounded.
    j.grade->SelecionaCelula(1, 4);
    QApplication::clipboard()->setText(QStringLiteral("1234,5678"));
    j.Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(j.grade->ValidaConteudo());
    EXPECT_EQ(j.item.Tributaveis().Rendimento(4)->GetTexto(), QStringLiteral("1234,56"));
    EXPECT_TRUE(j.dir.messages.shown.empty());
    // Closing the editor keeps the cursor where it was.
    EXPECT_EQ(j.grade->Col(), 1);
    EXPECT_EQ(j.grade->Row(), 4);
    testsupport::GravaTela(&j.top, QStringLiteral("ZorvGrids"), QStringLiteral("rendimentos_com_totais"));
    j.grade->SetZorvItem(nullptr);
}

TEST(TZorvGridRendimentosDeducoes, RefusedAmountKeepsTheCellAndTheStoredValue)
{
    Janela<TZorvGridRendimentosDeducoes> j;
    j.grade->SetZorvItem(&j.item);
    j.item.Tributaveis().Rendimento(1)->SetTexto(QStringLiteral("10"));
    j.Digita(QStringLiteral("99999999999"));
    // One more integer digit is dropped by the editor; a pasted one is not.
    j.Digita(QStringLiteral("9"));
    ASSERT_TRUE(j.grade->InplaceEditor());
    EXPECT_EQ(j.grade->InplaceEditor()->text(), QStringLiteral("99999999999"));
    j.grade->InplaceEditor()->setText(QStringLiteral("999999999999"));
    j.grade->InplaceEditor()->setModified(true);

    j.Tecla(Qt::Key_Down);
    ASSERT_EQ(j.dir.messages.shown.size(), 1u);
    EXPECT_EQ(j.dir.messages.shown[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(j.grade->Row(), 1);
    EXPECT_EQ(j.item.Tributaveis().Rendimento(1)->GetTexto(), QStringLiteral("10,00"));
    EXPECT_EQ(j.grade->GetCelula(1, 1), QStringLiteral("10,00"));

    // Leaving the grid with a refused text keeps the focus in it.
    j.Digita(QStringLiteral("5"));
    ASSERT_TRUE(j.grade->InplaceEditor()->isVisible());
    j.grade->InplaceEditor()->setText(QStringLiteral("100000000000"));
    j.grade->InplaceEditor()->setModified(true);
    j.depois->setFocus();
    Processa();
    EXPECT_EQ(j.dir.messages.shown.size(), 2u);
    EXPECT_TRUE(j.grade->hasFocus() || (j.grade->InplaceEditor() && j.grade->InplaceEditor()->hasFocus()));
    EXPECT_EQ(j.item.Tributaveis().Rendimento(1)->GetTexto(), QStringLiteral("10,00"));

    // Asked before a screen switch, the grid says no: the caller stops.
    j.Digita(QStringLiteral("5"));
    j.grade->InplaceEditor()->setText(QStringLiteral("100000000000"));
    j.grade->InplaceEditor()->setModified(true);
    EXPECT_FALSE(j.grade->ValidaConteudo());
    EXPECT_EQ(j.dir.messages.shown.size(), 3u);
    EXPECT_TRUE(j.grade->ValidaConteudo()); // nothing left to store
    EXPECT_EQ(j.item.Tributaveis().Rendimento(1)->GetTexto(), QStringLiteral("10,00"));
    j.grade->SetZorvItem(nullptr);
}

TEST(TZorvGridRendimentosDeducoes, EventMonthLocksTheLaterMonths)
{
    Janela<TZorvGridRendimentosDeducoes> j;
    j.zorv.SetDataEvento(QStringLiteral("15/06/2014"));
    ASSERT_EQ(j.zorv.MesEvento(), 6);
    j.grade->SetMultiLinha(true);
    j.grade->Redimensiona();
    j.grade->SetZorvItem(&j.item);
    for (int linha = 1; linha <= 12; ++linha)
        EXPECT_EQ(j.grade->CelulaEditavel(1, linha), linha <= 6) << linha;
    EXPECT_FALSE(j.grade->CelulaEditavel(1, TZorvGridMesesBase::LinhaTotais));
    EXPECT_TRUE(j.grade->CelulaEditavel(1, 14)); // the 13th salary stays editable
    // Down from June skips the locked months and the totals to the 13th salary.
    j.grade->SelecionaCelula(1, 6);
    j.Tecla(Qt::Key_Down);
    EXPECT_EQ(j.grade->Row(), 14);
    j.Digita(QStringLiteral("500"));
    EXPECT_TRUE(j.grade->ValidaConteudo());
    EXPECT_EQ(j.item.Tributaveis().Rendimento(13)->GetTexto(), QStringLiteral("500,00"));
    testsupport::GravaTela(&j.top, QStringLiteral("ZorvGrids"), QStringLiteral("mes_do_evento_junho"));
    j.grade->SetZorvItem(nullptr);
}

TEST(TZorvGridRendimentosDeducoes, ColumnsHideAndRowsFollowTheThirteenth)
{
    Janela<TZorvGridRendimentosDeducoes> j;
    j.grade->SetZorvItem(&j.item);
    j.item.Tributaveis().PrevidenciaPrivada(1)->SetTexto(QStringLiteral("7"));
    EXPECT_EQ(j.grade->ColCount(), 8);
    j.grade->SetDeducaoPO(false);
    EXPECT_EQ(j.grade->ColCount(), 7);
    EXPECT_EQ(j.grade->GetCelula(3, 0), QStringLiteral("Previdência Priv e FAPI"));
    EXPECT_EQ(j.grade->GetCelula(3, 1), QStringLiteral("7,00"));
    j.grade->SetMolestia(true);
    EXPECT_EQ(j.grade->ColCount(), 8);
    EXPECT_FALSE(j.grade->CelulaEditavel(2, 1)); // serious illness read-only outside its pages

    // On the serious-illness pages display columns 1, 5 and 7 are read-only:
    // Right from the last editable cell of a row lands on the next row's
    // first editable cell.
    j.grade->SetModoMolestia(true);
    EXPECT_FALSE(j.grade->CelulaEditavel(1, 2));
    EXPECT_FALSE(j.grade->CelulaEditavel(7, 1));
    j.grade->SelecionaCelula(6, 1);
    ASSERT_EQ(j.grade->Col(), 6);
    j.Tecla(Qt::Key_Right);
    EXPECT_EQ(j.grade->Col(), 2);
    EXPECT_EQ(j.grade->Row(), 2);
    j.grade->SetModoMolestia(false);

    EXPECT_EQ(j.grade->RowCount(), 15);
    j.grade->SetDecimoTerceiro(false);
    EXPECT_EQ(j.grade->RowCount(), 14);
    EXPECT_EQ(j.grade->GetCelula(0, 13), QStringLiteral("Totais"));
    j.grade->SetDecimoTerceiro(true);
    EXPECT_EQ(j.grade->GetCelula(0, 14), QStringLiteral("13º Salário"));
    j.grade->SetZorvItem(nullptr);
}

TEST(TZorvCustomGrid, NavigationWrapsAroundTheEditableArea)
{
    Janela<TZorvGridCompensacao> j;
    j.grade->AssociaItem(&j.item);
    // Editable: columns 2 and 3, rows 1 to 12 and 14.
    j.grade->SelecionaCelula(3, 1);
    j.Tecla(Qt::Key_Right);
    EXPECT_EQ(j.grade->Col(), 2);
    EXPECT_EQ(j.grade->Row(), 2);
    j.grade->SelecionaCelula(3, 14);
    j.Tecla(Qt::Key_Right); // the very last cell: back to the very first
    EXPECT_EQ(j.grade->Col(), 2);
    EXPECT_EQ(j.grade->Row(), 1);
    j.Tecla(Qt::Key_Left);
    EXPECT_EQ(j.grade->Col(), 3);
    EXPECT_EQ(j.grade->Row(), 14);

    int enter = 0;
    j.grade->OnPressEnter = [&](QObject *) { ++enter; };
    j.Tecla(Qt::Key_Return);
    EXPECT_EQ(enter, 1);
    EXPECT_EQ(j.grade->Col(), 2);
    EXPECT_EQ(j.grade->Row(), 1);

    // Tab on the last cell leaves the grid forwards, storing what was typed.
    j.grade->SelecionaCelula(3, 14);
    j.Digita(QStringLiteral("8"));
    ASSERT_TRUE(j.grade->InplaceEditor()->hasFocus());
    j.Tecla(Qt::Key_Tab);
    EXPECT_TRUE(j.depois->hasFocus());
    EXPECT_EQ(j.item.Compensacao().GetAnoAnterior(13)->GetTexto(), QStringLiteral("8,00"));
    // Leaving put the cursor on the top-left editable cell.
    EXPECT_EQ(j.grade->Col(), 2);
    EXPECT_EQ(j.grade->Row(), 1);
    // Shift+Tab there leaves it backwards.
    j.grade->setFocus();
    Processa();
    j.Tecla(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(j.grade->hasFocus());
    j.grade->AssociaItem(nullptr);
}

TEST(TZorvCustomGrid, CompensationTotalFollowsTheTypedMonth)
{
    Janela<TZorvGridCompensacao> j;
    j.grade->AssociaItem(&j.item);
    j.item.Tributaveis().ImpostoRetido(1)->SetTexto(QStringLiteral("100"));
    EXPECT_FALSE(j.grade->CelulaEditavel(1, 1));
    EXPECT_FALSE(j.grade->CelulaEditavel(4, 1));
    j.Digita(QStringLiteral("20"));
    j.Tecla(Qt::Key_Tab);
    j.Digita(QStringLiteral("3"));
    EXPECT_TRUE(j.grade->ValidaConteudo());
    EXPECT_EQ(j.grade->GetCelula(4, 1), QStringLiteral("123,00"));
    EXPECT_EQ(j.grade->GetCelula(4, TZorvGridMesesBase::LinhaTotais), QStringLiteral("123,00"));
    testsupport::GravaTela(&j.top, QStringLiteral("ZorvGrids"), QStringLiteral("compensacao"));
    j.grade->AssociaItem(nullptr);
}

TEST(TZorvGridIsentos, ThirteenthTakesTheFirstTwoColumnsOnly)
{
    Janela<TZorvGridIsentos> j;
    j.grade->AssociaItem(&j.item);
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(j.grade->CelulaEditavel(c, 14), c <= 2) << c;
    j.grade->SetColunaVisivel(6, false);
    j.grade->AtualizaColunas();
    EXPECT_FALSE(j.grade->CelulaEditavel(6, 1));
    EXPECT_EQ(j.grade->ColWidths(6), 0);
    testsupport::GravaTela(&j.top, QStringLiteral("ZorvGrids"), QStringLiteral("isentos"));
    j.grade->AssociaItem(nullptr);
}

TEST(TZorvGridSubJudiceDeducoes, DepositColumnAndUnboundColumns)
{
    Janela<TZorvGridSubJudiceDeducoes> j;
    j.grade->SetMultiLinha(true);
    j.grade->Redimensiona();
    j.grade->SetZorvItem(&j.item);
    EXPECT_EQ(j.grade->ColCount(), 9);
    EXPECT_EQ(j.grade->GetCelula(7, 0), QStringLiteral("IRRF"));
    j.item.SubJudice().DepositoJudicial(2)->SetTexto(QStringLiteral("42"));
    EXPECT_EQ(j.grade->GetCelula(8, 2), QStringLiteral("42,00"));
    EXPECT_EQ(j.grade->GetCelula(8, TZorvGridMesesBase::LinhaTotais), QStringLiteral("42,00"));

    // Alimony typed in February: the court-suspended deductions follow, the
    // taxable ones do not move.
    j.grade->SelecionaCelula(6, 2);
    j.Digita(QStringLiteral("30"));
    EXPECT_TRUE(j.grade->ValidaConteudo());
    EXPECT_EQ(j.item.SubJudice().PensaoAlimenticia(2)->GetTexto(), QStringLiteral("30,00"));
    EXPECT_EQ(j.grade->GetCelula(2, 2), QStringLiteral("30,00"));
    EXPECT_EQ(j.grade->GetCelula(2, TZorvGridMesesBase::LinhaTotais), QStringLiteral("30,00"));
    EXPECT_EQ(j.item.Tributaveis().Deducoes(2)->GetTexto(), QStringLiteral("0,00"));
    testsupport::GravaTela(&j.top, QStringLiteral("ZorvGrids"), QStringLiteral("exigibilidade_suspensa"));
    j.grade->SetZorvItem(nullptr);
}

namespace {

// A grid of texts kept by the test, with one editable cell.
class GradeUmaCelula : public TZorvCustomGrid {
public:
    explicit GradeUmaCelula(QWidget *parent = nullptr) : TZorvCustomGrid(parent)
    {
        SetColCount(3);
        SetRowCount(3);
        SelecionaCelula(1, 1);
    }
    QString textos[3][3] = {{"", "A", "B"}, {"x", "1", "2"}, {"y", "Totais", "4"}};
    bool CelulaEditavel(int ACol, int ARow) override { return ACol == 1 && ARow == 1; }
    QString GetCelula(int ACol, int ARow) override { return textos[ARow][ACol]; }
    void SetCelula(int ACol, int ARow, const QString &t) override { textos[ARow][ACol] = t; }
};

} // namespace

TEST(TZorvCustomGrid, OneEditableCellCopyAndPaste)
{
    Janela<GradeUmaCelula> j;
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
        j.Tecla(k);
        EXPECT_EQ(j.grade->Col(), 1);
        EXPECT_EQ(j.grade->Row(), 1);
    }
    // Ctrl+C: the edit text of a cell that can be modified...
    j.Tecla(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1"));
    // ... the display text of one that cannot.
    j.grade->SetReadOnly(true);
    j.Tecla(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1"));
    QApplication::clipboard()->setText(QStringLiteral("9"));
    j.Tecla(Qt::Key_V, Qt::ControlModifier); // read-only: nothing
    EXPECT_TRUE(j.grade->ValidaConteudo());
    EXPECT_EQ(j.grade->textos[1][1], QStringLiteral("1"));
    j.grade->SetReadOnly(false);
    j.Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(j.grade->ValidaConteudo());
    EXPECT_EQ(j.grade->textos[1][1], QStringLiteral("9"));
}

TEST(TZorvGridRra, MonthCountsTakeOneDecimalAndMoveOn)
{
    Janela<TZorvGridRra> j;
    TqmtRra rra(1);
    j.grade->SetRra(&rra);
    EXPECT_EQ(j.grade->RowCount(), 14);
    EXPECT_EQ(j.grade->GetCelula(0, 13), QStringLiteral("Totais"));
    EXPECT_EQ(j.grade->DigitosInteiros(), 11);
    j.grade->SelecionaCelula(7, 1);
    EXPECT_EQ(j.grade->DigitosInteiros(), 3);
    j.Digita(QStringLiteral("1234"));
    EXPECT_EQ(j.grade->InplaceEditor()->text(), QStringLiteral("123"));
    j.Digita(QStringLiteral(",5"));
    Processa();
    EXPECT_EQ(rra.Valores()->GetQuantidadeMeses(1)->GetTexto(), QStringLiteral("123,5"));
    EXPECT_EQ(j.grade->Row(), 2); // moved on after the first decimal
    EXPECT_EQ(j.grade->GetCelula(7, 13), rra.Valores()->TotalMeses()->GetTextoExibicao());

    j.grade->SetMostraMolestia(false);
    EXPECT_EQ(j.grade->ColCount(), 7);
    EXPECT_EQ(j.grade->GetCelula(6, 0), QStringLiteral("Quantidade\rde Meses"));
    EXPECT_EQ(j.grade->GetCelula(6, 1), QStringLiteral("123,5"));
    testsupport::GravaTela(&j.top, QStringLiteral("ZorvGrids"), QStringLiteral("rra"));
    j.grade->SetRra(nullptr);
}

TEST(TZorvGridComprPJ, RowsFollowTheStatementLines)
{
    Janela<TZorvGridComprPJ> j;
    TComprovantePJ comprovante(&j.item.Beneficiario());
    j.grade->AssociaComprovante(&comprovante);
    EXPECT_FALSE(j.grade->isVisible()); // no lines: hidden

    auto codigo = std::make_unique<TCodigoRetencao>();
    codigo->SetCodigo(QStringLiteral("1708"));
    TCodigoRetencao *c = codigo.get();
    comprovante.CodigosRetencao.push_back(std::move(codigo));
    for (int i = 0; i < 20; ++i) {
        comprovante.RendimentosMensais.push_back(std::make_unique<TRendimentoMensalPJ>(j.item, c, i % 12 + 1));
        comprovante.RendimentosMensais.back()->Rendimento.SetTexto(QString::number(100 * (i + 1)));
    }
    j.grade->AtualizaLinhas();
    EXPECT_TRUE(j.grade->isVisible());
    EXPECT_EQ(j.grade->RowCount(), 21);
    EXPECT_EQ(j.grade->height(), 320);
    EXPECT_EQ(j.grade->GetCelula(0, 3), QStringLiteral("Mar"));
    EXPECT_EQ(j.grade->GetCelula(1, 3), QStringLiteral("1708"));
    EXPECT_EQ(j.grade->GetCelula(3, 3), QStringLiteral("300,00"));
    // Only the description is typed.
    EXPECT_EQ(j.grade->Col(), 2);
    j.grade->setFocus();
    Processa();
    j.grade->SelecionaCelula(2, 1);
    j.Digita(QStringLiteral("Servicos"));
    EXPECT_TRUE(j.grade->ValidaConteudo());
    EXPECT_EQ(comprovante.GetRendimentoMensal(0)->GetDescricao(), QStringLiteral("Servicos"));
    testsupport::GravaTela(&j.top, QStringLiteral("ZorvGrids"), QStringLiteral("comprovante_pj"));
    j.grade->AssociaComprovante(nullptr);
}

TEST(TZorvCustomGrid, DroppedAmountGoesIntoASavedItemOnly)
{
    Janela<TZorvGridRendimentosDeducoes> j;
    j.grade->SetZorvItem(&j.item);
    QMimeData dados;
    dados.setData(MimeMonetario(), QByteArray("12,50"));
    const QPoint celula = j.grade->CellRect(1, 2).center();
    auto solta = [&] {
        QDragEnterEvent sobre(celula, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(j.grade->viewport(), &sobre);
        if (!sobre.isAccepted())
            return false;
        QDropEvent drop(QPointF(celula), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(j.grade->viewport(), &drop);
        return true;
    };
    EXPECT_FALSE(solta()); // never stored: no key yet
    j.item.SetChave(QStringLiteral("7"));
    EXPECT_TRUE(solta());
    EXPECT_EQ(j.item.Tributaveis().Rendimento(2)->GetTexto(), QStringLiteral("12,50"));
    EXPECT_EQ(j.grade->GetCelula(1, TZorvGridMesesBase::LinhaTotais), QStringLiteral("12,50"));
    j.grade->SetReadOnly(true);
    EXPECT_FALSE(solta());
    j.grade->SetZorvItem(nullptr);
}

TEST(TZorvCustomGrid, HintOfTheCellUnderTheMouse)
{
    TVurmHint hint;
    hint.SetHintPauseTime(0);
    Janela<TZorvGridCompensacao> j;
    int coluna = -1, linha = -1;
    j.grade->OnHint = [&](int c, int r, QString &texto, bool &mostra) {
        coluna = c;
        linha = r;
        texto = QStringLiteral("Imposto do mês");
        mostra = true;
    };
    const QPoint celula = j.grade->CellRect(2, 3).center();
    QHelpEvent ajuda(QEvent::ToolTip, celula, j.grade->viewport()->mapToGlobal(celula));
    QApplication::sendEvent(j.grade->viewport(), &ajuda);
    EXPECT_EQ(coluna, 2);
    EXPECT_EQ(linha, 3);
    ASSERT_TRUE(hint.Janela());
    EXPECT_EQ(hint.Janela()->Texto(), QStringLiteral("Imposto do mês"));
}

TEST(TZorvGridRendimentosDeducoes, RefusedAmountWithTheRealMessageBox)
{
    Janela<TZorvGridRendimentosDeducoes> j;
    QtMessageService janelas;
    ScopedMessageService instalado(&janelas);
    j.grade->SetZorvItem(&j.item);
    j.Digita(QStringLiteral("5"));
    ASSERT_TRUE(j.grade->InplaceEditor()->isVisible());
    j.grade->InplaceEditor()->setText(QStringLiteral("100000000000"));
    j.grade->InplaceEditor()->setModified(true);

    QString titulo;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<MessageBoxZorv *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        titulo = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    j.depois->setFocus();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&j.top)) << "a window that never became ready";
    Processa();
    EXPECT_EQ(titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(j.grade->hasFocus());
    EXPECT_EQ(j.grade->Row(), 1);
    EXPECT_EQ(j.item.Tributaveis().Rendimento(1)->GetTexto(), QStringLiteral("0,00"));

    // The same refused on moving down: the cursor and the focus stay.
    j.Digita(QStringLiteral("5"));
    j.grade->InplaceEditor()->setText(QStringLiteral("100000000000"));
    j.grade->InplaceEditor()->setModified(true);
    titulo.clear();
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<MessageBoxZorv *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        titulo = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(j.grade->InplaceEditor(), Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&j.top)) << "a window that never became ready";
    Processa();
    EXPECT_EQ(titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(j.grade->hasFocus());
    EXPECT_EQ(j.grade->Row(), 1);
    EXPECT_EQ(j.item.Tributaveis().Rendimento(1)->GetTexto(), QStringLiteral("0,00"));
    j.grade->SetZorvItem(nullptr);
}

// An amount changed elsewhere (another screen, a recompute) repaints the
// grids that show it, their totals with it; a grid destroyed first leaves
// the cells' observers.
namespace {
struct ContaPinturas : QObject {
    int pinturas = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++pinturas;
        return false;
    }
};
} // namespace

TEST(TZorvGridMesesBase, AnAmountChangedElsewhereRepaintsTheGrid)
{
    const struct {
        const char *grade;
        std::function<TZorvGridMesesBase *(QWidget *, TZorvItem *)> cria;
        std::function<TMonetario *(TZorvItem &)> celula;
        int coluna; // display column of that cell
    } casos[] = {
        {"tributaveis",
         [](QWidget *p, TZorvItem *i) {
             auto *g = new TZorvGridRendimentosDeducoes(p);
             g->SetZorvItem(i);
             return g;
         },
         [](TZorvItem &i) { return i.Tributaveis().Rendimento(3); }, 1},
        {"compensacao",
         [](QWidget *p, TZorvItem *i) {
             auto *g = new TZorvGridCompensacao(p);
             g->AssociaItem(i);
             return g;
         },
         [](TZorvItem &i) { return i.Compensacao().GetAnoAtual(3); }, 2},
        {"isentos",
         [](QWidget *p, TZorvItem *i) {
             auto *g = new TZorvGridIsentos(p);
             g->AssociaItem(i);
             return g;
         },
         [](TZorvItem &i) { return i.Isentos().Coluna(TRendimentosIsentos::TipoColuna(0)).Celula(3); }, 1},
    };
    for (const auto &c : casos) {
        testsupport::TempProgramDir dir;
        TZorv zorv;
        auto item = std::make_unique<TZorvItem>(&zorv, &zorv);
        QWidget top;
        auto *l = new QVBoxLayout(&top);
        TZorvGridMesesBase *g = c.cria(&top, item.get());
        l->addWidget(g);
        top.resize(640, 360);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top)) << "a window that never became ready";
        Processa();
        ContaPinturas conta;
        g->viewport()->installEventFilter(&conta);
        c.celula(*item)->SetTexto(QStringLiteral("1234,56"));
        Processa();
        EXPECT_GT(conta.pinturas, 0) << c.grade;
        EXPECT_EQ(g->GetCelula(c.coluna, 3), QStringLiteral("1.234,56")) << c.grade;
        EXPECT_EQ(g->GetCelula(c.coluna, TZorvGridMesesBase::LinhaTotais), QStringLiteral("1.234,56")) << c.grade;
        // The grid goes first (before its item): it leaves the cells' observers.
        delete g;
        c.celula(*item)->SetTexto(QStringLiteral("1,00"));
    }
}

// The grid's own moves are over when the key that asked for them is: a full
// amount cell going on (also while no window of the program is active), Tab
// at the grid's edge leaving it, the grid taking the focus back from the
// field a refused amount was leaving for. The keys typed right after land
// where the clerk expects, none of them held.
TEST(TZorvCustomGrid, KeysTypedRightAfterAMoveOfTheGridLandWhereItWent)
{
    const struct {
        const char *caso;
        int col, row;
        QString antes;   // typed in the cell first
        bool recusado;   // the cell then holds a refused amount and the focus goes to the edit after the grid
        bool inativa;    // no window of the program is active while the burst is read (the window manager
                         // moving the keyboard): Qt still hands the keys to the window's focus
        QString teclas;  // the burst
        int colFim, rowFim;
        QString editor;  // the editor's text after the burst ("-": closed)
        QString depois;  // the edit after the grid's text
        QString celula;  // what the first cell shows after the burst
    } casos[] = {
        {"full cell", 2, 1, {}, false, false, QStringLiteral("300,0045"), 3, 1, QStringLiteral("45"), {}, QStringLiteral("300,00")},
        {"full cell, no window active", 2, 1, QStringLiteral("300,0"), false, true, QStringLiteral("045"), 3, 1,
         QStringLiteral("45"), {}, QStringLiteral("300,00")},
        {"Tab at the edge", 3, 14, {}, false, false, QStringLiteral("8\tX"), 2, 1, QStringLiteral("-"), QStringLiteral("X"),
         QStringLiteral("8,00")},
        {"refusal", 2, 1, QStringLiteral("5"), true, false, QStringLiteral("7"), 2, 1, QStringLiteral("7"), {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Janela<TZorvGridCompensacao> j;
        j.grade->AssociaItem(&j.item);
        j.grade->SelecionaCelula(c.col, c.row);
        if (!c.antes.isEmpty())
            j.Digita(c.antes);
        if (c.recusado) {
            j.grade->InplaceEditor()->setText(QStringLiteral("100000000000"));
            j.grade->InplaceEditor()->setModified(true);
            j.depois->setFocus();
            ASSERT_EQ(j.dir.messages.shown.size(), 1u);
        }
        if (c.inativa) {
            QApplication::setActiveWindow(nullptr);
            Processa();
        }
        j.Rajada(c.teclas);
        EXPECT_FALSE(OrdemTeclas::Retendo());
        EXPECT_EQ(j.grade->Col(), c.colFim);
        EXPECT_EQ(j.grade->Row(), c.rowFim);
        TInplaceEdit *editor = j.grade->InplaceEditor();
        EXPECT_EQ((editor && editor->isVisible() ? editor->text() : QStringLiteral("-")).toStdString(), c.editor.toStdString());
        EXPECT_EQ(j.depois->text().toStdString(), c.depois.toStdString());
        if (!c.celula.isEmpty()) {
            EXPECT_EQ(j.grade->GetCelula(c.col, c.row).toStdString(), c.celula.toStdString());
        }
        Processa();
        j.grade->AssociaItem(nullptr);
    }
}
