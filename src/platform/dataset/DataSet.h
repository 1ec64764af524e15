#pragma once
// The dataset every screen, grid, edit, import and report works with. It owns
// its fields, keeps the state (browse, edit, insert), the current record,
// bookmarks, Locate and Lookup, the filter and the events; it tells the data
// sources that watch it.
//
// Moves: Open and First stand on the first record with Bof true; Next on the
// last record sets Eof and stays; Prior on the first sets Bof and stays; Last
// sets Eof; moving onto the first or last record by Next or Prior sets neither;
// an empty dataset is at Bof and Eof at once. Moving posts a pending edit
// (or cancels it when nothing was changed).
//
// A concrete dataset provides the records through the protected Internal*
// operations: a view of rows in the current order with the filter applied,
// addressed by row number, each record named by a bookmark that stays valid
// while the record exists. TClientDataSet keeps them in memory; a dataset over
// a database query implements the same operations over its fetched rows.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dataset/Field.h"
#include "platform/dataset/FilterExpression.h"
#include "platform/dataset/Published.h"

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };

enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    deFocusControl,
};

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

using TBookmark = qint64;
constexpr TBookmark NullBookmark = -1;

using TDataSetNotifyEvent = std::function<void(TDataSet &)>;
using TFilterRecordEvent = std::function<void(TDataSet &, bool &accept)>;

class TDataSet : public TPublishedObject {
public:
    TDataSet();
    ~TDataSet() override;
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }

    QString Name() const { return name_; }
    void SetName(const QString &name) { name_ = name; }
    // The object that owns the dataset (a form or a data module); controls of
    // other forms name their companions there as "Owner.Control". Forgotten
    // when the owner goes.
    QObject *Owner() const { return owner_; }
    void SetOwner(QObject *owner) { owner_ = owner; }

    // Definition (before opening).
    std::vector<TFieldDef> &FieldDefs() { return fieldDefs_; }
    const std::vector<TFieldDef> &FieldDefs() const { return fieldDefs_; }
    void AddFieldDef(const QString &name, TFieldType type, int size = 0, bool required = false);
    void AddCalculatedField(const QString &name, TFieldType type, int size = 0);
    void AddLookupField(const QString &name, TFieldType type, int size, const QString &keyFields, TDataSet *lookupDataSet,
                        const QString &lookupKeyFields, const QString &lookupResultField);

    // Fields, in display order (Index). Made when the dataset opens.
    int FieldCount() const { return int(fields_.size()); }
    TField *Fields(int index) const { return fields_.at(size_t(index)).get(); }
    TField *FindField(const QString &name) const;   // case-insensitive; nullptr when none
    TField *FieldByName(const QString &name) const; // raises EDatabaseError when none
    std::vector<TField *> GetFieldList(const QString &names) const; // ';'-separated; raises when one is missing
    void MoveField(TField *field, int newIndex);

    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty();
    int RecordCount();
    int RecNo();             // 1-based; -1 when there is no current record
    void SetRecNo(int recNo);

    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode(); // posts a pending edit (after asking the controls to write theirs)
    void UpdateRecord();    // asks the controls to write their pending text into the fields
    void AppendRecord(const QVariantList &values);
    void InsertRecord(const QVariantList &values);
    bool Modified() const { return modified_; }
    bool CanModify() { return !readOnly_ && InternalCanModify(); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }

    TBookmark GetBookmark();
    TBookmark Bookmark() { return GetBookmark(); }
    void GotoBookmark(TBookmark bookmark);     // raises when the record is gone
    bool BookmarkValid(TBookmark bookmark);
    int CompareBookmarks(TBookmark a, TBookmark b); // -1, 0, 1 by position in the view
    void FreeBookmark(TBookmark) {}

    // Finds the first record of the view whose key fields (';'-separated) hold
    // the values (one value, or a QVariantList of one value per field). Found:
    // it becomes the current record; not found: the current record stays.
    bool Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options);
    // The result fields' values (a QVariantList when several) of the record
    // that Locate would find, without moving; null when none.
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);

    // Filter text as the screens write it: "TipoBeneficiario <> 'J'",
    // "CPF = '123*' and Nome = 'MARIA*'" (see FilterExpression.h). A text that
    // does not parse raises EDatabaseError and the previous filter stays.
    const QString &Filter() const { return filterText_; }
    void SetFilter(const QString &text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool on);
    unsigned FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(unsigned options);
    const TFilterRecordEvent &OnFilterRecord() const { return onFilterRecord_; }
    void SetOnFilterRecord(TFilterRecordEvent handler);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Whether record numbers are stable positions (a filter handler may make them not).
    virtual bool IsSequenced() { return true; }
    void Refresh();
    void Resync(); // the view changed underneath: find the current record again

    // Runs `read` with the fields showing record `recNo` (1-based) without
    // moving the current record, as a grid paints its rows; the record being
    // edited shows its pending values. False when there is no such record.
    bool ReadRecord(int recNo, const std::function<void()> &read);
    // Whether record `recNo` (1-based) exists; a lazily fetched cursor fetches
    // only up to it.
    bool HasRecNo(int recNo);
    // While inserting: the 0-based place of the new record among the records
    // (the record it stands before; the record count when it goes at the end).
    // -1 in any other state.
    int InsertPosition();
    // The bookmark of record `recNo` (1-based) without moving; NullBookmark when none.
    TBookmark BookmarkAt(int recNo);

    // The record buffer of the current record (or of the record being filtered
    // or calculated); fields read and write it.
    QVariant FieldValue(const TField *field) const;
    void SetFieldValue(TField *field, const QVariant &value);

    // Data sources that watch this dataset (they register themselves).
    void DataEvent(TDataEvent event, TField *info = nullptr, int distance = 0);

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;

protected:
    // --- What a concrete dataset provides. ---
    // Makes the records reachable; FieldDefs are final when it returns.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // Rows of the current view (order and filter applied) fetched so far.
    virtual int InternalRowCount() = 0;
    // A lazily fetched cursor fetches some more rows; false when none came.
    virtual bool InternalFetchMore() { return false; }
    // The value of data field `dataIndex` (FieldDefs order, data fields only) in a row.
    virtual QVariant InternalValue(int row, int dataIndex) = 0;
    virtual TBookmark InternalBookmark(int row) = 0;
    // The row of a record in the view, -1 when deleted or hidden by the filter.
    virtual int InternalRowOfBookmark(TBookmark bookmark) = 0;
    // Whether the record still exists, hidden or not.
    virtual bool InternalRecordExists(TBookmark bookmark) = 0;
    // Stores a record: `record` NullBookmark makes a new one placed before
    // `insertBefore` (NullBookmark = at the end). Returns its bookmark.
    virtual TBookmark InternalPost(TBookmark record, TBookmark insertBefore, const QVector<QVariant> &dataValues) = 0;
    virtual void InternalDelete(TBookmark record) = 0;
    virtual void InternalRefresh() {}
    virtual bool InternalCanModify() { return true; }
    // The filter (text, options, handler or switch) changed: rebuild the view.
    virtual void FilterChanged() {}
    // Before-post processing: the BeforePost event; descendants add checks.
    virtual void DoBeforePost();

    // For concrete datasets: whether a record with these data values passes
    // the filter text and the filter handler (only while Filtered).
    bool RecordAccepted(const QVector<QVariant> &dataValues);
    bool FilterActive() const { return filtered_ && (filterExpr_ || onFilterRecord_); }
    int DataFieldCount() const { return dataCount_; }
    TField *DataField(int dataIndex) const { return byFieldNo_.at(size_t(dataIndex)); }
    void CheckActive() const;
    void CheckInactive() const;

private:
    friend class TField;
    friend class TDataSource;

    void CreateFields();
    void LoadRow(int row, QVector<QVariant> &buffer);
    void CalculateFields(QVector<QVariant> &buffer);
    void LoadCurrent();
    void SetState(TDataSetState state);
    void ClearBuffer();
    void DoScroll(const std::function<void()> &move);
    bool FetchAll();
    bool RowMatches(int row, const std::vector<TField *> &keys, const QVariantList &values, TLocateOptions options);
    int FindRow(const QString &keyFields, const QVariant &keyValues, TLocateOptions options, int fromRow = 0);
    void GotoRow(int row);
    void RepositionAfterChange(TBookmark preferred, int fallbackRow);
    static void Fire(const TDataSetNotifyEvent &event, TDataSet &ds)
    {
        if (event)
            event(ds);
    }

    QString name_;
    QPointer<QObject> owner_;
    std::vector<TFieldDef> fieldDefs_;
    std::vector<std::unique_ptr<TField>> fields_; // display order
    std::vector<TField *> byFieldNo_;             // buffer order: data fields, then calculated
    int dataCount_ = 0;
    TDataSetState state_ = dsInactive;
    int row_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool readOnly_ = false;
    TBookmark editBookmark_ = NullBookmark;   // record being edited
    TBookmark insertBefore_ = NullBookmark;   // where an insert goes
    QVector<QVariant> buffer_;
    QVector<QVariant> *active_ = &buffer_;
    QVector<QVariant> scratch_;
    QString filterText_;
    std::unique_ptr<FilterExpression> filterExpr_;
    bool filtered_ = false;
    unsigned filterOptions_ = 0;
    TFilterRecordEvent onFilterRecord_;
    int disableCount_ = 0;
    bool pendingChange_ = false;
    std::vector<TDataSource *> sources_;
};
