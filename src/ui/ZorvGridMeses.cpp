/*
 * Shows and edits month-by-month money values in grids bound to TMonetario cells of the model, and
 * lists a voucher's monthly incomes as text rows. The base class turns a displayed position into a
 * logical column and row, and the derived grids return the value or total cell found there, so
 * painting, editing and observing share one lookup. Typed text passes through SetValor into the
 * cell and then to AposGravar, while a change in the model comes back through Atualiza as a
 * repaint. A new model object must be stored before ObservaCelulas runs, because the lookup reads
 * it.
 */
#include "ui/ZorvGridMeses.h"

#include <algorithm>
#include <vector>

#include <QEvent>
#include <QPainter>

#include "model/Comprovante.h"
#include "model/RendimentoMensalPJ.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/qmtRra.h"

namespace {

// Indexed by logical row: 1 to 12 are the months, 13 is the 13th salary and 14 the totals. Entry 0
// is empty because row 0 shows column titles, but it must stay so that the other indexes hold.
const char *const TitulosLinhas[] = {"",      "Janeiro",  "Fevereiro", "Março",    "Abril",
                                     "Maio",  "Junho",    "Julho",     "Agosto",   "Setembro",
                                     "Outubro", "Novembro", "Dezembro", "13º Salário", "Totais"};

// Zero-based, unlike TitulosLinhas, so month 1 is entry 0 and callers subtract one. The texts are
// plain ASCII, which is why they can be read as Latin-1.
const char *const MesesAbreviados[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                       "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// Shown wherever a position has no cell behind it, so a grid without a model object still looks
// like a grid of zeros.
const QString ZeroReais = QStringLiteral("0,00");

// The common settings of a month grid.
void ConfiguraGradeMeses(TZorvCustomGrid *g, int colunas, int linhas, int largura, int altura)
{
    g->SetColCount(colunas);
    g->SetRowCount(linhas);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetScrollBars(ssNone);
    g->SetEditLimit(13);
    // The lines are taken out of the options and also given zero width, because Linhas subtracts
    // GridLineWidth for each row when it divides the height.
    g->SetOptions(g->Options() & ~(goVertLine | goHorzLine));
    g->SetGridLineWidth(0);
    g->setMinimumSize(largura, altura);
    g->resize(largura, altura);
}

} // namespace

// ---------------------------------------------------------------------------
// TZorvGridMesesBase
// ---------------------------------------------------------------------------

TZorvGridMesesBase::TZorvGridMesesBase(QWidget *parent) : TZorvCustomGrid(parent)
{
    SetMonetario(true);
}

TZorvGridMesesBase::~TZorvGridMesesBase()
{
    // The model's cells are not owned here and may outlive the grid, so they must not go on
    // notifying it.
    DeixaDeObservar();
}

void TZorvGridMesesBase::DeixaDeObservar()
{
    // Works from the list of cells that were really registered, not from the current model object.
    // That is why the setters can replace the object first and still detach from the old cells
    // afterwards.
    for (IDadoBasico *d : observados_)
        d->RemoveObservador(this);
    observados_.clear();
}

void TZorvGridMesesBase::ObservaCelulas()
{
    // Detaching comes before the TemObjeto test, so that setting a null object also leaves the old
    // cells.
    DeixaDeObservar();
    if (!TemObjeto())
        return;
    // Every logical column a grid of this family may show, whether shown now
    // or not (a column shown later needs no new binding).
    constexpr int kColunas = 12;
    // Skips null cells, which the lookups return for columns a grid does not have, and registers a
    // cell only once even if two positions lead to it. Without that test the list would hold
    // duplicates and the grid would be added twice to one cell.
    const auto observa = [this](TMonetario *c) {
        if (c && std::find(observados_.begin(), observados_.end(), c) == observados_.end()) {
            c->AdicionaObservador(this);
            observados_.push_back(c);
        }
    };
    for (int coluna = 1; coluna <= kColunas; ++coluna) {
        for (int linha = 1; linha <= 13; ++linha)
            observa(CelulaValor(coluna, linha));
        observa(CelulaTotal(coluna));
    }
}

void TZorvGridMesesBase::Atualiza(IDadoBasico *)
{
    // Repaints the whole viewport whichever cell changed, since a value can also show up in totals
    // and sums elsewhere in the grid. Nothing is cached: the paint reads the texts again from the
    // cells.
    viewport()->update();
}

void TZorvGridMesesBase::Desliga(IDadoBasico *sujeito)
{
    // Only forgets the subject and does not call RemoveObservador on it. After this,
    // DeixaDeObservar no longer touches that pointer.
    observados_.erase(std::remove(observados_.begin(), observados_.end(), sujeito), observados_.end());
}

void TZorvGridMesesBase::SetDecimoTerceiro(bool v)
{
    decimoTerceiro_ = v;
    // 15 rows are the titles, twelve months, the 13th salary and the totals. Without the 13th
    // salary there are 14, and the totals move up from displayed row 13 + 1 to 13.
    SetRowCount(v ? 15 : 14);
    InvalidateGrid();
}

QString TZorvGridMesesBase::CortaDecimais(const QString &texto)
{
    const int virgula = texto.indexOf(QLatin1Char(','));
    if (virgula < 0)
        return texto;
    // Keeps the comma and two digits after it, cutting without rounding: "1234,567" has its comma
    // at 4, so the first 7 characters give "1234,56". A shorter text such as "12,5" comes back
    // whole, because left() returns everything when asked for more than there is.
    return texto.left(virgula + 3);
}

void TZorvGridMesesBase::MapeiaCelula(int &, int &linha) const
{
    linha = MapeiaLinha(linha);
}

// Takes logical coordinates. The exibicao flag picks between the text for painting and the one the
// editor starts from, which GetEditText asks for with false.
QString TZorvGridMesesBase::GetValor(int coluna, int linha, bool exibicao)
{
    TMonetario *c = TemObjeto() ? CelulaValor(coluna, linha) : nullptr;
    if (!c)
        return ZeroReais;
    return exibicao ? c->GetTextoExibicao() : c->GetTexto();
}

void TZorvGridMesesBase::SetValor(int coluna, int linha, const QString &texto)
{
    if (!TemObjeto())
        return;
    TMonetario *c = CelulaValor(coluna, linha);
    if (!c)
        return; // a column without a cell drops what is typed
    // Decimals are cut before the cell parses the text, so digits typed beyond the second never
    // reach the stored value.
    c->SetTexto(CortaDecimais(texto));
    // The hook runs after the cell holds its new value, so an override can compute sums from it.
    // It receives logical coordinates and must map the row back before it invalidates anything.
    AposGravar(coluna, linha);
}

void TZorvGridMesesBase::AposGravar(int, int) {}

QString TZorvGridMesesBase::GetTotal(int coluna)
{
    TMonetario *t = TemObjeto() ? CelulaTotal(coluna) : nullptr;
    return t ? t->GetTextoExibicao() : ZeroReais;
}

QString TZorvGridMesesBase::GetTituloLinha(int linha)
{
    if (linha < 1 || linha > 14)
        return QString();
    return QString::fromUtf8(TitulosLinhas[linha]);
}

int TZorvGridMesesBase::MesEvento() const
{
    return MesEventoSemLimite;
}

bool TZorvGridMesesBase::MesBloqueado(int linhaExibida) const
{
    // Only months can be blocked, so the 13th salary in row 13 stays open whatever the event month
    // is. With an event month of 6, rows 7 to 12 are blocked and rows 1 to 6 are not.
    return linhaExibida >= 1 && linhaExibida <= 12 && linhaExibida > MesEvento();
}

bool TZorvGridMesesBase::SomenteLeitura(int, int)
{
    return false;
}

// Takes displayed coordinates and passes them on unmapped, so each SomenteLeitura override
// compares displayed columns, not logical ones. The title row, the month column and the totals are
// refused before the override is asked.
bool TZorvGridMesesBase::CelulaEditavel(int ACol, int ARow)
{
    if (ACol < FixedCols() || ARow < FixedRows() || ARow == LinhaTotais)
        return false;
    if (MesBloqueado(ARow))
        return false;
    return !SomenteLeitura(ACol, ARow);
}

QString TZorvGridMesesBase::GetCelula(int ACol, int ARow)
{
    int coluna = ACol, linha = ARow;
    // The row is mapped first and the column second, and everything below works on logical
    // coordinates. Code that compares with 13 or 14 after this point means the 13th salary and the
    // totals, wherever they are displayed.
    MapeiaCelula(coluna, linha);
    coluna = MapeiaColuna(coluna);
    // The order of these tests settles the corners: position (0, 0) gets the title of the month
    // column, and column 0 of the totals row gets "Totais" rather than a sum.
    if (linha == 0)
        return GetTituloColuna(coluna);
    if (coluna == 0)
        return GetTituloLinha(linha);
    if (linha == 14)
        return GetTotal(coluna);
    return GetValor(coluna, linha, true);
}

void TZorvGridMesesBase::SetCelula(int ACol, int ARow, const QString &texto)
{
    int coluna = ACol, linha = ARow;
    MapeiaCelula(coluna, linha);
    // Needs no test for the title row: the lookups in this family return no cell for a row below
    // 1, and SetValor then drops the text.
    SetValor(MapeiaColuna(coluna), linha, texto);
}

QString TZorvGridMesesBase::GetEditText(int col, int row)
{
    int coluna = col, linha = row;
    MapeiaCelula(coluna, linha);
    return GetValor(MapeiaColuna(coluna), linha, false);
}

void TZorvGridMesesBase::GravaTextoCelula(int ACol, int ARow, const QString &texto)
{
    TZorvCustomGrid::GravaTextoCelula(ACol, ARow, texto);
    // The column's total depends on the value just written, so its cell is repainted along with
    // the edited one.
    InvalidateCell(ACol, LinhaTotais);
}

bool TZorvGridMesesBase::AceitaArrasto(int ACol, int ARow)
{
    // A drop is refused until the model object has been saved; the derived classes decide that by
    // a non-empty key or a non-zero id.
    return ObjetoGravado() && TZorvCustomGrid::AceitaArrasto(ACol, ARow);
}

TGridRect TZorvGridMesesBase::AreaEditavel()
{
    TGridRect a = TZorvCustomGrid::AreaEditavel();
    // Without the 13th salary the totals sit in row 13, so the area is capped at December, row 12,
    // to keep them out.
    if (!decimoTerceiro_)
        a.Bottom = std::min(a.Bottom, 12);
    return a;
}

void TZorvGridMesesBase::PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r)
{
    const QString texto = GetCelula(ACol, ARow);
    // The order of the branches matters. Focus wins over everything, and the fixed positions come
    // before the CelulaEditavel test, which would otherwise claim the titles and totals too. What
    // is left and not editable, such as a blocked month, is drawn like the fixed column so that it
    // looks closed to typing.
    if ((estado & gdFocused) && ACol == Col() && ARow == Row())
        DesenhaCelulaFocada(p, r, Qt::AlignRight, texto);
    else if (ARow == 0)
        DesenhaTitulo(p, r, Qt::AlignHCenter, texto);
    else if (ACol == 0 && ARow != LinhaTotais)
        DesenhaColunaFixa(p, r, Qt::AlignLeft, ARow, texto);
    else if (ARow == LinhaTotais && ACol == 0)
        DesenhaTituloTotal(p, r, Qt::AlignHCenter, texto);
    else if (ARow == LinhaTotais)
        DesenhaTotal(p, r, Qt::AlignRight, texto);
    else if (!CelulaEditavel(ACol, ARow))
        DesenhaColunaFixa(p, r, Qt::AlignRight, ARow, texto);
    else
        DesenhaCelula(p, r, Qt::AlignRight, ARow, texto);
}

int TZorvGridMesesBase::LarguraColunaMes() const
{
    const QFontMetrics fm(font());
    // Measures the longest row title even when the 13th-salary row is hidden, so switching that
    // row on or off does not change the width of the month column.
    return std::max(64, fm.horizontalAdvance(QStringLiteral("13º Salário")) + 12);
}

void TZorvGridMesesBase::LarguraColunas(int w)
{
    const int n = ColCount();
    if (n < 2)
        return;
    // The pixels the columns do not share evenly go one each to the first
    // ones: on the smallest screen a pixel decides whether a title fits.
    const int d = w / (n - 1);
    // With 530 pixels for three columns the even share is 176 and 2 are left over, giving 177, 177
    // and 176. The widths therefore add up to exactly w.
    const int resto = w - d * (n - 1);
    for (int c = 1; c < n; ++c)
        SetColWidths(c, d + (c <= resto ? 1 : 0));
}

// Returns the heights of a month row, the title row and the totals row. For 269 pixels, 15 rows
// and no grid lines, a row gets 17 and 14 are left over; titles get 17 + 7 = 24 and totals the
// other 24, and 13 * 17 + 48 is 269 again. Two-line titles take one pixel from each row and add 7
// to the title row. The max keeps the totals at least as tall as a month row.
TZorvGridMesesBase::AlturaLinhas TZorvGridMesesBase::Linhas(int altura) const
{
    // Rows fill the visible height: titles and totals share what is left over.
    const int linhas = RowCount();
    const int lw = GridLineWidth();
    int h = (altura - linhas * lw) / linhas;
    if (TitulosMultiLinha())
        h -= 1;
    const int a = altura - (lw + h) * linhas;
    const int topo = TitulosMultiLinha() ? h + a / 2 + 7 : h + a / 2;
    return {h, topo, std::max(h, 2 * h + a - topo)};
}

int TZorvGridMesesBase::AlturaNecessaria(int alturaProjeto) const
{
    // A grid with fewer than 14 rows does not have the month layout, so there is nothing to work
    // out from its rows.
    if (RowCount() < 14)
        return alturaProjeto;
    // A row holds its text in bold (the focused cell, the totals) with two
    // pixels above and below; the titles hold two lines.
    QFont negrito = font();
    negrito.setBold(true);
    const int texto = QFontMetrics(negrito).height();
    const int linhas = TitulosMultiLinha() ? 2 : 1;
    // The frame, not the viewport's height now: before the first layout the
    // viewport has no height of its own yet.
    const QMargins margens = contentsMargins();
    const int moldura = margens.top() + margens.bottom();
    int altura = std::max(alturaProjeto - moldura, 0);
    // Tries one pixel more at a time through Linhas, so the answer always agrees with what
    // Redimensiona will do with that height. With 14 rows, no grid lines, two-line titles and a
    // text 16 high, a row needs 20 and the titles 36: 294 pixels give rows of 20 but titles of
    // only 34, and 298 is the first height to satisfy both. The loop ends because the rows grow
    // with the height.
    for (;; ++altura) {
        const AlturaLinhas a = Linhas(altura);
        if (a.linha >= texto + 4 && a.titulos >= linhas * texto + 4)
            return altura + moldura;
    }
}

void TZorvGridMesesBase::Redimensiona()
{
    // Leaves the grid alone until it has its months and at least one value column; LarguraColunas
    // would have nothing to divide by otherwise.
    if (RowCount() < 14 || ColCount() < 2)
        return;
    const AlturaLinhas alturas = Linhas(viewport()->height());
    for (int r = 0; r < RowCount(); ++r)
        SetRowHeights(r, alturas.linha);
    // Titles and totals overwrite the common height set by the loop above, so they must come after
    // it.
    SetRowHeights(0, alturas.titulos);
    SetRowHeights(LinhaTotais, alturas.totais);

    // The month column takes its width first and LarguraColunas, which derived grids replace,
    // divides only what remains.
    const int mes = LarguraColunaMes();
    SetColWidths(0, mes);
    LarguraColunas(viewport()->width() - mes);
}

// ---------------------------------------------------------------------------
// TZorvGridMeses
// ---------------------------------------------------------------------------

TZorvGridMeses::TZorvGridMeses(QWidget *parent) : TZorvGridMesesBase(parent)
{
    ConfiguraGradeMeses(this, 4, 15, 590, 269);
    SelecionaCelula(1, 1);
}

void TZorvGridMeses::AssociaItem(TZorvItem *item)
{
    item_ = item;
    ObservaCelulas();
    InvalidateGrid();
}

QString TZorvGridMeses::GetTituloColuna(int coluna)
{
    static const char *const titulos[] = {"Mês", "Rendimento Tributável", "Deduções", "Imposto Retido",
                                          "DepositoJudicial"};
    return (coluna >= 0 && coluna < 5) ? QString::fromUtf8(titulos[coluna]) : QString();
}

int TZorvGridMeses::MesEvento() const
{
    // An item without a declaration has no event month, so none of its months is blocked on that
    // account.
    return (item_ && item_->Declaracao()) ? item_->Declaracao()->MesEvento() : MesEventoSemLimite;
}

bool TZorvGridMeses::ObjetoGravado() const
{
    return item_ && !item_->GetChave().isEmpty();
}

// ---------------------------------------------------------------------------
// TZorvGridCompensacao
// ---------------------------------------------------------------------------

TZorvGridCompensacao::TZorvGridCompensacao(QWidget *parent) : TZorvGridMeses(parent)
{
    SetColCount(5);
    // Starts on column 2 because column 1 is read-only here.
    SelecionaCelula(2, 1);
}

QString TZorvGridCompensacao::GetTituloColuna(int coluna)
{
    static const char *const titulos[] = {"Mês", "Imposto Retido", "Ano-calendário", "Anos Anteriores", "Total"};
    return (coluna >= 0 && coluna < 5) ? QString::fromUtf8(titulos[coluna]) : QString();
}

TMonetario *TZorvGridCompensacao::CelulaValor(int coluna, int linha)
{
    if (!item_ || linha < 1 || linha > 13)
        return nullptr;
    const auto p = static_cast<quint8>(linha);
    switch (coluna) {
    // This column reads the same tax cells of Tributaveis() that the deductions grid for taxable
    // income edits. Since both grids observe those cells, a change made there repaints this one.
    case 1: return item_->Tributaveis().ImpostoRetido(p);
    case 2: return item_->Compensacao().GetAnoAtual(p);
    case 3: return item_->Compensacao().GetAnoAnterior(p);
    case 4: return item_->GetImpostoMes(p);
    default: return nullptr;
    }
}

TMonetario *TZorvGridCompensacao::CelulaTotal(int coluna)
{
    if (!item_)
        return nullptr;
    switch (coluna) {
    case 1: return item_->Tributaveis().TotalImpostoRetido();
    case 2: return item_->Compensacao().TotalAnoAtual();
    case 3: return item_->Compensacao().TotalAnoAnterior();
    case 4: return item_->ImpostoTotal();
    default: return nullptr;
    }
}

bool TZorvGridCompensacao::SomenteLeitura(int ACol, int)
{
    return ACol == 1 || ACol == 4;
}

void TZorvGridCompensacao::AposGravar(int, int linha)
{
    // Column 4 cannot be typed in, yet its value for the month goes with the compensation just
    // written, so both that cell and its total are repainted. The row arrives as a logical one and
    // is mapped to the displayed row first.
    const int exibida = MapeiaLinha(linha);
    InvalidateCell(4, exibida);
    InvalidateCell(4, LinhaTotais);
}

TGridRect TZorvGridCompensacao::AreaEditavel()
{
    return TGridRect{2, 1, 3, decimoTerceiro_ ? RowCount() - 1 : RowCount() - 2};
}

void TZorvGridCompensacao::PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r)
{
    const QString texto = GetCelula(ACol, ARow);
    if ((estado & gdFocused) && ACol == Col() && ARow == Row())
        DesenhaCelulaFocadaLinha(p, r, Qt::AlignRight, ARow, texto);
    else if (ARow == LinhaTotais)
        DesenhaTotal(p, r, Qt::AlignRight, texto);
    else
        TZorvGridMeses::PintaCelula(p, ACol, ARow, estado & ~gdFocused, r);
}

// ---------------------------------------------------------------------------
// TZorvGridIsentos
// ---------------------------------------------------------------------------

TZorvGridIsentos::TZorvGridIsentos(QWidget *parent) : TZorvGridMeses(parent)
{
    SetColCount(7);
    // Runs once in the constructor so that the two-line titles and the column widths are in place
    // before a model object is set.
    AtualizaColunas();
}

void TZorvGridIsentos::AssociaItem(TZorvItem *item)
{
    item_ = item;
    ObservaCelulas();
}

QString TZorvGridIsentos::GetTituloColuna(int coluna)
{
    // Titles stay empty until Redimensiona has switched multi-line titles on. The \r in the texts
    // below marks the line break.
    if (!MultiLinha())
        return QString();
    switch (coluna) {
    case 0: return QStringLiteral("Mês");
    case 1: {
        const QString codigo = item_ ? item_->CodigoRetencao().GetCodigo() : QString();
        // Under these three codes the first column carries the long title; any other code, or no
        // item at all, gives the short one.
        if (codigo == QLatin1String("3533") || codigo == QLatin1String("3540") || codigo == QLatin1String("3556"))
            return QStringLiteral("Parcela isenta de aposentadoria para\rmaiores de 65 (sessenta e cinco) anos");
        return QStringLiteral("Parcela Isenta\r65 Anos");
    }
    case 2: return QStringLiteral("Bolsa\rMédico-Residente");
    case 3: return QStringLiteral("Diária e\rAjuda de Custo");
    case 4: return QStringLiteral("Indenização e\rRescisão de Contrato");
    case 5: return QStringLiteral("Abono\rPecuniário");
    case 6: return QStringLiteral("Voluntário\rCopa");
    default: return QString();
    }
}

TMonetario *TZorvGridIsentos::CelulaValor(int coluna, int linha)
{
    if (!item_ || coluna < 1 || coluna > 6 || linha < 1 || linha > 13)
        return nullptr;
    // Columns 1 to 6 become TipoColuna values 0 to 5, so the order of that enumeration and the
    // order of the titles above must change together. The range test above keeps the cast within
    // those six values.
    return item_->Isentos().Coluna(static_cast<TRendimentosIsentos::TipoColuna>(coluna - 1))
        .Celula(static_cast<quint8>(linha));
}

TMonetario *TZorvGridIsentos::CelulaTotal(int coluna)
{
    if (!item_ || coluna < 1 || coluna > 6)
        return nullptr;
    return item_->Isentos().Coluna(static_cast<TRendimentosIsentos::TipoColuna>(coluna - 1)).Total();
}

// Only records the choice, so several columns can be switched in a row. AtualizaColunas must be
// called afterwards to apply the widths and repaint. Hidden columns keep their number and get
// width 0, so displayed and logical columns do not drift apart as they do in the deductions grid.
void TZorvGridIsentos::SetColunaVisivel(int coluna, bool visivel)
{
    if (coluna >= 0 && coluna < 7)
        visivel_[static_cast<std::size_t>(coluna)] = visivel;
}

bool TZorvGridIsentos::ColunaVisivel(int coluna) const
{
    return coluna >= 0 && coluna < 7 && visivel_[static_cast<std::size_t>(coluna)];
}

void TZorvGridIsentos::AtualizaColunas()
{
    Redimensiona();
    InvalidateGrid();
}

bool TZorvGridIsentos::SomenteLeitura(int ACol, int ARow)
{
    // A hidden column still exists with width 0, so it has to be refused here or the cursor could
    // type into a cell the user cannot see.
    if (!ColunaVisivel(ACol))
        return true;
    return ARow == 14 && ACol >= 3 && ACol <= 6;
}

bool TZorvGridIsentos::AceitaArrasto(int ACol, int ARow)
{
    // Checks of source, ReadOnly and editable cell are left to the drop.
    Q_UNUSED(ACol);
    Q_UNUSED(ARow);
    return ObjetoGravado();
}

void TZorvGridIsentos::PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r)
{
    // The totals of columns 3 to 6 are painted blank, though CelulaTotal can supply them. A
    // focused cell is let through so that the base can draw its focus.
    if (ARow == 14 && ACol >= 3 && ACol <= 6 && !((estado & gdFocused) && ACol == Col() && ARow == Row())) {
        DesenhaColunaFixa(p, r, Qt::AlignRight, ARow, QString());
        return;
    }
    TZorvGridMeses::PintaCelula(p, ACol, ARow, estado, r);
}

void TZorvGridIsentos::Redimensiona()
{
    // Must come before the base call and before any title is asked for, as GetTituloColuna answers
    // with empty texts without it.
    SetMultiLinha(true);
    TZorvGridMeses::Redimensiona();
}

void TZorvGridIsentos::LarguraColunas(int w)
{
    // Counts the visible columns including the month one, so n - 1 columns share the width and
    // column 0 must stay visible for the division to hold. With 500 pixels and three value
    // columns, n is 4 and the share 166; the first visible column gets 500 - 2 * 166 = 168, so the
    // three fill the grid exactly.
    int n = 0;
    for (int c = 0; c < ColCount() && c < 7; ++c)
        if (ColunaVisivel(c))
            ++n;
    bool primeira = true;
    for (int c = 1; c < ColCount() && c < 7; ++c) {
        if (!ColunaVisivel(c)) {
            SetColWidths(c, 0);
            continue;
        }
        if (n == 2)
            SetColWidths(c, w);
        else if (primeira)
            SetColWidths(c, w - (w / (n - 1)) * (n - 2));
        else
            SetColWidths(c, w / (n - 1));
        primeira = false;
    }
}

// ---------------------------------------------------------------------------
// TZorvGridMesesDeducoes
// ---------------------------------------------------------------------------

TZorvGridMesesDeducoes::TZorvGridMesesDeducoes(QWidget *parent) : TZorvGridMesesBase(parent)
{
    mostra_.fill(true);
    mostra_[ColMolestia] = false;
    mostra_[ColDeposito] = false;
    // The column count must equal the number of true entries in mostra_: ten logical columns less
    // the two hidden above make 8. MapeiaColuna relies on that match.
    ConfiguraGradeMeses(this, 8, 15, 590, 269);
    for (int c = 0; c < QuantidadeColunas; ++c)
        titulos_[static_cast<std::size_t>(c)] = TituloPadrao(c, MultiLinha());
    SelecionaCelula(1, 1);
}

QString TZorvGridMesesDeducoes::TituloPadrao(int coluna, bool multiLinha) const
{
    static const char *const simples[] = {"Mês", "Rendimento Tributável", "Rendimento Isento Moléstia Grave",
                                          "Deduções", "Previdência Oficial", "Previdência Priv e FAPI",
                                          "Dependentes", "Pensão Alimentícia", "Imposto Retido",
                                          "Depósito Judicial"};
    static const char *const multi[] = {"Mês", "Rendimento\rTributável", "Rend Isento\rMoléstia Grave",
                                        "Deduções", "Previdência\rOficial", "Previdência\rPriv e FAPI",
                                        "Dependentes", "Pensão\rAlimentícia", "Imposto\rRetido",
                                        "Depósito\rJudicial"};
    if (coluna < 0 || coluna >= QuantidadeColunas)
        return QString();
    return QString::fromUtf8(multiLinha ? multi[coluna] : simples[coluna]);
}

// A title set here lasts until the next Redimensiona, which puts the standard ones back. Callers
// that want to keep their own should set them again from AposRedimensionar.
void TZorvGridMesesDeducoes::SetTituloColuna(int coluna, const QString &texto)
{
    if (coluna >= 0 && coluna < QuantidadeColunas) {
        titulos_[static_cast<std::size_t>(coluna)] = texto;
        InvalidateGrid();
    }
}

QString TZorvGridMesesDeducoes::GetTituloColuna(int coluna)
{
    return (coluna >= 0 && coluna < QuantidadeColunas) ? titulos_[static_cast<std::size_t>(coluna)] : QString();
}

// Walks the logical columns and counts the visible ones until it reaches the displayed number.
// With ColMolestia hidden, displayed columns 0 and 1 map to themselves and displayed 2 maps to
// logical 3, the deductions.
int TZorvGridMesesDeducoes::MapeiaColuna(int coluna) const
{
    int exibida = -1;
    for (int logica = 0; logica < QuantidadeColunas; ++logica) {
        if (!mostra_[static_cast<std::size_t>(logica)])
            continue;
        if (++exibida == coluna)
            return logica;
    }
    // This value is out of range for the titles and matches no case in the cell lookups, so it
    // yields an empty title and no cell.
    return QuantidadeColunas; // past the last column: no cell
}

void TZorvGridMesesDeducoes::SetMostraColuna(int coluna, bool v)
{
    // The column is logical and is not range-checked, so callers must pass one of the column
    // constants. Leaving early on an unchanged state also keeps the column count right, since it
    // is adjusted by one on each change.
    if (mostra_[static_cast<std::size_t>(coluna)] == v)
        return;
    // Has to run before mostra_ changes: afterwards the same displayed column may stand for
    // another logical one, and text still in the editor would go to the wrong cell.
    ValidaConteudo();
    mostra_[static_cast<std::size_t>(coluna)] = v;
    SetColCount(ColCount() + (v ? 1 : -1));
    Redimensiona();
    InvalidateGrid();
}

void TZorvGridMesesDeducoes::SetModoMolestia(bool v)
{
    modoMolestia_ = v;
    InvalidateGrid();
}

void TZorvGridMesesDeducoes::SetZorvItem(TZorvItem *item)
{
    item_ = item;
    ObservaCelulas();
    InvalidateGrid();
}

int TZorvGridMesesDeducoes::MesEvento() const
{
    return (item_ && item_->Declaracao()) ? item_->Declaracao()->MesEvento() : MesEventoSemLimite;
}

bool TZorvGridMesesDeducoes::ObjetoGravado() const
{
    return item_ && !item_->GetChave().isEmpty();
}

bool TZorvGridMesesDeducoes::SomenteLeitura(int ACol, int)
{
    // The column numbers below are displayed ones, since CelulaEditavel passes them unmapped.
    // Showing or hiding a column shifts what they refer to, so check them whenever the visible set
    // changes.
    const bool molestia = Molestia();
    if (!modoMolestia_)
        return molestia && ACol == 2;
    if (molestia && (ACol == 1 || ACol == 5 || ACol == 7))
        return true;
    if (ACol == 3 && item_) {
        const QString codigo = item_->CodigoRetencao().GetCodigo();
        // Code 5565 closes column 3 by itself, while 5928 closes it only together with the
        // serious-illness condition.
        if (codigo == QLatin1String("5565") || (codigo == QLatin1String("5928") && molestia))
            return true;
    }
    return false;
}

TMonetario *TZorvGridMesesDeducoes::CelulaValor(int coluna, int linha)
{
    // The derived class chooses through Valores() which block of the item is shown, so one lookup
    // serves both taxable and sub judice income. The month and deposit columns have no case here
    // and end up without a cell; the sub judice grid adds the deposit itself.
    TRendimentosTributaveis *v = item_ ? Valores() : nullptr;
    if (!v || linha < 1 || linha > 13)
        return nullptr;
    const auto p = static_cast<quint8>(linha);
    switch (coluna) {
    case ColRendimento: return v->Rendimento(p);
    case ColMolestia: return v->MolestiaGrave(p);
    case ColDeducoes: return v->Deducoes(p);
    case ColPrevOficial: return v->PrevidenciaOficial(p);
    case ColPrevPrivada: return v->PrevidenciaPrivada(p);
    case ColDependentes: return v->Dependentes(p);
    case ColPensao: return v->PensaoAlimenticia(p);
    case ColImposto: return v->ImpostoRetido(p);
    default: return nullptr;
    }
}

TMonetario *TZorvGridMesesDeducoes::CelulaTotal(int coluna)
{
    TRendimentosTributaveis *v = item_ ? Valores() : nullptr;
    if (!v)
        return nullptr;
    switch (coluna) {
    case ColRendimento: return v->TotalRendimento();
    case ColMolestia: return v->TotalMolestiaGrave();
    case ColDeducoes: return v->TotalDeducoes();
    case ColPrevOficial: return v->TotalPrevidenciaOficial();
    case ColPrevPrivada: return v->TotalPrevidenciaPrivada();
    case ColDependentes: return v->TotalDependentes();
    case ColPensao: return v->TotalPensaoAlimenticia();
    case ColImposto: return v->TotalImpostoRetido();
    default: return nullptr;
    }
}

void TZorvGridMesesDeducoes::AposGravar(int coluna, int linha)
{
    // Relies on the four itemised columns being consecutive constants. A sum typed straight into
    // ColDeducoes does not pass this test and stays as typed until an itemised cell of the same
    // month is written.
    if (coluna < ColPrevOficial || coluna > ColPensao)
        return;
    TRendimentosTributaveis *v = item_ ? Valores() : nullptr;
    if (!v)
        return;
    // The deductions are always itemised: their month's sum follows.
    const auto p = static_cast<quint8>(linha);
    // Adds up the stored values, which already include the cell just written. If a month holds
    // 100,00, 50,00, 0,00 and 20,00, its deductions become 170,00, replacing what was there. The
    // four cells are used without null tests because SetValor calls this only after finding a cell
    // in that row.
    const Money soma = v->PrevidenciaOficial(p)->GetValor() + v->PrevidenciaPrivada(p)->GetValor() +
                       v->Dependentes(p)->GetValor() + v->PensaoAlimenticia(p)->GetValor();
    v->Deducoes(p)->SetValor(soma);
    InvalidateRow(MapeiaLinha(linha));
    InvalidateRow(LinhaTotais);
}

void TZorvGridMesesDeducoes::Redimensiona()
{
    for (int c = 0; c < QuantidadeColunas; ++c)
        titulos_[static_cast<std::size_t>(c)] = TituloPadrao(c, MultiLinha());
    TZorvGridMesesBase::Redimensiona();
    // Called last, with titles, heights and widths settled, so the listener may override titles or
    // read the final widths. It is optional and skipped when unset.
    if (AposRedimensionar)
        AposRedimensionar();
}

TZorvGridRendimentosDeducoes::TZorvGridRendimentosDeducoes(QWidget *parent) : TZorvGridMesesDeducoes(parent) {}

TRendimentosTributaveis *TZorvGridRendimentosDeducoes::Valores() const
{
    return item_ ? &item_->Tributaveis() : nullptr;
}

TZorvGridSubJudiceDeducoes::TZorvGridSubJudiceDeducoes(QWidget *parent) : TZorvGridMesesDeducoes(parent)
{
    // Written directly instead of through SetMostraColuna, so the count must be raised by hand
    // from 8 to 9 to match the visible columns.
    mostra_[ColDeposito] = true;
    SetColCount(9);
    // Repeats the base constructor's loop because a virtual call made there still reaches the base
    // TituloPadrao. Only here do this class's own titles apply.
    for (int c = 0; c < QuantidadeColunas; ++c)
        titulos_[static_cast<std::size_t>(c)] = TituloPadrao(c, MultiLinha());
}

TRendimentosTributaveis *TZorvGridSubJudiceDeducoes::Valores() const
{
    return item_ ? &item_->SubJudice() : nullptr;
}

QString TZorvGridSubJudiceDeducoes::TituloPadrao(int coluna, bool multiLinha) const
{
    switch (coluna) {
    case ColMes: return QStringLiteral("Mês");
    case ColRendimento: return multiLinha ? QStringLiteral("Rendimento\rTributável") : QStringLiteral("Rendimento Tributável");
    case ColMolestia: return QString();
    case ColDeducoes: return QStringLiteral("Deduções");
    case ColPrevOficial: return QStringLiteral("Previdência\rOficial");
    case ColPrevPrivada: return QStringLiteral("Previdência\rPriv e FAPI");
    case ColDependentes: return QStringLiteral("Dependentes");
    case ColPensao: return QStringLiteral("Pensão\rAlimentícia");
    case ColImposto: return QStringLiteral("IRRF");
    case ColDeposito: return multiLinha ? QStringLiteral("Depósito\rJudicial") : QStringLiteral("Depósito Judicial");
    default: return QString();
    }
}

TMonetario *TZorvGridSubJudiceDeducoes::CelulaValor(int coluna, int linha)
{
    // No serious-illness cell here: the column shows "0,00" and drops what
    // is typed. The deductions show the month's sum of the itemised ones, as
    // in the taxable grid, so that the column agrees with what is stored.
    if (coluna == ColMolestia)
        return nullptr;
    if (coluna == ColDeposito)
        return (item_ && linha >= 1 && linha <= 13) ? item_->SubJudice().DepositoJudicial(static_cast<quint8>(linha))
                                                    : nullptr;
    return TZorvGridMesesDeducoes::CelulaValor(coluna, linha);
}

TMonetario *TZorvGridSubJudiceDeducoes::CelulaTotal(int coluna)
{
    if (coluna == ColMolestia)
        return nullptr;
    if (coluna == ColDeposito)
        return item_ ? item_->SubJudice().TotalDepositoJudicial() : nullptr;
    return TZorvGridMesesDeducoes::CelulaTotal(coluna);
}

// ---------------------------------------------------------------------------
// TZorvGridRra
// ---------------------------------------------------------------------------

TZorvGridRra::TZorvGridRra(QWidget *parent) : TZorvGridMesesBase(parent)
{
    decimoTerceiro_ = false;
    // 14 rows are the titles, twelve months and the totals, with no 13th salary.
    ConfiguraGradeMeses(this, 8, 14, 589, kAlturaProjeto);
    SetMultiLinha(true);
    SelecionaCelula(1, 1);
}

void TZorvGridRra::SetRra(TqmtRra *rra)
{
    rra_ = rra;
    ObservaCelulas();
    InvalidateGrid();
}

void TZorvGridRra::SetMostraMolestia(bool v)
{
    if (v == mostraMolestia_)
        return;
    // As in the deductions grid, pending text is dealt with while the displayed columns still map
    // to the old logical ones.
    ValidaConteudo();
    mostraMolestia_ = v;
    SetColCount(ColCount() + (v ? 1 : -1));
    Redimensiona();
    InvalidateGrid();
}

void TZorvGridRra::SemDecimoTerceiro()
{
    decimoTerceiro_ = false;
    SetRowCount(14);
}

void TZorvGridRra::MapeiaCelula(int &, int &linha) const
{
    // Without a 13th-salary row the displayed totals row is not logical row 14, the one that
    // GetCelula and the row titles use for totals. The months need no change.
    if (linha == LinhaTotais)
        linha = 14;
}

int TZorvGridRra::MapeiaColuna(int coluna) const
{
    // Hiding the serious-illness column moves the later ones one place left: displayed 2 is then
    // logical 3, and displayed 6 is logical 7.
    return (!mostraMolestia_ && coluna >= 2) ? coluna + 1 : coluna;
}

QString TZorvGridRra::GetTituloColuna(int coluna)
{
    static const char *const titulos[] = {"Mês", "Rendimento\rTributável", "Rend Isento\rMoléstia Grave",
                                          "Previdência\rOficial", "Pensão\rAlimentícia", "Imposto\rRetido",
                                          "Despesas\rAcão Judicial", "Quantidade\rde Meses"};
    return (coluna >= 0 && coluna < 8) ? QString::fromUtf8(titulos[coluna]) : QString();
}

quint8 TZorvGridRra::DigitosInteiros()
{
    // The number of months is logical column 7, displayed as 6 when the serious-illness column is
    // hidden. It takes at most 3 integer digits and the money columns 11. The answer follows the
    // current column, so it changes as the cursor moves.
    return Col() == (mostraMolestia_ ? 7 : 6) ? 3 : 11;
}

int TZorvGridRra::MesEvento() const
{
    // The cast gives null both for a missing declaration and for one of another type, and either
    // case means no event-month limit.
    const auto *zorv = rra_ ? dynamic_cast<const TZorv *>(rra_->Declaracao()) : nullptr;
    return zorv ? zorv->MesEvento() : MesEventoSemLimite;
}

bool TZorvGridRra::ObjetoGravado() const
{
    return rra_ && rra_->Id() != 0;
}

TMonetario *TZorvGridRra::CelulaValor(int coluna, int linha)
{
    if (!rra_ || linha < 1 || linha > 12)
        return nullptr;
    TValoresRra *v = rra_->Valores();
    const auto p = static_cast<quint8>(linha);
    switch (coluna) {
    case 1: return v->Rendimento(p);
    case 2: return v->MolestiaGrave(p);
    case 3: return v->PrevidenciaOficial(p);
    case 4: return v->PensaoAlimenticia(p);
    case 5: return v->ImpostoRetido(p);
    case 6: return v->GetCustas(p);
    case 7: return v->GetQuantidadeMeses(p);
    default: return nullptr;
    }
}

TMonetario *TZorvGridRra::CelulaTotal(int coluna)
{
    if (!rra_)
        return nullptr;
    TValoresRra *v = rra_->Valores();
    switch (coluna) {
    case 1: return v->TotalRendimento();
    case 2: return v->TotalMolestiaGrave();
    case 3: return v->TotalPrevidenciaOficial();
    case 4: return v->TotalPensaoAlimenticia();
    case 5: return v->TotalImpostoRetido();
    case 6: return v->TotalCustas();
    case 7: return v->TotalMeses();
    default: return nullptr;
    }
}

QSize TZorvGridRra::minimumSizeHint() const
{
    // The height comes from the current font, so a layout cannot squeeze the rows below what their
    // text needs.
    return {TZorvGridMesesBase::minimumSizeHint().width(), AlturaNecessaria(kAlturaProjeto)};
}

QSize TZorvGridRra::sizeHint() const
{
    return {TZorvGridMesesBase::sizeHint().width(), AlturaNecessaria(kAlturaProjeto)};
}

void TZorvGridRra::changeEvent(QEvent *evento)
{
    TZorvGridMesesBase::changeEvent(evento);
    // Both hints depend on font metrics, so the layout is told to ask for them again; otherwise it
    // would keep the height worked out for the old font.
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange)
        updateGeometry();
}

void TZorvGridRra::Redimensiona()
{
    // SetDecimoTerceiro(true) would leave 15 rows, and this grid has no cells for a 13th salary,
    // so the count is brought back before the heights are divided.
    if (RowCount() == 15)
        SetRowCount(14);
    TZorvGridMesesBase::Redimensiona();
}

void TZorvGridRra::LarguraColunas(int w)
{
    const int n = ColCount();
    if (n < 2)
        return;
    // With the serious-illness column the titles may not all fit an even
    // share on the smallest screen: a title wider than the share keeps its
    // width, and the columns of shorter titles share what is left.
    std::vector<int> precisa(static_cast<std::size_t>(n), 0);
    int soma = 0;
    for (int c = 1; c < n; ++c) {
        precisa[static_cast<std::size_t>(c)] = LarguraTitulo(GetTituloColuna(MapeiaColuna(c)));
        soma += precisa[static_cast<std::size_t>(c)];
    }
    std::vector<bool> propria(static_cast<std::size_t>(n), false);
    int resto = w, restantes = n - 1;
    // Starts only if all titles fit in w together; otherwise no column is set apart and all get an
    // even share. Fixing a wide column shrinks the share of the rest, so the pass repeats until
    // none exceeds it. For 500 pixels and titles of 100, 100, 100 and 180 the share is 125, so the
    // last keeps 180; the others share 320 at 106 each, which fits. Each repeated pass fixes at
    // least one column, so the loop ends.
    for (bool mudou = soma <= w; mudou;) {
        mudou = false;
        const int parte = restantes > 0 ? resto / restantes : 0;
        for (int c = 1; c < n; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (!propria[i] && precisa[i] > parte) {
                propria[i] = true;
                resto -= precisa[i];
                --restantes;
                mudou = true;
            }
        }
    }
    const int d = restantes > 0 ? resto / restantes : 0;
    int ultima = 0;
    for (int c = 1; c < n; ++c) {
        const auto i = static_cast<std::size_t>(c);
        SetColWidths(c, propria[i] ? precisa[i] : d);
        if (!propria[i])
            ultima = c;
    }
    if (ultima == 0)
        return;
    // What the division leaves over goes to the first shared column, so that
    // the columns fill the grid.
    for (int c = 1; c < n; ++c)
        if (!propria[static_cast<std::size_t>(c)]) {
            // In the example of 320 pixels for three shared columns, 106 each leaves 2, and the
            // first one becomes 108. The total is then 108 + 106 + 106 + 180 = 500.
            SetColWidths(c, d + resto - d * restantes);
            break;
        }
}

// ---------------------------------------------------------------------------
// TZorvGridComprPJ
// ---------------------------------------------------------------------------

TZorvGridComprPJ::TZorvGridComprPJ(QWidget *parent) : TZorvCustomGrid(parent)
{
    SetColCount(5);
    SetRowCount(2);
    SetFixedCols(0);
    SetFixedRows(1);
    SetScrollBars(ssBoth);
    // A row and its grid line together take 20 pixels, the figure AtualizaLinhas multiplies by the
    // number of rows.
    SetDefaultRowHeight(20 - GridLineWidth());
    setMinimumWidth(590);
    resize(590, 20);
    SetCol(2);
    SetRow(1);
}

void TZorvGridComprPJ::AssociaComprovante(TComprovantePJ *comprovante)
{
    comprovante_ = comprovante;
    AtualizaLinhas();
    InvalidateGrid();
}

// Must run again whenever the number of monthly incomes changes, because row count, height and
// visibility all follow from it.
void TZorvGridComprPJ::AtualizaLinhas()
{
    // One extra row for the titles. Without a voucher, or with an empty one, this gives 1, and the
    // grid is hidden below.
    const int linhas = comprovante_ ? comprovante_->QuantidadeRendimentosMensais() + 1 : 1;
    SetRowCount(std::max(linhas, 1));
    int altura = 20 * linhas;
    // Up to 16 rows the grid is as tall as its rows, 16 * 20 being 320. From 17 on the height
    // stays at 320 and the rest is reached by scrolling.
    if (altura > 316)
        altura = 320;
    setFixedHeight(altura);
    if (linhas < 2) {
        hide();
        return;
    }
    SetFixedRows(1);
    SetCol(2);
    show();
    Redimensiona();
}

bool TZorvGridComprPJ::CelulaEditavel(int, int ARow)
{
    // Accepts every column of a data row, while AreaEditavel and SetCelula restrict what can
    // really be changed to the description in column 2.
    return ARow >= FixedRows();
}

TGridRect TZorvGridComprPJ::AreaEditavel()
{
    return TGridRect{2, 1, 2, RowCount() - 1};
}

QString TZorvGridComprPJ::GetCelula(int ACol, int ARow)
{
    if (ARow == 0) {
        static const char *const titulos[] = {"Mês", "Código", "Descrição do rendimento", "Rendimento",
                                              "Imp. Retido"};
        return (ACol >= 0 && ACol < 5) ? QString::fromUtf8(titulos[ACol]) : QString();
    }
    // The title row shifts the data by one, so displayed row 1 is income 0. A row past the last
    // income, which can occur if incomes were removed before AtualizaLinhas ran, yields an empty
    // text.
    if (!comprovante_ || ARow - 1 >= comprovante_->QuantidadeRendimentosMensais())
        return QString();
    TRendimentoMensalPJ *linha = comprovante_->GetRendimentoMensal(ARow - 1);
    if (!linha)
        return QString();
    switch (ACol) {
    // A month outside 1 to 12 gives an empty text instead of an index beyond the table.
    case 0: return (linha->Mes >= 1 && linha->Mes <= 12) ? QLatin1String(MesesAbreviados[linha->Mes - 1]) : QString();
    case 1: return linha->GetCodigoRetencao();
    case 2: return linha->GetDescricao();
    case 3: return linha->Rendimento.GetTextoExibicao();
    case 4: return linha->Imposto.GetTextoExibicao();
    default: return QString();
    }
}

void TZorvGridComprPJ::SetCelula(int ACol, int ARow, const QString &texto)
{
    // Text for any column but the description is dropped, so month, code and amounts are
    // display-only here.
    if (ACol != 2 || !comprovante_ || ARow < 1 || ARow - 1 >= comprovante_->QuantidadeRendimentosMensais())
        return;
    if (TRendimentoMensalPJ *linha = comprovante_->GetRendimentoMensal(ARow - 1))
        linha->SetDescricao(texto);
}

void TZorvGridComprPJ::PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r)
{
    // The description keeps this look even when selected, while the other columns use it only when
    // they are not; the titles and selected cells elsewhere go to the base. Month and code are
    // centred, the description is left-aligned and the two amounts are right-aligned.
    if (ARow >= 1 && (ACol == 2 || !(estado & gdSelected))) {
        Qt::Alignment a = Qt::AlignRight;
        if (ACol == 2)
            a = Qt::AlignLeft;
        else if (ACol < 2)
            a = Qt::AlignHCenter;
        DesenhaColunaFixa(p, r, a, ARow, GetCelula(ACol, ARow));
        return;
    }
    TZorvCustomGrid::PintaCelula(p, ACol, ARow, estado, r);
}

void TZorvGridComprPJ::Redimensiona()
{
    if (ColCount() != 5)
        return;
    SetColWidths(0, 36);
    SetColWidths(1, 46);
    SetColWidths(3, 100);
    SetColWidths(4, 84);
    // The description takes the width the other four leave (the viewport
    // already leaves out a vertical scroll bar when the rows do not fit).
    const int outras = 36 + 46 + 100 + 84 + 5 * GridLineWidth();
    // With a viewport of 700 and one-pixel lines the others take 266 + 5 = 271, leaving 429 for
    // the description. It never drops below 320, so in a narrow viewport the columns exceed the
    // width and need horizontal scrolling.
    SetColWidths(2, std::max(320, viewport()->width() - outras));
}
