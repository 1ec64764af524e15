#pragma once
// The platform grid every grid of the program derives from.
//
// TCustomGrid is a scroll area of cells: column widths and row heights, fixed
// rows and columns at the top and left that never scroll, a current cell
// (Col, Row) with an anchor for range selection, the first scrolling column
// and row shown (LeftCol, TopRow), hit tests, grid lines, sizing and moving of
// columns and rows with the mouse, an in-place editor (a TInplaceEdit made by
// the virtual CreateEditor) and the keys of a desktop string grid: arrows,
// PgUp/PgDn, Home/End (with Ctrl: the corners), Tab/Shift+Tab between the tab
// stops (with goTabs), F2 and Enter for the editor, typing opens the editor.
//
// What is kept where:
//  - TStringGrid keeps its cells (a text per cell) in the grid; a descendant
//    may answer GetCell/SetCell itself instead.
//  - The control suite's data-aware grid is cursor-based: it holds only the
//    rows it shows (one record buffer per visible data row), and its vertical
//    scroll bar moves the dataset, not TopRow. It therefore takes over the
//    vertical scroll bar (ModifyScrollBar, UpdateScrollRange) and draws its
//    cells from the dataset in DrawCell.
//
// Coordinates are pixels of the viewport (the area inside the frame and the
// scroll bars). Cell rectangles exclude the grid line that follows a cell at
// its right and bottom.
//
// Events are std::function members; descendants override the virtual
// operations instead. No exception leaves a Qt event handler: the handlers
// catch and show it through the message service.
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

class QPainter;
class TCustomGrid;

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Scroll-bar commands as the grid handles them (ModifyScrollBar).
enum TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,  // the thumb was released at a position
    scTrack,     // the thumb is being dragged (goThumbTracking)
    scTop,
    scBottom,
    scEndScroll,
};

struct TGridCoord {
    int X = -1;
    int Y = -1;
    bool operator==(const TGridCoord &o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const TGridCoord &o) const { return !(*this == o); }
};

struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    bool operator==(const TGridRect &o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

// One axis of the draw information: how the cells of that direction lie.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0; // the grid line after each cell (0 without lines)
    int FixedBoundary = 0;      // first pixel after the fixed cells
    int GridBoundary = 0;       // first pixel after the last cell shown
    int GridExtent = 0;         // the viewport's extent
    int LastFullVisibleCell = 0;
    int FullVisBoundary = 0;    // first pixel after the last fully visible cell
    int FixedCellCount = 0;
    int FirstGridCell = 0;      // LeftCol or TopRow
    int GridCellCount = 0;      // ColCount or RowCount
    std::function<int(int)> GetExtent;
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

// The in-place editor: a frameless line edit placed over the current cell.
// It sends the grid's navigation keys (Up, Down, PgUp, PgDn, Tab, Esc, Enter,
// Left at the start and Right at the end of the text) to the grid, and every
// edit of its text to the grid's SetEditText.
class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TCustomGrid *grid);
    ~TInplaceEdit() override;

    TCustomGrid *Grid() const { return grid_; }
    // Reads the current cell's text from the grid (GetEditText) and its limit.
    virtual void UpdateContents();
    // Places the editor over a cell rectangle and shows it.
    void Move(const QRect &rect);
    virtual void UpdateLoc(const QRect &rect);
    void Hide();
    bool Visible() const { return isVisible(); }
    // Puts the caret at the end without selecting.
    void Deselect();
    void Invalidate() { update(); }
    bool WordWrap() const { return wordWrap_; }
    virtual void SetWordWrap(bool on) { wordWrap_ = on; }
    bool Modified() const { return isModified(); }

protected:
    // The editor's own key handling; descendants add theirs. Key is a Qt key;
    // set it to 0 when consumed.
    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar &key);
    void SendToGrid(QKeyEvent *event);
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    TCustomGrid *grid_;
    bool wordWrap_ = false;
};

class TCustomGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCustomGrid(QWidget *parent = nullptr);
    ~TCustomGrid() override;

    // --- Cells ---
    int ColCount() const { return int(colWidths_.size()); }
    void SetColCount(int n);
    int RowCount() const { return int(rowHeights_.size()); }
    void SetRowCount(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int w);  // resets every column's width
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int h); // resets every row's height
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    bool TabStops(int col) const;
    void SetTabStops(int col, bool on);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int w);
    int GridWidth();  // the cells' width up to the viewport's
    int GridHeight();

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    bool HasOption(TGridOption o) const { return (options_ & o) != 0; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
    QColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(const QColor &c);
    QColor Color() const { return color_; }
    void SetColor(const QColor &c);
    TGridState GridState() const { return gridState_; }

    // --- Current cell and visible part ---
    int Col() const { return current_.X; }
    void SetCol(int col);
    int Row() const { return current_.Y; }
    void SetRow(int row);
    // Moves the current cell (SelectCell may refuse); MoveAnchor false keeps a
    // range selection's anchor.
    void FocusCell(int col, int row, bool moveAnchor);
    TGridRect Selection() const;
    void SetSelection(const TGridRect &rect);
    int LeftCol() const { return topLeft_.X; }
    void SetLeftCol(int col);
    int TopRow() const { return topLeft_.Y; }
    void SetTopRow(int row);
    int VisibleColCount();
    int VisibleRowCount();

    // --- Geometry ---
    QRect CellRect(int col, int row);
    QRect BoxRect(int left, int top, int right, int bottom);
    TGridCoord MouseCoord(int x, int y);
    virtual void CalcDrawInfo(TGridDrawInfo &info);
    void CalcFixedInfo(TGridDrawInfo &info);

    // --- Editor ---
    TInplaceEdit *InplaceEditor() const { return inplaceEdit_; }
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool on);
    void ShowEditor();
    void HideEditor();
    // Copies the editor's text into the grid (SetEditText) when it is shown.
    void UpdateText();
    // Hides the editor and drops it (the next ShowEditor makes a new one).
    void DestroyEditor();

    // --- Repainting ---
    void InvalidateCell(int col, int row);
    void InvalidateCol(int col);
    void InvalidateRow(int row);
    void InvalidateGrid();
    void InvalidateRect(const QRect &rect);
    void InvalidateEditor();

    // --- Moving and sizing primitives ---
    // Move a column or row (with its width/height and tab stop); the current
    // cell follows; ColumnMoved/RowMoved tell the descendant.
    void MoveColumn(int fromIndex, int toIndex);
    void MoveRow(int fromIndex, int toIndex);
    void DeleteColumn(int col);
    void DeleteRow(int row);
    // Moves the current cell and, when show is set, scrolls it into view.
    void MoveColRow(int col, int row, bool moveAnchor, bool show);
    void MoveTopLeft(int left, int top);
    // Scrolls so that the current cell is fully visible.
    void ClampInView(const TGridCoord &coord);

    // The platform key and mouse handling, callable by descendants and tests
    // (Key is a Qt key; 0 when consumed).
    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar &key);
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void DblClick();

    // Scroll-bar commands; the default moves LeftCol / TopRow.
    virtual void ModifyScrollBar(Qt::Orientation bar, TScrollCode code, int pos);
    // Sets the bars' ranges and positions from the grid's state.
    virtual void UpdateScrollRange();
    void Relayout();
    void UpdateScrollPos();

    // The column or row being dragged and where it would drop.
    int MoveIndex() const { return moveIndex_; }
    int MovePos() const { return movePos_; }

    // --- Events ---
    std::function<void()> OnTopLeftChanged;
    std::function<void(int fromIndex, int toIndex)> OnColumnMoved;
    std::function<void(int fromIndex, int toIndex)> OnRowMoved;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    // --- What descendants override ---
    virtual void Paint(QPainter &painter, const QRect &clip);
    virtual void DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state);
    // The colour of the lines between cells of the fixed or the scrolling area
    // (an invalid colour draws the area's background instead).
    virtual QColor GridLineColor(bool fixedArea) const;
    // Draws the cells of one area (fixed or scrolling) with their lines.
    void DrawCells(QPainter &painter, int aCol, int aRow, int startX, int startY, int stopX, int stopY,
                   const QColor &color, TGridDrawState includeDrawState);
    virtual bool SelectCell(int col, int row);
    virtual bool CanEditShow();
    virtual bool CanEditModify();
    virtual bool CanEditAcceptKey(QChar key);
    virtual bool CanGridAcceptKey(int key, Qt::KeyboardModifiers shift);
    virtual QString GetEditText(int col, int row);
    virtual void SetEditText(int col, int row, const QString &value);
    virtual int GetEditLimit();
    virtual TInplaceEdit *CreateEditor();
    virtual void ColumnMoved(int fromIndex, int toIndex);
    virtual void RowMoved(int fromIndex, int toIndex);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void SizeChanged(int oldColCount, int oldRowCount);
    virtual void TopLeftChanged();
    virtual void Click();
    virtual void DoEnter();
    virtual void DoExit();
    // Whether a column or row may start or end a move drag.
    virtual bool BeginColumnDrag(int &origin, int &destination, const QPoint &mousePt);
    virtual bool CheckColumnDrag(int &origin, int &destination, const QPoint &mousePt);
    virtual bool EndColumnDrag(int &origin, int &destination, const QPoint &mousePt);
    virtual bool BeginRowDrag(int &origin, int &destination, const QPoint &mousePt);
    virtual bool EndRowDrag(int &origin, int &destination, const QPoint &mousePt);
    // Sizing or moving hit test: the state a press at (x, y) would start.
    virtual void CalcSizingState(int x, int y, TGridState &state, int &index, int &sizingPos, int &sizingOfs,
                                 TGridDrawInfo &fixedInfo);
    virtual void DrawMove(QPainter &painter);
    // The moving column or row mark and the sizing line of a drag under way
    // (for descendants that paint their own frame).
    void DrawDragFeedback(QPainter &painter);
    // The area the cells may use (the viewport; a descendant may keep a band
    // of it for itself, as the data-aware grid does for its footer).
    virtual QSize GridClientSize() const;
    // Page sizes for PgUp/PgDn and Ctrl+Left/Right.
    int PageHeight();
    int PageWidth();
    // The editor was shown and placed (descendants adjust it).
    virtual void UpdateEdit();
    void HideEdit();
    // Whether the grid should show its editor right now.
    bool CanShowEditorNow();

    // --- Qt ---
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool viewportEvent(QEvent *event) override;
    QSize sizeHint() const override;

    // Runs an operation of a Qt handler, showing what it throws.
    void Guarded(const std::function<void()> &op);

    // Keyboard state of the event being handled (for Shift in Tab etc.).
    bool inKeyDown_ = false;

private:
    friend class TInplaceEdit;
    void InitDefaults();
    void ChangeSize(int newColCount, int newRowCount);
    void MoveAdjust(int &cellPos, int fromIndex, int toIndex);
    void MoveAnchorTo(const TGridCoord &coord);
    void MoveCurrent(int col, int row, bool moveAnchor, bool show);
    void SelectionMoved(const TGridRect &old);
    void ScrollBarAction(Qt::Orientation bar, int action);
    void ScrollBarReleased(Qt::Orientation bar);
    int ScrollBarMaxOf(Qt::Orientation bar);
    void ClampCurrent();
    void UpdateEditorPlace();
    bool IsActiveControl() const;

    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    std::vector<char> tabStops_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    TGridOptions options_ = 0;
    TScrollStyle scrollBars_ = ssBoth;
    bool defaultDrawing_ = true;
    QColor fixedColor_;
    QColor color_;
    TGridCoord current_{1, 1};
    TGridCoord anchor_{1, 1};
    TGridCoord topLeft_{1, 1};
    TGridState gridState_ = gsNormal;
    // Sizing and moving drags.
    int sizingIndex_ = -1;
    int sizingPos_ = 0;
    int sizingOfs_ = 0;
    int moveIndex_ = -1;
    int movePos_ = -1;
    QPoint hitTest_;
    bool moveDragStarted_ = false;
    // Editor.
    QPointer<TInplaceEdit> inplaceEdit_;
    int inplaceCol_ = -1;
    int inplaceRow_ = -1;
    bool editorMode_ = false;
    bool canEditModifyChecked_ = false;
    int updatingScroll_ = 0;
};

// A grid whose cells are drawn by an event.
class TDrawGrid : public TCustomGrid {
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget *parent = nullptr);

    using TDrawCellEvent = std::function<void(QPainter &, int col, int row, const QRect &, TGridDrawState)>;
    TDrawCellEvent OnDrawCell;
    std::function<void(int col, int row, bool &canSelect)> OnSelectCell;
    std::function<void(int col, int row, QString &value)> OnGetEditText;
    std::function<void(int col, int row, const QString &value)> OnSetEditText;

protected:
    void DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString &value) override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    void RowMoved(int fromIndex, int toIndex) override;
    void TopLeftChanged() override;
};

// A grid that keeps a text (and an object value) per cell. Cell access goes
// through the virtual GetCell/SetCell, so a descendant may answer its cells
// itself; moving a column or row moves its cells.
class TStringGrid : public TDrawGrid {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr);

    QString Cells(int col, int row) const { return GetCell(col, row); }
    void SetCells(int col, int row, const QString &text) { SetCell(col, row, text); }
    QVariant Objects(int col, int row) const;
    void SetObjects(int col, int row, const QVariant &value);
    QStringList Cols(int col) const;
    void SetCols(int col, const QStringList &texts);
    QStringList Rows(int row) const;
    void SetRows(int row, const QStringList &texts);

protected:
    virtual QString GetCell(int col, int row) const;
    virtual void SetCell(int col, int row, const QString &text);
    void DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state) override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString &value) override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    void RowMoved(int fromIndex, int toIndex) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;

private:
    struct CellData {
        QString text;
        QVariant object;
    };
    // Row-major, RowCount × ColCount, grown with the grid.
    std::vector<std::vector<CellData>> cells_;
    CellData *CellAt(int col, int row, bool create);
    const CellData *CellAt(int col, int row) const;
};

// Draws a cell's text the way the string grid does (2 pixels in, vertically
// at the top), clipped to the rectangle.
void GridDrawCellText(QPainter &painter, const QRect &rect, const QString &text, int alignment = Qt::AlignLeft);

// The grid's error when asked for a cell or count it cannot have.
class EInvalidGridOperation : public std::runtime_error {
public:
    explicit EInvalidGridOperation(const QString &message);
    QString Message() const { return message_; }

private:
    QString message_;
};
