#include "platform/dataset/DataSource.h"

#include <algorithm>

TDataSource::TDataSource(TDataSet *dataSet)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    SetDataSet(nullptr);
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
    NotifyLinks(deUpdateState, nullptr, 0);
}

void TDataSource::SetEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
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
            lastState_ = State();
            if (OnStateChange)
                OnStateChange(*this);
        }
    } else if (event == deFieldChange || event == deRecordChange || event == deDataSetChange || event == deDataSetScroll
               || event == deLayoutChange) {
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
    const auto links = links_;
    for (TDataLink *l : links)
        if (std::find(links_.begin(), links_.end(), l) != links_.end())
            l->DataEvent(event, info, distance);
}

// ---- TDataLink ----

TDataLink::~TDataLink()
{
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

void TDataLink::UpdateState()
{
    const TDataSetState st = source_ ? source_->State() : dsInactive;
    const bool active = st != dsInactive;
    const bool editing = !readOnly_ && (st == dsEdit || st == dsInsert);
    if (active != active_) {
        active_ = active;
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
    return editing_;
}

void TDataLink::UpdateRecord()
{
    if (updating_)
        return;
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
            DataSetChanged();
            break;
        case deDataSetScroll:
            DataSetScrolled(distance);
            break;
        case deLayoutChange:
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
        modified_ = false;
    }
}

void TFieldDataLink::FocusControl(TField *field)
{
    if (field && field == field_ && OnFocusRequest)
        OnFocusRequest();
}
