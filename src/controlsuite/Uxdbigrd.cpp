/*
 * Shows a dataset's records as rows and its fields as columns, and carries edits back to the
 * fields. LayoutChanged rebuilds what depends on the options, the fields or the fonts: row
 * heights, the column map, widths and row count. When the data moves, the link reactions bring the
 * grid's cursor, the scroll bar and the row events back in line with the link's active record.
 * Typed text travels from TuxInplaceEdit through editText_ to UpdateData, so a pending edit is
 * written before the column changes. Guard flags and counters such as inLayout_, inRowCount_ and
 * rowChangeReported_ keep these paths from running into each other.
 */
#include "controlsuite/Uxdbigrd.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxpict.h"
#include "controlsuite/Uxstr.h"
#include "controlsuite/uxSystem.h"
#include "controlsuite/uxgridselected_p.h"
#include "controlsuite/uxibutton.h"
#include "platform/os/Desktop.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/os/ErroSistema.h"

using uxgridselected::selectedWidth;
using uxgridselected::tabItem;
using uxgridselected::tabItemCount;

namespace {

// Raises a counter for a scope, lowering it on the way out, exceptions included.
struct Raise {
    // Held by reference, so the counter must outlive the scope. Nested objects add up: a flag
    // raised twice stays nonzero until the outer scope ends as well.
    int &n;
    explicit Raise(int &v) : n(v) { ++n; }
    ~Raise() { --n; }
};

} // namespace

// ---------------------------------------------------------------------------
// TuxColumn

void TuxColumn::SetFooterValue(const QString &v)
{
    // A column without a field name stores no footer value, and setting the value it already has
    // costs no repaint.
    if (fieldName_.isEmpty() || v == footerValue_)
        return;
    footerValue_ = v;
    if (grid_)
        grid_->InvalidateFooter();
}

// The width in characters comes from the field itself when the grid uses the dataset's fields,
// otherwise from the column's line in Selected. It is 0 for a column with no name, no grid, or no
// line there.
int TuxColumn::GetDisplayWidth() const
{
    if (fieldName_.isEmpty() || !grid_)
        return 0;
    TDataSet *ds = grid_->DataLink()->DataSet();
    if (grid_->UseTFields() && ds)
        return ds->FieldByName(fieldName_)->DisplayWidth();
    int index = -1;
    if (!uxFindSelectedEntry(grid_->Selected(), fieldName_, index))
        return 0;
    return selectedWidth(grid_->Selected()->at(index));
}

// Works on a copy of the Selected lines, whose items are separated by tabs: name, width, title and
// so on. With 35, "Name", "20", "Title" becomes "Name", "35", "Title", and a line holding just
// "Name" is padded to two items first.
void TuxColumn::SetDisplayWidth(int characters)
{
    if (fieldName_.isEmpty() || !grid_)
        return;
    int index = -1;
    QStringList lines = *grid_->Selected();
    if (uxFindSelectedEntry(&lines, fieldName_, index)) {
        QStringList items = lines.at(index).split(QLatin1Char('\t'));
        while (items.size() < 2)
            items << QString();
        items[1] = QString::number(characters);
        lines[index] = items.join(QLatin1Char('\t'));
    }
    // The field takes its width before SetSelected, because that call lays the grid out at once
    // and reads the fields' widths when UseTFields is on.
    TDataSet *ds = grid_->DataLink()->DataSet();
    if (grid_->UseTFields() && ds)
        if (TField *f = ds->FindField(fieldName_))
            f->SetDisplayWidth(characters);
    // Keep this the last statement. The layout it starts can replace the grid's column vector in
    // BuildFieldMap, and this object may be one of its elements.
    grid_->SetSelected(lines);
}

// ---------------------------------------------------------------------------
// TuxInplaceEdit

TuxInplaceEdit::TuxInplaceEdit(TuxCustomDBGrid *grid)
    : TInplaceEdit(grid), dbGrid_(grid)
{
    SetWordWrap(grid->HasOption(dgWordWrap));
}

// Finds the mask of the field under the cursor. The members go back to their defaults first, so a
// cell without a field, a dataset or a mask does not inherit the rules of the cell edited before
// it.
void TuxInplaceEdit::LoadPictureMask()
{
    mask_.clear();
    autoFill_ = true;
    maskCheck_ = true;
    allowInvalidExit_ = false;
    TField *f = dbGrid_->SelectedField();
    TDataSet *ds = dbGrid_->DataLink()->DataSet();
    if (!f || !ds)
        return;
    const TPublishedObject *source = uxControlInfoSource(dbGrid_, ds);
    uxPictureMaskOfField(source, f->FieldName(), true, mask_, autoFill_, maskCheck_);
}

// Empty text passes, and so does any text in a cell without a mask; otherwise nothing but
// picComplete passes, so a half-typed entry counts as invalid. The check runs on a copy with
// filling turned off, which leaves the text being judged unchanged. UpdateData relies on the
// result to decide whether the text may go into the field.
bool TuxInplaceEdit::CheckValue(const QString &text)
{
    bool ok = true;
    if (!text.isEmpty() && HasMask()) {
        TuxPictureValidator v(mask_, false);
        QString t = text;
        ok = v.CheckPicture(t, false) == picComplete;
    }
    if (dbGrid_->OnCheckValue)
        dbGrid_->OnCheckValue(this, ok);
    return ok;
}

void TuxInplaceEdit::UpdateContents()
{
    TInplaceEdit::UpdateContents();
    QString word, params;
    if (TField *f = dbGrid_->SelectedField())
        dbGrid_->GetControlInfo(f->FieldName(), word, params);
    // A URL-Link cell is edited on one line even when dgWordWrap is on; the other cells follow the
    // option.
    SetWordWrap(uxTextEquals(word, QStringLiteral("URL-Link")) ? false : dbGrid_->HasOption(dgWordWrap));
    LoadPictureMask();
}

void TuxInplaceEdit::UpdateLoc(const QRect &rect)
{
    QRect r = rect;
    // Over a fixed data column the editor leaves the column's line visible.
    if (!r.isEmpty() && dbGrid_->Col() < dbGrid_->LeftCol() && !dbGrid_->HasOption(dgColLinesDisableFixed)) {
        r.setLeft(r.left() + 1);
    }
    TInplaceEdit::UpdateLoc(r);
}

void TuxInplaceEdit::focusInEvent(QFocusEvent *event)
{
    TInplaceEdit::focusInEvent(event);
    dbGrid_->Guarded([this] {
        LoadPictureMask();
        // With a mask and a listener, the listener hears at once whether the text already in the
        // cell is valid, before any key is typed.
        if (HasMask() && dbGrid_->OnCheckValue)
            CheckValue(dbGrid_->EditText());
    });
}

void TuxInplaceEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool enterToTab = key == Qt::Key_Return && dbGrid_->HasKeyOption(dgEnterToTab);
    const bool ctrlDelete = key == Qt::Key_Delete && (shift & Qt::ControlModifier);
    // Enter under dgEnterToTab and Ctrl+Delete belong to the grid. The focus goes back to it
    // before it handles the key, since the key may move the cursor or hide this editor, and the
    // key is then set to 0 so that the line edit does not act on it too.
    if (enterToTab || ctrlDelete) {
        dbGrid_->setFocus(Qt::OtherFocusReason);
        dbGrid_->KeyDown(key, shift);
        key = 0;
        update();
        return;
    }
    TInplaceEdit::KeyDown(key, shift);
}

// Tries a key against the picture mask before the line edit inserts it. Clearing key means that it
// has been dealt with here; leaving it set lets the line edit do its usual work.
void TuxInplaceEdit::KeyPress(QChar &key)
{
    if (key.unicode() == 13 && dbGrid_->HasKeyOption(dgEnterToTab))
        key = QChar(9);
    TInplaceEdit::KeyPress(key);
    if (key.isNull())
        return;
    TField *f = dbGrid_->SelectedField();
    // A line feed has no place in a number, so a ftFloat cell drops it whether or not it has a
    // mask.
    if (key.unicode() == 10 && f && f->DataType() == ftFloat) {
        key = QChar();
        return;
    }
    if (!HasMask())
        return;
    const ushort c = key.unicode();
    // Backspace is not carried out here: the text it will leave is worked out just to be checked.
    // With "123" and the caret after the 2, t becomes "13". A selection is removed whole, and at
    // position 0 the text stays as it is.
    if (c == 8) {
        if (dbGrid_->OnCheckValue) {
            QString t = text();
            const int pos = cursorPosition();
            if (hasSelectedText())
                t.remove(selectionStart(), int(selectedText().size()));
            else if (pos > 0)
                t.remove(pos - 1, 1);
            CheckValue(t);
        }
        return;
    }
    // The remaining control characters carry no text, so the mask has no say over them.
    if (c < 32)
        return;
    // Builds the text as it would be after the key. With "1234", "23" selected and 9 typed, before
    // is "1", after is "4" and t is "194". Without a selection selLen is 0 and the key goes in at
    // the caret.
    const QString old = text();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLen = hasSelectedText() ? int(selectedText().size()) : 0;
    const bool allSelected = selStart == 0 && selLen == old.size() && !old.isEmpty();
    const QString before = old.left(selStart);
    const QString after = old.mid(selStart + selLen);
    QString t = before + key + after;
    // A limit of 0, or of 32767 and more, counts as no limit here. A key that replaces a selection
    // without lengthening the text goes on to the mask even when the text is already at its limit.
    if (maxLength() > 0 && maxLength() < 32767 && t.size() > maxLength() && t.size() > old.size())
        return; // the line edit refuses it
    TuxPictureValidator v(mask_, autoFill_);
    TuxPictureResult r = v.CheckPicture(t, autoFill_);
    // In a TuxDBGrid a refused key gets a second chance: when the mask takes a space at that
    // point, the key is appended after it. With "AB" and 7 typed at the end, "AB7" may fail while
    // "AB 7" passes. Should the second text fail too, r stays picError and t is not used.
    if (autoFill_ && r == picError && uxInheritsFromClassName(static_cast<const TPublishedObject *>(dbGrid_), QStringLiteral("TuxDBGrid"))) {
        QString t2 = before + QLatin1Char(' ') + after;
        TuxPictureResult r2 = v.CheckPicture(t2, autoFill_);
        if (r2 != picError) {
            t2 += key;
            r = v.CheckPicture(t2, autoFill_);
            t = t2;
        }
    }
    bool failing = false;
    bool beeped = false;
    // Read before setText, which moves the caret; the new position is counted from this one.
    const int oldCaret = cursorPosition();
    // An incomplete text is accepted as well, or a mask could not be typed one character at a
    // time. The new text goes both to the line edit and to the grid's editText_, which is the copy
    // UpdateData writes to the field.
    if (r == picComplete || r == picIncomplete) {
        setText(t);
        dbGrid_->SetEditText(dbGrid_->Col(), dbGrid_->Row(), t);
        // The caret follows what the mask filled in. If 2 typed after "1" gives "12/", the text
        // has grown by two and the caret goes from 1 to 3. When the whole text was selected, the
        // caret goes to the end.
        int caret;
        if (allSelected)
            caret = int(t.size());
        else if (r == picComplete && t.size() - old.size() > 1)
            caret = oldCaret + int(t.size() - old.size());
        else if (r == picComplete)
            caret = oldCaret + 1;
        else
            caret = oldCaret + int(t.size() - old.size());
        // The caret sums assume that characters were added; the clamp keeps the result inside the
        // text when the replacement left it shorter.
        setCursorPosition(std::clamp(caret, 0, int(t.size())));
        // The text already holds the key, so passing it on would insert it a second time.
        key = QChar();
        failing = r == picIncomplete;
        // The text changed under the line edit: the grid must know it is edited.
        dbGrid_->CanEditModify();
    } else if (r == picError) {
        // With text after the insertion point, a refused key is left set, so the line edit still
        // inserts it, and the listener is told that the value fails. At the end of the text the
        // key is dropped with a beep, and the listener hears nothing because the text has not
        // changed.
        if (selStart + selLen < old.size())
            failing = true;
        else {
            key = QChar();
            QApplication::beep();
            beeped = true;
        }
    }
    if (!beeped && dbGrid_->OnCheckValue)
        dbGrid_->OnCheckValue(this, !failing);
}

void TuxInplaceEdit::keyReleaseEvent(QKeyEvent *event)
{
    TInplaceEdit::keyReleaseEvent(event);
    // By the time Delete is released the character is gone, so text() is the new content and can
    // be judged as it stands.
    if (event->key() == Qt::Key_Delete && dbGrid_->OnCheckValue && HasMask())
        dbGrid_->Guarded([this] { CheckValue(text()); });
}

// ---------------------------------------------------------------------------
// TuxCustomDBGrid

const TPropertyTable &TuxCustomDBGrid::ClassTable()
{
    // Built once, on the first call, and shared by every grid. The parent table is linked in, so
    // the properties of TPublishedObject are reached through it.
    static const TPropertyTable table = [] {
        TPropertyTable t(QStringLiteral("TuxCustomDBGrid"), &TPublishedObject::ClassTable());
        t.Add<TuxCustomDBGrid, TDataSource *>(
            QStringLiteral("DataSource"), [](const TuxCustomDBGrid &g) { return g.DataSource(); },
            [](TuxCustomDBGrid &g, TDataSource *const &s) { g.SetDataSource(s); });
        // The two list properties are registered with a reader and no writer: what they give out
        // is a pointer to the list. The const_cast is needed because the accessor behind it is not
        // const.
        t.Add<TuxCustomDBGrid, QStringList *>(QStringLiteral("PictureMasks"), [](const TuxCustomDBGrid &g) {
            return const_cast<TuxCustomDBGrid &>(g).PictureMasks();
        });
        t.Add<TuxCustomDBGrid, QStringList *>(QStringLiteral("ControlType"), [](const TuxCustomDBGrid &g) {
            return const_cast<TuxCustomDBGrid &>(g).ControlType();
        });
        t.Add<TuxCustomDBGrid, bool>(
            QStringLiteral("PictureMaskFromDataSet"), [](const TuxCustomDBGrid &g) { return g.PictureMaskFromDataSet(); },
            [](TuxCustomDBGrid &g, const bool &v) { g.SetPictureMaskFromDataSet(v); });
        t.Add<TuxCustomDBGrid, bool>(
            QStringLiteral("DisableThemes"), [](const TuxCustomDBGrid &g) { return g.DisableThemes(); },
            [](TuxCustomDBGrid &g, const bool &v) { g.SetDisableThemes(v); });
        t.Add<TuxCustomDBGrid, bool>(QStringLiteral("EditCalculated"),
                                     [](const TuxCustomDBGrid &g) { return g.EditCalculated(); },
                                     [](TuxCustomDBGrid &g, const bool &v) { g.SetEditCalculated(v); });
        return t;
    }();
    return table;
}

TuxCustomDBGrid::TuxCustomDBGrid(QWidget *parent)
    : TCustomGrid(parent), dataLink_(std::make_unique<TuxGridDataLink>(this))
{
    setObjectName(QStringLiteral("uxDBGrid"));
    SetScrollBars(ssBoth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // These are the platform bits UpdatePlatformOptions would derive from the dgOptions_ defaults
    // set below. The constructor does not call it, so a change to those defaults needs the same
    // change here.
    TCustomGrid::SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goColMoving |
                            goEditing | goTabs);
    TCustomGrid::SetDefaultDrawing(false);
    SetColCount(2);
    SetRowCount(2);
    dgOptions_ = dgBit(dgEditing) | dgBit(dgTitles) | dgBit(dgIndicator) | dgBit(dgColumnResize) |
                 dgBit(dgColLines) | dgBit(dgRowLines) | dgBit(dgTabs) | dgBit(dgConfirmDelete) |
                 dgBit(dgCancelOnExit) | dgBit(dgWordWrap);
    keyOptions_ = dgKeyBit(dgAllowDelete) | dgKeyBit(dgAllowInsert);
    editControlOptions_ = 1u << ecoSearchOwnerForm;
    titleFont_ = font();
    LayoutChanged();
    // ExitCheck is asked before the focus leaves the grid and can refuse. CreateEditor registers
    // the same check for the cell editor, which holds the focus itself while a cell is edited.
    FocusGuard::instance().watch(this, [this](QWidget *destino) { return ExitCheck(destino); });
}

TuxCustomDBGrid::~TuxCustomDBGrid()
{
    // The link lets go of its source while the grid's members still exist, so the link no longer
    // follows a source while they are being destroyed.
    dataLink_->SetDataSource(nullptr);
}

void TuxCustomDBGrid::SetDataSource(TDataSource *source)
{
    dataLink_->SetDataSource(source);
    // Called directly with the link's present state, so the columns are rebuilt for the new source
    // even if it is active just as the old one was, and cleared when source is null.
    LinkActive(dataLink_->Active());
}

TField *TuxCustomDBGrid::SelectedField() const
{
    return dataLink_->Fields(DataColOf(Col()));
}

TuxColumn *TuxCustomDBGrid::Columns(int dataCol)
{
    // An index outside the columns gives the shared blank column, not null, so callers can use the
    // result without a test. Don't keep the pointer: BuildFieldMap replaces the vector at each
    // layout of an active dataset.
    if (dataCol >= 0 && dataCol < int(columns_.size()))
        return &columns_[size_t(dataCol)];
    return &blankColumn_;
}

// Splits a line at its first two semicolons. "Price;URL-Link;a;b" gives the word "URL-Link" and
// the parameters "a;b". A field that has no line leaves both empty, which callers read as a plain
// text cell.
void TuxCustomDBGrid::GetControlInfo(const QString &fieldName, QString &typeWord, QString &parameters) const
{
    typeWord.clear();
    parameters.clear();
    TDataSet *ds = dataLink_->DataSet();
    const QStringList *list = &controlType_;
    // The dataset's list, when it has one and the grid is set to use it, replaces the grid's own
    // list whole; the two are not merged.
    if (ds && controlInfoInDataset_)
        if (QStringList *own = uxControlTypeOf(ds))
            list = own;
    // The search runs to the end of the list, so when a field is listed twice its last line
    // counts. Lines without a semicolon are passed over.
    for (const QString &line : *list) {
        const int semi = int(line.indexOf(QLatin1Char(';')));
        if (semi < 0)
            continue;
        if (uxTextEquals(line.left(semi), fieldName)) {
            const QString rest = line.mid(semi + 1);
            const int semi2 = int(rest.indexOf(QLatin1Char(';')));
            typeWord = semi2 < 0 ? rest : rest.left(semi2);
            parameters = semi2 < 0 ? QString() : rest.mid(semi2 + 1);
        }
    }
}

// --- Properties ---------------------------------------------------------------

void TuxCustomDBGrid::UpdatePlatformOptions()
{
    TGridOptions o = 0;
    if (HasOption(dgColLines))
        o |= goFixedVertLine | goVertLine;
    if (HasOption(dgRowLines))
        o |= goHorzLine;
    if (!HasOption(dgRowLinesDisableFixed))
        o |= goFixedHorzLine;
    if (HasOption(dgColumnResize))
        o |= goColSizing | goColMoving;
    if (HasOption(dgRowResize))
        o |= goRowSizing;
    // Tab walks the cells of a grid that edits them; a grid of whole rows
    // (a list or a search's result) has no cell to walk, so Tab goes on to
    // the window's next control as it does from any other field.
    if (HasOption(dgTabs) && !HasOption(dgRowSelect))
        o |= goTabs;
    // Row selection wins over editing: with both options set, the platform grid is told to select
    // rows and gets no goEditing.
    if (HasOption(dgRowSelect))
        o |= goRowSelect;
    else if (HasOption(dgEditing))
        o |= goEditing;
    if (HasOption(dgAlwaysShowEditor))
        o |= goAlwaysShowEditor;
    TCustomGrid::SetOptions(o);
}

void TuxCustomDBGrid::SetOptions(TuxDBGridOptions options)
{
    if (options == dgOptions_)
        return;
    const TuxDBGridOptions layoutBits = dgBit(dgEditing) | dgBit(dgAlwaysShowEditor) | dgBit(dgTitles) |
                                        dgBit(dgIndicator) | dgBit(dgColLines) | dgBit(dgRowLines) |
                                        dgBit(dgRowSelect) | dgBit(dgShowFooter) | dgBit(dgRowLinesDisableFixed) |
                                        dgBit(dgNoLimitColSize) | dgBit(dgAlwaysShowSelection) |
                                        dgBit(dgPerfectRowFit) | dgBit(dgProportionalColResize) |
                                        dgBit(dgFooter3DCells);
    // Reference widths are kept by column position for proportional sizing. When the indicator or
    // the sizing mode changes they no longer fit, so they are dropped and InitColumnWidths takes
    // them afresh from the fields or from Selected.
    if ((options ^ dgOptions_) & (dgBit(dgIndicator) | dgBit(dgProportionalColResize)))
        referenceWidths_.clear();
    // Exclusive-or leaves the bits that differ between the old and new options. Both tests must
    // come before dgOptions_ is overwritten.
    const bool wrapChanged = ((options ^ dgOptions_) & dgBit(dgWordWrap)) != 0;
    const bool relayout = ((options ^ dgOptions_) & layoutBits) != 0;
    dgOptions_ = options;
    UpdatePlatformOptions();
    if (wrapChanged) {
        if (TInplaceEdit *ed = InplaceEditor())
            ed->SetWordWrap(HasOption(dgWordWrap));
        viewport()->update();
    }
    if (relayout)
        LayoutChanged();
}

void TuxCustomDBGrid::SetUseTFields(bool on)
{
    if (useTFields_ == on)
        return;
    useTFields_ = on;
    referenceWidths_.clear();
    LayoutChanged();
}

void TuxCustomDBGrid::SetSelected(const QStringList &lines)
{
    // What is kept may be less than what was given: with an active dataset, the layout that
    // follows removes each line whose field the dataset does not have.
    selected_ = lines;
    LayoutChanged();
}

void TuxCustomDBGrid::SetControlType(const QStringList &lines)
{
    controlType_ = lines;
    viewport()->update();
}

void TuxCustomDBGrid::SetTitleFont(const QFont &font)
{
    titleFont_ = font;
    if (HasOption(dgTitles))
        LayoutChanged();
}

void TuxCustomDBGrid::SetTitleAlignment(Qt::Alignment a)
{
    if (a == titleAlignment_)
        return;
    titleAlignment_ = a;
    LayoutChanged();
}

void TuxCustomDBGrid::SetTitleLines(int n)
{
    if (n < 1 || n == titleLines_)
        return;
    titleLines_ = n;
    LayoutChanged();
}

void TuxCustomDBGrid::SetTitleButtons(bool on)
{
    if (on == titleButtons_)
        return;
    titleButtons_ = on;
    viewport()->update();
}

void TuxCustomDBGrid::SetTitleColor(const QColor &c)
{
    titleColor_ = c;
    viewport()->update();
}

void TuxCustomDBGrid::SetTitleTextColor(const QColor &c)
{
    titleTextColor_ = c;
    viewport()->update();
}

void TuxCustomDBGrid::SetRowHeightPercent(int p)
{
    if (p < 1) {
        rowHeightPercent_ = 100;
        return;
    }
    // Remembers the percentage asked for by the program. MouseUp uses it as the floor when the
    // user drags a row, so rows can be made taller than this but not lower.
    referencePercent_ = p;
    if (p == rowHeightPercent_)
        return;
    rowHeightPercent_ = p;
    LayoutChanged();
}

void TuxCustomDBGrid::SetShowVertScrollBar(bool on)
{
    showVertScrollBar_ = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    UpdateScrollBar();
    viewport()->update();
}

void TuxCustomDBGrid::SetShowHorzScrollBar(bool on)
{
    showHorzScrollBar_ = on;
    // Columns that share the grid's width never need the horizontal bar.
    SetScrollBars(on && !IsProportionalResize() ? ssBoth : ssVertical);
    // The vertical bar follows the grid's own setting, not the platform's style.
    setVerticalScrollBarPolicy(showVertScrollBar_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TuxCustomDBGrid::SetControlInfoInDataset(bool on)
{
    if (on == controlInfoInDataset_)
        return;
    controlInfoInDataset_ = on;
    LayoutChanged();
}

void TuxCustomDBGrid::SetIndicatorIconColor(const QColor &c)
{
    indicatorIconColor_ = c;
    InvalidateRow(Row());
}

TuxColumn *TuxCustomDBGrid::FindColumnByFieldName(const QString &name)
{
    for (TuxColumn &c : columns_)
        if (uxTextEquals(c.FieldName(), name))
            return &c;
    return &blankColumn_;
}

void TuxCustomDBGrid::SetFooterHeight(int h)
{
    footerHeight_ = std::max(0, h);
    LayoutChanged();
}

int TuxCustomDBGrid::EffectiveFooterHeight() const
{
    if (!HasOption(dgShowFooter))
        return 0;
    // A stored height of 0 means a height taken from the font: a font 15 pixels high gives 21, or
    // 23 with dgFooter3DCells.
    return (footerHeight_ > 0 ? footerHeight_ : QFontMetrics(font()).height() + 6) +
           (HasOption(dgFooter3DCells) ? 2 : 0);
}

QSize TuxCustomDBGrid::GridClientSize() const
{
    // The footer strip comes off the client height, so rows counted against this size end above
    // it. The height never goes below 0, even in a grid shorter than its footer.
    const QSize vp = TCustomGrid::GridClientSize();
    return QSize(vp.width(), std::max(0, vp.height() - EffectiveFooterHeight()));
}

QRect TuxCustomDBGrid::GetFooterRect() const
{
    const int h = EffectiveFooterHeight();
    if (h == 0)
        return QRect();
    const QSize vp = viewport()->size();
    return QRect(0, vp.height() - h, vp.width(), h);
}

void TuxCustomDBGrid::InvalidateFooter()
{
    const QRect r = GetFooterRect();
    if (!r.isEmpty())
        viewport()->update(r);
}

// Starts from one column and spreads left and right while the neighbours carry the same group
// name; first and last return that run. The rectangle covers the upper half of the title row, and
// the field titles sit below it.
QRect TuxCustomDBGrid::GetGroupHeaderRect(int gridCol, bool visibleOnly, int &first, int &last)
{
    first = last = gridCol;
    QRect cell = CellRect(gridCol, 0);
    const QString group = ColumnGroup(DataColOf(gridCol));
    // A column without a group stands alone: first and last stay at gridCol, and the upper half of
    // its own title cell is returned.
    if (group.isEmpty() || DataColOf(gridCol) < 0)
        return QRect(cell.topLeft(), QSize(cell.width(), cell.height() / 2));
    int lo = indicatorColCount_, hi = ColCount() - 1;
    if (visibleOnly) {
        lo = std::max(lo, LeftCol());
        hi = std::min(hi, LeftCol() + VisibleColCount());
    }
    while (first - 1 >= lo && ColumnGroup(DataColOf(first - 1)) == group)
        --first;
    while (last + 1 <= hi && ColumnGroup(DataColOf(last + 1)) == group)
        ++last;
    const int b = HasOption(dgColLines) ? 1 : 0;
    const int titleTop = 0;
    int left, right;
    const QRect leftColRect = CellRect(LeftCol(), 0);
    // The group starts in columns scrolled out on the left, which have no position of their own on
    // screen. Its left edge is counted back from the first scrolled-in column: with first 1,
    // LeftCol 3, widths of 50 and one-pixel lines, it lies 102 pixels before that column and may
    // be negative.
    if (first >= FixedCols() && first < LeftCol()) {
        left = leftColRect.left();
        for (int c = first; c < LeftCol(); ++c)
            left -= ColWidths(c) + b;
        right = leftColRect.left();
        for (int c = LeftCol(); c <= last; ++c)
            right += ColWidths(c) + b;
    } else {
        left = CellRect(first, 0).left();
        // Starting one line short leaves out the line after the last column. A single column of 50
        // at 20 gives a right edge of 20 - 1 + 51 = 70, so the width is 50.
        right = left - b;
        for (int c = first; c <= last; ++c)
            right += ColWidths(c) + b;
    }
    return QRect(QPoint(left, titleTop), QSize(right - left, RowHeights(0) / 2));
}

void TuxCustomDBGrid::SetColor(const QColor &c)
{
    dbColor_ = c;
    TCustomGrid::SetColor(c);
}

// --- Layout -------------------------------------------------------------------

void TuxCustomDBGrid::LayoutChanged()
{
    // A call that arrives while a layout is running, for instance from an OnAfterLayout handler,
    // returns at once. It is not queued, so a change made there shows at the next layout.
    if (inLayout_)
        return;
    Raise inLayout(inLayout_);
    {
        Raise depth(layoutDepth_);
        // Columns that now share the grid's width need no horizontal bar. Passing true again keeps
        // the setting and just recomputes which bars the platform shows.
        if (showHorzScrollBar_ && IsProportionalResize() && (ScrollBars() == ssBoth || ScrollBars() == ssHorizontal))
            SetShowHorzScrollBar(true);
        titleRowCount_ = HasOption(dgTitles) ? 1 : 0;
        UpdateRowHeights();
        indicatorColCount_ = HasOption(dgIndicator) ? 1 : 0;
        dataLink_->ClearMapping();
        if (dataLink_->Active())
            BuildFieldMap();
        // Without mapped fields, as with a closed dataset, the Selected lines give the number of
        // columns, so the grid keeps its shape. At least one data column remains, because the
        // cursor needs a cell to stand on.
        const int n = (useTFields_ || dataLink_->FieldCount() > 0) ? dataLink_->FieldCount() : int(selected_.size());
        SetColCount(std::max(n, 1) + indicatorColCount_);
        SetFixedCols(indicatorColCount_);
        if (HasOption(dgIndicator)) {
            if (indicatorButton_)
                indicatorWidth_ = std::max(1, indicatorButton_->width() - 1);
            SetColWidths(0, indicatorWidth_);
            // Column 0 has just become the indicator, which cannot be the current cell, so the
            // cursor moves to the first data column.
            if (Col() == 0)
                SetCol(1);
        }
        HideControl();
        UpdateRowCount();
        const int visible = VisibleRowCount();
        InitColumnWidths();
        // The columns have their widths: the rows take the height their
        // wrapped texts need there.
        if (const int alto = rowsFitText_ ? TextRowHeight() : 0; alto != textRowHeight_) {
            textRowHeight_ = alto;
            UpdateRowHeights();
            UpdateRowCount();
        }
        // The new widths or text height may have changed how many rows fit, and the link must read
        // as many records as are shown.
        if (visible != VisibleRowCount())
            UpdateRowCount();
        CheckFooterUpdate();
        if (OnAfterLayout)
            OnAfterLayout();
    }
    // layoutDepth_ is down again here but inLayout_ is still up, so whatever these steps do to the
    // sizes cannot start another layout.
    UpdateActive();
    ClearURLHover();
    PlaceIndicatorButton();
    ApplyPerfectRowFit();
    viewport()->update();
}

void TuxCustomDBGrid::BuildFieldMap()
{
    TDataSet *ds = dataLink_->DataSet();
    if (!ds)
        return;
    if (useTFields_) {
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible())
                dataLink_->AddMapping(ds->Fields(i)->FieldName());
    } else {
        // The index advances only past lines that stay. After a removal the next line has moved
        // into the same position and must be looked at too.
        int i = 0;
        while (i < selected_.size()) {
            const QString name = tabItem(selected_.at(i), 1);
            if (dataLink_->Active() && !ds->FindField(name)) {
                selected_.removeAt(i); // the dataset has no such field: the column goes
                continue;
            }
            dataLink_->AddMapping(name);
            ++i;
        }
    }
    // New column objects keep the footer values of the old ones.
    std::vector<TuxColumn> fresh;
    for (int c = 0; c < dataLink_->FieldCount(); ++c) {
        TField *f = dataLink_->Fields(c);
        TuxColumn col(f ? f->FieldName() : QString(), this);
        for (const TuxColumn &old : columns_)
            if (uxTextEquals(old.FieldName(), col.FieldName()))
                col.CopyFooterValue(old.FooterValue());
        fresh.push_back(col);
    }
    columns_ = std::move(fresh);
}

// Turns character widths into pixels: the width of a "0" times the number of characters, plus 4.
// Ten characters at 7 pixels make 74. ColWidthsChanged does the reverse sum, so the two must be
// changed together.
void TuxCustomDBGrid::InitColumnWidths()
{
    TDataSet *ds = dataLink_->DataSet();
    if (!DataSource() || !ds)
        return;
    const int n = useTFields_ ? dataLink_->FieldCount() : int(selected_.size());
    const QFontMetrics fm(font());
    const QFontMetrics tfm(titleFont_);
    const int w0 = fm.horizontalAdvance(QLatin1Char('0'));
    // Proportional columns: the first layout keeps the widths as references;
    // later ones start from the widths on screen, so a user's sizing survives.
    const bool proportional = IsProportionalResize();
    bool intoReference = false;
    if (proportional) {
        const bool existed = !referenceWidths_.empty();
        referenceWidths_.assign(size_t(n + 1), 0);
        // Widths already on screen become the new references, as far as the grid has columns for
        // them.
        if (existed) {
            for (int i = 0; i < n && i + indicatorColCount_ < ColCount(); ++i)
                referenceWidths_[size_t(i)] = ColWidths(i + indicatorColCount_);
        } else
            intoReference = true;
    } else
        referenceWidths_.clear();
    for (int i = 0; i < n; ++i) {
        const int gridCol = i + indicatorColCount_;
        if (gridCol >= ColCount())
            break;
        TField *field = nullptr;
        int width;
        QString title;
        if (useTFields_) {
            field = dataLink_->Fields(i);
            width = field ? field->DisplayWidth() * w0 + 4 : 64;
            title = field ? field->DisplayLabel() : QString();
        } else {
            const QString &line = selected_.at(i);
            field = ds->FindField(tabItem(line, 1));
            width = selectedWidth(line) * w0 + 4;
            title = tabItemCount(line) > 2 ? tabItem(line, 3) : (field ? field->DisplayLabel() : QString());
        }
        // Outside proportional sizing a column is at least as wide as its title, unless
        // dgNoLimitColSize lets it be narrower. In a title "~" breaks the line, so "Unit~price"
        // needs the width of its wider piece and not the sum of both.
        if (!proportional && HasOption(dgTitles) && !HasOption(dgNoLimitColSize)) {
            int tw = 0;
            for (const QString &piece : title.split(QLatin1Char('~'))) {
                // Measuring stops at the first empty piece, so text after a doubled "~" does not
                // widen the column.
                if (piece.isEmpty())
                    break;
                tw = std::max(tw, tfm.horizontalAdvance(piece));
            }
            width = std::max(width, tw + 4);
        }
        // On the first proportional layout the width is stored as a reference and the column
        // itself is left alone; ApplyProportionalWidths, called after the loop, deals with the
        // real widths.
        if (intoReference)
            referenceWidths_[size_t(i)] = width;
        else
            SetColWidths(gridCol, width);
        if (field) {
            // Tab stops at a column unless its field is read-only, its Selected line has "T" as
            // fourth item, or the field is calculated while editCalculated_ is off. TabToCell
            // walks the columns by this flag.
            bool stop = !field->ReadOnly();
            if (!useTFields_ && tabItem(selected_.at(i), 4) == QLatin1String("T"))
                stop = false;
            if (stop && !editCalculated_)
                stop = !field->Calculated();
            SetTabStops(gridCol, stop);
        }
    }
    if (proportional && n > 0)
        ApplyProportionalWidths();
}

void TuxCustomDBGrid::UpdateRowHeights()
{
    const QFontMetrics fm(font());
    const int h = fm.height();
    const int lines = (HasOption(dgRowLines) || !HasOption(dgRowLinesDisableFixed)) ? 1 : 0;
    // A font of 15 pixels with one line gives 15 + 2 + 1 = 18 at 100 percent and 27 at 150.
    // Wrapped text can raise the result through textRowHeight_ but never lower it.
    const int rowHeight = std::max((h + 2 + lines) * rowHeightPercent_ / 100, textRowHeight_);
    if (rowHeight != DefaultRowHeight())
        SetDefaultRowHeight(rowHeight);
    if (HasOption(dgTitles) && RowCount() > 0) {
        const QFontMetrics tfm(titleFont_);
        int h0 = tfm.height() * titleLines_ + 4;
        if (lines == 0)
            ++h0;
        indicatorButtonOffset_ = 2;
        if (HasOption(dgIndicator) && indicatorButton_) {
            const int bh = indicatorButton_->height();
            // Centres the title text against a taller indicator button. With a title height of 19
            // and a button of 25 the offset is 3 + 2 = 5; a lower button leaves it at 2.
            indicatorButtonOffset_ = (std::max(h0, bh) - h0) / 2 + 2;
            h0 = std::max(h0, bh) - 1 + (lines == 0 ? 2 : 0);
        }
        SetRowHeights(0, h0);
    }
}

void TuxCustomDBGrid::SetRowsFitText(bool on)
{
    if (on == rowsFitText_)
        return;
    rowsFitText_ = on;
    LayoutChanged();
}

// Gives the height that the tallest wrapped text needs, or 0 when every text fits on one line, so
// that UpdateRowHeights keeps the ordinary height. It depends on the column widths being set,
// which is why LayoutChanged calls it after InitColumnWidths.
int TuxCustomDBGrid::TextRowHeight()
{
    TDataSet *ds = dataLink_->DataSet();
    if (!HasOption(dgWordWrap) || !dataLink_->Active() || !ds || !ds->Active())
        return 0;
    // Measured in bold, which usually runs wider, so that a cell drawn in bold still finds room in
    // its row.
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    int alto = 0;
    // Reading each record costs little for the lists that wrap (a
    // beneficiary's payments, a holder's dependants); a long table stops at
    // what a clerk scrolls through.
    const int registros = std::min(ds->RecordCount(), 1000);
    for (int r = 1; r <= registros; ++r)
        ds->ReadRecord(r, [&] {
            for (int c = 0; c < dataLink_->FieldCount(); ++c) {
                // The text's room in its cell: two pixels each side.
                const int largura = ColWidths(c + indicatorColCount_) - 4;
                // A column too narrow for any text is skipped. Of the others, only texts wider
                // than their room count: in a column of 104 pixels the room is 100, and a text
                // that wraps there into three lines of 15 asks for 45 + 3 = 48.
                const QString texto = largura > 0 ? GetCellText(c) : QString();
                if (!texto.isEmpty() && medida.horizontalAdvance(texto) > largura)
                    alto = std::max(alto, medida.boundingRect(QRect(0, 0, largura, 100000),
                                                              Qt::TextWordWrap | Qt::TextWrapAnywhere, texto)
                                              .height());
            }
        });
    cellTextFromControl_ = false;
    // Two pixels above the text and one below, as one line has.
    return alto == 0 ? 0 : alto + 3;
}

// Runs after the user sizes a column and writes the pixels back as characters, into the fields or
// into Selected. Widths set by a layout are ignored through layoutDepth_, or each layout would
// round the stored widths again.
void TuxCustomDBGrid::ColWidthsChanged()
{
    if (layoutDepth_ > 0 || !dataLink_->Active())
        return;
    {
        Raise inLayout(inLayout_);
        const int w0 = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
        // The allowance r rounds up a width that nearly holds one more character. With a "0" of 10
        // pixels r is 2, so 112 pixels give (112 + 2 - 4) / 10 = 11 characters and 111 give 10.
        const int r = std::max(0, w0 / 2 - 3);
        auto chars = [&](int gridCol) { return (ColWidths(gridCol) + r - 4) / w0; };
        if (useTFields_) {
            for (int i = 0; i < dataLink_->FieldCount(); ++i)
                if (TField *f = dataLink_->Fields(i))
                    f->SetDisplayWidth(chars(i + indicatorColCount_));
        } else {
            const QStringList old = selected_;
            selected_.clear();
            for (int i = 0; i < old.size(); ++i) {
                const QString &line = old.at(i);
                const int items = tabItemCount(line);
                // Each line is put together again with its new width; the name and title are kept,
                // and the fourth and fifth items are added where the line had them.
                QString fresh = tabItem(line, 1) + QLatin1Char('\t') +
                                QString::number(chars(i + indicatorColCount_)) + QLatin1Char('\t') + tabItem(line, 3);
                if (items > 3)
                    fresh += QLatin1Char('\t') + tabItem(line, 4);
                if (items > 4)
                    fresh += QLatin1Char('\t') + tabItem(line, 5);
                selected_ << fresh;
            }
        }
    }
    // Must stay outside the block above: while inLayout_ is raised this call would return without
    // doing anything. Raised, it holds off the layouts that changing a field's width may ask for.
    LayoutChanged();
}

void TuxCustomDBGrid::ColumnMoved(int fromIndex, int toIndex)
{
    // The platform counts the indicator as a column, but Selected, the field map and OnColumnMoved
    // do not. With an indicator, a move from 3 to 1 arrives here as 2 to 0.
    const int f = fromIndex - indicatorColCount_;
    const int t = toIndex - indicatorColCount_;
    if (!useTFields_) {
        if (f >= 0 && f < selected_.size() && t >= 0 && t < selected_.size()) {
            selected_.move(f, t);
            LayoutChanged();
        }
    } else if (dataLink_->Active() && dataLink_->FieldCount() > 0) {
        TField *from = dataLink_->Fields(f);
        TField *to = dataLink_->Fields(t);
        if (from && to)
            from->SetIndex(to->Index());
    }
    if (OnColumnMoved)
        OnColumnMoved(f, t);
}

void TuxCustomDBGrid::changeEvent(QEvent *event)
{
    TCustomGrid::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Guarded([this] {
            titleFont_ = font();
            LayoutChanged();
        });
}

void TuxCustomDBGrid::resizeEvent(QResizeEvent *event)
{
    // The background image is made at the grid's size, so a new size makes the old image useless.
    paintOptions_.MarkRebuild();
    TCustomGrid::resizeEvent(event);
    Guarded([this] {
        if (IsProportionalResize() && ColCount() > indicatorColCount_) {
            // With two fixed columns or more, the fixed ones keep their widths.
            const bool keepFixed = HasOption(dgFixedProportionalResize) && FixedCols() - indicatorColCount_ >= 2;
            // proportionalSizingCol_ is borrowed for this one call: the last fixed column is named
            // as the one being sized, and the real value is put back afterwards.
            const int kept = proportionalSizingCol_;
            if (keepFixed)
                proportionalSizingCol_ = FixedCols() - 1;
            ApplyProportionalWidths();
            proportionalSizingCol_ = kept;
        }
        // A resize caused by a layout stops here, since LayoutChanged does the remaining steps
        // itself.
        if (inLayout_)
            return;
        HideControl();
        UpdateRowCount();
        ApplyPerfectRowFit();
        PlaceIndicatorButton();
        viewport()->update();
    });
}

// --- Data link reactions -----------------------------------------------------

void TuxCustomDBGrid::LinkActive(bool active)
{
    if (!active)
        HideEditor();
    LayoutChanged();
    UpdateScrollBar();
    // Forgetting the bookmark makes the next CheckRowChanged report a row change, even if the
    // cursor comes to stand on the same record.
    hasRowBookmark_ = false;
    rowBookmark_ = NullBookmark;
    if (active) {
        // lastCol_ is -1 after a close, so the first activation reports entering a column even if
        // the cursor has not moved.
        if (Col() != lastCol_)
            ColEnter();
        lastCol_ = Col();
    } else
        lastCol_ = -1;
}

void TuxCustomDBGrid::DataChanged()
{
    TDataSet *ds = dataLink_->DataSet();
    // An embedded control goes away when the data changes in browse state, or while inserting
    // among existing records. It stays during an edit and during the first insert into an empty
    // dataset, so the user is not interrupted while typing.
    if (ds && (dataLink_->DataSource()->State() == dsBrowse ||
               (dataLink_->DataSource()->State() == dsInsert && !(ds->Bof() && ds->Eof()))))
        HideControl();
    // The records changed (read, written, one added): their texts may ask for
    // other rows; not while a record is being typed.
    if (rowsFitText_ && ds && dataLink_->DataSource()->State() == dsBrowse)
        if (const int alto = TextRowHeight(); alto != textRowHeight_) {
            textRowHeight_ = alto;
            UpdateRowHeights();
        }
    UpdateRowCount();
    UpdateScrollBar();
    UpdateActive();
    // The editor reloads from the field only while the link has no pending change; otherwise the
    // user's typed text would be overwritten.
    if (TInplaceEdit *ed = InplaceEditor(); ed && ed->isVisible() && !dataLink_->Modified())
        ed->UpdateContents();
    CheckFooterUpdate();
    viewport()->update();
    CheckRowChanged();
}

void TuxCustomDBGrid::RecordChanged(TField *field)
{
    // A null field stands for the whole record, so the row is repainted. With a field, just its
    // cell is repainted, and the editor is touched only if that field is the one under the cursor.
    if (field) {
        for (int c = 0; c < dataLink_->FieldCount(); ++c)
            if (dataLink_->Fields(c) == field) {
                InvalidateCell(ColumnOfDataCol(c), Row());
                break;
            }
    } else
        InvalidateRow(Row());
    if (field && field != SelectedField())
        return;
    TField *sel = SelectedField();
    // When the field's text equals editText_ the editor already shows it. Reloading it then would
    // move the caret and the selection for nothing.
    if (sel && sel->Text() != editText_) {
        editText_ = sel->Text();
        if (TInplaceEdit *ed = InplaceEditor(); ed && ed->isVisible()) {
            ed->UpdateContents();
            ed->Deselect();
        }
    }
}

void TuxCustomDBGrid::UpdateRowCount()
{
    // Setting the row and buffer counts can lead back here; the flag stops that. It is lowered in
    // the catch block as well, or one exception would keep the grid from ever counting its rows
    // again.
    if (inRowCount_)
        return;
    inRowCount_ = true;
    try {
        // There must be at least one row beyond the title before the title row is made a fixed
        // one.
        if (RowCount() <= titleRowCount_)
            SetRowCount(titleRowCount_ + 1);
        SetFixedRows(titleRowCount_);
        TDataSet *ds = dataLink_->DataSet();
        if (dataLink_->Active() && ds && ds->Active() && dataLink_->RecordCount() > 0) {
            // As many rows as fit; the link then reads that many records.
            SetRowCount(1000);
            // With 1000 rows set, VisibleRowCount tells how many really fit. If 12 fit and the
            // dataset has 5 records, the link gets a buffer of 12 and the grid then takes 5 rows
            // plus the title. The order matters: the link's record count depends on its buffer
            // size.
            const int visible = std::max(1, VisibleRowCount());
            // The grid has shrunk and the cursor would fall below its last row, so the link has to
            // show the records from another starting point. That counts as a new top row.
            if (visible < dataLink_->BufferCount() && Row() >= visible + titleRowCount_) {
                viewport()->update();
                DoTopRowChanged();
            }
            dataLink_->SetBufferCount(visible);
            SetRowCount(std::max(1, dataLink_->RecordCount()) + titleRowCount_);
            SetTopRow(titleRowCount_);
            UpdateActive();
        } else {
            // With no record to show one blank row remains. An open dataset still gets a buffer
            // sized to the grid, so the records that come later fill it.
            SetRowCount(titleRowCount_ + 1);
            if (dataLink_->Active() && ds && ds->Active())
                dataLink_->SetBufferCount(std::max(1, VisibleRowCount()));
        }
    } catch (...) {
        inRowCount_ = false;
        throw;
    }
    inRowCount_ = false;
}

void TuxCustomDBGrid::UpdateActive()
{
    if (!dataLink_->Active() || dataLink_->ActiveRecord() < 0)
        return;
    // ActiveRecord counts from 0 within the link's buffer, and the title row comes before it:
    // record 3 of the buffer stands on grid row 4. Only the grid's cursor follows here; the
    // dataset does not move.
    int target = dataLink_->ActiveRecord() + titleRowCount_;
    if (target == Row())
        return;
    if (!HasOption(dgAlwaysShowEditor))
        HideEditor();
    // The link can be ahead of the grid when records have been added. The rows are counted again,
    // and the target is kept inside them if that is not enough.
    if (target >= RowCount()) {
        UpdateRowCount();
        target = std::min(target, RowCount() - 1);
    }
    MoveColRow(Col(), target, false, false);
    TField *sel = SelectedField();
    if (sel && sel->Text() != editText_)
        if (TInplaceEdit *ed = InplaceEditor(); ed && ed->isVisible())
            ed->UpdateContents();
}

void TuxCustomDBGrid::UpdateScrollRange()
{
    // The horizontal bar is the platform's; the vertical one follows the dataset.
    TCustomGrid::UpdateScrollRange();
    UpdateScrollBar();
}

void TuxCustomDBGrid::UpdateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    TDataSet *ds = dataLink_->DataSet();
    if (!showVertScrollBar_ || !dataLink_->Active() || !ds || !ds->Active()) {
        // Signals are blocked whenever the bar is set by code, so the change is not taken for the
        // user's scrolling and does not move the dataset.
        const QSignalBlocker block(bar);
        bar->setRange(0, 0);
        return;
    }
    int min, max, page, pos;
    const int visible = std::max(1, VisibleRowCount());
    if (ds->IsSequenced() && ds->RecordCount() <= visible) {
        // Every record on view: nothing to scroll. A thumb would say there
        // is more, and a short list would read as cut off under its last row.
        const QSignalBlocker block(bar);
        bar->setRange(0, 0);
        return;
    }
    if (ds->IsSequenced()) {
        min = 1;
        // With 100 records and 10 visible rows max is 109, and the last thumb position works out
        // below as 109 - 10 + 1 = 100, the last record number. So the bar runs from 1 to the
        // record count.
        max = ds->RecordCount() + visible - 1;
        page = visible;
        // A record being inserted has no settled number yet, so the thumb stays where it is.
        // Otherwise a record number below 1 is shown as 1.
        pos = ds->State() == dsInsert ? bar->value() : std::max(1, ds->RecNo());
        max = std::max(min, max - page + 1); // Qt's maximum is the last thumb position
    } else {
        // Without record numbers the bar has five positions: 0 at the beginning, 4 at the end and
        // 2 for anywhere between. ModifyScrollBar reads 1 and 3 as a page back and a page forward.
        min = 0;
        max = 4;
        page = 1;
        pos = ds->Bof() ? 0 : ds->Eof() ? 4 : 2;
    }
    const QSignalBlocker block(bar);
    if (bar->minimum() != min || bar->maximum() != max)
        bar->setRange(min, max);
    if (bar->pageStep() != page)
        bar->setPageStep(page);
    bar->setSliderPosition(pos);
    bar->setValue(pos);
}

void TuxCustomDBGrid::ModifyScrollBar(Qt::Orientation bar, TScrollCode code, int pos)
{
    if (bar == Qt::Horizontal) {
        TCustomGrid::ModifyScrollBar(bar, code, pos);
        return;
    }
    HideControl();
    // If the focus cannot come to the grid, because leaving the other control was refused, the
    // dataset must not move either.
    if (!AcquireFocus() || !dataLink_->Active())
        return;
    TDataSet *ds = dataLink_->DataSet();
    const bool untouchedInsert = ds->State() == dsInsert && !ds->Modified() && !dataLink_->Modified();
    switch (code) {
    case scLineUp:
        // Cancelling an untouched record at the end already brings the cursor back to the last
        // real one, so that is the whole step up. Scrolling down from it does nothing, since no
        // row follows.
        if (untouchedInsert && ds->Eof())
            ds->Cancel();
        else
            dataLink_->MoveBy(-1);
        break;
    case scLineDown:
        if (untouchedInsert) {
            if (!ds->Eof())
                ds->Cancel();
        } else
            dataLink_->MoveBy(1);
        break;
    case scPageUp: dataLink_->MoveBy(-VisibleRowCount()); break;
    case scPageDown: dataLink_->MoveBy(VisibleRowCount()); break;
    case scPosition:
    case scTrack:
        if (ds->IsSequenced()) {
            // Any pending edit is settled before the record number is read; otherwise writing it
            // could change the position and be mistaken for the scroll itself.
            ds->CheckBrowseMode();
            const int before = ds->RecNo();
            if (pos <= 1)
                ds->First();
            else if (pos < ds->RecordCount())
                ds->SetRecNo(pos);
            else
                ds->Last();
            if (ds->RecNo() != before)
                DoTopRowChanged();
        } else {
            switch (pos) {
            case 0: ds->First(); break;
            case 1: dataLink_->MoveBy(-VisibleRowCount()); break;
            case 3: dataLink_->MoveBy(VisibleRowCount()); break;
            case 4: ds->Last(); break;
            default: break;
            }
        }
        break;
    case scTop: ds->First(); break;
    case scBottom: ds->Last(); break;
    default: break;
    }
    UpdateScrollBar();
}

// Brings the grid along when the dataset has moved. A distance of 0 means the cursor moved within
// the rows on view; otherwise the rows themselves shift by that many records.
void TuxCustomDBGrid::Scroll(int distance)
{
    const int oldRow = Row();
    UpdateScrollBar();
    UpdateActive();
    InvalidateRow(oldRow);
    InvalidateRow(Row());
    HideEditor();
    if (distance != 0) {
        HideControl();
        if (std::abs(distance) > VisibleRowCount()) {
            viewport()->update();
            if (HasOption(dgAlwaysShowEditor) && !IsControlCell(Col(), Row()) && !IsMemoCell(Col(), Row()))
                ShowCellEditor();
            return;
        }
        // Flipping the parity keeps each record's stripe with it. A coloured record on data row 3
        // moves to row 2 after a scroll of one, and PaintAlternatingRow colours even rows once
        // rowParity_ has changed. An even distance needs no flip.
        if (distance % 2 != 0)
            rowParity_ = !rowParity_;
        ScrollDataRows(distance);
        if (HasOption(dgAlwaysShowEditor) && !IsControlCell(Col(), Row()) && !IsMemoCell(Col(), Row()))
            ShowCellEditor();
        DoTopRowChanged();
    }
    CheckRowChanged();
}

void TuxCustomDBGrid::CheckRowChanged()
{
    TDataSet *ds = dataLink_->DataSet();
    // Without a handler for any of the three events the bookmark is not even read, which spares
    // the work on every data change.
    if (!ds || !ds->Active() || !(OnRowChanged || OnCellChanged || OnUpdateFooter))
        return;
    const bool saved = rowChangeReported_;
    const TBookmark b = ds->GetBookmark();
    bool changed = false;
    // With no remembered row the first check reports a change. After that the bookmarks are
    // compared, and the results 0 and 2 both count as the same row. A record being inserted that
    // has no bookmark counts as a change each time.
    if (!hasRowBookmark_)
        changed = true;
    else if (b != NullBookmark) {
        const int cmp = rowBookmark_ == NullBookmark ? 1 : uxCompareBookmarks(ds, b, rowBookmark_);
        changed = cmp != 0 && cmp != 2;
    } else if (ds->State() == dsInsert)
        changed = true;
    if (changed) {
        DoRowChanged();
        // DoRowChanged has already reported the cell, so the flag keeps the postponed ColEnter
        // below from calling OnCellChanged a second time. The saved value is put back, as
        // MouseDown may have raised the flag before.
        rowChangeReported_ = true;
    }
    rowBookmark_ = b;
    hasRowBookmark_ = true;
    if (deferredColEnter_) {
        deferredColEnter_ = false;
        ColEnter();
        if (OnUpdateFooter)
            OnUpdateFooter();
    }
    rowChangeReported_ = saved;
    HideCellHint();
}

// --- Events ---------------------------------------------------------------------

void TuxCustomDBGrid::DoRowChanged()
{
    if (OnRowChanged)
        OnRowChanged();
    DoCellChanged();
}

void TuxCustomDBGrid::DoCellChanged()
{
    // rowChangeReported_ holds this event back while a larger move is under way, so one click or
    // one row change gives a single call.
    if (!rowChangeReported_ && OnCellChanged)
        OnCellChanged();
}

void TuxCustomDBGrid::DoTopRowChanged()
{
    if (OnTopRowChanged)
        OnTopRowChanged();
}

void TuxCustomDBGrid::DoFieldChanged(TField *field)
{
    if (OnFieldChanged)
        OnFieldChanged(field);
}

void TuxCustomDBGrid::DoTitleButtonClick(const QString &name)
{
    if (OnTitleButtonClick)
        OnTitleButtonClick(name);
}

void TuxCustomDBGrid::ColEnter()
{
    if (OnColEnter)
        OnColEnter();
    DoCellChanged();
}

void TuxCustomDBGrid::ColExit()
{
    if (OnColExit)
        OnColExit();
}

QString TuxCustomDBGrid::GetCellText(int dataCol)
{
    TField *f = dataLink_->Fields(dataCol);
    return f ? f->DisplayText() : QString();
}

QColor TuxCustomDBGrid::GridLineColor(bool fixedArea) const
{
    if (hideAllLines_)
        return QColor();
    if (fixedArea)
        return lineColors_.FixedColor.isValid() ? lineColors_.FixedColor : palette().color(QPalette::Mid);
    // Single lines on white cells; the shadow colour between coloured ones.
    const QColor base = dbColor_.isValid() ? dbColor_ : palette().color(QPalette::Base);
    const bool white = base == QColor(Qt::white);
    if (lineStyle_ == glsSingle || (lineStyle_ == glsDynamic && white))
        return lineColors_.DataColor;
    return lineColors_.ShadowColor.isValid() ? lineColors_.ShadowColor : palette().color(QPalette::Mid);
}

QColor TuxCustomDBGrid::GetColumnColor(int)
{
    return dbColor_.isValid() ? dbColor_ : palette().color(QPalette::Base);
}

bool TuxCustomDBGrid::IsMemoCell(int col, int)
{
    TField *f = dataLink_->Fields(DataColOf(col));
    return f && (f->DataType() == ftMemo || uxIsRichTextField(f, false));
}

// --- Editing -----------------------------------------------------------------------

bool TuxCustomDBGrid::SelectCell(int col, int)
{
    // The indicator cannot become the current cell, unless the grid has no other column.
    return col >= indicatorColCount_ || ColCount() <= indicatorColCount_;
}

bool TuxCustomDBGrid::CanEditShow()
{
    if (!TCustomGrid::CanEditShow())
        return false;
    if (!dataLink_->Active() || !CanEditGrid())
        return false;
    TField *f = SelectedField();
    // Blob fields and cells with an embedded control have their own way of editing, so the text
    // editor stays out of them.
    if (!f || f->IsBlob() || IsControlCell(Col(), Row()))
        return false;
    return true;
}

// Not just a question: when everything allows it, the dataset is put into edit state and the link
// is marked as modified. UpdateData checks the mask only after that mark, which is why KeyPress
// calls this when it has replaced the text itself.
bool TuxCustomDBGrid::CanEditModify()
{
    TDataSet *ds = dataLink_->DataSet();
    // An empty dataset has no record to change, so typing into it means starting one, and that
    // needs dgAllowInsert.
    if (ds && ds->Active() && ds->Bof() && ds->Eof() && ds->State() == dsBrowse && !HasKeyOption(dgAllowInsert))
        return false;
    if (readOnly_ || !dataLink_->Active() || dataLink_->ReadOnly() || dataLink_->FieldCount() == 0)
        return false;
    TField *f = SelectedField();
    if (!f)
        return false;
    const bool fieldCanModify = !f->ReadOnly() && !f->Calculated() && !f->Lookup() && ds->CanModify();
    // A calculated or lookup field is normally refused. With editCalculated_ it may be typed into,
    // unless the field itself is read-only.
    if (!fieldCanModify && !(editCalculated_ && (f->Calculated() || f->Lookup()) && !f->ReadOnly()))
        return false;
    if (ColumnReadOnlyFlag(SelectedIndex()))
        return false;
    dataLink_->Edit();
    const bool editing = dataLink_->Editing();
    if (editing)
        dataLink_->SetModified(true);
    return editing;
}

bool TuxCustomDBGrid::CanEditAcceptKey(QChar key)
{
    TField *f = SelectedField();
    if (!dataLink_->Active() || !f)
        return false;
    // Judges one character at a time, not the number as a whole: "1e5" can be typed in a float
    // field, while "e" is refused in an integer field. Whether the text makes a number is settled
    // when it is written to the field.
    switch (f->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
    case ftWord:
        return key.isDigit() || key == QLatin1Char('-') || key == QLatin1Char('+') || key == QLatin1Char('.');
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return key.isDigit() || QStringLiteral("+-.,eE").contains(key);
    default:
        return true;
    }
}

QString TuxCustomDBGrid::GetEditText(int col, int)
{
    TField *f = dataLink_->Active() ? dataLink_->Fields(DataColOf(col)) : nullptr;
    // The editor starts from Text, while the cell is drawn from DisplayText, so the two can differ
    // when the field has a display format.
    editText_ = f ? f->Text() : QString();
    return editText_;
}

void TuxCustomDBGrid::SetEditText(int, int, const QString &value)
{
    editText_ = value;
}

int TuxCustomDBGrid::GetEditLimit()
{
    TField *f = SelectedField();
    return f && (f->DataType() == ftString) ? f->Size() : 0;
}

TInplaceEdit *TuxCustomDBGrid::CreateEditor()
{
    auto *editor = new TuxInplaceEdit(this);
    FocusGuard::instance().watch(editor, [this](QWidget *destino) { return ExitCheck(destino); });
    return editor;
}

void TuxCustomDBGrid::ShowCellEditor()
{
    if ((editControlOptions_ & (1u << ecoDisableEditorIfReadOnly)) && ColumnReadOnlyFlag(SelectedIndex()))
        return;
    ShowEditor();
}

void TuxCustomDBGrid::ShowPictureError(TField *field)
{
    if (TuxIntl *intl = uxDefaultIntl())
        intl->ReportInvalidValue(this, field);
}

// Writes editText_ into the current field by one of three ways: as a date, as a number read
// through the display format, or as plain text. A change that fails its mask is not written and
// raises the error handler or the message instead.
void TuxCustomDBGrid::UpdateData()
{
    auto *ed = qobject_cast<TuxInplaceEdit *>(InplaceEditor());
    TDataSet *ds = dataLink_->DataSet();
    if (ed && ed->HasMask() && dataLink_->Modified()) {
        if (!ed->CheckValue(ed->text()) && !ed->AllowInvalidExit()) {
            TField *f = SelectedField();
            // A handler set for the dataset takes the place of the grid's own message. Either way
            // the field keeps its old value and the typed text stays in the editor.
            if (TuxInvalidValueEvent handler = uxOnInvalidValueOf(ds); handler && f)
                handler(*ds, *f);
            else
                ShowPictureError(f);
            return;
        }
    }
    if (dataLink_->FieldCount() == 0)
        return;
    TField *f = SelectedField();
    if (!f)
        return;
    // Copied first: setting the field may come back through RecordChanged, which replaces
    // editText_.
    const QString t = editText_;
    const TFieldType type = f->DataType();
    if ((type == ftDate || type == ftDateTime || type == ftTimeStamp) && uxIsDateText(t)) {
        double date = 0;
        // The text looked like a date but could not be read as one, so the field stays as it was.
        if (!uxTextToDate(t, date))
            return;
        // The day comes from one reading and the time of day from the other. A date of 45000 and a
        // whole of 45000.75 give 45000.75; when the second reading gives 0, the day is stored with
        // no time.
        double whole = uxTextToDateTime(t);
        const double fraction = whole - std::floor(whole);
        f->SetAsDateTime(std::floor(date) + (whole > 0 ? fraction : 0.0));
        return;
    }
    const bool integerType = type == ftSmallint || type == ftInteger || type == ftLargeint || type == ftWord;
    const bool floatType = type == ftFloat;
    if ((integerType || floatType) && !t.isEmpty() && !f->DisplayFormat().isEmpty()) {
        double v = 0;
        // Reads the text the way the display format writes it. If that fails, the text falls
        // through to SetText, where the field judges it itself.
        if (uxFormattedTextToFloat(t, v, f->DisplayFormat())) {
            if (floatType)
                f->SetAsFloat(v);
            else
                f->SetValue(qint64(std::nearbyint(v))); // halves to even
            return;
        }
    }
    f->SetText(t);
}

// --- Moves --------------------------------------------------------------------

bool TuxCustomDBGrid::AcquireFocus()
{
    // A grid that does not take the focus, is disabled or is hidden answers true, so the callers
    // carry on. They stop on false, which means that the focus stayed with another control.
    if (!grabFocus_ || !isEnabled() || !isVisible())
        return true;
    if (!hasFocus() && !(InplaceEditor() && InplaceEditor()->hasFocus()))
        setFocus(Qt::OtherFocusReason);
    // Offscreen or without an active window the focus may not move at once:
    // the grid still counts as focused when it is the focus widget of its window.
    QWidget *fw = window()->focusWidget();
    return fw == this || (InplaceEditor() && fw == InplaceEditor()) || hasFocus();
}

void TuxCustomDBGrid::NextRow()
{
    TDataSet *ds = dataLink_->DataSet();
    if (!ds)
        return;
    // An untouched new row is not left lying about: in the middle of the data it is cancelled, and
    // at the end nothing happens because no row follows it.
    if (ds->State() == dsInsert && !ds->Modified() && !dataLink_->Modified()) {
        if (!ds->Eof())
            ds->Cancel();
        return;
    }
    // The move comes first, because the end is noticed only when a step past the last record is
    // tried. Reaching the last record normally does not add a row; stepping beyond it does.
    dataLink_->MoveBy(1);
    // Down or Tab past the last record appends one; a grid the user may not
    // change (ReadOnly) does not, even over a dataset that could.
    if (ds->Eof() && ds->CanModify() && !readOnly_ && HasOption(dgEditing) && HasKeyOption(dgAllowInsert) &&
        ds->State() != dsInsert) {
        HideControl();
        ds->Append();
    }
}

void TuxCustomDBGrid::PriorRow()
{
    TDataSet *ds = dataLink_->DataSet();
    if (!ds)
        return;
    // Cancelling an untouched row at the end is itself the move up, so no further step follows;
    // otherwise the cursor would skip the last record.
    if (ds->State() == dsInsert && !ds->Modified() && !dataLink_->Modified() && ds->Eof()) {
        ds->Cancel();
        return;
    }
    dataLink_->MoveBy(-1);
}

bool TuxCustomDBGrid::ConfirmDelete()
{
    if (!HasOption(dgConfirmDelete))
        return true;
    return MessageService::instance().show(QStringLiteral("Delete record?"), QStringLiteral("Confirm"),
                                           MessageService::IconQuestion | MessageService::YesNo) ==
           MessageService::Yes;
}

namespace {

// Tab out of a grid, to the control before or after it: its own cell
// editors, next in the focus chain, are part of it and passed over.
void SaiDaGrade(QWidget *grade, bool adiante)
{
    QWidget *w = grade;
    // The limit of 64 steps ends the search even if the tab order goes round without coming back
    // to the grid. When nothing outside is found, the focus stays where it is.
    for (int passos = 0; passos < 64; ++passos) {
        QWidget *proximo = FocusGuard::nextInTabOrder(w, adiante);
        if (!proximo || proximo == w || proximo == grade)
            return;
        w = proximo;
        if (!grade->isAncestorOf(w)) {
            w->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace

// Looks for the next column with a tab stop, passing to the next or previous row at either edge.
// The dataset moves as soon as an edge is crossed, before the target column is known.
void TuxCustomDBGrid::TabToCell(bool forward)
{
    const int last = dataLink_->FieldCount() - 1;
    const int s = SelectedIndex();
    TDataSet *ds = dataLink_->DataSet();
    int n = s;
    // The bound allows about two rounds of the columns, so a row without any tab stop still ends
    // the loop. With 5 columns that is 14 steps.
    for (int guard = 0; guard < 2 * (last + 2) + 2; ++guard) {
        n += forward ? 1 : -1;
        if (n > last) {
            HideControl();
            // Past the last cell of a new row nothing was typed in, the grid
            // has no more rows to offer: Tab leaves it (the empty row goes),
            // else the cursor would go round that row for good.
            const bool linhaVazia = ds && ds->State() == dsInsert && ds->Eof() && !ds->Modified()
                                    && !dataLink_->Modified();
            if (HasOption(dgTabExitsOnLastCol) || linhaVazia) {
                if (linhaVazia)
                    ds->Cancel();
                SaiDaGrade(this, true);
                return;
            }
            if (s == 0 && TabStops(ColumnOfDataCol(0)))
                skipEditorShow_ = true;
            NextRow();
            n = 0;
        }
        // Going back stops at the first column that may be entered, which excludes the fixed ones
        // unless dgFixedEditable is on.
        const int low = HasOption(dgFixedEditable) ? 0 : FixedCols() - indicatorColCount_;
        if (!forward && n < low) {
            HideControl();
            // Before the first cell of the first row (or of no row at all),
            // Shift+Tab leaves the grid: there is no row before to go to.
            const bool primeira = !ds || ds->RecNo() <= 1;
            if (HasOption(dgTabExitsOnLastCol) || primeira) {
                SaiDaGrade(this, false);
                return;
            }
            if (s != last && TabStops(ColumnOfDataCol(last)))
                skipEditorShow_ = true;
            PriorRow();
            n = last;
        }
        // Back at the starting column after a full round: the row may have changed, but the column
        // needs no move. This is the usual end when it is the only tab stop.
        if (n == s) {
            skipEditorShow_ = false;
            return;
        }
        if (TabStops(ColumnOfDataCol(n))) {
            skipEditorShow_ = false;
            SetSelectedIndex(n);
            return;
        }
        skipEditorShow_ = false;
    }
}

void TuxCustomDBGrid::SetSelectedIndex(int index)
{
    // Pending text is written while the cursor is still on its own field. After the move
    // SelectedField is another field, and the text would land there.
    dataLink_->UpdateRecord();
    const int count = std::max(1, dataLink_->FieldCount());
    index = std::clamp(index, 0, count - 1);
    if (!HasOption(dgFixedEditable))
        index = std::max(index, FixedCols() - indicatorColCount_);
    if (index == SelectedIndex())
        return;
    const int oldCol = Col();
    if (!inColExit_) {
        // Stops a handler of OnColExit that selects a column from being called again for its own
        // move. If the handler has moved the cursor itself, its choice stands and the original
        // move is dropped.
        inColExit_ = true;
        try {
            ColExit();
        } catch (...) {
            inColExit_ = false;
            throw;
        }
        inColExit_ = false;
        if (Col() != oldCol)
            return;
    }
    HideEditor();
    const int target = ColumnOfDataCol(index);
    if (!skipEditorShow_ && HasOption(dgAlwaysShowEditor) && !IsControlCell(target, Row()))
        HideControl();
    MoveColRow(target, Row(), true, true);
    if (!skipEditorShow_ && HasOption(dgAlwaysShowEditor) && !IsControlCell(target, Row()) &&
        !IsMemoCell(target, Row()) &&
        (!(editControlOptions_ & (1u << ecoDisableEditorIfReadOnly)) || !ColumnReadOnlyFlag(index)))
        ShowEditor();
    ColEnter();
}

void TuxCustomDBGrid::SelectColumnByIndex(int index)
{
    // SetSelectedIndex would push an index among the fixed columns up to the first one that
    // scrolls. Such a column is reached by moving the cursor directly, without the OnColExit step.
    if (index >= FixedCols() - indicatorColCount_) {
        SetSelectedIndex(index);
        return;
    }
    dataLink_->UpdateRecord();
    HideControl();
    MoveColRow(ColumnOfDataCol(index), Row(), false, true);
    if (TInplaceEdit *ed = InplaceEditor(); ed && ed->isVisible())
        ed->UpdateContents();
    ColEnter();
}

void TuxCustomDBGrid::SelectColumnOfField(TField *field)
{
    for (int c = 0; c < dataLink_->FieldCount(); ++c)
        if (dataLink_->Fields(c) == field)
            SelectColumnByIndex(c);
}

void TuxCustomDBGrid::InvalidateCurrentRow()
{
    InvalidateRow(Row());
}

// --- Keys ---------------------------------------------------------------------------

void TuxCustomDBGrid::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The handler sees the key first and can claim it by setting it to 0. The same convention
    // holds at the end: 0 means that the grid used the key, and anything else goes on to the
    // platform.
    if (OnKeyDown)
        OnKeyDown(key, shift);
    if (key == 0 || !dataLink_->Active())
        return;
    TDataSet *ds = dataLink_->DataSet();
    const bool ctrl = shift & Qt::ControlModifier;
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down) {
        HideControl();
        // Rows are not changed while the focus is held by a control that refused to let go; the
        // key is used up all the same.
        if (!AcquireFocus()) {
            key = 0;
            return;
        }
    }
    auto firstColumn = [&] { SetSelectedIndex(0); };
    // The dataset may have more fields than the grid has columns; SetSelectedIndex cuts the index
    // down to the last column.
    auto lastColumn = [&] { SetSelectedIndex(ds->FieldCount() - 1); };
    const bool oneFieldOrRowSelect = ds->FieldCount() == 1 || HasOption(dgRowSelect);
    if (ctrl) {
        switch (key) {
        case Qt::Key_PageUp: dataLink_->MoveBy(-dataLink_->ActiveRecord()); break;
        case Qt::Key_PageDown:
            // Moves to the last row on view. With a buffer of 10 and the cursor on 3 the step is
            // 6, which ends on row 9; Ctrl+PageUp steps back by 3 to row 0.
            dataLink_->MoveBy(dataLink_->BufferCount() - dataLink_->ActiveRecord() - 1);
            break;
        case Qt::Key_End: ds->Last(); break;
        case Qt::Key_Home: ds->First(); break;
        case Qt::Key_Left: firstColumn(); break;
        case Qt::Key_Right: lastColumn(); break;
        case Qt::Key_Up: dataLink_->MoveBy(-dataLink_->ActiveRecord()); break;
        case Qt::Key_Down:
            dataLink_->MoveBy(dataLink_->RecordCount() - dataLink_->ActiveRecord() - 1);
            break;
        case Qt::Key_Delete:
            // The question to the user comes last in the condition, so it is asked only when the
            // deletion is allowed and there is a record to delete.
            if (HasKeyOption(dgAllowDelete) && !readOnly_ && ds->CanModify() && HasOption(dgEditing) &&
                !(ds->Bof() && ds->Eof() && ds->State() == dsBrowse) && ConfirmDelete()) {
                ds->Delete();
                HideEditor();
            }
            break;
        default: return; // not ours: the platform's table
        }
        key = 0;
        return;
    }
    switch (key) {
    case Qt::Key_Tab:
        if (!(shift & Qt::AltModifier))
            TabToCell(!(shift & Qt::ShiftModifier));
        break;
    case Qt::Key_Return:
        if (!HasKeyOption(dgEnterToTab))
            return; // KeyPress writes and toggles the editor
        TabToCell(!(shift & Qt::ShiftModifier));
        break;
    case Qt::Key_Escape:
        // Drops the typed text and takes the field's value back. When the editor stays open the
        // listener is told again whether the restored value is valid.
        dataLink_->Reset();
        if (!HasOption(dgAlwaysShowEditor))
            HideEditor();
        else if (OnCheckValue)
            if (auto *ed = qobject_cast<TuxInplaceEdit *>(InplaceEditor()))
                ed->CheckValue(ed->text());
        break;
    case Qt::Key_PageUp: dataLink_->MoveBy(-VisibleRowCount()); break;
    case Qt::Key_PageDown: dataLink_->MoveBy(VisibleRowCount()); break;
    case Qt::Key_End:
        if (oneFieldOrRowSelect)
            ds->Last();
        else
            lastColumn();
        break;
    case Qt::Key_Home:
        if (oneFieldOrRowSelect)
            ds->First();
        else
            firstColumn();
        break;
    case Qt::Key_Left:
        if (HasOption(dgRowSelect))
            PriorRow();
        else
            SetSelectedIndex(SelectedIndex() - 1);
        break;
    case Qt::Key_Right:
        // From the last fixed column the cursor goes to the first column scrolled into view, not
        // to the next one in order, which may be hidden and would make the grid scroll back.
        if (HasOption(dgRowSelect))
            NextRow();
        else if (HasOption(dgFixedEditable) && Col() == FixedCols() - 1)
            SetSelectedIndex(DataColOf(LeftCol()));
        else
            SetSelectedIndex(SelectedIndex() + 1);
        break;
    case Qt::Key_Up: PriorRow(); break;
    case Qt::Key_Down: NextRow(); break;
    case Qt::Key_Insert:
        if (!readOnly_ && HasOption(dgEditing) && HasKeyOption(dgAllowInsert))
            ds->Insert();
        break;
    case Qt::Key_F2: {
        TField *f = SelectedField();
        if (f && !f->IsBlob() && !IsControlCell(Col(), Row()))
            SetEditorMode(true);
        break;
    }
    default: return;
    }
    key = 0;
}

void TuxCustomDBGrid::KeyPress(QChar &key)
{
    // Remembered before the key may turn into a Tab, because the last test needs to know what was
    // really pressed.
    const bool wasEnter = key.unicode() == 13;
    if (wasEnter && HasKeyOption(dgEnterToTab))
        key = QChar(9);
    // The text is written before the base class reacts to Enter and toggles the editor.
    if (key.unicode() == 13 && !HasOption(dgAlwaysShowEditor))
        dataLink_->UpdateRecord();
    TCustomGrid::KeyPress(key);
    if (wasEnter && !HasOption(dgAlwaysShowEditor) && !CanEditShow() && EditorMode())
        HideEditor();
}

// --- Mouse ------------------------------------------------------------------------------

bool TuxCustomDBGrid::BeginColumnDrag(int &origin, int &destination, const QPoint &mousePt)
{
    return TCustomGrid::BeginColumnDrag(origin, destination, mousePt);
}

void TuxCustomDBGrid::DblClick()
{
    TCustomGrid::DblClick();
    if (!HasOption(dgDblClickColSizing) || titleRowCount_ == 0)
        return;
    // Looks 5 pixels to the left, so a double click just past a column's right line still finds
    // that column. For a title covering 100 to 179, presses from 172 to 184 fit it.
    const TGridCoord cell = MouseCoord(lastPress_.x() - 5, lastPress_.y());
    if (cell.Y != 0 || cell.X < indicatorColCount_)
        return;
    const QRect title = CellRect(cell.X, 0);
    if (lastPress_.x() >= title.right() + 1 - 8)
        BestFitColumn(cell.X);
}

void TuxCustomDBGrid::BestFitColumn(int gridCol)
{
    TField *f = Fields(DataColOf(gridCol));
    if (!f || !dataLink_->Active())
        return;
    const QFontMetrics fm(font());
    int widest = 0;
    // Measures the records now in the link's buffer, not the whole dataset, so a longer text
    // further down is not taken into account.
    for (int r = 0; r < dataLink_->RecordCount(); ++r)
        dataLink_->ReadBufferRecord(r, [&] { widest = std::max(widest, fm.horizontalAdvance(f->DisplayText())); });
    const int wanted = widest + 4;
    const int current = ColWidths(gridCol);
    int width = current;
    if (current < wanted) {
        // A column grows only if the new width is at most half of the grid: in a grid of 600, a
        // column of 80 that wants 350 stays at 80. Shrinking has no such limit.
        if ((this->width() / 2) >= current && (this->width() / 2) >= wanted)
            width = wanted;
    } else
        width = wanted;
    if (width == current)
        return;
    const int w0 = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    Columns(DataColOf(gridCol))->SetDisplayWidth(width / w0);
}

void TuxCustomDBGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    sizingCol_ = -1;
    lastPress_ = QPoint(x, y);
    HideCellHint();
    const int oldRow = Row();
    TGridDrawInfo fixedInfo;
    TGridState state = gsNormal;
    int index = -1, pos = 0, ofs = 0;
    CalcSizingState(x, y, state, index, pos, ofs, fixedInfo);
    if (state != gsNormal) {
        // Holds whatever line is being sized; during a row drag this is a row number, and MouseUp
        // reads it as one.
        if (HasOption(dgRowResize))
            sizingCol_ = index;
        // Tells the proportional sizing which column the user is dragging and its width at the
        // start, so the others can share the rest.
        if (state == gsColSizing && IsProportionalResize())
            SetSizingColumn(index, ColWidths(index));
        dataLink_->UpdateRecord();
        TCustomGrid::MouseDown(button, shift, x, y);
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    // A press outside the cells just brings the focus to the grid.
    if (cell.X < 0) {
        AcquireFocus();
        return;
    }
    const bool cellMoves = (cell.X != Col() || cell.Y != Row()) && cell.X >= indicatorColCount_;
    if (cell.Y < titleRowCount_) {
        if (!AcquireFocus())
            return;
        // Records which title is held down. Nothing is reported yet: the click counts in MouseUp,
        // if the button is released over the same title without a drag.
        if (titleButtons_ && button == Qt::LeftButton && cell.X >= indicatorColCount_) {
            pressedCol_ = cell.X;
            pressedRow_ = cell.Y;
            pressedGroup_ = !ColumnGroup(DataColOf(cell.X)).isEmpty() && y < GetTitleCellRect(cell.X, 0).top();
            InvalidateRow(0);
        }
        columnDragged_ = false;
        // A press on a scrolling title turns into a column drag on the first real move.
        if (TCustomGrid::HasOption(goColMoving) && cell.X >= FixedCols() && button == Qt::LeftButton)
            DragTitleColumn(x, y);
        return;
    }
    if (!dataLink_->Active())
        return;
    if (cell.X < indicatorColCount_ && cell.Y == oldRow)
        return;
    // A press on the cell that is already current opens its editor; on another cell the first
    // press only moves there.
    if (!cellMoves && button != Qt::RightButton && !IsControlCell(cell.X, cell.Y) && !IsMemoCell(cell.X, cell.Y)) {
        ShowCellEditor();
        if (button == Qt::LeftButton)
            OpenURLOfCurrentCell();
        return;
    }
    // The column changes before the row does, so an editor opened in between would appear on the
    // row being left.
    if (cell.Y != oldRow)
        skipEditorShow_ = true;
    // Held up through the column and row moves, so that their own calls to DoCellChanged stay
    // silent and the single call further down reports the click once.
    rowChangeReported_ = true;
    if (!AcquireFocus()) {
        rowChangeReported_ = false;
        skipEditorShow_ = false;
        return;
    }
    try {
        if (!HasOption(dgRowSelect) && (cell.X >= FixedCols() || HasOption(dgFixedEditable)) &&
            cell.X >= indicatorColCount_)
            SetSelectedIndex(DataColOf(cell.X));
        skipEditorShow_ = false;
        // The row is changed through the dataset, by the difference: from row 2 to row 5 is a move
        // of 3. The grid's cursor follows when the link reports back.
        if (cell.Y != oldRow)
            dataLink_->MoveBy(cell.Y - oldRow);
    } catch (...) {
        rowChangeReported_ = false;
        skipEditorShow_ = false;
        throw;
    }
    rowChangeReported_ = false;
    if (cellMoves)
        DoCellChanged();
    InvalidateCell(Col(), Row());
    if (button == Qt::LeftButton)
        OpenURLOfCurrentCell();
}

void TuxCustomDBGrid::OpenURLOfCurrentCell()
{
    if (TField *f = SelectedField()) {
        QString word, params;
        GetControlInfo(f->FieldName(), word, params);
        if (!uxTextEquals(word, QStringLiteral("URL-Link")))
            return;
        QString display, address;
        SplitURL(f->AsString(), display, address);
        // A handler that clears useDefault has opened the address itself or refused it, and the
        // grid does nothing more. It may also leave the flag set and let the grid go on.
        bool useDefault = true;
        if (OnURLOpen)
            OnURLOpen(address, f, useDefault);
        if (!useDefault || address.isEmpty())
            return;
        // An e-mail address (its first dot after the at sign) opens the mail program.
        const int at = int(address.indexOf(QLatin1Char('@')));
        const int dot = int(address.indexOf(QLatin1Char('.')));
        if (!address.contains(QLatin1String("MAILTO:"), Qt::CaseInsensitive) && at > 0 && dot > at)
            address.prepend(QStringLiteral("MailTo:"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Desktop::instance().openUrl(address);
        QApplication::restoreOverrideCursor();
    }
}

// Splits at the first "#": "Home#page" shows "Home" and opens "page". Without a "#", or with
// nothing after it, the shown text is also the address.
void TuxCustomDBGrid::SplitURL(const QString &text, QString &display, QString &address)
{
    const int hash = int(text.indexOf(QLatin1Char('#')));
    display = hash >= 0 ? text.left(hash) : text;
    address = hash >= 0 ? text.mid(hash + 1) : QString();
    if (address.isEmpty())
        address = display;
}

void TuxCustomDBGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (drag_.Pending && button == Qt::LeftButton)
        DragTitleRelease(x, y);
    // The state has to be read before the base class handles the release, which ends the drag or
    // the sizing.
    const TGridState state = GridState();
    const bool dragged = state == gsColMoving && MovePos() >= 0 && MovePos() != MoveIndex();
    if (state == gsColMoving && dragged)
        columnDragged_ = true;
    TCustomGrid::MouseUp(button, shift, x, y);
    if (state == gsRowSizing && HasOption(dgRowResize) && sizingCol_ >= 0) {
        const int lines = HasOption(dgRowLines) ? 1 : 0;
        const int h = QFontMetrics(font()).height() + 2 + lines;
        int b = RowHeights(sizingCol_);
        int limit = viewport()->height() - 1;
        if (HasOption(dgTitles))
            limit -= RowHeights(0);
        // One row may not grow beyond what the view can show below the title.
        b = std::min(b, limit);
        // The dragged height becomes a percentage for all rows: 54 pixels against a normal 18 make
        // 300. A lower result is raised to the percentage the program asked for.
        const int p = std::max(int(b * 100 / h), referencePercent_);
        // The percentage has not changed, so the layout will find the default height right and
        // leave the rows alone. The one dragged row has to be set back by hand.
        if (p == rowHeightPercent_)
            SetRowHeights(sizingCol_, h * referencePercent_ / 100);
        rowHeightPercent_ = p;
        LayoutChanged();
    }
    if (pressedCol_ >= 0) {
        const TGridCoord cell = MouseCoord(x, y);
        const int pressed = pressedCol_;
        const int pressedRow = pressedRow_;
        // Cleared before the handler runs, so anything it starts finds no title held down; pressed
        // and pressedRow keep the values for the test.
        pressedCol_ = -1;
        InvalidateRow(0);
        if (cell.X == pressed && cell.Y == pressedRow && y >= 0 && !columnDragged_) {
            if (TField *f = Fields(DataColOf(pressed))) {
                // The header of a group reports the group, the title below it the field.
                QString name = f->FieldName();
                const QString group = ColumnGroup(DataColOf(pressed));
                int first = pressed, last = pressed;
                if (!group.isEmpty() && GetGroupHeaderRect(pressed, true, first, last).contains(x, y))
                    name = group;
                DoTitleButtonClick(name);
            }
        }
    }
    ResetTitleButtonState();
    columnDragged_ = false;
    sizingCol_ = -1;
    SetSizingColumn(-1, 0);
}

void TuxCustomDBGrid::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    if (drag_.Pending) {
        DragTitleMove(x, y);
        return;
    }
    TCustomGrid::MouseMove(shift, x, y);
    if (GridState() == gsNormal) {
        URLHoverStep(x, y);
        HotTitleStep(x, y);
        HintStep(x, y);
    }
}

void TuxCustomDBGrid::URLHoverStep(int x, int y)
{
    const TGridCoord cell = MouseCoord(x, y);
    bool candidate = false;
    if (cell.X >= indicatorColCount_ && cell.Y >= titleRowCount_ && dataLink_->Active()) {
        if (TField *f = Fields(DataColOf(cell.X))) {
            QString word, params;
            GetControlInfo(f->FieldName(), word, params);
            candidate = uxTextEquals(word, QStringLiteral("URL-Link"));
        }
    }
    if (!candidate) {
        ClearURLHover();
        return;
    }
    // Most mouse moves stay inside one cell and need no repaint.
    if (cell == urlHover_)
        return;
    if (urlHover_.Y > 0)
        InvalidateCell(urlHover_.X, urlHover_.Y);
    urlHover_ = cell;
    urlHoverCursor_ = true;
    viewport()->setCursor(Qt::PointingHandCursor);
    InvalidateCell(cell.X, cell.Y);
}

void TuxCustomDBGrid::ClearURLHover()
{
    if (urlHoverCursor_) {
        viewport()->unsetCursor();
        urlHoverCursor_ = false;
    }
    // The title row is left out, and after a layout the old position may no longer hold a link.
    // The pair of -1 below stands for no cell.
    if (urlHover_.Y >= titleRowCount_ && urlHover_.Y > 0)
        InvalidateCell(urlHover_.X, urlHover_.Y);
    urlHover_ = TGridCoord{-1, -1};
}

void TuxCustomDBGrid::leaveEvent(QEvent *event)
{
    TCustomGrid::leaveEvent(event);
    ClearURLHover();
    ClearHotTitle();
}

void TuxCustomDBGrid::wheelEvent(QWheelEvent *event)
{
    // The wheel moves the dataset one record a notch; it never appends one.
    Guarded([&] {
        TDataSet *ds = dataLink_->DataSet();
        if (!DataSource() || !ds || !dataLink_->Active())
            return;
        // A wheel notch is 120 units, so a delta of -240 moves two records forward. Smaller
        // deltas, as some touchpads send them, give 0 steps and are not added up.
        const int steps = event->angleDelta().y() / 120;
        for (int i = 0; i < std::abs(steps); ++i) {
            if (steps < 0)
                ds->Next();
            else
                ds->Prior();
        }
    });
    event->accept();
}

void TuxCustomDBGrid::TopLeftChanged()
{
    HideCellHint();
    TCustomGrid::TopLeftChanged();
    if (OnLeftColChanged)
        OnLeftColChanged(LeftCol());
    viewport()->update();
}

void TuxCustomDBGrid::CalcSizingState(int x, int y, TGridState &state, int &index, int &sizingPos, int &sizingOfs,
                                      TGridDrawInfo &fixedInfo)
{
    state = gsNormal;
    index = -1;
    // No sizing from inside a group header: the line between two columns of
    // one group is dragged from their own titles below it.
    const TGridCoord near = MouseCoord(x - 5, y);
    if (near.Y == 0 && titleRowCount_ > 0 && near.X >= indicatorColCount_) {
        const QString group = ColumnGroup(DataColOf(near.X));
        if (!group.isEmpty() && near.X + 1 < ColCount() && ColumnGroup(DataColOf(near.X + 1)) == group &&
            y < RowHeights(0) / 2)
            return;
    }
    TCustomGrid::CalcSizingState(x, y, state, index, sizingPos, sizingOfs, fixedInfo);
    if (state == gsColSizing && IsProportionalResize() && y < RowHeights(0) + 1 &&
        (index >= ColCount() - 1 || index < 0)) {
        // Proportional columns fill the width: the last edge is not theirs to move.
        state = gsNormal;
        index = -1;
        return;
    }
    if (state == gsColSizing) {
        // The indicator never sizes; fixed data columns only with dgFixedResizable.
        if (index < indicatorColCount_ || (index < FixedCols() && !HasOption(dgFixedResizable))) {
            state = gsNormal;
            index = -1;
        }
    }
}

void TuxCustomDBGrid::ResetTitleButtonState()
{
    if (pressedCol_ >= 0)
        InvalidateRow(0);
    pressedCol_ = -1;
    pressedRow_ = -1;
    pressedGroup_ = false;
}

// --- Focus ----------------------------------------------------------------------------------

void TuxCustomDBGrid::DoEnter()
{
    // Not the same as Qt's hasFocus(): this flag stays up while the cell editor or an embedded
    // control has the focus, and it falls only when ExitCheck has let the user out of the grid.
    hasFocus_ = true;
    if (paintOptions_.ActiveRecordColor().isValid() && !HasOption(dgAlwaysShowSelection))
        InvalidateCurrentRow();
    TCustomGrid::DoEnter();
}

void TuxCustomDBGrid::DoExit()
{
    TCustomGrid::DoExit();
}

void TuxCustomDBGrid::focusOutEvent(QFocusEvent *event)
{
    // A window that comes up in the middle of a column drag takes the mouse
    // with it: the drag ends without a drop.
    if (drag_.Pending)
        DragTitleEnd();
    TCustomGrid::focusOutEvent(event);
    if (!HasOption(dgAlwaysShowSelection))
        InvalidateCurrentRow();
}

bool TuxCustomDBGrid::ExitCheck(QWidget *now)
{
    // Moving between the grid and its editor or embedded controls is no exit.
    if (now && (now == this || isAncestorOf(now)))
        return true;
    if (!dataLink_->Active()) {
        hasFocus_ = false;
        return true;
    }
    try {
        TDataSet *ds = dataLink_->DataSet();
        // A new record in which nothing was typed is dropped when dgCancelOnExit is on; anything
        // else pending is written. Returning false keeps the focus in the grid.
        if (HasOption(dgCancelOnExit) && ds->State() == dsInsert && !ds->Modified() && !dataLink_->Modified())
            ds->Cancel();
        else
            dataLink_->UpdateRecord();
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        // The row whose writing failed keeps the user: the focus stays.
        MessageService::instance().show(errosistema::TextoExcecao(e), QStringLiteral("Erro"), MessageService::IconError);
        return false;
    }
    // The flag falls once the focus has really gone, so the grid still counts as focused while the
    // change is going on. The grid may be destroyed before then, hence the guarded pointer.
    FocusGuard::instance().afterLeaving([grade = QPointer<TuxCustomDBGrid>(this)] {
        if (grade)
            grade->hasFocus_ = false;
    });
    return true;
}

// --- Drawing ------------------------------------------------------------------------------

bool TuxCustomDBGrid::IsCellHighlighted(int dataCol, int dataRow, TGridDrawState state)
{
    // The tests override one another in order. A selected cell or the coloured active row is
    // highlighted; with dgMultiSelect, the list of selected records decides instead for the
    // scrolling columns; and a grid without the focus shows no highlight unless
    // dgAlwaysShowSelection is on.
    const int currentDataRow = DataRowOf(Row());
    bool h = (state & gdSelected) ||
             (dataRow == currentDataRow && paintOptions_.ActiveRecordColor().isValid());
    if (HasOption(dgMultiSelect) && dataCol >= FixedCols() - indicatorColCount_)
        h = IsSelectedRow(dataRow);
    if (!HasOption(dgAlwaysShowSelection) && !hasFocus_ && !hasFocus() &&
        !(InplaceEditor() && InplaceEditor()->hasFocus()))
        h = false;
    return h;
}

void TuxCustomDBGrid::DrawGridText(QPainter &p, const QRect &r, int dx, int dy, unsigned flags, Qt::Alignment a,
                                   const QString &text)
{
    // In flags, 16 leaves the background unpainted, 4 allows wrapping and 2 cuts long text with an
    // ellipsis. For right alignment in a cell 100 wide with dx 2, the text box is 96 wide, which
    // leaves two pixels free on each side.
    QRect t;
    const int w = r.width(), h = r.height();
    if (a & Qt::AlignRight)
        t = QRect(dx, dy, w - 2 - dx, h - 1 - dy);
    else if (a & Qt::AlignHCenter)
        t = dx >= 3 ? QRect(2, dy, w - 2, h - 1 - dy) : QRect(0, dy, w, h - 1 - dy);
    else
        t = QRect(dx, dy, w - dx, h - 1 - dy);
    t.translate(r.topLeft());
    if (!(flags & 16))
        p.fillRect(r, p.brush());
    int format = int(a & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    QString shown = text;
    // True when two lines do not fit: with a font of 15 and 25 pixels of room, 30 is more than 25
    // and the text stays on one line.
    const bool single = QFontMetrics(p.font()).height() * 2 > t.height();
    if (shown.contains(QLatin1Char('\n'))) {
        // Title lines broken by the caller: each line is cut on its own.
        if (flags & 2) {
            QStringList lines = shown.split(QLatin1Char('\n'));
            for (QString &l : lines)
                l = QFontMetrics(p.font()).elidedText(l, Qt::ElideRight, t.width());
            shown = lines.join(QLatin1Char('\n'));
        }
    } else if ((flags & 4) && !single
               && (!(flags & 2)
                   || QFontMetrics(p.font())
                              .boundingRect(QRect(0, 0, t.width(), 100000), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
                              .height()
                          <= t.height()))
        // Wrapped where the row holds it, at words, and within a word wider
        // than its column; a text taller than its row is cut on one line
        // with its "…" instead.
        format |= Qt::TextWordWrap | Qt::TextWrapAnywhere;
    else {
        format |= Qt::TextSingleLine;
        if (flags & 2)
            shown = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, t.width());
    }
    p.drawText(t, format, shown);
}

void TuxCustomDBGrid::DrawIndicatorCell(QPainter &p, int dataRow, const QRect &rect)
{
    if (ThemedTitles())
        DrawThemedHeader(p, rect.adjusted(0, -1, 0, HasOption(dgHideBottomDataLine) ? 0 : 1), false, false);
    else if (cellInfo_.DefaultDrawBackground)
        PaintDataBackground(p, rect, dataRow, true);
    if (!dataLink_->Active())
        return;
    TDataSet *ds = dataLink_->DataSet();
    const bool active = dataRow == dataLink_->ActiveRecord();
    // The marks are 0 for a filled triangle, 1 for a text cursor, 2 for an asterisk, 3 for a dot
    // and 4 for an outlined triangle with a dot. While a record is edited or inserted only its own
    // row has a mark, so the dots of selected rows disappear until then.
    int mark = -1;
    if (ds->State() == dsEdit)
        mark = active ? 1 : -1;
    else if (ds->State() == dsInsert)
        mark = active ? 2 : -1;
    else if (active)
        mark = HasOption(dgMultiSelect) && IsSelectedRow(dataRow) ? 4 : 0;
    else if (HasOption(dgMultiSelect) && IsSelectedRow(dataRow))
        mark = 3;
    if (active)
        indicatorRow_ = titleRowCount_ + dataRow;
    if (mark < 0)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(indicatorIconColor_);
    const QPointF c(rect.left() + rect.width() / 2.0 + 0.5, rect.top() + rect.height() / 2.0);
    switch (mark) {
    case 0:
    case 4: {
        QPainterPath tri;
        tri.moveTo(c.x() - 2.5, c.y() - 5);
        tri.lineTo(c.x() + 3, c.y());
        tri.lineTo(c.x() - 2.5, c.y() + 5);
        tri.closeSubpath();
        if (mark == 4) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(indicatorIconColor_, 1));
            p.drawPath(tri);
            p.setBrush(indicatorIconColor_);
            p.drawEllipse(QPointF(c.x() - 0.5, c.y()), 1.2, 1.2);
        } else
            p.drawPath(tri);
        break;
    }
    case 1: // text cursor
        p.setPen(QPen(indicatorIconColor_, 1));
        p.drawLine(QPointF(c.x(), c.y() - 5), QPointF(c.x(), c.y() + 5));
        p.drawLine(QPointF(c.x() - 2, c.y() - 5), QPointF(c.x() + 2, c.y() - 5));
        p.drawLine(QPointF(c.x() - 2, c.y() + 5), QPointF(c.x() + 2, c.y() + 5));
        break;
    case 2: // asterisk
        p.setPen(QPen(indicatorIconColor_, 1.2));
        for (int i = 0; i < 3; ++i) {
            const double a = M_PI / 3 * i;
            p.drawLine(QPointF(c.x() - 3.5 * std::cos(a), c.y() - 3.5 * std::sin(a)),
                       QPointF(c.x() + 3.5 * std::cos(a), c.y() + 3.5 * std::sin(a)));
        }
        break;
    case 3:
        p.drawEllipse(c, 2, 2);
        break;
    default: break;
    }
}

void TuxCustomDBGrid::DrawFromBackground(QPainter &p, const QImage &image, const QRect &rect, int top)
{
    // The background is rendered at the grid's size; cells are in viewport coordinates.
    const QPoint origin = viewport()->pos();
    p.drawImage(rect.topLeft(), image, rect.translated(origin - QPoint(0, top)));
}

bool TuxCustomDBGrid::PaintAlternatingRow(QPainter &p, const QRect &rect, int dataRow, unsigned region)
{
    const QColor alt = paintOptions_.AlternatingRowColor();
    // With rowParity_ false the odd data rows are coloured, with true the even ones; Scroll flips
    // it. Returning false means that nothing was painted and the caller must fill the cell itself.
    if (!alt.isValid() || !(paintOptions_.AlternatingRowRegions() & region) || dataRow < 0 ||
        ((dataRow % 2) != 0) == rowParity_)
        return false;
    if (const TuxBitmap *blend = paintOptions_.AlternatingBlend())
        DrawFromBackground(p, blend->Image(), rect);
    else
        p.fillRect(rect, alt);
    return true;
}

void TuxCustomDBGrid::PaintDataBackground(QPainter &p, const QRect &rect, int dataRow, bool fixed)
{
    // An alternating stripe goes before the column blend or the background image, and the plain
    // brush is used when none of them applies.
    if (PaintAlternatingRow(p, rect, dataRow, fixed ? arrFixedColumns : arrDataColumns))
        return;
    if (fixed) {
        if (const TuxBitmap *blend = paintOptions_.FixedColumnBlend()) {
            DrawFromBackground(p, blend->Image(), rect);
            return;
        }
    } else if (paintOptions_.FillsDataCells()) {
        DrawFromBackground(p, paintOptions_.BackgroundCopy(), rect);
        return;
    }
    p.fillRect(rect, p.brush());
}

void TuxCustomDBGrid::DrawCheckBox(QPainter &p, const QRect &box, bool ticked, bool readOnly)
{
    // The frame is drawn around the given box: one of 12 by 12 becomes 15 by 15. The outline is
    // then drawn one pixel smaller, because a one-pixel pen reaches past the rectangle's right and
    // bottom.
    const QRect r = box.adjusted(-1, -1, 2, 2);
    p.setPen(readOnly ? palette().color(QPalette::Mid) : palette().color(QPalette::Dark));
    p.setBrush(readOnly ? palette().color(QPalette::Window) : palette().color(QPalette::Base));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (ticked) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(readOnly ? palette().color(QPalette::Mid) : palette().color(QPalette::Text), 2));
        QPainterPath check;
        check.moveTo(r.left() + 2.5, r.center().y() + 0.5);
        check.lineTo(r.left() + r.width() * 0.42, r.bottom() - 2.5);
        check.lineTo(r.right() - 2.0, r.top() + 2.5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
    }
}

void TuxCustomDBGrid::DefaultDrawDataCell(const QRect &rect, TField *field, TGridDrawState)
{
    // Without a canvas there is nothing to draw on, and a null field has no text; both are
    // ignored. A field that has no column in this grid is an error and throws.
    if (!canvas_ || !field)
        return;
    int i = -1;
    for (int c = 0; c < dataLink_->FieldCount(); ++c)
        if (dataLink_->Fields(c) == field) {
            i = c;
            break;
        }
    if (i < 0)
        throw EInvalidGridOperation(QStringLiteral("List index out of bounds (-1)"));
    QString word, params;
    GetControlInfo(field->FieldName(), word, params);
    // A cell with a control word is not plain text, so nothing is drawn for it here.
    if (!word.isEmpty())
        return;
    DrawGridText(*canvas_, rect, 2, 2, 0, field->IsNumeric() ? Qt::AlignRight : Qt::AlignLeft, field->DisplayText());
}
