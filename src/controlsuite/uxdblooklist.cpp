// The lookup list: its lookup fields and current value, the record of a
// value, and the choice of a row with the keys, the mouse and a held button.
#include "controlsuite/uxdblooklist.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTimer>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/uxdblook_p.h"
#include "controlsuite/uxdblookcombo.h"

using uxdblook::FlagScope;
using uxdblook::kDuplicateSource;

namespace {

// A line of Selected() is tab-separated: part 0 names the field, part 1 is the width in
// characters, part 2 the title. A missing part comes back empty, which toInt() reads as 0.
QString tabPart(const QString &line, int index)
{
    return line.section(QLatin1Char('\t'), index, index);
}

} // namespace

TuxDBLookupList::TuxDBLookupList(QWidget *parent) : TuxCustomDBGrid(parent)
{
    ownSource_ = std::make_unique<TDataSource>();
    // The current row stays highlighted while the focus is in the combo.
    SetOptions(dgBit(dgRowSelect) | dgBit(dgRowLinesDisableFixed) | dgBit(dgAlwaysShowSelection));
    SetReadOnly(true);
    resize(121, 97);
    SetDataSource(ownSource_.get());
    scrollTimer_ = new QTimer(this);
    scrollTimer_->setInterval(60);
    // The timer runs from the press of the left button to its release, and each tick may move the
    // lookup table. An exception from that move has no caller to catch it, hence the wrapper.
    connect(scrollTimer_, &QTimer::timeout, this, [this] { uxShowException([this] { selectScrollStep(); }); });
}

TuxDBLookupList::~TuxDBLookupList()
{
    // ownSource_ is destroyed before the base class destructor runs, so the grid has to let go of
    // it here.
    SetDataSource(nullptr);
}

TDataSet *TuxDBLookupList::LookupTable() const
{
    return ownSource_->DataSet();
}

void TuxDBLookupList::SetLookupTable(TDataSet *table)
{
    TuxDBCustomLookupCombo *combo = Combo();
    // The list moves the record of its table as the user browses, so the combo's own dataset may
    // not serve as the lookup table. The test comes first, so a refusal changes nothing.
    if (table && combo && combo->DataSource() && combo->DataSource()->DataSet() == table)
        throw EInvalidOperation(kDuplicateSource);
    ownSource_->SetDataSet(table);
    ResolveLookupFields(true);
    LayoutChanged();
    for (QString &v : values_)
        v.clear();
    displayValue_.clear();
}

void TuxDBLookupList::SetLookupField(const QString &names)
{
    if (names == lookupField_)
        return;
    lookupField_ = names;
    ResolveLookupFields(true);
    LayoutChanged();
}

void TuxDBLookupList::SetLookupOptions(TuxDBLookupListOptions options)
{
    if (options == listOptions_)
        return;
    listOptions_ = options;
    // The options are rebuilt from the constructor's base set, so a bit that was switched off
    // disappears. The bits other than lines and titles have no grid option and are just stored.
    TuxDBGridOptions o = dgBit(dgRowSelect) | dgBit(dgRowLinesDisableFixed) | dgBit(dgAlwaysShowSelection);
    if (options & loBit(loColLines))
        o |= dgBit(dgColLines);
    if (options & loBit(loRowLines))
        o |= dgBit(dgRowLines);
    if (options & loBit(loTitles))
        o |= dgBit(dgTitles);
    SetOptions(o);
}

// Takes up to three names separated by semicolons; with "A;B;C;D" the fourth is ignored. Only a
// missing first field raises, and only on request. A closed table or an empty name list leaves the
// pointers null and the count 0 without raising.
void TuxDBLookupList::ResolveLookupFields(bool raise)
{
    displayField_ = nullptr;
    lookupFields_[0] = lookupFields_[1] = lookupFields_[2] = nullptr;
    lookupFieldCount_ = 0;
    TDataSet *table = LookupTable();
    if (!table || !table->Active() || lookupField_.isEmpty())
        return;
    const QStringList names = lookupField_.split(QLatin1Char(';'));
    lookupFields_[0] = table->FindField(names.at(0).trimmed());
    if (!lookupFields_[0] && raise)
        throw EInvalidOperation(QStringLiteral("Field '%1' not found").arg(lookupField_));
    for (int i = 1; i < std::min<int>(3, int(names.size())); ++i)
        lookupFields_[i] = table->FindField(names.at(i).trimmed());
    // The count follows the last position found, so it is 3 even when the second field is missing.
    // The loops over the fields therefore test each pointer.
    lookupFieldCount_ = lookupFields_[2] ? 3 : lookupFields_[1] ? 2 : 1;
    if (lookupFields_[0]) {
        const QStringList *sel = const_cast<TuxDBLookupList *>(this)->Selected();
        // The first selected column is what the user reads: with lookup field "ID" and a first
        // line starting with "NAME", values are found by ID and shown by NAME. Without such a
        // column the lookup field serves as both.
        if (!sel->isEmpty())
            displayField_ = table->FindField(tabPart(sel->first(), 0));
        if (!displayField_)
            displayField_ = lookupFields_[0];
    }
}

// Positions the lookup table on the combo's value and keeps the result in found_. The bound
// field's text goes before the combo's own lookup value; a list without a combo stays at not
// found.
void TuxDBLookupList::ResyncLookupRecord()
{
    found_ = false;
    TuxDBCustomLookupCombo *combo = Combo();
    if (lookupField_.isEmpty() || !combo)
        return;
    const QString value = combo->Field() ? combo->Field()->Text() : combo->GetLookupValue();
    found_ = combo->FindLookupRecord(value, lookupField_, false,
                                     combo->SeqSearchOptions() & ssoBit(ssoCaseSensitive), true);
}

// With firstWhenMissing the combo's match state and typed text are brought up to date as well, and
// a failed search leaves the table on its first record. Without it only the search is done.
void TuxDBLookupList::LocateCurrentValue(bool firstWhenMissing)
{
    found_ = false;
    TuxDBCustomLookupCombo *combo = Combo();
    if (!combo)
        return;
    // In a combo without a data source whose display field is the lookup field, the text shown is
    // itself the value.
    if (!combo->DataSource() && DisplayIsLookupField()) {
        values_[0] = combo->text();
        displayValue_ = values_[0];
    }
    ResyncLookupRecord();
    if (firstWhenMissing) {
        // An empty text counts as a match, since nothing was typed that could be missing.
        combo->match_ = found_ || combo->GetDisplayValue().isEmpty();
        combo->typedText_ = combo->text();
        if (!found_ && LookupTable() && LookupTable()->Active())
            LookupTable()->First();
    }
}

void TuxDBLookupList::SetListLookupValue(const QString &value)
{
    if (!DataLink()->Active() || !lookupFields_[0])
        return;
    values_[0] = value;
    selectedRow_ = -1;
    // When both fields are the same the value is its own display text and no search is needed.
    // Otherwise the record must be located to read the text, which stays empty if none is found.
    if (DisplayIsLookupField()) {
        displayValue_ = values_[0];
    } else {
        LocateCurrentValue(false);
        displayValue_ = found_ && displayField_ ? displayField_->Text() : QString();
    }
}

void TuxDBLookupList::SetListDisplayValue(const QString &text)
{
    if (text == displayValue_ && DataRowOf(Row()) != 0)
        return;
    found_ = false;
    TuxDBCustomLookupCombo *combo = Combo();
    if (!DataLink()->Active() || !displayField_ || !combo)
        return;
    selectedRow_ = -1;
    found_ = combo->FindLookupRecord(values_[0], lookupField_, false,
                                     combo->SeqSearchOptions() & ssoBit(ssoCaseSensitive), false);
    combo->match_ = found_ || combo->GetDisplayValue().isEmpty();
    combo->typedText_ = combo->text();
    displayValue_ = text;
    // The key follows the text: the same string when both fields are one, else the key of the
    // record found. With no record both are cleared, so the list never keeps a text without its
    // key.
    if (DisplayIsLookupField())
        values_[0] = displayValue_;
    else if (found_ && lookupFields_[0])
        values_[0] = lookupFields_[0]->Text();
    else
        values_[0].clear(), displayValue_.clear();
}

void TuxDBLookupList::TakeCurrentRecord()
{
    // A display field is only set once the first lookup field was found, so this test covers the
    // use of lookupFields_[0] below too.
    if (!displayField_ || !DataLink()->Active())
        return;
    displayValue_ = displayField_->Text();
    values_[0] = DisplayIsLookupField() ? displayValue_ : lookupFields_[0]->Text();
    for (int i = 1; i < 3; ++i)
        values_[i] = lookupFields_[i] ? lookupFields_[i]->Text() : QString();
    // Remembers the row within the visible buffer, not a record number; Scroll() corrects it when
    // the buffer moves.
    selectedRow_ = DataLink()->ActiveRecord();
}

bool TuxDBLookupList::CanChangeValue()
{
    return true;
}

void TuxDBLookupList::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Insert) {
        // A key set to 0 counts as handled; Insert ends here and does not reach the grid.
        key = 0;
        return;
    }
    const bool nav = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
                     key == Qt::Key_Home || key == Qt::Key_Up || key == Qt::Key_Down;
    if (nav && DataLink()->Active() && selectedRow_ < 0 && !found_ && CanChangeValue()) {
        // The first key in a list without a highlighted row selects the first
        // record; the list's key event hears of it as key 0 (no key moved it).
        LookupTable()->First();
        if (OnKeyDown) {
            int nenhuma = 0;
            OnKeyDown(nenhuma, shift);
        }
        ListClick();
        InvalidateGrid();
        key = 0;
        return;
    }
    if (nav && DataLink()->Active() && selectedRow_ < 0 && found_ && CanChangeValue()) {
        // The value's row was scrolled out of sight: the key moves on from the
        // value's record, not from wherever the scrolling left the table. The
        // value is the one chosen in the list so far, which the field does not
        // hold yet.
        TuxDBCustomLookupCombo *combo = Combo();
        const bool caseSensitive = combo && (combo->SeqSearchOptions() & ssoBit(ssoCaseSensitive));
        // If the list's own value can't be found, the combo's value is tried, and failing that the
        // first record.
        if (!(combo && !values_[0].isEmpty() &&
              combo->FindLookupRecord(values_[0], lookupField_, false, caseSensitive, true)))
            LocateCurrentValue(true);
    }
    // Must run before the grid handles the key, which moves from the active record. With the
    // selected row 4 and the active record 1 the table first moves by 3, so Down arrives at row 5.
    if (nav && selectedRow_ >= 0 && DataLink()->Active() && DataLink()->ActiveRecord() >= 0 &&
        selectedRow_ != DataLink()->ActiveRecord() && CanChangeValue())
        DataLink()->MoveBy(selectedRow_ - DataLink()->ActiveRecord()); // keys move on from the selected row
    // While the flag is set IsCellHighlighted() follows the active record, because the value is
    // not taken over until ListClick() below.
    FlagScope scope(inKeyDown_);
    TuxCustomDBGrid::KeyDown(key, shift);
    if (nav && CanChangeValue()) {
        ListClick();
        InvalidateGrid();
    }
}

void TuxDBLookupList::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    const int dataRow = DataRowOf(MouseCoord(x, y).Y);
    // A press on the titles gives a negative row and starts no selection; without a display field
    // there would be nothing to take over.
    selecting_ = button == Qt::LeftButton && dataRow >= 0 && DataLink()->Active() && displayField_;
    selectPoint_ = QPoint(x, y);
    TuxCustomDBGrid::MouseDown(button, shift, x, y);
    if (selecting_) {
        scrollTimer_->start();
        InvalidateGrid();
    }
}

void TuxDBLookupList::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    if (!selecting_) {
        TuxCustomDBGrid::MouseMove(shift, x, y);
        return;
    }
    // The current row (and the lookup table) follows the held button.
    selectPoint_ = QPoint(x, y);
    // Only x is clamped, so a pointer that leaves the list sideways still picks the row at its
    // height: in a viewport 100 wide, x 300 becomes 98. Positions above or below the rows are left
    // to the timer.
    const int dataRow = DataRowOf(MouseCoord(std::clamp(x, 0, std::max(viewport()->width() - 2, 0)), y).Y);
    const int current = DataLink()->ActiveRecord();
    if (dataRow >= 0 && dataRow < DataLink()->RecordCount() && current >= 0 && dataRow != current) {
        DataLink()->MoveBy(dataRow - current);
        InvalidateGrid();
    }
}

void TuxDBLookupList::selectScrollStep()
{
    // The timer stops itself if the drag has ended or the dataset was closed in the meantime.
    if (!selecting_ || !DataLink()->Active()) {
        scrollTimer_->stop();
        return;
    }
    // Above the first row or below the last one the list scrolls a record at a time.
    const int titleRows = TitleRowCount();
    const QRect first = CellRect(LeftCol(), titleRows);
    // An empty list counts as one row, so the last row is never above the first.
    const QRect last = CellRect(LeftCol(), titleRows + std::max(DataLink()->RecordCount(), 1) - 1);
    const int active = std::max(DataLink()->ActiveRecord(), 0);
    if (!first.isNull() && selectPoint_.y() < first.top())
        DataLink()->MoveBy(-active - 1);
    else if (!last.isNull() && selectPoint_.y() > last.bottom())
        DataLink()->MoveBy(DataLink()->RecordCount() - active);
    else
        return;
    InvalidateGrid();
}

void TuxDBLookupList::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    scrollTimer_->stop();
    const bool wasSelecting = selecting_;
    // The release position is applied as a last move, which needs selecting_ still set. Clearing
    // it comes afterwards.
    if (wasSelecting)
        MouseMove(shift, x, y);
    selecting_ = false;
    TuxCustomDBGrid::MouseUp(button, shift, x, y);
    // The row the button was released on (or the last one dragged to) is chosen.
    if (wasSelecting && button == Qt::LeftButton)
        ListClick();
}

void TuxDBLookupList::ModifyScrollBar(Qt::Orientation bar, TScrollCode code, int pos)
{
    if (bar == Qt::Vertical && DataLink()->Active() && (code == scLineUp || code == scLineDown)) {
        // The same count as in selectScrollStep(): the active record may be in mid-window, yet one
        // line always brings in one new record.
        const int active = std::max(DataLink()->ActiveRecord(), 0);
        if (code == scLineUp)
            DataLink()->MoveBy(-active - 1);
        else
            DataLink()->MoveBy(DataLink()->RecordCount() - active);
        UpdateScrollBar();
        InvalidateGrid();
        return;
    }
    if (bar == Qt::Vertical && (code == scPosition || code == scTrack))
        selectedRow_ = -1;
    TuxCustomDBGrid::ModifyScrollBar(bar, code, pos);
}

// Compares as text. The second and third fields count only when they were resolved, so a
// single-field lookup is decided by the first alone.
bool TuxDBLookupList::RowHoldsValue()
{
    if (!lookupFields_[0] || lookupFields_[0]->Text() != values_[0])
        return false;
    for (int i = 1; i < 3; ++i)
        if (lookupFields_[i] && lookupFields_[i]->Text() != values_[i])
            return false;
    return true;
}

// Inside the callback the fields show buffer row r, which is what RowHoldsValue() reads. The first
// matching row wins, and an empty value matches none.
int TuxDBLookupList::RowOfValue()
{
    if (!DataLink()->Active() || !lookupFields_[0] || values_[0].isEmpty())
        return -1;
    for (int r = 0; r < DataLink()->RecordCount(); ++r) {
        bool holds = false;
        DataLink()->ReadBufferRecord(r, [&] { holds = RowHoldsValue(); });
        if (holds)
            return r;
    }
    return -1;
}

bool TuxDBLookupList::IsCellHighlighted(int, int dataRow, TGridDrawState)
{
    if (!DataLink()->Active() || !lookupFields_[0])
        return false;
    bool h;
    if (CanChangeValue() && (selecting_ || inKeyDown_))
        h = dataRow == DataLink()->ActiveRecord();
    else
        h = RowHoldsValue(); // the fields show the painted row here
    // Painting is what keeps selectedRow_ current: a highlighted cell records its row, while other
    // cells leave it alone.
    if (h)
        selectedRow_ = dataRow;
    return h;
}

void TuxDBLookupList::Scroll(int distance)
{
    // The grid scrolls first, so that RowOfValue() searches the rows as they are now.
    TuxCustomDBGrid::Scroll(distance);
    // The selected row moves with its record; out of sight it is forgotten.
    if (selectedRow_ >= 0)
        selectedRow_ = RowOfValue();
}

void TuxDBLookupList::Click()
{
    // The list's click runs from the mouse release over a row (MouseUp) and
    // after the navigation keys; the platform grid's own click adds nothing.
}

void TuxDBLookupList::ListClick()
{
    // Under a read-only combo the value stays, but the click event still fires. It comes after the
    // value is taken, so a handler sees the new one.
    if (CanChangeValue() && displayField_ && !(Combo() && Combo()->ReadOnly()))
        TakeCurrentRecord();
    if (OnClick)
        OnClick();
}

void TuxDBLookupList::LinkActive(bool active)
{
    TuxCustomDBGrid::LinkActive(active);
    // Opening the table resolves the fields again and empties the value, without raising for a
    // missing field. While the combo's customSearch_ is set both are left as they are.
    if (active && !(Combo() && Combo()->customSearch_)) {
        ResolveLookupFields(false);
        SetListLookupValue(QString());
    }
}

void TuxDBLookupList::BuildFieldMap()
{
    // Runs before the columns are built, as they depend on the lookup field; without it no map is
    // made.
    ResolveLookupFields(false);
    if (!lookupFields_[0])
        return;
    TuxCustomDBGrid::BuildFieldMap();
    // With no fields mapped, the first lookup field becomes the column to show.
    if (UseTFields() && DataLink()->FieldCount() == 0)
        DataLink()->AddMapping(lookupFields_[0]->FieldName());
}

void TuxDBLookupList::InitColumnWidths()
{
    TuxCustomDBGrid::InitColumnWidths();
    const int cols = ColCount();
    if (cols <= 0)
        return;
    int sum = 0;
    for (int c = 0; c < cols - 1; ++c)
        sum += ColWidths(c) + ((listOptions_ & loBit(loColLines)) ? 1 : 0);
    const int client = viewport()->width();
    // The sum leaves out the last column. With a client width of 200 and a first column of 60 plus
    // its line, the last gets 139. If the others reach 185 it keeps its own width, unless it is
    // the only column.
    if (cols == 1 || sum < client - 15)
        SetColWidths(cols - 1, std::max(client - sum, 8));
}

int TuxDBLookupList::NaturalColumnsWidth(int leaveOut) const
{
    int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1;
    const QFontMetrics fm(font());
    const QFontMetrics tfm(TitleFont());
    const int zero = fm.horizontalAdvance(QLatin1Char('0'));
    auto *self = const_cast<TuxDBLookupList *>(this);
    const bool titles = listOptions_ & loBit(loTitles);
    if (UseTFields()) {
        const int n = self->FieldCount() - leaveOut;
        for (int c = 0; c < n; ++c) {
            TField *f = self->Fields(c);
            if (!f)
                continue;
            // A field 20 characters wide with a 7 pixel zero and a 1 pixel line takes 141; a title
            // 150 wide raises that to 150.
            int cw = zero * f->DisplayWidth() + GridLineWidth();
            if (titles)
                cw = std::max(cw, tfm.horizontalAdvance(f->DisplayLabel()));
            w += cw;
        }
    } else {
        const QStringList *sel = self->Selected();
        const int n = int(sel->size()) - leaveOut;
        for (int c = 0; c < n; ++c) {
            int cw = tabPart(sel->at(c), 1).toInt() * zero + GridLineWidth();
            if (titles)
                cw = std::max(cw, tfm.horizontalAdvance(tabPart(sel->at(c), 2)));
            w += cw;
        }
    }
    return w;
}
