/*
 * Fills the in-memory dataset it derives from with the rows of a query and sends changes back
 * through separate insert, modify and delete statements. Opening and refreshing both go through
 * LoadRows, which rebuilds the field definitions from the columns and copies the rows. Posting and
 * deleting run the database statement first and touch the rows in memory only once it has
 * succeeded. The three change statements are created on first use with the database and
 * transaction of the SELECT, so replacing either one discards them.
 */
#include "platform/dataset/FbQueryDataSet.h"

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbTransaction.h"

namespace {

// SQL type codes of the server's descriptions.
enum : unsigned {
    kText = 452, kVarying = 448, kShort = 500, kLong = 496, kFloat = 482, kDouble = 480, kDFloat = 530,
    kTimestamp = 510, kBlob = 520, kTime = 560, kDate = 570, kInt64 = 580, kBoolean = 32764,
};

TFieldDef defOf(const fb::Column &c)
{
    TFieldDef d;
    d.Name = c.name;
    switch (c.type) {
    case kText:
    case kVarying:
        d.DataType = ftString;
        // A column of 80 bytes with charSet 4 gets Size 20, the length to which TField::Coerce
        // cuts texts.
        d.Size = int(c.charSet == 4 ? c.length / 4 : c.length); // UTF8 connection: four bytes a character
        break;
    case kShort:
        // An integer column with a scale holds decimals, so it becomes ftBCD and its values travel
        // as ten-thousandths.
        d.DataType = c.scale > 0 ? ftBCD : ftSmallint;
        break;
    case kLong:
        d.DataType = c.scale > 0 ? ftBCD : ftInteger;
        break;
    case kInt64:
        d.DataType = c.scale > 0 ? ftBCD : ftLargeint;
        break;
    case kFloat:
    case kDouble:
    case kDFloat:
        d.DataType = ftFloat;
        break;
    case kTimestamp:
        d.DataType = ftDateTime;
        break;
    case kDate:
        d.DataType = ftDate;
        break;
    case kTime:
        d.DataType = ftTime;
        break;
    case kBlob:
        d.DataType = c.subType == 1 ? ftMemo : ftBlob;
        break;
    case kBoolean:
        d.DataType = ftBoolean;
        break;
    default:
        d.DataType = ftString;
        break;
    }
    if (d.DataType == ftBCD)
        d.Size = std::min(c.scale, 4);
    return d;
}

} // namespace

TFbQueryDataSet::TFbQueryDataSet(fb::Database *database, fb::Transaction *transaction) : select_(database, transaction) {}

TFbQueryDataSet::~TFbQueryDataSet()
{
    // Closes here, while the overridden InternalClose can still be reached, and swallows errors
    // because an exception leaving a destructor ends the program.
    try {
        Close();
    } catch (...) {
    }
}

const TPropertyTable &TFbQueryDataSet::ClassTable()
{
    static const TPropertyTable table = [] {
        TPropertyTable t(QStringLiteral("TFbQueryDataSet"), &TClientDataSet::ClassTable());
        t.Add<TFbQueryDataSet, QString>(QStringLiteral("SQL"), [](const TFbQueryDataSet &d) { return d.SQL(); },
                                        [](TFbQueryDataSet &d, const QString &v) { d.SetSQL(v); });
        return t;
    }();
    return table;
}

void TFbQueryDataSet::SetDatabase(fb::Database *database)
{
    Close();
    select_.setDatabase(database);
    // Run creates a statement with the database and transaction of that moment, so a kept one
    // would go on using the old pair.
    insert_.reset();
    modify_.reset();
    delete_.reset();
}

void TFbQueryDataSet::SetTransaction(fb::Transaction *transaction)
{
    Close();
    select_.setTransaction(transaction);
    insert_.reset();
    modify_.reset();
    delete_.reset();
}

void TFbQueryDataSet::SetSQL(const QString &sql)
{
    Close();
    select_.setSql(sql);
}

void TFbQueryDataSet::SetParam(const QString &name, const QVariant &value)
{
    // ftUnknown lets the variant's own type decide, so an integer is sent as a whole number. A
    // decimal such as 12.34, held as 123400, has to go through SetMoneyParam. An open dataset
    // keeps its rows.
    select_.setParam(name, ToValue(value, ftUnknown));
}

void TFbQueryDataSet::SetMoneyParam(const QString &name, qint64 tenThousandths)
{
    select_.setParam(name, fb::Value::money(tenThousandths));
}

QVariant TFbQueryDataSet::ToVariant(const fb::Value &v, TFieldType type)
{
    // Null becomes an invalid variant, which TField shows as empty text.
    if (v.isNull())
        return QVariant();
    switch (type) {
    case ftString:
    case ftMemo:
        return v.asString();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return v.asInt();
    case ftLargeint:
        return qlonglong(v.asInt64());
    case ftBoolean:
        return v.asBool();
    case ftFloat:
        return v.asDouble();
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        // Decimals come out as integers in ten-thousandths: 12.5 gives 125000.
        return qlonglong(v.asMoney());
    case ftDate:
        return v.asDate();
    case ftTime:
        return v.asTime();
    case ftDateTime:
    case ftTimeStamp:
        return v.asDateTime();
    case ftBlob:
        return v.asBytes();
    default:
        return v.asString();
    }
}

fb::Value TFbQueryDataSet::ToValue(const QVariant &v, TFieldType type)
{
    if (!v.isValid() || v.isNull())
        return fb::Value();
    // Checked before the variant's type, because a decimal is stored as a plain integer and would
    // otherwise be sent 10000 times too large.
    if (type == ftCurrency || type == ftBCD || type == ftFMTBcd)
        return fb::Value::money(v.toLongLong());
    switch (v.typeId()) {
    case QMetaType::Bool:
        return fb::Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return fb::Value(v.toInt());
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fb::Value(qint64(v.toLongLong()));
    case QMetaType::Double:
        return fb::Value(v.toDouble());
    case QMetaType::QDate:
        return fb::Value(v.toDate());
    case QMetaType::QTime:
        return fb::Value(v.toTime());
    case QMetaType::QDateTime:
        return fb::Value(v.toDateTime());
    case QMetaType::QByteArray:
        return fb::Value(v.toByteArray());
    default:
        return fb::Value(v.toString());
    }
}

void TFbQueryDataSet::LoadRows()
{
    ReleaseRecords();
    select_.open();
    std::vector<TFieldDef> defs;
    for (int i = 0; i < select_.fieldCount(); ++i)
        defs.push_back(defOf(select_.column(i)));
    // Definitions that are not query columns are carried over behind the columns. Column i must
    // stay definition i, since the row loop and the field numbers in Run depend on that order.
    for (const TFieldDef &d : FieldDefs())
        if (d.Kind != fkData)
            defs.push_back(d);
    FieldDefs() = defs;
    std::vector<TFieldType> types;
    for (int i = 0; i < select_.fieldCount(); ++i)
        types.push_back(defs[size_t(i)].DataType);
    try {
        while (!select_.eof()) {
            QVector<QVariant> row(select_.fieldCount());
            for (int i = 0; i < select_.fieldCount(); ++i)
                row[i] = ToVariant(select_.field(i), types[size_t(i)]);
            AppendLoadedRecord(row);
            select_.next();
        }
    } catch (...) {
        // A failure halfway closes the query and releases the rows read so far, so no partial
        // result is left behind.
        select_.close();
        ReleaseRecords();
        throw;
    }
    // The rows are in memory now, so the query need not stay open.
    select_.close();
}

void TFbQueryDataSet::InternalOpen()
{
    LoadRows();
    TClientDataSet::InternalOpen();
}

void TFbQueryDataSet::InternalRefresh()
{
    // A copy, because LoadRows overwrites FieldDefs().
    const std::vector<TFieldDef> before = FieldDefs();
    LoadRows();
    const std::vector<TFieldDef> &after = FieldDefs();
    // Fields built at opening find their values by position, so names and types must match in the
    // same order. A changed text size alone is accepted.
    bool same = before.size() == after.size();
    for (size_t i = 0; same && i < before.size(); ++i)
        same = before[i].Name == after[i].Name && before[i].DataType == after[i].DataType;
    if (!same)
        throw EDatabaseError(QStringLiteral("The query's columns changed; close and open the dataset"));
    TClientDataSet::InternalOpen();
}

void TFbQueryDataSet::InternalClose()
{
    select_.close();
    TClientDataSet::InternalClose();
}

bool TFbQueryDataSet::InternalCanModify()
{
    // One statement is enough to allow changes; InternalPost and InternalDelete refuse the kinds
    // that have none.
    return !insertSql_.isEmpty() || !modifySql_.isEmpty() || !deleteSql_.isEmpty();
}

void TFbQueryDataSet::Run(std::unique_ptr<fb::Statement> &statement, const QString &sql, const QVector<QVariant> &values,
                          const QVector<QVariant> &old)
{
    if (!statement) {
        statement = std::make_unique<fb::Statement>(select_.database(), select_.transaction());
        statement->setSql(sql);
    }
    for (const QString &name : statement->paramNames()) {
        // The prefix selects the source: for a parameter OLD_ID, mid(4) gives ID and the value
        // comes from old, while ID takes it from values.
        const bool isOld = name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        const QString fieldName = isOld ? name.mid(4) : name;
        const TField *f = FindField(fieldName);
        // Unknown names and fields beyond the query's columns have no stored value, so they are
        // sent as null.
        if (!f || f->FieldNo() > DataFieldCount()) {
            statement->setNull(name);
            continue;
        }
        const QVector<QVariant> &source = isOld ? old : values;
        // Field numbers count from 1. QVector::value gives an invalid variant past the end, which
        // ToValue turns into null.
        statement->setParam(name, ToValue(source.value(f->FieldNo() - 1), f->DataType()));
    }
    statement->execute();
}

TBookmark TFbQueryDataSet::InternalPost(TBookmark record, TBookmark insertBefore, const QVector<QVariant> &dataValues)
{
    if (record == NullBookmark) {
        if (insertSql_.isEmpty())
            throw EDatabaseError(QStringLiteral("Cannot insert: the dataset has no insert statement"));
        // A new record has no earlier values, so its OLD_ parameters all get nulls.
        Run(insert_, insertSql_, dataValues, QVector<QVariant>(dataValues.size()));
    } else {
        if (modifySql_.isEmpty())
            throw EDatabaseError(QStringLiteral("Cannot modify: the dataset has no modify statement"));
        Run(modify_, modifySql_, dataValues, StoredValues(record));
    }
    // Runs after the statement: if that throws, the rows in memory stay as they were.
    return TClientDataSet::InternalPost(record, insertBefore, dataValues);
}

void TFbQueryDataSet::InternalDelete(TBookmark record)
{
    if (deleteSql_.isEmpty())
        throw EDatabaseError(QStringLiteral("Cannot delete: the dataset has no delete statement"));
    // Read before the record is removed. The same values serve both kinds of parameter, so ID and
    // OLD_ID are equal in a delete.
    const QVector<QVariant> old = StoredValues(record);
    Run(delete_, deleteSql_, old, old);
    TClientDataSet::InternalDelete(record);
}
