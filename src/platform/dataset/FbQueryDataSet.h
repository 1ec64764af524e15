#pragma once
// A dataset over a database query. Opening runs the SELECT and keeps its rows
// in memory, as the in-memory dataset does, so it moves both ways, filters,
// orders, locates and keeps its rows after the transaction ends. Changes go
// back to the database through the statements of its update object:
// InsertSQL, ModifySQL and DeleteSQL, whose ":FIELD" parameters take the
// record's new values and ":OLD_FIELD" the values it had when read. Without
// such a statement the change is refused.
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/dataset/ClientDataSet.h"
#include "platform/fb/FbStatement.h"

namespace fb {
class Database;
class Transaction;
} // namespace fb

class TFbQueryDataSet : public TClientDataSet {
public:
    explicit TFbQueryDataSet(fb::Database *database = nullptr, fb::Transaction *transaction = nullptr);
    ~TFbQueryDataSet() override;

    static const TPropertyTable &ClassTable();
    const TPropertyTable &Published() const override { return ClassTable(); }

    fb::Database *Database() const { return select_.database(); }
    void SetDatabase(fb::Database *database);
    fb::Transaction *Transaction() const { return select_.transaction(); }
    void SetTransaction(fb::Transaction *transaction);

    QString SQL() const { return select_.sql(); }
    void SetSQL(const QString &sql); // closes the dataset
    // Parameters of the SELECT by name (":NAME"); money as ten-thousandths with SetMoneyParam.
    void SetParam(const QString &name, const QVariant &value);
    void SetMoneyParam(const QString &name, qint64 tenThousandths);
    QStringList ParamNames() const { return select_.paramNames(); }

    const QString &InsertSQL() const { return insertSql_; }
    void SetInsertSQL(const QString &sql) { insertSql_ = sql; insert_.reset(); }
    const QString &ModifySQL() const { return modifySql_; }
    void SetModifySQL(const QString &sql) { modifySql_ = sql; modify_.reset(); }
    const QString &DeleteSQL() const { return deleteSql_; }
    void SetDeleteSQL(const QString &sql) { deleteSql_ = sql; delete_.reset(); }

    // Converts between the database's values and the fields' (money and
    // decimals as ten-thousandths, texts, dates, times).
    static QVariant ToVariant(const fb::Value &value, TFieldType type);
    static fb::Value ToValue(const QVariant &value, TFieldType type);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    // Runs the query again; the dataset stays at the same record number.
    void InternalRefresh() override;
    TBookmark InternalPost(TBookmark record, TBookmark insertBefore, const QVector<QVariant> &dataValues) override;
    void InternalDelete(TBookmark record) override;
    bool InternalCanModify() override;

private:
    void LoadRows();
    void Run(std::unique_ptr<fb::Statement> &statement, const QString &sql, const QVector<QVariant> &values,
             const QVector<QVariant> &old);

    fb::Statement select_;
    QString insertSql_, modifySql_, deleteSql_;
    std::unique_ptr<fb::Statement> insert_, modify_, delete_;
};
