#pragma once
// A stored procedure run by EXECUTE PROCEDURE. The procedure's parameters are
// read from the database (RDB$PROCEDURE_PARAMETERS) when it is first prepared
// on a connection;
// inputs and outputs are then set and read by name (case-insensitive). A
// selectable procedure is queried as "select * from NAME(...)" through a
// Statement or Dataset instead (selectSql() writes that text).
#include <QString>
#include <QStringList>

#include "platform/fb/FbStatement.h"
#include "platform/fb/FbValue.h"

namespace fb {

class Database;
class Transaction;

class StoredProc {
public:
    explicit StoredProc(Database *database = nullptr, Transaction *transaction = nullptr);

    Database *database() const { return statement_.database(); }
    void setDatabase(Database *database) { statement_.setDatabase(database); }
    Transaction *transaction() const { return statement_.transaction(); }
    void setTransaction(Transaction *transaction) { statement_.setTransaction(transaction); }

    QString storedProcName() const { return name_; }
    void setStoredProcName(const QString &name);

    // Reads the parameter list and prepares (the procedure must exist).
    void prepare();
    void unprepare() { statement_.unprepare(); }
    bool prepared() const { return statement_.prepared(); }

    QStringList inputNames() const { return inputs_; }
    QStringList outputNames() const { return outputs_; }

    // Prepares first when needed (the names come from the database).
    void setParam(const QString &name, const Value &value);
    void setNull(const QString &name) { setParam(name, Value()); }
    // The input at `position` (0-based, in the procedure's parameter order):
    // no look-up by name, for procedures with many inputs run many times.
    void setParam(int position, const Value &value);
    void clearParams() { statement_.clearParams(); }
    // An output after execProc(), else the input of that name.
    Value param(const QString &name) const;
    // The input at `position` (0-based, in the procedure's parameter order).
    Value param(int position) const { return statement_.param(position); }

    void execProc();

    // "select * from NAME(:IN1, :IN2)" for the given inputs.
    static QString selectSql(const QString &name, const QStringList &inputs);

private:
    Statement statement_;
    QString name_;
    QStringList inputs_;
    QStringList outputs_;
    bool described_ = false;
};

} // namespace fb
