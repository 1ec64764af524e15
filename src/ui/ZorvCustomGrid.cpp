#include "ui/ZorvCustomGrid.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "ui/ZorvEdit.h"
#include "model/Erros.h"
#include "model/Monetario.h"
#include "platform/ui/gui/FocusGuard.h"

namespace {

bool EhTotais(const QString &texto)
{
    return texto.trimmed().toUpper() == QLatin1String("TOTAIS");
}

QFont FonteNegrito(const QFont &base)
{
    QFont f(base);
    f.setBold(true);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------
// In-place editors
// ---------------------------------------------------------------------------

TZorvCustomInplaceEdit::TZorvCustomInplaceEdit(TZorvCustomGrid *grid) : TInplaceEdit(grid)
{
    // The grid stores the text only when the editor closes, never while typing.
    disconnect(this, &QLineEdit::textEdited, nullptr, nullptr);
    if (grid->Monetario())
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Refused on the way out, the editor is hidden: the grid itself takes
    // the focus back, now, from within the check (while it runs no other
    // check does), so that the keys typed after the refusal reach the grid
    // and never the field the focus was going to.
    FocusGuard::instance().watch(this, [grid](QWidget *agora) {
        // Back into the grid (the editor closing) is no exit from it.
        if (agora && (agora == grid || grid->isAncestorOf(agora)))
            return true;
        if (grid->Sai())
            return true;
        if (grid->isVisible()) {
            grid->activateWindow(); // after the message box, its window again
            grid->setFocus(Qt::OtherFocusReason);
        }
        return false;
    });
}

TZorvCustomGrid *TZorvCustomInplaceEdit::Grade() const
{
    return static_cast<TZorvCustomGrid *>(Grid());
}

void TZorvCustomInplaceEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Return || key == Qt::Key_Tab) {
        Grade()->KeyDown(key, shift);
        if (key == 0)
            return;
    }
    TInplaceEdit::KeyDown(key, shift);
}

TZorvInplaceEditMonetario::TZorvInplaceEditMonetario(TZorvCustomGrid *grid) : TZorvCustomInplaceEdit(grid)
{
    setAcceptDrops(true);
}

void TZorvInplaceEditMonetario::KeyPress(QChar &key)
{
    const ushort c = key.unicode();
    if (c < 32) {
        TZorvCustomInplaceEdit::KeyPress(key);
        return;
    }
    if (!Grade()->PodeModificar()) {
        key = QChar();
        return;
    }
    const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    const int tamanho = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    const int digitos = Grade()->DigitosInteiros();
    bool avanca = false;
    const auto r = FiltroMonetario::Filtra(text(), inicio, tamanho, key, digitos, digitos == 3 ? 1 : 2, avanca);
    if (r == FiltroMonetario::Recusa) {
        key = QChar();
        return;
    }
    // The character goes in here, so that the platform editor does not store
    // the text half typed.
    insert(r == FiltroMonetario::AceitaSeparador ? QStringLiteral(",") : QString(key));
    setModified(true);
    key = QChar();
    if (avanca) {
        // The cell is full: it goes on as Tab does, within the key that
        // filled it, so that the next key typed is the next cell's.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &tab);
    }
}

void TZorvInplaceEditMonetario::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        ArrastaMonetario(this, text());
        return;
    }
    TZorvCustomInplaceEdit::mousePressEvent(event);
}

void TZorvInplaceEditMonetario::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(MimeMonetario()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TZorvInplaceEditMonetario::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(MimeMonetario()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TZorvInplaceEditMonetario::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(MimeMonetario())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    try {
        TDragMonetario arrasto(QString::fromUtf8(event->mimeData()->data(MimeMonetario())));
        setText(arrasto.Monetario()->GetTexto());
        setModified(true);
    } catch (const TErro &erro) {
        erro.Exibe();
    }
}

// ---------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------

QColor TZorvCustomGrid::CorTitulo() { return QColor(0x63, 0x8F, 0xC0); }
QColor TZorvCustomGrid::CorTotal() { return QColor(0x97, 0x9F, 0xA2); }
QColor TZorvCustomGrid::CorLinhaImpar() { return QColor(0xDC, 0xE5, 0xEC); }
QColor TZorvCustomGrid::CorLinhaPar() { return QColor(0xD1, 0xDC, 0xE2); }
QColor TZorvCustomGrid::CorSeparador() { return QColor(0xB9, 0xD0, 0xDE); }

TZorvCustomGrid::TZorvCustomGrid(QWidget *parent) : TStringGrid(parent)
{
    SetDefaultDrawing(false);
    SetOptions(goVertLine | goEditing | goTabs);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    FocusGuard::instance().watch(this, [this](QWidget *) { return Sai(); });
}

TZorvCustomGrid::~TZorvCustomGrid()
{
    FocusGuard::instance().unwatch(this);
    if (InplaceEditor())
        FocusGuard::instance().unwatch(InplaceEditor());
}

void TZorvCustomGrid::SetMultiLinha(bool v)
{
    const bool mudou = multiLinha_ != v;
    multiLinha_ = v;
    // Titles of two lines need a title row of two, and a grid may word its
    // titles by it: the grid is laid out again now, not at its next resize
    // (a record of another code kept the other code's titles until then).
    if (mudou)
        Redimensiona();
    InvalidateGrid();
}

bool TZorvCustomGrid::CelulaEditavel(int ACol, int ARow)
{
    return ACol >= FixedCols() && ARow >= FixedRows();
}

QString TZorvCustomGrid::GetCelula(int, int)
{
    return QString();
}

void TZorvCustomGrid::SetCelula(int, int, const QString &) {}

void TZorvCustomGrid::Redimensiona() {}

TGridRect TZorvCustomGrid::AreaEditavel()
{
    return TGridRect{FixedCols(), FixedRows(), ColCount() - 1, RowCount() - 1};
}

quint8 TZorvCustomGrid::DigitosInteiros()
{
    return 11;
}

bool TZorvCustomGrid::PodeModificar()
{
    return !readOnly_ && CelulaEditavel(Col(), Row());
}

QString TZorvCustomGrid::GetCell(int col, int row) const
{
    return const_cast<TZorvCustomGrid *>(this)->GetCelula(col, row);
}

void TZorvCustomGrid::SetCell(int col, int row, const QString &text)
{
    SetCelula(col, row, text);
}

void TZorvCustomGrid::GravaTextoCelula(int ACol, int ARow, const QString &texto)
{
    SetCell(ACol, ARow, texto);
    InvalidateCell(ACol, ARow);
}

QString TZorvCustomGrid::GetEditText(int col, int row)
{
    return GetCelula(col, row);
}

void TZorvCustomGrid::SetEditText(int col, int row, const QString &value)
{
    // Only the closing editor comes here (the editor's changes are not
    // passed on); an untouched editor stores nothing.
    TInplaceEdit *editor = InplaceEditor();
    if (editor && !editor->isModified())
        return;
    if (editor)
        editor->setModified(false);
    GravaTextoCelula(col, row, value);
}

int TZorvCustomGrid::GetEditLimit()
{
    // An amount's limit counts its digits (13: eleven integer places and two
    // decimals), not the characters of its text: the decimal comma and the
    // grouping separators of a pasted "99.999.999.999,99" take no digit's
    // place. Counted in characters it would refuse the largest amounts.
    if (!monetario_ || editLimit_ <= 0)
        return editLimit_;
    const int decimais = DigitosInteiros() == 3 ? 1 : 2;
    const int inteiros = std::max(1, editLimit_ - decimais);
    return editLimit_ + 1 + (inteiros - 1) / 3;
}

TInplaceEdit *TZorvCustomGrid::CreateEditor()
{
    if (monetario_)
        return new TZorvInplaceEditMonetario(this);
    return new TZorvCustomInplaceEdit(this);
}

bool TZorvCustomGrid::CanEditShow()
{
    return TStringGrid::CanEditShow() && PodeModificar();
}

bool TZorvCustomGrid::CanEditModify()
{
    return PodeModificar();
}

bool TZorvCustomGrid::SelectCell(int col, int row)
{
    if (!CelulaEditavel(col, row))
        return false;
    if (col == Col() && row == Row())
        return true;
    // Closing the editor stores its text; a refused text keeps the cursor.
    return ValidaConteudo();
}

bool TZorvCustomGrid::ValidaConteudo()
{
    if (!InplaceEditor() || !InplaceEditor()->isVisible())
        return true;
    try {
        HideEditor();
        return true;
    } catch (const TErro &erro) {
        InvalidateCell(Col(), Row());
        erro.Exibe();
        return false;
    }
}

void TZorvCustomGrid::DescartaEdicao()
{
    TInplaceEdit *editor = InplaceEditor();
    if (!editor || !editor->isVisible())
        return;
    // The grid takes the focus from its editor before the editor hides, so
    // that the focus never passes through the next control on the way.
    if (editor->hasFocus() && isVisible())
        setFocus(Qt::OtherFocusReason);
    editor->setModified(false);
    HideEditor();
    InvalidateCell(Col(), Row());
}

bool TZorvCustomGrid::Sai()
{
    if (!ValidaConteudo())
        return false;
    // Left, the grid starts again at its first cell, once the focus is gone.
    FocusGuard::instance().afterLeaving([grade = QPointer<TZorvCustomGrid>(this)] {
        if (!grade)
            return;
        const TGridRect area = grade->AreaEditavel();
        if (area.Top >= 0 && area.Left >= 0 && area.Top < grade->RowCount() && area.Left < grade->ColCount())
            grade->FocusCell(area.Left, area.Top, true);
    });
    return true;
}

void TZorvCustomGrid::SelecionaCelula(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return;
    FocusCell(ACol, ARow, true);
}

void TZorvCustomGrid::Navega(int direcao)
{
    const TGridRect a = AreaEditavel();
    int c = Col();
    int r = Row();
    const int c0 = c, r0 = r;
    const int limite = (a.Right - a.Left + 1) * (a.Bottom - a.Top + 1) + 1;
    for (int passo = 0; passo < limite; ++passo) {
        switch (direcao) {
        case 1:
            if (++c > a.Right) { c = a.Left; if (++r > a.Bottom) r = a.Top; }
            break;
        case 2:
            if (--c < a.Left) { c = a.Right; if (--r < a.Top) r = a.Bottom; }
            break;
        case 3:
            if (++r > a.Bottom) { r = a.Top; if (++c > a.Right) c = a.Left; }
            break;
        case 4:
            if (--r < a.Top) { r = a.Bottom; if (--c < a.Left) c = a.Right; }
            break;
        default:
            return;
        }
        if (c == c0 && r == r0)
            return;
        if (CelulaEditavel(c, r))
            break;
    }
    if (c == c0 && r == r0)
        return;
    // In one move: column first, then row could stop on a read-only cell
    // of the old row.
    FocusCell(c, r, true);
}

bool TZorvCustomGrid::FimDaArea(bool inicio)
{
    // The edge is the last cell that takes typing (the first, going back):
    // the cells past it that take none (a hidden column, a read-only total
    // in the corner) are no stop, and Tab leaves the grid from it.
    const TGridRect a = AreaEditavel();
    int c = Col();
    int r = Row();
    for (;;) {
        if (inicio) {
            if (--c < a.Left) {
                c = a.Right;
                if (--r < a.Top)
                    return true;
            }
        } else if (++c > a.Right) {
            c = a.Left;
            if (++r > a.Bottom)
                return true;
        }
        if (CelulaEditavel(c, r))
            return false;
    }
}

void TZorvCustomGrid::CopiaCelula()
{
    QApplication::clipboard()->setText(PodeModificar() ? GetEditText(Col(), Row()) : GetCelula(Col(), Row()));
}

void TZorvCustomGrid::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    if (ctrl && key == Qt::Key_V) {
        if (PodeModificar()) {
            ShowEditor();
            key = 0;
            if (auto *editor = InplaceEditor(); editor && editor->isVisible()) {
                editor->selectAll();
                editor->paste();
                editor->setModified(true);
            }
        }
        return;
    }
    if (ctrl && key == Qt::Key_C) {
        key = 0;
        CopiaCelula();
        return;
    }
    if (key == Qt::Key_Return && FimDaArea(false) && OnPressEnter) {
        Navega(1);
        key = 0;
        OnPressEnter(this);
        return;
    }
    if (key == Qt::Key_Tab && !(shift & Qt::AltModifier)) {
        const bool volta = shift & Qt::ShiftModifier;
        if (FimDaArea(volta)) {
            // At the grid's edge Tab leaves it, now, within the key. The
            // editor closes first (a refused text keeps the focus here), so
            // that the focus moves on from the grid itself.
            key = 0;
            if (ValidaConteudo() && hasFocus())
                QWidget::focusNextPrevChild(!volta);
            return;
        }
    }
    int direcao = 0;
    switch (key) {
    case Qt::Key_Tab: direcao = (shift & Qt::ShiftModifier) ? 2 : 1; break;
    case Qt::Key_Return: direcao = 1; break;
    case Qt::Key_Right: direcao = 1; break;
    case Qt::Key_Left: direcao = 2; break;
    case Qt::Key_Down: direcao = 3; break;
    case Qt::Key_Up: direcao = 4; break;
    default: break;
    }
    if (direcao) {
        key = 0;
        const bool editando = InplaceEditor() && InplaceEditor()->isVisible();
        Navega(direcao);
        if (editando && EditorMode())
            UpdateEdit();
        return;
    }
    TStringGrid::KeyDown(key, shift);
}

void TZorvCustomGrid::KeyPress(QChar &key)
{
    // Enter neither opens nor closes the editor.
    if (key.unicode() == 13)
        key = QChar();
}

// --- Drawing -----------------------------------------------------------------

void TZorvCustomGrid::DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state)
{
    PintaCelula(painter, col, row, state, rect);
    painter.setFont(font());
    // A screen may draw over the grid's own cells (the grid's OnDrawCell).
    if (OnDrawCell) {
        painter.save();
        OnDrawCell(painter, col, row, rect, state);
        painter.restore();
        painter.setFont(font());
    }
}

void TZorvCustomGrid::PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r)
{
    const QString texto = GetCelula(ACol, ARow);
    if (estado & gdFocused)
        DesenhaCelulaFocadaLinha(p, r, Qt::AlignLeft, ARow, texto);
    else if (ARow < FixedRows())
        DesenhaTitulo(p, r, Qt::AlignLeft, texto);
    else if (estado & gdFixed)
        DesenhaColunaFixa(p, r, Qt::AlignHCenter, ARow, texto);
    else
        DesenhaCelula(p, r, Qt::AlignLeft, ARow, texto);
}

void TZorvCustomGrid::DesenhaSeparador(QPainter &p, const QRect &r)
{
    p.setPen(CorSeparador());
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
}

void TZorvCustomGrid::EscreveTexto(QPainter &p, const QRect &r, const QString &texto, Qt::Alignment a)
{
    const QFontMetrics fm(p.font());
    const int tw = fm.horizontalAdvance(texto);
    const int th = fm.height();
    int x;
    if (a & Qt::AlignRight)
        x = r.left() + r.width() - tw - 3;
    else if (a & Qt::AlignHCenter)
        x = r.width() / 2 + r.left() - tw / 2;
    else
        x = r.left() + 3;
    const int y = r.height() / 2 + r.top() - th / 2;
    p.save();
    p.setClipRect(r);
    p.fillRect(QRect(x, y, tw, th).intersected(r), p.brush());
    p.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
    p.restore();
}

void TZorvCustomGrid::EscreveTextoMultiLinha(QPainter &p, const QRect &r, const QString &texto, Qt::Alignment a)
{
    if (!multiLinha_) {
        EscreveTexto(p, r, texto, a);
        return;
    }
    const QStringList linhas = texto.split(QLatin1Char('\r'));
    const int n = static_cast<int>(linhas.size());
    int h, topo;
    if (n == 2) {
        h = (r.height() - 6) / 2;
        topo = r.top() + 3;
    } else {
        h = r.height() / n;
        topo = r.top();
    }
    const QFontMetrics fm(p.font());
    const int th = fm.height();
    p.save();
    p.setClipRect(r);
    for (int i = 0; i < n; ++i) {
        const QString linha = linhas[i].trimmed();
        const int tw = fm.horizontalAdvance(linha);
        int x;
        if (a & Qt::AlignRight)
            x = r.left() + r.width() - tw - 3;
        else if (a & Qt::AlignHCenter)
            x = r.width() / 2 + r.left() - tw / 2;
        else
            x = r.left() + 3;
        const int y = topo + i * h + h / 2 - th / 2;
        p.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, linha);
    }
    p.restore();
}

void TZorvCustomGrid::DesenhaCelulaFocada(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto)
{
    const bool total = EhTotais(texto);
    const QColor fundo = total ? CorTotal() : CorTitulo();
    p.fillRect(r, fundo);
    p.setBrush(fundo);
    p.setFont(FonteNegrito(font()));
    p.setPen(total ? Qt::white : Qt::black);
    EscreveTexto(p, r, texto, a);
}

void TZorvCustomGrid::DesenhaCelulaFocadaLinha(QPainter &p, const QRect &r, Qt::Alignment a, int, const QString &texto)
{
    DesenhaCelulaFocada(p, r, a, texto);
}

QFont TZorvCustomGrid::FonteTitulo()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

int TZorvCustomGrid::LarguraTitulo(const QString &titulo) const
{
    const QFontMetrics titulos(FonteTitulo());
    const QFontMetrics negrito(FonteNegrito(font()));
    int largura = 0;
    for (const QString &linha : titulo.split(QLatin1Char('\r'))) {
        const QString texto = linha.trimmed();
        largura = std::max({largura, titulos.horizontalAdvance(texto), negrito.horizontalAdvance(texto)});
    }
    return largura > 0 ? largura + 2 * 3 : 0;
}

void TZorvCustomGrid::DesenhaTitulo(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto)
{
    p.fillRect(r, CorTitulo());
    p.setBrush(CorTitulo());
    p.setFont(FonteTitulo());
    p.setPen(Qt::white);
    EscreveTextoMultiLinha(p, r, texto, a);
    DesenhaSeparador(p, r);
}

void TZorvCustomGrid::DesenhaColunaFixa(QPainter &p, const QRect &r, Qt::Alignment a, int linha, const QString &texto)
{
    QColor fundo;
    if (EhTotais(texto)) {
        fundo = CorTotal();
        p.setFont(FonteNegrito(font()));
        p.setPen(Qt::white);
    } else {
        fundo = (linha % 2) ? CorLinhaImpar() : CorLinhaPar();
        p.setFont(font());
        p.setPen(QColor(0x52, 0x52, 0x52));
    }
    p.fillRect(r, fundo);
    p.setBrush(fundo);
    EscreveTexto(p, r, texto, a);
    DesenhaSeparador(p, r);
}

void TZorvCustomGrid::DesenhaTituloTotal(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto)
{
    p.fillRect(r, CorTotal());
    p.setBrush(CorTotal());
    p.setFont(FonteNegrito(font()));
    p.setPen(Qt::white);
    EscreveTextoMultiLinha(p, r, texto, a);
}

void TZorvCustomGrid::DesenhaTotal(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto)
{
    p.fillRect(r, CorTotal());
    p.setBrush(CorTotal());
    p.setFont(FonteNegrito(font()));
    p.setPen(Qt::white);
    EscreveTexto(p, r, texto, a);
    DesenhaSeparador(p, r);
}

void TZorvCustomGrid::DesenhaCelulaSemBorda(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto)
{
    // Shaded by the parity of the current row (not of the row drawn).
    const QColor fundo = (Row() % 2 == 0) ? CorLinhaImpar() : CorLinhaPar();
    p.fillRect(r, fundo);
    p.setBrush(fundo);
    EscreveTexto(p, r, texto, a);
}

void TZorvCustomGrid::DesenhaCelula(QPainter &p, const QRect &r, Qt::Alignment a, int linha, const QString &texto)
{
    const QColor fundo = (linha % 2) ? CorLinhaImpar() : CorLinhaPar();
    p.fillRect(r, fundo);
    p.setBrush(fundo);
    p.setFont(font());
    p.setPen(Qt::black);
    EscreveTexto(p, r, texto, a);
    DesenhaSeparador(p, r);
}

// --- Layout ----------------------------------------------------------------------

void TZorvCustomGrid::SizeChanged(int oldColCount, int oldRowCount)
{
    TStringGrid::SizeChanged(oldColCount, oldRowCount);
    Redimensiona();
}

void TZorvCustomGrid::resizeEvent(QResizeEvent *event)
{
    TStringGrid::resizeEvent(event);
    Guarded([this] { Redimensiona(); });
}

// --- Hint --------------------------------------------------------------------------

bool TZorvCustomGrid::InformaDica(const QPoint &posicao, QString &texto, QRect &area)
{
    const QPoint p = viewport()->mapFrom(this, posicao);
    const TGridCoord c = MouseCoord(p.x(), p.y());
    if (c.X < 0 || c.Y < 0)
        return false;
    area = CellRect(c.X, c.Y).adjusted(-1, -1, 1, 1).translated(viewport()->pos());
    if (texto.isEmpty())
        texto = toolTip(); // the grid's own hint, unless the event says otherwise
    bool mostra = !texto.isEmpty();
    if (OnHint)
        OnHint(c.X, c.Y, texto, mostra);
    return mostra && !texto.isEmpty();
}

// --- Dragging amounts ------------------------------------------------------------

void TZorvCustomGrid::mousePressEvent(QMouseEvent *event)
{
    podeArrastar_ = monetario_ && !readOnly_ && event->button() == Qt::LeftButton;
    if (podeArrastar_)
        inicioArrasto_ = event->position().toPoint();
    TStringGrid::mousePressEvent(event);
}

void TZorvCustomGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (podeArrastar_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - inicioArrasto_).manhattanLength() >= 12) {
        podeArrastar_ = false;
        // The scroll area hands over the viewport's events in its coordinates.
        const TGridCoord c = MouseCoord(inicioArrasto_.x(), inicioArrasto_.y());
        if (c.X >= FixedCols() && c.Y >= FixedRows()) {
            ArrastaMonetario(this, GetCelula(c.X, c.Y));
            return;
        }
    }
    TStringGrid::mouseMoveEvent(event);
}

void TZorvCustomGrid::mouseReleaseEvent(QMouseEvent *event)
{
    podeArrastar_ = false;
    TStringGrid::mouseReleaseEvent(event);
}

bool TZorvCustomGrid::AceitaArrasto(int ACol, int ARow)
{
    return !readOnly_ && monetario_ && CelulaEditavel(ACol, ARow);
}

void TZorvCustomGrid::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TZorvCustomGrid::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint p = event->position().toPoint();
    const TGridCoord c = MouseCoord(p.x(), p.y());
    if (event->mimeData()->hasFormat(MimeMonetario()) && c.X >= 0 && c.Y >= 0 && AceitaArrasto(c.X, c.Y))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TZorvCustomGrid::dropEvent(QDropEvent *event)
{
    const QPoint p = event->position().toPoint();
    const TGridCoord c = MouseCoord(p.x(), p.y());
    if (!event->mimeData()->hasFormat(MimeMonetario()) || c.X < 0 || c.Y < 0 || readOnly_ ||
        !CelulaEditavel(c.X, c.Y)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    try {
        TDragMonetario arrasto(QString::fromUtf8(event->mimeData()->data(MimeMonetario())));
        GravaTextoCelula(c.X, c.Y, arrasto.Monetario()->GetTexto());
    } catch (const TErro &erro) {
        erro.Exibe();
    }
}
