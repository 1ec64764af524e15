// Alt+Down and F4 in every column of every grid of the program: each entry
// page's grids and those of the main window's dialogs, wizards and searches.
// Where the cell has a list or a calendar it opens (Escape closes it again);
// the keys never end the program, and the focus stays in the grid or in its
// cell's editor. Every grid each place holds, shown or not, is counted with
// its columns: a grid never walked (hidden on every page the walk shows, or
// refusing the focus) and a column the cursor never reached fail the test.
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <vector>

#include "ShellTeste.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxdblookcombo.h"
#include "delivery/gui/AssistTransmissao.h"
#include "delivery/gui/FPendencias.h"
#include "entry/FDeclaracao.h"
#include "entry/FPesquisar.h"
#include "entry/FPesquisarComprovante.h"
#include "entry/FPesquisarFundo.h"
#include "entry/FPesquisarProcesso.h"
#include "entry/FPesquisarRemessa.h"
#include "entry/FPesquisarRra.h"
#include "entry/FRelFonteBeneficiario.h"
#include "entry/FRemessa.h"
#include "model/Zorv.h"
#include "platform/grid/gui/Grids.h"
#include "shell/AssistAlteracao.h"
#include "shell/FAbreDeclaracao.h"
#include "shell/FExcluiDeclaracao.h"
#include "shell/FInicial.h"
#include "shell/TQMTTreeView.h"
#include "ui/AssistenteNovo.h"
#include "ui/ZorvCustomGrid.h"
#include "ui_FRelFonteBeneficiario.h"
#include "ui_FRemessa.h"
#include "validador/gui/FAssistImportacao.h"
#include "validador/gui/FAssistImportacao2010.h"

using namespace shellteste;

namespace {

// The list or calendar a cell's editor opens, when it has one: whether it is
// open now.
bool ListaAberta(QWidget *editor)
{
    if (auto *lista = qobject_cast<TuxDBLookupCombo *>(editor))
        return lista->IsDroppedDown();
    if (auto *data = qobject_cast<TuxDBCustomDateTimePicker *>(editor))
        return data->IsDroppedDown();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->view()->isVisible();
    return false;
}

class GradesTeclasTest : public JanelaPrincipalTeste {
protected:
    // A company declaration with every optional page on and every node of
    // the tree shown.
    void AbreTudo()
    {
        novaAdministraFundos = true;
        novaPagaPorProcesso = true;
        comRemessa = true;
        AbreNovaDeclaracao(QSize(1180, 900), false);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        MostraTodosOsNos();
    }

    // Alt+Down, then F4, in each column of the grid. Returns the faults.
    QStringList Teclas(QWidget *grade, const QString &onde)
    {
        QStringList falhas;
        auto *base = dynamic_cast<TCustomGrid *>(grade);
        auto *dados = qobject_cast<TuxDBGrid *>(grade);
        auto *tabela = qobject_cast<QTableView *>(grade);
        const auto [primeira, colunas] = Colunas(grade);
        QSet<int> &andadas = andadas_[Caminho(grade)];
        const auto naGrade = [grade] {
            QWidget *foco = Foco();
            return foco && (foco == grade || grade->isAncestorOf(foco));
        };
        for (int col = primeira; col < colunas; ++col) {
            const QString celula = QStringLiteral("%1, coluna %2").arg(onde).arg(col);
            dir.messages.answers = {MessageService::Ok, MessageService::Ok, MessageService::Ok};
            grade->setFocus(Qt::OtherFocusReason);
            Processa();
            // Every grid is reached: the records were given their numbers.
            if (!naGrade())
                return falhas << celula + QStringLiteral(": a grade não recebeu o foco (")
                                  + (Foco() ? Foco()->objectName() : QStringLiteral("nenhum")) + QLatin1Char(')');
            if (base && base->Col() != col)
                base->FocusCell(col, base->Row(), true);
            else if (tabela && tabela->model())
                tabela->setCurrentIndex(tabela->model()->index(qMax(0, tabela->currentIndex().row()), col));
            Processa();
            // The column counts as walked once the cursor is in it.
            if (base ? base->Col() == col : tabela ? tabela->currentIndex().column() == col : naGrade())
                andadas.insert(col);
            const struct {
                Qt::Key tecla;
                Qt::KeyboardModifiers mods;
                const char *nome;
            } teclas[] = {{Qt::Key_Down, Qt::AltModifier, "Alt+Down"}, {Qt::Key_F4, Qt::NoModifier, "F4"}};
            for (const auto &t : teclas) {
                dir.messages.answers = {MessageService::Ok, MessageService::Ok, MessageService::Ok};
                if (!Foco())
                    return falhas << celula + QStringLiteral(": nada tem o foco");
                QTest::keyClick(Foco(), t.tecla, t.mods);
                Processa();
                QWidget *editor = dados ? dados->ActiveControl() : nullptr;
                if (editor && ListaAberta(editor) && Foco()) {
                    ++abertas;
                    QTest::keyClick(Foco(), Qt::Key_Escape);
                    Processa();
                    if (ListaAberta(editor))
                        falhas << celula + QLatin1String(", ") + QLatin1String(t.nome) + QStringLiteral(": Esc não fechou a lista");
                } else if (QWidget *janelinha = QApplication::activePopupWidget()) {
                    falhas << celula + QLatin1String(", ") + QLatin1String(t.nome) + QStringLiteral(": abriu ")
                                  + QString::fromLatin1(janelinha->metaObject()->className());
                    janelinha->close();
                    Processa();
                }
                if (!naGrade() && !(editor && (Foco() == editor || editor->isAncestorOf(Foco()))))
                    falhas << celula + QLatin1String(", ") + QLatin1String(t.nome) + QStringLiteral(": o foco saiu para ")
                                  + (Foco() ? Foco()->objectName() : QStringLiteral("nenhum"));
            }
        }
        return falhas;
    }

    // The first and the end of the columns the cursor may be put in.
    static std::pair<int, int> Colunas(QWidget *grade)
    {
        if (auto *base = dynamic_cast<TCustomGrid *>(grade))
            return {base->FixedCols(), base->ColCount()};
        if (auto *tabela = qobject_cast<QTableView *>(grade); tabela && tabela->model())
            return {0, tabela->model()->columnCount()};
        return {0, 1};
    }

    // The columns the cursor may be put in: a month grid's column whose
    // cells are none of them typed (a total, a month's name) takes no cursor.
    static int Selecionaveis(QWidget *grade)
    {
        const auto [primeira, colunas] = Colunas(grade);
        auto *meses = qobject_cast<TZorvCustomGrid *>(grade);
        if (!meses)
            return colunas - primeira;
        int n = 0;
        for (int c = primeira; c < colunas; ++c)
            for (int r = meses->FixedRows(); r < meses->RowCount(); ++r)
                if (meses->CelulaEditavel(c, r)) {
                    ++n;
                    break;
                }
        return n;
    }

    // A grid's name in the program: its window's class and the names from
    // the window down (a page's grids are the same grids on every code that
    // shows their page).
    static QString Caminho(const QWidget *grade)
    {
        QStringList nomes;
        const QWidget *w = grade;
        for (; w && !w->isWindow(); w = w->parentWidget())
            if (!w->objectName().isEmpty())
                nomes.prepend(w->objectName());
        return QString::fromLatin1(w ? w->metaObject()->className() : "?") + u'/' + nomes.join(u'/');
    }

    // Every grid shown inside `janela`; every grid it holds is counted, shown or not.
    QStringList TeclasEm(QWidget *dentro, const QString &onde)
    {
        QStringList falhas;
        QList<QWidget *> grades;
        for (QWidget *w : dentro->findChildren<QWidget *>()) {
            const bool grade = (dynamic_cast<TCustomGrid *>(w) && !qobject_cast<TuxDBLookupList *>(w))
                               || qobject_cast<QTableView *>(w);
            if (!grade)
                continue;
            // A calendar's day table is its own, and is walked by its keys.
            if (qobject_cast<QCalendarWidget *>(w->parentWidget()))
                continue;
            int &tem = colunas_[Caminho(w)];
            tem = qMax(tem, Selecionaveis(w));
            if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && w->isEnabled())
                grades << w;
        }
        for (QWidget *g : grades)
            falhas << Teclas(g, onde + QLatin1Char('/') + g->objectName());
        return falhas;
    }

    // The grids met, each with its number of columns, and the columns walked.
    QMap<QString, int> colunas_;
    QHash<QString, QSet<int>> andadas_;
    int abertas = 0; // lists and calendars opened
};

TEST_F(GradesTeclasTest, AltDownAndF4InEveryColumnOfEveryGrid)
{
    ASSERT_NO_FATAL_FAILURE(AbreTudo());
    QStringList falhas;
    // The payments abroad with a company and a payment row being typed: its
    // cells' editors are the lists, the calendar and the amounts.
    AbreNo(600);
    TfrmRemessa *remessa = janela->Declaracao()->FormRemessa();
    Ui::TfrmRemessa *r = remessa->Interface();
    const auto escolhe = [](QComboBox *lista, const QString &texto) {
        lista->setFocus();
        Processa();
        lista->setCurrentIndex(lista->findText(texto));
        Processa();
        QTest::keyClick(Foco(), Qt::Key_Tab);
        Processa();
    };
    escolhe(r->cbbInTipoBeneficiario, QStringLiteral("Pessoa Jurídica"));
    escolhe(r->cbbCdPais, QStringLiteral("Alemanha"));
    r->edtNIF->setFocus();
    Processa();
    Digita(QStringLiteral("DE1"));
    QuandoAbrir<TfrmRelFonteBeneficiario>([](TfrmRelFonteBeneficiario *picker) {
        picker->Interface()->grdRelacao->setCurrentCell(8, 1);
        picker->accept();
    });
    Clica(r->btnRelacao);
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    Processa();
    r->edtNome->setFocus();
    Processa();
    Digita(QStringLiteral("PRIMEIRA GMBH"));
    r->grdValores->setFocus();
    Processa();
    Clica(r->btnIncluiValor);
    falhas << TeclasEm(remessa, QStringLiteral("600"));
    // The row's date, revenue code, kind and form of taxation, each by both keys.
    ASSERT_GE(abertas, 8);
    if (r->grdValores->DataLink()->DataSet()->State() == dsInsert)
        Clica(r->btnDesfazValor);

    // Each record's key typed first: the month grids of a beneficiary, of a
    // fund's beneficiary and the dependants' grid are reached from the
    // keyboard once their record has its number.
    const struct {
        int no;
        std::vector<const char *> campos;
    } chaves[] = {
        {201, {"11144477735", "ANA GRADE", "0561"}},
        {300, {"44455566000183", "FUNDO GRADE", "12345678909", "CARLOS GRADE", "3426"}},
        {800, {"11444777000161", "123455", "OPERADORA GRADE", "45317828791", "HELENA GRADE"}},
        // A process (its court "Federal" chosen from the list after its
        // number), its lawyer and a beneficiary.
        {400, {"00012345620134010000", "", "52998224725", "ADVOGADO GRADE", "39053344705", "BETO GRADE"}},
    };
    for (const auto &c : chaves) {
        MostraTodosOsNos();
        dir.messages.answers = {MessageService::Ok};
        AbreNo(c.no);
        for (const char *campo : c.campos) {
            if (!*campo) {
                Tecla(Qt::Key_Down);
                Tecla(Qt::Key_Tab);
                continue;
            }
            Digita(QString::fromLatin1(campo));
        }
    }
    for (int codigo : CodigosDasPaginas()) {
        MostraTodosOsNos();
        dir.messages.answers = {MessageService::Ok};
        AbreNo(codigo);
        Processa();
        falhas << TeclasEm(janela->Declaracao()->PgDeclaracao()->currentWidget(), QString::number(codigo));
    }

    // The main window's dialogs, wizards (page by page) and the searches.
    QWidget *dono = janela.get();
    TZorv *zorv = janela->DeclaracaoAtual();
    const auto verifica = [&](QWidget *w, const char *nome) {
        std::unique_ptr<QWidget> dono_(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        Processa();
        if (auto *assistente = qobject_cast<TAssistenteBase *>(w)) {
            for (int n = 1; assistente->Pagina(n); ++n) {
                assistente->TrocaPagina(n);
                Processa();
                falhas << TeclasEm(w, QString::fromLatin1(nome) + QStringLiteral("_%1").arg(n));
            }
        } else {
            falhas << TeclasEm(w, QString::fromLatin1(nome));
        }
        w->hide();
        Processa();
    };
    verifica(new TFoInicial(dono, zorv, janela->ColecaoDeclaracoes()), "inicial");
    verifica(new TFoAbreDeclaracao(dono, zorv, janela->ColecaoDeclaracoes(), QStringLiteral("Abrir declaração")),
             "abre_declaracao");
    verifica(new TFoExcluiDeclaracao(dono, janela->ColecaoDeclaracoes()), "exclui_declaracao");
    verifica(new TFoAssistAlteracao(dono, janela->ColecaoDeclaracoes(), zorv), "assistente_alteracao");
    verifica(new TFoAssistImportacao(dono, janela->ColecaoDeclaracoes(), QString()), "assistente_importacao");
    verifica(new TFoAssistImportacao2010(dono, janela->ColecaoDeclaracoes()), "assistente_importacao_anterior");
    verifica(new TFoAssistTransmissao(dono), "assistente_transmissao");
    verifica(new TFoPendencias(dono), "pendencias");
    verifica(new TFoPesquisar(dono), "pesquisar_beneficiario");
    verifica(new TFrmPesquisarComprovante([](int, const QString &, const QString &) {}, dono), "pesquisar_comprovante");
    verifica(new TfrmPesquisarRra(1, [](qint32, const QString &, qint32) {}, dono), "pesquisar_rra");
    verifica(new TfrmRelFonteBeneficiario(dono), "relacao_fonte_beneficiario");
    verifica(new TfrmPesquisarRemessa([](const QString &) {}, dono), "pesquisar_remessa");
    verifica(new TfrmPesquisarProcesso(zorv, [](qint32) {}, dono), "pesquisar_processo");
    verifica(new TfrmPesquisarFundo(zorv, [](qint32) {}, dono), "pesquisar_fundo");

    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");

    // Every grid met, with every one of its columns: none left out but
    // those this walk does not reach yet (each names its place: a grid the
    // walk comes to is taken off, and any other grid left fails).
    const QStringList aindaNao{
        // The opening dialog's declarations: disabled when it is shown here.
        QStringLiteral("TFoInicial/DBGrContribu: 0 de 3 colunas"),
        // The exempt tab of a process's beneficiary, the compensation and
        // court-deduction tabs of a fund's beneficiary, and a statement's
        // company tab: not shown by the records the walk types.
        QStringLiteral("%1/TsAdvogado/FrBeneficiariosAdv/PnCorpo/PCZorvItem/TsRendimentosIsentos/DgsRendimentosIsentos: 0 de 4 colunas"),
        QStringLiteral("%1/TsComprovante/FrComprovante/pnlCorpo/PageControl1/NaturezaPJ/shpGrade/grdNatRendPJ: 0 de 5 colunas"),
        QStringLiteral("%1/TsFundos/FrBeneficiariosAnexo/PnCorpo/PCZorvItem/TSCompensacao/DgcCompensacao: 0 de 2 colunas"),
        QStringLiteral("%1/TsFundos/FrBeneficiariosAnexo/PnCorpo/PCZorvItem/TSSubJudice/DgsSubJudiceDeducoes: 0 de 3 colunas"),
    };
    QStringList conhecidas;
    for (const QString &a : aindaNao)
        conhecidas << QString(a).replace(
            QLatin1String("%1"),
            QLatin1String("TZorv2014/splDivisor/FrDeclaracao/FrDeclaracao/RolagemPaginas/qt_scrollarea_viewport/"
                          "ConteudoPaginas/PgDeclaracao"));
    QStringList deixadas;
    int tem = 0, andadas = 0;
    for (auto it = colunas_.cbegin(); it != colunas_.cend(); ++it) {
        const int n = int(andadas_.value(it.key()).size());
        tem += it.value();
        andadas += n;
        if (n < it.value())
            deixadas << QStringLiteral("%1: %2 de %3 colunas").arg(it.key()).arg(n).arg(it.value());
    }
    EXPECT_EQ(deixadas.join(QLatin1Char('\n')).toStdString(), conhecidas.join(QLatin1Char('\n')).toStdString())
        << "grades " << int(andadas_.size()) << " de " << int(colunas_.size()) << ", colunas " << andadas << " de " << tem;
    EXPECT_GE(colunas_.size(), 30) << "the places walked hold fewer grids than the program has";
}

} // namespace
