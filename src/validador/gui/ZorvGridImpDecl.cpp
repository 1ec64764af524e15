/*
 * Keeps the preview's texts in a fixed array and paints them through the grid base class. The two
 * free functions at the end bring in record texts by way of GravaLinha and SetCelula; PintaCelula
 * reads them back through GetCelula, which answers row 0 from the layout's titles instead of the
 * array. SetCelula does not repaint, so whoever writes cells calls update() afterwards, as both
 * free functions do.
 */
#include "validador/gui/ZorvGridImpDecl.h"

#include <QPainter>
#include <QPen>

#include "validador/LeiauteAntigo.h"

#include <QFontMetrics>

TZorvGridImpDecl::TZorvGridImpDecl(QWidget *parent) : TZorvCustomGrid(parent)
{
    SetReadOnly(true);
    SetColCount(Colunas);
    SetRowCount(20);
    SetFixedRows(1);
    SetFixedCols(0);
    SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing);
    SetScrollBars(ssBoth);
    LargurasProprias();
    SetCol(0);
    SetRow(1);
}

void TZorvGridImpDecl::LargurasProprias()
{
    // With any other column count the widths are left alone, since the table below describes the
    // 48-column layout only.
    if (ColCount() != Colunas)
        return;
    const int larguras[] = {50, 25, 86, 32, 37, 86, 180};
    for (int c = 0; c < 7; ++c)
        SetColWidths(c, larguras[c]);
}

void TZorvGridImpDecl::SizeChanged(int oldColCount, int oldRowCount)
{
    TZorvCustomGrid::SizeChanged(oldColCount, oldRowCount);
    LargurasProprias();
}

void TZorvGridImpDecl::AplicaLayoutAssistente()
{
    SetDefaultColWidth(80);
    const int larguras[] = {66, 31, 109, 38, 40, 101, 202};
    for (int c = 0; c < 7; ++c)
        SetColWidths(c, larguras[c]);
    // A column after the seventh widens where its title ("Pos. 103 a 117"),
    // drawn in bold, would be cut in the program's font.
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    // A title 90 pixels wide gives 90 + 6 = 96, while one of 60 keeps the default 80. The default
    // width must therefore be set before this loop.
    for (int c = 7; c < ColCount(); ++c)
        SetColWidths(c, qMax(DefaultColWidth(), medida.horizontalAdvance(GetCelula(c, 0)) + 2 * 3));
    SetDefaultRowHeight(14);
    SetOptions(Options() | goVertLine | goHorzLine);
}

QString TZorvGridImpDecl::GetCelula(int ACol, int ARow)
{
    // The limits are those of the array, not of the rows on show: row 20 can be stored although
    // the constructor asks for rows 0 to 19.
    if (ACol < 0 || ACol >= Colunas || ARow < 0 || ARow >= LinhasGuardadas)
        return QString();
    if (ARow == 0)
        return leiauteantigo::TituloColuna(ACol);
    return celulas_[size_t(ACol)][size_t(ARow)];
}

void TZorvGridImpDecl::SetCelula(int ACol, int ARow, const QString &texto)
{
    if (ACol < 0 || ACol >= Colunas || ARow < 0 || ARow >= LinhasGuardadas)
        return;
    celulas_[size_t(ACol)][size_t(ARow)] = texto;
}

void TZorvGridImpDecl::Limpa()
{
    for (auto &coluna : celulas_)
        for (int l = 1; l < LinhasGuardadas; ++l)
            coluna[size_t(l)].clear();
    update();
}

Qt::Alignment TZorvGridImpDecl::AlinhamentoColuna(int coluna)
{
    switch (coluna) {
    case 0:
    case 1:
    case 3:
    case 4:
        return Qt::AlignHCenter;
    case 2:
    case 5:
    case 6:
        return Qt::AlignLeft;
    default:
        return Qt::AlignRight;
    }
}

void TZorvGridImpDecl::PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r)
{
    const QString texto = GetCelula(ACol, ARow);
    if (ARow == 0)
        DesenhaTitulo(p, r, Qt::AlignHCenter, texto);
    else if (estado & gdSelected)
        DesenhaCelulaFocadaLinha(p, r, AlinhamentoColuna(ACol), ARow, texto);
    else
        DesenhaCelula(p, r, AlinhamentoColuna(ACol), ARow, texto);
    // The current cell stands out whether or not the grid has the cursor:
    // while it has, the cell is framed as every grid's is.
    if ((estado & gdFocused) && ARow > 0) {
        p.save();
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle's size, so the right and
        // bottom edges are drawn in to stay inside the cell.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.restore();
    }
}

namespace {

void GravaLinha(TZorvGridImpDecl &grade, int linha, const QStringList &textos)
{
    for (int c = 0; c < textos.size(); ++c)
        grade.SetCelula(c, linha, textos[c]);
}

} // namespace

void PreencheLinhaLeiauteAntigo(TZorvGridImpDecl &grade, int &linhaPrevia, const QString &linha,
                                const QString &anoPrevia)
{
    // The counter goes up before the write: 0 fills row 1, leaving the title row alone. Past row
    // 20 SetCelula drops the texts, yet the counter still advances.
    GravaLinha(grade, ++linhaPrevia, leiauteantigo::LinhaPrevia(linha, anoPrevia));
    grade.update();
}

void MostraPreviaLeiauteAntigo(TZorvGridImpDecl &grade, const leiauteantigo::TPrevia &previa)
{
    grade.Limpa();
    int linha = 0;
    // GravaLinha writes only the columns a record has, so the clearing above is what empties the
    // rest.
    for (const QStringList &textos : previa.Linhas)
        GravaLinha(grade, ++linha, textos);
    grade.update();
}
