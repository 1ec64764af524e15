#pragma once
// The suite's table: a dataset over one table of the attached database (or
// over an SQL query), with the suite's per-field lists, lookup fields that
// open their own tables, filters written as expressions (uxFilter, compiled
// into a filter descriptor and applied record by record) beside a record
// filter event that Escape can stop, the choice of the index that serves a
// field, and searches by typed text.
//
// A table name names a table of the attached database; its indexes are the
// database's index definitions, kept as the dataset's in-memory orders. Key
// searches, ranges and the narrowing search become conditions of the query,
// with the values bound as parameters. A query written for the desktop
// engine's query-by-example language is refused. Questions only that engine
// answers (dBASE or Paradox tables, pictures stored in a table) answer as for
// a table of neither kind.
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxlocate.h"
#include "platform/dataset/FbQueryDataSet.h"

enum TuxOnFilterOption { ofoEnabled, ofoShowHourGlass, ofoCancelOnEscape };
using TuxOnFilterOptions = unsigned; // one bit per TuxOnFilterOption

class TuxTable : public TFbQueryDataSet {
public:
    explicit TuxTable(fb::Database *database = nullptr, fb::Transaction *transaction = nullptr);
    ~TuxTable() override;

    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }

    QStringList *LookupFields() { return &lookupFields_; }
    void SetLookupFields(const QStringList &v) { lookupFields_ = v; }
    QStringList *LookupLinks() { return &lookupLinks_; }
    void SetLookupLinks(const QStringList &v) { lookupLinks_ = v; }
    QStringList *ControlType() { return &controlType_; }
    void SetControlType(const QStringList &v) { controlType_ = v; }
    QStringList *PictureMasks() { return &pictureMasks_; }
    void SetPictureMasks(const QStringList &v) { pictureMasks_ = v; }
    // Filter expressions, one per line; assigning on an open table applies
    // them at once ("Fail to set filter" when they do not compile).
    const QStringList &uxFilter() const { return uxFilter_; }
    void SetuxFilter(const QStringList &lines);
    // The lines as one expression (see uxCombineFilterLines).
    QString FilterExpressionText() const;

    bool SyncSQLByRange() const { return syncSQLByRange_; }
    void SetSyncSQLByRange(bool v) { syncSQLByRange_ = v; }
    bool NarrowSearch() const { return narrowSearch_; }
    void SetNarrowSearch(bool v) { narrowSearch_ = v; }
    char16_t NarrowSearchUpperChar() const { return narrowUpper_; }
    void SetNarrowSearchUpperChar(char16_t v) { narrowUpper_ = v; }
    // SQL lines run instead of opening a table; setting them closes the
    // table and clears the table name and the index.
    const QStringList &Query() const { return query_; }
    void SetQuery(const QStringList &lines);
    const QString &TableName() const { return tableName_; }
    void SetTableName(const QString &name);
    bool ValidateWithMask() const { return validateWithMask_; }
    void SetValidateWithMask(bool v) { validateWithMask_ = v; }

    TuxInvalidValueEvent OnInvalidValue;
    // The record filter (accept starts true).
    const TFilterRecordEvent &OnFilter() const { return onFilter_; }
    void SetOnFilter(TFilterRecordEvent handler);
    // Escape stopped the record filter.
    TDataSetNotifyEvent OnFilterEscape;
    TuxOnFilterOptions OnFilterOptions() const { return filterOptions_; }
    void SetOnFilterOptions(TuxOnFilterOptions v);
    // Whether Escape is down, asked every 100th filtered record while
    // ofoCancelOnEscape is set. It only looks: keys stay where they are.
    void SetEscapeKeyState(std::function<bool()> state) { escapeState_ = std::move(state); }
    // Runs the calculated fields after the lookup fields (OnCalcFields is the table's own).
    TDataSetNotifyEvent OnCalculate;
    // Runs after the table opened and applied its filters (AfterOpen is the table's own).
    TDataSetNotifyEvent OnOpened;

    bool IsDBaseTable() const { return false; }
    bool IsParadoxTable() const { return false; }
    QString ParadoxPictureOf(const QString &) const { return QString(); }

    // The index whose fields begin with the field; false when none serves it.
    bool SetIndexForField(const QString &fieldName);
    bool SetIndexForFirstSelected(const QStringList &selected);
    // The fields of the current index (empty without one).
    QStringList IndexFieldList() const;
    bool SeekByText(const QString &text, int indexFieldPosition);
    bool LocateFieldValue(const QString &value, const QString &fieldName, bool caseSensitive, TuxMatchType matchType);
    // Positions on the record whose first index fields (up to `highest`)
    // hold the values.
    bool FindLookupKey(const QVariantList &values, int highest);
    // Only the records whose index fields lie between the two keys (an
    // empty end: from the start key on); the query runs again.
    void SetRange(const QVariantList &start, const QVariantList &end);
    void CancelRange();
    void CancelRangeKeepingLayout() { CancelRange(); }
    bool HasRange() const { return !rangeStart_.isEmpty(); }

    bool IsSequenced() override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void DoBeforePost() override;
    void FilterChanged() override;

private:
    struct LookupTable;
    QString BuildSelect();
    void LoadIndexDefs();
    void BuildUpdateStatements();
    bool ApplyFilters();
    void FilterRecord(TDataSet &ds, bool &accept);
    void CalcLookupFields();
    LookupTable *LookupTableFor(int entry);
    void Reopen();
    void AfterOpening();
    void Warn(const QString &text) const;
    void RestoreCursor();

    QStringList lookupFields_, lookupLinks_, controlType_, pictureMasks_, uxFilter_, query_;
    QString tableName_, storedTableName_;
    QStringList primaryKey_;
    bool syncSQLByRange_ = false;
    bool narrowSearch_ = false;
    char16_t narrowUpper_ = 255;
    bool validateWithMask_ = true;
    TFilterRecordEvent onFilter_;
    TuxOnFilterOptions filterOptions_ = (1u << ofoEnabled) | (1u << ofoShowHourGlass);
    std::function<bool()> escapeState_;
    QByteArray descriptor_;
    bool inFilter_ = false;
    bool escapeStopped_ = false;
    bool hourglass_ = false;
    bool destroying_ = false;
    bool computingLookup_ = false;
    int filterCalls_ = 0;
    QStringList rangeFields_;
    QVariantList rangeStart_, rangeEnd_;
    std::vector<std::unique_ptr<LookupTable>> lookupTables_;
};

// The table's search by typed text in its index field `indexFieldPosition`.
bool uxSeekTableByText(TuxTable *table, const QString &text, int indexFieldPosition);
// A suite table with an index; a suite table running query lines.
bool uxIsIndexedTable(TDataSet *dataSet);
bool uxIsTableInQueryMode(TDataSet *dataSet);
