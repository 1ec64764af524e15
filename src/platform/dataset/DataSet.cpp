/*
 * Implements what datasets have in common: field set-up, cursor movement, editing, searching,
 * filtering and notification, over Internal... methods that supply and store the rows. Values live
 * in buffers indexed by field number, data fields first and calculated and lookup fields after
 * them; active_ names the buffer that field reads use, and it is switched temporarily to
 * calculate, filter or read another row. Movement goes through DoScroll, which first settles a
 * pending edit and then reloads the current row. Edit, Insert and Append fill the buffer, and Post
 * passes its data part to InternalPost. Data sources learn of changes through DataEvent.
 */
#include "platform/dataset/DataSet.h"

#include "platform/dataset/DataSource.h"

#include <QPartialOrdering>
#include <algorithm>

namespace {

bool isText(const TField *f) { return f->DataType() == ftString || f->DataType() == ftMemo; }

// Returns -1, 0 or 1, and 2 when the two values have no order between them. The search tests only
// for 0, so such values count as different.
int compareStored(const QVariant &a, const QVariant &b)
{
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    if (o == QPartialOrdering::Equivalent)
        return 0;
    return 2;
}

} // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet()
{
    // The loop walks a copy, so the list may change while the sources detach themselves.
    const auto sources = sources_;
    for (TDataSource *s : sources)
        s->SetDataSet(nullptr);
}

// Built once, on the first call, and chained to the parent class's table. Writes go through the
// setters, so a published Filter gets the same syntax check as a call to SetFilter.
const TPropertyTable &TDataSet::ClassTable()
{
    static const TPropertyTable table = [] {
        TPropertyTable t(QStringLiteral("TDataSet"), &TPublishedObject::ClassTable());
        t.Add<TDataSet, bool>(QStringLiteral("Active"), [](const TDataSet &d) { return d.Active(); },
                              [](TDataSet &d, const bool &v) { d.SetActive(v); });
        t.Add<TDataSet, QString>(QStringLiteral("Filter"), [](const TDataSet &d) { return d.Filter(); },
                                 [](TDataSet &d, const QString &v) { d.SetFilter(v); });
        t.Add<TDataSet, bool>(QStringLiteral("Filtered"), [](const TDataSet &d) { return d.Filtered(); },
                              [](TDataSet &d, const bool &v) { d.SetFiltered(v); });
        t.Add<TDataSet, QString>(QStringLiteral("Name"), [](const TDataSet &d) { return d.Name(); },
                                 [](TDataSet &d, const QString &v) { d.SetName(v); });
        return t;
    }();
    return table;
}

// ---- definition and fields ----

void TDataSet::AddFieldDef(const QString &name, TFieldType type, int size, bool required)
{
    // Definitions may change only while closed, because the buffers are laid out from them. The
    // fields are rebuilt after each addition, so they can be found and set up before the dataset
    // is opened.
    CheckInactive();
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    fieldDefs_.push_back(def);
    CreateFields();
}

void TDataSet::AddCalculatedField(const QString &name, TFieldType type, int size)
{
    CheckInactive();
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Kind = fkCalculated;
    fieldDefs_.push_back(def);
    CreateFields();
}

void TDataSet::AddLookupField(const QString &name, TFieldType type, int size, const QString &keyFields, TDataSet *lookupDataSet,
                              const QString &lookupKeyFields, const QString &lookupResultField)
{
    CheckInactive();
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Kind = fkLookup;
    def.KeyFields = keyFields;
    def.LookupDataSet = lookupDataSet;
    def.LookupKeyFields = lookupKeyFields;
    def.LookupResultField = lookupResultField;
    fieldDefs_.push_back(def);
    CreateFields();
}

// Builds the fields in two orders. byFieldNo_ follows the buffer slots, with data fields first;
// fields_ is the display order and owns the objects. With A and C as data fields and B calculated
// between them, the slots are A, C, B, dataCount_ is 2, and the display order is A, B, C.
void TDataSet::CreateFields()
{
    // Fields survive a redefinition when name and kind agree, so that labels,
    // widths and handlers set on them are kept.
    std::vector<std::unique_ptr<TField>> old = std::move(fields_);
    fields_.clear();
    byFieldNo_.clear();
    std::vector<const TFieldDef *> ordered;
    for (const TFieldDef &d : fieldDefs_)
        if (d.Kind == fkData)
            ordered.push_back(&d);
    dataCount_ = int(ordered.size());
    for (const TFieldDef &d : fieldDefs_)
        if (d.Kind != fkData)
            ordered.push_back(&d);
    std::vector<std::unique_ptr<TField>> made(ordered.size());
    for (size_t slot = 0; slot < ordered.size(); ++slot) {
        const TFieldDef &d = *ordered[slot];
        std::unique_ptr<TField> f;
        for (auto &o : old) {
            // Type and size must agree as well, otherwise a new field is made. Fields left in old
            // are destroyed on return, so pointers to them do not survive a redefinition.
            if (o && o->FieldName().compare(d.Name, Qt::CaseInsensitive) == 0 && o->DataType() == d.DataType
                && o->FieldKind() == d.Kind && o->Size() == d.Size) {
                f = std::move(o);
                break;
            }
        }
        if (!f)
            f = std::make_unique<TField>(this, d, int(slot));
        f->fieldNo_ = int(slot) + 1;
        // A field that was already required stays required even when the new definition does not
        // ask for it.
        f->required_ = f->required_ || d.Required;
        f->lookup_ = d;
        made[slot] = std::move(f);
    }
    // Display order: previous order for kept fields, definition order otherwise.
    std::vector<TField *> byIndex;
    for (auto &m : made)
        byIndex.push_back(m.get());
    // Sorting by position in fieldDefs_ puts calculated and lookup fields back among the data
    // fields, where they were defined.
    std::stable_sort(byIndex.begin(), byIndex.end(), [&](TField *a, TField *b) {
        auto defPos = [&](TField *f) {
            for (size_t i = 0; i < fieldDefs_.size(); ++i)
                if (fieldDefs_[i].Name.compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                    return int(i);
            return 0;
        };
        return defPos(a) < defPos(b);
    });
    for (auto &m : made)
        byFieldNo_.push_back(m.get());
    for (TField *f : byIndex) {
        for (auto &m : made) {
            if (m.get() == f) {
                f->index_ = int(fields_.size());
                fields_.push_back(std::move(m));
                break;
            }
        }
    }
    buffer_ = QVector<QVariant>(int(fields_.size()));
}

TField *TDataSet::FindField(const QString &name) const
{
    for (const auto &f : fields_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

// The raising counterpart of FindField, for callers that cannot go on without the field.
TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(name_.isEmpty() ? QStringLiteral("DataSet") : name_, name));
    return f;
}

// Accepts lists such as "A; B": empty parts are skipped and blanks trimmed. An unknown name
// raises, so the result has no null entries.
std::vector<TField *> TDataSet::GetFieldList(const QString &names) const
{
    std::vector<TField *> list;
    for (const QString &n : names.split(u';', Qt::SkipEmptyParts))
        list.push_back(FieldByName(n.trimmed()));
    return list;
}

// Changes the display order only. Field numbers stay as they are, so the buffers remain valid. The
// new index is clamped to the existing positions, and a field of another dataset is ignored.
void TDataSet::MoveField(TField *field, int newIndex)
{
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const auto &p) { return p.get() == field; });
    if (it == fields_.end())
        return;
    newIndex = std::clamp(newIndex, 0, int(fields_.size()) - 1);
    std::unique_ptr<TField> owned = std::move(*it);
    fields_.erase(it);
    fields_.insert(fields_.begin() + newIndex, std::move(owned));
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->index_ = int(i);
    DataEvent(deLayoutChange, field);
}

// ---- open and close ----

void TDataSet::CheckInactive() const
{
    if (state_ != dsInactive)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

void TDataSet::CheckActive() const
{
    if (state_ == dsInactive)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen, *this);
    // Has to run before CreateFields, since opening may replace the definitions. The state changes
    // only afterwards, so an exception from here leaves the dataset closed.
    InternalOpen();
    CreateFields();
    state_ = dsBrowse;
    // Rows are fetched only when none are held yet; the rest come when a movement or a search
    // needs them.
    const int n = InternalRowCount() > 0 || InternalFetchMore() ? InternalRowCount() : 0;
    row_ = n > 0 ? 0 : -1;
    bof_ = true;
    eof_ = n == 0;
    modified_ = false;
    LoadCurrent();
    DataEvent(deUpdateState);
    Fire(AfterOpen, *this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose, *this);
    // Set directly rather than through SetState, so that the sources hear nothing until the
    // dataset is really closed.
    state_ = dsBrowse; // a pending edit is dropped
    InternalClose();
    state_ = dsInactive;
    row_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    ClearBuffer();
    DataEvent(deUpdateState);
    Fire(AfterClose, *this);
}

// ---- buffers ----

void TDataSet::ClearBuffer()
{
    buffer_ = QVector<QVariant>(int(fields_.size()));
}

void TDataSet::LoadRow(int row, QVector<QVariant> &buffer)
{
    // The buffer is replaced as a whole, so nothing from the row it held before can show through.
    buffer = QVector<QVariant>(int(fields_.size()));
    for (int i = 0; i < dataCount_; ++i)
        buffer[i] = InternalValue(row, i);
    CalculateFields(buffer);
}

// Fills the slots after the data fields from the values already in the buffer. Without calculated
// or lookup fields it returns at once, and OnCalcFields is not called.
void TDataSet::CalculateFields(QVector<QVariant> &buffer)
{
    if (dataCount_ == int(fields_.size()))
        return;
    for (int i = dataCount_; i < buffer.size(); ++i)
        buffer[i] = QVariant();
    // Lookup fields first, so that the calculation may use them.
    for (int i = dataCount_; i < buffer.size(); ++i) {
        const TField *f = byFieldNo_[size_t(i)];
        TDataSet *source = f->LookupDataSet();
        if (!f->Lookup() || !source || !source->Active())
            continue;
        QVariantList keys;
        bool anyNull = false;
        for (const QString &k : f->KeyFields().split(u';', Qt::SkipEmptyParts)) {
            const TField *kf = FindField(k.trimmed());
            // Keys are read from the buffer being filled and not from the current record. Slots
            // are filled in order, so a key that is itself a lookup field must have a lower field
            // number than the one using it.
            const QVariant v = kf ? buffer[kf->FieldNo() - 1] : QVariant();
            anyNull = anyNull || !v.isValid();
            keys << v;
        }
        // A null or unknown key leaves the result null without searching.
        if (!anyNull && !keys.isEmpty())
            buffer[i] = source->Lookup(f->LookupKeyFields(), keys.size() == 1 ? keys[0] : QVariant(keys), f->LookupResultField());
    }
    if (!OnCalcFields)
        return;
    // For the length of the handler, field reads and writes go to the buffer being calculated, and
    // the state lets SetFieldValue accept calculated and lookup fields only. Both are put back on
    // an exception too, otherwise active_ would point to a buffer that may no longer exist.
    QVector<QVariant> *savedActive = active_;
    const TDataSetState savedState = state_;
    active_ = &buffer;
    state_ = dsCalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        active_ = savedActive;
        state_ = savedState;
        throw;
    }
    active_ = savedActive;
    state_ = savedState;
}

void TDataSet::LoadCurrent()
{
    if (row_ >= 0 && row_ < InternalRowCount())
        LoadRow(row_, buffer_);
    else
        ClearBuffer();
}

// Reads through active_, so the same field object shows the current record, a record under
// calculation or filtering, or the one ReadRecord visits. A closed dataset gives null.
QVariant TDataSet::FieldValue(const TField *field) const
{
    if (state_ == dsInactive)
        return QVariant();
    const int slot = field->FieldNo() - 1;
    return slot < active_->size() ? (*active_)[slot] : QVariant();
}

void TDataSet::SetFieldValue(TField *field, const QVariant &value)
{
    const int slot = field->FieldNo() - 1;
    // A calculation writes straight to its buffer, with no validation, change events or modified
    // mark.
    if (state_ == dsCalcFields) {
        if (!field->Calculated() && !field->Lookup())
            throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
        (*active_)[slot] = value;
        return;
    }
    if (state_ != dsEdit && state_ != dsInsert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (field->ReadOnly() || field->Calculated() || field->Lookup())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    // The new value goes in before OnValidate so that the handler can read it from the field; if
    // the handler throws, the previous value returns and the record is not marked as modified.
    const QVariant previous = buffer_[slot];
    buffer_[slot] = value;
    if (field->OnValidate) {
        try {
            field->OnValidate(*field);
        } catch (...) {
            buffer_[slot] = previous;
            throw;
        }
    }
    modified_ = true;
    // Recalculated before OnChange, so the handler already sees calculated fields that match the
    // new value.
    CalculateFields(buffer_);
    if (field->OnChange)
        field->OnChange(*field);
    DataEvent(deFieldChange, field);
}

void TDataSet::SetState(TDataSetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    DataEvent(deUpdateState);
}

// ---- navigation ----

bool TDataSet::FetchAll()
{
    // Returns whether anything new arrived. Afterwards InternalRowCount covers the whole result.
    bool any = false;
    while (InternalFetchMore())
        any = true;
    return any;
}

// The common path of cursor movements. A pending edit is settled first, which may itself change
// row_, so move has to read row_ when it runs and not earlier. If posting fails, the exception
// stops the movement before it starts.
void TDataSet::DoScroll(const std::function<void()> &move)
{
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    move();
    LoadCurrent();
    DataEvent(deDataSetScroll);
    Fire(AfterScroll, *this);
}

void TDataSet::First()
{
    DoScroll([this] {
        const int n = InternalRowCount() > 0 || InternalFetchMore() ? InternalRowCount() : 0;
        row_ = n > 0 ? 0 : -1;
        bof_ = true;
        eof_ = n == 0;
    });
}

// The end is known only once all rows are fetched. With no rows, row_ becomes -1 and both end
// flags are set.
void TDataSet::Last()
{
    DoScroll([this] {
        FetchAll();
        const int n = InternalRowCount();
        row_ = n - 1;
        eof_ = true;
        bof_ = n == 0;
    });
}

// Returns the steps really taken, negative when going back. From the second of three rows
// MoveBy(5) takes one step, fails on the next, sets eof_ and returns 1. Reaching the last row does
// not set eof_; only trying to pass it does.
int TDataSet::MoveBy(int distance)
{
    CheckActive();
    int moved = 0;
    DoScroll([&] {
        // Nothing moves here, but DoScroll still reloads the row and fires the scroll events.
        if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
            return;
        bof_ = eof_ = false;
        if (distance > 0) {
            while (moved < distance) {
                if (row_ + 1 < InternalRowCount() || (InternalFetchMore() && row_ + 1 < InternalRowCount())) {
                    ++row_;
                    ++moved;
                } else {
                    eof_ = true;
                    break;
                }
            }
        } else {
            while (moved > distance) {
                if (row_ > 0) {
                    --row_;
                    --moved;
                } else {
                    bof_ = true;
                    break;
                }
            }
        }
        if (InternalRowCount() == 0)
            bof_ = eof_ = true;
    });
    return moved;
}

// A record being inserted counts as content, though it is not yet among the rows.
bool TDataSet::IsEmpty()
{
    CheckActive();
    return InternalRowCount() == 0 && !InternalFetchMore() && state_ != dsInsert;
}

int TDataSet::RecordCount()
{
    CheckActive();
    FetchAll();
    return InternalRowCount();
}

// Counts from 1, while row_ counts from 0. Gives -1 when closed, when empty and during an insert.
int TDataSet::RecNo()
{
    if (!Active() || state_ == dsInsert || row_ < 0)
        return -1;
    return row_ + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    // Fetches only as far as the wanted record. A number outside the range then goes to the
    // nearest end: with 10 records, 0 leads to the first and 99 to the tenth.
    while (recNo > InternalRowCount() && InternalFetchMore()) {
    }
    const int n = InternalRowCount();
    if (n == 0)
        return;
    GotoRow(std::clamp(recNo, 1, n) - 1);
}

void TDataSet::GotoRow(int row)
{
    DoScroll([&] {
        row_ = row;
        bof_ = eof_ = false;
    });
}

// Brings the position back into range after the rows have changed underneath.
void TDataSet::Resync()
{
    if (!Active())
        return;
    const int n = InternalRowCount();
    if (n == 0) {
        row_ = -1;
        bof_ = eof_ = true;
    } else if (row_ >= n) {
        row_ = n - 1;
    } else if (row_ < 0) {
        row_ = 0;
    }
    // In the other states the buffer may hold unsaved input, which a reload would overwrite.
    if (state_ == dsBrowse)
        LoadCurrent();
    DataEvent(deDataSetChange);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    // Taken before the refresh because row numbers may mean other records afterwards.
    const TBookmark bm = GetBookmark();
    InternalRefresh();
    RepositionAfterChange(bm, row_);
    DataEvent(deDataSetChange);
}

// Goes to the preferred record if it still has a row, otherwise to the fallback row clamped to
// what is left. After deleting the last of five records the fallback 4 becomes min(4, 3) = 3, the
// new last row; with no rows the position is -1.
void TDataSet::RepositionAfterChange(TBookmark preferred, int fallbackRow)
{
    const int n = InternalRowCount();
    int r = preferred == NullBookmark ? -1 : InternalRowOfBookmark(preferred);
    if (r < 0)
        r = std::min(std::max(fallbackRow, 0), n - 1);
    row_ = n == 0 ? -1 : r;
    bof_ = eof_ = n == 0;
    LoadCurrent();
}

// ---- editing ----

void TDataSet::Edit()
{
    // Does nothing when already editing or inserting. On an empty dataset there is no record to
    // edit, so an insert starts instead.
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (InternalRowCount() == 0) {
        Insert();
        return;
    }
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeEdit, *this);
    LoadCurrent();
    // The bookmark, not the row number, tells Post which record to change.
    editBookmark_ = InternalBookmark(row_);
    modified_ = false;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(AfterEdit, *this);
}

// The new record will go before the current one, whose bookmark is kept for InternalPost. row_ is
// left alone, so Cancel can return to the same place.
void TDataSet::Insert()
{
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeInsert, *this);
    insertBefore_ = row_ >= 0 ? InternalBookmark(row_) : NullBookmark;
    editBookmark_ = NullBookmark;
    ClearBuffer();
    bof_ = eof_ = false;
    SetState(dsInsert);
    // Called once the state is dsInsert, so the handler may assign field values.
    if (OnNewRecord)
        OnNewRecord(*this);
    CalculateFields(buffer_);
    // Defaults set by OnNewRecord do not count as input, so leaving the record without typing
    // anything cancels it instead of posting.
    modified_ = false;
    DataEvent(deDataSetChange);
    Fire(AfterInsert, *this);
}

void TDataSet::Append()
{
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeInsert, *this);
    // With every row loaded, the end at which InsertPosition places the new record is the real
    // end.
    FetchAll();
    insertBefore_ = NullBookmark;
    editBookmark_ = NullBookmark;
    ClearBuffer();
    bof_ = false;
    eof_ = true;
    SetState(dsInsert);
    if (OnNewRecord)
        OnNewRecord(*this);
    CalculateFields(buffer_);
    modified_ = false;
    DataEvent(deDataSetChange);
    Fire(AfterInsert, *this);
}

void TDataSet::DoBeforePost()
{
    Fire(BeforePost, *this);
}

void TDataSet::UpdateRecord()
{
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    DataEvent(deUpdateRecord);
}

// Any exception before InternalPost returns leaves the state and the buffer as they were, so the
// user can correct the record and post again.
void TDataSet::Post()
{
    CheckActive();
    UpdateRecord();
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    DoBeforePost();
    // Checked after BeforePost, which gives its handler the chance to fill in required fields.
    // Auto-increment fields may be empty here.
    for (int i = 0; i < dataCount_; ++i) {
        TField *f = byFieldNo_[size_t(i)];
        if (f->Required() && f->DataType() != ftAutoInc && !buffer_[i].isValid())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
    }
    // Only the data slots are handed on; calculated and lookup values are worked out again at each
    // load.
    const QVector<QVariant> values = buffer_.mid(0, dataCount_);
    const TBookmark bm = InternalPost(state_ == dsEdit ? editBookmark_ : NullBookmark, insertBefore_, values);
    const int fallback = row_;
    editBookmark_ = insertBefore_ = NullBookmark;
    modified_ = false;
    // Set without an event, so that the sources are told only when the position and the buffer are
    // consistent again.
    state_ = dsBrowse;
    RepositionAfterChange(bm, fallback);
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(AfterPost, *this);
}

void TDataSet::Cancel()
{
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    Fire(BeforeCancel, *this);
    // After an edit this leads back to the edited record. For an insert it is null, and the row
    // that was current before the insert is used.
    const TBookmark bm = editBookmark_;
    editBookmark_ = insertBefore_ = NullBookmark;
    modified_ = false;
    state_ = dsBrowse;
    RepositionAfterChange(bm, row_);
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(AfterCancel, *this);
}

void TDataSet::Delete()
{
    CheckActive();
    // A new record has nothing stored to delete, so deleting it means dropping the input.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (InternalRowCount() == 0)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    DataEvent(deCheckBrowseMode);
    Fire(BeforeDelete, *this);
    // Taken after BeforeDelete, so it names the record that is current once the handler has run.
    const TBookmark bm = InternalBookmark(row_);
    InternalDelete(bm);
    editBookmark_ = NullBookmark;
    modified_ = false;
    state_ = dsBrowse;
    const int fallback = row_;
    // The row number stays the same, so the record that followed the deleted one becomes current.
    RepositionAfterChange(NullBookmark, fallback);
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(AfterDelete, *this);
}

// Leaves the dataset free of a pending edit: changed input is posted, unchanged input cancelled.
// UpdateRecord comes before the test because text still held in a control may set modified_. Post
// can raise, which stops the operation that called this.
void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (state_ == dsEdit || state_ == dsInsert) {
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

// Values go to the data fields in field number order. Surplus values are ignored, and fields
// without one keep what OnNewRecord gave them.
void TDataSet::AppendRecord(const QVariantList &values)
{
    Append();
    for (int i = 0; i < values.size() && i < dataCount_; ++i)
        byFieldNo_[size_t(i)]->SetValue(values[i]);
    Post();
}

void TDataSet::InsertRecord(const QVariantList &values)
{
    Insert();
    for (int i = 0; i < values.size() && i < dataCount_; ++i)
        byFieldNo_[size_t(i)]->SetValue(values[i]);
    Post();
}

// Fetches only until the record is reached, so asking about an early record does not load
// everything.
bool TDataSet::HasRecNo(int recNo)
{
    CheckActive();
    if (recNo < 1)
        return false;
    while (recNo > InternalRowCount() && InternalFetchMore()) {
    }
    return recNo <= InternalRowCount();
}

TBookmark TDataSet::BookmarkAt(int recNo)
{
    if (!HasRecNo(recNo))
        return NullBookmark;
    return InternalBookmark(recNo - 1);
}

// The row at which the record being inserted should be shown, or -1 outside an insert. If the
// record it was to precede is gone, the end is used.
int TDataSet::InsertPosition()
{
    if (state_ != dsInsert)
        return -1;
    if (insertBefore_ == NullBookmark)
        return InternalRowCount();
    const int row = InternalRowOfBookmark(insertBefore_);
    return row >= 0 ? row : InternalRowCount();
}

// Lets read see another record through the ordinary fields, without moving the cursor or firing
// scroll events. Returns false, without calling read, when there is no such record.
bool TDataSet::ReadRecord(int recNo, const std::function<void()> &read)
{
    CheckActive();
    while (recNo > InternalRowCount() && InternalFetchMore()) {
    }
    if (recNo < 1 || recNo > InternalRowCount())
        return false;
    // During an insert the buffer holds the new record and not the one at row_, so that row has to
    // be loaded like any other.
    if (recNo - 1 == row_ && state_ != dsInsert) {
        read(); // the current record, pending edit included
        return true;
    }
    QVector<QVariant> buf;
    LoadRow(recNo - 1, buf);
    QVector<QVariant> *saved = active_;
    active_ = &buf;
    try {
        read();
    } catch (...) {
        active_ = saved;
        throw;
    }
    active_ = saved;
    return true;
}

// ---- bookmarks ----

TBookmark TDataSet::GetBookmark()
{
    if (!Active() || state_ == dsInsert || row_ < 0 || row_ >= InternalRowCount())
        return NullBookmark;
    return InternalBookmark(row_);
}

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    // Comes before the row is looked up, since posting a pending edit may reorder the rows.
    CheckBrowseMode();
    const int r = bookmark == NullBookmark ? -1 : InternalRowOfBookmark(bookmark);
    if (r < 0)
        throw EDatabaseError(QStringLiteral("Record not found"));
    GotoRow(r);
}

bool TDataSet::BookmarkValid(TBookmark bookmark)
{
    return Active() && bookmark != NullBookmark && InternalRowOfBookmark(bookmark) >= 0;
}

// Orders by present row position, not by the bookmark values, so the answer depends on the current
// order of the rows. A null bookmark comes before the others.
int TDataSet::CompareBookmarks(TBookmark a, TBookmark b)
{
    if (a == b)
        return 0;
    if (a == NullBookmark)
        return -1;
    if (b == NullBookmark)
        return 1;
    const int ra = InternalRowOfBookmark(a);
    const int rb = InternalRowOfBookmark(b);
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// ---- locate ----

bool TDataSet::RowMatches(int row, const std::vector<TField *> &keys, const QVariantList &values, TLocateOptions options)
{
    bool loaded = false;
    QVector<QVariant> buf;
    for (size_t k = 0; k < keys.size(); ++k) {
        TField *f = keys[k];
        const int slot = f->FieldNo() - 1;
        QVariant fv;
        // Data fields are read directly, which spares the lookups and OnCalcFields. The full row
        // is loaded only when a calculated or lookup key needs it, and then once for all keys.
        if (slot < dataCount_) {
            fv = InternalValue(row, slot);
        } else {
            if (!loaded) {
                LoadRow(row, buf);
                loaded = true;
            }
            fv = buf[slot];
        }
        const QVariant &want = values.value(int(k));
        // A null key matches only a null field. Keys beyond the end of the values list are treated
        // the same way.
        if (!want.isValid() || want.isNull()) {
            if (fv.isValid())
                return false;
            continue;
        }
        if (!fv.isValid())
            return false;
        const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (isText(f)) {
            const QString have = fv.toString();
            const QString w = want.toString();
            if ((options & loPartialKey) ? !have.startsWith(w, cs) : have.compare(w, cs) != 0)
                return false;
            continue;
        }
        // A partial key on a field that is not text compares the beginnings of the texts.
        if (options & loPartialKey) {
            const QString w = want.typeId() == QMetaType::QString ? want.toString() : f->TextOf(want);
            if (!f->TextOf(fv).startsWith(w, cs))
                return false;
            continue;
        }
        QVariant coerced;
        // The key is brought to the field's stored form first. One that cannot be converted simply
        // does not match and raises nothing.
        if (!f->Coerce(want, coerced) || compareStored(fv, coerced) != 0)
            return false;
    }
    return true;
}

// Scans forward from fromRow and returns the first matching row, or -1. All rows are fetched
// first, so a miss holds for the whole dataset.
int TDataSet::FindRow(const QString &keyFields, const QVariant &keyValues, TLocateOptions options, int fromRow)
{
    const std::vector<TField *> keys = GetFieldList(keyFields);
    QVariantList values;
    // Several key fields take their values from a list. A list of one is unwrapped for a single
    // key, and anything else is used as one value.
    if (keys.size() > 1 && keyValues.typeId() == QMetaType::QVariantList)
        values = keyValues.toList();
    else if (keyValues.typeId() == QMetaType::QVariantList && keyValues.toList().size() == 1)
        values = keyValues.toList();
    else
        values << keyValues;
    FetchAll();
    const int n = InternalRowCount();
    for (int r = fromRow; r < n; ++r)
        if (RowMatches(r, keys, values, options))
            return r;
    return -1;
}

// When nothing matches, the cursor does not move, although a pending edit has already been
// settled.
bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    const int r = FindRow(keyFields, keyValues, options);
    if (r < 0)
        return false;
    GotoRow(r);
    return true;
}

// Finds a record without moving the cursor. One result field gives its value, several give a list
// in the order named, and no match gives an invalid variant.
QVariant TDataSet::Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    CheckBrowseMode();
    const int r = FindRow(keyFields, keyValues, 0);
    if (r < 0)
        return QVariant();
    QVector<QVariant> buf;
    LoadRow(r, buf);
    const std::vector<TField *> results = GetFieldList(resultFields);
    if (results.size() == 1)
        return buf[results[0]->FieldNo() - 1];
    QVariantList out;
    for (TField *f : results)
        out << buf[f->FieldNo() - 1];
    return out;
}

// ---- filter ----

void TDataSet::SetFilter(const QString &text)
{
    // Parsed and checked before anything is stored, so an invalid expression raises and leaves the
    // old filter in force. Blank text removes the expression.
    std::unique_ptr<FilterExpression> expr;
    if (!text.trimmed().isEmpty()) {
        QString error;
        expr = FilterExpression::Parse(text, &error);
        if (!expr)
            throw EDatabaseError(error);
        // Fields are known for certain only while open (a file may bring others).
        if (Active())
            for (const QString &n : expr->FieldNames())
                if (!FindField(n))
                    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(n));
    }
    // A pending edit is settled while the old filter still applies.
    if (Active() && filtered_)
        CheckBrowseMode();
    filterText_ = text;
    filterExpr_ = std::move(expr);
    if (Active() && filtered_) {
        FilterChanged();
        // The old row number has no meaning in the newly filtered rows, so the cursor starts again
        // at the top.
        First();
        DataEvent(deDataSetChange);
    }
}

// The filter text may be set beforehand; it takes effect here. When the dataset is closed, only
// the flag is recorded.
void TDataSet::SetFiltered(bool on)
{
    if (filtered_ == on)
        return;
    if (Active())
        CheckBrowseMode();
    filtered_ = on;
    if (Active()) {
        FilterChanged();
        First();
        DataEvent(deDataSetChange);
    }
}

void TDataSet::SetFilterOptions(unsigned options)
{
    if (filterOptions_ == options)
        return;
    filterOptions_ = options;
    if (Active() && filtered_) {
        CheckBrowseMode();
        FilterChanged();
        First();
        DataEvent(deDataSetChange);
    }
}

// Handlers are not compared, so setting the same one again also filters the rows anew, which
// serves when a condition it depends on has changed.
void TDataSet::SetOnFilterRecord(TFilterRecordEvent handler)
{
    onFilterRecord_ = std::move(handler);
    if (Active() && filtered_) {
        CheckBrowseMode();
        FilterChanged();
        First();
        DataEvent(deDataSetChange);
    }
}

// Decides whether a record with these data values passes. The values go into a temporary buffer
// and are completed with calculated and lookup fields, so the filter can use those too, and the
// current record is not disturbed.
bool TDataSet::RecordAccepted(const QVector<QVariant> &dataValues)
{
    if (!FilterActive())
        return true;
    QVector<QVariant> buf(int(fields_.size()));
    for (int i = 0; i < dataCount_ && i < dataValues.size(); ++i)
        buf[i] = dataValues[i];
    CalculateFields(buf);
    QVector<QVariant> *savedActive = active_;
    const TDataSetState savedState = state_;
    active_ = &buf;
    // In this state SetFieldValue refuses writes, so a filter handler can only read.
    state_ = dsFilter;
    bool accept = true;
    try {
        if (filterExpr_) {
            accept = filterExpr_->Evaluate(
                [&](const QString &name, QVariant &value) -> const TField * {
                    TField *f = FindField(name);
                    value = f ? buf[f->FieldNo() - 1] : QVariant();
                    return f;
                },
                filterOptions_);
        }
        // The handler is asked only about records the expression accepted. It starts from true and
        // can turn a record down, but cannot bring back one the expression refused.
        if (accept && onFilterRecord_)
            onFilterRecord_(*this, accept);
    } catch (...) {
        active_ = savedActive;
        state_ = savedState;
        throw;
    }
    active_ = savedActive;
    state_ = savedState;
    return accept;
}

// ---- controls ----

void TDataSet::DisableControls()
{
    // Calls nest: notification resumes only after as many EnableControls calls.
    ++disableCount_;
}

void TDataSet::EnableControls()
{
    if (disableCount_ == 0)
        return;
    // However many events were held back, the sources get one state and one data change, after
    // which they can read everything anew. Surplus calls have no effect.
    if (--disableCount_ == 0 && pendingChange_) {
        pendingChange_ = false;
        DataEvent(deUpdateState);
        DataEvent(deDataSetChange);
    }
}

void TDataSet::DataEvent(TDataEvent event, TField *info, int distance)
{
    // These events go out even while controls are disabled, because posting relies on the controls
    // delivering their input. The others are only remembered as a pending change.
    const bool alwaysSent = event == deUpdateRecord || event == deCheckBrowseMode || event == deFocusControl;
    if (disableCount_ > 0 && !alwaysSent) {
        pendingChange_ = true;
        return;
    }
    const auto sources = sources_;
    for (TDataSource *s : sources)
        s->DataEvent(event, info, distance);
}
