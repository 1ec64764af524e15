/*
 * Keeps a table of records in memory, with sorting, filtering, unique keys and aggregates, and
 * loads and saves it as a packet file. The records live in a Store that cloned cursors share,
 * while each dataset has its own view_, a list of pointers to the records it shows. Changes raise
 * the store's version, and EnsureView() rebuilds a view that is behind, so code reading view_ must
 * call it first. Contents taken from a packet or another dataset wait in pendingRows_ until
 * InternalOpen() builds a store from them.
 */
#include "platform/dataset/ClientDataSet.h"

#include "platform/dataset/DataPacket.h"

#include <QFile>
#include <QPartialOrdering>
#include <QSaveFile>
#include <algorithm>

// One row: id is the bookmark handed out for it, and values holds the data fields, each at its
// FieldNo() - 1; an invalid QVariant stands for null.
struct TClientDataSet::Record {
    qint64 id;
    QVector<QVariant> values;
};

// Held by a dataset and its clones together, so the records last until the last of them lets go.
// recs owns them; as each record is allocated on its own, the pointers in byId and in the views
// stay good while recs grows.
struct TClientDataSet::Store {
    std::vector<std::unique_ptr<Record>> recs; // the order records were added in
    QHash<qint64, Record *> byId;
    // Not set back when records are removed, so an old bookmark cannot come to mean a newer record
    // of this store.
    qint64 nextId = 1;
    quint64 version = 1;
    QHash<int, qint64> lastAutoInc;
};

namespace {

// Orders two values as -1, 0 or 1. Values that QVariant cannot order against each other count as
// equal, and caseInsensitive matters for two strings only.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool na = !a.isValid(), nb = !b.isValid();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1); // nulls first
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        const int c = a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
}

bool listHas(const QString &list, const QString &name)
{
    for (const QString &n : list.split(u';', Qt::SkipEmptyParts))
        if (n.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// ---- aggregates ----

TAggregate::TAggregate(TClientDataSet *owner, QString name, QString expression)
    : owner_(owner), name_(std::move(name)), expression_(std::move(expression))
{
}

// Parses the expression and computes over the current view at each call, so the result follows the
// filter, and a bad expression throws here rather than in AddAggregate(). Null values are skipped;
// with no others, SUM, AVG, MIN and MAX give null and COUNT of a field gives 0.
QVariant TAggregate::Value() const
{
    if (!active_ || !owner_->AggregatesActive() || !owner_->Active())
        return QVariant();
    const QString e = expression_.trimmed();
    const qsizetype open = e.indexOf(u'(');
    if (open < 0 || !e.endsWith(u')'))
        throw EDatabaseError(QStringLiteral("Invalid aggregate expression '%1'").arg(expression_));
    const QString func = e.left(open).trimmed().toUpper();
    const QString arg = e.mid(open + 1, e.size() - open - 2).trimmed();
    owner_->EnsureView();
    const auto &view = owner_->view_;
    if (func == u"COUNT" && arg == u"*")
        return int(view.size());
    TField *f = owner_->FindField(arg);
    if (!f || f->FieldNo() > owner_->DataFieldCount())
        throw EDatabaseError(QStringLiteral("Invalid aggregate expression '%1'").arg(expression_));
    const int slot = f->FieldNo() - 1;
    int count = 0;
    if (func == u"COUNT") {
        for (const auto *r : view)
            count += r->values[slot].isValid() ? 1 : 0;
        return count;
    }
    if (func == u"MIN" || func == u"MAX") {
        QVariant best;
        for (const auto *r : view) {
            const QVariant &v = r->values[slot];
            if (!v.isValid())
                continue;
            const int c = best.isValid() ? compareValues(v, best, false) : 0;
            if (!best.isValid() || (func == u"MIN" ? c < 0 : c > 0))
                best = v;
        }
        return best;
    }
    if (func != u"SUM" && func != u"AVG")
        throw EDatabaseError(QStringLiteral("Invalid aggregate expression '%1'").arg(expression_));
    if (!f->IsNumeric())
        throw EDatabaseError(QStringLiteral("Invalid aggregate expression '%1'").arg(expression_));
    if (f->DataType() == ftFloat) {
        double sum = 0;
        for (const auto *r : view)
            if (r->values[slot].isValid()) {
                sum += r->values[slot].toDouble();
                ++count;
            }
        if (count == 0)
            return QVariant();
        return func == u"SUM" ? sum : sum / count;
    }
    qint64 sum = 0;
    for (const auto *r : view)
        if (r->values[slot].isValid()) {
            sum += r->values[slot].toLongLong();
            ++count;
        }
    if (count == 0)
        return QVariant();
    if (func == u"SUM")
        return qlonglong(sum);
    if (f->IsScaled()) {
        // Money average, rounded half away from zero to the ten-thousandth.
        const qint64 q = sum / count, rem = sum % count;
        // Division cuts toward zero, so the remainder decides: 10 / 4 gives q 2 and rem 2, and 4
        // >= 4 makes it 3; -7 / 2 gives q -3 and rem -1, and 2 >= 2 makes it -4.
        return qlonglong(q + (2 * (rem < 0 ? -rem : rem) >= count ? (sum < 0 ? -1 : 1) : 0));
    }
    return double(sum) / count;
}

// ---- client dataset ----

TClientDataSet::TClientDataSet() = default;

TClientDataSet::~TClientDataSet()
{
    // Closing saves to the file, as the screens expect of their lists.
    try {
        // An exception leaving a destructor would end the program, so a failed save goes
        // unreported here; a caller that needs to know must call Close() itself.
        Close();
    } catch (...) {
    }
}

const TPropertyTable &TClientDataSet::ClassTable()
{
    static const TPropertyTable table = [] {
        TPropertyTable t(QStringLiteral("TClientDataSet"), &TDataSet::ClassTable());
        t.Add<TClientDataSet, QString>(QStringLiteral("FileName"), [](const TClientDataSet &d) { return d.FileName(); },
                                       [](TClientDataSet &d, const QString &v) { d.SetFileName(v); });
        t.Add<TClientDataSet, QString>(QStringLiteral("IndexName"), [](const TClientDataSet &d) { return d.IndexName(); },
                                       [](TClientDataSet &d, const QString &v) { d.SetIndexName(v); });
        t.Add<TClientDataSet, QString>(QStringLiteral("IndexFieldNames"),
                                       [](const TClientDataSet &d) { return d.IndexFieldNames(); },
                                       [](TClientDataSet &d, const QString &v) { d.SetIndexFieldNames(v); });
        t.Add<TClientDataSet, int>(QStringLiteral("PacketRecords"), [](const TClientDataSet &d) { return d.PacketRecords(); },
                                   [](TClientDataSet &d, const int &v) { d.SetPacketRecords(v); });
        t.Add<TClientDataSet, bool>(QStringLiteral("AggregatesActive"),
                                    [](const TClientDataSet &d) { return d.AggregatesActive(); },
                                    [](TClientDataSet &d, const bool &v) { d.SetAggregatesActive(v); });
        return t;
    }();
    return table;
}

void TClientDataSet::CreateDataSet()
{
    if (FieldDefs().empty())
        throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
    const QString file = fileName_;
    fileName_.clear(); // a new, empty dataset: do not read the file now
    // With the file name blank, this close skips the save, so the rows being dropped are not
    // written to the file.
    Close();
    store_.reset();
    pendingCreate_ = true;
    try {
        Open();
    } catch (...) {
        fileName_ = file;
        throw;
    }
    fileName_ = file;
}

// Takes the records from the first source there is: a store already set (by CloneCursor() or
// AppendLoadedRecord()), pending rows, then the file. With none of these, field definitions alone
// open an empty dataset.
void TClientDataSet::InternalOpen()
{
    keysDirty_ = true;
    if (store_) {
        InvalidateView();
        return;
    }
    std::vector<QVector<QVariant>> rows;
    if (!pendingRows_.empty() || pendingCreate_) {
        rows = std::move(pendingRows_);
    } else if (!fileName_.isEmpty() && QFile::exists(fileName_)) {
        QFile f(fileName_);
        if (!f.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("Cannot open file \"%1\"").arg(fileName_));
        std::vector<TFieldDef> defs;
        QString error;
        if (!datapacket::Read(f.readAll(), defs, rows, &error))
            throw EDatabaseError(QStringLiteral("%1: %2").arg(fileName_, error));
        // Calculated fields defined by the program stay after the packet's fields.
        for (const TFieldDef &d : FieldDefs())
            if (d.Kind != fkData)
                defs.push_back(d);
        FieldDefs() = defs;
    } else if (FieldDefs().empty()) {
        throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
    }
    pendingRows_.clear();
    pendingCreate_ = false;
    store_ = std::make_shared<Store>();
    int dataCount = 0;
    for (const TFieldDef &d : FieldDefs())
        dataCount += d.Kind == fkData ? 1 : 0;
    for (auto &r : rows) {
        // Sorting and aggregates read values by index, so each record needs a slot for every data
        // field: a short row is filled up with nulls, a long one cut.
        r.resize(dataCount);
        auto rec = std::make_unique<Record>(Record{store_->nextId++, r});
        store_->byId.insert(rec->id, rec.get());
        store_->recs.push_back(std::move(rec));
    }
    // A new store starts at version 1 again, which may equal the version of the view last built,
    // so the version alone would not reveal the change.
    InvalidateView();
}

void TClientDataSet::InternalClose()
{
    // Must come before the release, as the file is written from the records; when the save throws,
    // ReleaseRecords() is not reached.
    if (!fileName_.isEmpty() && store_)
        SaveToFile(fileName_);
    ReleaseRecords();
}

void TClientDataSet::ReleaseRecords()
{
    store_.reset();
    view_.clear();
    rowOf_.clear();
    rowOfValid_ = false;
    InvalidateView();
}

// Adds a row without the unique check and auto-increment numbering of InternalPost(). The caller
// must give a value for each data field, since sorting reads them by index. The raised version
// brings the row into the view at its next use.
void TClientDataSet::AppendLoadedRecord(const QVector<QVariant> &dataValues)
{
    if (!store_)
        store_ = std::make_shared<Store>();
    auto rec = std::make_unique<Record>(Record{store_->nextId++, dataValues});
    store_->byId.insert(rec->id, rec.get());
    store_->recs.push_back(std::move(rec));
    ++store_->version;
}

QVector<QVariant> TClientDataSet::StoredValues(TBookmark record) const
{
    const Record *rec = store_ ? store_->byId.value(record, nullptr) : nullptr;
    return rec ? rec->values : QVector<QVariant>();
}

// Turns the chosen order into keys, the first field weighing most. Names from indexFieldNames_
// sort ascending and case-sensitively; a named index can change that for all its fields through
// its options, or for single ones through its lists. No keys means the order of the store.
std::vector<TClientDataSet::SortKey> TClientDataSet::ActiveKeys() const
{
    QString fields;
    unsigned options = 0;
    QString desc, caseIns;
    if (!indexFieldNames_.isEmpty()) {
        fields = indexFieldNames_;
    } else if (!indexName_.isEmpty()) {
        for (const TIndexDef &d : indexDefs_)
            if (d.Name.compare(indexName_, Qt::CaseInsensitive) == 0) {
                fields = d.Fields;
                options = d.Options;
                desc = d.DescFields;
                caseIns = d.CaseInsFields;
            }
    }
    std::vector<SortKey> keys;
    for (const QString &n : fields.split(u';', Qt::SkipEmptyParts)) {
        TField *f = FindField(n.trimmed());
        if (!f || f->FieldNo() > DataFieldCount())
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(n.trimmed()));
        keys.push_back({f->FieldNo() - 1, (options & ixDescending) || listHas(desc, n.trimmed()),
                        (options & ixCaseInsensitive) || listHas(caseIns, n.trimmed())});
    }
    return keys;
}

// A later key counts only while the earlier ones are equal. Records equal on all keys give false
// both ways, which the sort and the binary searches rely on.
bool TClientDataSet::Less(const Record *a, const Record *b) const
{
    for (const SortKey &k : keys_) {
        int c = compareValues(a->values[k.dataIndex], b->values[k.dataIndex], k.caseInsensitive);
        if (k.descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return false;
}

void TClientDataSet::EnsureView()
{
    if (!store_) {
        view_.clear();
        return;
    }
    if (keysDirty_) {
        // An unknown field throws here with keysDirty_ still set, so the next call builds the keys
        // again.
        keys_ = ActiveKeys();
        keysDirty_ = false;
        viewDirty_ = true;
    }
    if (!viewDirty_ && viewVersion_ == store_->version)
        return;
    view_.clear();
    view_.reserve(store_->recs.size());
    const bool filter = FilterActive();
    for (const auto &r : store_->recs)
        if (!filter || RecordAccepted(r->values))
            view_.push_back(r.get());
    // Stable, so records with equal keys keep the order they have in the store.
    if (!keys_.empty())
        std::stable_sort(view_.begin(), view_.end(), [this](const Record *a, const Record *b) { return Less(a, b); });
    rowOf_.clear();
    rowOfValid_ = false;
    viewVersion_ = store_->version;
    viewDirty_ = false;
}

// On a closed dataset the new order waits for the next open. Otherwise the bookmark, being a
// record id and not a row number, finds the current record at its new row; if the view does not
// have it, the cursor goes to the first row.
void TClientDataSet::ApplyOrder()
{
    keysDirty_ = true;
    if (!Active())
        return;
    CheckBrowseMode();
    const TBookmark bm = GetBookmark();
    InvalidateView();
    EnsureView();
    if (bm != NullBookmark && InternalRowOfBookmark(bm) >= 0)
        GotoBookmark(bm);
    else
        First();
}

int TClientDataSet::InternalRowCount()
{
    EnsureView();
    return int(view_.size());
}

QVariant TClientDataSet::InternalValue(int row, int dataIndex)
{
    EnsureView();
    return view_.at(size_t(row))->values.value(dataIndex);
}

TBookmark TClientDataSet::InternalBookmark(int row)
{
    EnsureView();
    return view_.at(size_t(row))->id;
}

int TClientDataSet::InternalRowOfBookmark(TBookmark bookmark)
{
    EnsureView();
    if (!store_)
        return -1;
    if (rowOfValid_)
        return rowOf_.value(bookmark, -1);
    Record *rec = store_->byId.value(bookmark, nullptr);
    if (!rec)
        return -1;
    if (!keys_.empty()) {
        // Ordered view: look among the records of equal key only.
        auto it = std::lower_bound(view_.begin(), view_.end(), rec, [this](const Record *a, const Record *b) { return Less(a, b); });
        // With keys 10, 20, 20, 30 and rec the second 20, the search lands on row 1 and the walk
        // finds rec at row 2; a record hidden by the filter ends the walk at a larger key or the
        // view's end.
        for (; it != view_.end() && !Less(rec, *it); ++it)
            if (*it == rec)
                return int(it - view_.begin());
        return -1;
    }
    // Up to 64 rows are scanned; a larger unsorted view pays once for the map, which then answers
    // lookups until the view is rebuilt or loses a row.
    if (view_.size() > 64) {
        rowOf_.clear();
        for (size_t i = 0; i < view_.size(); ++i)
            rowOf_.insert(view_[i]->id, int(i));
        rowOfValid_ = true;
        return rowOf_.value(bookmark, -1);
    }
    for (size_t i = 0; i < view_.size(); ++i)
        if (view_[i] == rec)
            return int(i);
    return -1;
}

bool TClientDataSet::InternalRecordExists(TBookmark bookmark)
{
    return store_ && store_->byId.contains(bookmark);
}

// Throws when another record has the same values in the fields of a unique or primary index. It
// searches the store and not the view, so records hidden by a filter count too. rec is nullptr for
// a new record, so none is skipped; two nulls compare as equal.
void TClientDataSet::CheckUnique(const Record *rec, const QVector<QVariant> &values) const
{
    for (const TIndexDef &d : indexDefs_) {
        if (!(d.Options & (ixUnique | ixPrimary)))
            continue;
        std::vector<int> keySlots;
        for (const QString &n : d.Fields.split(u';', Qt::SkipEmptyParts))
            if (TField *f = FindField(n.trimmed()))
                keySlots.push_back(f->FieldNo() - 1);
        for (const auto &other : store_->recs) {
            if (other.get() == rec)
                continue;
            bool same = true;
            for (int s : keySlots)
                if (compareValues(other->values[s], values[s], d.Options & ixCaseInsensitive) != 0) {
                    same = false;
                    break;
                }
            if (same)
                throw EDatabaseError(QStringLiteral("Key violation"));
        }
    }
}

// Changes the record with the given bookmark, or adds one when that is NullBookmark. The checks
// come before the first change to the records, so a key violation leaves them as they were.
TBookmark TClientDataSet::InternalPost(TBookmark record, TBookmark insertBefore, const QVector<QVariant> &dataValues)
{
    if (!store_)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    QVector<QVariant> values = dataValues;
    for (int i = 0; i < DataFieldCount(); ++i) {
        if (DataField(i)->DataType() != ftAutoInc)
            continue;
        // The counter starts from the highest stored number: with 3, 7 and 5 present, the next
        // record without a value gets 8. It sits in the store, so clones continue the same series.
        if (!store_->lastAutoInc.contains(i)) {
            qint64 top = 0;
            for (const auto &r : store_->recs)
                top = std::max<qint64>(top, r->values.value(i).toLongLong());
            store_->lastAutoInc.insert(i, top);
        }
        if (!values[i].isValid())
            values[i] = int(++store_->lastAutoInc[i]);
    }
    Record *rec = record == NullBookmark ? nullptr : store_->byId.value(record, nullptr);
    if (record != NullBookmark && !rec)
        throw EDatabaseError(QStringLiteral("Record not found"));
    CheckUnique(rec, values);
    // Must be read before the version is raised, after which the view would look outdated.
    const bool inSync = !viewDirty_ && viewVersion_ == store_->version;
    if (rec) {
        rec->values = values;
        ++store_->version;
        InvalidateView();
        return rec->id;
    }
    auto owned = std::make_unique<Record>(Record{store_->nextId++, values});
    rec = owned.get();
    store_->byId.insert(rec->id, rec);
    bool atEnd = true;
    if (insertBefore != NullBookmark) {
        auto it = std::find_if(store_->recs.begin(), store_->recs.end(), [&](const auto &r) { return r->id == insertBefore; });
        atEnd = it == store_->recs.end();
        store_->recs.insert(it, std::move(owned));
    } else {
        store_->recs.push_back(std::move(owned));
    }
    ++store_->version;
    // Keep the view without rebuilding it when the new record's place is plain.
    if (inSync && !FilterActive() && (atEnd || !keys_.empty())) {
        if (keys_.empty()) {
            view_.push_back(rec);
            if (rowOfValid_)
                rowOf_.insert(rec->id, int(view_.size()) - 1);
        } else {
            // Goes behind records of equal key, where the stable sort would put a record added
            // last: with keys 10, 20, 20, 30 a new 20 becomes row 3, counted from 0.
            auto it = std::upper_bound(view_.begin(), view_.end(), rec, [this](const Record *a, const Record *b) { return Less(a, b); });
            view_.insert(it, rec);
            rowOfValid_ = false;
        }
        // This view already has the record, so it takes the new version; clones still carry the
        // old one and rebuild.
        viewVersion_ = store_->version;
    } else {
        InvalidateView();
    }
    return rec->id;
}

// An unknown bookmark is ignored. Erasing from recs frees the record, so an up-to-date view and
// byId drop their pointers to it first.
void TClientDataSet::InternalDelete(TBookmark record)
{
    Record *rec = store_ ? store_->byId.value(record, nullptr) : nullptr;
    if (!rec)
        return;
    const bool inSync = !viewDirty_ && viewVersion_ == store_->version;
    if (inSync) {
        auto v = std::find(view_.begin(), view_.end(), rec);
        if (v != view_.end())
            view_.erase(v);
        rowOfValid_ = false;
    }
    store_->byId.remove(record);
    auto it = std::find_if(store_->recs.begin(), store_->recs.end(), [&](const auto &r) { return r.get() == rec; });
    store_->recs.erase(it);
    ++store_->version;
    if (inSync)
        viewVersion_ = store_->version;
    else
        InvalidateView();
}

void TClientDataSet::FilterChanged()
{
    InvalidateView();
}

void TClientDataSet::EmptyDataSet()
{
    CheckActive();
    Cancel();
    store_->recs.clear();
    store_->byId.clear();
    // Clones still hold pointers to the freed records; the raised version makes them rebuild
    // before reading any.
    ++store_->version;
    InvalidateView();
    Resync();
}

// Shares the source's store instead of copying rows, so a change through either dataset shows in
// both, while each keeps its own view. Close() must come before store_ is set, as closing releases
// the store.
void TClientDataSet::CloneCursor(TClientDataSet &source)
{
    source.CheckActive();
    Close();
    FieldDefs() = source.FieldDefs();
    store_ = source.store_;
    Open();
}

// Takes over the source's data fields and the rows its cursor walks through, in that order; this
// dataset's own non-data fields are kept. All rows are read before Close(), so an error while
// reading leaves this dataset as it was.
void TClientDataSet::CopyFrom(TDataSet &source)
{
    source.CheckBrowseMode();
    std::vector<TFieldDef> defs;
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < source.FieldCount(); ++i) {
        TField *f = source.Fields(i);
        if (f->FieldKind() != fkData)
            continue;
        TFieldDef d;
        d.Name = f->FieldName();
        d.DataType = f->DataType();
        d.Size = f->Size();
        d.Required = f->Required();
        defs.push_back(d);
    }
    const TBookmark bm = source.GetBookmark();
    source.DisableControls();
    try {
        for (source.First(); !source.Eof(); source.Next()) {
            QVector<QVariant> row;
            for (const TFieldDef &d : defs)
                row << source.FieldByName(d.Name)->Value();
            rows.push_back(row);
        }
        if (bm != NullBookmark && source.BookmarkValid(bm))
            source.GotoBookmark(bm);
    } catch (...) {
        source.EnableControls();
        throw;
    }
    source.EnableControls();
    const QString file = fileName_;
    fileName_.clear();
    Close();
    fileName_ = file;
    // InternalOpen() uses an existing store as it is, so one left here would hide the new rows.
    store_.reset();
    for (const TFieldDef &d : FieldDefs())
        if (d.Kind != fkData)
            defs.push_back(d);
    FieldDefs() = defs;
    pendingRows_ = std::move(rows);
    // Needed when the source had no rows: without it InternalOpen() would read the file instead of
    // opening empty.
    pendingCreate_ = true;
    Open();
}

std::vector<QVector<QVariant>> TClientDataSet::AllRows() const
{
    std::vector<QVector<QVariant>> rows;
    if (store_)
        for (const auto &r : store_->recs)
            rows.push_back(r->values);
    return rows;
}

// Writes the rows of the whole store in store order, whatever the filter and index, so a save
// loses no hidden records.
QByteArray TClientDataSet::XMLData()
{
    if (Active())
        CheckBrowseMode();
    return datapacket::Write(FieldDefs(), AllRows());
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure on
// the way leaves the old file intact.
void TClientDataSet::SaveToFile(const QString &path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(XMLData()) < 0 || !f.commit())
        throw EDatabaseError(QStringLiteral("Cannot create file \"%1\"").arg(path));
}

// Parses the packet before changing anything, so a bad one leaves the dataset as it was.
void TClientDataSet::SetXMLData(const QByteArray &packet)
{
    std::vector<TFieldDef> defs;
    std::vector<QVector<QVariant>> rows;
    QString error;
    if (!datapacket::Read(packet, defs, rows, &error))
        throw EDatabaseError(error);
    const QString file = fileName_;
    // Blank during Close(), so the old rows are not saved; set again before Open(), so a later
    // close saves the new rows to the file.
    fileName_.clear();
    Close();
    fileName_ = file;
    store_.reset();
    for (const TFieldDef &d : FieldDefs())
        if (d.Kind != fkData)
            defs.push_back(d);
    FieldDefs() = defs;
    pendingRows_ = std::move(rows);
    pendingCreate_ = true;
    Open();
}

void TClientDataSet::LoadFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot open file \"%1\"").arg(path));
    SetXMLData(f.readAll());
}

// Replaces an index of the same name, ignoring case, which keeps names unique for the lookup in
// ActiveKeys().
void TClientDataSet::AddIndex(const QString &name, const QString &fields, unsigned options, const QString &descFields,
                              const QString &caseInsFields)
{
    DeleteIndex(name);
    indexDefs_.push_back({name, fields, options, descFields, caseInsFields});
}

void TClientDataSet::DeleteIndex(const QString &name)
{
    indexDefs_.erase(std::remove_if(indexDefs_.begin(), indexDefs_.end(),
                                    [&](const TIndexDef &d) { return d.Name.compare(name, Qt::CaseInsensitive) == 0; }),
                     indexDefs_.end());
}

// An unknown name throws before anything changes; an empty one goes back to the order of the
// store.
void TClientDataSet::SetIndexName(const QString &name)
{
    if (!name.isEmpty()) {
        const bool known = std::any_of(indexDefs_.begin(), indexDefs_.end(),
                                       [&](const TIndexDef &d) { return d.Name.compare(name, Qt::CaseInsensitive) == 0; });
        if (!known)
            throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(name));
    }
    indexName_ = name;
    indexFieldNames_.clear();
    ApplyOrder();
}

// The names are checked when the keys are built: at once on an open dataset, otherwise at the
// first use of the view after opening.
void TClientDataSet::SetIndexFieldNames(const QString &fields)
{
    indexFieldNames_ = fields;
    indexName_.clear();
    ApplyOrder();
}

// The dataset owns the aggregate, and the returned pointer stays valid when more are added, as
// each is allocated on its own.
TAggregate *TClientDataSet::AddAggregate(const QString &name, const QString &expression)
{
    aggregates_.push_back(std::make_unique<TAggregate>(this, name, expression));
    return aggregates_.back().get();
}

TAggregate *TClientDataSet::FindAggregate(const QString &name) const
{
    for (const auto &a : aggregates_)
        if (a->AggregateName().compare(name, Qt::CaseInsensitive) == 0)
            return a.get();
    return nullptr;
}
