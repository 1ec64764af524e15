/*
 * Data-bound edits that find records: a combo whose popup grid browses a lookup table and stores
 * the chosen record's key in a bound field, and an edit that moves a dataset while the user types.
 * Typed text in the combo runs through SearchLookupTable and FindLookupRecord to a record, whose
 * key and display text the grid holds. CommitListChoice brings a choice into the edit;
 * CloseDropDown or LookupUpdateData writes it to the field. The combo's match_ and saved values
 * decide what is accepted or put back. A row must be taken first, then committed, then the list
 * closed.
 */
#include "controlsuite/uxdblook.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <typeinfo>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxlocate.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/ui/gui/SystemBeep.h"

namespace {

const QString kDuplicateSource = QStringLiteral("Unable to use duplicate DataSource and LookupSource");

// Sets a flag for a scope and clears it on the way out, also on exceptions.
struct FlagScope {
    bool &flag;
    explicit FlagScope(bool &f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

// The open list of the program (at most one) and the filter that closes it on
// a press outside it and its combo.
class DropDownWatcher : public QObject {
public:
    static DropDownWatcher &instance()
    {
        static DropDownWatcher w;
        return w;
    }
    // The filter sits on the whole application, so it is installed at the first opening and shared
    // from then on. If a second combo opens before the first reports its closing, the second one
    // simply takes the place of the first.
    void opened(TuxDBCustomLookupCombo *combo)
    {
        combo_ = combo;
        if (!installed_ && qApp) {
            qApp->installEventFilter(this);
            installed_ = true;
        }
    }
    // A combo that is not the current one changes nothing here, so the destructor and hideEvent
    // can call this without knowing whether another combo has opened its list since.
    void closed(TuxDBCustomLookupCombo *combo)
    {
        if (combo_ == combo)
            combo_ = nullptr;
        // Removed only when no list is open any more.
        if (!combo_ && installed_ && qApp) {
            qApp->removeEventFilter(this);
            installed_ = false;
        }
    }
    bool installed() const { return installed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // While installed, the filter sees all events of the application, so the cheapest tests
        // come first. It returns false on every path: the press still reaches the widget under the
        // mouse.
        if (event->type() != QEvent::MouseButtonPress || !combo_)
            return false;
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !combo_->IsDroppedDown())
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !w->isWindow())
            return false; // one test per press: the window receives it first
        const QPoint global = me->globalPosition().toPoint();
        TuxPopupGrid *grid = combo_->PopupGrid();
        // Both rectangles are in global coordinates because the list is a window of its own. A
        // press on the combo is left out too, so that the combo can deal with it itself.
        const QRect listRect(grid->mapToGlobal(QPoint(0, 0)), grid->size());
        const QRect comboRect(combo_->mapToGlobal(QPoint(0, 0)), combo_->size());
        if (listRect.contains(global) || comboRect.contains(global))
            return false;
        // The close-up runs later through the event loop, never inside the press.
        QPointer<TuxDBCustomLookupCombo> target = combo_;
        // By the time the queued call runs, another path may have closed the list or the combo may
        // be gone. CancelMode returns at once for a closed list, and the guarded pointer covers
        // the second case.
        QMetaObject::invokeMethod(
            target, [target] { if (target) target->CancelMode(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<TuxDBCustomLookupCombo> combo_;
    bool installed_ = false;
};

// Takes one part of a column line made of field name, width and title, as OpenDropDown builds it.
// For "City", tab, "20", tab, "Town", index 1 gives "20"; a part that is not there gives an empty
// string.
QString tabPart(const QString &line, int index)
{
    return line.section(QLatin1Char('\t'), index, index);
}

} // namespace

// Decides which keys count as editing, for opening the list by typing and for starting a search.
// It looks at the key, not at whether the text changed, so callers compare the text themselves.
bool uxIsEditKey(const QKeyEvent *e)
{
    const int k = e->key();
    if (k == Qt::Key_Backspace || k == Qt::Key_Space || k == Qt::Key_Delete)
        return true;
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return true;
    // Digits of the keypad have already passed the test above; this adds its other keys, such as
    // the decimal point and the operators. Enter stays out because it accepts a value instead of
    // editing one.
    if (e->modifiers() & Qt::KeypadModifier)
        return k != Qt::Key_Enter;
    // Letters outside A to Z have no key code in the ranges above, so the typed character decides:
    // "é" is 233 and counts, while "-" from the main keys is 45 and does not.
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).unicode() > 127;
}

// ==================================================================== lookup list

TuxDBLookupList::TuxDBLookupList(QWidget *parent) : TuxCustomDBGrid(parent)
{
    ownSource_ = std::make_unique<TDataSource>();
    // The current row stays highlighted while the focus is in the combo.
    SetOptions(dgBit(dgRowSelect) | dgBit(dgRowLinesDisableFixed) | dgBit(dgAlwaysShowSelection));
    SetReadOnly(true);
    resize(121, 97);
    SetDataSource(ownSource_.get());
}

TuxDBLookupList::~TuxDBLookupList()
{
    // ownSource_ is a member of this class and is destroyed before the base grid, so the grid has
    // to let go of it here or it would keep a pointer to a dead source.
    SetDataSource(nullptr);
}

TDataSet *TuxDBLookupList::LookupTable() const
{
    return ownSource_->DataSet();
}

// Points the list at another table and forgets the values taken from the old one. A null table is
// accepted and leaves the list without fields. The fields are resolved before LayoutChanged, since
// BuildFieldMap makes no columns without the first lookup field.
void TuxDBLookupList::SetLookupTable(TDataSet *table)
{
    TuxDBCustomLookupCombo *combo = Combo();
    // A search moves the current record of the lookup table. If that were also the combo's bound
    // dataset, looking up a value would move away from the record being edited, so the pair is
    // refused before anything changes.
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
    TuxDBGridOptions o = dgBit(dgRowSelect) | dgBit(dgRowLinesDisableFixed) | dgBit(dgAlwaysShowSelection);
    if (options & loBit(loColLines))
        o |= dgBit(dgColLines);
    if (options & loBit(loRowLines))
        o |= dgBit(dgRowLines);
    if (options & loBit(loTitles))
        o |= dgBit(dgTitles);
    SetOptions(o);
}

// Splits the names at semicolons: the first is the key, the second and third are extra fields
// copied along with it, and further names are ignored. With raise set, a missing key field throws;
// a missing second or third stays null. A closed table or an empty name leaves everything null
// without an error, so callers must test the pointers.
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
    // The count follows the last field found, not the number of names: with the third found it is
    // 3 even when the second is null. Loops over the fields therefore test each pointer.
    lookupFieldCount_ = lookupFields_[2] ? 3 : lookupFields_[1] ? 2 : 1;
    if (lookupFields_[0]) {
        // The first column line names the field shown in the edit. Without lines, or when that
        // field does not exist, the key itself is shown. displayField_ is set only when the key
        // was found, which TakeCurrentRecord relies on.
        const QStringList *sel = const_cast<TuxDBLookupList *>(this)->Selected();
        if (!sel->isEmpty())
            displayField_ = table->FindField(tabPart(sel->first(), 0));
        if (!displayField_)
            displayField_ = lookupFields_[0];
    }
}

// Moves the lookup table to the record of the combo's present value and leaves the result in
// found_. The bound field's text comes before the combo's own value, so for a bound combo the
// field decides which record is sought.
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

// Brings the lookup table to the present value. With firstWhenMissing, used when the list opens,
// it also sets match_ and goes to the first record if the value is not there, so that the list
// starts at its top. An empty edit counts as a match, because nothing was typed that could be
// refused.
void TuxDBLookupList::LocateCurrentValue(bool firstWhenMissing)
{
    found_ = false;
    TuxDBCustomLookupCombo *combo = Combo();
    if (!combo)
        return;
    // An unbound combo that shows its key has no field to read from; the text in the edit is the
    // value, so it is copied into the list before the search.
    if (!combo->DataSource() && DisplayIsLookupField()) {
        values_[0] = combo->text();
        displayValue_ = values_[0];
    }
    ResyncLookupRecord();
    if (firstWhenMissing) {
        combo->match_ = found_ || combo->GetDisplayValue().isEmpty();
        combo->typedText_ = combo->text();
        if (!found_ && LookupTable() && LookupTable()->Active())
            LookupTable()->First();
    }
}

// Gives the list a new key and drops the highlighted row. When the key is also what the edit
// shows, no search is needed; otherwise the record is located for its display text, which becomes
// empty if there is no such record.
void TuxDBLookupList::SetListLookupValue(const QString &value)
{
    if (!DataLink()->Active() || !lookupFields_[0])
        return;
    values_[0] = value;
    selectedRow_ = -1;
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
    if (DisplayIsLookupField())
        values_[0] = displayValue_;
    else if (found_ && lookupFields_[0])
        values_[0] = lookupFields_[0]->Text();
    else
        values_[0].clear(), displayValue_.clear();
}

// Copies the key, the display text and the two extra fields of the table's current record into the
// list's own values. They stay put when the record moves later, until the next call. The first
// lookup field needs no null test, since ResolveLookupFields sets displayField_ only together with
// it.
void TuxDBLookupList::TakeCurrentRecord()
{
    if (!displayField_ || !DataLink()->Active())
        return;
    displayValue_ = displayField_->Text();
    values_[0] = DisplayIsLookupField() ? displayValue_ : lookupFields_[0]->Text();
    for (int i = 1; i < 3; ++i)
        values_[i] = lookupFields_[i] ? lookupFields_[i]->Text() : QString();
    selectedRow_ = DataLink()->ActiveRecord();
}

bool TuxDBLookupList::CanChangeValue()
{
    return true;
}

// Moves the record through the base grid and then takes it as the value. Setting key to 0 marks it
// as used up; Insert is swallowed this way and does not reach the base grid.
void TuxDBLookupList::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Insert) {
        key = 0;
        return;
    }
    const bool nav = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
                     key == Qt::Key_Home || key == Qt::Key_Up || key == Qt::Key_Down;
    if (nav && DataLink()->Active() && selectedRow_ < 0 && !found_ && CanChangeValue()) {
        // The first key in a list without a highlighted row selects the first record.
        LookupTable()->First();
        ListClick();
        InvalidateGrid();
        key = 0;
        return;
    }
    // nav was worked out before the base call, which may change key. ListClick has to follow that
    // call, because it takes the record the base grid has just moved to.
    FlagScope scope(inKeyDown_);
    TuxCustomDBGrid::KeyDown(key, shift);
    if (nav && CanChangeValue()) {
        ListClick();
        InvalidateGrid();
    }
}

void TuxDBLookupList::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    selecting_ = button == Qt::LeftButton;
    TuxCustomDBGrid::MouseDown(button, shift, x, y);
}

void TuxDBLookupList::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    TuxCustomDBGrid::MouseUp(button, shift, x, y);
    // selecting_ is true only between a left press on the list and its release, so a button
    // pressed elsewhere and released here chooses nothing. A row below zero from DataRowOf is no
    // data row, such as the titles.
    const bool wasSelecting = selecting_;
    selecting_ = false;
    if (wasSelecting && button == Qt::LeftButton && DataRowOf(MouseCoord(x, y).Y) >= 0)
        ListClick();
}

void TuxDBLookupList::Click()
{
    // The list's click runs from the mouse release over a row (MouseUp) and
    // after the navigation keys; the platform grid's own click adds nothing.
}

// Takes the current record unless the combo is read-only or the value may not change. OnClick runs
// in either case, so a handler cannot conclude from the call that a value was taken.
void TuxDBLookupList::ListClick()
{
    if (CanChangeValue() && displayField_ && !(Combo() && Combo()->ReadOnly()))
        TakeCurrentRecord();
    if (OnClick)
        OnClick();
}

void TuxDBLookupList::LinkActive(bool active)
{
    TuxCustomDBGrid::LinkActive(active);
    // customSearch_ is set while the OnPerformCustomSearch handler runs. A handler may close and
    // open the lookup table to filter it, and that must not wipe the value being searched for.
    if (active && !(Combo() && Combo()->customSearch_)) {
        ResolveLookupFields(false);
        SetListLookupValue(QString());
    }
}

void TuxDBLookupList::BuildFieldMap()
{
    ResolveLookupFields(false);
    if (!lookupFields_[0])
        return;
    TuxCustomDBGrid::BuildFieldMap();
    // Without any chosen columns the base leaves the map empty; the key field is then added so
    // that the list shows at least one column.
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
    // Adds up the columns but the last, which then takes the rest of the width. With a client
    // width of 200 and one column of 60 plus its line before the last, the sum is 61 and the last
    // gets 139. From a sum of 185 on the widths stay as they are, since too little would be left.
    for (int c = 0; c < cols - 1; ++c)
        sum += ColWidths(c) + ((listOptions_ & loBit(loColLines)) ? 1 : 0);
    const int client = viewport()->width();
    if (cols == 1 || sum < client - 15)
        SetColWidths(cols - 1, std::max(client - sum, 8));
}

// Works out the width the columns need, leaving out the given number at the end: PlaceDropDown
// passes 0 for the list's width and 1 to decide on a horizontal scroll bar. A column 20 characters
// wide, with a "0" of 7 pixels and a line of 1, counts 141, or its title's width if that is
// larger. The room for a vertical scroll bar is included.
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

// ==================================================================== popup grid

TuxPopupGrid::TuxPopupGrid(QWidget *owner)
    : TuxDBLookupList(owner), combo_(&dynamic_cast<TuxDBCustomLookupCombo &>(*owner))
{
    // A top-level window of its own that is never activated and never takes
    // the focus (the window kind of a tip): the combo keeps the focus and
    // forwards the list's keys.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    SetGrabFocus(false);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    SetPadColumnStyle(pcsPlain);
    hide();
}

// Choosing a row may change the value when nothing is bound, when the record is already being
// edited, or when AutoEdit can put it into edit mode. Otherwise the keys still move through the
// list, but KeyDown does not take the record.
bool TuxPopupGrid::CanChangeValue()
{
    return !combo_->DataSource() || combo_->DataLink()->Editing() || !combo_->Field() ||
           combo_->DataSource()->AutoEdit();
}

void TuxPopupGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Read before the base call, which resets selecting_. The list's visibility is tested after
    // it, because an OnClick handler run from there may already have closed the list.
    const bool wasSelecting = selecting_;
    TuxDBLookupList::MouseUp(button, shift, x, y);
    // Releasing the button over a row chooses it and closes the list.
    if (wasSelecting && button == Qt::LeftButton && DataRowOf(MouseCoord(x, y).Y) >= 0 && isVisible())
        combo_->CloseDropDown(true);
}

void TuxPopupGrid::LinkActive(bool active)
{
    // The base call empties the list's value when the table opens, so DataChange has to come after
    // it to look up the bound value again.
    TuxDBLookupList::LinkActive(active);
    if (active && !combo_->customSearch_) {
        if (!lookupFields_[0])
            ResolveLookupFields(false);
        // The edit shows the bound value again.
        combo_->DataChange();
    }
}

void TuxPopupGrid::ListClick()
{
    // The order matters: the base takes the record into the list's values, and CommitListChoice
    // then reads those values for the edit.
    TuxDBLookupList::ListClick();
    combo_->CommitListChoice();
}

// ==================================================================== lookup combo

TuxDBCustomLookupCombo::TuxDBCustomLookupCombo(QWidget *parent) : TuxDBCustomCombo(parent)
{
    SetButtonStyle(cbsDownArrow);
    // The list casts its owner to this class, which throws for any other widget. It can be made
    // only here in the constructor body, where the object already is a TuxDBCustomLookupCombo.
    grid_ = new TuxPopupGrid(this);
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(200);
    connect(searchTimer_, &QTimer::timeout, this, [this] { uxShowException([this] { SearchLookupTable(); }); });
    link_->OnUpdateData = [this] { LookupUpdateData(); };
    // The counterpart of TuxPopupGrid::LinkActive, for a bound dataset that opens after the lookup
    // table. Whichever of the two opens last, the value is resolved once both are active.
    link_->OnActiveChange = [this] {
        if (link_->DataSource() && link_->Active() && grid_->DataLink()->Active() && !customSearch_) {
            grid_->SetListLookupValue(QString());
            DataChange();
        }
    };
    FocusGuard::instance().watch(this, [this] { return LookupCheckExit(); });
    resize(width(), 25);
}

TuxDBCustomLookupCombo::~TuxDBCustomLookupCombo()
{
    // The callbacks hold this, so they are taken off before the links let go of their sources or
    // are destroyed; a notification sent on the way would otherwise reach a half-destroyed combo.
    if (navLink_) {
        navLink_->OnDataChange = nullptr;
        navLink_->SetDataSource(nullptr);
    }
    FocusGuard::instance().unwatch(this);
    DropDownWatcher::instance().closed(this);
    link_->OnUpdateData = nullptr;
    link_->OnActiveChange = nullptr;
    link_->OnDataChange = nullptr;
}

void TuxDBCustomLookupCombo::SetNavigator(bool on)
{
    navigator_ = on;
    attachNavigator(on);
}

// Makes the edit follow the current record of the lookup table while the navigator is on.
// Detaching only removes the callback and keeps the link's source, so it is cheap around a search.
// With navigator_ off, a call with true detaches as well, which lets SearchLookupTable reattach
// without asking.
void TuxDBCustomLookupCombo::attachNavigator(bool attach)
{
    if (!attach || !navigator_ || !grid_->DisplayField()) {
        if (navLink_)
            navLink_->OnDataChange = nullptr;
        return;
    }
    if (!navLink_)
        navLink_ = std::make_unique<TFieldDataLink>();
    if (navLink_->DataSource() != grid_->DataSource())
        navLink_->SetDataSource(grid_->DataSource());
    navLink_->SetFieldName(grid_->DisplayField()->FieldName());
    navLink_->OnDataChange = [this] {
        if (TField *f = navLink_->Field()) {
            setText(f->DisplayText());
            selectAll();
        }
    };
}

void TuxDBCustomLookupCombo::SetLookupTable(TDataSet *table)
{
    grid_->SetLookupTable(table);
    DataChange();
}

void TuxDBCustomLookupCombo::SetLookupField(const QString &names)
{
    grid_->SetLookupField(names);
    DataChange();
}

void TuxDBCustomLookupCombo::SetSelected(const QStringList &lines)
{
    grid_->SetSelected(lines);
    grid_->ResolveLookupFields(false);
}

void TuxDBCustomLookupCombo::SetDataSource(TDataSource *source)
{
    // The mirror of the test in TuxDBLookupList::SetLookupTable, so that the pair is refused
    // whichever side is set last. The datasets are compared, not the sources, as two sources can
    // share one dataset.
    if (source && source->DataSet() && source->DataSet() == LookupTable())
        throw EInvalidOperation(kDuplicateSource);
    TuxDBCustomEdit::SetDataSource(source);
}

void TuxDBCustomLookupCombo::SetReadOnly(bool v)
{
    link_->SetReadOnly(v);
    setReadOnly(!CanEditValue());
}

QString TuxDBCustomLookupCombo::GetDisplayValue() const
{
    return IsTextEditable() ? text() : GetLookupValue();
}

// Tells whether the edit takes typed text. A list-style combo does so while its list is open, or
// when typing may open it; otherwise it paints its text itself in paintEvent and treats the caret
// keys differently.
bool TuxDBCustomLookupCombo::IsTextEditable() const
{
    return IsDroppedDown() || Style() == csDropDown || autoDropDown_;
}

// Decides the read-only state of the edit widget, which is narrower than that of the link. A
// closed list-style combo gives false unless typing may open the list, although its value can
// still be changed through the list. As the result depends on the open state, OpenDropDown applies
// it again once droppedDown_ is set.
bool TuxDBCustomLookupCombo::CanEditValue() const
{
    if (link_->ReadOnly())
        return false;
    bool ok = true;
    if (bound() && !link_->FieldName().isEmpty())
        ok = (link_->Editing() || (link_->DataSource() && link_->DataSource()->AutoEdit())) && IsTextEditable();
    if (!IsDroppedDown() && Style() == csDropDownList)
        ok = ok && autoDropDown_;
    return ok;
}

void TuxDBCustomLookupCombo::EditDataField()
{
    // A data change reported while the edit begins would set the text back to the field's value
    // and lose what was just typed or chosen.
    FlagScope suppress(suppressDataChange_);
    if (Field() && IsTextEditable())
        BeginEdit();
}

void TuxDBCustomLookupCombo::SetLookupValue(const QString &value)
{
    if (grid_->DataLink()->Active() && link_->Active() && link_->DataSet() == LookupTable())
        throw EInvalidOperation(kDuplicateSource);
    // An unchanged value is normally skipped, but still goes through when the edit is out of step
    // with it. With the value "12" already held and an empty edit, the second test lets the call
    // continue and the text is filled in.
    if (!(value != GetLookupValue() || (text().isEmpty() && !value.isEmpty()) ||
          (grid_->DisplayIsLookupField() && text() != value)))
        return;
    // With an active list, the list finds the display text. During a close-up that is writing the
    // field, notInListProcessing_ keeps the list's values as they are, since a new search could
    // replace the ones just settled.
    if (grid_->DataLink()->Active()) {
        if (!notInListProcessing_)
            grid_->SetListLookupValue(value);
        setText(grid_->DisplayValue());
        return;
    }
    if (LookupField().isEmpty() && !LookupTable()) {
        setText(value);
    } else if (LookupTable() && OnPerformCustomSearch) {
        // The list is not active here, so the handler alone can supply the display text. The flags
        // keep data changes, and the opening of the table by the handler, from resetting the combo
        // meanwhile.
        FlagScope s1(suppressDataChange_);
        FlagScope s2(customSearch_);
        bool found = false;
        OnPerformCustomSearch(this, LookupTable(), LookupField(), value, true, found);
        if (found && grid_->DisplayField())
            grid_->SetDisplayValueOnly(grid_->DisplayField()->Text());
    } else {
        setText(value);
    }
    grid_->SetLookupValueOnly(0, value);
}

void TuxDBCustomLookupCombo::RefreshLookupSearch()
{
    // SearchLookupTable skips a text it has just searched, so the remembered key is cleared first
    // to force the search, for instance after a paste.
    lastSearchKey_.clear();
    SearchLookupTable();
}

// Moves the lookup table to a record whose field holds the value and tells whether it was found.
// With partial set, the start of the field is enough; performLookup is just handed to the
// OnPerformCustomSearch handler. Empty values, and values that do not suit the field's type, are
// refused without a search. While a custom search is running it returns false, so a handler cannot
// start a search inside its own.
bool TuxDBCustomLookupCombo::FindLookupRecord(const QString &valueIn, const QString &fieldName, bool partial,
                                              bool caseSensitive, bool performLookup)
{
    if (customSearch_)
        return false;
    TDataSet *table = LookupTable();
    if (!table)
        return false;
    QString value = valueIn;
    TField *field = table->Active() ? table->FindField(fieldName) : nullptr;
    bool found = false;
    // If the current record already holds exactly this value, the table does not move. That also
    // keeps the chosen record among several with the same text, where a search could land on
    // another one.
    if (!fieldName.contains(QLatin1Char(';')) && field && !table->IsEmpty() && field->AsString() == value &&
        !value.isEmpty()) {
        found = true;
        grid_->InvalidateGrid();
    } else {
        // A string field cannot hold more than its size, so longer text is cut before the search:
        // with size 5, "ABCDEFG" is sought as "ABCDE". SearchLookupTable later rejects such a hit,
        // because the text is longer than the record's.
        if (field && field->DataType() == ftString && field->Size() > 0 && text().size() > field->Size())
            value = value.left(field->Size());
        if (OnPerformCustomSearch) {
            if ((field && !uxIsValidFieldText(field, value)) || value.isEmpty()) {
                grid_->InvalidateGrid();
                return false;
            }
            FlagScope s1(suppressDataChange_);
            FlagScope s2(customSearch_);
            OnPerformCustomSearch(this, table, fieldName, value, performLookup, found);
        } else if (!table->Active() || !field || !uxIsValidFieldText(field, value) || value.isEmpty()) {
            grid_->InvalidateGrid();
            return false;
        } else {
            TuxIntl *intl = uxDefaultIntl();
            const bool useLocate = !intl || intl->UseLocateMethodForSearch();
            if (!useLocate) {
                found = uxLocateFieldValue(table, value, fieldName, caseSensitive, partial ? uxmtStart : uxmtExact);
            } else if (uxIsCalculatedOrLookup(field)) {
                // Calculated and lookup fields are compared record by record instead of through
                // Locate, and here case is ignored whatever the caller asked for.
                found = uxLocateFieldValue(table, value, fieldName, false, partial ? uxmtStart : uxmtExact);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                // The cursor is given back by a destructor, so it also returns to normal when
                // Locate throws.
                struct Restore {
                    ~Restore() { QApplication::restoreOverrideCursor(); }
                } restore;
                TLocateOptions o = 0;
                if (partial)
                    o |= loPartialKey;
                if (!caseSensitive)
                    o |= loCaseInsensitive;
                found = table->Locate(fieldName, value, o);
            }
        }
    }
    // A record counts only when its text holds the value.
    TField *f = table->Active() ? table->FindField(fieldName) : nullptr;
    // The test applies to a custom search too: a handler that reports success on a record without
    // the value gets a miss. Case is ignored even after a case-sensitive search, and the value may
    // stand anywhere in the text.
    if (found && f && !QLocale().toUpper(f->Text()).contains(QLocale().toUpper(value)))
        found = false;
    return found;
}

// Finds the record for the text in the edit and loads its values into the list, with the outcome
// in match_. It runs from the timer, and directly where a pending search must be finished first;
// stopping the timer avoids a second run for the same text. A closed table is searched only
// through a custom handler, which may open it.
void TuxDBCustomLookupCombo::SearchLookupTable()
{
    searchTimer_->stop();
    TDataSet *table = LookupTable();
    if (text() == lastSearchKey_ || !table || (!table->Active() && !OnPerformCustomSearch))
        return;
    // The navigator does not follow the records the search passes.
    attachNavigator(false);
    struct Reattach {
        TuxDBCustomLookupCombo *c;
        ~Reattach() { c->attachNavigator(true); }
    } reattach{this};
    if (!(seqSearchOptions_ & ssoBit(ssoEnabled)) || !grid_->DisplayField())
        return;
    // While the list is open, or typing is about to open it, the start of a description is enough.
    // With a closed list the whole text has to match.
    const bool partial = IsDroppedDown() || autoDrop_;
    match_ = FindLookupRecord(GetDisplayValue(), grid_->DisplayField()->FieldName(), partial,
                              seqSearchOptions_ & ssoBit(ssoCaseSensitive), false);
    // When the key itself is shown and nothing begins with the typed text, the old key is dropped
    // so that it cannot be stored under a text it does not belong to. The typed text stays in the
    // edit.
    if (partial && !match_ && grid_->DisplayIsLookupField()) {
        grid_->SetLookupValueOnly(0, QString());
        return;
    }
    typedText_ = text();
    const QString display = grid_->DisplayField()->Text();
    grid_->SetDisplayValueOnly(display);
    // The search may have cut the text to the field's size; a text longer than the record's own is
    // no match, although the shortened one was found.
    if (match_ && text().size() > display.size())
        match_ = false;
    // The values are taken from the current record even when nothing matched. match_ is what tells
    // callers whether they may be used.
    for (int i = 0; i < 3; ++i) {
        TField *lf = grid_->LookupFieldObject(i);
        grid_->SetLookupValueOnly(i, lf ? lf->Text() : QString());
    }
    if (!IsDroppedDown())
        grid_->SetSelectedRow(-1);
    else
        grid_->SetSelectedRow(match_ ? grid_->DataLink()->ActiveRecord() : -1);
    // Completes the typed text to the record's and selects the added part, so that the next key
    // replaces it. After "Ne", a hit on "New York" puts the whole name in the edit with the 6
    // characters from position 2 selected. The mark "~~~~", set by Backspace or Delete in an open
    // list, prevents this, as the deleted end would come straight back.
    if (match_ && showMatchText_ && lastSearchKey_ != QStringLiteral("~~~~")) {
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        const QString kept = caret == 0 ? text() : text().left(caret);
        setText(display);
        SetModifiedState(true);
        modified_ = true;
        setSelection(int(kept.size()), int(display.size() - kept.size()));
        // No list is open, so 0 does not name a visible row. LookupUpdateData copies the second
        // and third lookup fields only for a row that is not negative.
        if (!IsDroppedDown())
            grid_->SetSelectedRow(0);
    }
    grid_->InvalidateGrid();
    lastSearchKey_ = text();
}

// Shows the bound field's value after the dataset has changed or moved. Without a field the combo
// is emptied, unless a custom search supplies its content. Changes that come from the combo's own
// writes are held off by suppressDataChange_.
void TuxDBCustomLookupCombo::DataChange()
{
    if (suppressDataChange_ || closingUp_)
        return;
    TField *f = Field();
    if (!f) {
        if (!OnPerformCustomSearch) {
            setText(QString());
            grid_->SetLookupValueOnly(0, QString());
            grid_->SetDisplayValueOnly(QString());
        }
        return;
    }
    ++grid_->dataChangeCounter;
    // Counts back down in a destructor, so the counter is right again even if the lookup throws.
    struct Down {
        int &c;
        ~Down() { --c; }
    } down{grid_->dataChangeCounter};
    SetLookupValue(f->Text());
    if (!grid_->DataLink()->Active() && !LookupTable())
        setText(f->Text());
    TDataSet *ds = link_->DataSet();
    // The extra values come from the fields of the bound record that bear the same names as the
    // second and third lookup fields. Names without a counterpart are left alone.
    for (int i = 1; i < 3; ++i) {
        TField *lf = grid_->LookupFieldObject(i);
        if (lf && ds)
            if (TField *same = ds->FindField(lf->FieldName()))
                grid_->SetLookupValueOnly(i, same->Text());
    }
    // Saved only while the record is merely shown. During editing the older values have to
    // survive, because Escape and a refused entry go back to them.
    if (link_->DataSource() && link_->DataSource()->State() == dsBrowse)
        saveValues();
    modified_ = false;
    if (hasFocus() && IsTextEditable())
        selectAll();
}

// Keeps the text and value that restoreSaved puts back. CloseDropDown also compares with them to
// tell whether an unbound combo has changed and whether new text needs resolving.
void TuxDBCustomLookupCombo::saveValues()
{
    savedText_ = text();
    savedValue_ = GetLookupValue();
}

// Writes the combo's value to the bound field when the link asks for pending data. If the display
// field is the key, the text itself is stored; otherwise the key found for it is. A field is
// written only when its text differs, so an unchanged one is not touched.
void TuxDBCustomLookupCombo::LookupUpdateData()
{
    TField *f = Field();
    if (!f)
        return;
    // Text typed into the closed combo is settled first, so that the value written below belongs
    // to it. closeUpEvent_ keeps this from running again while an OnNotInList handler is at work.
    if (!closeUpEvent_ && !text().isEmpty() && !IsDroppedDown())
        CloseDropDown(true);
    if (!link_->Editing())
        return;
    FlagScope suppress(suppressDataChange_);
    if (grid_->DisplayIsLookupField() || !grid_->DisplayField()) {
        if (f->Text() != text())
            f->SetText(text());
        if (GetLookupValue() != text() && !autoDrop_)
            grid_->SetListLookupValue(text());
    } else if (f->Text() != GetLookupValue()) {
        f->SetAsString(GetLookupValue());
    }
    // The two extra fields are copied only when a row was really chosen, into fields of the same
    // names in the bound record.
    if (grid_->SelectedRow() >= 0)
        if (TDataSet *ds = link_->DataSet())
            for (int i = 1; i < 3; ++i)
                if (TField *lf = grid_->LookupFieldObject(i))
                    if (TField *same = ds->FindField(lf->FieldName()))
                        same->SetAsString(lf->AsString());
}

// The focus guard's question whether the focus may leave. Pending text is written first; if that
// throws, the text is selected for correction and OnExit does not run. Moving the caret to the
// start shows the beginning of a long text after leaving.
bool TuxDBCustomLookupCombo::LookupCheckExit()
{
    if (!closeUpEvent_ && Field()) {
        try {
            link_->UpdateRecord();
        } catch (...) {
            selectAll();
            throw; // the focus guard shows it and keeps the focus here
        }
    }
    setCursorPosition(0);
    if (OnExit)
        OnExit(this);
    SetFocused(false);
    return true;
}

void TuxDBCustomLookupCombo::ApplyDisplayValue(const QString &t)
{
    if (grid_->DisplayValue() != t && grid_->DataLink()->Active()) {
        grid_->SetListDisplayValue(t);
        setText(grid_->DisplayValue());
    }
}

// The order counts: ApplyDisplayValue may search and replace the list's values, so the saved value
// and text are written after it and have the last word.
void TuxDBCustomLookupCombo::restoreSaved()
{
    ApplyDisplayValue(savedText_);
    grid_->SetLookupValueOnly(0, savedValue_);
    grid_->SetDisplayValueOnly(savedText_);
    if (text() != savedText_)
        setText(savedText_);
    if (hasFocus())
        selectAll();
}

// Opens the list under the combo. The steps build on each other: pending text goes to the field,
// handlers may prepare the table, the record is located, the columns are laid out, and only then
// is the list placed and shown.
void TuxDBCustomLookupCombo::OpenDropDown()
{
    // LocateCurrentValue reads the bound field, so text typed so far must be in it. When typing
    // opens the list this is skipped, because a half-typed text is not yet a value.
    if (grid_->DisplayIsLookupField() && !autoDrop_ && Field())
        link_->UpdateRecord();
    if (OnPerformCustomSearch) {
        if (Field())
            link_->UpdateRecord();
        saveValues();
    }
    // Runs before the test for a table, so a handler can still assign one.
    if (OnBeforeDropDown)
        OnBeforeDropDown(this);
    if (!LookupTable()) {
        MessageService::instance().show(QStringLiteral("No lookup table specified!"), QString(),
                                        MessageService::IconWarning);
        return;
    }
    if (IsDroppedDown() || width() <= 20)
        return;
    grid_->SetSelectedRow(-1);
    // Without chosen columns, one is made from the key field. A field "Code" with display width 10
    // and label "No." gives the line "Code", tab, "10", tab, "No.".
    if (Selected()->isEmpty() && grid_->LookupFieldObject(0)) {
        TField *lf = grid_->LookupFieldObject(0);
        Selected()->append(lf->FieldName() + u'\t' + QString::number(lf->DisplayWidth()) + u'\t' +
                           lf->DisplayLabel());
    }
    // When typing opens the list, SearchLookupTable has just found the record for the typed text.
    // Locating the stored value here would move away from it again.
    if (!autoDrop_)
        grid_->LocateCurrentValue(true);
    if (UseTFields() && LookupTable()->Active())
        uxApplySelectedToFields(LookupTable(), Selected());
    grid_->LayoutChanged();
    if (OnDropDown)
        OnDropDown(this);
    dropDownRows_ = dropDownCount_ > 0 ? dropDownCount_ : 1;
    if (LookupField().isEmpty())
        grid_->SetDisplayValueOnly(text());
    PlaceDropDown();
    grid_->show();
    grid_->raise();
    droppedDown_ = true;
    // The column widths depend on the list's client width, so they are set after PlaceDropDown has
    // given it its size.
    grid_->InitColumnWidths();
    grid_->UpdateRowCount();
    grid_->UpdateScrollBar();
    if (grid_->LookupFieldObject(0) && grid_->FoundFlag())
        grid_->SetSelectedRow(grid_->DataLink()->ActiveRecord());
    // Remembering the shown text as already searched keeps the first key press from starting a
    // search for something unchanged.
    lastSearchKey_ = grid_->DisplayValue();
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    setReadOnly(!CanEditValue());
    // The text is selected so that typing replaces it, except where a completed end is selected
    // already: its start still marks what the user typed.
    if (!autoDrop_ && IsTextEditable()) {
        if (!(showMatchText_ && hasSelectedText() && selectionStart() > 0))
            selectAll();
    }
    update();
    DropDownWatcher::instance().opened(this);
}

// Sizes the list from its rows and columns and fits it to the work area of the combo's screen. It
// is called before showing and again when the open combo moves. A combo of 20 pixels or less gets
// no list.
void TuxDBCustomLookupCombo::PlaceDropDown()
{
    if (width() <= 20)
        return;
    const int titleRows = grid_->TitleRows();
    const int rowLine = (Options() & loBit(loRowLines)) ? 1 : 0;
    const int rowH = grid_->DefaultRowHeight() + rowLine;
    int rows = dropDownRows_;
    bool vbar = true;
    // Without the fixed height option the list shrinks to the records there are: with 8 rows
    // allowed and 3 records it shows 3 and needs no vertical scroll bar. An empty table still gets
    // one row.
    if (!(Options() & loBit(loFixedDropDownHeight)) && LookupTable() && LookupTable()->Active()) {
        const int count = LookupTable()->RecordCount();
        if (count < rows) {
            rows = std::max(count, 1);
            vbar = false;
        }
    }
    grid_->SetShowVertScrollBar(vbar);
    // Rows, title and frame as the grid lays them out, so that exactly `rows` records show.
    int height = (titleRows * grid_->TitleLines() + rows) * rowH + 2 + 3 * titleRows;
    grid_->UpdateRowCount();
    // The larger of both heights is used. For 8 rows of 18 pixels without titles and a frame of 1,
    // the first sum gives 146 and this one 147, so 147 keeps the last row whole.
    const int laidOut = 2 * grid_->frameWidth() + (titleRows ? grid_->RowHeights(0) + rowLine : 0) + rows * rowH + 1;
    height = std::max(height, laidOut);
    const int natural = grid_->NaturalColumnsWidth(0);
    const int buttonW = ShowButton() ? Button()->width() : 0;
    int w = dropDownWidth_ > 0 ? dropDownWidth_ : natural + grid_->ColCount() * grid_->GridLineWidth() + buttonW;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int left;
    if (dropDownAlignment_ == taLeftJustify) {
        // The width ends at the screen edge but does not fall below the combo's own less 4. With
        // the combo at 800, 150 wide, a work area ending at 1023 and 300 wanted, the list becomes
        // 221 wide.
        w = std::max(width() - 4, std::min(work.right() - origin.x() - 2, w));
        left = origin.x();
    } else {
        w = std::max(width() - 4, std::min(origin.x() - work.left() + width() - 2, w));
        // The right edges are lined up: a combo at 800, 150 wide, with a list of 300 puts the
        // list's left edge at 651.
        left = origin.x() + width() - w + 1;
    }
    // A horizontal scroll bar only when the columns but the last do not fit.
    const bool hbar = grid_->ColCount() > 1 && grid_->NaturalColumnsWidth(1) > w;
    grid_->SetScrollBars(hbar ? ssBoth : ssVertical);
    grid_->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (hbar && rows > 0)
        height += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The list overlaps the combo's edge by one pixel. If there is no room above either, it goes
    // back below: with the combo at 700, 25 high, a list of 147 and a work area ending at 767, it
    // would end too low at 724 and so opens at 554.
    int top = origin.y() + this->height() - 1;
    if (top + height > work.bottom() + 1) {
        top = origin.y() - height + 1; // no room below: the list opens above the combo
        if (top < work.top())
            top = origin.y() + this->height() - 1;
    }
    // The left limit is applied last, so a list wider than the screen keeps its first column in
    // view.
    left = std::max(work.left(), std::min(left, work.right() + 1 - w));
    grid_->setGeometry(left, top, w, height);
}

void TuxDBCustomLookupCombo::hideList()
{
    grid_->hide();
    droppedDown_ = false;
    update();
}

void TuxDBCustomLookupCombo::CloseUp(bool accept)
{
    if (accept && IsDroppedDown() && match_)
        CommitListChoice();
    CloseDropDown(accept);
}

// Settles the value and closes the list. For an open list it commits the choice, writes the field,
// hides the list and reports through OnCloseUp. For a closed one it only resolves text typed into
// the edit. Field writes and handlers can lead back here, which closeUpGuard_ stops for the open
// case.
void TuxDBCustomLookupCombo::CloseDropDown(bool accept)
{
    if (closeUpGuard_)
        return;
    TField *display = grid_->DisplayField();
    if (!IsDroppedDown()) {
        if (!display)
            return;
        // A text differing from the saved one is searched, and OnNotInList runs only if no record
        // matches. Saving the text afterwards means the same entry is not reported again at the
        // next call.
        if (OnNotInList && text() != savedText_ && !closeUpEvent_) {
            if (!text().isEmpty())
                SearchLookupTable();
            if (!match_ || text().isEmpty()) {
                FlagScope ev(closeUpEvent_);
                bool acceptText = true;
                if (!text().isEmpty())
                    OnNotInList(this, LookupTable(), text(), acceptText);
                if (!acceptText) {
                    restoreSaved();
                } else if (grid_->DisplayIsLookupField()) {
                    grid_->SetLookupValueOnly(0, text());
                    grid_->SetDisplayValueOnly(text());
                }
            }
            savedText_ = text();
        } else if (Style() == csDropDown && !grid_->DisplayIsLookupField() && text() != savedText_ &&
                   !closeUpEvent_) {
            // Text typed into the closed list is resolved here, so that the
            // edit never shows one record while the field keeps another: a
            // whole description takes its record's value, anything else is
            // dropped and the saved text comes back.
            if (!text().isEmpty()) {
                lastSearchKey_.clear();
                SearchLookupTable();
            }
            if (text().isEmpty() && allowClearKey_) {
                grid_->SetLookupValueOnly(0, QString());
                grid_->SetDisplayValueOnly(QString());
            } else if (!match_ || text().isEmpty() ||
                       QString::compare(text(), grid_->DisplayValue(), Qt::CaseInsensitive) != 0) {
                // The saved pair is valid again, so it counts as a match; a miss left over from
                // the dropped text would otherwise affect the next close-up.
                match_ = true;
                restoreSaved();
            } else {
                setText(grid_->DisplayValue());
            }
        }
        return;
    }

    FlagScope guard(closeUpGuard_);
    // Ends the open state when a handler or a field write throws. Ways out that have already
    // tidied up set done, so the destructor then does nothing.
    struct OnThrow {
        TuxDBCustomLookupCombo *c;
        bool done = false;
        ~OnThrow()
        {
            if (done)
                return;
            c->grid_->hide();
            c->droppedDown_ = false;
            c->closeUpEvent_ = false;
            c->notInListProcessing_ = false;
            c->update();
            DropDownWatcher::instance().closed(c);
        }
    } onThrow{this};
    // Kept because match_ is set to true below, while later steps still need to know whether a
    // record had been found.
    const bool wasMatched = match_;
    bool changed = false;
    bool notInListRan = false;
    const bool editable = link_->Editing() || !bound();
    if (accept && !match_ && editable) {
        // The list disappears before OnNotInList runs, so a dialog opened by the handler is not
        // covered by it.
        hideList();
        match_ = true;
        // An unmatched text can be kept when the combo is free text showing its key, or when a
        // handler decides. accepted starts as true, so a handler that leaves it alone accepts the
        // text.
        if ((Style() == csDropDown && grid_->DisplayIsLookupField()) || OnNotInList) {
            bool accepted = true;
            if (OnNotInList && !text().isEmpty()) {
                FlagScope ev(closeUpEvent_);
                notInListRan = true;
                OnNotInList(this, LookupTable(), text(), accepted);
            }
            if (!accepted) {
                restoreSaved();
                SetLookupValue(savedValue_);
                onThrow.done = true;
                DropDownWatcher::instance().closed(this);
                return; // refused: the saved values are back, no close-up event
            }
            savedText_ = text();
            if (grid_->DisplayIsLookupField()) {
                SetLookupValue(text());
                grid_->SetLookupValueOnly(0, text());
                grid_->SetDisplayValueOnly(text());
                if (Field() && Field()->Text() != text()) {
                    FlagScope s(suppressDataChange_);
                    Field()->SetAsString(text());
                }
            } else if (grid_->LookupFieldObject(0)) {
                grid_->SetLookupValueOnly(0, grid_->LookupFieldObject(0)->Text());
            }
        } else if (Style() == csDropDown && !grid_->DisplayIsLookupField() && text() != savedText_) {
            restoreSaved();
        }
    }
    if (accept && editable) {
        // An unbound combo has no field to write, so the result is judged by comparing its value
        // with the saved one. Unmatched text either clears the value, where that is allowed, or
        // gives way to the saved values.
        if (!bound()) {
            if (wasMatched) {
                CommitListChoice();
            } else if ((!notInListRan && Style() == csDropDownList) || !grid_->DisplayIsLookupField()) {
                if (allowClearKey_ && text().isEmpty()) {
                    grid_->SetLookupValueOnly(0, QString());
                    grid_->SetDisplayValueOnly(QString());
                } else if (!notInListRan) {
                    restoreSaved();
                }
            }
            changed = GetLookupValue() != savedValue_;
        } else if (Field()) {
            TDataSet *ds = link_->DataSet();
            if (ds && grid_->SelectedRow() >= 0)
                for (int i = 1; i < 3; ++i)
                    if (TField *lf = grid_->LookupFieldObject(i))
                        if (TField *same = ds->FindField(lf->FieldName()))
                            if (same->Text() != lf->Text()) {
                                same->SetAsString(lf->AsString());
                                changed = true;
                            }
            // Assigning the key only on a difference keeps an untouched choice from changing the
            // record; the extra fields above may have set changed already.
            if (Field()->Text() != GetLookupValue())
                changed = true;
            if (changed) {
                // The write can bring the value back through SetLookupValue; with this flag set
                // the list is not searched anew and keeps the values being stored.
                FlagScope nil(notInListProcessing_);
                if (Style() == csDropDownList && !wasMatched && !grid_->DisplayIsLookupField())
                    setText(grid_->DisplayValue());
                try {
                    FlagScope s(suppressDataChange_);
                    Field()->SetAsString(GetLookupValue());
                } catch (...) {
                    // With the focus still in the combo, the rejected text stays for correction.
                    // Otherwise nobody is there to correct it and the saved values return. The
                    // exception goes on to the caller, and OnThrow closes the list.
                    if (!hasFocus())
                        restoreSaved();
                    update();
                    throw;
                }
            } else if (Style() == csDropDownList && !wasMatched) {
                grid_->SetDisplayValueOnly(savedText_);
                if (OnNotInList && !notInListRan)
                    grid_->SetLookupValueOnly(0, savedValue_);
                setText(savedText_);
            }
        }
    }
    // The list is hidden and the new values saved before OnCloseUp, so the handler finds a closed
    // combo with its final state.
    hideList();
    if (changed)
        saveValues();
    modified_ = changed;
    if (OnCloseUp)
        OnCloseUp(this, LookupTable(), link_->DataSet(), changed);
    onThrow.done = true;
    DropDownWatcher::instance().closed(this);
}

// Makes the list's values fit what the user sees before they are committed. If a search is still
// waiting, the highlighted row belongs to an older text, so the search runs now and supplies the
// values instead. An open list without a highlighted row changes nothing.
void TuxDBCustomLookupCombo::AcceptListRow()
{
    if (searchTimer_->isActive()) {
        searchTimer_->stop();
        SearchLookupTable();
        return;
    }
    if (!IsDroppedDown() || grid_->SelectedRow() >= 0) {
        if (grid_->DisplayField() && grid_->DataLink()->Active())
            grid_->TakeCurrentRecord();
    }
}

// Brings the list's values into the edit and marks the bound record as modified; the field itself
// is written later by CloseDropDown or LookupUpdateData. If the dataset does not enter edit mode,
// the text stays as it was.
void TuxDBCustomLookupCombo::CommitListChoice()
{
    match_ = true;
    if (bound() && Field() && !link_->Editing() && !modified_) {
        if (!link_->Edit())
            return;
    } else if (bound() && Field()) {
        EditDataField();
    }
    if (bound() && Field() && !link_->Editing())
        return;
    if (Field())
        link_->Modified();
    setText(grid_->DisplayValue());
    modified_ = true;
    if (IsTextEditable())
        selectAll();
    lastSearchKey_ = text();
}

// Closes an open list from a press outside it. Despite the name, the highlighted row is accepted
// in the same three steps as with Enter: take the row, commit it, close.
void TuxDBCustomLookupCombo::CancelMode()
{
    if (!IsDroppedDown())
        return;
    uxShowException([this] {
        AcceptListRow();
        if (match_)
            CommitListChoice();
        CloseDropDown(true);
    });
}

// Without a searchDelay_ of its own the timer keeps 200 ms, and a running timer is not started
// again: several keys typed within that time give one search, 200 ms after the first.
void TuxDBCustomLookupCombo::startSearchTimer()
{
    if (searchDelay_ > 0)
        searchTimer_->setInterval(searchDelay_);
    if (!searchTimer_->isActive())
        searchTimer_->start();
}

// Handles the keys that open, steer and close the list, and returns true when a key is used up.
// While the list is open, other keys return false and go on to the edit as typing.
bool TuxDBCustomLookupCombo::HandleKeyDown(QKeyEvent *e)
{
    const int key = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool dropped = IsDroppedDown();
    const bool navKey = key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown || key == Qt::Key_PageUp;
    if ((key == Qt::Key_F4 && !alt) || (alt && navKey) || (dropped && navKey)) {
        if (!dropped) {
            OpenDropDown();
        } else {
            EditDataField();
            if ((!bound() || link_->Editing() || link_->DataSource()->AutoEdit()) && !ReadOnly()) {
                // A copy, because the grid takes the key by reference and may set it to 0. Alt is
                // removed so that the grid sees a plain navigation key.
                int k = (key == Qt::Key_F4) ? 0 : key;
                if (k)
                    grid_->KeyDown(k, e->modifiers() & ~Qt::AltModifier);
                setText(grid_->DisplayValue());
                if (IsTextEditable())
                    selectAll();
                lastSearchKey_ = text();
            }
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (dropped) {
            AcceptListRow();
            if (match_)
                CommitListChoice();
            CloseDropDown(true);
            selectAll();
            return true;
        }
        return TuxDBCustomEdit::HandleKeyDown(e);
    }
    if (key == Qt::Key_Escape) {
        const bool inGrid = GridParent();
        // An open list is closed without accepting. In a grid, Escape on an unmodified closed
        // combo is left to the base class, so that the grid can react.
        if (dropped)
            CloseDropDown(false);
        else if (!modified_ && inGrid)
            return TuxDBCustomEdit::HandleKeyDown(e);
        restoreSaved();
        if (Field()) {
            // Reset reports the field's value as a data change; suppressing that leaves the
            // restoring to the saved values below.
            FlagScope s(suppressDataChange_);
            link_->Reset();
        }
        SetLookupValue(savedValue_);
        grid_->SetLookupValueOnly(0, savedValue_);
        modified_ = false;
        selectAll();
        if (bound() && inGrid)
            parentWidget()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !dropped && Style() == csDropDownList &&
        !allowClearKey_)
        return true;
    // Clearing needs the whole text to be selected; otherwise the key deletes single characters as
    // usual. The field is put into edit mode first, and LookupUpdateData later stores the empty
    // value.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !dropped && allowClearKey_ && !text().isEmpty() &&
        selectedText().size() == text().size()) {
        if (Field()) {
            EditDataField();
            link_->Modified();
        }
        setText(QString());
        grid_->SetLookupValueOnly(0, QString());
        grid_->SetDisplayValueOnly(QString());
        modified_ = true;
        return true;
    }
    // A combo that paints its own text has no caret to move. The keys are swallowed, or given to
    // the base class inside a grid, where they can move between cells.
    if (!dropped && !IsTextEditable() &&
        (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right))
        return GridParent() ? TuxDBCustomEdit::HandleKeyDown(e) : true;
    if (!dropped)
        return TuxDBCustomEdit::HandleKeyDown(e);
    return false;
}

// Lets the base class edit the text first and then decides from the change whether to search, open
// the list or clear the value. All of it runs under uxShowException, so errors are shown and do
// not pass into the event loop.
void TuxDBCustomLookupCombo::keyPressEvent(QKeyEvent *e)
{
    uxShowException([&] {
        const int key = e->key();
        const bool backOrDelete = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        // Deleting while text completion is on leaves a mark that stops SearchLookupTable from
        // adding the deleted end again. Other keys forget the last search, except the modifier
        // keys, which change no text.
        if (showMatchText_ && backOrDelete) {
            if (IsDroppedDown())
                lastSearchKey_ = QStringLiteral("~~~~");
        } else if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) {
            lastSearchKey_.clear();
        }
        const bool wasDropped = IsDroppedDown();
        const QString before = text();
        if (autoDropDown_ && !wasDropped && uxIsEditKey(e))
            autoDrop_ = true;
        // Resets autoDrop_ on every way out, including the early returns and exceptions; a
        // leftover true would turn later exact searches into partial ones.
        struct Clear {
            bool &f;
            ~Clear() { f = false; }
        } clear{autoDrop_};
        TuxDBCustomEdit::keyPressEvent(e);
        if (!(seqSearchOptions_ & ssoBit(ssoEnabled)))
            return;
        const QString t = text();
        if (e->matches(QKeySequence::Paste) && wasDropped) {
            RefreshLookupSearch();
            return;
        }
        const bool differs = t != lastSearchKey_ || lastSearchKey_.size() == 1;
        if (wasDropped && IsDroppedDown()) {
            const QString typed = e->text();
            const bool printable = !typed.isEmpty() && typed.at(0).unicode() >= 32 && t != before;
            if ((differs && printable) || (key == Qt::Key_Backspace && (Options() & loBit(loSearchOnBackspace))))
                startSearchTimer();
            else if (allowClearKey_ && backOrDelete && t.isEmpty()) {
                // The text was emptied while the list is open: the value goes with it, and no row
                // stays highlighted that Enter could take by mistake.
                if (Field()) {
                    EditDataField();
                    link_->Modified();
                }
                grid_->SetLookupValueOnly(0, QString());
                grid_->SetDisplayValueOnly(QString());
                grid_->SetSelectedRow(-1);
                grid_->InvalidateGrid();
            }
            return;
        }
        if (wasDropped || t == before || !differs || !uxIsEditKey(e) || t.isEmpty())
            return;
        if (autoDropDown_) {
            // The search comes before the opening, because with autoDrop_ set OpenDropDown keeps
            // the record the search has found instead of locating the stored value.
            autoDrop_ = true;
            SearchLookupTable();
            OpenDropDown();
            autoDrop_ = false;
            if (Field())
                link_->Modified();
        } else if (showMatchText_ && Style() == csDropDown && !backOrDelete) {
            // The list stays closed here; the flag is set only to make the search accept the start
            // of a description, so that the text can be completed.
            autoDrop_ = true;
            SearchLookupTable();
            autoDrop_ = false;
        }
    });
}

bool TuxDBCustomLookupCombo::event(QEvent *e)
{
    // Tab is caught here because QWidget::event uses it to move the focus before keyPressEvent
    // would see it.
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && IsDroppedDown()) {
            // Tab accepts the highlighted row, then moves the focus as usual.
            uxShowException([this] {
                AcceptListRow();
                if (match_)
                    CommitListChoice();
                CloseDropDown(true);
                selectAll();
            });
        }
    }
    return TuxDBCustomCombo::event(e);
}

void TuxDBCustomLookupCombo::focusInEvent(QFocusEvent *e)
{
    TuxDBCustomCombo::focusInEvent(e);
    grid_->SetDisplayValueOnly(text());
    // When the focus returns from a dialog opened by OnNotInList, the entry is still being
    // settled, so neither the modified mark nor the saved values may be replaced.
    if (!closeUpEvent_) {
        modified_ = false;
        if (!IsDroppedDown())
            saveValues();
    }
    if (uxInheritsFromClassName(parentWidget(), QStringLiteral("TuxDBGrid")))
        selectAll();
}

void TuxDBCustomLookupCombo::focusOutEvent(QFocusEvent *e)
{
    if (IsDroppedDown() && e->reason() == Qt::ActiveWindowFocusReason && QApplication::activeWindow() == grid_) {
        // A platform that activates the list's window: the combo's window takes it back.
        QPointer<TuxDBCustomLookupCombo> self = this;
        // Delayed until the event loop runs again, when the window change is over, and guarded
        // because the combo may be gone by then.
        QTimer::singleShot(0, this, [self] {
            if (self && self->window()) {
                self->window()->activateWindow();
                self->setFocus(Qt::OtherFocusReason);
            }
        });
        TuxDBCustomCombo::focusOutEvent(e);
        return;
    }
    uxShowException([this] {
        if (IsDroppedDown() && modified_ && !allowClearKey_ && text().isEmpty())
            AcceptListRow();
        // Leaving accepts the highlighted row of an open list. CloseDropDown runs for a closed one
        // as well, since it is what resolves typed text.
        if (IsDroppedDown()) {
            AcceptListRow();
            if (match_)
                CommitListChoice();
        }
        CloseDropDown(true);
    });
    TuxDBCustomCombo::focusOutEvent(e);
}

void TuxDBCustomLookupCombo::wheelEvent(QWheelEvent *e)
{
    // A closed combo passes the wheel on, so scrolling a form does not change values by accident.
    // With an open list, one wheel event acts like one press of Up or Down.
    if (!IsDroppedDown()) {
        e->ignore();
        return;
    }
    uxShowException([&] {
        EditDataField();
        QKeyEvent k(QEvent::KeyPress, e->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        HandleKeyDown(&k);
    });
    e->accept();
}

void TuxDBCustomLookupCombo::moveEvent(QMoveEvent *e)
{
    TuxDBCustomCombo::moveEvent(e);
    if (IsDroppedDown())
        PlaceDropDown();
}

void TuxDBCustomLookupCombo::hideEvent(QHideEvent *e)
{
    // A combo that goes away (a grid hides its cell control) takes its list along.
    if (IsDroppedDown()) {
        // The list is only hidden: no value is written and OnCloseUp does not run, unlike in
        // CloseDropDown.
        grid_->hide();
        droppedDown_ = false;
        DropDownWatcher::instance().closed(this);
    }
    TuxDBCustomCombo::hideEvent(e);
}

// Gives the text for a painted cell from the bound dataset's current record. If the display field
// is not the key, the lookup table is moved to the matching record, and a value without a record
// is painted empty. Null, calculated and lookup fields show their own text.
QString TuxDBCustomLookupCombo::PaintedCellText()
{
    TField *f = Field();
    if (!f)
        return text();
    if (grid_->DisplayIsLookupField() || f->IsNull() || uxIsCalculatedOrLookup(f) || !grid_->DisplayField())
        return f->DisplayText();
    grid_->ResyncLookupRecord();
    return grid_->FoundFlag() ? grid_->DisplayField()->Text() : QString();
}

// Translates a key into its display text without touching match_, found_ or the list's values. It
// returns false, with display unchanged, if the value is empty, the table is closed or no record
// has the key.
bool TuxDBCustomLookupCombo::GetMappedDisplayText(const QString &value, QString &display) const
{
    TDataSet *table = LookupTable();
    TField *key = grid_->LookupFieldObject(0);
    TField *shown = grid_->DisplayField();
    if (!table || !table->Active() || !key || !shown || value.isEmpty())
        return false;
    if (shown == key) {
        display = value;
        return true;
    }
    const QVariant v = table->Lookup(key->FieldName(), value, shown->FieldName());
    if (!v.isValid())
        return false;
    display = v.toString();
    return true;
}

void TuxDBCustomLookupCombo::paintEvent(QPaintEvent *e)
{
    const bool selfPaint = !IsTextEditable();
    if (!selfPaint) {
        TuxDBCustomCombo::paintEvent(e);
        return;
    }
    // A list-style combo draws its text itself, highlighted while focused.
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect area = rect().adjusted(3, 3, -3, -3);
    if (ShowButton())
        area.setRight(Button()->x() - 2);
    const bool highlight = hasFocus() && !IsDroppedDown();
    if (highlight)
        p.fillRect(area, palette().color(QPalette::Highlight));
    p.setPen(!isEnabled() ? palette().color(QPalette::Disabled, QPalette::Text)
             : highlight  ? palette().color(QPalette::HighlightedText)
                          : palette().color(QPalette::Text));
    p.drawText(area.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (highlight) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = area;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

// ==================================================================== incremental search

TuxIncrementalSearch::TuxIncrementalSearch(QWidget *parent) : TuxCustomMaskEdit(parent)
{
    link_ = std::make_unique<TDataLink>();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        // The text is compared when the time is up, so typing a letter and deleting it again
        // within the delay leads to no search.
        if (text() != lastSearched_)
            uxShowException([this] { DoSearch(); });
    });
}

TuxIncrementalSearch::~TuxIncrementalSearch()
{
    link_->SetDataSource(nullptr);
}

// Forgets the last search too, so that typing the same text again searches anew. The dataset stays
// on its record.
void TuxIncrementalSearch::Clear()
{
    clear();
    lastSearched_.clear();
}

// Checks typed characters against a picture mask, either its own or, where allowed, that of the
// searched field. Control characters, Ctrl combinations and text without a mask go straight to the
// base edit.
void TuxIncrementalSearch::keyPressEvent(QKeyEvent *e)
{
    const QString typed = e->text();
    if (typed.isEmpty() || typed.at(0).unicode() < 32 || (e->modifiers() & Qt::ControlModifier)) {
        TuxCustomMaskEdit::keyPressEvent(e);
        return;
    }
    QChar key = typed.at(0);
    QString mask = pictureMask_;
    bool autoFill = pictureAutoFill_;
    TDataSet *ds = link_->DataSet();
    if (mask.isEmpty() && pictureFromField_ && ds && ds->Active()) {
        bool fourth = true;
        uxPictureMaskOfField(ds, resolveSearchField(ds), true, mask, autoFill, fourth);
    }
    if (mask.isEmpty()) {
        TuxCustomMaskEdit::keyPressEvent(e);
        return;
    }
    // The mask works on a copy of the text and selection. Only a handled key writes it back; a
    // refused key beeps and leaves the edit as it was.
    TuxEditText st;
    st.text = text();
    st.selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    st.selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    const TuxPictureKeyResult r = uxPictureKey(mask, autoFill, maxLength(), st, key);
    switch (r.outcome) {
    case pkRefused:
        systembeep::beep();
        e->accept();
        return;
    case pkHandled:
        setText(st.text);
        setCursorPosition(st.selStart);
        e->accept();
        return;
    case pkPassOn:
        TuxCustomMaskEdit::keyPressEvent(e);
        return;
    }
}

// The search starts from the key's release, when the edit already holds the new text. Missing
// sources are reported to the user instead of being ignored.
void TuxIncrementalSearch::keyReleaseEvent(QKeyEvent *e)
{
    TuxCustomMaskEdit::keyReleaseEvent(e);
    if (text() == lastSearched_ || !uxIsEditKey(e))
        return;
    // With completion on, a search after deleting would put the deleted end back at once.
    if (showMatchText_ && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete))
        return;
    // Stopping and starting again makes the delay count from the last key, so a fast typist
    // triggers a single search at the end.
    timer_->stop();
    if (!link_->DataSource()) {
        MessageService::instance().show(QStringLiteral("DataSource not defined - object ") + objectName(), QString(),
                                        MessageService::IconWarning);
        return;
    }
    if (!link_->DataSet()) {
        MessageService::instance().show(QStringLiteral("Dataset not defined for DataSource"), QString(),
                                        MessageService::IconWarning);
        return;
    }
    if (searchDelay_ != 0)
        timer_->setInterval(searchDelay_);
    timer_->start();
}

// Picks the field to search: the one set, else the first of the dataset's index fields, else its
// first field. Index fields "City;Name" give "City"; a dataset without fields gives an empty name.
QString TuxIncrementalSearch::resolveSearchField(TDataSet *ds) const
{
    if (!searchField_.isEmpty())
        return searchField_;
    const QString indexNames = PublishedValue<QString>(ds, QStringLiteral("IndexFieldNames"));
    if (!indexNames.isEmpty())
        return indexNames.section(QLatin1Char(';'), 0, 0);
    return ds->FieldCount() > 0 ? ds->Fields(0)->FieldName() : QString();
}

// Moves the dataset to the first record that fits the text. An empty text goes to the first record
// without calling the handlers. A text that does not suit the field's type is not searched and
// counts as not found.
void TuxIncrementalSearch::DoSearch()
{
    TDataSet *ds = link_->DataSet();
    if (!ds || (!ds->Active() && !OnPerformCustomSearch)) {
        lastSearched_ = text();
        return;
    }
    const QString typed = text();
    if (typed.isEmpty()) {
        ds->First();
        lastSearched_ = typed;
        return;
    }
    // No index description is kept by the in-memory datasets: auto-detect ignores case.
    const bool caseSensitive = caseSensitivity_ == uxcsCaseSensitive;
    bool found = false;
    QString fieldName;
    if (OnPerformCustomSearch) {
        fieldName = !searchField_.isEmpty() ? searchField_ : (ds->FieldCount() ? ds->Fields(0)->FieldName() : QString());
        QString value = typed;
        // Cut to what the field can hold, so that the handler gets a value that can match: with
        // size 5, "ABCDEFG" is passed as "ABCDE".
        if (TField *f = ds->FindField(fieldName))
            if (f->DataType() == ftString && f->Size() > 0 && f->Size() < value.size())
                value = value.left(f->Size());
        OnPerformCustomSearch(this, ds, fieldName, value, false, found);
    } else {
        fieldName = resolveSearchField(ds);
        TField *f = ds->FindField(fieldName);
        if (f && uxIsValidFieldText(f, typed)) {
            TuxIntl *intl = uxDefaultIntl();
            if (!intl || intl->UseLocateMethodForSearch()) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                struct Restore {
                    ~Restore() { QApplication::restoreOverrideCursor(); }
                } restore;
                found = ds->Locate(fieldName, typed, loPartialKey | (caseSensitive ? 0u : unsigned(loCaseInsensitive)));
            } else {
                found = uxLocateFieldValue(ds, typed, fieldName,
                                           caseSensitivity_ == uxcsAutoDetect ? false : caseSensitive, uxmtStart);
            }
        }
    }
    // Runs before the text is completed, so the handler still finds the typed text in the edit.
    if (OnAfterSearch)
        OnAfterSearch(this, found);
    if (showMatchText_ && found) {
        if (TField *f = ds->FindField(fieldName)) {
            const QString full = f->Text();
            setText(full);
            // Selects the part the user did not type: for "Ne" completed to "New York" that is 6
            // characters from position 2, which the next key replaces.
            setSelection(int(typed.size()), int(full.size() - typed.size()));
        }
    }
    // The completed text is remembered, not the typed one, so the next key release does not take
    // the completion for new input.
    lastSearched_ = text();
}
