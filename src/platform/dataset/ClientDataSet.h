#pragma once
// The in-memory dataset: records kept in memory, indexes (ordered views),
// aggregates over the visible records, the filter, clones sharing the same
// records, and the XML data packet as its file format.
#include <QString>
#include <memory>
#include <vector>

#include "platform/dataset/DataSet.h"

enum TIndexOption : unsigned {
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8,
    ixNonMaintained = 16,
};

struct TIndexDef {
    QString Name;
    QString Fields;     // ';'-separated
    unsigned Options = 0;
    QString DescFields; // fields sorted downwards (all of them with ixDescending)
    QString CaseInsFields;
};

class TClientDataSet;

// SUM, COUNT, MIN, MAX or AVG of one field ("SUM(VALOR)", "COUNT(*)") over the
// records the dataset shows (filter applied). Money stays ten-thousandths.
class TAggregate {
public:
    TAggregate(TClientDataSet *owner, QString name, QString expression);
    const QString &AggregateName() const { return name_; }
    const QString &Expression() const { return expression_; }
    bool Active() const { return active_; }
    void SetActive(bool v) { active_ = v; }
    // Null when inactive or when no record counts (COUNT gives 0).
    QVariant Value() const;

private:
    TClientDataSet *owner_;
    QString name_;
    QString expression_;
    bool active_ = true;
};

class TClientDataSet : public TDataSet {
public:
    TClientDataSet();
    ~TClientDataSet() override;

    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }

    // Makes an empty dataset from FieldDefs and opens it.
    void CreateDataSet();
    // Deletes every record.
    void EmptyDataSet();
    // Shares the records of another open client dataset (own position, index and filter).
    void CloneCursor(TClientDataSet &source);
    // Replaces definition and records by a copy of another dataset's (any kind), and opens.
    void CopyFrom(TDataSet &source);

    // File: opening loads it when it exists, closing saves to it.
    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &name) { fileName_ = name; }
    void SaveToFile(const QString &path);      // raises EDatabaseError when it cannot write
    void LoadFromFile(const QString &path);    // raises EDatabaseError; the dataset is open afterwards
    QByteArray XMLData();
    void SetXMLData(const QByteArray &packet); // raises EDatabaseError on a malformed packet

    // Records per fetch when fed from another dataset; kept for the screens, all
    // records are held here.
    int PacketRecords() const { return packetRecords_; }
    void SetPacketRecords(int n) { packetRecords_ = n; }

    std::vector<TIndexDef> &IndexDefs() { return indexDefs_; }
    void AddIndex(const QString &name, const QString &fields, unsigned options = 0, const QString &descFields = QString(),
                  const QString &caseInsFields = QString());
    void DeleteIndex(const QString &name);
    const QString &IndexName() const { return indexName_; }
    void SetIndexName(const QString &name);         // empty = the order records were added in
    const QString &IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString &fields); // ad hoc ascending index

    TAggregate *AddAggregate(const QString &name, const QString &expression);
    TAggregate *FindAggregate(const QString &name) const;
    bool AggregatesActive() const { return aggregatesActive_; }
    void SetAggregatesActive(bool v) { aggregatesActive_ = v; }

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRowCount() override;
    QVariant InternalValue(int row, int dataIndex) override;
    TBookmark InternalBookmark(int row) override;
    int InternalRowOfBookmark(TBookmark bookmark) override;
    bool InternalRecordExists(TBookmark bookmark) override;
    TBookmark InternalPost(TBookmark record, TBookmark insertBefore, const QVector<QVariant> &dataValues) override;
    void InternalDelete(TBookmark record) override;
    void FilterChanged() override;

    // For datasets that feed this one (a query): adds a record while opening.
    void AppendLoadedRecord(const QVector<QVariant> &dataValues);
    // Drops the records (the next open starts from FieldDefs again).
    void ReleaseRecords();
    // The stored data values of a record (empty when it does not exist).
    QVector<QVariant> StoredValues(TBookmark record) const;

private:
    friend class TAggregate;
    struct Record;
    struct Store;
    struct SortKey {
        int dataIndex;
        bool descending;
        bool caseInsensitive;
    };

    void EnsureView();
    void InvalidateView() { viewDirty_ = true; }
    bool Less(const Record *a, const Record *b) const;
    std::vector<SortKey> ActiveKeys() const;
    void ApplyOrder();
    void CheckUnique(const Record *rec, const QVector<QVariant> &values) const;
    std::vector<QVector<QVariant>> AllRows() const;

    std::shared_ptr<Store> store_;
    std::vector<Record *> view_;
    mutable QHash<qint64, int> rowOf_;
    mutable bool rowOfValid_ = false;
    quint64 viewVersion_ = 0;
    bool viewDirty_ = true;
    std::vector<SortKey> keys_;
    bool keysDirty_ = true;
    QString fileName_;
    int packetRecords_ = -1;
    std::vector<TIndexDef> indexDefs_;
    QString indexName_;
    QString indexFieldNames_;
    std::vector<std::unique_ptr<TAggregate>> aggregates_;
    bool aggregatesActive_ = false;
    bool pendingCreate_ = false;
    std::vector<QVector<QVariant>> pendingRows_;
};
