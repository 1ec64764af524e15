// The lookup combo and the list it drops down.
#include "controlsuite/uxdblookcombo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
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
#include "controlsuite/uxdblook_p.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"

using uxdblook::FlagScope;
using uxdblook::kDuplicateSource;

namespace {

// The open list of the program (at most one) and the filter that closes it on
// a press outside it and its combo.
class DropDownWatcher : public QObject {
public:
    // A function-local static, so every combo reports to the same watcher and it is built on first
    // use. That sharing is what lets one event filter serve all combos, on the rule that at most
    // one list is open at a time.
    static DropDownWatcher &instance()
    {
        static DropDownWatcher w;
        return w;
    }
    void opened(TuxDBCustomLookupCombo *combo)
    {
        combo_ = combo;
        if (!installed_ && qApp) {
            qApp->installEventFilter(this);
            installed_ = true;
        }
    }
    void closed(TuxDBCustomLookupCombo *combo)
    {
        // The test keeps a combo from ending the watch of another one: closed() also runs from
        // destructors and hide events, where the watched list may belong to a different combo.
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
    // Returns false on every path, so the press still reaches the widget under the pointer. The
    // filter merely decides whether an open list has to be closed as a consequence.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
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
        // List and combo live in different windows, so both rectangles are compared in global
        // coordinates. A press inside the combo, its button included, is left to the combo's own
        // handlers, which toggle the list themselves.
        const QRect listRect(grid->mapToGlobal(QPoint(0, 0)), grid->size());
        const QRect comboRect(combo_->mapToGlobal(QPoint(0, 0)), combo_->size());
        if (listRect.contains(global) || comboRect.contains(global))
            return false;
        // The close-up runs later through the event loop, never inside the press.
        QPointer<TuxDBCustomLookupCombo> target = combo_;
        // The combo may be destroyed before the queued call runs, hence the guarded pointer. The
        // list may also have closed meanwhile, which CancelMode checks again.
        QMetaObject::invokeMethod(
            target, [target] { if (target) target->CancelMode(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<TuxDBCustomLookupCombo> combo_;
    bool installed_ = false;
};

} // namespace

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

bool TuxPopupGrid::CanChangeValue()
{
    // The list is refused a change in one case: the combo is bound to a resolved field, the record
    // is not being edited, and the data source does not start an edit by itself.
    return !combo_->DataSource() || combo_->DataLink()->Editing() || !combo_->Field() ||
           combo_->DataSource()->AutoEdit();
}

void TuxPopupGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // The record goes into edit before the grid handles the press, so that the row picked by the
    // press can be committed to the field.
    combo_->EditDataField();
    TuxDBLookupList::MouseDown(button, shift, x, y);
}

void TuxPopupGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Read before the inherited handler runs, because that handler may end the selection and the
    // release would then no longer be recognised as a row choice.
    const bool wasSelecting = selecting_;
    TuxDBLookupList::MouseUp(button, shift, x, y);
    // Releasing the button after choosing a row closes the list.
    if (wasSelecting && button == Qt::LeftButton && isVisible())
        combo_->CloseDropDown(true);
}

void TuxPopupGrid::LinkActive(bool active)
{
    TuxDBLookupList::LinkActive(active);
    // While a custom search handler runs, customSearch_ is set. The handler may open the lookup
    // table itself, and refreshing the edit from here would then interfere with the search in
    // progress.
    if (active && !combo_->customSearch_) {
        if (!lookupFields_[0])
            ResolveLookupFields(false);
        // The edit shows the bound value again.
        combo_->DataChange();
    }
}

void TuxPopupGrid::wheelEvent(QWheelEvent *event)
{
    // The list is a window of its own, so the wheel over it comes here, not to
    // the combo that has the focus; scrolling it through the grid would move
    // the lookup table under an unmoved highlight and leave the value behind.
    combo_->wheelEvent(event);
}

void TuxPopupGrid::ListClick()
{
    // The inherited click comes first because CommitListChoice copies the list's display value
    // into the edit, so that value must already be the clicked row's.
    TuxDBLookupList::ListClick();
    combo_->CommitListChoice();
}

// ==================================================================== lookup combo

TuxDBCustomLookupCombo::TuxDBCustomLookupCombo(QWidget *parent) : TuxDBCustomCombo(parent)
{
    SetButtonStyle(cbsDownArrow);
    // The list casts its owner to this class by reference, which throws for any other kind of
    // widget. Creating it in this constructor's body is early enough, since the object already has
    // this type here.
    grid_ = new TuxPopupGrid(this);
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(200);
    // The timer fires from the event loop, where an exception has no caller to catch it, so the
    // search runs inside uxShowException.
    connect(searchTimer_, &QTimer::timeout, this, [this] { uxShowException([this] { SearchLookupTable(); }); });
    link_->OnUpdateData = [this] { LookupUpdateData(); };
    // When the bound dataset opens, the list's value is emptied first. Otherwise SetLookupValue,
    // reached through DataChange, could take the field's value for unchanged and return without
    // looking up its record.
    link_->OnActiveChange = [this] {
        if (link_->DataSource() && link_->Active() && grid_->DataLink()->Active() && !customSearch_) {
            grid_->SetListLookupValue(QString());
            DataChange();
        }
    };
    // The guard calls LookupCheckExit before the focus leaves. An exception from there, such as a
    // rejected field value, keeps the focus in the combo.
    FocusGuard::instance().watch(this, [this](QWidget *) { return LookupCheckExit(); });
    // The button acts on the press, not on the click (see ButtonMouseDown).
    disconnect(Button(), &QToolButton::clicked, this, nullptr);
    Button()->installEventFilter(this);
    resize(width(), 25);
}

TuxDBCustomLookupCombo::~TuxDBCustomLookupCombo()
{
    // The callbacks capture a bare this pointer, so each is taken off before the links go away.
    // Deregistering from the focus guard and the watcher serves the same end: neither may call
    // into a destroyed combo.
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

// In navigator mode a second data link follows the display field of the lookup table, so moving
// that table's record changes the edit's text. Detaching drops just the callback and keeps the
// link for the next attach, which makes the pair cheap enough for SearchLookupTable to use around
// each search.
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
    // With one dataset in both roles, looking up a value would move the very record being edited.
    // SetLookupValue repeats this test, because the datasets can also come to coincide after the
    // source was assigned.
    if (source && source->DataSet() && source->DataSet() == LookupTable())
        throw EInvalidOperation(kDuplicateSource);
    TuxDBCustomEdit::SetDataSource(source);
}

void TuxDBCustomLookupCombo::SetReadOnly(bool v)
{
    link_->SetReadOnly(v);
    // The edit's read-only state is derived from CanEditValue and not from v alone, as style, open
    // list and edit state count too. OpenDropDown derives it again once the list is shown.
    setReadOnly(!CanEditValue());
}

QString TuxDBCustomLookupCombo::GetDisplayValue() const
{
    // This is the key SearchLookupTable searches for: the typed text where typing is possible,
    // otherwise the stored lookup value.
    return IsTextEditable() ? text() : GetLookupValue();
}

bool TuxDBCustomLookupCombo::IsTextEditable() const
{
    // An open list makes even a list-style combo typable, because the typed characters then drive
    // the search. Several rules below therefore change their result when droppedDown_ changes.
    return IsDroppedDown() || Style() == csDropDown || autoDropDown_;
}

// Example: a bound csDropDownList combo without autoDropDown_ gives false while closed, even when
// its source edits automatically, and true once its list is open. A csDropDown combo gives true in
// both states, provided the record is in edit or the source starts an edit by itself.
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
    // Starting an edit can make the data link report a data change. Acting on it would put the old
    // field value over the text just typed and clear modified_.
    FlagScope suppress(suppressDataChange_);
    if (Field() && IsTextEditable())
        BeginEdit();
}

void TuxDBCustomLookupCombo::SetLookupValue(const QString &value)
{
    if (grid_->DataLink()->Active() && link_->Active() && link_->DataSet() == LookupTable())
        throw EInvalidOperation(kDuplicateSource);
    // An equal value still goes on in two cases: the text is empty although the value is not, or
    // the display field is the lookup field and the text differs from it. With value "12" already
    // stored and an empty edit, for example, the lookup runs and fills the text.
    if (!(value != GetLookupValue() || (text().isEmpty() && !value.isEmpty()) ||
          (grid_->DisplayIsLookupField() && text() != value)))
        return;
    // notInListProcessing_ is set while the close-up stores a value in the field. The list then
    // already holds the chosen value, so it is not searched again and just its display text is
    // copied.
    if (grid_->DataLink()->Active()) {
        if (!notInListProcessing_)
            grid_->SetListLookupValue(value);
        setText(grid_->DisplayValue());
        return;
    }
    if (LookupField().isEmpty() && !LookupTable()) {
        setText(value);
    } else if (LookupTable() && OnPerformCustomSearch) {
        // The first flag ignores data changes the handler causes. The second makes
        // FindLookupRecord and the list's LinkActive stand back, so the handler may open or move
        // the lookup table without starting another search.
        FlagScope s1(suppressDataChange_);
        FlagScope s2(customSearch_);
        bool found = false;
        OnPerformCustomSearch(this, LookupTable(), LookupField(), value, true, found);
        if (found && grid_->DisplayField())
            grid_->SetDisplayValueOnly(grid_->DisplayField()->Text());
    } else {
        setText(value);
    }
    // With the lookup table closed the value is still remembered, so a later write to the field
    // has the right value even though no record was looked up.
    grid_->SetLookupValueOnly(0, value);
}

void TuxDBCustomLookupCombo::RefreshLookupSearch()
{
    // SearchLookupTable skips a text equal to the last key, so the key is cleared to force the
    // search. An empty text equals the cleared key as well and is not searched.
    lastSearchKey_.clear();
    SearchLookupTable();
}

// Moves the lookup table to the record whose field holds the value and tells whether one was
// found; the caller then reads the record's fields. The ways are tried in order: several key
// fields, the current record, the custom search event, then the suite's own search or the table's
// Locate. With partial set, a value that begins the field's text is enough.
bool TuxDBCustomLookupCombo::FindLookupRecord(const QString &valueIn, const QString &fieldName, bool partial,
                                              bool caseSensitive, bool performLookup)
{
    if (customSearch_)
        return false;
    TDataSet *table = LookupTable();
    if (!table)
        return false;
    QString value = valueIn;
    if (fieldName.contains(QLatin1Char(';')) && !OnPerformCustomSearch)
        return FindByKeys(value, fieldName, caseSensitive);
    TField *field = table->Active() ? table->FindField(fieldName) : nullptr;
    bool found = false;
    // If the current record already holds exactly this text, the table stays where it is. With
    // several records of the same text, a fresh search could leave the one chosen for another.
    if (!fieldName.contains(QLatin1Char(';')) && field && !table->IsEmpty() && field->AsString() == value &&
        !value.isEmpty()) {
        found = true;
        grid_->InvalidateGrid();
    } else {
        // A string field cannot hold more than its size, so a longer key could not be found whole.
        // With size 5, "ABCDEFG" is searched as "ABCDE"; SearchLookupTable then sees that the
        // typed text is longer than the display text and withdraws the match.
        if (field && field->DataType() == ftString && field->Size() > 0 && text().size() > field->Size())
            value = value.left(field->Size());
        if (OnPerformCustomSearch) {
            // An empty value, or one the field's type cannot take, is refused before the handler
            // is called. The list is still repainted, as after any search that ends early.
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
            // Without settings, Locate is used. Calculated and lookup fields go through the
            // suite's own search in either case, and under the Locate setting that search ignores
            // case whatever the caller asked for.
            TuxIntl *intl = uxDefaultIntl();
            const bool useLocate = !intl || intl->UseLocateMethodForSearch();
            if (!useLocate) {
                found = uxLocateFieldValue(table, value, fieldName, caseSensitive, partial ? uxmtStart : uxmtExact);
            } else if (uxIsCalculatedOrLookup(field)) {
                found = uxLocateFieldValue(table, value, fieldName, false, partial ? uxmtStart : uxmtExact);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                // The destructor puts the cursor back on an exception from Locate too; the
                // override cursors form a stack, so a missed restore would leave the wait cursor
                // on.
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
    // Both sides are upper-cased, so "ann" passes against "Annex". The check also covers hits
    // reported by a custom search handler.
    if (found && f && !QLocale().toUpper(f->Text()).contains(QLocale().toUpper(value)))
        found = false;
    return found;
}

bool TuxDBCustomLookupCombo::FindByKeys(const QString &value, const QString &fieldNames, bool caseSensitive)
{
    // Several key fields: the record whose keys are all the value's (the
    // first key is the value, the others the second and third lookup values).
    TDataSet *table = LookupTable();
    if (!table || !table->Active() || value.isEmpty())
        return false;
    const QStringList names = fieldNames.split(QLatin1Char(';'));
    QStringList keys;
    QVariantList values;
    // The list keeps three lookup values at most, so further field names are not used. Names and
    // values are collected in step, since Locate pairs them by position.
    for (int i = 0; i < std::min<int>(3, int(names.size())); ++i) {
        TField *f = table->FindField(names.at(i).trimmed());
        if (!f)
            return false;
        // The first key is the value asked for, the others are those the list remembers, so
        // takeOtherKeys must have run for the current record. An empty further key is accepted,
        // while one its field cannot take ends the search.
        const QString v = i == 0 ? value : grid_->LookupValue(i);
        if (!uxIsValidFieldText(f, v) && !v.isEmpty())
            return false;
        keys << f->FieldName();
        values << v;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    return table->Locate(keys.join(QLatin1Char(';')), values, caseSensitive ? 0u : unsigned(loCaseInsensitive));
}

// Fills the second and third lookup values from the fields of the bound record that have the same
// names as the lookup fields. A key without a namesake keeps the value it had.
void TuxDBCustomLookupCombo::takeOtherKeys()
{
    TDataSet *ds = link_->DataSet();
    for (int i = 1; i < 3; ++i) {
        TField *lf = grid_->LookupFieldObject(i);
        if (lf && ds)
            if (TField *same = ds->FindField(lf->FieldName()))
                grid_->SetLookupValueOnly(i, same->Text());
    }
}

// Searches the lookup table for the current text and brings list, remembered values and match_ in
// line with the result. It runs from the timer, straight from key handling, and from the close-up
// when typed text still has to be judged. The bound field is not written here; that is left to the
// commit or the close-up.
void TuxDBCustomLookupCombo::SearchLookupTable()
{
    // A search that is about to run makes the pending one needless, so the timer is stopped even
    // when the method returns right afterwards.
    searchTimer_->stop();
    TDataSet *table = LookupTable();
    if (text() == lastSearchKey_ || !table || (!table->Active() && !OnPerformCustomSearch))
        return;
    // The navigator does not follow the records the search passes.
    attachNavigator(false);
    // A destructor does the reattaching because the method has several returns and the search may
    // throw. For a combo that is not in navigator mode the call leaves the navigator off.
    struct Reattach {
        TuxDBCustomLookupCombo *c;
        ~Reattach() { c->attachNavigator(true); }
    } reattach{this};
    if (!(seqSearchOptions_ & ssoBit(ssoEnabled)) || !grid_->DisplayField())
        return;
    // While typing with the list open or about to drop, the beginning of a text is enough. In a
    // closed combo the whole text must match, so a half-typed word does not pick a record.
    const bool partial = IsDroppedDown() || autoDrop_;
    match_ = FindLookupRecord(GetDisplayValue(), grid_->DisplayField()->FieldName(), partial,
                              seqSearchOptions_ & ssoBit(ssoCaseSensitive), false);
    // Here the typed text is itself the value and no record begins with it, so the remembered
    // value is emptied. match_ stays false, and the close-up decides what becomes of the text.
    if (partial && !match_ && grid_->DisplayIsLookupField()) {
        grid_->SetLookupValueOnly(0, QString());
        return;
    }
    typedText_ = text();
    const QString display = grid_->DisplayField()->Text();
    grid_->SetDisplayValueOnly(display);
    // A typed text longer than the record's text cannot stand for it. This catches keys that were
    // cut to the field size before the search.
    if (match_ && text().size() > display.size())
        match_ = false;
    // The values come from the record the table stands on, whether or not the search matched. What
    // tells the close-up if the typed text stands for that record is match_, not these values.
    for (int i = 0; i < 3; ++i) {
        TField *lf = grid_->LookupFieldObject(i);
        grid_->SetLookupValueOnly(i, lf ? lf->Text() : QString());
    }
    if (!IsDroppedDown())
        grid_->SetSelectedRow(-1);
    else
        grid_->SetSelectedRow(match_ ? grid_->DataLink()->ActiveRecord() : -1);
    // Completes the typed text to the record's. With "Sm" typed and "Smith" found, the edit shows
    // "Smith" with "ith" selected, so the next key replaces the completion. The key "~~~~" is set
    // after Backspace or Delete and blocks this, or the deleted characters would come straight
    // back.
    if (match_ && showMatchText_ && lastSearchKey_ != QStringLiteral("~~~~")) {
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        const QString kept = caret == 0 ? text() : text().left(caret);
        setText(display);
        SetModifiedState(true);
        modified_ = true;
        setSelection(int(kept.size()), int(display.size() - kept.size()));
        if (!IsDroppedDown())
            grid_->SetSelectedRow(0);
    }
    grid_->InvalidateGrid();
    // Taken after the completion, so the completed text is what counts as searched and the same
    // text is not searched twice.
    lastSearchKey_ = text();
}

void TuxDBCustomLookupCombo::DataChange()
{
    // Writes the combo makes itself come back as data changes. Reacting to them would overwrite
    // the text and values that are just being stored.
    if (suppressDataChange_ || closingUp_)
        return;
    TField *f = Field();
    if (!f) {
        // Without a field the edit is emptied, except with a custom search: there the text and
        // values belong to the handler's search and stay as they are.
        if (!OnPerformCustomSearch) {
            setText(QString());
            grid_->SetLookupValueOnly(0, QString());
            grid_->SetDisplayValueOnly(QString());
        }
        return;
    }
    // A counter and not a flag, so nested calls keep it above zero until the outermost one ends.
    // The small struct lowers it on exceptions as well.
    ++grid_->dataChangeCounter;
    struct Down {
        int &c;
        ~Down() { --c; }
    } down{grid_->dataChangeCounter};
    if (grid_->LookupFieldCount() > 1 && grid_->DataLink()->Active()) {
        // Several keys: the record is found by all of them, the others taken
        // from the same-named fields of this record first.
        takeOtherKeys();
        grid_->SetLookupValueOnly(0, f->Text());
        grid_->LocateCurrentValue(false);
        const QString shown = grid_->FoundFlag() && grid_->DisplayField() ? grid_->DisplayField()->Text() : QString();
        grid_->SetDisplayValueOnly(shown);
        setText(shown);
    } else {
        // With one key SetLookupValue does the work and returns early on an unchanged value.
        // Without a lookup table there is nothing to translate, and the field's own text is shown.
        SetLookupValue(f->Text());
        if (!grid_->DataLink()->Active() && !LookupTable())
            setText(f->Text());
        takeOtherKeys();
    }
    // Saved in browse state alone, so a change that arrives during an edit does not replace the
    // values Esc goes back to.
    if (link_->DataSource() && link_->DataSource()->State() == dsBrowse)
        saveValues();
    modified_ = false;
    if (hasFocus() && IsTextEditable())
        selectAll();
}

void TuxDBCustomLookupCombo::saveValues()
{
    savedText_ = text();
    savedValue_ = GetLookupValue();
}

void TuxDBCustomLookupCombo::LookupUpdateData()
{
    TField *f = Field();
    if (!f)
        return;
    // Typed text in a closed combo is settled first, by the not-in-list event or by restoring the
    // saved text. The lines below then write a value that belongs to the text shown. During a
    // close-up event this is skipped, because the text is being judged already.
    if (!closeUpEvent_ && !text().isEmpty() && !IsDroppedDown())
        CloseDropDown(true);
    if (!link_->Editing())
        return;
    FlagScope suppress(suppressDataChange_);
    // Where the display field is the lookup field, the text is the value and goes in through
    // SetText. Otherwise the remembered lookup value is written, never the description. Both
    // branches compare first, so an unchanged value is not assigned again.
    if (grid_->DisplayIsLookupField() || !grid_->DisplayField()) {
        if (f->Text() != text())
            f->SetText(text());
        if (GetLookupValue() != text() && !autoDrop_)
            grid_->SetListLookupValue(text());
    } else if (f->Text() != GetLookupValue()) {
        f->SetAsString(GetLookupValue());
    }
    // The further keys are written while a row is highlighted, since the lookup record is then the
    // chosen one. Each goes to the field of the same name in the bound record, if it has one.
    if (grid_->SelectedRow() >= 0)
        if (TDataSet *ds = link_->DataSet())
            for (int i = 1; i < 3; ++i)
                if (TField *lf = grid_->LookupFieldObject(i))
                    if (TField *same = ds->FindField(lf->FieldName()))
                        same->SetAsString(lf->AsString());
}

bool TuxDBCustomLookupCombo::LookupCheckExit()
{
    // The field is updated before OnExit, so the handler finds the new value stored. During a
    // close-up event the update is left out, because the value is not settled yet.
    if (!closeUpEvent_ && Field()) {
        try {
            link_->UpdateRecord();
        } catch (...) {
            selectAll();
            throw; // the focus guard shows it and keeps the focus here
        }
    }
    if (OnExit)
        OnExit(this);
    // Runs after the focus has moved, by which time the combo may be gone, for instance through
    // the exit handler; hence the guarded pointer.
    FocusGuard::instance().afterLeaving([combo = QPointer<TuxDBCustomLookupCombo>(this)] {
        if (combo) {
            combo->setCursorPosition(0);
            combo->SetFocused(false);
        }
    });
    return true;
}

void TuxDBCustomLookupCombo::ApplyDisplayValue(const QString &t)
{
    if (grid_->DisplayValue() != t && grid_->DataLink()->Active()) {
        grid_->SetListDisplayValue(t);
        setText(grid_->DisplayValue());
    }
}

void TuxDBCustomLookupCombo::restoreSaved()
{
    ApplyDisplayValue(savedText_);
    // The value is set back on its own, not trusted to the lookup by text. Two records may both
    // show "Smith" with values 12 and 40; finding the text could yield 12 although 40 was saved.
    grid_->SetLookupValueOnly(0, savedValue_);
    grid_->SetDisplayValueOnly(savedText_);
    if (text() != savedText_)
        setText(savedText_);
    if (hasFocus())
        selectAll();
}

void TuxDBCustomLookupCombo::OpenDropDown()
{
    // Pending text is stored first, so the list opens on the record of what the edit shows. Under
    // autoDrop_ the text is the first character of a value still being typed and must not be
    // written yet.
    if (grid_->DisplayIsLookupField() && !autoDrop_ && Field())
        link_->UpdateRecord();
    if (OnPerformCustomSearch) {
        if (Field())
            link_->UpdateRecord();
        saveValues();
    }
    // Called before the test for a lookup table, so a handler can still assign or prepare one.
    if (OnBeforeDropDown)
        OnBeforeDropDown(this);
    if (!LookupTable()) {
        MessageService::instance().show(QStringLiteral("No lookup table specified!"), QString(),
                                        MessageService::IconWarning);
        return;
    }
    if (dropDownGridOptions_.Color.isValid())
        grid_->SetColor(dropDownGridOptions_.Color);
    grid_->SetTitleLines(std::max(dropDownGridOptions_.TitleLines, 1));
    grid_->SetTitleAlignment(dropDownGridOptions_.TitleAlignment);
    if (IsDroppedDown() || width() <= 20)
        return;
    grid_->SetSelectedRow(-1);
    // With no columns chosen, the lookup field becomes the single one, as name, width and title
    // parted by tabs. A field Code of width 10 titled "Code no." gives "Code", tab, "10", tab,
    // "Code no.".
    if (Selected()->isEmpty() && grid_->LookupFieldObject(0)) {
        TField *lf = grid_->LookupFieldObject(0);
        Selected()->append(lf->FieldName() + u'\t' + QString::number(lf->DisplayWidth()) + u'\t' +
                           lf->DisplayLabel());
    }
    // When typing opens the list, the search has already placed the table on the record. Locating
    // the old value here would move it away again.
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
    // Placed before it is shown, so the list does not appear for a moment where it was last time.
    // The column widths and the row count are settled again once it is visible.
    PlaceDropDown();
    grid_->show();
    grid_->raise();
    droppedDown_ = true;
    grid_->InitColumnWidths();
    grid_->UpdateRowCount();
    grid_->UpdateScrollBar();
    if (grid_->LookupFieldObject(0) && grid_->FoundFlag())
        grid_->SetSelectedRow(grid_->DataLink()->ActiveRecord());
    // The text shown now counts as searched, so opening the list does not by itself lead to a
    // search.
    lastSearchKey_ = grid_->DisplayValue();
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // Must follow droppedDown_, because an open list is what lets a list-style combo be typed
    // into.
    setReadOnly(!CanEditValue());
    // After an automatic drop nothing is selected here, or the next key would replace the
    // character that opened the list. A completion selected from the caret onwards is kept for the
    // same reason.
    if (!autoDrop_ && IsTextEditable()) {
        if (!(showMatchText_ && hasSelectedText() && selectionStart() > 0))
            selectAll();
    }
    update();
    DropDownWatcher::instance().opened(this);
}

void TuxDBCustomLookupCombo::PlaceDropDown()
{
    if (width() <= 20)
        return;
    const int titleRows = grid_->TitleRows();
    const int rowLine = (Options() & loBit(loRowLines)) ? 1 : 0;
    const int rowH = grid_->DefaultRowHeight() + rowLine;
    int rows = dropDownRows_;
    bool vbar = true;
    // Without a fixed height the list shrinks to its records: with 8 rows allowed, 3 records give
    // 3 rows and no scroll bar, and none at all still gives one blank row. With 8 or more records
    // the height stays at 8 rows and the bar is shown.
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
    const int laidOut = 2 * grid_->frameWidth() + (titleRows ? grid_->RowHeights(0) + rowLine : 0) + rows * rowH + 1;
    // Two ways of counting lines and frames are compared and the larger one wins, so the last row
    // is not cut off.
    height = std::max(height, laidOut);
    const int natural = grid_->NaturalColumnsWidth(0);
    const int buttonW = ShowButton() ? Button()->width() : 0;
    // A set width wins over the columns' natural one. The limits below then apply: a combo 100
    // pixels wide never gets a list narrower than 96, and a wider list stops at the width of the
    // screen's work area.
    int w = dropDownWidth_ > 0 ? dropDownWidth_ : natural + grid_->ColCount() * grid_->GridLineWidth() + buttonW;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The list takes the width its columns need while the screen has it: it
    // moves away from the combo's edge rather than cutting its texts at the
    // screen's edge.
    w = std::max(width() - 4, std::min(work.width(), w));
    // For right alignment the list ends one pixel past the combo: at x 100 with width 80 and a
    // list of 120, left is 100 + 80 - 120 + 1 = 61.
    int left = dropDownAlignment_ == taLeftJustify ? origin.x() : origin.x() + width() - w + 1;
    // A horizontal scroll bar only when the columns but the last do not fit.
    const bool hbar = grid_->ColCount() > 1 && grid_->NaturalColumnsWidth(1) > w;
    grid_->SetScrollBars(hbar ? ssBoth : ssVertical);
    grid_->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (hbar && rows > 0)
        height += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The list overlaps the combo's lower border by one pixel; a borderless
    // combo has none to overlap, and its list starts right below it.
    int top = origin.y() + this->height() - 1 + (hasFrame() ? 0 : 1);
    // QRect's bottom() is the last row inside, hence the + 1. Take a work area 1040 high and a
    // framed combo at y 876, 25 high: a 200-pixel list would run from 900 to 1100, so it opens at
    // 876 - 200 + 1 = 677 and again overlaps the border by one pixel.
    if (top + height > work.bottom() + 1) {
        top = origin.y() - height + 1; // no room below: the list opens above the combo
        if (top < work.top())
            top = origin.y() + this->height() - 1;
    }
    // The left limit is applied last, so a list too wide for the work area keeps its left side
    // visible.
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
    // A row is committed when the search or a click has matched one. Otherwise the text is left
    // for CloseDropDown to judge.
    if (accept && IsDroppedDown() && match_)
        CommitListChoice();
    CloseDropDown(accept);
}

void TuxDBCustomLookupCombo::CloseDropDown(bool accept)
{
    // Hiding the list, writing the field and the event handlers can all lead back here, for
    // instance through a focus change, and the close-up must not run inside itself.
    if (closeUpGuard_)
        return;
    TField *display = grid_->DisplayField();
    // With the list already closed, this call just settles typed text, and accept plays no part.
    // LookupUpdateData and the loss of focus rely on that.
    if (!IsDroppedDown()) {
        if (!display)
            return;
        if (OnNotInList && text() != savedText_ && !closeUpEvent_) {
            if (!text().isEmpty())
                SearchLookupTable();
            if (!match_ || text().isEmpty()) {
                // The flag stays up while the handler runs. If the handler shows a dialog and the
                // focus leaves and returns, the exit check stores nothing and the focus-in does
                // not replace the saved values.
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
                // The saved text is back, so the combo again stands for a known record. A failed
                // match left over would make the next close-up treat that text as not in the list.
                match_ = true;
                restoreSaved();
            } else {
                setText(grid_->DisplayValue());
            }
        }
        return;
    }

    FlagScope guard(closeUpGuard_);
    struct OnThrow {
        TuxDBCustomLookupCombo *c;
        bool done = false;
        // An exception from a handler or a field write ends here: the list is hidden, the flags
        // are lowered and the watcher is released, so the combo remains usable. The regular ways
        // out set done first.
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
    // Kept apart because match_ is set to true below, while later branches still need to know
    // whether the typed text had found a record.
    const bool wasMatched = match_;
    bool changed = false;
    bool notInListRan = false;
    const bool editable = link_->Editing() || !bound();
    if (accept && !match_ && editable) {
        // The list goes away before the not-in-list event, so a dialog shown by the handler is not
        // covered by this top-level window.
        hideList();
        match_ = true;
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
                // The handler accepted a text that is a description and not a value, for example
                // after adding a record for it. The value is taken from the record the lookup
                // table now stands on.
                grid_->SetLookupValueOnly(0, grid_->LookupFieldObject(0)->Text());
            }
        } else if (Style() == csDropDown && !grid_->DisplayIsLookupField() && text() != savedText_) {
            restoreSaved();
        }
    }
    if (accept && editable) {
        if (!bound()) {
            // An unbound combo has no field to compare with, so the change is measured against the
            // saved value. An unmatched text either clears the value, where that is allowed, or
            // gives way to the saved one, unless the not-in-list handler has already decided.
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
            if (Field()->Text() != GetLookupValue())
                changed = true;
            if (changed) {
                // While set, SetLookupValue does not search the list again if storing the field
                // leads there. Together with the suppressed data change, this keeps the chosen row
                // and text in place during the write.
                FlagScope nil(notInListProcessing_);
                if (Style() == csDropDownList && !wasMatched && !grid_->DisplayIsLookupField())
                    setText(grid_->DisplayValue());
                try {
                    FlagScope s(suppressDataChange_);
                    Field()->SetAsString(GetLookupValue());
                } catch (...) {
                    // If the field refuses the value while the combo still has the focus, the
                    // typed text stays for correction. Once the focus is gone the saved values
                    // come back. The exception travels on in both cases.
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
    // The list is hidden and the new values are saved before the event, so OnCloseUp finds a
    // closed combo, and a later Esc returns to the value just accepted.
    hideList();
    if (changed)
        saveValues();
    modified_ = changed;
    if (OnCloseUp)
        OnCloseUp(this, LookupTable(), link_->DataSet(), changed);
    onThrow.done = true;
    DropDownWatcher::instance().closed(this);
}

void TuxDBCustomLookupCombo::AcceptListRow()
{
    // A pending search means the highlighted row still belongs to an earlier text. The search is
    // done at once and its match_ decides, instead of taking the outdated row.
    if (searchTimer_->isActive()) {
        searchTimer_->stop();
        SearchLookupTable();
        return;
    }
    if (!IsDroppedDown() || grid_->SelectedRow() >= 0) {
        if (grid_->DisplayField() && grid_->DataLink()->Active()) {
            // The selected row (it may have scrolled away from the current one) is taken.
            TDataLink *link = grid_->DataLink();
            // Row numbers are relative to the link's buffer: with row 5 selected and record 2
            // active, the table moves by 3, and the current record is then the one highlighted.
            if (IsDroppedDown() && link->ActiveRecord() >= 0 && grid_->SelectedRow() != link->ActiveRecord())
                link->MoveBy(grid_->SelectedRow() - link->ActiveRecord());
            grid_->TakeCurrentRecord();
        }
    }
}

// Carries the list's choice into the edit and marks the field as changed; the field itself is
// written later, by CloseDropDown or LookupUpdateData. Callers make sure that the list holds the
// wanted row, since match_ is set without a test.
void TuxDBCustomLookupCombo::CommitListChoice()
{
    match_ = true;
    if (bound() && Field() && !link_->Editing() && !modified_) {
        if (!link_->Edit())
            return;
    } else if (bound() && Field()) {
        EditDataField();
    }
    // If the record could not be put into edit, text and state stay as they are, so the edit does
    // not show a value the field will not get.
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

bool TuxDBCustomLookupCombo::OutsidePressWatchInstalled()
{
    return DropDownWatcher::instance().installed();
}

void TuxDBCustomLookupCombo::CancelMode()
{
    if (!IsDroppedDown())
        return;
    // Same order as for Tab: take the highlighted row, commit it if it matched, then close.
    // Closing first would judge the old value.
    uxShowException([this] {
        // A typed text that matched nothing is judged by the close-up (not in list).
        if (modified_ && !match_) {
            EditDataField();
            if (link_->Editing())
                link_->Modified();
        }
        AcceptListRow();
        if (match_)
            CommitListChoice();
        CloseDropDown(true);
    });
}

bool TuxDBCustomLookupCombo::eventFilter(QObject *watched, QEvent *e)
{
    // While buttonReentry_ is set, the event was sent on purpose by this class and has to reach
    // the button. Without this test the filter would catch its own events again.
    if (watched != Button() || buttonReentry_)
        return TuxDBCustomCombo::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::Paint:
        if (!disableThemes_)
            return false; // the button's own (styled) look
        paintButton();
        return true;
    // The second of two quick presses arrives as a double click. Handling both alike makes each
    // press toggle the list.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton || !Button()->isEnabled())
            return false;
        uxShowException([&] { ButtonMouseDown(me); });
        return true;
    }
    case QEvent::MouseMove:
        return buttonMouseMove(static_cast<QMouseEvent *>(e));
    case QEvent::MouseButtonRelease:
        if (buttonForwarding_) {
            buttonForwarding_ = false;
            uxShowException([&] { forwardToList(QEvent::MouseButtonRelease, static_cast<QMouseEvent *>(e)); });
            return true;
        }
        return false; // the button's release: its look only (its click is not connected)
    default:
        return false;
    }
}

void TuxDBCustomLookupCombo::ButtonMouseDown(QMouseEvent *event)
{
    // Read before the focus is taken, because gaining the focus may open the list. Without it, the
    // press that opened the list would close it at once.
    const bool wasOpen = IsDroppedDown();
    if (!wasOpen && !hasFocus()) {
        if (focusPolicy() != Qt::NoFocus && isEnabled())
            setFocus(Qt::MouseFocusReason);
        // A failed exit check elsewhere keeps the focus there: nothing opens.
        if (!hasFocus() && !(window() && window()->focusWidget() == this))
            return;
    }
    {
        // The filter consumes the original press, so the button gets it from here in order to look
        // pressed.
        FlagScope reentry(buttonReentry_);
        QCoreApplication::sendEvent(Button(), event); // the button's sunken look
    }
    Button()->update();
    if (!wasOpen && IsDroppedDown())
        return; // taking the focus opened it already
    if (wasOpen) {
        if (match_)
            CommitListChoice();
        CloseDropDown(true);
    } else {
        OpenDropDown();
    }
}

bool TuxDBCustomLookupCombo::buttonMouseMove(QMouseEvent *e)
{
    // Lets the user press the button, drag into the list and release on a row in one movement.
    // Once the pointer has entered the list, moves and the release go there, although Qt keeps
    // sending them to the button.
    if (buttonForwarding_) {
        uxShowException([&] { forwardToList(QEvent::MouseMove, e); });
        return true;
    }
    if (!(e->buttons() & Qt::LeftButton) || !IsDroppedDown())
        return false;
    QWidget *viewport = grid_->viewport();
    const QPoint global = e->globalPosition().toPoint();
    if (!viewport->rect().contains(viewport->mapFromGlobal(global)))
        return false;
    // The button lets go (no click) and the list is pressed where the pointer is.
    {
        FlagScope reentry(buttonReentry_);
        // A release outside the button's area raises it without counting as a click.
        const QPointF outside(-1, -1);
        QMouseEvent up(QEvent::MouseButtonRelease, outside, Button()->mapToGlobal(outside), Qt::LeftButton,
                       Qt::NoButton, e->modifiers());
        QCoreApplication::sendEvent(Button(), &up);
    }
    buttonForwarding_ = true;
    uxShowException([&] { forwardToList(QEvent::MouseButtonPress, e); });
    return true;
}

// Follows Qt's convention for mouse events: a move names no button of its own but reports the left
// one as held, and a release names the left button with none held any more. Positions are
// converted to the list's viewport.
void TuxDBCustomLookupCombo::forwardToList(QEvent::Type type, QMouseEvent *e)
{
    QWidget *viewport = grid_->viewport();
    const QPointF global = e->globalPosition();
    const QPointF local = viewport->mapFromGlobal(global);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent copy(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                     e->modifiers());
    QCoreApplication::sendEvent(viewport, &copy);
}

void TuxDBCustomLookupCombo::startSearchTimer()
{
    if (searchDelay_ > 0)
        searchTimer_->setInterval(searchDelay_);
    // A running timer is not restarted, so the delay counts from the first key. At 200 ms, keys at
    // 0 and 100 ms are searched together at 200, and steady typing cannot put the search off for
    // ever.
    if (!searchTimer_->isActive())
        searchTimer_->start();
}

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
                // F4 on an open list moves no row and just brings the edit to the list's text. For
                // the other keys Alt is stripped, so that Alt+Down moves a row like Down.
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
        }
        if (!GridParent())
            return dropped || TuxDBCustomEdit::HandleKeyDown(e);
        // In a grid the grid takes the focus; under dgEnterToTab (or in an
        // inspector) it also takes the key and moves on as Tab does.
        auto *grid = qobject_cast<TuxCustomDBGrid *>(parentWidget());
        if (uxParentIsInspector(this) || (grid && grid->HasKeyOption(dgEnterToTab)))
            KeyToGrid(e);
        else if (!dropped && parentWidget()->isVisible())
            parentWidget()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Escape) {
        const bool inGrid = GridParent();
        if (dropped)
            CloseDropDown(false);
        else if (!modified_ && inGrid)
            return TuxDBCustomEdit::HandleKeyDown(e);
        // The saved values come back first, and then the link is reset with data changes ignored,
        // so the reset does not refill the edit. SetLookupValue next brings the list to the saved
        // value too. An unchanged combo in a grid never gets here: its Esc goes to the inherited
        // handler.
        restoreSaved();
        if (Field()) {
            FlagScope s(suppressDataChange_);
            link_->Reset();
        }
        SetLookupValue(savedValue_);
        grid_->SetLookupValueOnly(0, savedValue_);
        modified_ = false;
        selectAll();
        // The text cannot be typed (a list-style combo), or the combo is a
        // grid's: the parent control takes the focus.
        if (bound() && (inGrid || !IsTextEditable()) && parentWidget() && parentWidget()->isVisible())
            parentWidget()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !dropped && Style() == csDropDownList &&
        !allowClearKey_)
        return true;
    // Clearing requires the whole text to be selected; a part of it is deleted as ordinary
    // editing. The value is emptied along with the text, so the field is cleared too and does not
    // keep the old key.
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
    // A closed list-style combo has no caret to move. These keys are consumed on a form, while in
    // a grid they go to the inherited handler.
    if (!dropped && !IsTextEditable() &&
        (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right))
        return GridParent() ? TuxDBCustomEdit::HandleKeyDown(e) : true;
    if (!dropped)
        return TuxDBCustomEdit::HandleKeyDown(e);
    return false;
}

bool TuxDBCustomLookupCombo::PasteAllowed() const
{
    if (!IsTextEditable() || link_->ReadOnly() || (autoDropDown_ && !IsDroppedDown()))
        return false;
    if (bound() && Field())
        return link_->Editing() || (link_->DataSource()->AutoEdit() && link_->CanModify());
    return true;
}

bool TuxDBCustomLookupCombo::CutAllowed() const
{
    if (!IsTextEditable() || link_->ReadOnly())
        return false;
    if (autoDropDown_ && Style() == csDropDownList && !allowClearKey_)
        return false;
    if (bound() && Field())
        return link_->Editing() || (link_->DataSource()->AutoEdit() && link_->CanModify());
    return true;
}

bool TuxDBCustomLookupCombo::PasteText()
{
    // The edit starts first because CanEditValue depends on the record being in edit or able to
    // enter it.
    if (IsTextEditable())
        EditDataField();
    if (!CanEditValue() || (autoDropDown_ && !IsDroppedDown()))
        return false;
    const QString before = text();
    const bool ro = isReadOnly();
    // QLineEdit does not paste while read-only, and that state can still date from before the edit
    // began. It is lifted for this one call and then put back.
    setReadOnly(false);
    paste();
    setReadOnly(ro);
    if (text() == before)
        return false;
    modified_ = true;
    if (Field())
        link_->Modified();
    // Pasted text brings no typed character, so the search is started here instead of by the key
    // handling.
    if (IsDroppedDown() && (seqSearchOptions_ & ssoBit(ssoEnabled)))
        RefreshLookupSearch();
    return true;
}

bool TuxDBCustomLookupCombo::CutText()
{
    if (IsTextEditable())
        EditDataField();
    if (!CanEditValue() || (autoDropDown_ && Style() == csDropDownList && !allowClearKey_) || !hasSelectedText())
        return false;
    const bool ro = isReadOnly();
    setReadOnly(false);
    cut();
    setReadOnly(ro);
    modified_ = true;
    if (Field())
        link_->Modified();
    return true;
}

void TuxDBCustomLookupCombo::contextMenuEvent(QContextMenuEvent *e)
{
    if (EditingBlocked() && !IsDroppedDown())
        return;
    // The caller owns the menu Qt creates, so the pointer deletes it when the method ends.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Cut and paste follow the combo's rules, not only the edit's read-only state.
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            // Removes the edit's own handler from the action. Otherwise choosing it would paste
            // twice, once past the combo's rules.
            a->disconnect();
            const QClipboard *cb = QGuiApplication::clipboard();
            a->setEnabled(PasteAllowed() && cb && !cb->text().isEmpty());
            connect(a, &QAction::triggered, this, [this] { uxShowException([this] { PasteText(); }); });
        } else if (a->objectName() == QLatin1String("edit-cut")) {
            a->disconnect();
            a->setEnabled(CutAllowed() && hasSelectedText());
            connect(a, &QAction::triggered, this, [this] { uxShowException([this] { CutText(); }); });
        }
    }
    menu->exec(e->globalPos());
    e->accept();
}

void TuxDBCustomLookupCombo::keyPressEvent(QKeyEvent *e)
{
    // A borderless combo on a form leaves Enter, and Esc while nothing was
    // changed, to its window (a dialog's default and cancel buttons); so does
    // a closed list-style combo bound to nothing. A bound list-style combo
    // takes its Esc and hands the focus to its parent, as inside grids.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escLivre = e->key() == Qt::Key_Escape && !modified_;
    if ((!hasFrame() || (Style() == csDropDownList && !bound())) && !IsDroppedDown() && !GridParent() &&
        ((enter && !hasFrame()) || escLivre) && !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        e->ignore();
        return;
    }
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)) {
        const bool paste = e->matches(QKeySequence::Paste);
        uxShowException([&] { paste ? PasteText() : CutText(); });
        e->accept();
        return;
    }
    uxShowException([&] {
        const int key = e->key();
        const bool backOrDelete = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        if (showMatchText_ && backOrDelete) {
            // Marks the next search as one after a deletion, so that SearchLookupTable does not
            // complete the text again.
            if (IsDroppedDown())
                lastSearchKey_ = QStringLiteral("~~~~");
        } else if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) {
            lastSearchKey_.clear();
        }
        const bool wasDropped = IsDroppedDown();
        const QString before = text();
        // Raised before the key is handled, so whatever the edit triggers already knows that the
        // list is about to drop. The struct below lowers it on all ways out.
        if (autoDropDown_ && !wasDropped && uxIsEditKey(e))
            autoDrop_ = true;
        struct Clear {
            bool &f;
            ~Clear() { f = false; }
        } clear{autoDrop_};
        TuxDBCustomEdit::keyPressEvent(e);
        if (!(seqSearchOptions_ & ssoBit(ssoEnabled)))
            return;
        const QString t = text();
        const bool differs = t != lastSearchKey_ || lastSearchKey_.size() == 1;
        const QString typedChar = e->text();
        const bool printableChar = !typedChar.isEmpty() && typedChar.at(0).unicode() >= 32 &&
                                   !(e->modifiers() & Qt::ControlModifier);
        if (PictureInUse() && printableChar && t != before && (wasDropped || showMatchText_) && IsTextEditable()) {
            // A character the picture took is searched at once, from the end of the text.
            setCursorPosition(int(t.size()));
            searchTimer_->stop();
            FlagScope partial(autoDrop_);
            SearchLookupTable();
            return;
        }
        if (wasDropped && IsDroppedDown()) {
            const QString typed = e->text();
            const bool printable = !typed.isEmpty() && typed.at(0).unicode() >= 32 && t != before;
            if ((differs && printable) || (key == Qt::Key_Backspace && (Options() & loBit(loSearchOnBackspace))))
                startSearchTimer();
            else if (allowClearKey_ && backOrDelete && t.isEmpty()) {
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
            autoDrop_ = true;
            // The search comes first, so the list opens on the record found. OpenDropDown sees
            // autoDrop_ and neither locates the old value nor selects the typed character.
            SearchLookupTable();
            OpenDropDown();
            autoDrop_ = false;
            if (Field())
                link_->Modified();
        } else if (showMatchText_ && Style() == csDropDown && !backOrDelete) {
            // No list opens here; the flag is raised because it makes the search accept the
            // beginning of a text, which the completion needs.
            autoDrop_ = true;
            SearchLookupTable();
            autoDrop_ = false;
        }
    });
}

bool TuxDBCustomLookupCombo::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // QWidget turns Tab into a focus change inside event(), before keyPressEvent would see it,
        // so the row has to be accepted here.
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
    // Coming back from a dialog shown by a close-up handler is not a new visit to the combo. The
    // saved values from before the typing have to survive it, as refusing the text restores them.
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
        // A platform that activates the list's window: the combo's window
        // takes it back at once, the combo as its focus, so that the keys
        // typed meanwhile are the combo's once the window has the keyboard.
        // (The list's window is active by now: the combo becomes its
        // window's focus and takes no focus-in of its own here.)
        window()->activateWindow();
        setFocus(Qt::OtherFocusReason);
        TuxDBCustomCombo::focusOutEvent(e);
        return;
    }
    uxShowException([this] {
        if (IsDroppedDown() && modified_ && !allowClearKey_ && text().isEmpty())
            AcceptListRow();
        if (IsDroppedDown()) {
            AcceptListRow();
            if (match_)
                CommitListChoice();
        }
        // Also called with the list closed, where it settles typed text that names no record. The
        // exit handling of the base class follows afterwards.
        CloseDropDown(true);
    });
    TuxDBCustomCombo::focusOutEvent(e);
}

void TuxDBCustomLookupCombo::wheelEvent(QWheelEvent *e)
{
    // A closed combo passes the wheel on, so scrolling a form does not change the value under the
    // pointer. With an open list each wheel event counts as one Up or Down key: a delta of -120
    // moves one row down.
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
    // Qt reports a move relative to the parent here, not one of the whole window. The list
    // therefore also gets its place again when the combo is painted.
    if (IsDroppedDown())
        PlaceDropDown();
}

void TuxDBCustomLookupCombo::hideEvent(QHideEvent *e)
{
    // A combo that goes away (a grid hides its cell control) takes its list along.
    if (IsDroppedDown()) {
        // Hidden directly and not through CloseDropDown, so nothing is written and no close-up
        // event is raised for a combo that is disappearing.
        grid_->hide();
        droppedDown_ = false;
        DropDownWatcher::instance().closed(this);
    }
    TuxDBCustomCombo::hideEvent(e);
}

QString TuxDBCustomLookupCombo::PaintedCellText()
{
    TField *f = Field();
    if (!f)
        return text();
    // In these cases the field's own text is what belongs in the cell, and the lookup table need
    // not be consulted.
    if (grid_->DisplayIsLookupField() || f->IsNull() || uxIsCalculatedOrLookup(f) || !grid_->DisplayField())
        return f->DisplayText();
    // The lookup record has to follow the row being painted. A value without a record gives an
    // empty text, not that of the record last found.
    grid_->ResyncLookupRecord();
    return grid_->FoundFlag() ? grid_->DisplayField()->Text() : QString();
}

// Translates a value into its display text and reports whether it could; display is left untouched
// on false. False comes for an empty value, a closed lookup table, unresolved fields, or no
// matching record.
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
    // The other keys from the same-named fields of the row being shown.
    QString keys = key->FieldName();
    QVariantList values{value};
    if (TDataSet *ds = link_->DataSet())
        for (int i = 1; i < 3; ++i)
            if (TField *lf = grid_->LookupFieldObject(i))
                if (TField *same = ds->FindField(lf->FieldName())) {
                    keys += u';' + lf->FieldName();
                    values << same->Text();
                }
    const QVariant v = values.size() > 1 ? table->Lookup(keys, values, shown->FieldName())
                                         : table->Lookup(key->FieldName(), value, shown->FieldName());
    if (!v.isValid())
        return false;
    display = v.toString();
    return true;
}

void TuxDBCustomLookupCombo::SetDisableThemes(bool v)
{
    disableThemes_ = v;
    Button()->update();
}

Qt::Alignment TuxDBCustomLookupCombo::DisplayAlignment() const
{
    if (uxParentIsInspector(this))
        return Qt::AlignLeft;
    TField *shown = grid_->DisplayField();
    return shown && shown->IsNumeric() ? Qt::AlignRight : Qt::AlignLeft;
}

// The edit paints itself where a caret may be needed. The combo takes over for text that cannot be
// typed, for unfocused text that is right-aligned or has a custom frame, and inside a focused
// suite grid.
bool TuxDBCustomLookupCombo::PaintsOwnText() const
{
    const bool focused = hasFocus();
    if (!IsTextEditable())
        return true;
    if (!focused && (DisplayAlignment() != Qt::AlignLeft || Frame()->IsFrameEffective()))
        return true;
    auto *grid = qobject_cast<TuxCustomDBGrid *>(parentWidget());
    return grid && uxInheritsFromClassName(static_cast<const QObject *>(grid), QStringLiteral("TuxDBGrid")) && grid->hasFocus();
}

void TuxDBCustomLookupCombo::paintButton()
{
    auto *b = Button();
    QPainter p(b);
    const QRect r = b->rect();
    const bool focused = hasFocus();
    const bool inGrid = uxInheritsFromClassName(parentWidget(), QStringLiteral("TuxDBGrid"));
    const bool hot = b->IsHot();
    const bool down = b->IsPressed() || b->Down();
    const bool flat = ButtonEffects()->Flat() || ButtonEffects()->Transparent();
    const bool transparent = ButtonEffects()->Transparent();
    const QPixmap glyph = b->Glyph();
    // Decides between the drawn arrow or dots and the button's own picture. A picture gives way to
    // the drawn sign while the button is hot, the combo has the focus or it sits in a suite grid,
    // except for a transparent arrow button.
    const bool comboFace = (glyph.isNull() || hot || focused || inGrid) &&
                           !(transparent && ButtonStyle() == cbsDownArrow);
    const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
    const QColor ink = isEnabled() ? palette().color(QPalette::ButtonText)
                                   : palette().color(QPalette::Disabled, QPalette::ButtonText);
    const bool face = comboFace || !flat;
    if (face && !(transparent && !comboFace))
        p.fillRect(r, palette().button());
    if (comboFace && ButtonStyle() != cbsCustom) {
        if (ButtonStyle() == cbsEllipsis) {
            // Three squares that grow with the button: at width 16 the side is 2 and the middle
            // starts at 7, so they stand at 3, 7 and 11.
            const int side = std::max(1, r.width() / 8);
            const int top = r.height() / 2 - 1;
            const int mid = r.width() / 2 - 1;
            for (int dx : {-2 * side, 0, 2 * side})
                p.fillRect(QRect(QPoint(mid + dx, top) + shift, QSize(side, side)), ink);
        } else {
            const int cx = (r.width() - 1) / 2 + shift.x();
            const int cy = (r.height() - 4) / 2 + shift.y();
            p.setPen(ink);
            // Lines of 7, 5, 3 and 1 pixels, each moved in by one on both sides, form the downward
            // triangle.
            for (int row = 0; row < 4; ++row)
                p.drawLine(cx - 3 + row, cy + row, cx + 3 - row, cy + row);
        }
    } else if (!glyph.isNull()) {
        const QPixmap img = b->StateImage(!isEnabled() ? 1 : (down ? 2 : 0));
        // The size is taken in logical pixels, so the picture is centred correctly on
        // high-resolution screens too.
        const QSize s = img.deviceIndependentSize().toSize();
        p.drawPixmap(QPoint((r.width() - s.width() + 1) / 2, (r.height() - s.height() + 1) / 2) + shift, img);
    }
    if (hot || !ButtonEffects()->Flat() || focused || inGrid)
        uxDrawEdge(p, r, efAllBorders, down ? efsFrameSunken : efsFrameRaised, b);
}

void TuxDBCustomLookupCombo::paintEvent(QPaintEvent *e)
{
    if (!PaintsOwnText()) {
        if (IsDroppedDown())
            PlaceDropDown();
        TuxDBCustomCombo::paintEvent(e);
        return;
    }
    QPainter p(this);
    const bool focused = hasFocus();
    const TuxEditFrame *fr = Frame();
    const bool frameOn = fr->IsFrameEffective();
    const bool transparent = fr->IsTransparentEffective() && !focused;
    auto *grid = qobject_cast<TuxCustomDBGrid *>(parentWidget());
    const bool inSuiteGrid = grid && uxInheritsFromClassName(static_cast<const QObject *>(grid), QStringLiteral("TuxDBGrid"));
    const bool gridFocused = inSuiteGrid && grid->hasFocus();
    QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    QColor textColor = palette().color(group, QPalette::Text);
    if (grid && isEnabled())
        textColor = grid->palette().color(QPalette::Text);

    // Border and background.
    QRect area = rect();
    if (hasFrame()) {
        if (inSuiteGrid) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawRect(area.adjusted(0, 0, -1, -1));
        } else {
            QStyleOptionFrame opt;
            initStyleOption(&opt);
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
        }
        area.adjust(1, 1, -1, -1);
    }
    if (!transparent) {
        if (fr->Enabled() && !focused && fr->NonFocusColor().isValid())
            p.fillRect(rect().adjusted(hasFrame() ? 2 : 0, hasFrame() ? 2 : 0, hasFrame() ? -2 : 0,
                                       hasFrame() ? -2 : 0),
                       fr->NonFocusColor());
        else if (!hasFrame())
            p.fillRect(area, palette().color(group, QPalette::Base));
    }
    if (hasFrame())
        area.adjust(1, 1, -1, -1);
    if (ShowButton())
        area.setRight(Button()->x() - 1);

    // Highlight: a focused list-style combo, or the cell of a focused grid.
    const bool highlight = ((Style() == csDropDownList && focused) || gridFocused) && !IsDroppedDown();
    if (highlight) {
        p.fillRect(area, palette().color(QPalette::Highlight));
        textColor = palette().color(QPalette::HighlightedText);
    }
    if (!focused && fr->Enabled()) {
        if (transparent && fr->NonFocusTransparentFontColor().isValid())
            textColor = fr->NonFocusTransparentFontColor();
        else if (!transparent && fr->NonFocusFontColor().isValid())
            textColor = fr->NonFocusFontColor();
    }

    // Where the text goes.
    int left;
    if (grid)
        left = 2;
    else if (frameOn) {
        int x = 0, y = 0;
        fr->GetTextOffsets(x, y, focused);
        left = x;
    } else
        left = 2;
    const QString shown = text();
    const QFontMetrics fm(font());
    const int width = fm.horizontalAdvance(shown);
    const Qt::Alignment a = DisplayAlignment();
    const QRect textArea = rect().adjusted(0, 0, 0, 0);
    if (a & Qt::AlignRight) {
        // Leaves two pixels after the text. With the area from 2 to 99 and a text 30 wide, this
        // gives 66, and adding the area's left below makes 68, so the text ends before 98. A
        // visible button moves it one pixel further right, unless the frame is transparent.
        left = area.right() + 1 - width - 2 - area.left();
        if (ShowButton() && !(frameOn && fr->Transparent()))
            left += 1;
        if (frameOn)
            left -= fr->NonFocusTextOffsetX();
        left += area.left();
    } else if (a & Qt::AlignHCenter) {
        left = (area.left() + area.right() + 1 - width) / 2;
    } else {
        left += rect().left();
    }
    Q_UNUSED(textArea);
    p.save();
    p.setClipRect(area);
    p.setPen(textColor);
    p.setFont(font());
    const QRect line(left - 1, area.top(), std::max(width + 2, 1), area.height());
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    p.restore();
    if (highlight) {
        QStyleOptionFocusRect fo;
        fo.initFrom(this);
        fo.rect = area;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
    }
    // Drawn last, so neither the background nor the highlight covers the frame.
    if (frameOn)
        DrawFrame(p);
}

