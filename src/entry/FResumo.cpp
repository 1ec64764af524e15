/*
 * Shows the totals of a declaration and carries its amounts off by drag. Abrir binds the edits to
 * fields of the summary held by Zorv and Fechar unbinds them; FrameEnter, run at each showing,
 * picks the groups, tabs and columns to show and fills both grids from the declaration's database.
 * The table kColunas drives the per-source grid: its order gives the column numbers, and its field
 * names decide how a cell is read, formatted and hidden. Amount cells keep their raw value under a
 * private role, which TextoArrasto reads for eventFilter. Zorv, Fundos and Processos must be set
 * beforehand.
 */
#include "entry/FResumo.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTableWidget>

#include "controlsuite/uxdbdatetimepicker.h"
#include "database/IBColecao.h"
#include "entry/LeituraConsulta.h"
#include "entry/RoteadorFoco.h"
#include "ui/ZorvEdit.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Monetario.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "ui_FResumo.h"

namespace {

// Field, width in characters, title ("~" breaks it into lines).
struct TColunaDiscriminado {
    const char *campo;
    int largura;
    const char *titulo;
};

// The order here is the grid's column order, and ColunaDiscriminado finds a column by its field
// name, so a row can be moved without touching the code that fills the grid. A name with no branch
// of its own in CarregaDiscriminado is read as a query field and shown as a number.
const TColunaDiscriminado kColunas[] = {
    {"TIPO_FONTE", 15, "Tipo Fonte"},
    {"CPF_CNPJ", 18, "Fonte Pagadora"},
    {"TOT_BENEF", 12, "Total de~Beneficiários"},
    {"TOT_REND", 16, "Total de~Rendimentos"},
    {"TOT_DED", 14, "Total de~Deduções"},
    {"TOT_IRRF", 14, "Total de~Imposto Retido"},
    {"TOT_ANO_ATU", 15, "Total de Imposto~Compensado por~Decisão Judicial~(Ano Calendário)"},
    {"TOT_ANO_ANT", 15, "Total de Imposto~Compensado por~Decisão Judicial~(Anos Anteriores)"},
    {"TOT_REND_SUBJUD", 16, "Total de~Rendimentos com~Exigibilidade~Suspensa"},
    {"TOT_DED_SUBJUD", 15, "Total de~Deduções com~Exigibilidade~Suspensa"},
    {"TOT_IRRF_SUBJUD", 15, "Total de~IRRF com~Exigibilidade~Suspensa"},
    {"TOT_DEP_SUBJUD", 15, "Total de~Depósito Judicial"},
    {"NM_NM_EMPR", 65, "Nome Empresarial"},
};

// The columns of amounts (two decimals) and the court ones among them.
bool EhValor(const QString &campo)
{
    // TOT_BENEF shares the prefix but is a count, so it gets no decimals and cannot be dragged.
    return campo.startsWith(QLatin1String("TOT_")) && campo != QLatin1String("TOT_BENEF");
}

// These columns are hidden when the declaration has no court values: two are matched by name, the
// other four by their suffix.
bool EhJudicial(const QString &campo)
{
    return campo == QLatin1String("TOT_ANO_ATU") || campo == QLatin1String("TOT_ANO_ANT") || campo.endsWith(QLatin1String("_SUBJUD"));
}

QString Titulo(const QString &titulo)
{
    return QString(titulo).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

// The source column's title by the calendar year (a text comparison).
QString TituloFonte(const QString &ano)
{
    // The later limit is tested first, since a year past 2005 is also past 2003: "2006" gets the
    // process title, "2004" and "2005" the lawyer one, "2003" the plain one. Text order matches
    // number order only while years have four digits.
    if (ano > QLatin1String("2005"))
        return QStringLiteral("Fonte Pagadora/~Nº do Processo");
    if (ano > QLatin1String("2003"))
        return QStringLiteral("Fonte Pagadora/~Advogado/Esc. Advocacia");
    return QStringLiteral("Fonte Pagadora");
}

// Item role for the raw amount of a cell, kept as a qint64. Only the amount columns set it, and
// its presence is what lets a cell be dragged.
constexpr int PapelValor = Qt::UserRole + 1;

} // namespace

TFrResumo::TFrResumo(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TFrResumo>())
{
    ui->setupUi(this);
    ui->DtpDataGera->SetEpoch(1950);
    ui->DtpDataGera->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date of the last writing is shown, never typed: like the totals
    // beside it, it takes no focus.
    ui->DtpDataGera->SetReadOnly(true);
    ui->DtpDataGera->setFocusPolicy(Qt::NoFocus);
    ui->DeTotBen->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->DeQtdVolumes->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->uxDBGrid2->setColumnCount(2);
    ui->uxDBGrid2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The per-source page and the tab bar start hidden; FrameEnter brings them out when they are
    // wanted.
    ui->PgResumo->setTabVisible(1, false);
    ui->PgResumo->tabBar()->hide();

    QTableWidget *grade = ui->DbgDiscriminado;
    grade->setColumnCount(int(std::size(kColunas)));
    // Widths in kColunas are counted in zeros of the grid's font: with a zero 7 pixels wide,
    // TIPO_FONTE gets 15 * 7 + 8 = 113 pixels.
    const int caractere = grade->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < grade->columnCount(); ++c) {
        auto *titulo = new QTableWidgetItem(Titulo(QString::fromUtf8(kColunas[c].titulo)));
        titulo->setTextAlignment(Qt::AlignCenter);
        grade->setHorizontalHeaderItem(c, titulo);
        grade->setColumnWidth(c, kColunas[c].largura * caractere + 8);
    }
    QHeaderView *cabecalho = grade->horizontalHeader();
    cabecalho->setSectionResizeMode(QHeaderView::Interactive);
    // The longest titles break into four lines, so the header keeps the height of four plus a
    // margin.
    cabecalho->setMinimumHeight(grade->fontMetrics().lineSpacing() * 4 + 10);
    cabecalho->setDefaultAlignment(Qt::AlignCenter);
    grade->setAlternatingRowColors(true);
    grade->setStyleSheet(QStringLiteral(
        "QTableWidget#DbgDiscriminado { background: #DCE5EC; alternate-background-color: #D1DCE2;"
        " gridline-color: #B9D0DE; color: #525252; selection-background-color: #DCE5EC; selection-color: black; }"
        "QTableWidget#DbgDiscriminado::item:selected { font-weight: bold; }"
        "QTableWidget#DbgDiscriminado QHeaderView::section { background: #638FC0; color: white; font-weight: bold;"
        " border: 1px solid #B9D0DE; padding: 2px; }"));
    // A table's mouse events arrive at its viewport, not at the table itself, so the filter has to
    // sit there to see a drag begin.
    grade->viewport()->installEventFilter(this);
}

TFrResumo::~TFrResumo()
{
    // Runs while ui still exists; the child widgets themselves go later, in the QWidget
    // destructor.
    Fechar();
}

const QStringList &TFrResumo::CamposDiscriminado()
{
    // Built once, on the first call, from kColunas, so the names and the column numbers cannot
    // drift apart.
    static const QStringList campos = [] {
        QStringList l;
        for (const TColunaDiscriminado &c : kColunas)
            l << QString::fromLatin1(c.campo);
        return l;
    }();
    return campos;
}

void TFrResumo::Abrir()
{
    if (!Zorv)
        return;
    TResumo *r = Zorv->GetResumoDeclaracao();
    // Each edit is given the address of a field inside the summary, so the summary has to outlive
    // the binding: Fechar must run before the declaration goes away.
    ui->DeTotBen->AssociaDado(&r->TotalBeneficiarios);
    ui->DeTotRend->AssociaDado(&r->TotalRendimento);
    ui->DeTotDed->AssociaDado(&r->TotalDeducoes);
    ui->DeTotIrrf->AssociaDado(&r->TotalIrrf);
    ui->DeTotAnoAtual->AssociaDado(&r->TotalAnoAtual);
    ui->DeTotAnosAnteriores->AssociaDado(&r->TotalAnoAnterior);
    ui->DeTotRendSubJud->AssociaDado(&r->TotalRendimentoSubJudice);
    ui->DeTotDedSubJud->AssociaDado(&r->TotalDeducoesSubJudice);
    ui->DeTotIrrfSubJud->AssociaDado(&r->TotalIrrfSubJudice);
    ui->DeTotDepSubJud->AssociaDado(&r->TotalDepositoSubJudice);
    ui->DeQtdVolumes->AssociaDado(Zorv->ValorDisquetes());
}

void TFrResumo::Fechar()
{
    // The same eleven edits that Abrir binds. One added there must be added here too, or it would
    // stay bound to the closed declaration.
    for (TZorvEdit *e : {ui->DeTotBen, ui->DeTotRend, ui->DeTotDed, ui->DeTotIrrf, ui->DeTotAnoAtual,
                         ui->DeTotAnosAnteriores, ui->DeTotRendSubJud, ui->DeTotDedSubJud, ui->DeTotIrrfSubJud,
                         ui->DeTotDepSubJud, ui->DeQtdVolumes})
        e->AssociaDado(nullptr);
    ui->uxDBGrid2->setRowCount(0);
    ui->DbgDiscriminado->setRowCount(0);
}

void TFrResumo::DtpDataGeraChange()
{
    // Zero, also used when there is no declaration, means no writing date: the field is cleared
    // and its button hidden. Clearing comes first, so an earlier date does not stay on show.
    const double data = Zorv ? Zorv->GetDataGeracao() : 0;
    ui->DtpDataGera->SetShowButton(data > 0);
    ui->DtpDataGera->ClearDate();
    if (data > 0)
        ui->DtpDataGera->StoreDateTime(data);
}

void TFrResumo::FrameEnter()
{
    if (!Zorv)
        return;
    try {
        // Going back to the general page first also means that the per-source page is not the
        // current one if it gets hidden below.
        ui->PgResumo->setCurrentWidget(ui->TsGeral);
        DtpDataGeraChange();
    } catch (...) {
        // A writing date that cannot show leaves the field empty.
    }
    // The per-source page only where there is more than the declarant's own
    // source to tell apart.
    const bool discriminado = Fundos || Zorv->Advogado();
    ui->PgResumo->setTabEnabled(1, discriminado);
    ui->PgResumo->setTabVisible(1, discriminado);
    ui->PgResumo->tabBar()->setVisible(discriminado);

    // One flag rules both the court groups here and the court columns of the per-source grid.
    const bool judiciais = Zorv->GetResumoDeclaracao()->PossuiValoresJudiciais();
    for (QWidget *g : {static_cast<QWidget *>(ui->GbCompensacao), static_cast<QWidget *>(ui->GbSubJud)}) {
        g->setEnabled(judiciais);
        g->setVisible(judiciais);
    }
    // The grid is hidden while it is filled, and its rows are dropped first: CarregaDiscriminado
    // appends after whatever is there and takes row 0 for the declarant's own source, so leftover
    // rows would shift the labels. When the page is not wanted, the grid simply stays empty.
    ui->DbgDiscriminado->hide();
    ui->DbgDiscriminado->setRowCount(0);
    if (discriminado)
        CarregaDiscriminado(judiciais);
    CarregaCodigos();
    ui->DbgDiscriminado->show();
}

QString TFrResumo::ConsultaDiscriminado() const
{
    QString sql = QStringLiteral("select * from BUSCA_RESUMOS\n");
    // Fundos lets in each source of type 0, otherwise only FONTE_DK 1. The type 1 rows are added
    // outside the parentheses, so with Processos alone the clause is ((IN_TIPO = 0) and (FONTE_DK
    // = 1)) or IN_TIPO = 1, and those rows are not held to FONTE_DK 1.
    sql += Fundos ? QStringLiteral("where IN_TIPO = 0\n") : QStringLiteral("where ((IN_TIPO = 0) and (FONTE_DK = 1))\n");
    if (Processos)
        sql += QStringLiteral("or IN_TIPO = 1\n");
    // The declarant's own source first: its row is the one titled "Adm"/"Decl".
    sql += QStringLiteral("order by FONTE_DK");
    return sql;
}

void TFrResumo::CarregaDiscriminado(bool judiciais)
{
    QTableWidget *grade = ui->DbgDiscriminado;
    // Columns are hidden rather than removed, so column numbers stay valid in both layouts.
    for (int c = 0; c < grade->columnCount(); ++c)
        grade->setColumnHidden(c, EhJudicial(CamposDiscriminado().at(c)) && !judiciais);
    grade->horizontalHeaderItem(ColunaDiscriminado(QStringLiteral("CPF_CNPJ")))
        ->setText(Titulo(TituloFonte(Zorv->GetAnoCalendario())));
    // With no declaration database open, the grid keeps its headings and has no rows.
    fb::Database *banco = TColecao::BancoDeclaracao();
    if (!banco || banco->databaseName().isEmpty())
        return;
    LeLinhasConsulta(banco, ConsultaDiscriminado(), [&](const fb::Statement &consulta) {
        const int linha = grade->rowCount();
        grade->insertRow(linha);
        const auto texto = [&](const char *nome) { return consulta.field(QString::fromLatin1(nome)).asString().trimmed(); };
        for (int c = 0; c < grade->columnCount(); ++c) {
            const QString campo = CamposDiscriminado().at(c);
            auto *celula = new QTableWidgetItem;
            // Row 0 is labelled by its place, not by IN_TIPO, which relies on the query's order.
            // Later rows go by IN_TIPO: not 0 gives "Just Trab/Fed", 0 gives "FC".
            if (campo == QLatin1String("TIPO_FONTE")) {
                celula->setText(linha == 0 ? (Fundos ? QStringLiteral("Adm") : QStringLiteral("Decl"))
                                           : (consulta.field(QStringLiteral("IN_TIPO")).asInt() != 0
                                                  ? QStringLiteral("Just Trab/Fed")
                                                  : QStringLiteral("FC")));
            } else if (campo == QLatin1String("CPF_CNPJ")) {
                // The column holds the number without its check digits: they are worked out and
                // appended before FormataNi rewrites the string in place.
                QString ni = texto("NR_PF_PJ");
                ni += TNiContribuinte::CalculaDV(ni);
                TNiContribuinte::FormataNi(ni);
                celula->setText(ni);
            } else if (campo == QLatin1String("NM_NM_EMPR")) {
                celula->setText(texto("NM_NM_EMPR"));
            } else {
                // A null total is shown as zero.
                const Money valor = consulta.field(campo).isNull() ? 0 : consulta.field(campo).asMoney();
                celula->setText(MoneyParaTexto(valor, EhValor(campo) ? 2 : 0, true));
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The raw amount is stored beside the text, so a drag need not parse formatted
                // digits.
                if (EhValor(campo))
                    celula->setData(PapelValor, QVariant::fromValue<qint64>(valor));
            }
            grade->setItem(linha, c, celula);
        }
    });
    const int fonte = ColunaDiscriminado(QStringLiteral("CPF_CNPJ"));
    if (grade->rowCount() > 0)
        grade->setCurrentCell(0, fonte);
}

void TFrResumo::CarregaCodigos()
{
    QTableWidget *grade = ui->uxDBGrid2;
    // Emptied before the database check, so with no database the list ends up empty instead of
    // keeping the codes read before.
    grade->setRowCount(0);
    fb::Database *banco = TColecao::BancoDeclaracao();
    if (!banco || banco->databaseName().isEmpty())
        return;
    LeLinhasConsulta(banco, QStringLiteral("SELECT * FROM BUSCA_CODIGOS_DEC"), [grade](const fb::Statement &consulta) {
        const int linha = grade->rowCount();
        grade->insertRow(linha);
        grade->setItem(linha, 0, new QTableWidgetItem(consulta.field(QStringLiteral("COD_RETENCAO")).asString().trimmed()));
        grade->setItem(linha, 1, new QTableWidgetItem(consulta.field(QStringLiteral("RESUMO")).asString().trimmed()));
    });
}

QString TFrResumo::TextoArrasto(int linha, int coluna) const
{
    // item gives null for a position outside the grid, such as row -1, so an invalid index is
    // answered with an empty text.
    const QTableWidgetItem *celula = ui->DbgDiscriminado->item(linha, coluna);
    if (!celula || !celula->data(PapelValor).isValid())
        return QString();
    return MoneyParaTexto(celula->data(PapelValor).toLongLong(), 2, false);
}

bool TFrResumo::eventFilter(QObject *objeto, QEvent *evento)
{
    // An amount of the per-source grid is carried after the mouse has moved
    // 20 pixels with the left button held.
    if (objeto == ui->DbgDiscriminado->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(evento);
            const QModelIndex indice = ui->DbgDiscriminado->indexAt(e->position().toPoint());
            // A press only arms the drag, and only with the left button on a cell that has an
            // amount. The event still goes on to the table, which selects the cell as usual.
            podeArrastar_ = e->button() == Qt::LeftButton && indice.isValid()
                            && !TextoArrasto(indice.row(), indice.column()).isEmpty();
            inicioArraste_ = e->position().toPoint();
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            podeArrastar_ = false;
        } else if (evento->type() == QEvent::MouseMove && podeArrastar_) {
            auto *e = static_cast<QMouseEvent *>(evento);
            // The distance is the horizontal and vertical moves added up: 12 across and 8 down
            // start the drag, 12 and 7 do not.
            if ((e->buttons() & Qt::LeftButton) && (e->position().toPoint() - inicioArraste_).manhattanLength() >= 20) {
                // Disarmed before exec, which returns only when the drag is over, so a move
                // arriving meanwhile cannot start a second one.
                podeArrastar_ = false;
                // The cell that was pressed counts, not the one the pointer has reached after
                // those pixels.
                const QModelIndex indice = ui->DbgDiscriminado->indexAt(inicioArraste_);
                const QString texto = TextoArrasto(indice.row(), indice.column());
                if (!texto.isEmpty()) {
                    auto *dados = new QMimeData;
                    dados->setData(QString::fromLatin1(TDragMonetario::TipoMime), texto.toUtf8());
                    auto *arraste = new QDrag(ui->DbgDiscriminado);
                    // The drag takes ownership of the mime data here.
                    arraste->setMimeData(dados);
                    arraste->exec(Qt::CopyAction);
                }
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
