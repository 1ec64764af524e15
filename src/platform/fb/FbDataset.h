#pragma once
// A bidirectional dataset over a SELECT: rows are fetched as needed and kept
// in memory, so the dataset moves both ways, locates rows and keeps its rows
// after its transaction ends (what was not fetched yet is fetched first).
// Moves follow the usual dataset rules: open() and first() stand on the first
// row with bof() true; next() on the last row sets eof() and stays; prior() on
// the first row sets bof() and stays; last() sets eof(); moving onto the first
// or last row by next()/prior() does not set bof()/eof(). An empty dataset is
// at bof() and eof() at once whatever is done. Edits are local to the cache.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/fb/FbStatement.h"
#include "platform/fb/FbValue.h"

namespace fb {

class Database;
class Transaction;

class Dataset {
public:
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };

    explicit Dataset(Database *database = nullptr, Transaction *transaction = nullptr);
    ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    Database *database() const { return cursor_.database(); }
    void setDatabase(Database *database);
    Transaction *transaction() const { return cursor_.transaction(); }
    void setTransaction(Transaction *transaction);

    QString sql() const { return cursor_.sql(); }
    void setSql(const QString &sql); // closes the dataset
    void prepare() { cursor_.prepare(); }
    void unprepare() { close(); cursor_.unprepare(); }
    bool prepared() const { return cursor_.prepared(); }

    QStringList paramNames() const { return cursor_.paramNames(); }
    bool hasParam(const QString &name) const { return cursor_.hasParam(name); }
    void setParam(const QString &name, const Value &value) { cursor_.setParam(name, value); }
    void setParam(int position, const Value &value) { cursor_.setParam(position, value); }
    void setNull(const QString &name) { cursor_.setNull(name); }
    Value param(const QString &name) const { return cursor_.param(name); }

    void open();
    void close();
    bool active() const { return active_; }
    // close() and open() with the same parameters.
    void reopen();

    void first();
    void prior();
    void next();
    void last();
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool isEmpty() const { return rows_.empty(); }
    // Every row of the result (fetches the rest first).
    int recordCount();
    // 0-based row the dataset stands on, -1 when empty or closed.
    int recNo() const { return rows_.empty() ? -1 : current_; }
    // Moves to the row (0-based, fetching as needed); false when there is none.
    bool moveTo(int row);

    int fieldCount() const { return cursor_.fieldCount(); }
    const Column &column(int index) const { return cursor_.column(index); }
    QString fieldName(int index) const { return cursor_.fieldName(index); }
    int fieldIndex(const QString &name) const { return cursor_.fieldIndex(name); }
    // Value of the current row (null when empty).
    const Value &field(int index) const;
    const Value &field(const QString &name) const;

    // Finds the first row whose fields (names separated by ';') equal the
    // values, from the start; moves there and answers true, or stays and
    // answers false. Options: CaseInsensitive, PartialKey (texts that begin
    // with the value).
    bool locate(const QString &fields, const std::vector<Value> &values, int options = 0);

    // Local edits of the current row and deletion from the cache; nothing is
    // written to the database.
    void setField(int index, const Value &value);
    void setField(const QString &name, const Value &value);
    void deleteRow();
    // A row stored since the dataset was read, added without reading it
    // again: `source`'s current row (a query of the same columns) goes to the
    // end of the cache and the dataset stands on it, as after last(). A
    // closed dataset opens holding that row alone, without asking the
    // server. With `keep` > 0 the oldest rows go until at most `keep` stay.
    void appendRow(const Dataset &source, int keep = 0);

    // Reads every row not fetched yet.
    void fetchAll();

private:
    class Cursor : public Statement {
    public:
        Cursor(Dataset *owner, Database *d, Transaction *t) : Statement(d, t), owner_(owner) {}
        bool fetch() { return fetchRow(); }

    protected:
        void transactionEnding() override;

    private:
        Dataset *owner_;
    };
    bool fetchOne();
    void requireActive() const;

    Cursor cursor_;
    std::vector<std::vector<Value>> rows_;
    int current_ = 0;
    bool active_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool fetchedAll_ = true;
    Value null_;
};

} // namespace fb
