#pragma once
// Does a window show what a clerk needs? Every control shown under a widget is
// checked as the window draws it: no layout squeezed it below its minimum
// size, it lies inside the window (or its scroll area can bring it there), no
// sibling drawn later covers it, and each grid shows all its rows and columns
// (totals line included) or has the scroll bar that reaches them; each value
// shows whole (a field's longest value, a list box's longest choice, a tree's
// or list's row as its item draws it, wrapped where the view wraps); a wizard
// is checked page by page. The answer is
// one line per fault, empty when the window is fine; any folder's tests call
// it on their windows, wizards and dialogs.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/Uxdbigrd.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/grid/gui/Grids.h"

namespace verificatela {

namespace detalhe {

inline QString Nome(const QWidget *w)
{
    QString nome = w->objectName();
    if (nome.isEmpty()) {
        if (auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
            nome = QLatin1Char('"') + l->text().left(40) + QLatin1Char('"');
        else if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
            nome = QLatin1Char('"') + b->text().left(40) + QLatin1Char('"');
        else if (auto *g = qobject_cast<const QGroupBox *>(w))
            nome = QLatin1Char('"') + g->title() + QLatin1Char('"');
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + nome;
}

// The parts a control draws itself with (a combo's list, a scroll area's bars
// and viewport, a grid's in-place editor) are the control's business.
inline bool ParteDeControle(const QWidget *w, const QWidget *raiz)
{
    for (const QWidget *p = w->parentWidget(); p && p != raiz->parentWidget(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const TCustomGrid *>(p)
            || qobject_cast<const QLineEdit *>(p) || qobject_cast<const QTextEdit *>(p)
            || qobject_cast<const QPlainTextEdit *>(p) || qobject_cast<const QTabBar *>(p))
            return true;
        if (p == raiz)
            break;
    }
    if (auto *pai = w->parentWidget()) {
        // A scroll area's own bars, corner and viewport.
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(pai->parentWidget()); area && pai != area->viewport()
            && !qobject_cast<const QScrollArea *>(area))
            return true;
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(pai);
            area && (w == area->viewport() || qobject_cast<const QScrollBar *>(w)))
            return true;
        if (qobject_cast<const QScrollBar *>(w))
            return true;
    }
    return false;
}

// A part the screen folds away on purpose (a maximum size of nothing, as the
// exempt months of a code without exempt income) is not shown.
inline bool Recolhido(const QWidget *w, const QWidget *raiz)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (p->maximumWidth() == 0 || p->maximumHeight() == 0)
            return true;
        if (p == raiz)
            break;
    }
    return false;
}

inline bool Controle(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().trimmed().isEmpty() || !l->pixmap().isNull();
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const TCustomGrid *>(w)
           || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const QGroupBox *>(w) || qobject_cast<const QTabBar *>(w)
           || w->focusPolicy() != Qt::NoFocus;
}

// The least size a layout may give the widget (what a layout itself honours:
// the size hint where the policy may not shrink, the minimum hint where it may,
// an explicit minimum above both).
inline QSize Minimo(const QWidget *w)
{
    const QSize dica = w->sizeHint();
    const QSize minDica = w->minimumSizeHint();
    const QSizePolicy politica = w->sizePolicy();
    QSize s(0, 0);
    if (politica.horizontalPolicy() != QSizePolicy::Ignored)
        s.setWidth(politica.horizontalPolicy() & QSizePolicy::ShrinkFlag ? minDica.width()
                                                                         : qMax(dica.width(), minDica.width()));
    if (politica.verticalPolicy() != QSizePolicy::Ignored)
        s.setHeight(politica.verticalPolicy() & QSizePolicy::ShrinkFlag ? minDica.height()
                                                                        : qMax(dica.height(), minDica.height()));
    if (w->hasHeightForWidth())
        s.setHeight(qMin(s.height(), w->heightForWidth(w->width())));
    s = s.boundedTo(w->maximumSize());
    if (w->minimumWidth() > 0)
        s.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0)
        s.setHeight(w->minimumHeight());
    return s.expandedTo(QSize(0, 0));
}

// Where the widget can be seen in its window: its rectangle clipped by every
// ancestor, a scroll area answering for the part that scrolling reaches.
inline void Alcance(const QWidget *w, QStringList &falhas, bool deLado)
{
    const QWidget *janela = w->window();
    QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
    const QRect inteiro = r;
    bool rolou = false;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect area(p->mapTo(janela, QPoint(0, 0)), p->size());
        auto *rolagem = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (rolagem && p == rolagem->viewport() && !qobject_cast<const QScrollArea *>(rolagem)) {
            // A grid's own editor or a list's row widget: the view answers.
            r = r.intersected(area);
            continue;
        }
        if (rolagem && p == rolagem->viewport()) {
            const bool faltaH = r.left() < area.left() || r.right() > area.right();
            const bool faltaV = r.top() < area.top() || r.bottom() > area.bottom();
            const QScrollBar *h = rolagem->horizontalScrollBar();
            const QScrollBar *v = rolagem->verticalScrollBar();
            // Where a page must not scroll sideways (a clerk reads a line of
            // fields and a grid's columns without scrolling back and forth),
            // a control beyond the edge is a fault even when a bar reaches it.
            if (faltaH && (!deLado || !(h->isVisible() && h->maximum() > 0)))
                falhas << Nome(w) + QStringLiteral(": além da borda da vista%1 (%2 a %3 de %4)")
                                        .arg(deLado ? QStringLiteral(" e a área de rolagem não rola")
                                                    : QStringLiteral(", a página rola de lado"))
                                        .arg(r.left() - area.left())
                                        .arg(r.right() - area.left())
                                        .arg(area.width());
            if (faltaV && !(v->isVisible() && v->maximum() > 0))
                falhas << Nome(w) + QStringLiteral(": cortado na altura e a área de rolagem não rola");
            // From here on the scroll area itself must be seen.
            rolou = true;
            r = area;
            continue;
        }
        r = r.intersected(area);
        if (r.isEmpty() || p == janela)
            break;
    }
    r = r.intersected(janela->rect());
    if (r.isEmpty())
        falhas << Nome(w) + QStringLiteral(": fora da área visível da janela");
    else if (!rolou && r != inteiro)
        falhas << Nome(w) + QStringLiteral(": só em parte na área visível (%1x%2 de %3x%4)")
                                .arg(r.width())
                                .arg(r.height())
                                .arg(inteiro.width())
                                .arg(inteiro.height());
}

inline void Grade(const QWidget *w, QStringList &falhas)
{
    auto *area = qobject_cast<const QAbstractScrollArea *>(w);
    if (!area)
        return;
    int altura = 0;
    int largura = 0;
    if (auto *grade = qobject_cast<const TCustomGrid *>(w)) {
        auto *g = const_cast<TCustomGrid *>(grade);
        for (int i = 0; i < g->RowCount(); ++i)
            altura += g->RowHeights(i) + g->GridLineWidth();
        for (int i = 0; i < g->ColCount(); ++i)
            largura += g->ColWidths(i) + g->GridLineWidth();
    } else {
        // Item views put their bars up by themselves.
        return;
    }
    const QSize vista = area->viewport()->size();
    const QScrollBar *h = area->horizontalScrollBar();
    const QScrollBar *v = area->verticalScrollBar();
    // One pixel of the closing grid line may fall outside.
    if (altura - 1 > vista.height() && !(v->isVisible() && v->maximum() > v->minimum()))
        falhas << Nome(w) + QStringLiteral(": linhas cortadas (%1 de %2 pixels) sem barra de rolagem")
                                .arg(vista.height())
                                .arg(altura);
    if (largura - 1 > vista.width() && !(h->isVisible() && h->maximum() > h->minimum()))
        falhas << Nome(w) + QStringLiteral(": colunas cortadas (%1 de %2 pixels) sem barra de rolagem")
                                .arg(vista.width())
                                .arg(largura);
}

// The longest text a field may have to show: what the field says of itself
// (property "TextoMaisLongo"), else, for the program's amount fields
// (property "TipoDeDado" 1), an amount of 15 digits with its separators.
inline QString TextoMaisLongo(const QLineEdit *e)
{
    const QString dito = e->property("TextoMaisLongo").toString();
    if (!dito.isEmpty())
        return dito;
    if (e->property("TipoDeDado").toInt() == 1)
        return QStringLiteral("9.999.999.999.999,99");
    return {};
}

// The part of `w` a clerk sees where it stands, in its own coordinates: its
// rectangle clipped by every ancestor up to its window, a scroll area's
// viewport included (what lies beyond the viewport's edge is not seen).
inline QRect Visivel(const QWidget *w)
{
    const QWidget *janela = w->window();
    const QPoint origem = w->mapTo(janela, QPoint(0, 0));
    QRect r(origem, w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        r = r.intersected(QRect(p->mapTo(janela, QPoint(0, 0)), p->size()));
        if (p == janela)
            break;
    }
    return r.translated(-origem);
}

// A text drawn from `esquerda` to `direita` (in its widget's coordinates) is
// seen whole: the widget is out of sight sideways (scrolling brings it
// whole), or the part of it seen holds the text.
inline bool VistoInteiro(const QRect &visivel, int esquerda, int direita)
{
    if (visivel.isEmpty())
        return true;
    return esquerda >= visivel.left() && direita <= visivel.right();
}

// A text field shows the longest value it can hold whole, and the value it
// shows now (a field with the caret scrolls its text, so it is left alone;
// a free text longer than its field shows its start),
// in the part of it the clerk sees: a field cut by the edge of its page's
// view shows a cut value ("2" of 2.400,00) although the field is wide enough.
inline void Texto(const QWidget *w, QStringList &falhas, bool naBorda)
{
    auto *e = qobject_cast<const QLineEdit *>(w);
    if (!e || e->hasFocus() || qobject_cast<const QComboBox *>(e->parentWidget())
        || qobject_cast<const QAbstractSpinBox *>(e->parentWidget()))
        return;
    QStyleOptionFrame opcao;
    opcao.initFrom(e);
    opcao.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e) : 0;
    opcao.midLineWidth = 0;
    opcao.state |= QStyle::State_Sunken;
    // Where QLineEdit draws its text: inside the frame and the text margins,
    // two pixels in from each side.
    const QRect conteudo =
        e->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, e).marginsRemoved(e->textMargins());
    const int largura = conteudo.width() - 2 * 2;
    // A number's field (an amount, digits) holds its value at the least width
    // a layout may give it, not only in the room a roomy page leaves it now.
    const int tipo = e->property("TipoDeDado").toInt();
    const int menor = tipo == 1 || tipo == 2 ? largura - (e->width() - Minimo(e).width()) : largura;
    const QRect visivel = Visivel(e);
    const Qt::Alignment alinhamento = QStyle::visualAlignment(e->layoutDirection(), e->alignment());
    for (const QString &texto : {TextoMaisLongo(e), e->displayText()}) {
        // A free text (a name, a street: no longest text of its own) may be
        // longer than its field and scroll under the caret while typed; once
        // left it shows its start, where the clerk reads it from.
        // A text that reads as an amount is no free text, whatever the
        // field says of itself: an amount shown in part misleads.
        static const QRegularExpression quantia(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
        const bool livre = TextoMaisLongo(e).isEmpty() && e->inputMask().isEmpty() && texto == e->displayText() &&
                           !quantia.match(texto).hasMatch();
        const int precisa = e->fontMetrics().horizontalAdvance(texto);
        // Where the text is drawn when it fits.
        const int esquerda = alinhamento & Qt::AlignRight     ? conteudo.right() - 2 - precisa + 1
                             : alinhamento & Qt::AlignHCenter ? conteudo.center().x() - precisa / 2
                                                              : conteudo.left() + 2;
        if (naBorda && !texto.isEmpty() && precisa <= largura && !VistoInteiro(visivel, esquerda, esquerda + precisa - 1))
            falhas << Nome(w) + QStringLiteral(": \"%1\" cortado pela borda da vista (%2 de %3 pixels à vista)")
                                    .arg(texto)
                                    .arg(qMax(0, qMin(visivel.right(), esquerda + precisa - 1) - qMax(visivel.left(), esquerda) + 1))
                                    .arg(precisa);
        if (!texto.isEmpty() && precisa > largura && livre) {
            // Where the text starts as the field draws it now: the caret's
            // place less the width of the text before the caret.
            const_cast<QLineEdit *>(e)->grab();
            const QRect cursor = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const int inicio = cursor.left() - e->fontMetrics().horizontalAdvance(texto.left(e->cursorPosition()));
            if (inicio < conteudo.left() - 4)
                falhas << Nome(w) + QStringLiteral(": \"%1\" mostra só o fim (o início %2 pixels antes da borda)")
                                        .arg(texto)
                                        .arg(conteudo.left() - inicio);
        } else if (!texto.isEmpty() && precisa > largura)
            falhas << Nome(w) + QStringLiteral(": \"%1\" não cabe (%2 de %3 pixels)").arg(texto).arg(largura).arg(precisa);
        else if (!texto.isEmpty() && precisa > menor)
            falhas << Nome(w) + QStringLiteral(": \"%1\" não cabe na largura mínima do campo (%2 de %3 pixels)")
                                    .arg(texto)
                                    .arg(menor)
                                    .arg(precisa);
    }
}

// Each cell of a text grid (titles, values, totals) shows its text whole in
// its column, in bold as the focused cell and the titles are drawn (a text
// of several lines, line by line), and in the part of the grid the clerk
// sees: a column cut by the edge of the page's view cuts its values.
inline void Celulas(const QWidget *w, QStringList &falhas, bool naBorda)
{
    auto *grade = qobject_cast<const TStringGrid *>(w);
    if (!grade)
        return;
    auto *g = const_cast<TStringGrid *>(grade);
    QFont negrito = g->font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    const QRect vista = Visivel(g->viewport());
    QList<int> linhasBaixas;
    for (int c = 0; c < g->ColCount(); ++c) {
        const int largura = g->ColWidths(c);
        if (largura <= 0)
            continue;
        for (int l = 0; l < g->RowCount(); ++l) {
            if (g->RowHeights(l) <= 0)
                continue;
            const QStringList linhas = g->Cells(c, l).split(QLatin1Char('\r'));
            // A row lower than its text and a pixel above and below it
            // cuts its foot (a comma reads as a point) or squeezes the rows
            // together: the monthly amounts read as one block.
            if (!g->Cells(c, l).trimmed().isEmpty() && g->RowHeights(l) < int(linhas.size()) * medida.height() + 2
                && !linhasBaixas.contains(l) && (linhasBaixas << l, true))
                falhas << Nome(w) + QStringLiteral(": linha %1 com %2 pixels de altura corta o texto \"%3\" (%4)")
                                        .arg(l)
                                        .arg(g->RowHeights(l))
                                        .arg(g->Cells(c, l).simplified())
                                        .arg(int(linhas.size()) * medida.height() + 2);
            for (const QString &linha : linhas) {
                const QString texto = linha.trimmed();
                if (texto.isEmpty())
                    continue;
                const int precisa = medida.horizontalAdvance(texto) + 2 * 3;
                if (precisa > largura)
                    falhas << Nome(w) + QStringLiteral(": \"%1\" (coluna %2, linha %3) não cabe (%4 de %5 pixels)")
                                            .arg(texto)
                                            .arg(c)
                                            .arg(l)
                                            .arg(largura)
                                            .arg(precisa);
            }
        }
    }
    // The columns the grid shows from its left: each whole in the part of
    // the grid the clerk sees, or wholly beyond it (a scroll bar reaches it).
    // A grid that scrolls sideways by its own bar shows its columns in turn.
    const QScrollBar *barra = g->horizontalScrollBar();
    if (barra->isVisible() && barra->maximum() > barra->minimum())
        return;
    int borda = 0;
    for (int c = 0; c < g->ColCount(); ++c) {
        if (c >= g->FixedCols() && c < g->LeftCol())
            continue;
        const int largura = g->ColWidths(c);
        if (largura <= 0)
            continue;
        const int fim = borda + largura - 1;
        if (naBorda && borda <= vista.right() && fim > vista.right() && !vista.isEmpty()) {
            bool temTexto = false;
            for (int l = 0; l < g->RowCount() && !temTexto; ++l)
                temTexto = !g->Cells(c, l).trimmed().isEmpty();
            if (temTexto)
                falhas << Nome(w) + QStringLiteral(": coluna %1 (\"%2\") cortada pela borda da vista (%3 de %4 pixels à vista)")
                                        .arg(c)
                                        .arg(g->Cells(c, 0).simplified())
                                        .arg(vista.right() - borda + 1)
                                        .arg(largura);
        }
        borda += largura + g->GridLineWidth();
    }
}

// A data grid's column titles show whole in their columns, as the titles
// are drawn (in the title font, a title of several lines line by line): a
// title cut to "Valor pago n..." leaves the clerk guessing what the column is.
// Where a page may not scroll sideways (`deLado` off), a list the clerk only
// reads does not either: a column beyond the list's edge shows half its
// title. (A grid typed into follows its focused cell.)
inline void TitulosDeDados(const QWidget *w, QStringList &falhas, bool deLado)
{
    auto *grade = const_cast<TuxCustomDBGrid *>(qobject_cast<const TuxCustomDBGrid *>(w));
    if (!grade || !grade->HasOption(dgTitles))
        return;
    int total = 0;
    for (int c = 0; c < grade->ColCount(); ++c)
        total += grade->ColWidths(c) + grade->GridLineWidth();
    if (!deLado && !grade->HasOption(dgEditing) && total - 1 > grade->viewport()->width())
        falhas << Nome(w) + QStringLiteral(": as colunas (%1 pixels) passam da largura da lista (%2) e rolam de lado")
                                .arg(total)
                                .arg(grade->viewport()->width());
    const QFontMetrics medida(grade->TitleFont());
    for (int c = grade->IndicatorColCount(); c < grade->ColCount(); ++c) {
        const int largura = grade->ColWidths(c);
        if (largura <= 0)
            continue;
        QString titulo = grade->ColumnTitle(grade->DataColOf(c));
        if (titulo.isEmpty())
            titulo = grade->Selected()->value(grade->DataColOf(c)).section(QLatin1Char('\t'), 2, 2);
        for (const QString &linha : titulo.split(QLatin1Char('~'))) {
            const int precisa = medida.horizontalAdvance(linha.trimmed()) + 4;
            if (!linha.trimmed().isEmpty() && precisa > largura)
                falhas << Nome(w) + QStringLiteral(": título \"%1\" da coluna %2 não cabe (%3 de %4 pixels)")
                                        .arg(linha.trimmed())
                                        .arg(c)
                                        .arg(largura)
                                        .arg(precisa);
        }
    }
}

// A data grid shows each value of its records whole in its column, as the
// current row draws it (in bold): on one line, or wrapped over the row's
// height where the grid wraps. A description cut to "0422-Royalties e…"
// leaves the clerk reading it in a tip, one row at a time.
inline void CelulasDeDados(const QWidget *w, QStringList &falhas)
{
    auto *grade = const_cast<TuxDBGrid *>(qobject_cast<const TuxDBGrid *>(w));
    if (!grade || !grade->DataSource() || !grade->DataSource()->DataSet())
        return;
    TDataSet *dados = grade->DataSource()->DataSet();
    if (!dados->Active())
        return;
    QFont negrito = grade->font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    // The text's room in its cell: two pixels each side, two above and one
    // below.
    const int altura = grade->RowHeights(grade->FixedRows()) - 3;
    const int colunas = grade->ColCount() - grade->IndicatorColCount();
    // A row shows whole between the titles and the totals line (drawn a
    // line high): a row higher than that room is cut at its foot.
    const int totais = grade->HasOption(dgShowFooter) ? QFontMetrics(grade->font()).height() + 3 : 0;
    if (dados->RecordCount() > 0
        && grade->RowHeights(0) + grade->RowHeights(grade->FixedRows()) + totais > grade->viewport()->height())
        falhas << Nome(w) + QStringLiteral(": uma linha (%1 pixels) não cabe na altura da grade (%2 de %3 pixels)")
                                .arg(grade->RowHeights(grade->FixedRows()))
                                .arg(grade->viewport()->height())
                                .arg(grade->RowHeights(0) + grade->RowHeights(grade->FixedRows()) + totais);
    for (int r = 1; r <= dados->RecordCount(); ++r)
        dados->ReadRecord(r, [&] {
            for (int c = 0; c < colunas; ++c) {
                const int largura = grade->ColWidths(c + grade->IndicatorColCount()) - 4;
                const QString texto = grade->ExportCellText(c);
                if (texto.trimmed().isEmpty() || largura <= 0 || medida.horizontalAdvance(texto) <= largura)
                    continue;
                const QRect precisa =
                    medida.boundingRect(QRect(0, 0, largura, 100000), Qt::TextWordWrap | Qt::TextWrapAnywhere, texto);
                if (!grade->HasOption(dgWordWrap) || precisa.width() > largura || precisa.height() > altura)
                    falhas << Nome(w) + QStringLiteral(": \"%1\" (coluna %2, registro %3) cortado (%4x%5 de %6x%7 pixels)")
                                            .arg(texto)
                                            .arg(c)
                                            .arg(r)
                                            .arg(largura)
                                            .arg(altura)
                                            .arg(grade->HasOption(dgWordWrap) ? precisa.width()
                                                                              : medida.horizontalAdvance(texto))
                                            .arg(grade->HasOption(dgWordWrap) ? precisa.height() : medida.height());
            }
        });
}

// A list box shows its choice whole, and any other choice of its list once
// chosen: the longest decides (a relation "03 - Cônjuge/Companheiro(a)" cut
// to "03 - Cônjuge/Companheir" in a box sized for the shorter ones). A box
// typed into shows them in its text field.
inline void Escolhas(const QWidget *w, QStringList &falhas)
{
    auto *lista = qobject_cast<const QComboBox *>(w);
    if (!lista)
        return;
    QString maisLonga = lista->currentText();
    for (int i = 0; i < lista->count(); ++i)
        if (lista->fontMetrics().horizontalAdvance(lista->itemText(i)) > lista->fontMetrics().horizontalAdvance(maisLonga))
            maisLonga = lista->itemText(i);
    if (maisLonga.isEmpty())
        return;
    int largura = 0;
    if (const QLineEdit *campo = lista->lineEdit()) {
        QStyleOptionFrame opcao;
        opcao.initFrom(campo);
        const QRect conteudo = campo->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, campo)
                                   .marginsRemoved(campo->textMargins());
        largura = conteudo.width() - 2 * 2;
    } else {
        QStyleOptionComboBox opcao;
        opcao.initFrom(lista);
        opcao.editable = false;
        largura = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, lista).width() + 2;
    }
    const int precisa = lista->fontMetrics().horizontalAdvance(maisLonga);
    if (largura < precisa)
        falhas << Nome(w) + QStringLiteral(": \"%1\" cortado (%2 de %3 pixels)").arg(maisLonga).arg(largura).arg(precisa);
}

// A list or tree shows each of its rows' texts whole, as its items draw
// them (a group's label in bold, say): on one line, or wrapped on as many as
// its row is high where the view wraps. A label ending in "…" leaves the clerk
// guessing where it leads.
inline void Itens(const QWidget *w, QStringList &falhas)
{
    auto *vista = qobject_cast<const QAbstractItemView *>(w);
    if (!vista || !vista->model() || !vista->itemDelegate())
        return;
    const auto *arvore = qobject_cast<const QTreeView *>(vista);
    QList<QModelIndex> pendentes{vista->rootIndex()};
    while (!pendentes.isEmpty()) {
        const QModelIndex pai = pendentes.takeFirst();
        for (int l = 0; l < vista->model()->rowCount(pai); ++l) {
            if (arvore && arvore->isRowHidden(l, pai))
                continue;
            const QModelIndex indice = vista->model()->index(l, 0, pai);
            if (arvore && arvore->isExpanded(indice))
                pendentes << indice;
            const QString texto = indice.data(Qt::DisplayRole).toString();
            const QRect onde = vista->visualRect(indice);
            if (texto.isEmpty() || onde.isEmpty())
                continue;
            QStyleOptionViewItem opcao;
            opcao.initFrom(vista);
            opcao.font = vista->font();
            opcao.fontMetrics = QFontMetrics(vista->font());
            opcao.decorationSize = vista->iconSize().isValid()
                                       ? vista->iconSize()
                                       : QSize(vista->style()->pixelMetric(QStyle::PM_SmallIconSize),
                                               vista->style()->pixelMetric(QStyle::PM_SmallIconSize));
            opcao.rect = onde;
            if (arvore ? arvore->wordWrap() : false)
                opcao.features |= QStyleOptionViewItem::WrapText;
            const QSize precisa = vista->itemDelegateForIndex(indice)->sizeHint(opcao, indice);
            if (precisa.width() > onde.width() + 1 || precisa.height() > onde.height() + 1)
                falhas << Nome(w) + QStringLiteral(": \"%1\" cortado (%2x%3 de %4x%5 pixels)")
                                        .arg(texto)
                                        .arg(onde.width())
                                        .arg(onde.height())
                                        .arg(precisa.width())
                                        .arg(precisa.height());
        }
    }
}

} // namespace detalhe

// The faults of what is shown under `raiz` (the window itself, a page, a
// dialog), one line each. `deLado`: a scroll area may scroll sideways to a
// control (on the smallest screen); where it may not, a control beyond the
// edge of its view is a fault. `naBorda`: a value or a grid's column cut by
// the edge of its page's view is a fault.
inline QStringList VerificaTela(QWidget *raiz, bool deLado = true, bool naBorda = true)
{
    using namespace detalhe;
    QApplication::processEvents();
    QStringList falhas;
    QList<QWidget *> todos = raiz->findChildren<QWidget *>();
    todos.prepend(raiz);
    for (QWidget *w : todos) {
        if (!w->isVisible() || w->isWindow() != (w == raiz && raiz->isWindow()) || ParteDeControle(w, raiz)
            || Recolhido(w, raiz))
            continue;
        if (w != raiz && w->window() != raiz->window())
            continue;
        // Covered by a sibling drawn after it.
        if (QWidget *pai = w->parentWidget(); pai && w != raiz) {
            const QObjectList &irmaos = pai->children();
            for (qsizetype i = irmaos.indexOf(w) + 1; i < irmaos.size(); ++i) {
                auto *irmao = qobject_cast<QWidget *>(irmaos.at(i));
                if (!irmao || !irmao->isVisible() || irmao->isWindow() || ParteDeControle(irmao, raiz))
                    continue;
                const QRect comum = w->geometry().intersected(irmao->geometry());
                if (comum.width() > 2 && comum.height() > 2)
                    falhas << Nome(w) + QStringLiteral(": coberto por ") + Nome(irmao);
            }
        }
        if (!Controle(w) && !qobject_cast<QGroupBox *>(w))
            continue;
        const QSize minimo = Minimo(w);
        if (w->width() + 1 < minimo.width() || w->height() + 1 < minimo.height())
            falhas << Nome(w) + QStringLiteral(": espremido em %1x%2, precisa de %3x%4")
                                    .arg(w->width())
                                    .arg(w->height())
                                    .arg(minimo.width())
                                    .arg(minimo.height());
        Escolhas(w, falhas);
        if (w != raiz)
            Alcance(w, falhas, deLado);
        Grade(w, falhas);
        Itens(w, falhas);
        Texto(w, falhas, naBorda);
        Celulas(w, falhas, naBorda);
        CelulasDeDados(w, falhas);
        TitulosDeDados(w, falhas, deLado);
    }
    falhas.removeDuplicates();
    return falhas;
}

// A list whose columns all show whole: each column's title and each value of
// its rows (in bold, as the chosen row is drawn) fit the column, but for the
// fields named in `livres` (a long free text trails off: only its title
// counts), and the columns lie side by side inside the view, so that nothing
// is reached by scrolling sideways.
inline QStringList ColunasInteiras(TuxCustomDBGrid *grade, const QStringList &livres = {})
{
    QApplication::processEvents();
    QStringList falhas;
    const QString nomeGrade = detalhe::Nome(grade);
    const QStringList &linhas = *grade->Selected();
    const int primeira = grade->ColCount() - int(linhas.size());
    if (primeira < 0 || !grade->DataSource() || !grade->DataSource()->DataSet())
        return {nomeGrade + QStringLiteral(": sem colunas")};
    TDataSet *dados = grade->DataSource()->DataSet();
    QFont negrito = grade->font();
    negrito.setBold(true);
    const QFontMetrics valor(negrito);
    const QFontMetrics titulo(grade->TitleFont());
    int total = 0;
    for (int c = 0; c < grade->ColCount(); ++c)
        total += grade->ColWidths(c) + grade->GridLineWidth();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QStringList partes = linhas.at(i).split(QLatin1Char('\t'));
        const QString campo = partes.value(0);
        const int largura = grade->ColWidths(primeira + int(i));
        const auto cabe = [&](const QString &texto, const QFontMetrics &medida, const char *oQue) {
            if (medida.horizontalAdvance(texto) + 4 > largura)
                falhas << nomeGrade + QStringLiteral(": %1 \"%2\" da coluna %3 não cabe (%4 de %5 pixels)")
                                          .arg(QString::fromLatin1(oQue), texto, campo)
                                          .arg(largura)
                                          .arg(medida.horizontalAdvance(texto) + 4);
        };
        cabe(partes.value(2), titulo, "o título");
        if (livres.contains(campo))
            continue;
        for (dados->First(); !dados->Eof(); dados->Next())
            if (TField *f = dados->FindField(campo))
                cabe(f->DisplayText(), valor, "o valor");
    }
    dados->First();
    const QScrollBar *barra = grade->horizontalScrollBar();
    if (total - 1 > grade->viewport()->width() || (barra->isVisible() && barra->maximum() > barra->minimum()))
        falhas << nomeGrade + QStringLiteral(": as colunas (%1 pixels) passam da largura da lista (%2) e rolam de lado")
                                  .arg(total)
                                  .arg(grade->viewport()->width());
    return falhas;
}

// The screen a clerk has: 1366x768 less a title bar.
inline const QRect kTela1366(0, 0, 1366, 738);

// A window (dialog, wizard) lies whole inside the screen's area `tela`,
// frame included.
inline QStringList CabeNaTela(QWidget *janela, const QRect &tela = kTela1366)
{
    const QRect quadro = janela->frameGeometry();
    if (quadro.width() > tela.width() || quadro.height() > tela.height())
        return {detalhe::Nome(janela)
                + QStringLiteral(": maior que a tela (%1x%2 em %3x%4)")
                      .arg(quadro.width())
                      .arg(quadro.height())
                      .arg(tela.width())
                      .arg(tela.height())};
    if (!tela.contains(quadro))
        return {detalhe::Nome(janela)
                + QStringLiteral(": fora da tela (%1x%2 em %3,%4 numa tela %5x%6)")
                      .arg(quadro.width())
                      .arg(quadro.height())
                      .arg(quadro.x())
                      .arg(quadro.y())
                      .arg(tela.width())
                      .arg(tela.height())};
    return {};
}

// The letter a text answers to with Alt (its "&" letter; "&&" is a plain
// ampersand), or none.
inline QChar Acelerador(const QString &texto)
{
    for (int i = 0; i + 1 < texto.size(); ++i) {
        if (texto.at(i) != u'&')
            continue;
        if (texto.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return texto.at(i + 1).toUpper();
    }
    return QChar();
}

// Each control shown in a window that answers Alt plus a letter (buttons,
// greyed ones too; group boxes; labels that lead to a field) with its
// letter; `cada` gets the letter and the control's name and text.
template <class Cada>
void CadaLetra(QWidget *janela, Cada cada)
{
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QString texto;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texto = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texto = g->title();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            texto = l->text();
        if (const QChar c = Acelerador(texto); !c.isNull())
            cada(c, detalhe::Nome(w) + QStringLiteral(" (") + texto + QLatin1Char(')'));
    }
}

// The letters a window answers to with Alt, each with the control it names.
inline QMap<QChar, QString> LetrasDaJanela(QWidget *janela)
{
    QMap<QChar, QString> donos;
    CadaLetra(janela, [&](QChar c, const QString &nome) { donos.insert(c, nome); });
    return donos;
}

// The letters of a window that answer Alt plus the letter: each belongs to one
// control shown. One line per letter taken twice.
inline QStringList LetrasRepetidas(QWidget *janela)
{
    QMap<QChar, QString> donos;
    QStringList falhas;
    CadaLetra(janela, [&](QChar c, const QString &nome) {
        if (donos.contains(c))
            falhas << QStringLiteral("Alt+%1 em %2 e %3").arg(c).arg(donos.value(c), nome);
        else
            donos.insert(c, nome);
    });
    return falhas;
}

// The faults of every page of a wizard of either form (anything with
// Pagina(n) and TrocaPagina(n), pages numbered from 1), each line prefixed
// with its page; `aoMostrar` runs on each page shown (a picture, say).
template <class Assistente, class AoMostrar>
QStringList VerificaPaginasAssistente(Assistente *assistente, AoMostrar aoMostrar, const QRect &tela = kTela1366)
{
    QStringList falhas = CabeNaTela(assistente, tela);
    for (int n = 1; assistente->Pagina(n); ++n) {
        assistente->TrocaPagina(n);
        QApplication::processEvents();
        aoMostrar(n);
        for (const QString &f : VerificaTela(assistente) + LetrasRepetidas(assistente))
            falhas << QStringLiteral("página %1: ").arg(n) + f;
    }
    return falhas;
}

} // namespace verificatela
