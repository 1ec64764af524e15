/*
 * Adds to the base grid a multi-record selection, controls that edit the current cell in place, a
 * memo dialog, a layout kept in an ini file, and export to a file or the clipboard. The control
 * type that GetControlInfo gives for a field decides how its cells are shown and edited. Focus,
 * column, scroll and data notifications lead to PlaceCellControl, which binds one control to the
 * current field and keeps it in activeControl_; keys are handed to it through SendToControl. The
 * selection is a list of bookmarks in selectedList_, read by painting, mouse handling and export
 * alike.
 */
#include "controlsuite/Uxdbgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QStandardPaths>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/uxdbedit.h"
#include "controlsuite/Uxmemo.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxrtftext.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxstr.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextFile.h"
#include "platform/text/Win1252.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/CustomFrame.h"

namespace {

void warn(const QString &text)
{
    MessageService::instance().show(text, QStringLiteral("Warning"), MessageService::IconWarning);
}

// The program's base name: no folder, nothing from its first ".".
QString programBaseName()
{
    // Cuts at the first dot, not the last: "stock.v2.exe" gives "stock".
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot >= 0 ? name.left(dot) : name;
}

// Points a data-aware control at a data source and field, whatever its kind.
template <class C>
bool bindAs(QWidget *w, TDataSource *source, const QString &field)
{
    // The result tells whether the widget is of kind C, not whether anything changed, so that
    // bindControl stops at the first kind that matches.
    auto *c = dynamic_cast<C *>(w);
    if (!c)
        return false;
    // Source and field are set just when they differ, because PlaceCellControl comes through here
    // on every scroll and data change. An empty field name leaves the control's field alone.
    if (c->DataSource() != source)
        c->SetDataSource(source);
    if (!field.isEmpty() && !uxTextEquals(c->DataField(), field))
        c->SetDataField(field);
    return true;
}

// Tries the known control classes first and falls back to the published properties for other
// controls. A widget that is neither is left unbound.
void bindControl(QWidget *w, TDataSource *source, const QString &field)
{
    if (bindAs<TuxDBCustomDateTimePicker>(w, source, field) || bindAs<TuxDBCustomEdit>(w, source, field) ||
        bindAs<TuxDBCustomComboBox>(w, source, field))
        return;
    if (auto *published = dynamic_cast<TPublishedObject *>(w)) {
        if (uxDataSourceOf(published) != source)
            uxSetDataSourceOf(published, source);
        if (!field.isEmpty() && !uxTextEquals(uxDataFieldOf(published), field))
            uxSetDataFieldOf(published, field);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// TuxIniAttributes

QString TuxIniAttributes::EffectiveFileName() const
{
    // The grid's own name wins, then the one of the connected TuxIntl, then the program's name
    // with ".ini". With SaveToRegistry there is no such last resort: the empty result makes
    // SaveLayout and RestoreLayout report the missing name.
    if (!fileName_.isEmpty())
        return fileName_;
    TuxIntl *intl = uxDefaultIntl();
    if (!intl || !intl->Connected())
        return QString();
    if (!intl->IniFileName().isEmpty())
        return intl->IniFileName();
    return saveToRegistry_ ? QString() : programBaseName() + QStringLiteral(".ini");
}

QString TuxIniAttributes::EffectiveSectionName() const
{
    // The two names are joined without a separator: form "frmOrders" and grid "grid1" give the
    // section "frmOrdersgrid1".
    return sectionName_.isEmpty() ? formName_ + grid_->objectName() : sectionName_;
}

// The registry is stood in for by one ini file in the user's configuration folder. All grids that
// save to it share the file, so SaveLayout puts the grid's file name in front of the section name
// to keep them apart.
QString TuxIniAttributes::RegistryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zorv2014/registro.ini");
}

// ---------------------------------------------------------------------------
// TuxDBGrid

const TPropertyTable &TuxDBGrid::ClassTable()
{
    // Built on the first call and chained to the base class's table, so inherited properties are
    // found through it too.
    static const TPropertyTable table(QStringLiteral("TuxDBGrid"), &TuxCustomDBGrid::ClassTable());
    return table;
}

TuxDBGrid::TuxDBGrid(QWidget *parent)
    : TuxCustomDBGrid(parent)
{
}

TuxDBGrid::~TuxDBGrid()
{
    // Set before SaveLayout, whose checks of file name and folder then end silently instead of
    // opening a message box while the grid is being destroyed.
    destroying_ = true;
    if (iniAttributes_.Enabled()) {
        try {
            SaveLayout();
        } catch (...) {
            // A layout that cannot be written is not worth a crash on the way out.
        }
    }
}

void TuxDBGrid::showEvent(QShowEvent *event)
{
    TuxCustomDBGrid::showEvent(event);
    Guarded([this] { AttachEditControls(); });
    // A grid gets a show event each time it is shown again, but the layout is read once. The flag
    // is set before the restore, so a failed restore is not repeated, and later shows do not undo
    // what the user has since resized.
    if (!restored_) {
        restored_ = true;
        if (iniAttributes_.Enabled())
            Guarded([this] { RestoreLayout(); });
    }
}

void TuxDBGrid::LinkActive(bool active)
{
    TuxCustomDBGrid::LinkActive(active);
    // The anchor is a bookmark taken during an earlier opening of the dataset; a Shift+click must
    // not start a range from it after a reopening.
    if (active) {
        anchorActive_ = false;
        anchor_ = NullBookmark;
    }
}

// --- Multi-selection ------------------------------------------------------------

bool TuxDBGrid::Ask(bool selecting)
{
    // Acceptance is the default, so without a handler each change goes through. The handler
    // refuses by clearing the flag; it is asked with true before a record is added and with false
    // before one is removed.
    bool accept = true;
    if (OnMultiSelectRecord)
        OnMultiSelectRecord(*this, selecting, accept);
    return accept;
}

// A linear search by equality, run for each painted row and for each record of a range, so its
// cost grows with the size of the selection. The null bookmark is reported as not found.
int TuxDBGrid::FindSelected(TBookmark b) const
{
    if (b == NullBookmark)
        return -1;
    for (int i = 0; i < int(selectedList_.size()); ++i)
        if (selectedList_[size_t(i)] == b)
            return i;
    return -1;
}

bool TuxDBGrid::IsSelectedRow(int dataRow)
{
    if (dataRow < 0 || selectedList_.empty())
        return false;
    TDataSet *ds = DataLink()->DataSet();
    // A record being edited is drawn unselected until it is posted.
    if (ds && (ds->State() == dsEdit || ds->State() == dsInsert) && dataRow == DataLink()->ActiveRecord())
        return false;
    // The row's bookmark comes from the link's buffer, so painting can ask about any visible row
    // without moving the dataset.
    return FindSelected(DataLink()->BufferBookmark(dataRow)) >= 0;
}

// While the record is edited or inserted the answer is false even if its bookmark is in the list.
// Callers that need the real answer leave the edit first, as SelectRecord does with
// CheckBrowseMode.
bool TuxDBGrid::IsCurrentRecordSelected()
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds || !ds->Active() || ds->State() == dsEdit || ds->State() == dsInsert)
        return false;
    return FindSelected(ds->GetBookmark()) >= 0;
}

bool TuxDBGrid::IsSelected()
{
    return IsSelectedRow(DataLink()->ActiveRecord());
}

void TuxDBGrid::SelectRecord()
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds || !ds->Active())
        return;
    // Once an anchor is in use it follows the record on which selection is attempted, even when
    // the record turns out to be selected already or the handler refuses it.
    if (anchorActive_) {
        ds->CheckBrowseMode();
        anchor_ = ds->GetBookmark();
    }
    // Must come before the test below, which answers false during an edit and would let a selected
    // record be added a second time.
    ds->CheckBrowseMode();
    if (IsCurrentRecordSelected())
        return;
    // Asked after the duplicate test, so the handler hears of real additions alone.
    if (!Ask(true))
        return;
    const TBookmark b = ds->GetBookmark();
    if (b == NullBookmark)
        return;
    selectedList_.push_back(b);
    InvalidateRow(Row());
}

// Does nothing while the record is being edited, because IsCurrentRecordSelected is then false.
void TuxDBGrid::UnselectRecord()
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds || !IsCurrentRecordSelected())
        return;
    if (!Ask(false))
        return;
    // Searched for after Ask, not before, so a handler that changes the selection cannot leave a
    // stale index here.
    const int i = FindSelected(ds->GetBookmark());
    if (i >= 0) {
        selectedList_.erase(selectedList_.begin() + i);
        InvalidateRow(Row());
    }
}

void TuxDBGrid::UnselectAll()
{
    // One question covers the whole list; OnMultiSelectRecord is not called for the single
    // records. A refusal keeps the selection as it was.
    if (OnMultiSelectAllRecords) {
        bool accept = true;
        OnMultiSelectAllRecords(*this, false, accept);
        if (!accept)
            return;
    }
    selectedList_.clear();
    InvalidateGrid();
}

// Both ends belong to the range, and a must not come after b in dataset order: with the ends
// reversed no record lies between them. SelectRecordRange orders them before calling.
void TuxDBGrid::UnselectRecordRange(TBookmark a, TBookmark b)
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds)
        return;
    size_t i = 0;
    while (i < selectedList_.size()) {
        const TBookmark q = selectedList_[i];
        // A bookmark of a record that is gone lies in no range.
        const bool inRange = ds->BookmarkValid(q) && ds->CompareBookmarks(q, a) >= 0 && ds->CompareBookmarks(b, q) >= 0;
        // After an erase the next bookmark slides into position i, so i stays: removing index 1 of
        // three leaves the former index 2 to be tested at 1. A record whose removal is refused is
        // stepped over.
        if (inRange && Ask(false)) {
            selectedList_.erase(selectedList_.begin() + long(i));
            continue;
        }
        ++i;
    }
    InvalidateGrid();
}

void TuxDBGrid::SelectRecordRange(TBookmark current, TBookmark anchor)
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds || !ds->BookmarkValid(current) || !ds->BookmarkValid(anchor))
        return;
    // The row is noted before the walk, which moves the dataset and with it the rows shown.
    const int formerRow = DataLink()->ActiveRecord();
    ds->DisableControls();
    try {
        // Puts the earlier record first whichever way the user dragged the range: anchor on record
        // 7 and click on record 3 give from 3 to 7.
        TBookmark from = anchor, to = current;
        if (ds->CompareBookmarks(current, anchor) < 0) {
            from = current;
            to = anchor;
        }
        // The range is emptied and then filled again in dataset order, so a record already
        // selected is asked about twice, once for removal and once for addition. If its removal is
        // refused it stays, and FindSelected below prevents a duplicate.
        UnselectRecordRange(from, to);
        ds->GotoBookmark(from);
        try {
            // Eof can be set while the cursor still stands on the last record. The test for the
            // target lets a range that ends there include it.
            while (!ds->Eof() || ds->GetBookmark() == to) {
                const TBookmark b = ds->GetBookmark();
                if (FindSelected(b) < 0 && Ask(true))
                    selectedList_.push_back(b);
                if (b == to)
                    break;
                ds->Next();
                if (ds->Eof() && ds->GetBookmark() != to)
                    break;
            }
        } catch (...) {
            // The records added so far stay selected.
        }
        // Reached after a swallowed error as well, so the clicked record is current again whatever
        // the walk did.
        ds->GotoBookmark(current);
    } catch (...) {
        // DisableControls is counted in pairs with EnableControls; leaving without this call would
        // keep the linked controls frozen.
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    // The clicked record stays on the row it was shown on.
    const int now = DataLink()->ActiveRecord();
    if (formerRow >= 0 && now != formerRow) {
        ds->DisableControls();
        // MoveBy returns the distance really moved, and the second call undoes just that. With row
        // 3 but two records above, the first returns -2 and the second moves 2 forward, so the
        // clicked record is current again.
        const int back = ds->MoveBy(-formerRow);
        ds->MoveBy(-back);
        ds->EnableControls();
    }
    InvalidateGrid();
}

void TuxDBGrid::SortSelectedList()
{
    TDataSet *ds = DataLink()->DataSet();
    if (!ds)
        return;
    // Records that are gone go last, in their old order.
    std::stable_sort(selectedList_.begin(), selectedList_.end(), [ds](TBookmark a, TBookmark b) {
        // CompareBookmarks is reached with two valid bookmarks alone. Two invalid ones count as
        // equal, which keeps the ordering consistent for the sort: the list 5, gone, 2 becomes 2,
        // 5, gone.
        const bool va = ds->BookmarkValid(a), vb = ds->BookmarkValid(b);
        if (va != vb)
            return va;
        if (!va)
            return false;
        return ds->CompareBookmarks(a, b) < 0;
    });
}

void TuxDBGrid::ToggleSelectedCheckBox()
{
    // On a selected record that is being edited the first test is false, so SelectRecord is
    // called; it ends the edit, finds the record selected and leaves it so.
    if (IsCurrentRecordSelected())
        UnselectRecord();
    else
        SelectRecord();
}

// A key that has been used up is set to 0, which tells the caller and the code after the base call
// to do no more with it. The special cases come before the base class so that it cannot start its
// own editor or movement for them.
void TuxDBGrid::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Alt+Down and F4 open the embedded control's list or calendar, as they
    // open every list: the control is placed over the cell first when the
    // cell has not shown it yet.
    const bool abreLista = (key == Qt::Key_Down && (shift & Qt::AltModifier))
                           || (key == Qt::Key_F4 && !(shift & Qt::AltModifier));
    if (abreLista && !(activeControl_ && activeControl_->isVisible()) && DataLink()->Active() && CanEditGrid()
        && IsControlCell(Col(), Row()))
        PlaceCellControl();
    if (abreLista && activeControl_ && activeControl_->isVisible()) {
        activeControl_->setFocus(Qt::OtherFocusReason);
        // Of the modifiers just Alt is passed on, enough for the control to tell Alt+Down from a
        // plain Down.
        QKeyEvent abre(QEvent::KeyPress, key, shift & Qt::AltModifier);
        SendToControl(abre);
        key = 0;
        return;
    }
    // With whole rows selected there is no cell to edit, so Space ticks or unticks the record
    // itself.
    if (key == Qt::Key_Space && HasOption(dgRowSelect) && HasOption(dgMultiSelect) && DataLink()->Active()) {
        ToggleSelectedCheckBox();
        key = 0;
        return;
    }
    // The base class receives key by reference and may change it; the tests after it need the key
    // that was pressed.
    const int original = key;
    if (key == Qt::Key_F2 && !(shift & Qt::ControlModifier) && DataLink()->Active() && IsMemoCell(Col(), Row())) {
        ShowMemoDialog();
        key = 0;
        return;
    }
    TuxCustomDBGrid::KeyDown(key, shift);
    // Zero means that the base class has used the key.
    if (key == 0 || !DataLink()->Active())
        return;
    QString word, params;
    // Read after the base call, because the key may have moved the current cell.
    if (TField *f = SelectedField())
        GetControlInfo(f->FieldName(), word, params);
    if (original == Qt::Key_Space && uxTextEquals(word, QStringLiteral("CheckBox"))) {
        ToggleCheckBox(Col(), Row());
        key = 0;
        return;
    }
    // IsControlCell is also true for image and check box cells, which have no widget;
    // activeControl_ can then be null.
    QWidget *control = IsControlCell(Col(), Row()) ? activeControl_ : nullptr;
    if (control && CanEditGrid()) {
        if (!control->isVisible())
            PlaceCellControl();
        // The control may be in view while the grid keeps the focus for moving between cells; F2
        // steps into it.
        if (original == Qt::Key_F2 && control->isVisible()) {
            control->setFocus(Qt::OtherFocusReason);
            key = 0;
        }
    }
}

void TuxDBGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Read before the base class handles the release, since that ends the sizing state. The column
    // itself was noted in MouseDown.
    const bool sizing = GridState() == gsColSizing;
    TuxCustomDBGrid::MouseUp(button, shift, x, y);
    if (sizing && OnColWidthChanged)
        OnColWidthChanged(sizingPressCol_);
}

void TuxDBGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // The anchor from before this click is needed for a Shift range; the base click and
    // SelectRecord may replace it.
    const bool oldAnchorActive = anchorActive_;
    const TBookmark oldAnchor = anchor_;
    TuxCustomDBGrid::MouseDown(button, shift, x, y);
    const TGridCoord cell = MouseCoord(x, y);
    // The column left of the sizing line: the one the user is sizing.
    if (GridState() == gsColSizing)
        sizingPressCol_ = MouseCoord(x - 8, y).X;
    // The comparison with Col and Row is made after the base click, so the box toggles just when
    // the click really made its cell the current one. The result is kept because the selection
    // column below must not toggle twice.
    const bool singleClickBox = button == Qt::LeftButton && cell.Y >= TitleRowCount() &&
                                cell.X >= IndicatorColCount() &&
                                (EditControlOptions() & (1u << ecoCheckboxSingleClick)) && cell.X == Col() &&
                                cell.Y == Row();
    if (singleClickBox)
        ToggleCheckBox(cell.X, cell.Y);
    // The control was perhaps hidden while the grid had no focus; a click on its cell brings it
    // back.
    if (button == Qt::LeftButton && cell.X == Col() && cell.Y == Row())
        PlaceCellControl();
    if (!HasOption(dgMultiSelect) || !DataLink()->Active() || cell.Y < TitleRowCount() || cell.X < 0)
        return;
    TDataSet *ds = DataLink()->DataSet();
    const bool ctrlOrShift = shift & (Qt::ControlModifier | Qt::ShiftModifier);
    TField *field = Fields(DataColOf(cell.X));
    QString word, params;
    if (field)
        GetControlInfo(field->FieldName(), word, params);
    // A check box column named "selected" is the visible tick of the multi-selection. Clicks in it
    // end here, so they neither extend a range nor move the anchor.
    const bool selectedColumn = field && uxTextEquals(field->FieldName(), QStringLiteral("selected")) &&
                                uxTextEquals(word, QStringLiteral("CheckBox"));
    if (selectedColumn) {
        // With single-click check boxes the toggle above has already ticked it.
        if (field->Calculated() && !singleClickBox)
            ToggleSelectedCheckBox();
        return;
    }
    // A range needs the option, an anchor from an earlier click and a record that still exists for
    // it; otherwise a Shift+click toggles like Ctrl+click.
    const bool shiftRange = (shift & Qt::ShiftModifier) && (multiSelectOptions_ & msoBit(msoShiftSelect)) &&
                            oldAnchorActive && oldAnchor != NullBookmark && ds->BookmarkValid(oldAnchor);
    if (shiftRange) {
        // The anchor is left in place, so the next Shift+click measures from the same record.
        // Selected records outside the new range keep their selection.
        SelectRecordRange(ds->GetBookmark(), oldAnchor);
        return;
    }
    if (ctrlOrShift) {
        if (IsCurrentRecordSelected())
            UnselectRecord();
        else
            SelectRecord();
    } else if ((multiSelectOptions_ & msoBit(msoAutoUnselect)) && button == Qt::LeftButton) {
        // A plain left click leaves the clicked record as the whole selection, unless a handler
        // refuses one of the two steps.
        UnselectAll();
        SelectRecord();
    }
    if ((ctrlOrShift || (multiSelectOptions_ & msoBit(msoAutoUnselect))) &&
        (multiSelectOptions_ & msoBit(msoShiftSelect))) {
        anchorActive_ = true;
        ds->CheckBrowseMode();
        // With an anchor already active SelectRecord has moved it to this record; the bookmark is
        // taken here when nothing has changed it, as on the first click.
        if (anchor_ == oldAnchor)
            anchor_ = ds->GetBookmark();
    }
}

// --- Cell kinds and embedded controls ------------------------------------------------

namespace {

bool isDateTimeField(const TField *f)
{
    return f && (f->DataType() == ftDate || f->DataType() == ftTime || f->DataType() == ftDateTime ||
                 f->DataType() == ftTimeStamp);
}

} // namespace

// Counts data columns without the indicator; InitColumnWidths adds the indicator before passing
// the number to TCustomGrid.
void TuxDBGrid::SetFixedCols(int n)
{
    fixedDataCols_ = n;
    LayoutChanged();
}

void TuxDBGrid::SetMemoAttributes(TuxMemoAttributes a)
{
    memoAttributes_ = a;
    ApplySelected();
    InvalidateGrid();
}

QColor TuxDBGrid::GetColumnColor(int dataCol)
{
    // Fixed data columns look like titles, with the button colour when no title colour is set.
    if (dataCol < fixedDataCols_)
        return TitleColor().isValid() ? TitleColor() : palette().color(QPalette::Button);
    return TuxCustomDBGrid::GetColumnColor(dataCol);
}

void TuxDBGrid::InitColumnWidths()
{
    TDataSet *ds = DataLink()->DataSet();
    const int wanted = IndicatorColCount() + fixedDataCols_;
    // Done before the base class works out the widths. At least one column must stay free to
    // scroll: with 1 indicator and 2 fixed columns, the grid needs 4 columns or more.
    if (wanted != TCustomGrid::FixedCols() && ds && ds->Active() && wanted < ColCount() && fixedDataCols_ >= 0)
        TCustomGrid::SetFixedCols(wanted);
    TuxCustomDBGrid::InitColumnWidths();
    if (!DataLink()->Active())
        return;
    // Calculated columns that a control, an image or the selection box edits keep a tab stop.
    for (int c = 0; c < FieldCount(); ++c) {
        TField *f = Fields(c);
        if (!f || !f->Calculated())
            continue;
        QString word, params;
        GetControlInfo(f->FieldName(), word, params);
        // A calculated check box gets the stop just when it is the "selected" column, where
        // toggling changes the selection and not the field.
        if (uxIsEditControlType(word) || uxTextEquals(word, QStringLiteral("Bitmap")) ||
            uxTextEquals(word, QStringLiteral("ImageIndex")) ||
            (uxTextEquals(word, QStringLiteral("CheckBox")) && uxTextEquals(f->FieldName(), QStringLiteral("selected"))))
            SetTabStops(c + IndicatorColCount(), true);
    }
    // New widths move the current cell, and its control has to follow.
    PlaceCellControl();
}

// Looks a control up by the name given in the control type. "cbCity" is searched for in the form;
// "fraAddress.cbCity" first finds the frame and then the control inside it. The grid itself is
// never returned.
QWidget *TuxDBGrid::FindEditControl(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    // The grid's own form or frame, or the whole window.
    QWidget *form = nullptr;
    // With ecoSearchOwnerForm the nearest enclosing frame is searched, so two copies of one frame
    // in a window each find their own control.
    if (EditControlOptions() & (1u << ecoSearchOwnerForm))
        for (QWidget *w = parentWidget(); w && !form; w = w->parentWidget())
            if (w->inherits("TCustomFrame"))
                form = w;
    if (!form)
        form = window();
    // A grid that is its own window has no form around it to search.
    if (!form || form == this)
        return nullptr;
    QObject *found = nullptr;
    const int dot = int(name.indexOf(QLatin1Char('.')));
    if (dot < 0) {
        found = uxFindOwnedComponent(form, name);
    } else {
        const QString inner = name.mid(dot + 1);
        if (inner.isEmpty())
            return nullptr;
        QObject *first = uxFindOwnedComponent(form, name.left(dot));
        if (first && first->inherits("TCustomFrame")) {
            found = uxFindOwnedComponent(first, inner);
        } else {
            // Not a frame of the form: the control belongs to whoever owns the dataset.
            TDataSet *ds = DataLink()->DataSet();
            QObject *owner = ds ? ds->Owner() : nullptr;
            if (!owner)
                return nullptr;
            found = uxFindOwnedComponent(owner, inner);
        }
    }
    auto *w = qobject_cast<QWidget *>(found);
    if (w && w != this) {
        // Remembered because the grid is about to become its parent, after which the search by
        // name may fail.
        foundControls_[name] = w;
        return w;
    }
    // A control taken into the grid has left the place its name points to.
    const auto it = foundControls_.constFind(name);
    // The remembered control counts just while it is still a child of this grid; one that was
    // moved elsewhere is not taken back.
    if (it != foundControls_.constEnd() && *it && (*it)->parentWidget() == this)
        return *it;
    return nullptr;
}

void TuxDBGrid::AttachEditControls()
{
    // Runs to the end once; until source and dataset are both there it returns without setting the
    // flag, so a later call can still do the work.
    if (controlsAttached_ || !DataSource() || !DataLink()->DataSet() ||
        (EditControlOptions() & (1u << ecoDisableCustomControls)))
        return;
    QStringList lines = *ControlType();
    if (ControlInfoInDataset())
        if (QStringList *own = uxControlTypeOf(DataLink()->DataSet()))
            lines = *own;
    // A line holds field, type and control name: "City;CustomEdit;cbCity" binds cbCity to the
    // field City. Lines of other types, such as check boxes, need no widget and are passed over.
    for (const QString &line : lines) {
        const QStringList items = line.split(QLatin1Char(';'));
        if (items.size() < 2 || !uxIsEditControlType(items.at(1)))
            continue;
        QWidget *control = FindEditControl(items.value(2));
        if (!control)
            continue;
        // Hidden and borderless inside the grid until its cell is current.
        control->hide();
        if (control->parentWidget() != this)
            control->setParent(this);
        bindControl(control, DataSource(), items.at(0));
        control->setFont(font());
        if (auto *frame = qobject_cast<QFrame *>(control))
            frame->setFrameShape(QFrame::NoFrame);
    }
    // Set even if some name was not found. Such a control is not lost: GetCellControl searches
    // again each time the cell becomes current.
    controlsAttached_ = true;
}

bool TuxDBGrid::ResetCustomEditControls()
{
    // Clearing the flag makes AttachEditControls read the control types again after they have
    // changed. The result tells whether the current cell now has a control that may be shown.
    controlsAttached_ = false;
    AttachEditControls();
    LayoutChanged();
    QWidget *control = DataLink()->Active() ? GetCellControl(Col(), Row()) : nullptr;
    const bool shows = control && CanShowCellControls();
    if (!shows) {
        HideControl();
        activeControl_ = nullptr;
    }
    return shows;
}

// word and params are filled when a field is returned; on the early exits they stay as the caller
// passed them.
TField *TuxDBGrid::ControlCellField(int col, int row, QString &word, QString &params)
{
    if (EditControlOptions() & (1u << ecoDisableCustomControls))
        return nullptr;
    if (row < TitleRowCount() || col < IndicatorColCount() || !DataLink()->Active())
        return nullptr;
    TField *f = Fields(DataColOf(col));
    if (f)
        GetControlInfo(f->FieldName(), word, params);
    return f;
}

QWidget *TuxDBGrid::GetCellControl(int col, int row)
{
    QString word, params;
    TField *f = ControlCellField(col, row, word, params);
    if (!f)
        return nullptr;
    if (uxIsEditControlType(word)) {
        // The control's name is the first part of params. If it is not found, a date field still
        // gets the picker below.
        if (QWidget *w = FindEditControl(params.section(QLatin1Char(';'), 0, 0)))
            return w;
    }
    if (isDateTimeField(f) && !(EditControlOptions() & (1u << ecoDisableDateTimePicker))) {
        // One picker serves all date columns. It is made at the first need, and
        // OnCreateDateTimePicker runs once for it; as a child of the grid it is destroyed with it.
        if (!picker_) {
            picker_ = new TuxDBDateTimePicker(this);
            picker_->setObjectName(QStringLiteral("GridDateTimePicker"));
            picker_->hide();
            if (OnCreateDateTimePicker)
                OnCreateDateTimePicker(this, picker_);
        }
        return picker_;
    }
    return nullptr;
}

bool TuxDBGrid::IsControlCell(int col, int row)
{
    if (row < TitleRowCount() || col < IndicatorColCount())
        return false;
    TField *f = Fields(DataColOf(col));
    if (!f)
        return false;
    QString word, params;
    GetControlInfo(f->FieldName(), word, params);
    // These cells have no widget but count as control cells, so CanEditShow keeps the text editor
    // away from them.
    if (uxTextEquals(word, QStringLiteral("Bitmap")) || uxTextEquals(word, QStringLiteral("ImageIndex")) ||
        uxTextEquals(word, QStringLiteral("CheckBox")))
        return true;
    // When the named control is missing the cell is an ordinary one and keeps the text editor.
    if (uxIsEditControlType(word))
        return FindEditControl(params.section(QLatin1Char(';'), 0, 0)) != nullptr;
    return word.isEmpty() && isDateTimeField(f) && !(EditControlOptions() & (1u << ecoDisableDateTimePicker));
}

bool TuxDBGrid::CanShowCellControls()
{
    // Row selection rules controls out, because a whole row is current and not a single cell.
    return !(EditControlOptions() & (1u << ecoDisableCustomControls)) && CanEditGrid() && !HasOption(dgRowSelect);
}

bool TuxDBGrid::CanEditShow()
{
    if (!TuxCustomDBGrid::CanEditShow())
        return false;
    // The base editor must not open where a control or the memo dialog does the editing.
    return !IsControlCell(Col(), Row()) && !IsMemoCell(Col(), Row());
}

void TuxDBGrid::PlaceCellControl()
{
    // Hiding, binding and focus changes below can raise notifications that lead back here; the
    // flag ends such nested calls.
    if (placing_)
        return;
    placing_ = true;
    QWidget *control = DataLink()->Active() && CanShowCellControls() ? GetCellControl(Col(), Row()) : nullptr;
    // Comes before activeControl_ is replaced, since HideControl acts on the control stored there.
    if (control != activeControl_)
        HideControl();
    activeControl_ = control;
    if (control) {
        TField *f = SelectedField();
        if (control->parentWidget() != this)
            control->setParent(this);
        if (auto *picker = qobject_cast<TuxDBCustomDateTimePicker *>(control)) {
            if (picker->DataSource() != DataSource())
                picker->SetDataSource(DataSource());
            if (f && !uxTextEquals(picker->DataField(), f->FieldName()))
                picker->SetDataField(f->FieldName());
            // Worked out at each placement, as the shared picker may have served a column with
            // another setting before.
            picker->SetReadOnly((f && f->ReadOnly()) || ColumnReadOnlyFlag(SelectedIndex()));
        } else {
            bindControl(control, DataSource(), f ? f->FieldName() : QString());
        }
        control->setFont(font());
        const QRect cell = CellRect(Col(), Row());
        // An empty rectangle means that the cell is scrolled out of view. The control is hidden
        // but stays the active one, so scrolling back shows it again.
        if (cell.isEmpty()) {
            control->hide();
        } else {
            // CellRect counts from the viewport while the control is a child of the grid: with the
            // viewport at (1, 1), a cell at (40, 20) puts the control at (41, 21).
            control->setGeometry(cell.translated(viewport()->pos()));
            // Without focus in the grid or the control, and without dgAlwaysShowEditor, the
            // control is positioned but not shown.
            const bool focused = hasFocus() || control->hasFocus() || control->isAncestorOf(QApplication::focusWidget());
            if (focused || HasOption(dgAlwaysShowEditor)) {
                HideEditor();
                control->show();
                control->raise();
            }
        }
    }
    setProperty("alwaysShowEditor", HasOption(dgAlwaysShowEditor));
    placing_ = false;
}

void TuxDBGrid::HideControl()
{
    QWidget *control = activeControl_;
    if (!control || !control->isVisible() || control->parentWidget() != this)
        return;
    const bool hadFocus = control->hasFocus() || control->isAncestorOf(QApplication::focusWidget());
    // The grid takes the focus before the control disappears; otherwise Qt would pass it on to
    // some other widget of the window.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    control->hide();
}

void TuxDBGrid::ColEnter()
{
    TuxCustomDBGrid::ColEnter();
    PlaceCellControl();
}

void TuxDBGrid::ColExit()
{
    TuxCustomDBGrid::ColExit();
    HideControl();
    // Forgotten here, so that ColEnter starts from the control of the new column.
    activeControl_ = nullptr;
}

void TuxDBGrid::Scroll(int distance)
{
    // The control gives up the focus before the base class scrolls. Since the grid then holds it,
    // PlaceCellControl can show the control again on the new record.
    if (activeControl_ && activeControl_->isVisible() && activeControl_->hasFocus() && isVisible())
        setFocus(Qt::OtherFocusReason);
    TuxCustomDBGrid::Scroll(distance);
    PlaceCellControl();
}

void TuxDBGrid::DataChanged()
{
    TuxCustomDBGrid::DataChanged();
    PlaceCellControl();
}

void TuxDBGrid::TopLeftChanged()
{
    TuxCustomDBGrid::TopLeftChanged();
    PlaceCellControl();
}

void TuxDBGrid::DoEnter()
{
    TuxCustomDBGrid::DoEnter();
    PlaceCellControl();
}

void TuxDBGrid::focusOutEvent(QFocusEvent *event)
{
    // Qt has already set the new focus widget when this event arrives. Focus that goes into the
    // control or another child has not left the grid, so the control stays in view.
    QWidget *now = QApplication::focusWidget();
    const bool intoControl = now && activeControl_ && (now == activeControl_ || activeControl_->isAncestorOf(now));
    if (!intoControl && !(now && isAncestorOf(now)))
        HideControl();
    TuxCustomDBGrid::focusOutEvent(event);
}

// Needs a non-null activeControl_. The key is noted while the event is under way, so keyPressEvent
// can recognise it on its way back; the rollback clears the note on an exception too.
void TuxDBGrid::SendToControl(QKeyEvent &event)
{
    const QScopedValueRollback<int> enviada(keyToControl_, event.key());
    QCoreApplication::sendEvent(activeControl_, &event);
}

void TuxDBGrid::keyPressEvent(QKeyEvent *event)
{
    // A control that has no use for a key handed to it (Alt+Down on a plain
    // edit: no list to open) leaves it unaccepted, and Qt hands it on to the
    // control's parent, this grid. It stops here: handed to the control
    // again it would come back again, without end.
    if (keyToControl_ != 0 && event->key() == keyToControl_) {
        event->accept();
        return;
    }
    // A character typed on a cell that a control edits goes to that control.
    const QString text = event->text();
    // Codes below 32 such as Enter (13) and Escape (27) stay with the grid, while Backspace is let
    // through by name. Ctrl and Alt combinations are commands, not text.
    const bool character = !text.isEmpty() && (text.at(0).unicode() >= 32 || event->key() == Qt::Key_Backspace) &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (character && DataLink()->Active() && CanEditGrid() && IsControlCell(Col(), Row())) {
        QString word, params;
        if (TField *f = SelectedField())
            GetControlInfo(f->FieldName(), word, params);
        // Check box cells go on to the base class, which leads Space to KeyDown.
        if (!uxTextEquals(word, QStringLiteral("CheckBox"))) {
            if (activeControl_ && !activeControl_->isVisible())
                PlaceCellControl();
            if (activeControl_ && activeControl_->isVisible()) {
                // The focus moves first, so the following keys reach the control directly; this
                // one is delivered as a copy, or the first character typed would be lost.
                activeControl_->setFocus(Qt::OtherFocusReason);
                QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), text);
                SendToControl(copy);
            }
            event->accept();
            return; // dropped when no control shows
        }
    }
    TuxCustomDBGrid::keyPressEvent(event);
}

void TuxDBGrid::resizeEvent(QResizeEvent *event)
{
    TuxCustomDBGrid::resizeEvent(event);
    PlaceCellControl();
}

void TuxDBGrid::ToggleCheckBox(int col, int row)
{
    TField *f = Fields(DataColOf(col));
    if (!f || row < TitleRowCount())
        return;
    QString word, params;
    GetControlInfo(f->FieldName(), word, params);
    if (!uxTextEquals(word, QStringLiteral("CheckBox")))
        return;
    if (f->ReadOnly() || ColumnReadOnlyFlag(DataColOf(col)))
        return;
    // This field stores nothing of its own; its tick stands for the record's place in the
    // selection.
    if (f->Calculated() && uxTextEquals(f->FieldName(), QStringLiteral("selected"))) {
        ToggleSelectedCheckBox();
        return;
    }
    TDataSet *ds = DataLink()->DataSet();
    TDataSource *src = DataSource();
    if (!ds || !src || !ds->CanModify() || ReadOnly())
        return;
    // Without AutoEdit a click does not start an edit; it can just change a record that is already
    // being edited.
    if (!src->AutoEdit() && ds->State() != dsEdit && ds->State() != dsInsert)
        return;
    // Bof and Eof together in browse state mean an empty dataset, where an edit would begin a new
    // record.
    if (!HasKeyOption(dgAllowInsert) && ds->Bof() && ds->Eof() && ds->State() == dsBrowse)
        return;
    // The edit can be refused, so the state is checked before the field is written.
    DataLink()->Edit();
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        return;
    const QString checked = params.section(QLatin1Char(';'), 0, 0);
    const QString unchecked = params.section(QLatin1Char(';'), 1, 1);
    // Whatever is not the checked text becomes checked. With params "Y;N", "Y" turns into "N",
    // while "N" and an empty field turn into "Y". The record is left in edit state, not posted.
    f->SetText(uxTextEquals(f->DisplayText(), checked) ? unchecked : checked);
    InvalidateCell(col, row);
}

void TuxDBGrid::ShowMemoDialog()
{
    if (memoAttributes_ & memoBit(mDisableDialog))
        return;
    TField *f = SelectedField();
    if (!f)
        return;
    TuxMemoDialog dialog;
    dialog.SetDataSource(DataSource());
    dialog.SetDataField(f->FieldName());
    dialog.MemoAttributes = memoAttributes_;
    // A "~" in the label becomes a blank: "Unit~price" is shown as "Unit price".
    dialog.Caption = f->DisplayLabel().replace(QLatin1Char('~'), QLatin1Char(' '));
    dialog.Font = font();
    dialog.DlgLeft = -1;
    if (!CanEditGrid() || f->ReadOnly())
        dialog.MemoAttributes |= memoBit(mViewOnly);
    // Called after the dialog is set up, so the handler can override any of the settings above.
    if (OnMemoOpen)
        OnMemoOpen(*this, dialog);
    bool confirmed = false;
    try {
        // On an exception the cell is repainted and the editor closed before the error goes on;
        // OnMemoClose is not called then.
        confirmed = dialog.Execute(window());
    } catch (...) {
        InvalidateCell(Col(), Row());
        SetEditorMode(false);
        throw;
    }
    if (OnMemoClose)
        OnMemoClose(*this, !confirmed);
    InvalidateCell(Col(), Row());
    SetEditorMode(false);
}

void TuxDBGrid::DblClick()
{
    TuxCustomDBGrid::DblClick();
    if (IsMemoCell(Col(), Row()) && DataLink()->Active()) {
        ShowMemoDialog();
        return;
    }
    // With single-click boxes MouseDown has done the toggling; doing it here as well would flip
    // the box back.
    if (!(EditControlOptions() & (1u << ecoCheckboxSingleClick)))
        ToggleCheckBox(Col(), Row());
}

QString TuxDBGrid::GetCellText(int dataCol)
{
    TField *f = Fields(dataCol);
    if (!f)
        return QString();
    QString word, params;
    GetControlInfo(f->FieldName(), word, params);
    if (f->IsBlob() && word == QLatin1String("RichEdit")) {
        QByteArray bytes = f->AsBytes();
        // Without LoadAllRTF a long document shows only its beginning: the
        // cell is one line, and reading every byte of every row is slow.
        if (!loadAllRTF_ && uxIsRtfText(bytes) && bytes.size() > kRtfPreviewBytes)
            bytes.truncate(kRtfPreviewBytes);
        return uxRtfToText(bytes);
    }
    if (f->DataType() == ftMemo) {
        TDataSet *ds = DataLink()->DataSet();
        // The blank row of an empty dataset shows nothing instead of "(Memo)".
        if (ds && ds->Bof() && ds->Eof() && ds->State() != dsInsert)
            return QString();
        if (!(memoAttributes_ & memoBit(mGridShow)))
            return QStringLiteral("(Memo)");
        // A memo whose text cannot be read shows what it is rather than
        // breaking the painting of the whole grid.
        try {
            const QByteArray bytes = f->AsBytes();
            // A memo field may hold RTF; the cell then shows its plain text, not the markup.
            return uxIsRtfText(bytes) ? uxRtfToText(bytes) : f->AsString();
        } catch (const std::exception &) {
            return QStringLiteral("(Memo)");
        }
    }
    // A column edited by a control that maps its stored values (a lookup
    // combo) shows the mapped text in every row.
    if (uxIsEditControlType(word) && !(EditControlOptions() & (1u << ecoDisableCustomControls))) {
        QWidget *control = FindEditControl(params.section(QLatin1Char(';'), 0, 0));
        if (auto *edit = qobject_cast<TuxDBCustomEdit *>(control)) {
            QString mapped;
            if (edit->GetMappedDisplayText(f->AsString(), mapped)) {
                cellTextFromControl_ = true;
                return mapped;
            }
        }
        // A combo box that stores codes shows their names in every row.
        if (auto *combo = qobject_cast<TuxDBCustomComboBox *>(control); combo && combo->MapList()) {
            const QString mapped = combo->MapValueToDisplay(f->AsString());
            // A code that no line of the combo maps falls through and is shown as stored, so
            // unknown values stay visible.
            if (!mapped.isEmpty()) {
                cellTextFromControl_ = true;
                return mapped;
            }
        }
    }
    if (uxTextEquals(word, QStringLiteral("URL-Link"))) {
        const QString whole = f->AsString();
        const int hash = int(whole.indexOf(QLatin1Char('#')));
        // Just the part before "#" is shown: "Manual#page" appears as "Manual".
        return hash >= 0 ? whole.left(hash) : whole;
    }
    return TuxCustomDBGrid::GetCellText(dataCol);
}

// --- Fields ---------------------------------------------------------------------------

bool TuxDBGrid::SetActiveFieldByName(const QString &fieldName)
{
    // The first column whose field has the name becomes current; columns without a field are
    // skipped.
    for (int c = 0; c < FieldCount(); ++c)
        if (TField *f = Fields(c); f && uxTextEquals(f->FieldName(), fieldName)) {
            SelectColumnByIndex(c);
            return true;
        }
    return false;
}

void TuxDBGrid::ApplySelected()
{
    TDataSet *ds = DataLink()->DataSet();
    // The work below changes fields and layout, which can lead back here; applying_ ends such
    // nested calls.
    if (applying_ || !DataSource() || !ds)
        return;
    // The widths of Selected hold again, not the proportions of an earlier sizing.
    DropReferenceWidths();
    if (HasOption(dgProportionalColResize))
        LayoutChanged();
    applying_ = true;
    AttachEditControls();
    ds->DisableControls();
    try {
        if (ControlInfoInDataset())
            uxRemoveMissingFieldEntries(ds, uxLookupFieldsOf(ds), uxLookupLinksOf(ds), uxControlTypeOf(ds));
        // A dataset with calculated fields keeps its fields as they are (their
        // layout may be what the calculation reads); the columns still follow
        // Selected through the grid's own layout. No lines: nothing to push,
        // and pushing would hide every field.
        bool calculated = false;
        for (int i = 0; i < ds->FieldCount(); ++i)
            calculated = calculated || ds->Fields(i)->Calculated();
        if (!Selected()->isEmpty() && !calculated) {
            // With UseTFields the widths and labels are pushed into the dataset's fields.
            // Otherwise the fields stay untouched and the controls are attached anew, which also
            // lays the grid out again.
            if (UseTFields()) {
                uxApplySelectedToFields(ds, Selected());
                LayoutChanged();
            } else
                ResetCustomEditControls();
            PlaceCellControl();
        }
    } catch (...) {
        // Both must be undone before the error goes on: disabled controls would stay frozen, and
        // applying_ would turn later calls into no-ops.
        ds->EnableControls();
        applying_ = false;
        throw;
    }
    ds->EnableControls();
    applying_ = false;
}

// --- Layout -------------------------------------------------------------------------------

void TuxDBGrid::SaveLayout()
{
    // Writes one entry per column: the field name as key and, joined by the delimiter, the width,
    // the label and T or F for read-only. RestoreLayout reads the same form back.
    const TuxIniAttributes &a = iniAttributes_;
    const QString fileName = a.EffectiveFileName();
    if (a.SaveToRegistry() && fileName.isEmpty()) {
        if (!destroying_)
            warn(QStringLiteral("FileName required when saving to registry"));
        return;
    }
    if (!a.SaveToRegistry()) {
        const QString folder = QFileInfo(fileName).path();
        // The folder is checked just when the name contains a "/"; a bare name is used as it
        // stands.
        if (fileName.contains(QLatin1Char('/')) && !QDir(folder).exists()) {
            if (!destroying_)
                warn(QStringLiteral("Directory does not exist"));
            return;
        }
    }
    if (a.Delimiter().isEmpty()) {
        warn(QStringLiteral("Key delimiter required"));
        return;
    }
    const QString d = a.Delimiter();
    QList<QPair<QString, QString>> entries;
    if (UseTFields()) {
        for (int c = 0; c < FieldCount(); ++c) {
            TField *f = Fields(c);
            if (!f)
                continue;
            const bool ro = f->ReadOnly() || ColumnReadOnlyFlag(c);
            // With delimiter "," a writable field Name of width 12 and label "Full name" is saved
            // as Name with the value "12,Full name,F".
            entries.append({f->FieldName(), QString::number(f->DisplayWidth()) + d + f->DisplayLabel() + d +
                                                (ro ? QStringLiteral("T") : QStringLiteral("F"))});
        }
    } else {
        for (const QString &line : *Selected()) {
            const QStringList items = line.split(QLatin1Char('\t'));
            // A line of Selected holds the same parts between tabs; without a fourth part the
            // column is saved as not read-only.
            QString value = items.value(1) + d + items.value(2) + d +
                            (items.size() < 4 ? QStringLiteral("F") : items.at(3));
            if (items.size() == 5 && !items.at(4).isEmpty())
                value += d + items.at(4);
            entries.append({items.value(0), value});
        }
    }
    const QString file = a.SaveToRegistry() ? TuxIniAttributes::RegistryFile() : fileName;
    // In the shared file the grid's file name leads the section, so equal section names from
    // different programs do not collide.
    const QString section = a.SaveToRegistry() ? fileName + QLatin1Char('\\') + a.EffectiveSectionName()
                                               : a.EffectiveSectionName();
    if (a.SaveToRegistry())
        QDir().mkpath(QFileInfo(file).path());
    IniFile ini(file);
    // Loaded first, so that saving keeps the other sections of the file.
    ini.load();
    // Erased before writing, or columns since removed would come back at the next restore. With no
    // columns at all the saved layout is left alone.
    if (!entries.isEmpty())
        ini.eraseSection(section);
    for (const auto &e : entries)
        ini.writeString(section, e.first, e.second);
    ini.save();
}

void TuxDBGrid::RestoreLayout()
{
    savedSelected_ = *Selected();
    const TuxIniAttributes &a = iniAttributes_;
    const QString fileName = a.EffectiveFileName();
    if (a.SaveToRegistry() && fileName.isEmpty()) {
        warn(QStringLiteral("FileName required when saving to registry"));
        return;
    }
    if (a.Delimiter().isEmpty()) {
        warn(QStringLiteral("Key delimiter required"));
        return;
    }
    if (!a.SaveToRegistry() && fileName.contains(QLatin1Char('/')) && !QDir(QFileInfo(fileName).path()).exists()) {
        warn(QStringLiteral("Directory does not exist"));
        return;
    }
    const QStringList design = *Selected();
    const QString file = a.SaveToRegistry() ? TuxIniAttributes::RegistryFile() : fileName;
    const QString section = a.SaveToRegistry() ? fileName + QLatin1Char('\\') + a.EffectiveSectionName()
                                               : a.EffectiveSectionName();
    IniFile ini(file);
    // No file or no saved section is normal on a first run: the designed layout stays, without a
    // warning.
    if (!ini.load())
        return;
    const auto pairs = ini.sectionValues(section);
    if (pairs.isEmpty())
        return;
    QStringList restored;
    for (const auto &p : pairs) {
        // One entry without the delimiter, as after the delimiter was changed, ends the whole
        // restore. The grid falls back to the designed lines or, with UseTFields, to an empty
        // Selected.
        if (!p.second.contains(a.Delimiter())) {
            warn(QStringLiteral("Key Delimiter Not Found"));
            SetSelected(UseTFields() ? QStringList() : design);
            return;
        }
        // Undoes what SaveLayout did: Name with "12,Full name,F" becomes the line Name, 12, Full
        // name, F with tabs between the parts.
        restored << p.first + QLatin1Char('\t') + QString(p.second).replace(a.Delimiter(), QStringLiteral("\t"));
    }
    // Columns added to the design after the layout was saved are not in the file; they are
    // appended at the end instead of vanishing.
    if (a.CheckNewFields()) {
        for (const QString &line : design) {
            const QString name = line.section(QLatin1Char('\t'), 0, 0);
            bool known = false;
            for (const QString &r : restored)
                if (uxTextEquals(r.section(QLatin1Char('\t'), 0, 0), name))
                    known = true;
            if (!known)
                restored << line;
        }
    }
    SetSelected(restored);
}

// --- Export -----------------------------------------------------------------------------------

namespace {

// The grid as an export source: its mapped fields, its look and the records
// of its dataset (or of its selection), walked from the first one.
class GridExportSource : public TuxExportSource {
public:
    GridExportSource(TuxDBGrid &grid, bool selectedOnly) : grid_(grid), selectedOnly_(selectedOnly)
    {
        ds_ = grid.DataLink()->DataSet();
        // One entry is made per grid column, even without a field or when refused for export, so
        // an index into columns_ is also the grid's column number. The methods below rely on this.
        for (int c = 0; c < grid.FieldCount(); ++c) {
            TField *f = grid.Fields(c);
            TuxExportColumn col;
            if (f) {
                col.FieldName = f->FieldName();
                col.DataType = f->DataType();
                col.Alignment = f->IsNumeric() ? Qt::AlignRight : Qt::AlignLeft;
                col.FieldDisplayWidth = f->DisplayWidth();
                grid.GetControlInfo(f->FieldName(), col.ControlType, col.ControlParams);
                if (uxTextEquals(col.ControlType, QStringLiteral("CustomEdit")))
                    if (auto *combo = qobject_cast<TuxDBComboBox *>(
                            grid.FindEditControl(col.ControlParams.section(QLatin1Char(';'), 0, 0)))) {
                        col.Combo = true;
                        col.ComboMapList = combo->MapList();
                        col.ComboItems = combo->Items();
                    }
            }
            col.Title = grid.ColumnTitle(c);
            col.Group = grid.ColumnGroup(c);
            col.PixelWidth = grid.ColWidths(c + grid.IndicatorColCount());
            const int w0 = QFontMetrics(grid.font()).horizontalAdvance(QLatin1Char('0'));
            // Turns pixels into characters: 74 pixels with a digit 7 wide give 70 / 7 = 10. The
            // inner max prevents a division by zero, the outer one a width of 0.
            col.DisplayWidth = std::max(1, (col.PixelWidth - 4) / std::max(1, w0));
            col.FooterValue = grid.Columns(c)->FooterValue();
            bool accept = true;
            if (grid.OnExportField)
                grid.OnExportField(grid, f, accept);
            col.Exported = accept;
            columns_.push_back(col);
        }
        look_.Font = grid.font();
        look_.TitleFont = grid.TitleFont();
        look_.FontColor = grid.palette().color(QPalette::Text);
        look_.TitleFontColor = grid.TitleTextColor().isValid() ? grid.TitleTextColor()
                                                               : grid.palette().color(QPalette::ButtonText);
        look_.Color = grid.Color().isValid() ? grid.Color() : grid.palette().color(QPalette::Base);
        look_.TitleColor = grid.TitleColor().isValid() ? grid.TitleColor() : grid.palette().color(QPalette::Button);
        look_.AlternatingRowColor = grid.PaintOptions()->AlternatingRowColor();
        look_.TitleAlignment = grid.TitleAlignment();
        look_.TitleLines = grid.TitleLines();
        look_.ShowFooter = grid.HasOption(dgShowFooter);
        look_.PixelsPerInch = grid.logicalDpiX();
        look_.MemoGridShow = (grid.MemoAttributes() & memoBit(mGridShow)) != 0;
        if (selectedOnly_) {
            // Records leave in dataset order, not in the order they were clicked. The walk uses
            // its own copy of the list, so later changes to the selection do not disturb it.
            grid.SortSelectedList();
            list_ = grid.SelectedList();
        }
    }
    const std::vector<TuxExportColumn> &Columns() const override { return columns_; }
    const TuxExportLook &Look() const override { return look_; }
    // Called before each record, the first included; false ends the export.
    bool NextRecord() override
    {
        if (!ds_)
            return false;
        if (selectedOnly_) {
            while (index_ < int(list_.size())) {
                const TBookmark b = list_[size_t(index_++)];
                // Records deleted since they were selected are skipped without ending the walk.
                if (ds_->BookmarkValid(b)) {
                    ds_->GotoBookmark(b);
                    return true;
                }
            }
            return false;
        }
        if (!started_) {
            started_ = true;
            ds_->First();
            // The first call goes to the first record instead of stepping on, or that record would
            // be left out.
            return !ds_->IsEmpty();
        }
        ds_->Next();
        return !ds_->Eof();
    }
    QString CellText(int column) override { return grid_.ExportCellText(column); }
    void CalcTitleAttributes(int column, QFont &font, QColor &fontColor, QColor &background,
                             Qt::Alignment &alignment) override
    {
        if (grid_.OnCalcTitleAttributes)
            grid_.OnCalcTitleAttributes(columns_[size_t(column)].FieldName, font, fontColor, background, alignment);
    }
    void CalcCellColors(int column, QFont &font, QColor &fontColor, QColor &background) override
    {
        if (grid_.OnCalcCellColors)
            grid_.OnCalcCellColors(grid_.Fields(column), 0, false, font, background, fontColor);
    }
    QVariant CellValue(int column) override
    {
        TField *f = grid_.Fields(column);
        return f ? f->Value() : QVariant();
    }
    void SYLKFormat(int column, QString &format) override
    {
        if (grid_.OnExportSYLKFormat)
            grid_.OnExportSYLKFormat(grid_, grid_.Fields(column), format);
    }

private:
    TuxDBGrid &grid_;
    bool selectedOnly_;
    TDataSet *ds_ = nullptr;
    std::vector<TuxExportColumn> columns_;
    TuxExportLook look_;
    std::vector<TBookmark> list_;
    // The next position to read in list_, used when just the selection is exported.
    int index_ = 0;
    bool started_ = false;
};

} // namespace

QString TuxExportOptions::EffectiveFileName() const
{
    // The default name ends in ".txt" whatever the export type.
    return FileName.isEmpty() ? programBaseName() + QStringLiteral(".txt") : FileName;
}

void TuxExportOptions::ExportGrid()
{
    // A copy, so the default file name filled in below does not stick to the options.
    TuxExportSettings settings = *this;
    settings.FileName = EffectiveFileName();
    const bool toClipboard = Has(esoClipboard);
    // The file is made before anything is read: a name that cannot be used fails first.
    QFile f(settings.FileName);
    if (!toClipboard && !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInvalidGridOperation(QStringLiteral("Cannot create file \"%1\"").arg(settings.FileName));
    QString result;
    // Without an active dataset the result stays empty, and a file that was opened is left empty.
    TDataSet *ds = grid_ && grid_->DataLink()->Active() ? grid_->DataLink()->DataSet() : nullptr;
    if (ds) {
        ds->DisableControls();
        const TBookmark current = ds->GetBookmark();
        const int row = grid_->DataLink()->ActiveRecord();
        // Puts back the record and the row it was shown on. MoveBy(-3) that really moved -2 gives
        // up = 2, so the cursor returns to the same record even near the top.
        auto restore = [&] {
            if (current != NullBookmark && ds->BookmarkValid(current)) {
                ds->GotoBookmark(current);
                // Back on the same grid row: move away by the row, then back.
                const int up = -ds->MoveBy(-row);
                ds->MoveBy(up);
            }
            ds->EnableControls();
        };
        try {
            // Built inside the try, because it already sorts the selection and calls handlers that
            // may throw.
            GridExportSource source(*grid_, Has(esoSaveSelectedOnly));
            result = uxExportRun(source, settings);
        } catch (...) {
            // Without this a failed export would leave the grid's controls disabled and the
            // dataset on some other record.
            restore();
            throw;
        }
        restore();
    }
    if (toClipboard) {
        QClipboard *clip = QApplication::clipboard();
        clip->clear();
        auto *mime = new QMimeData;
        switch (ExportType) {
        case uxgetTxt: mime->setText(result); break;
        case uxgetHTML:
            // The markup is offered as plain text too, for programs that do not accept HTML from
            // the clipboard.
            mime->setHtml(result);
            mime->setText(result);
            break;
        case uxgetSYLK:
            mime->setData(QStringLiteral("application/x-sylk"), win1252::encode(result));
            mime->setText(result);
            break;
        case uxgetXML: break;
        }
        // The clipboard takes ownership of mime, so it must not be deleted here.
        clip->setMimeData(mime);
        return;
    }
    // The text is written in Windows-1252, and the file is closed when f goes out of scope.
    f.write(win1252::encode(result));
}
