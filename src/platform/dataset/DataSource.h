#pragma once
// Data sources and data links: how controls watch a dataset. A data source
// joins one dataset to any number of links; a field data link follows one
// field of the current record (edits, check boxes, pickers).
#include <QString>
#include <functional>
#include <vector>

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Published.h"

class TDataLink;

class TDataSource : public TPublishedObject {
public:
    explicit TDataSource(TDataSet *dataSet = nullptr);
    ~TDataSource() override;
    TDataSource(const TDataSource &) = delete;
    TDataSource &operator=(const TDataSource &) = delete;

    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }

    TDataSet *DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet *dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }
    // The dataset's state, dsInactive while disabled or without a dataset.
    TDataSetState State() const;
    // Puts the dataset in edit state when AutoEdit allows and it browses.
    void Edit();

    std::function<void(TDataSource &, TField *)> OnDataChange;
    std::function<void(TDataSource &)> OnStateChange;
    std::function<void(TDataSource &)> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, TField *info, int distance);
    void NotifyLinks(TDataEvent event, TField *info, int distance);

    TDataSet *dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    TDataSetState lastState_ = dsInactive;
    std::vector<TDataLink *> links_;
};

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;

    TDataSource *DataSource() const { return source_; }
    void SetDataSource(TDataSource *source);
    TDataSet *DataSet() const { return source_ ? source_->DataSet() : nullptr; }
    bool Active() const { return active_; }
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    // Puts the dataset in edit state through the data source; true when editing.
    bool Edit();
    // Asks the control to write its pending text (before a post or a scroll).
    void UpdateRecord();

    // The record window of a control that shows several records at once (a
    // grid): BufferCount records around the current one, as many as the
    // dataset has. A move inside the window keeps it where it is; a move past
    // its edge shifts it by as many records as needed, and DataSetScrolled
    // gets that shift; at the end of the dataset the window stays full. A
    // record being inserted has its own place in the window. Only the
    // records of the window are read, so a long cursor is never fetched whole
    // to show one screen.
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int count);
    int RecordCount() const { return windowCount_; } // records in the window
    int ActiveRecord() const { return active_ && current_ >= 0 ? current_ - first_ : -1; }
    // Runs `read` with the dataset's fields showing window record `index`
    // (the current one shows its pending values); false when there is none.
    bool ReadBufferRecord(int index, const std::function<void()> &read);
    // The bookmark of window record `index`; NullBookmark for none and for
    // the record being inserted.
    TBookmark BufferBookmark(int index);
    // Whether the window record `index` is the one being inserted.
    bool IsInsertRecord(int index) const { return insertAt_ >= 0 && first_ + index == insertAt_; }
    // Moves the dataset by `distance` records; the records moved.
    int MoveBy(int distance);

protected:
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField *) {}
    virtual void EditingChanged() {}
    virtual void UpdateData() {}
    virtual void FocusControl(TField *) {}
    virtual void CheckBrowseMode() {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField *info, int distance);
    void UpdateState();
    // Brings the window to the current record; the shift in records.
    int SyncWindow();
    bool WindowRecordExists(int index);

    int bufferCount_ = 1;
    int first_ = 0;        // place of window record 0 among the records (the inserted one counted)
    int current_ = -1;     // place of the current record, -1 when none
    int insertAt_ = -1;    // place of the record being inserted, -1 when none
    int windowCount_ = 0;
    TDataSource *source_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
};

class TFieldDataLink : public TDataLink {
public:
    const QString &FieldName() const { return fieldName_; }
    void SetFieldName(const QString &name);
    TField *Field() const { return field_; }
    // Editable: a field that is not read-only in a dataset that may be changed.
    bool CanModify() const;
    // The control's text changed: editing starts (AutoEdit) and the link is modified.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Shows the field's value again, dropping the control's pending change.
    void Reset();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;
    // The dataset wants the control of this field focused (a failed check).
    std::function<void()> OnFocusRequest;

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField *field) override;
    void EditingChanged() override;
    void UpdateData() override;
    void FocusControl(TField *field) override;

private:
    void UpdateField();
    QString fieldName_;
    TField *field_ = nullptr;
    bool modified_ = false;
};
