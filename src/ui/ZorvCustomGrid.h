#pragma once
// The base of every table of amounts on the entry screens and of the import
// previews. It keeps no cell texts of its own: descendants answer the virtual
// GetCelula / SetCelula from the value objects they show. The base gives
// them: owner drawing in the program's blue and grey palette (public drawing
// operations, which the import grids call as well), a cursor that stops only
// on editable cells and wraps around the editable area, Tab and Enter that let
// the focus leave at the grid's edges, copy and paste of one cell, dragging
// amounts between cells and edits, a hint per cell, and an in-place editor
// that filters amounts digit by digit.
//
// A typed text is stored (SetCelula) only when the editor closes: when the
// cursor moves, when the focus leaves the grid, or when ValidaConteudo runs.
// A text the bound object refuses shows its message; the cursor and the focus
// stay on the cell, which shows the stored value again.
#include <QPoint>
#include <functional>

#include "ui/VurmHint.h"
#include "platform/grid/gui/Grids.h"

class TZorvCustomGrid;

// In-place editor: Enter and Tab go to the grid (so they navigate);
// right-aligned in grids of amounts.
class TZorvCustomInplaceEdit : public TInplaceEdit {
    Q_OBJECT
public:
    explicit TZorvCustomInplaceEdit(TZorvCustomGrid *grid);
    TZorvCustomGrid *Grade() const;

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
};

// In-place editor of amounts: digit and decimal-comma filter, integer-digit
// limit, moves on after the last decimal, drag and drop of amounts.
class TZorvInplaceEditMonetario : public TZorvCustomInplaceEdit {
    Q_OBJECT
public:
    explicit TZorvInplaceEditMonetario(TZorvCustomGrid *grid);

protected:
    void KeyPress(QChar &key) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class TZorvCustomGrid : public TStringGrid, public IDicaCelula {
    Q_OBJECT
    // For Designer forms, where the grids are promoted widgets.
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool MultiLinha READ MultiLinha WRITE SetMultiLinha)
    Q_PROPERTY(int EditLimit READ EditLimitInt WRITE SetEditLimitInt)
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;
    using TGridGetHintEvent = std::function<void(int ACol, int ARow, QString &hint, bool &show)>;

    explicit TZorvCustomGrid(QWidget *parent = nullptr);
    ~TZorvCustomGrid() override;

    qint16 EditLimit() const { return editLimit_; }
    void SetEditLimit(qint16 v) { editLimit_ = v; }
    int EditLimitInt() const { return editLimit_; }
    void SetEditLimitInt(int v) { editLimit_ = static_cast<qint16>(v); }
    TNotifyEvent OnPressEnter;
    bool Monetario() const { return monetario_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    TGridGetHintEvent OnHint;
    bool MultiLinha() const { return multiLinha_; }
    void SetMultiLinha(bool v);

    // --- What descendants answer -------------------------------------------
    virtual bool CelulaEditavel(int ACol, int ARow);
    virtual QString GetCelula(int ACol, int ARow);
    virtual void SetCelula(int ACol, int ARow, const QString &texto);
    virtual void Redimensiona();
    virtual void PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r);
    virtual TGridRect AreaEditavel();
    virtual quint8 DigitosInteiros();
    bool InformaDica(const QPoint &posicao, QString &texto, QRect &area) override;

    // Closes the editor, storing its text; false when the text was refused
    // (its message was shown and the cursor stays on the cell).
    bool ValidaConteudo();
    // Closes the editor without storing its text: what was typed goes
    // nowhere and the cell shows its stored value again.
    void DescartaEdicao();
    // Makes the one cell the grid's selection.
    void SelecionaCelula(int ACol, int ARow);
    // Moves the cursor one step in a direction (1 next, 2 previous, 3 down,
    // 4 up), wrapping around the editable area, to the next editable cell.
    void Navega(int direcao);
    // Puts the current cell's edit text (or its display text when it cannot
    // be modified) on the clipboard.
    void CopiaCelula();
    // The current cell can be modified (the editor may open).
    bool PodeModificar();

    // --- Drawing operations --------------------------------------------------
    void DesenhaCelulaFocada(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto);
    void DesenhaCelulaFocadaLinha(QPainter &p, const QRect &r, Qt::Alignment a, int linha, const QString &texto);
    void DesenhaTitulo(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto);
    void DesenhaColunaFixa(QPainter &p, const QRect &r, Qt::Alignment a, int linha, const QString &texto);
    void DesenhaTituloTotal(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto);
    void DesenhaTotal(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto);
    void DesenhaCelulaSemBorda(QPainter &p, const QRect &r, Qt::Alignment a, const QString &texto);
    void DesenhaCelula(QPainter &p, const QRect &r, Qt::Alignment a, int linha, const QString &texto);
    void DesenhaSeparador(QPainter &p, const QRect &r);
    void EscreveTexto(QPainter &p, const QRect &r, const QString &texto, Qt::Alignment a);
    void EscreveTextoMultiLinha(QPainter &p, const QRect &r, const QString &texto, Qt::Alignment a);

    // The font the column titles are drawn in, and the width a title needs
    // (its widest line, in that font and in the grid's own in bold, with the
    // margins of a cell).
    static QFont FonteTitulo();
    int LarguraTitulo(const QString &titulo) const;

    // The house colours of the grids.
    static QColor CorTitulo();   // titles and focused cell
    static QColor CorTotal();    // totals
    static QColor CorLinhaImpar();
    static QColor CorLinhaPar();
    static QColor CorSeparador();

    // The key handling, callable by tests like the platform's.
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar &key) override;

protected:
    void SetMonetario(bool v) { monetario_ = v; }
    void DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    bool CanEditShow() override;
    bool CanEditModify() override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString &value) override;
    int GetEditLimit() override;
    TInplaceEdit *CreateEditor() override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    QString GetCell(int col, int row) const override;
    void SetCell(int col, int row, const QString &text) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Whether a dragged amount may drop on the cell (descendants add theirs).
    virtual bool AceitaArrasto(int ACol, int ARow);
    // Leaving the grid: stores the editor, then the cursor goes to the
    // top-left editable cell. False when the editor's text was refused.
    bool Sai();

    // Stores the editor's text through SetCelula (the grid's cell setter) and
    // repaints; a refusal passes on as the value object raised it.
    virtual void GravaTextoCelula(int ACol, int ARow, const QString &texto);

private:
    friend class TZorvCustomInplaceEdit;
    friend class TZorvInplaceEditMonetario;
    bool FimDaArea(bool inicio);

    qint16 editLimit_ = 0;
    bool monetario_ = false;
    bool readOnly_ = false;
    bool multiLinha_ = false;
    bool gravando_ = false;
    QPoint inicioArrasto_;
    bool podeArrastar_ = false;
};
