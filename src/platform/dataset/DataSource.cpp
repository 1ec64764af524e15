/*
 * Carries dataset events to the controls that watch the data. An event enters at
 * TDataSource::DataEvent, fires the source's own handlers and goes on through NotifyLinks to the
 * links, which bring their record window up to date before the matching hook runs. Datasets,
 * sources and links point at one another without owning, so a pointer and the list entry on the
 * other side must change together. TFieldDataLink builds on the hooks to follow one field and to
 * remember whether its control holds unsaved text.
 */
#include "platform/dataset/DataSource.h"

#include <algorithm>

TDataSource::TDataSource(TDataSet *dataSet)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    // The dataset goes first, while the links are still attached, so they turn inactive through
    // the normal event path before they lose their source.
    SetDataSet(nullptr);
    // SetDataSource(nullptr) erases the link from links_, so the loop walks a copy.
    const auto links = links_;
    for (TDataLink *l : links)
        l->SetDataSource(nullptr);
}

const TPropertyTable &TDataSource::ClassTable()
{
    static const TPropertyTable table = [] {
        TPropertyTable t(QStringLiteral("TDataSource"), &TPublishedObject::ClassTable());
        t.Add<TDataSource, TDataSet *>(QStringLiteral("DataSet"), [](const TDataSource &s) { return s.DataSet(); },
                                       [](TDataSource &s, TDataSet *const &d) { s.SetDataSet(d); });
        t.Add<TDataSource, bool>(QStringLiteral("Enabled"), [](const TDataSource &s) { return s.Enabled(); },
                                 [](TDataSource &s, const bool &v) { s.SetEnabled(v); });
        t.Add<TDataSource, bool>(QStringLiteral("AutoEdit"), [](const TDataSource &s) { return s.AutoEdit(); },
                                 [](TDataSource &s, const bool &v) { s.SetAutoEdit(v); });
        return t;
    }();
    return table;
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_) {
        auto &v = dataSet_->sources_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->sources_.push_back(this);
    // Goes straight to the links, so OnStateChange does not fire for a change of dataset.
    // NotifyLinks also refreshes lastState_.
    NotifyLinks(deUpdateState, nullptr, 0);
}

void TDataSource::SetEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    // DataEvent would return at once for a source just disabled, so the links are told directly.
    // State() is then dsInactive and they shut down.
    NotifyLinks(deUpdateState, nullptr, 0);
}

TDataSetState TDataSource::State() const
{
    return dataSet_ && enabled_ ? dataSet_->State() : dsInactive;
}

void TDataSource::Edit()
{
    if (autoEdit_ && State() == dsBrowse)
        dataSet_->Edit();
}

void TDataSource::DataEvent(TDataEvent event, TField *info, int distance)
{
    if (!enabled_)
        return;
    if (event == deUpdateState) {
        if (State() != lastState_) {
            // Stored before the handler runs, so an event raised from inside the handler with the
            // same state does not fire it again.
            lastState_ = State();
            if (OnStateChange)
                OnStateChange(*this);
        }
    } else if (event == deFieldChange || event == deRecordChange || event == deDataSetChange || event == deDataSetScroll
               || event == deLayoutChange) {
        // Only a field change names its field; nullptr tells the handler that the whole record may
        // differ.
        if (OnDataChange)
            OnDataChange(*this, event == deFieldChange ? info : nullptr);
    } else if (event == deUpdateRecord) {
        if (OnUpdateData)
            OnUpdateData(*this);
    }
    NotifyLinks(event, info, distance);
}

void TDataSource::NotifyLinks(TDataEvent event, TField *info, int distance)
{
    if (event == deUpdateState)
        lastState_ = State();
    // A hook may detach or destroy links during the walk. The copy keeps the iteration valid, and
    // the search in links_ makes sure a link is still attached before it is called.
    const auto links = links_;
    for (TDataLink *l : links)
        if (std::find(links_.begin(), links_.end(), l) != links_.end())
            l->DataEvent(event, info, distance);
}

// ---- TDataLink ----

TDataLink::~TDataLink()
{
    // Leaves the list without calling SetDataSource, so no hooks run on an object whose derived
    // part is already gone.
    if (source_) {
        auto &v = source_->links_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void TDataLink::SetDataSource(TDataSource *source)
{
    if (source_ == source)
        return;
    if (source_) {
        auto &v = source_->links_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    source_ = source;
    if (source_)
        source_->links_.push_back(this);
    UpdateState();
}

void TDataLink::SetReadOnly(bool v)
{
    if (readOnly_ == v)
        return;
    readOnly_ = v;
    UpdateState();
}

void TDataLink::SetBufferCount(int count)
{
    // The window holds at least one record, which the arithmetic in SyncWindow relies on.
    count = std::max(1, count);
    if (count == bufferCount_)
        return;
    bufferCount_ = count;
    if (active_)
        SyncWindow();
}

bool TDataLink::WindowRecordExists(int place)
{
    TDataSet *ds = DataSet();
    if (!ds || place < 0)
        return false;
    // Places count from 0 and include the record being inserted; record numbers count from 1 and
    // do not. With insertAt_ 2, places 0 and 1 are records 1 and 2, place 2 is the new one and
    // place 3 is record 3.
    if (insertAt_ >= 0) {
        if (place == insertAt_)
            return true;
        return ds->HasRecNo(place < insertAt_ ? place + 1 : place);
    }
    return ds->HasRecNo(place + 1);
}

int TDataLink::SyncWindow()
{
    TDataSet *ds = DataSet();
    const int old = first_;
    if (!ds || !ds->Active()) {
        first_ = 0;
        current_ = insertAt_ = -1;
        windowCount_ = 0;
        return 0;
    }
    // A record being inserted has no record number yet, so its position is asked for first and
    // RecNo is used only without one.
    insertAt_ = ds->InsertPosition();
    if (insertAt_ >= 0)
        current_ = insertAt_;
    else {
        const int recNo = ds->RecNo();
        current_ = recNo > 0 ? recNo - 1 : -1;
    }
    if (current_ < 0) {
        first_ = 0;
        windowCount_ = 0;
        return -old;
    }
    // Shifts the window just far enough to hold the current place. With 5 rows, first_ 0 and
    // current_ 7, first_ becomes 3 and the returned shift is 3.
    const int b = bufferCount_;
    if (current_ < first_)
        first_ = current_;
    else if (current_ >= first_ + b)
        first_ = current_ - b + 1;
    if (!WindowRecordExists(first_ + b - 1)) {
        // The window reaches past the last record: pull it back so it is full.
        int last = first_ + b - 1;
        // Stops at current_ at the latest. With 5 rows, first_ 3, current_ 5 and six records left,
        // last falls from 7 to 5 and first_ becomes 1, so places 1 to 5 fill the window.
        while (last > current_ && !WindowRecordExists(last))
            --last;
        first_ = std::max(0, last - b + 1);
    }
    int n = 0;
    while (n < b && WindowRecordExists(first_ + n))
        ++n;
    windowCount_ = n;
    return first_ - old;
}

bool TDataLink::ReadBufferRecord(int index, const std::function<void()> &read)
{
    TDataSet *ds = DataSet();
    if (!active_ || !ds || index < 0 || index >= windowCount_)
        return false;
    const int place = first_ + index;
    if (insertAt_ >= 0) {
        if (place == insertAt_) {
            // No move is needed here, so read runs directly; the other places go through
            // ReadRecord with the same mapping as in WindowRecordExists.
            read(); // the new record's buffer is the dataset's current one
            return true;
        }
        return ds->ReadRecord(place < insertAt_ ? place + 1 : place, read);
    }
    return ds->ReadRecord(place + 1, read);
}

TBookmark TDataLink::BufferBookmark(int index)
{
    TDataSet *ds = DataSet();
    if (!active_ || !ds || index < 0 || index >= windowCount_)
        return NullBookmark;
    const int place = first_ + index;
    if (insertAt_ >= 0) {
        if (place == insertAt_)
            return NullBookmark;
        return ds->BookmarkAt(place < insertAt_ ? place + 1 : place);
    }
    return ds->BookmarkAt(place + 1);
}

int TDataLink::MoveBy(int distance)
{
    TDataSet *ds = DataSet();
    return ds ? ds->MoveBy(distance) : 0;
}

void TDataLink::UpdateState()
{
    const TDataSetState st = source_ ? source_->State() : dsInactive;
    const bool active = st != dsInactive;
    const bool editing = !readOnly_ && (st == dsEdit || st == dsInsert);
    // Flags are set before their hooks, so a nested call finds nothing left to do. The window is
    // synchronised before ActiveChanged so that the hook can already read records.
    if (active != active_) {
        active_ = active;
        first_ = 0;
        SyncWindow();
        ActiveChanged();
    }
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

bool TDataLink::Edit()
{
    if (!readOnly_ && source_)
        source_->Edit();
    // Reports the flag last set by UpdateState, not the outcome of the request itself, so a
    // refused or read-only edit gives false.
    return editing_;
}

void TDataLink::UpdateRecord()
{
    if (updating_)
        return;
    // While the control writes its text, the resulting field change comes back as an event;
    // DataEvent skips RecordChanged then, so the control is not reloaded halfway. The flag also
    // stops recursion and is cleared when UpdateData throws.
    updating_ = true;
    try {
        UpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void TDataLink::DataEvent(TDataEvent event, TField *info, int distance)
{
    switch (event) {
    case deUpdateState:
        UpdateState();
        break;
    default:
        if (!active_)
            return;
        switch (event) {
        case deFieldChange:
        case deRecordChange:
            if (!updating_)
                RecordChanged(info);
            break;
        case deDataSetChange:
            SyncWindow();
            DataSetChanged();
            break;
        case deDataSetScroll: {
            const int shift = SyncWindow();
            // A distance given by the dataset wins; with 0 the hook gets the shift of the window.
            DataSetScrolled(distance != 0 ? distance : shift);
            break;
        }
        case deLayoutChange:
            SyncWindow();
            LayoutChanged();
            break;
        case deUpdateRecord:
            UpdateRecord();
            break;
        case deCheckBrowseMode:
            CheckBrowseMode();
            break;
        case deFocusControl:
            FocusControl(info);
            break;
        default:
            break;
        }
        // Reads the state again in case a hook changed it.
        UpdateState();
    }
}

// ---- TFieldDataLink ----

void TFieldDataLink::SetFieldName(const QString &name)
{
    if (fieldName_ == name)
        return;
    fieldName_ = name;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    TField *f = nullptr;
    // An inactive link resolves to no field, so the pointer is dropped when the dataset closes. A
    // different field discards the pending mark, and the control is told in either case.
    if (Active() && !fieldName_.isEmpty() && DataSet())
        f = DataSet()->FindField(fieldName_);
    if (f != field_) {
        field_ = f;
        modified_ = false;
    }
    if (OnDataChange)
        OnDataChange();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && field_ && !field_->ReadOnly() && DataSet() && DataSet()->CanModify();
}

void TFieldDataLink::Reset()
{
    modified_ = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange();
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField *field)
{
    // nullptr stands for the whole record. A change to some other field leaves this control's
    // pending text alone.
    if (field == nullptr || field == field_) {
        modified_ = false;
        if (OnDataChange)
            OnDataChange();
    }
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::UpdateData()
{
    if (modified_) {
        if (field_ && OnUpdateData)
            OnUpdateData();
        // Cleared only after the handler returns: if it throws, the text still counts as pending
        // and can be written again.
        modified_ = false;
    }
}

void TFieldDataLink::FocusControl(TField *field)
{
    if (field && field == field_ && OnFocusRequest)
        OnFocusRequest();
}
