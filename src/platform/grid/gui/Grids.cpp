/*
 * Shows a scrolling grid of cells on a Qt scroll area, with fixed rows and columns, a range
 * selection, an in-place line editor, sizing and dragging of columns and rows, and a variant that
 * stores a text and a value per cell. CalcDrawInfo works out the pixel geometry afresh from the
 * cell sizes and topLeft_, and painting, hit testing and scrolling read it. Key and mouse events
 * run inside Guarded and end in MoveCurrent, which changes the current cell, or MoveTopLeft, which
 * scrolls. The editor belongs to the cell held in inplaceCol_ and inplaceRow_, which can differ
 * from the current cell while a move is under way; its text goes back through SetEditText. Counts
 * are changed after HideEdit, so that the typed text still has a cell to go to.
 */
#include "platform/grid/gui/Grids.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/os/ErroSistema.h"

namespace {

constexpr int kSizingMargin = 2; // pixels either side of a line where sizing starts

// Built from a point and a size because QRect's own right() and bottom() are inclusive: left 10
// and right 40 give a width of 30 and a right() of 39. Reversed edges give an empty rectangle, not
// a negative one.
QRect rectLTRB(int left, int top, int right, int bottom)
{
    // Right and bottom exclusive, as the grid's geometry counts them.
    return QRect(QPoint(left, top), QSize(std::max(0, right - left), std::max(0, bottom - top)));
}

// Measures one axis, columns or rows alike. With an extent of 100, one fixed cell, five cells 30
// wide, a line of 1 and first cell 1, FixedBoundary is 31; cells 1 and 2 end at 62 and 93, and
// cell 3 would end at 124. So LastFullVisibleCell is 2, FullVisBoundary 93 and GridBoundary is cut
// to 100.
void calcAxis(TGridAxisDrawInfo &a, int extent, int fixedCount, int firstGridCell, int cellCount, int lineWidth,
              std::function<int(int)> getExtent)
{
    a.EffectiveLineWidth = lineWidth;
    a.FixedCellCount = fixedCount;
    a.FirstGridCell = firstGridCell;
    a.GridCellCount = cellCount;
    a.GridExtent = extent;
    // Kept as a function, so later calls read the current sizes while the boundaries stay as
    // measured here. The callers' functions capture the grid, so the structure must not outlive
    // it.
    a.GetExtent = std::move(getExtent);
    a.FixedBoundary = 0;
    for (int i = 0; i < fixedCount && i < cellCount; ++i)
        a.FixedBoundary += a.GetExtent(i) + lineWidth;
    a.GridBoundary = a.FixedBoundary;
    a.FullVisBoundary = a.FixedBoundary;
    // Starts at the first scrolling cell even when that cell does not fit, which is why the
    // visible counts derived from it do not drop to 0.
    a.LastFullVisibleCell = firstGridCell;
    for (int i = firstGridCell; i < cellCount; ++i) {
        a.GridBoundary += a.GetExtent(i) + lineWidth;
        // The line after a cell may fall outside the extent and the cell still counts as fully
        // visible, so GridBoundary and FullVisBoundary can pass GridExtent by one line width.
        if (a.GridBoundary > extent + lineWidth) {
            a.GridBoundary = extent;
            break;
        }
        a.LastFullVisibleCell = i;
        a.FullVisBoundary = a.GridBoundary;
    }
}

// The cell of an axis under a pixel, -1 when none.
int coordOf(const TGridAxisDrawInfo &a, int n)
{
    // The line after a cell counts as part of that cell: with cells 30 wide and a line of 1, pixel
    // 30 is still cell 0 and pixel 31 is cell 1.
    if (n < 0)
        return -1;
    if (n < a.FixedBoundary) {
        int start = 0;
        for (int i = 0; i < a.FixedCellCount; ++i) {
            start += a.GetExtent(i) + a.EffectiveLineWidth;
            if (n < start)
                return i;
        }
        return -1;
    }
    // Scrolling cells are counted from the first one shown, so cells scrolled away cannot be hit.
    int stop = a.FixedBoundary;
    for (int i = a.FirstGridCell; i < a.GridCellCount; ++i) {
        stop += a.GetExtent(i) + a.EffectiveLineWidth;
        if (n < stop)
            return i;
        // The cell cut by the edge has been tested by now; what follows it lies outside the
        // viewport.
        if (stop > a.GridExtent)
            break;
    }
    return -1;
}

// The first pixel of a cell of an axis; -1 when it is not on screen.
int linePos(const TGridAxisDrawInfo &a, int index)
{
    // Also the test that BoxRect relies on to learn whether a cell is on screen, so the cases for
    // scrolled away and past the edge both have to return -1.
    if (index < 0 || index >= a.GridCellCount)
        return -1;
    int pos = 0;
    if (index < a.FixedCellCount) {
        for (int i = 0; i < index; ++i)
            pos += a.GetExtent(i) + a.EffectiveLineWidth;
        return pos;
    }
    // Scrolled away under the fixed cells.
    if (index < a.FirstGridCell)
        return -1;
    pos = a.FixedBoundary;
    for (int i = a.FirstGridCell; i < index; ++i) {
        pos += a.GetExtent(i) + a.EffectiveLineWidth;
        if (pos >= a.GridExtent)
            return -1;
    }
    return pos < a.GridExtent ? pos : -1;
}

} // namespace

// Keeps the QString next to the standard exception text, since Guarded shows this type through
// Message() and not through what().
EInvalidGridOperation::EInvalidGridOperation(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

// ---------------------------------------------------------------------------
// TInplaceEdit

TInplaceEdit::TInplaceEdit(TCustomGrid *grid)
    : QLineEdit(grid->viewport()), grid_(grid)
{
    // The parent is the viewport, so the editor's geometry uses the same coordinates as CellRect.
    setFrame(false);
    setVisible(false);
    setObjectName(QStringLiteral("InplaceEdit"));
    // textEdited comes from the user's typing and not from setText, so loading a cell in
    // UpdateContents does not write it straight back. Each edit is passed to the grid at once, not
    // just when the editor closes.
    connect(this, &QLineEdit::textEdited, this, [this] {
        grid_->Guarded([this] { grid_->UpdateText(); });
    });
}

TInplaceEdit::~TInplaceEdit() = default;

// Loads the current cell, so UpdateEdit calls it when inplaceCol_ and inplaceRow_ have just been
// set to that cell.
void TInplaceEdit::UpdateContents()
{
    const int limit = grid_->GetEditLimit();
    // Set before the text: setText cuts to the maximum in force, so a limit of 5 left from another
    // cell would shorten a text of 20. A limit of 0 or less means no limit of the grid's own.
    setMaxLength(limit > 0 ? limit : 32767);
    setText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    setModified(false);
}

void TInplaceEdit::Move(const QRect &rect)
{
    UpdateLoc(rect);
}

void TInplaceEdit::UpdateLoc(const QRect &rect)
{
    // An empty rectangle means the cell is scrolled away or has no size. The editor is hidden
    // without telling the grid, whose inplaceCol_ and inplaceRow_ stay, so the typed text is still
    // there when UpdateEdit places it again.
    if (rect.isEmpty()) {
        Hide();
        return;
    }
    setGeometry(rect);
    if (!isVisible())
        show();
    // Puts the editor above any sibling widget on the viewport.
    raise();
}

void TInplaceEdit::Hide()
{
    if (!isVisible())
        return;
    // Its window's focus, even while no window of the program is active (the
    // window manager moving the keyboard): the keys typed before that moment
    // still come to the window's focus, and a hidden editor would swallow
    // them.
    const bool hadFocus = hasFocus() || window()->focusWidget() == this;
    // Hiding makes Qt move the focus elsewhere, so the focus had to be read before this and is
    // handed to the grid after it.
    hide();
    if (hadFocus && grid_->isVisible())
        grid_->setFocus(Qt::OtherFocusReason);
}

// Leaves the caret at the end with nothing selected, so the next key adds to the text instead of
// replacing it.
void TInplaceEdit::Deselect()
{
    deselect();
    setCursorPosition(text().size());
}

void TInplaceEdit::SendToGrid(QKeyEvent *event)
{
    // The grid clears its key argument when it uses the key; here that happens to a local copy, so
    // the caller gets no answer.
    int key = event->key();
    grid_->KeyDown(key, event->modifiers());
}

// Decides which keys belong to the grid and which to the line edit. The key is passed by
// reference, and 0 on return means it is used up and keyPressEvent must not hand it to QLineEdit.
void TInplaceEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool forward = grid_->HasOption(goAlwaysShowEditor);
    const bool ctrl = shift & Qt::ControlModifier;
    const int len = int(text().size());
    const int caret = cursorPosition();
    const bool selAll = hasSelectedText() && selectionStart() == 0 && selectedText().size() == len;
    // With "abc" and the caret at 3, Right leaves the cell; with the caret at 1 it moves inside
    // the text. A fully selected text counts as an edge too, on the side where the caret stands.
    // In an empty text both sides are true.
    const bool rightSide = caret == len && (!hasSelectedText() || selAll);
    const bool leftSide = caret == 0 && (!hasSelectedText() || selAll);
    auto toGrid = [&] {
        grid_->KeyDown(key, shift);
        // Cleared even when the grid has no use for the key, so the line edit does not see it
        // either. Escape is such a key: the grid's own KeyDown leaves it alone.
        key = 0;
    };
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        toGrid();
        break;
    // Plain Insert goes to the grid. Shift+Insert is a paste, so it is dropped when the cell may
    // not be modified; other combinations, such as Ctrl+Insert for copying, stay with the line
    // edit.
    case Qt::Key_Insert:
        if (shift == Qt::NoModifier)
            toGrid();
        else if (shift == Qt::ShiftModifier && !grid_->CanEditModify())
            key = 0;
        break;
    case Qt::Key_Left:
    case Qt::Key_Home:
        // Without goAlwaysShowEditor these keys just move the caret: the editor was opened on
        // purpose and is left by Return or the vertical keys.
        if (forward && (ctrl || leftSide))
            toGrid();
        break;
    case Qt::Key_Right:
    case Qt::Key_End:
        if (forward && (ctrl || rightSide))
            toGrid();
        break;
    case Qt::Key_F2:
        Deselect();
        key = 0;
        break;
    case Qt::Key_Tab:
        if (!(shift & Qt::AltModifier))
            toGrid();
        break;
    case Qt::Key_Delete:
        // Ctrl+Delete is a command for the grid; a plain Delete changes text and needs
        // CanEditModify.
        if (ctrl)
            toGrid();
        else if (!grid_->CanEditModify())
            key = 0;
        break;
    default:
        break;
    }
}

// Second half of a key press, working on the character. A null character on return means it was
// used up; a different one means it replaces what was typed.
void TInplaceEdit::KeyPress(QChar &key)
{
    // The grid goes first and may change or clear the character, so the value tested below is the
    // one it left.
    grid_->KeyPress(key);
    const ushort c = key.unicode();
    if (c >= 32 && !grid_->CanEditAcceptKey(key)) {
        key = QChar();
        QApplication::beep();
        return;
    }
    switch (c) {
    case 0:
        return;
    case 9:
    case 27:
        key = QChar();
        break;
    case 13:
        // Return gets this far when the grid did not take it, as with goAlwaysShowEditor. It
        // switches between the whole text selected and the caret at the end. selectionStart() is
        // -1 with nothing selected, so that case goes to selectAll.
        if (selectionStart() == 0 && selectedText().size() == text().size())
            Deselect();
        else
            selectAll();
        key = QChar();
        break;
    default:
        // Backspace and printable characters change the text; other control characters pass
        // without the check.
        if ((c == 8 || c >= 32) && !grid_->CanEditModify())
            key = QChar();
        break;
    }
}

bool TInplaceEdit::event(QEvent *event)
{
    // Tab belongs to the grid when it moves between cells; Qt would move the focus.
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Without goTabs the key goes on to QLineEdit::event, where Qt uses it to leave the
        // editor.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && grid_->HasOption(goTabs)) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QLineEdit::event(event);
}

// Runs a key through KeyDown and then, if it is still alive, through KeyPress as a character.
// QLineEdit gets the event just when neither has used it, so its own editing, caret moves and
// clipboard keys keep working.
void TInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    grid_->Guarded([&] {
        int key = event->key();
        // Keypad keys carry a modifier of their own, which would make the exact comparisons in
        // KeyDown fail: a keypad Insert would not equal NoModifier.
        Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        // Qt reports Shift+Tab as a key of its own; folding it into Tab with Shift leaves one case
        // to handle further on.
        if (key == Qt::Key_Backtab) {
            key = Qt::Key_Tab;
            mods |= Qt::ShiftModifier;
        }
        if (key == Qt::Key_Enter)
            key = Qt::Key_Return;
        // Paste and cut change the text: the grid must allow it.
        if ((event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) && !grid_->CanEditModify()) {
            handled = true;
            return;
        }
        KeyDown(key, mods);
        if (key == 0) {
            handled = true;
            return;
        }
        // Return, Escape, Tab and Backspace are given their control codes by hand. For other keys
        // the event's text counts, unless Ctrl or Alt is down, so shortcuts do not turn into
        // characters.
        QChar ch;
        if (key == Qt::Key_Return)
            ch = QChar(13);
        else if (key == Qt::Key_Escape)
            ch = QChar(27);
        else if (key == Qt::Key_Tab)
            ch = QChar(9);
        else if (key == Qt::Key_Backspace)
            ch = QChar(8);
        else if (!event->text().isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
            ch = event->text().at(0);
        if (ch.isNull())
            return; // an editing key of the line edit itself (arrows, Ctrl+C ...)
        const QChar typed = ch;
        KeyPress(ch);
        if (ch.isNull()) {
            handled = true;
            return;
        }
        // The grid replaced the character, for instance by its capital. The event still carries
        // the typed one, so the new one is inserted here and the event kept from QLineEdit.
        if (ch != typed && ch.unicode() >= 32) {
            insert(QString(ch));
            handled = true;
            grid_->UpdateText();
        }
    });
    if (handled) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TInplaceEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The grid draws its current cell as focused while the editor has the focus, so losing it
    // changes the picture.
    grid_->viewport()->update();
}

// ---------------------------------------------------------------------------
// TCustomGrid

TCustomGrid::TCustomGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    InitDefaults();
}

TCustomGrid::~TCustomGrid() = default;

// Starts as five columns by five rows with default sizes. The size and tab stop lists are filled
// before SetScrollBars, which already measures the grid.
void TCustomGrid::InitDefaults()
{
    setFocusPolicy(Qt::StrongFocus);
    // Tab goes from cell to cell, and out of the grid as the grid decides.
    setProperty(FocusGuard::TabProprio, true);
    // Moves with no button down must arrive too, or MouseMove could not show the sizing cursor
    // over a line.
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    colWidths_.assign(5, defaultColWidth_);
    rowHeights_.assign(5, defaultRowHeight_);
    tabStops_.assign(5, 1);
    // Qt sends this signal when the slider position has changed but its value has not, so
    // ScrollBarAction can still put the slider where the grid really stands.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { ScrollBarAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { ScrollBarAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { ScrollBarReleased(Qt::Horizontal); });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { ScrollBarReleased(Qt::Vertical); });
    SetScrollBars(ssBoth);
}

// Runs the body of an event handler and turns an exception into a message, since exceptions must
// not travel through Qt's event loop. EAbort cancels without a message. EInvalidGridOperation is a
// std::runtime_error and is therefore caught before std::exception.
void TCustomGrid::Guarded(const std::function<void()> &op)
{
    try {
        op();
    } catch (const EAbort &) {
    } catch (const EInvalidGridOperation &e) {
        MessageService::instance().show(e.Message(), QStringLiteral("Erro"), MessageService::IconError);
    } catch (const std::exception &e) {
        MessageService::instance().show(errosistema::TextoExcecao(e), QStringLiteral("Erro"),
                                        MessageService::IconError);
    } catch (...) {
        MessageService::instance().show(QStringLiteral("Erro inesperado."), QStringLiteral("Erro"),
                                        MessageService::IconError);
    }
}

// --- Cells -----------------------------------------------------------------

void TCustomGrid::ChangeSize(int newColCount, int newRowCount)
{
    // Kept for SizeChanged, which is told the counts from before the change.
    const int oldCols = ColCount();
    const int oldRows = RowCount();
    if (newColCount == oldCols && newRowCount == oldRows)
        return;
    // Comes first: it writes the typed text to its cell, which may be one of those about to go.
    HideEdit();
    // Columns are added or dropped at the right end; added ones get the default width and a tab
    // stop, and the others keep theirs.
    colWidths_.resize(size_t(newColCount), defaultColWidth_);
    tabStops_.resize(size_t(newColCount), 1);
    rowHeights_.resize(size_t(newRowCount), defaultRowHeight_);
    ClampCurrent();
    // Called with the new counts and a valid current cell in place, so an override can trim its
    // data to ColCount() and RowCount().
    SizeChanged(oldCols, oldRows);
    UpdateScrollRange();
    viewport()->update();
    if (editorMode_ || HasOption(goAlwaysShowEditor))
        UpdateEdit();
}

void TCustomGrid::ClampCurrent()
{
    // Brings the current cell, the anchor and the first shown cell back into range after a change
    // of counts, without asking SelectCell. The lower limit is reduced to the last cell, so it
    // cannot exceed the upper one when the fixed cells take up the grid.
    const int cols = ColCount(), rows = RowCount();
    auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    current_.X = clamp(current_.X, std::min(fixedCols_, cols - 1), cols - 1);
    current_.Y = clamp(current_.Y, std::min(fixedRows_, rows - 1), rows - 1);
    anchor_.X = clamp(anchor_.X, std::min(fixedCols_, cols - 1), cols - 1);
    anchor_.Y = clamp(anchor_.Y, std::min(fixedRows_, rows - 1), rows - 1);
    // In row selection the anchor stands in the last column, as in MoveCurrent.
    if (HasOption(goRowSelect))
        anchor_.X = cols - 1;
    topLeft_.X = clamp(topLeft_.X, fixedCols_, std::max(fixedCols_, cols - 1));
    topLeft_.Y = clamp(topLeft_.Y, fixedRows_, std::max(fixedRows_, rows - 1));
    // The scroll limit depends on sizes and counts and not on topLeft_, so it can be worked out
    // while topLeft_ is being corrected.
    const int maxLeft = ScrollBarMaxOf(Qt::Horizontal);
    const int maxTop = ScrollBarMaxOf(Qt::Vertical);
    topLeft_.X = std::min(topLeft_.X, std::max(fixedCols_, maxLeft));
    topLeft_.Y = std::min(topLeft_.Y, std::max(fixedRows_, maxTop));
}

void TCustomGrid::SetColCount(int n)
{
    n = std::max(1, n);
    // The fixed count has to go down first so that a scrolling column remains. Going from 5
    // columns with 3 fixed to 2 columns leaves 1 fixed. A request below 1 is treated as 1.
    if (n <= fixedCols_)
        SetFixedCols(n - 1);
    ChangeSize(n, RowCount());
}

void TCustomGrid::SetRowCount(int n)
{
    n = std::max(1, n);
    if (n <= fixedRows_)
        SetFixedRows(n - 1);
    ChangeSize(ColCount(), n);
}

void TCustomGrid::SetFixedCols(int n)
{
    if (n < 0)
        throw EInvalidGridOperation(QStringLiteral("Fixed column count must not be negative"));
    // At least one column must scroll, since the current cell is kept out of the fixed ones.
    if (n >= ColCount())
        throw EInvalidGridOperation(QStringLiteral("Fixed column count must be less than column count"));
    if (n == fixedCols_)
        return;
    // Writes the typed text back before the current cell may be pushed to another column.
    HideEdit();
    fixedCols_ = n;
    // Columns that have just become fixed cannot hold the current cell, the anchor or the first
    // shown column; those move to the first scrolling one.
    if (current_.X < n)
        current_.X = n;
    if (anchor_.X < n)
        anchor_.X = n;
    if (topLeft_.X < n)
        topLeft_.X = n;
    ClampCurrent();
    UpdateScrollRange();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::SetFixedRows(int n)
{
    if (n < 0)
        throw EInvalidGridOperation(QStringLiteral("Fixed row count must not be negative"));
    // As for columns, one scrolling row must remain.
    if (n >= RowCount())
        throw EInvalidGridOperation(QStringLiteral("Fixed row count must be less than row count"));
    if (n == fixedRows_)
        return;
    HideEdit();
    fixedRows_ = n;
    if (current_.Y < n)
        current_.Y = n;
    if (anchor_.Y < n)
        anchor_.Y = n;
    if (topLeft_.Y < n)
        topLeft_.Y = n;
    ClampCurrent();
    UpdateScrollRange();
    viewport()->update();
    UpdateEdit();
}

// Also replaces widths that were set column by column, not just the default for new columns.
void TCustomGrid::SetDefaultColWidth(int w)
{
    defaultColWidth_ = w;
    std::fill(colWidths_.begin(), colWidths_.end(), w);
    ColWidthsChanged();
    Relayout();
}

void TCustomGrid::SetDefaultRowHeight(int h)
{
    defaultRowHeight_ = h;
    std::fill(rowHeights_.begin(), rowHeights_.end(), h);
    RowHeightsChanged();
    Relayout();
}

// An index out of range gives the default width when read, while SetColWidths throws for it.
int TCustomGrid::ColWidths(int col) const
{
    if (col < 0 || col >= ColCount())
        return defaultColWidth_;
    return colWidths_[size_t(col)];
}

void TCustomGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    // Widths below -1 become -1. Drawing and geometry count a negative width as 0, so the column
    // vanishes, though the width of its line still takes up space.
    width = std::max(-1, width);
    if (colWidths_[size_t(col)] == width)
        return;
    colWidths_[size_t(col)] = width;
    ColWidthsChanged();
    Relayout();
}

int TCustomGrid::RowHeights(int row) const
{
    if (row < 0 || row >= RowCount())
        return defaultRowHeight_;
    return rowHeights_[size_t(row)];
}

void TCustomGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    height = std::max(-1, height);
    if (rowHeights_[size_t(row)] == height)
        return;
    rowHeights_[size_t(row)] = height;
    RowHeightsChanged();
    Relayout();
}

bool TCustomGrid::TabStops(int col) const
{
    if (col < 0 || col >= ColCount())
        return true;
    return tabStops_[size_t(col)] != 0;
}

void TCustomGrid::SetTabStops(int col, bool on)
{
    if (col < 0 || col >= ColCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    tabStops_[size_t(col)] = on ? 1 : 0;
}

void TCustomGrid::SetGridLineWidth(int w)
{
    // A negative width becomes 0, which leaves no gap between cells.
    gridLineWidth_ = std::max(0, w);
    Relayout();
}

// The width in use on screen, not the sum of the columns: CalcDrawInfo starts at the first shown
// column and cuts the result at the viewport edge.
int TCustomGrid::GridWidth()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Horz.GridBoundary;
}

int TCustomGrid::GridHeight()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Vert.GridBoundary;
}

void TCustomGrid::SetOptions(TGridOptions options)
{
    if (options == options_)
        return;
    // Selecting whole rows excludes an editor that is always shown, so that option is removed
    // before the options are stored.
    if (options & goRowSelect)
        options &= ~goAlwaysShowEditor;
    options_ = options;
    // An editor mode already on survives a change of options here; row selection below is what
    // ends it.
    if (!editorMode_) {
        if (options & goAlwaysShowEditor)
            editorMode_ = true;
        else
            HideEditor();
    }
    if (options & goRowSelect) {
        HideEditor();
        // With the anchor in the last column, the selection covers the row wherever the current
        // column is.
        anchor_.X = ColCount() - 1;
    }
    UpdateScrollRange();
    viewport()->update();
    if (options & goAlwaysShowEditor)
        UpdateEdit();
}

void TCustomGrid::SetScrollBars(TScrollStyle style)
{
    scrollBars_ = style;
    setHorizontalScrollBarPolicy(style == ssHorizontal || style == ssBoth ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(style == ssVertical || style == ssBoth ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
    // The range depends on the viewport, which can grow or shrink with the bars.
    UpdateScrollRange();
}

void TCustomGrid::SetFixedColor(const QColor &c)
{
    fixedColor_ = c;
    viewport()->update();
}

void TCustomGrid::SetColor(const QColor &c)
{
    color_ = c;
    viewport()->update();
}

// --- Current cell ------------------------------------------------------------

void TCustomGrid::SetCol(int col)
{
    // Setting the column already held does nothing, so it does not raise a click.
    if (col != current_.X)
        FocusCell(col, current_.Y, true);
}

void TCustomGrid::SetRow(int row)
{
    if (row != current_.Y)
        FocusCell(current_.X, row, true);
}

// Used when the program sets the current cell. It raises Click like a user's move, so code in
// OnClick that sets the cell comes back here.
void TCustomGrid::FocusCell(int col, int row, bool moveAnchor)
{
    MoveCurrent(col, row, moveAnchor, true);
    UpdateEdit();
    Click();
}

// The anchor and the current cell are opposite corners in any order. Anchor (4,2) and current
// (1,5) give Left 1, Top 2, Right 4, Bottom 5. In row selection the columns run from the first
// scrolling one to the last.
TGridRect TCustomGrid::Selection() const
{
    TGridRect r;
    r.Left = std::min(anchor_.X, current_.X);
    r.Right = std::max(anchor_.X, current_.X);
    r.Top = std::min(anchor_.Y, current_.Y);
    r.Bottom = std::max(anchor_.Y, current_.Y);
    if (HasOption(goRowSelect)) {
        r.Left = fixedCols_;
        r.Right = ColCount() - 1;
    }
    return r;
}

// The left top corner becomes the anchor and the right bottom one the current cell. SelectCell is
// not asked and the grid does not scroll; cells out of range are clamped, not refused.
void TCustomGrid::SetSelection(const TGridRect &rect)
{
    const TGridRect old = Selection();
    anchor_ = {rect.Left, rect.Top};
    current_ = {rect.Right, rect.Bottom};
    if (!HasOption(goRangeSelect))
        anchor_ = current_;
    ClampCurrent();
    SelectionMoved(old);
}

// Moves the current cell for keys, mouse and program alike. An index out of range throws, and a
// refusal from SelectCell returns before anything has changed.
void TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show)
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    if (!SelectCell(col, row))
        return;
    const TGridRect old = Selection();
    const TGridCoord was = current_;
    current_ = {col, row};
    // The editor closes after current_ has changed, yet its text still goes to the right place,
    // because UpdateText writes to inplaceCol_ and inplaceRow_.
    if (!HasOption(goAlwaysShowEditor) && current_ != was)
        HideEditor();
    // Leaving the anchor behind is what extends a range, so without goRangeSelect it always
    // follows.
    if (moveAnchor || !HasOption(goRangeSelect))
        anchor_ = current_;
    if (HasOption(goRowSelect))
        anchor_.X = ColCount() - 1;
    if (show)
        ClampInView(current_);
    // Comes after the scrolling, so the areas to repaint are measured at their new places.
    SelectionMoved(old);
    // The focus mark moves even when the selection does not, as when the column changes in row
    // selection, and SelectionMoved then repaints nothing.
    InvalidateCell(was.X, was.Y);
    InvalidateCell(col, row);
}

// Unlike FocusCell, raises no Click.
void TCustomGrid::MoveColRow(int col, int row, bool moveAnchor, bool show)
{
    MoveCurrent(col, row, moveAnchor, show);
    UpdateEdit();
}

void TCustomGrid::MoveAnchorTo(const TGridCoord &coord)
{
    if (!HasOption(goRangeSelect)) {
        MoveCurrent(coord.X, coord.Y, true, true);
        return;
    }
    const TGridRect old = Selection();
    // The current cell stays and the anchor jumps, so the range runs from the current cell to the
    // one clicked.
    anchor_ = coord;
    if (HasOption(goRowSelect))
        anchor_.X = ColCount() - 1;
    ClampInView(coord);
    SelectionMoved(old);
}

void TCustomGrid::SelectionMoved(const TGridRect &old)
{
    const TGridRect now = Selection();
    if (old == now)
        return;
    auto area = [&](const TGridRect &r) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        // Starts the area at the first cell on screen when the range begins among those scrolled
        // away. The inner minimum keeps the start from passing the end when the whole range is
        // scrolled away.
        const int l = std::max(r.Left, std::min(info.Horz.FirstGridCell, r.Right));
        const int t = std::max(r.Top, std::min(info.Vert.FirstGridCell, r.Bottom));
        return BoxRect(l, t, r.Right, r.Bottom);
    };
    viewport()->update(area(old));
    viewport()->update(area(now));
}

void TCustomGrid::SetLeftCol(int col)
{
    MoveTopLeft(col, topLeft_.Y);
}

void TCustomGrid::SetTopRow(int row)
{
    MoveTopLeft(topLeft_.X, row);
}

// Scrolling by keys, bars and ClampInView comes through here. When nothing changes it returns
// early, so OnTopLeftChanged is not raised for a scroll that was clamped back to the same place.
void TCustomGrid::MoveTopLeft(int left, int top)
{
    // Never scrolled past the point where the last cell is the last one shown.
    left = std::max(fixedCols_, std::min(left, ScrollBarMaxOf(Qt::Horizontal)));
    top = std::max(fixedRows_, std::min(top, ScrollBarMaxOf(Qt::Vertical)));
    if (left == topLeft_.X && top == topLeft_.Y)
        return;
    topLeft_ = {left, top};
    // Done before TopLeftChanged, so a handler finds the bars and the editor already in line with
    // the new position.
    UpdateScrollPos();
    viewport()->update();
    UpdateEditorPlace();
    TopLeftChanged();
}

// Scrolls just far enough to show a cell whole. Each axis is worked out separately and both are
// applied in one move, so there is one repaint and one event.
void TCustomGrid::ClampInView(const TGridCoord &coord)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int left = topLeft_.X, top = topLeft_.Y;
    auto clampAxis = [](const TGridAxisDrawInfo &a, int index, int &first) {
        // Fixed cells are on screen at any scroll position.
        if (index < a.FixedCellCount)
            return;
        if (index < first) {
            first = index;
            return;
        }
        if (index > a.LastFullVisibleCell || (index == a.LastFullVisibleCell && a.FullVisBoundary > a.GridExtent)) {
            // Make index the last fully visible cell.
            const int room = a.GridExtent - a.FixedBoundary;
            // Walks back from the wanted cell while the ones before it still fit. With a room of
            // 69 and cells taking 31, cell 5 uses 31 and cell 4 makes 62; cell 3 would make 93, so
            // cell 4 comes first. A cell larger than the room is shown from its start.
            int used = a.GetExtent(index) + a.EffectiveLineWidth;
            int f = index;
            while (f > a.FixedCellCount && used + a.GetExtent(f - 1) + a.EffectiveLineWidth <= room) {
                --f;
                used += a.GetExtent(f) + a.EffectiveLineWidth;
            }
            // The view moves forward here and not back, even if more cells would fit before the
            // wanted one.
            first = std::max(first, f);
        }
    };
    clampAxis(info.Horz, coord.X, left);
    clampAxis(info.Vert, coord.Y, top);
    MoveTopLeft(left, top);
}

int TCustomGrid::VisibleColCount()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Counts from the first shown column to the last that fits. It gives 1 even when that single
    // column is cut, because LastFullVisibleCell starts at the first shown one.
    return info.Horz.LastFullVisibleCell - topLeft_.X + 1;
}

int TCustomGrid::VisibleRowCount()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Vert.LastFullVisibleCell - topLeft_.Y + 1;
}

int TCustomGrid::PageHeight()
{
    return std::max(1, VisibleRowCount());
}

int TCustomGrid::PageWidth()
{
    return std::max(1, VisibleColCount());
}

// --- Geometry ------------------------------------------------------------------

QSize TCustomGrid::GridClientSize() const
{
    return viewport()->size();
}

// Measures the fixed cells alone by passing their count as both first cell and cell count. The
// result does not depend on topLeft_, which lets ScrollBarMaxOf use it to find the limits of
// topLeft_.
void TCustomGrid::CalcFixedInfo(TGridDrawInfo &info)
{
    // Space for lines is kept along the whole axis when either the fixed or the data lines are on,
    // so cells in both areas stay aligned. DrawCells uses the same rule and has to agree with this
    // one.
    const int vLine = (options_ & (goFixedVertLine | goVertLine)) ? gridLineWidth_ : 0;
    const int hLine = (options_ & (goFixedHorzLine | goHorzLine)) ? gridLineWidth_ : 0;
    const QSize vp = GridClientSize();
    calcAxis(info.Horz, vp.width(), fixedCols_, fixedCols_, fixedCols_, vLine,
             [this](int i) { return std::max(0, ColWidths(i)); });
    calcAxis(info.Vert, vp.height(), fixedRows_, fixedRows_, fixedRows_, hLine,
             [this](int i) { return std::max(0, RowHeights(i)); });
}

// A snapshot for the present sizes, options, viewport and topLeft_. After a change to one of them
// it must be calculated again.
void TCustomGrid::CalcDrawInfo(TGridDrawInfo &info)
{
    const int vLine = (options_ & (goFixedVertLine | goVertLine)) ? gridLineWidth_ : 0;
    const int hLine = (options_ & (goFixedHorzLine | goHorzLine)) ? gridLineWidth_ : 0;
    const QSize vp = GridClientSize();
    calcAxis(info.Horz, vp.width(), fixedCols_, topLeft_.X, ColCount(), vLine,
             [this](int i) { return std::max(0, ColWidths(i)); });
    calcAxis(info.Vert, vp.height(), fixedRows_, topLeft_.Y, RowCount(), hLine,
             [this](int i) { return std::max(0, RowHeights(i)); });
}

// The part on screen of a block of cells, without the line after the last one, or an empty
// rectangle when one axis has nothing to show.
QRect TCustomGrid::BoxRect(int left, int top, int right, int bottom)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    auto axis = [](const TGridAxisDrawInfo &a, int lo, int hi, int &from, int &to) {
        if (hi < lo)
            std::swap(lo, hi);
        // The first cell on screen within [lo, hi].
        if (lo >= a.FixedCellCount && lo < a.FirstGridCell)
            lo = a.FirstGridCell;
        // The whole range lies among the cells scrolled away.
        if (lo > hi)
            return false;
        from = linePos(a, lo);
        if (from < 0)
            return false;
        int last = hi;
        int p = linePos(a, last);
        // Steps back to the last cell on screen; the first is known to be there, so this ends. In
        // the axis of extent 100 with cells of 30, columns 1 to 4 start at 31; column 4 would
        // start at 124, so column 3 at 93 is used and the end is cut from 123 to 100.
        while (p < 0 && last > lo) {
            --last;
            p = linePos(a, last);
        }
        to = std::min(p + a.GetExtent(last), a.GridExtent);
        return true;
    };
    int l = 0, r = 0, t = 0, b = 0;
    if (!axis(info.Horz, left, right, l, r) || !axis(info.Vert, top, bottom, t, b))
        return QRect();
    return rectLTRB(l, t, r, b);
}

QRect TCustomGrid::CellRect(int col, int row)
{
    return BoxRect(col, row, col, row);
}

TGridCoord TCustomGrid::MouseCoord(int x, int y)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridCoord c{coordOf(info.Horz, x), coordOf(info.Vert, y)};
    // Either both numbers are valid or both are -1, so callers need to test just one of them.
    if (c.X < 0 || c.Y < 0)
        return TGridCoord{-1, -1};
    return c;
}

// --- Editor ------------------------------------------------------------------

TInplaceEdit *TCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

bool TCustomGrid::IsActiveControl() const
{
    if (hasFocus())
        return true;
    // The editor is a widget of its own, but for the user its focus is the grid's focus.
    if (inplaceEdit_ && inplaceEdit_->hasFocus())
        return true;
    // While no window of the program is active (the window manager moving
    // the keyboard), Qt still hands the keys typed before that moment to the
    // window's focus: a grid that is its window's focus reads them as the
    // clerk's, or a key typed into a cell would be dropped without a word.
    if (QApplication::activeWindow())
        return false;
    const QWidget *foco = window()->focusWidget();
    return foco == this || (inplaceEdit_ && foco == inplaceEdit_);
}

bool TCustomGrid::CanEditShow()
{
    // The editor needs goEditing without goRowSelect, and editor mode on. Unless it is always
    // shown, the grid must also have the focus.
    return (options_ & (goRowSelect | goEditing)) == goEditing && editorMode_ &&
           (HasOption(goAlwaysShowEditor) || IsActiveControl());
}

bool TCustomGrid::CanShowEditorNow()
{
    return CanEditShow();
}

bool TCustomGrid::CanEditModify()
{
    return HasOption(goEditing);
}

bool TCustomGrid::CanEditAcceptKey(QChar)
{
    return true;
}

bool TCustomGrid::CanGridAcceptKey(int, Qt::KeyboardModifiers)
{
    return true;
}

QString TCustomGrid::GetEditText(int, int)
{
    return QString();
}

void TCustomGrid::SetEditText(int, int, const QString &)
{
}

int TCustomGrid::GetEditLimit()
{
    // 0 stands for no limit; UpdateContents then uses 32767.
    return 0;
}

void TCustomGrid::SetEditorMode(bool on)
{
    if (!on) {
        HideEditor();
        return;
    }
    ShowEditor();
    // UpdateEdit selects the whole text on opening. Here the caret goes to the end instead, so F2
    // continues the text where typing a character replaces it.
    if (inplaceEdit_ && inplaceEdit_->isVisible())
        inplaceEdit_->Deselect();
}

void TCustomGrid::ShowEditor()
{
    // The mode is recorded even when the editor cannot be shown yet; a later UpdateEdit, for
    // instance on gaining the focus, then opens it.
    editorMode_ = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor()
{
    // Ends the mode, while HideEdit just closes the widget and lets the next UpdateEdit open it
    // again. Cleared first, so an UpdateEdit called while the text is being written does not bring
    // the editor back.
    editorMode_ = false;
    HideEdit();
}

void TCustomGrid::HideEdit()
{
    if (!inplaceEdit_)
        return;
    try {
        // Storing the text may throw, for instance from a handler that refuses the value. The
        // editor is then closed all the same and the exception goes on to the caller, whose work
        // stops there.
        UpdateText();
    } catch (...) {
        inplaceCol_ = -1;
        inplaceRow_ = -1;
        inplaceEdit_->Hide();
        throw;
    }
    // With no cell recorded, a further UpdateText writes nothing.
    inplaceCol_ = -1;
    inplaceRow_ = -1;
    inplaceEdit_->Hide();
}

// Writes to the cell the editor was opened on, not to the current one, which may have moved on
// already.
void TCustomGrid::UpdateText()
{
    if (inplaceEdit_ && inplaceCol_ >= 0 && inplaceRow_ >= 0)
        SetEditText(inplaceCol_, inplaceRow_, inplaceEdit_->text());
}

void TCustomGrid::DestroyEditor()
{
    if (!inplaceEdit_)
        return;
    HideEdit();
    // Deleted later because the call may come from one of the editor's own events. It is taken off
    // the viewport at once, and the next UpdateEdit creates a new one.
    inplaceEdit_->deleteLater();
    inplaceEdit_->setParent(nullptr);
    inplaceEdit_ = nullptr;
}

// Opens the editor on the current cell, moves it there or just places it again. It does not close
// an editor that is no longer allowed; HideEditor does that.
void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    bool fresh = false;
    if (!inplaceEdit_) {
        inplaceEdit_ = CreateEditor();
        fresh = true;
    }
    // An editor hidden only because its cell left the view (the grid narrowed
    // by a relayout, its columns not yet fitted again) keeps what was typed:
    // the keys that follow go on from it, not from the cell's old text.
    if (fresh || inplaceCol_ != current_.X || inplaceRow_ != current_.Y) {
        // Moving to another cell first writes the text of the old one. After InvalidateEditor the
        // column is -1, and this is skipped.
        if (!fresh && inplaceCol_ >= 0)
            HideEdit();
        // Recorded before the text is loaded, so edits made from then on go to this cell.
        inplaceCol_ = current_.X;
        inplaceRow_ = current_.Y;
        inplaceEdit_->UpdateContents();
        inplaceEdit_->selectAll();
    }
    // Writing the old text and reading the new one can run handlers that end editor mode or change
    // the options, so the condition is tested again.
    if (!CanEditShow())
        return;
    // Read before placing the editor, which may hide it and move the focus.
    const bool hadFocus = IsActiveControl();
    inplaceEdit_->Move(CellRect(current_.X, current_.Y));
    // The focus passes from the grid to the editor, but an editor that is always shown does not
    // take it from another control.
    if (hadFocus && inplaceEdit_->isVisible() && !inplaceEdit_->hasFocus())
        inplaceEdit_->setFocus(Qt::OtherFocusReason);
}

void TCustomGrid::UpdateEditorPlace()
{
    // Moves a visible editor along with its cell and does not show a hidden one; that is left to
    // UpdateEdit.
    if (inplaceEdit_ && inplaceEdit_->isVisible() && inplaceCol_ >= 0)
        inplaceEdit_->UpdateLoc(CellRect(inplaceCol_, inplaceRow_));
}

// --- Repainting ----------------------------------------------------------------

void TCustomGrid::InvalidateCell(int col, int row)
{
    // CellRect leaves out the line after the cell, so the area is widened to repaint it as well.
    viewport()->update(CellRect(col, row).adjusted(0, 0, gridLineWidth_, gridLineWidth_));
}

void TCustomGrid::InvalidateCol(int col)
{
    viewport()->update(BoxRect(col, 0, col, RowCount() - 1).adjusted(0, 0, gridLineWidth_, gridLineWidth_));
}

void TCustomGrid::InvalidateRow(int row)
{
    viewport()->update(BoxRect(0, row, ColCount() - 1, row).adjusted(0, 0, gridLineWidth_, gridLineWidth_));
}

void TCustomGrid::InvalidateGrid()
{
    viewport()->update();
}

void TCustomGrid::InvalidateRect(const QRect &rect)
{
    viewport()->update(rect);
}

void TCustomGrid::InvalidateEditor()
{
    // Forgetting the cell makes UpdateEdit load the text again from the grid, and what was typed
    // and not yet stored is not written back.
    inplaceCol_ = -1;
    inplaceRow_ = -1;
    UpdateEdit();
}

// --- Moving ----------------------------------------------------------------------

void TCustomGrid::MoveAdjust(int &cellPos, int fromIndex, int toIndex)
{
    // Tells where an index ends up when one item moves. Moving 1 to 3 turns 1 into 3, 2 into 1 and
    // 3 into 2; moving 3 to 1 turns 3 into 1, 1 into 2 and 2 into 3. Others stay, and so does the
    // -1 of a closed editor.
    if (cellPos == fromIndex)
        cellPos = toIndex;
    else if (cellPos > fromIndex && cellPos <= toIndex)
        --cellPos;
    else if (cellPos >= toIndex && cellPos < fromIndex)
        ++cellPos;
}

void TCustomGrid::MoveColumn(int fromIndex, int toIndex)
{
    if (fromIndex == toIndex)
        return;
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= ColCount() || toIndex >= ColCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    // The target is the final index in both directions. Moving 0 to 2 in 10, 20, 30 leaves 20, 30
    // after the removal, and inserting at 2 gives 20, 30, 10.
    auto moveItem = [&](auto &v) {
        auto item = v[size_t(fromIndex)];
        v.erase(v.begin() + fromIndex);
        v.insert(v.begin() + toIndex, item);
    };
    moveItem(colWidths_);
    moveItem(tabStops_);
    MoveAdjust(current_.X, fromIndex, toIndex);
    MoveAdjust(anchor_.X, fromIndex, toIndex);
    // The editor's column follows its data, so UpdateEdit sees the same cell as before and keeps
    // the typed text.
    MoveAdjust(inplaceCol_, fromIndex, toIndex);
    viewport()->update();
    // Overrides move their own data here, after the widths and the current cell are in their new
    // order and before the editor is placed.
    ColumnMoved(fromIndex, toIndex);
    ColWidthsChanged();
    UpdateEdit();
}

void TCustomGrid::MoveRow(int fromIndex, int toIndex)
{
    if (fromIndex == toIndex)
        return;
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= RowCount() || toIndex >= RowCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    // The same steps as MoveColumn, without tab stops, which belong to columns.
    const int h = rowHeights_[size_t(fromIndex)];
    rowHeights_.erase(rowHeights_.begin() + fromIndex);
    rowHeights_.insert(rowHeights_.begin() + toIndex, h);
    MoveAdjust(current_.Y, fromIndex, toIndex);
    MoveAdjust(anchor_.Y, fromIndex, toIndex);
    MoveAdjust(inplaceRow_, fromIndex, toIndex);
    viewport()->update();
    RowMoved(fromIndex, toIndex);
    RowHeightsChanged();
    UpdateEdit();
}

// Moves the column to the end and then drops the last one, so widths, tab stops and stored cells
// of the others stay together. Overrides and handlers see a column move first. With a single
// column left, the count stays at 1 and the column remains.
void TCustomGrid::DeleteColumn(int col)
{
    MoveColumn(col, ColCount() - 1);
    SetColCount(ColCount() - 1);
}

// Works like DeleteColumn: a move to the end, then a smaller count.
void TCustomGrid::DeleteRow(int row)
{
    MoveRow(row, RowCount() - 1);
    SetRowCount(RowCount() - 1);
}

// --- Overridables: the base does little ------------------------------------------

bool TCustomGrid::SelectCell(int, int)
{
    return true;
}

void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
void TCustomGrid::ColWidthsChanged() {}
void TCustomGrid::RowHeightsChanged() {}
void TCustomGrid::SizeChanged(int, int) {}

void TCustomGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged();
}

void TCustomGrid::Click()
{
    if (OnClick)
        OnClick();
}

void TCustomGrid::DblClick()
{
    if (OnDblClick)
        OnDblClick();
}

void TCustomGrid::DoEnter()
{
    if (OnEnter)
        OnEnter();
}

void TCustomGrid::DoExit()
{
    if (OnExit)
        OnExit();
}

// The three column steps are asked at the press, on each new target and at the release. Fixed
// columns take no part. The references let an override change the origin or the target that is
// used afterwards.
bool TCustomGrid::BeginColumnDrag(int &origin, int &, const QPoint &)
{
    return origin >= fixedCols_;
}

bool TCustomGrid::CheckColumnDrag(int &, int &destination, const QPoint &)
{
    return destination >= fixedCols_;
}

bool TCustomGrid::EndColumnDrag(int &, int &destination, const QPoint &)
{
    return destination >= fixedCols_;
}

// Rows are asked at the press and at the release, with no step in between.
bool TCustomGrid::BeginRowDrag(int &origin, int &, const QPoint &)
{
    return origin >= fixedRows_;
}

bool TCustomGrid::EndRowDrag(int &, int &destination, const QPoint &)
{
    return destination >= fixedRows_;
}

// --- Painting ------------------------------------------------------------------------

void TCustomGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    Guarded([&] { Paint(painter, event->rect()); });
}

// Draws four areas: the fixed corner, the fixed rows, the fixed columns and the data. The clip
// rectangle is not used; the cells on screen are drawn anew each time.
void TCustomGrid::Paint(QPainter &painter, const QRect &clip)
{
    Q_UNUSED(clip);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // An invalid colour stands for the one of the widget's palette.
    const QColor fixed = fixedColor_.isValid() ? fixedColor_ : palette().color(QPalette::Button);
    const QColor base = color_.isValid() ? color_ : palette().color(QPalette::Base);
    const int fb = info.Horz.FixedBoundary, fv = info.Vert.FixedBoundary;
    DrawCells(painter, 0, 0, 0, 0, fb, fv, fixed, gdFixed);
    DrawCells(painter, topLeft_.X, 0, fb, 0, info.Horz.GridBoundary, fv, fixed, gdFixed);
    DrawCells(painter, 0, topLeft_.Y, 0, fv, fb, info.Vert.GridBoundary, fixed, gdFixed);
    DrawCells(painter, topLeft_.X, topLeft_.Y, fb, fv, info.Horz.GridBoundary, info.Vert.GridBoundary, base, 0);
    // What lies beyond the last column and row.
    const QSize vp = viewport()->size();
    // This strip takes the full height and the next one stops at GridBoundary, so together they
    // fill the rest without overlapping.
    if (info.Horz.GridBoundary < vp.width())
        painter.fillRect(rectLTRB(info.Horz.GridBoundary, 0, vp.width(), vp.height()), base);
    if (info.Vert.GridBoundary < vp.height())
        painter.fillRect(rectLTRB(0, info.Vert.GridBoundary, info.Horz.GridBoundary, vp.height()), base);
    // Last, so the marks lie over the cells.
    DrawDragFeedback(painter);
}

void TCustomGrid::DrawDragFeedback(QPainter &painter)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (gridState_ == gsColMoving || gridState_ == gsRowMoving)
        DrawMove(painter);
    // While sizing, just this dotted line moves; the column or row changes its size when the
    // button is released.
    if (gridState_ == gsColSizing || gridState_ == gsRowSizing) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        if (gridState_ == gsColSizing)
            painter.drawLine(sizingPos_, 0, sizingPos_, info.Vert.GridBoundary);
        else
            painter.drawLine(0, sizingPos_, info.Horz.GridBoundary, sizingPos_);
    }
}

// Draws the cells of one area from a first cell and a first pixel up to the stop pixels. A cell
// that crosses the stop is cut there, so it does not run into the next area.
void TCustomGrid::DrawCells(QPainter &painter, int aCol, int aRow, int startX, int startY, int stopX, int stopY,
                            const QColor &color, TGridDrawState includeDrawState)
{
    const bool fixedArea = includeDrawState & gdFixed;
    const TGridRect sel = Selection();
    const bool focused = IsActiveControl();
    const QColor fixedLine = GridLineColor(true);
    const QColor dataLine = GridLineColor(false);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightText = palette().color(QPalette::HighlightedText);
    const QColor text = palette().color(fixedArea ? QPalette::ButtonText : QPalette::Text);
    const int cols = ColCount(), rows = RowCount();
    int y = startY;
    for (int row = aRow; row < rows && y < stopY; ++row) {
        const int h = std::max(0, RowHeights(row));
        const bool fixedRow = row < fixedRows_;
        // Tells whether the line gets its colour, while lineH tells whether it takes up space.
        // With just one kind of line switched on, the gap of the other kind is filled with the
        // cell colour.
        const bool hLine = fixedArea || fixedRow ? HasOption(goFixedHorzLine) : HasOption(goHorzLine);
        const int lineH = (options_ & (goFixedHorzLine | goHorzLine)) ? gridLineWidth_ : 0;
        int x = startX;
        for (int col = aCol; col < cols && x < stopX; ++col) {
            const int w = std::max(0, ColWidths(col));
            const bool fixedCol = col < fixedCols_;
            const int lineW = (options_ & (goFixedVertLine | goVertLine)) ? gridLineWidth_ : 0;
            const QRect cell = rectLTRB(x, y, std::min(x + w, stopX), std::min(y + h, stopY));
            TGridDrawState state = includeDrawState;
            // Fixed cells are not marked as focused or selected, even when the selection rectangle
            // includes them.
            if (!fixedArea) {
                if (focused && row == current_.Y && col == current_.X)
                    state |= gdFocused;
                if (sel.Contains(col, row))
                    state |= gdSelected;
            }
            if (w > 0 && h > 0) {
                painter.save();
                // Keeps a drawing handler from painting over the neighbouring cells; the restore
                // below removes the clip again.
                painter.setClipRect(cell);
                QColor bg = color;
                QColor fg = text;
                // The focused cell keeps its normal colours so that it stands out from the range
                // around it, unless goDrawFocusSelected or row selection asks for the highlight.
                const bool showSelected = (state & gdSelected) &&
                                          (!(state & gdFocused) || HasOption(goDrawFocusSelected) ||
                                           HasOption(goRowSelect));
                if (showSelected) {
                    bg = highlight;
                    fg = highlightText;
                }
                painter.setPen(fg);
                painter.setBrush(bg);
                // With default drawing off, DrawCell has to fill the background itself, though pen
                // and brush are already set for it.
                if (defaultDrawing_)
                    painter.fillRect(cell, bg);
                DrawCell(painter, col, row, cell, state);
                painter.restore();
                if (defaultDrawing_ && (state & gdFocused) && !HasOption(goRowSelect) && !fixedArea) {
                    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
                    painter.setPen(pen);
                    painter.setBrush(Qt::NoBrush);
                    // One pixel smaller because a one-pixel pen draws the right and bottom sides
                    // just outside the rectangle it is given.
                    painter.drawRect(cell.adjusted(0, 0, -1, -1));
                }
            }
            // The lines after the cell.
            const bool vLine = fixedArea || fixedCol ? HasOption(goFixedVertLine) : HasOption(goVertLine);
            if (lineW > 0 && x + w < stopX + lineW) {
                // The vertical line includes the height of the horizontal one, so it also fills
                // the corner between four cells; the horizontal line covers the cell's width
                // alone.
                const QRect r = rectLTRB(x + w, y, x + w + lineW, std::min(y + h + lineH, stopY));
                const QColor lc = fixedArea ? fixedLine : dataLine;
                painter.fillRect(r, vLine && lc.isValid() ? lc : color);
            }
            if (lineH > 0 && y + h < stopY + lineH) {
                const QRect r = rectLTRB(x, y + h, std::min(x + w, stopX), y + h + lineH);
                const QColor lc = fixedArea ? fixedLine : dataLine;
                painter.fillRect(r, hLine && lc.isValid() ? lc : color);
            }
            // Cells without width still advance by the line, just as calcAxis counts them.
            x += w + lineW;
        }
        y += h + lineH;
    }
}

void TCustomGrid::DrawCell(QPainter &, int, int, const QRect &, TGridDrawState)
{
}

// When this gives an invalid colour, DrawCells fills the line with the colour of the cells, which
// makes it disappear.
QColor TCustomGrid::GridLineColor(bool fixedArea) const
{
    return fixedArea ? palette().color(QPalette::Mid) : palette().color(QPalette::Midlight).darker(110);
}

void TCustomGrid::DrawMove(QPainter &painter)
{
    if (moveIndex_ < 0 || movePos_ == moveIndex_)
        return;
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (gridState_ == gsColMoving) {
        const QRect r = CellRect(movePos_, 0);
        if (!r.isNull()) {
            // Shows the edge where the column will land: moving right it ends up after the target,
            // moving left before it.
            const int x = movePos_ > moveIndex_ ? r.left() + r.width() : r.left();
            painter.drawLine(x, 0, x, info.Vert.GridBoundary);
        }
    } else {
        const QRect r = CellRect(0, movePos_);
        if (!r.isNull()) {
            const int y = movePos_ > moveIndex_ ? r.top() + r.height() : r.top();
            painter.drawLine(0, y, info.Horz.GridBoundary, y);
        }
    }
    painter.restore();
}

// --- Keyboard --------------------------------------------------------------------------

void TCustomGrid::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Turns a key into a new current cell and a new first shown cell, limits both and then applies
    // them. The key is cleared when the grid has used it and left as it was otherwise, which tells
    // keyPressEvent to go on with the character.
    if (!CanGridAcceptKey(key, shift)) {
        key = 0;
        return;
    }
    const bool rowSelect = HasOption(goRowSelect);
    TGridCoord newCurrent = current_;
    TGridCoord newTopLeft = topLeft_;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const bool ctrl = shift & Qt::ControlModifier;
    bool handled = true;
    if (ctrl) {
        switch (key) {
        // Ctrl with Up or Down scrolls by one row and leaves the current cell where it is, even if
        // it goes out of view.
        case Qt::Key_Up: --newTopLeft.Y; break;
        case Qt::Key_Down: ++newTopLeft.Y; break;
        case Qt::Key_Left:
            if (!rowSelect) {
                newCurrent.X -= PageWidth();
                newTopLeft.X -= PageWidth();
            }
            break;
        case Qt::Key_Right:
            if (!rowSelect) {
                newCurrent.X += PageWidth();
                newTopLeft.X += PageWidth();
            }
            break;
        case Qt::Key_PageUp: newCurrent.Y = topLeft_.Y; break;
        case Qt::Key_PageDown: newCurrent.Y = info.Vert.LastFullVisibleCell; break;
        case Qt::Key_Home:
            newCurrent.X = fixedCols_;
            newCurrent.Y = fixedRows_;
            break;
        case Qt::Key_End:
            newCurrent.X = ColCount() - 1;
            newCurrent.Y = RowCount() - 1;
            break;
        default: handled = false; break;
        }
    } else {
        switch (key) {
        case Qt::Key_Up: --newCurrent.Y; break;
        case Qt::Key_Down: ++newCurrent.Y; break;
        case Qt::Key_Left:
            // With whole rows selected, a change of column would not show, so the sideways keys
            // scroll instead.
            if (rowSelect)
                --newTopLeft.X;
            else
                --newCurrent.X;
            break;
        case Qt::Key_Right:
            if (rowSelect)
                ++newTopLeft.X;
            else
                ++newCurrent.X;
            break;
        case Qt::Key_PageDown:
            // Both move by a page, so the current row keeps its place on the screen until an end
            // is reached.
            newCurrent.Y += PageHeight();
            newTopLeft.Y += PageHeight();
            break;
        case Qt::Key_PageUp:
            newCurrent.Y -= PageHeight();
            newTopLeft.Y -= PageHeight();
            break;
        case Qt::Key_Home:
            if (rowSelect)
                newCurrent.Y = fixedRows_;
            else
                newCurrent.X = fixedCols_;
            break;
        case Qt::Key_End:
            if (rowSelect)
                newCurrent.Y = RowCount() - 1;
            else
                newCurrent.X = ColCount() - 1;
            break;
        case Qt::Key_Tab:
            if (!(shift & Qt::AltModifier) && HasOption(goTabs)) {
                // Looks for the next column with a tab stop, going on to the next row at the end
                // of a row and from the last row to the first. With four columns, one of them
                // fixed, Tab in column 3 goes to column 1 of the next row. It also stops on
                // returning to the starting column, and the counter bounds the search in any case.
                const int start = current_.X;
                int guard = ColCount() * 2 + 2;
                do {
                    if (shift & Qt::ShiftModifier) {
                        --newCurrent.X;
                        if (newCurrent.X < fixedCols_) {
                            newCurrent.X = ColCount() - 1;
                            --newCurrent.Y;
                            if (newCurrent.Y < fixedRows_)
                                newCurrent.Y = RowCount() - 1;
                        }
                    } else {
                        ++newCurrent.X;
                        if (newCurrent.X >= ColCount()) {
                            newCurrent.X = fixedCols_;
                            ++newCurrent.Y;
                            if (newCurrent.Y >= RowCount())
                                newCurrent.Y = fixedRows_;
                        }
                    }
                } while (!TabStops(newCurrent.X) && newCurrent.X != start && --guard > 0);
                shift &= ~Qt::ShiftModifier; // Shift+Tab does not extend a range
            } else {
                handled = false;
            }
            break;
        case Qt::Key_F2:
            // F2 moves nothing, so it returns before the limits and the move below.
            SetEditorMode(true);
            key = 0;
            return;
        default: handled = false; break;
        }
    }
    if (!handled)
        return;
    // A key the grid knows is used up even when the limits leave nothing to move: Down in the last
    // row does nothing and raises no Click.
    key = 0;
    const int maxTop = std::max(fixedRows_, ScrollBarMaxOf(Qt::Vertical));
    const int maxLeft = std::max(fixedCols_, ScrollBarMaxOf(Qt::Horizontal));
    // The outer maximum wins when there is nothing to scroll, and keeps the first shown cell out
    // of the fixed ones.
    newTopLeft.X = std::max(fixedCols_, std::min(newTopLeft.X, maxLeft));
    newTopLeft.Y = std::max(fixedRows_, std::min(newTopLeft.Y, maxTop));
    newCurrent.X = std::max(fixedCols_, std::min(newCurrent.X, ColCount() - 1));
    newCurrent.Y = std::max(fixedRows_, std::min(newCurrent.Y, RowCount() - 1));
    // Scrolls before moving, so that MoveCurrent just corrects the view if the new cell is still
    // not fully shown.
    if (newTopLeft != topLeft_)
        MoveTopLeft(newTopLeft.X, newTopLeft.Y);
    if (newCurrent != current_) {
        const bool extend = (shift & Qt::ShiftModifier) && HasOption(goRangeSelect);
        MoveCurrent(newCurrent.X, newCurrent.Y, !extend, true);
        UpdateEdit();
        Click();
    }
}

void TCustomGrid::KeyPress(QChar &key)
{
    // Return opens and closes the editor. The editor passes its characters here too, so Return
    // inside it closes it, and HideEdit stores the text.
    if (!HasOption(goAlwaysShowEditor) && key.unicode() == 13) {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor();
        key = QChar();
    }
}

void TCustomGrid::keyPressEvent(QKeyEvent *event)
{
    Guarded([&] {
        int key = event->key();
        Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (key == Qt::Key_Backtab) {
            key = Qt::Key_Tab;
            mods |= Qt::ShiftModifier;
        }
        if (key == Qt::Key_Enter)
            key = Qt::Key_Return;
        // Set while KeyDown runs. An exception skips the line that clears it, so it is cleared
        // once more after Guarded.
        inKeyDown_ = true;
        KeyDown(key, mods);
        inKeyDown_ = false;
        if (key == 0)
            return;
        QChar ch;
        if (key == Qt::Key_Return)
            ch = QChar(13);
        else if (key == Qt::Key_Escape)
            ch = QChar(27);
        else if (key == Qt::Key_Backspace)
            ch = QChar(8);
        else if (key == Qt::Key_Tab)
            ch = QChar(9);
        else if (!event->text().isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
            ch = event->text().at(0);
        if (ch.isNull())
            return;
        const ushort c = ch.unicode();
        if (HasOption(goEditing) && (c == 8 || c >= 32)) {
            // Typing opens the editor with the character typed.
            ShowEditor();
            if (inplaceEdit_ && inplaceEdit_->isVisible()) {
                // The editor receives the same key. A newly opened editor has its whole text
                // selected, so the character replaces the old text and Backspace empties it.
                QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
                QCoreApplication::sendEvent(inplaceEdit_, &copy);
            }
            return;
        }
        KeyPress(ch);
    });
    inKeyDown_ = false;
    // Accepted in any case, so keys the grid does not use are not passed on to the parent widget.
    event->accept();
}

bool TCustomGrid::focusNextPrevChild(bool next)
{
    // Refusing makes Qt deliver Tab as an ordinary key press, which KeyDown needs in order to move
    // between cells.
    if (HasOption(goTabs))
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TCustomGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    Guarded([&] {
        // The focus coming from other code while the editor is visible counts as a move within the
        // grid, so DoEnter is not called for it.
        if (event->reason() != Qt::OtherFocusReason || !inplaceEdit_ || !inplaceEdit_->isVisible())
            DoEnter();
        viewport()->update();
        if (editorMode_ || HasOption(goAlwaysShowEditor))
            UpdateEdit();
    });
}

void TCustomGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    Guarded([&] {
        viewport()->update();
        // By now Qt has set the new focus widget, so a move into the grid's own editor can be told
        // from really leaving.
        QWidget *now = QApplication::focusWidget();
        if (now && inplaceEdit_ && now == inplaceEdit_)
            return; // into our own editor
        DoExit();
    });
}

// --- Mouse -------------------------------------------------------------------------------

void TCustomGrid::CalcSizingState(int x, int y, TGridState &state, int &index, int &sizingPos, int &sizingOfs,
                                  TGridDrawInfo &fixedInfo)
{
    // Finds out whether a point is on a line that can be dragged. The index returned is that of
    // the cell before the line, the one whose size changes.
    state = gsNormal;
    index = -1;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    CalcFixedInfo(fixedInfo);
    auto findLine = [](const TGridAxisDrawInfo &a, int pos, int &idx, int &linePosOut, int &ofs) {
        // Walk the fixed cells, then the scrolling ones from the first shown.
        int p = 0;
        auto test = [&](int i) {
            p += a.GetExtent(i);
            // The middle of the line after the cell. With a first cell 30 wide and a line of 1
            // this is 30, so pixels 28 to 32 match; a press at 28 gives an offset of 2.
            const int line = p + a.EffectiveLineWidth / 2;
            if (pos >= line - kSizingMargin && pos <= line + kSizingMargin) {
                idx = i;
                linePosOut = line;
                ofs = line - pos;
                return true;
            }
            p += a.EffectiveLineWidth;
            return false;
        };
        for (int i = 0; i < a.FixedCellCount; ++i)
            if (test(i))
                return true;
        for (int i = a.FirstGridCell; i < a.GridCellCount && p <= a.GridExtent; ++i)
            if (test(i))
                return true;
        return false;
    };
    // Columns are sized in the fixed rows alone. With no fixed rows the boundary is 0, and columns
    // cannot be sized with the mouse.
    if (HasOption(goColSizing) && y >= 0 && y < info.Vert.FixedBoundary) {
        if (findLine(info.Horz, x, index, sizingPos, sizingOfs)) {
            state = gsColSizing;
            return;
        }
    }
    if (HasOption(goRowSizing) && x >= 0 && x < info.Horz.FixedBoundary) {
        if (findLine(info.Vert, y, index, sizingPos, sizingOfs)) {
            state = gsRowSizing;
            return;
        }
    }
}

// Takes the first case that fits: a sizing line, then a title that starts a column drag, then one
// that starts a row drag, then a data cell. Other buttons just give the grid the focus.
void TCustomGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (!IsActiveControl() && isEnabled())
        setFocus(Qt::MouseFocusReason);
    if (button != Qt::LeftButton)
        return;
    TGridDrawInfo fixedInfo;
    TGridState state = gsNormal;
    int index = -1, pos = 0, ofs = 0;
    CalcSizingState(x, y, state, index, pos, ofs, fixedInfo);
    if (state != gsNormal) {
        gridState_ = state;
        sizingIndex_ = index;
        sizingPos_ = pos;
        sizingOfs_ = ofs;
        viewport()->update();
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0)
        return;
    // Kept for MouseMove, which measures from here how far the pointer has gone.
    hitTest_ = QPoint(x, y);
    if (HasOption(goColMoving) && cell.Y < fixedRows_ && cell.X >= fixedCols_) {
        moveIndex_ = cell.X;
        movePos_ = cell.X;
        if (BeginColumnDrag(moveIndex_, movePos_, hitTest_)) {
            gridState_ = gsColMoving;
            moveDragStarted_ = false;
        }
        // With goColMoving, a press on a column title ends here even if the drag is refused, so it
        // does not change the selection.
        return;
    }
    if (HasOption(goRowMoving) && cell.X < fixedCols_ && cell.Y >= fixedRows_) {
        moveIndex_ = cell.Y;
        movePos_ = cell.Y;
        if (BeginRowDrag(moveIndex_, movePos_, hitTest_)) {
            gridState_ = gsRowMoving;
            moveDragStarted_ = false;
        }
        return;
    }
    if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
        // In an editing grid a first press selects the cell and another press on it opens the
        // editor. Click is raised at the press, and dragging does not extend a range. In other
        // grids Click waits for the release.
        if (HasOption(goEditing)) {
            if (cell.X == current_.X && cell.Y == current_.Y)
                ShowEditor();
            else {
                MoveCurrent(cell.X, cell.Y, true, true);
                UpdateEdit();
            }
            Click();
        } else {
            gridState_ = gsSelecting;
            if ((shift & Qt::ShiftModifier) && HasOption(goRangeSelect))
                MoveAnchorTo(cell);
            else
                MoveCurrent(cell.X, cell.Y, true, true);
        }
    }
}

void TCustomGrid::MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    switch (gridState_) {
    case gsSelecting: {
        const TGridCoord cell = MouseCoord(x, y);
        if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && cell != current_) {
            // The anchor stays at the cell first pressed, so the range follows the pointer.
            if (HasOption(goRangeSelect))
                MoveCurrent(cell.X, cell.Y, false, true);
            else
                MoveCurrent(cell.X, cell.Y, true, true);
        }
        return;
    }
    case gsColSizing:
    case gsRowSizing:
        // Adding the offset from the press keeps the line from jumping to the pointer when the
        // drag begins.
        sizingPos_ = (gridState_ == gsColSizing ? x : y) + sizingOfs_;
        viewport()->update();
        return;
    case gsColMoving:
    case gsRowMoving: {
        // A small movement during a click is not yet a drag. Once started, the drag goes on even
        // if the pointer comes back.
        if (!moveDragStarted_ && (QPoint(x, y) - hitTest_).manhattanLength() < QApplication::startDragDistance())
            return;
        moveDragStarted_ = true;
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (gridState_ == gsColMoving) {
            // Beyond the right edge, or over the fixed columns, each move of the mouse scrolls by
            // one column.
            if (x >= info.Horz.GridExtent && topLeft_.X < ScrollBarMaxOf(Qt::Horizontal))
                MoveTopLeft(topLeft_.X + 1, topLeft_.Y);
            else if (x < info.Horz.FixedBoundary && topLeft_.X > fixedCols_)
                MoveTopLeft(topLeft_.X - 1, topLeft_.Y);
            // The position is limited to the scrolling columns, so a pointer outside them still
            // gives the nearest one and not -1.
            int c = coordOf(info.Horz, std::max(info.Horz.FixedBoundary, std::min(x, info.Horz.GridBoundary - 1)));
            if (c >= fixedCols_ && c != movePos_) {
                // Given as copies, so a refused target leaves movePos_ where it was. When
                // accepted, the target used is the one CheckColumnDrag left in dest.
                int origin = moveIndex_, dest = c;
                if (CheckColumnDrag(origin, dest, QPoint(x, y))) {
                    movePos_ = dest;
                    viewport()->update();
                }
            }
        } else {
            int r = coordOf(info.Vert, std::max(info.Vert.FixedBoundary, std::min(y, info.Vert.GridBoundary - 1)));
            if (r >= fixedRows_ && r != movePos_) {
                movePos_ = r;
                viewport()->update();
            }
        }
        return;
    }
    // No button action is under way: the cursor shows whether a press here would start sizing.
    default: {
        TGridDrawInfo fixedInfo;
        TGridState state = gsNormal;
        int index = -1, pos = 0, ofs = 0;
        CalcSizingState(x, y, state, index, pos, ofs, fixedInfo);
        if (state == gsColSizing)
            viewport()->setCursor(Qt::SplitHCursor);
        else if (state == gsRowSizing)
            viewport()->setCursor(Qt::SplitVCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    }
}

void TCustomGrid::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    const TGridState state = gridState_;
    // Reset before the actions below, which can run handlers, so the grid is not still sizing or
    // moving while they run.
    gridState_ = gsNormal;
    switch (state) {
    case gsSelecting:
        MouseMove(Qt::NoModifier, x, y);
        UpdateEdit();
        Click();
        break;
    case gsColSizing: {
        const QRect r = CellRect(sizingIndex_, 0);
        const int left = r.isNull() ? 0 : r.left();
        // The distance from the cell's left edge to the line, at least 1. A column starting at 31
        // whose line is released at 80 becomes 49 wide. A column dragged to nothing stays visible
        // and can be widened again.
        const int width = std::max(1, sizingPos_ - left);
        viewport()->update();
        SetColWidths(sizingIndex_, width);
        break;
    }
    case gsRowSizing: {
        const QRect r = CellRect(0, sizingIndex_);
        const int top = r.isNull() ? 0 : r.top();
        const int height = std::max(1, sizingPos_ - top);
        viewport()->update();
        SetRowHeights(sizingIndex_, height);
        break;
    }
    case gsColMoving: {
        viewport()->update();
        int origin = moveIndex_, dest = movePos_;
        // Without a real drag, or back at the start, nothing moves and EndColumnDrag is not asked.
        if (moveDragStarted_ && origin != dest && EndColumnDrag(origin, dest, QPoint(x, y)))
            MoveColumn(origin, dest);
        break;
    }
    case gsRowMoving: {
        viewport()->update();
        int origin = moveIndex_, dest = movePos_;
        if (moveDragStarted_ && origin != dest && EndRowDrag(origin, dest, QPoint(x, y)))
            MoveRow(origin, dest);
        break;
    }
    default:
        UpdateEdit();
        break;
    }
    moveIndex_ = -1;
    movePos_ = -1;
    sizingIndex_ = -1;
    moveDragStarted_ = false;
}

void TCustomGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Guarded([&] { MouseDown(event->button(), event->modifiers(), p.x(), p.y()); });
    event->accept();
}

void TCustomGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Guarded([&] { MouseMove(event->modifiers(), p.x(), p.y()); });
    event->accept();
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Guarded([&] { MouseUp(event->button(), event->modifiers(), p.x(), p.y()); });
    event->accept();
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    Guarded([&] {
        const QPoint p = event->position().toPoint();
        // A double click on a sizing line or title is the second press of a click too.
        MouseDown(event->button(), event->modifiers(), p.x(), p.y());
        if (event->button() == Qt::LeftButton)
            DblClick();
    });
    event->accept();
}

void TCustomGrid::wheelEvent(QWheelEvent *event)
{
    Guarded([&] {
        // Qt counts 120 for one notch of a usual wheel, so -240 gives two steps down. Each step
        // acts as an arrow key: it moves the current cell and raises Click, and does not just
        // scroll.
        const int steps = event->angleDelta().y() / 120;
        for (int i = 0; i < std::abs(steps); ++i) {
            int key = steps < 0 ? Qt::Key_Down : Qt::Key_Up;
            KeyDown(key, Qt::NoModifier);
        }
    });
    event->accept();
}

bool TCustomGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        Guarded([&] { UpdateScrollRange(); });
    return QAbstractScrollArea::viewportEvent(event);
}

void TCustomGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Guarded([&] {
        // Before the editor is placed, since a larger viewport can pull the first shown cell back
        // and so move the editor's cell.
        UpdateScrollRange();
        UpdateEditorPlace();
    });
}

QSize TCustomGrid::sizeHint() const
{
    return QSize(320, 160);
}

// --- Scroll bars --------------------------------------------------------------------------

int TCustomGrid::ScrollBarMaxOf(Qt::Orientation bar)
{
    // The largest first scrolling cell that still fills the viewport.
    const bool horz = bar == Qt::Horizontal;
    TGridDrawInfo info;
    CalcFixedInfo(info);
    const TGridAxisDrawInfo &a = horz ? info.Horz : info.Vert;
    const int count = horz ? ColCount() : RowCount();
    const int fixedCount = horz ? fixedCols_ : fixedRows_;
    const int room = a.GridExtent - a.FixedBoundary;
    int used = 0;
    int first = count;
    // Adds cells from the end while they fit. With a room of 69 and five cells taking 31, one of
    // them fixed, cell 4 makes 31, cell 3 makes 62 and cell 2 would make 93, so the result is 3.
    for (int i = count - 1; i >= fixedCount; --i) {
        const int ext = std::max(0, horz ? ColWidths(i) : RowHeights(i)) + a.EffectiveLineWidth;
        // The last cell is accepted even when it is larger than the room, so it can still be
        // reached.
        if (used + ext > room && first < count)
            break;
        used += ext;
        first = i;
    }
    return std::max(fixedCount, std::min(first, count - 1));
}

void TCustomGrid::UpdateScrollRange()
{
    // While this is above 0 the handlers of the bars return at once, so the bars do not scroll the
    // grid when the grid is setting them. It is a counter, so calls may be nested.
    ++updatingScroll_;
    QScrollBar *h = horizontalScrollBar();
    const int maxLeft = ScrollBarMaxOf(Qt::Horizontal);
    // The bar counts cells, not pixels: its value is the index of the first shown column, and its
    // lowest value is the first scrolling one.
    h->setRange(fixedCols_, std::max(fixedCols_, maxLeft));
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setSingleStep(1);
    QScrollBar *v = verticalScrollBar();
    const int maxTop = ScrollBarMaxOf(Qt::Vertical);
    v->setRange(fixedRows_, std::max(fixedRows_, maxTop));
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setSingleStep(1);
    --updatingScroll_;
    // When more fits than before, the old position would leave empty space after the last cell, so
    // the view is pulled back. This comes after the counter is down, with the new range already in
    // the bars.
    if (topLeft_.X > maxLeft || topLeft_.Y > maxTop)
        MoveTopLeft(std::min(topLeft_.X, std::max(fixedCols_, maxLeft)), std::min(topLeft_.Y, std::max(fixedRows_, maxTop)));
    UpdateScrollPos();
}

void TCustomGrid::UpdateScrollPos()
{
    ++updatingScroll_;
    horizontalScrollBar()->setSliderPosition(topLeft_.X);
    horizontalScrollBar()->setValue(topLeft_.X);
    verticalScrollBar()->setSliderPosition(topLeft_.Y);
    verticalScrollBar()->setValue(topLeft_.Y);
    --updatingScroll_;
}

// Translates what the user did to a bar into a scroll code. Clicks and steps act at once; dragging
// the thumb acts during the move just with goThumbTracking.
void TCustomGrid::ScrollBarAction(Qt::Orientation bar, int action)
{
    if (updatingScroll_)
        return;
    QScrollBar *sb = bar == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    TScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = scTop; break;
    case QAbstractSlider::SliderToMaximum: code = scBottom; break;
    case QAbstractSlider::SliderMove:
        if (!HasOption(goThumbTracking))
            return; // the move happens when the thumb is released
        code = scTrack;
        break;
    default: return;
    }
    const int pos = sb->sliderPosition();
    Guarded([&] { ModifyScrollBar(bar, code, pos); });
    // The bar shows where the grid is now, not where the slider thought it would be.
    if (code != scTrack)
        UpdateScrollPos();
}

void TCustomGrid::ScrollBarReleased(Qt::Orientation bar)
{
    if (updatingScroll_)
        return;
    QScrollBar *sb = bar == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // Read before ModifyScrollBar, since scrolling sets the slider to the grid's own position.
    const int pos = sb->sliderPosition();
    Guarded([&] { ModifyScrollBar(bar, scPosition, pos); });
    UpdateScrollPos();
}

// Turns a code into a new first cell for one axis and leaves the other as it is. The position
// matters just for the two thumb codes; the others start from where the grid stands.
void TCustomGrid::ModifyScrollBar(Qt::Orientation bar, TScrollCode code, int pos)
{
    const bool horz = bar == Qt::Horizontal;
    const int first = horz ? topLeft_.X : topLeft_.Y;
    const int fixedCount = horz ? fixedCols_ : fixedRows_;
    const int max = ScrollBarMaxOf(bar);
    const int page = horz ? PageWidth() : PageHeight();
    int n = first;
    switch (code) {
    case scLineUp: n = first - 1; break;
    case scLineDown: n = first + 1; break;
    case scPageUp: n = first - page; break;
    case scPageDown: n = first + page; break;
    case scPosition:
    case scTrack: n = pos; break;
    case scTop: n = fixedCount; break;
    case scBottom: n = max; break;
    case scEndScroll: return;
    }
    // Steps and pages past either end stop at the limit, and MoveTopLeft then finds nothing to do
    // if the grid is already there.
    n = std::max(fixedCount, std::min(n, max));
    if (horz)
        MoveTopLeft(n, topLeft_.Y);
    else
        MoveTopLeft(topLeft_.X, n);
}

// ---------------------------------------------------------------------------
// TDrawGrid

TDrawGrid::TDrawGrid(QWidget *parent)
    : TCustomGrid(parent)
{
}

void TDrawGrid::DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(painter, col, row, rect, state);
}

bool TDrawGrid::SelectCell(int col, int row)
{
    // Without a handler each cell can be selected; a handler refuses by setting the flag to false,
    // and MoveCurrent then leaves the grid as it was.
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(col, row, can);
    return can;
}

QString TDrawGrid::GetEditText(int col, int row)
{
    QString value;
    if (OnGetEditText)
        OnGetEditText(col, row, value);
    return value;
}

void TDrawGrid::SetEditText(int col, int row, const QString &value)
{
    if (OnSetEditText)
        OnSetEditText(col, row, value);
}

void TDrawGrid::ColumnMoved(int fromIndex, int toIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(fromIndex, toIndex);
}

void TDrawGrid::RowMoved(int fromIndex, int toIndex)
{
    if (OnRowMoved)
        OnRowMoved(fromIndex, toIndex);
}

void TDrawGrid::TopLeftChanged()
{
    TCustomGrid::TopLeftChanged();
}

// ---------------------------------------------------------------------------
// TStringGrid

TStringGrid::TStringGrid(QWidget *parent)
    : TDrawGrid(parent)
{
}

// Rows and cells are stored as far as they have been needed. Creating column 3, row 2 in an empty
// store makes three rows, of which the last holds four cells and the others none. The pointer is
// good until the store is next resized or reordered.
TStringGrid::CellData *TStringGrid::CellAt(int col, int row, bool create)
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    if (size_t(row) >= cells_.size()) {
        if (!create)
            return nullptr;
        cells_.resize(size_t(row) + 1);
    }
    auto &line = cells_[size_t(row)];
    if (size_t(col) >= line.size()) {
        if (!create)
            return nullptr;
        line.resize(size_t(col) + 1);
    }
    return &line[size_t(col)];
}

// For reading: a cell never stored and an index out of range both give null, and nothing is
// created or thrown. GetCell and Objects turn that into an empty value.
const TStringGrid::CellData *TStringGrid::CellAt(int col, int row) const
{
    if (row < 0 || col < 0 || size_t(row) >= cells_.size())
        return nullptr;
    const auto &line = cells_[size_t(row)];
    return size_t(col) < line.size() ? &line[size_t(col)] : nullptr;
}

QString TStringGrid::GetCell(int col, int row) const
{
    const CellData *c = CellAt(col, row);
    return c ? c->text : QString();
}

void TStringGrid::SetCell(int col, int row, const QString &text)
{
    CellData *c = CellAt(col, row, true);
    if (c->text == text)
        return;
    c->text = text;
    InvalidateCell(col, row);
    TInplaceEdit *ed = InplaceEditor();
    // A visible editor on this cell is brought up to date, unless it has the focus: then the user
    // may be typing, and the text must not change under the caret.
    if (ed && ed->isVisible() && col == Col() && row == Row() && ed->text() != text && !ed->hasFocus())
        ed->setText(text);
}

QVariant TStringGrid::Objects(int col, int row) const
{
    const CellData *c = CellAt(col, row);
    return c ? c->object : QVariant();
}

void TStringGrid::SetObjects(int col, int row, const QVariant &value)
{
    // Creates the cell if needed. No repaint follows, since the grid's own drawing shows the text
    // alone.
    CellAt(col, row, true)->object = value;
}

QStringList TStringGrid::Cols(int col) const
{
    QStringList out;
    for (int r = 0; r < RowCount(); ++r)
        out << GetCell(col, r);
    return out;
}

void TStringGrid::SetCols(int col, const QStringList &texts)
{
    // A list that is too short leaves the remaining cells as they are, and surplus texts are
    // ignored.
    for (int r = 0; r < RowCount() && r < texts.size(); ++r)
        SetCell(col, r, texts.at(r));
}

QStringList TStringGrid::Rows(int row) const
{
    QStringList out;
    for (int c = 0; c < ColCount(); ++c)
        out << GetCell(c, row);
    return out;
}

void TStringGrid::SetRows(int row, const QStringList &texts)
{
    for (int c = 0; c < ColCount() && c < texts.size(); ++c)
        SetCell(c, row, texts.at(c));
}

void TStringGrid::DrawCell(QPainter &painter, int col, int row, const QRect &rect, TGridDrawState state)
{
    if (DefaultDrawing())
        GridDrawCellText(painter, rect, GetCell(col, row));
    // The handler comes after the text, so it draws over it; with default drawing off it is alone
    // in drawing the cell.
    TDrawGrid::DrawCell(painter, col, row, rect, state);
}

QString TStringGrid::GetEditText(int col, int row)
{
    // The handler starts from the stored text and may change what the editor shows, for instance
    // to leave out formatting, without changing the cell.
    QString value = GetCell(col, row);
    if (OnGetEditText)
        OnGetEditText(col, row, value);
    return value;
}

void TStringGrid::SetEditText(int col, int row, const QString &value)
{
    CellData *c = CellAt(col, row, true);
    if (c->text != value) {
        c->text = value;
        InvalidateCell(col, row);
    }
    // Raised even when the text is the same, because the editor passes its text on at each edit
    // and again when it closes. A handler has to expect the same value more than once.
    TDrawGrid::SetEditText(col, row, value);
}

void TStringGrid::ColumnMoved(int fromIndex, int toIndex)
{
    for (auto &line : cells_) {
        // A stored row may be shorter than the grid. It is filled up first, so that both indexes
        // exist when the cell is taken out and put back.
        if (line.size() < size_t(ColCount()))
            line.resize(size_t(ColCount()));
        CellData moved = std::move(line[size_t(fromIndex)]);
        line.erase(line.begin() + fromIndex);
        line.insert(line.begin() + toIndex, std::move(moved));
    }
    TDrawGrid::ColumnMoved(fromIndex, toIndex);
}

void TStringGrid::RowMoved(int fromIndex, int toIndex)
{
    // Rows not stored yet are added as empty ones for the same reason.
    if (cells_.size() < size_t(RowCount()))
        cells_.resize(size_t(RowCount()));
    auto moved = std::move(cells_[size_t(fromIndex)]);
    cells_.erase(cells_.begin() + fromIndex);
    cells_.insert(cells_.begin() + toIndex, std::move(moved));
    TDrawGrid::RowMoved(fromIndex, toIndex);
}

// Cuts off what lies outside the new counts, so its text is lost and does not return if the grid
// grows again. The reading CellAt relies on this, as it checks the store and not the counts.
// Growing needs nothing here, since cells are created when written.
void TStringGrid::SizeChanged(int, int)
{
    if (cells_.size() > size_t(RowCount()))
        cells_.resize(size_t(RowCount()));
    for (auto &line : cells_)
        if (line.size() > size_t(ColCount()))
            line.resize(size_t(ColCount()));
}

void GridDrawCellText(QPainter &painter, const QRect &rect, const QString &text, int alignment)
{
    // Two pixels are kept free at the left, top and right, but none at the bottom, so a low row
    // loses less of its text. The alignment given is combined with AlignTop.
    const QRect inner = rect.adjusted(2, 2, -2, 0);
    painter.drawText(inner, int(alignment) | Qt::AlignTop | Qt::TextSingleLine, text);
}

// After a change of sizes or counts: the scroll range, the picture and the
// editor's place follow.
void TCustomGrid::Relayout()
{
    // First, because it can change topLeft_, and the place of the editor depends on that.
    UpdateScrollRange();
    viewport()->update();
    UpdateEditorPlace();
}
