#pragma once
// A statement prepared once and run many times. Parameters are written ":NAME"
// in the SQL text (case-insensitive; a name may occur several times and then
// sets every place) or "?" for positional ones; quoted texts, quoted names and
// comments are left alone. A SELECT runs as a forward-only cursor: open()
// stands on the first row, next() moves, eof() tells the end. A statement with
// a single output row (EXECUTE PROCEDURE, ... RETURNING) gives it after
// execute(). The transaction starts by itself when a statement needs it; a
// statement unprepared by its connection prepares again on its next run.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/fb/FbValue.h"

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace fb {

class Database;
class Transaction;

// A result column as the server describes it.
struct Column {
    QString name;     // alias, as returned (upper case unless quoted)
    QString relation; // table, or empty
    QString field;    // column of the table, or empty
    unsigned type = 0; // SQL_* code without the null bit
    int subType = 0;
    int scale = 0;    // digits after the point (positive)
    unsigned length = 0;
    unsigned charSet = 0;
    bool nullable = true;
    unsigned nullOffset = 0; // places in the output message
    unsigned offset = 0;
};

// The SQL text with ":NAME" rewritten to "?", and the place(s) of each name.
struct NamedParams {
    QString sql;
    QStringList names;                 // distinct upper-case names, in order of first use
    std::vector<QString> positionName; // name of each "?" (empty for a literal "?")
    static NamedParams parse(const QString &sql);
};

class Statement {
public:
    enum class Type {
        Unknown = 0, Select = 1, Insert = 2, Update = 3, Delete = 4, Ddl = 5, ExecProcedure = 8,
        StartTransaction = 9, Commit = 10, Rollback = 11, SelectForUpdate = 12, SetGenerator = 13,
        Savepoint = 14,
    };

    explicit Statement(Database *database = nullptr, Transaction *transaction = nullptr);
    virtual ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Without a database of its own (nullptr) the statement works on its
    // transaction's default database, following it when that changes.
    Database *database() const { return database_; }
    void setDatabase(Database *database);
    Transaction *transaction() const { return transaction_; }
    void setTransaction(Transaction *transaction);

    QString sql() const { return sql_; }
    // New text: unprepares, forgets the parameter values.
    void setSql(const QString &sql);
    // Text sent as written, without parameters (":" names PSQL variables).
    void setRawSql(const QString &sql);

    void prepare();
    void unprepare() noexcept;
    bool prepared() const { return statement_ != nullptr; }
    Type type() const { return type_; }
    // The engine's explained plan (empty until prepared).
    QString plan() const;

    // Parameters (values survive re-preparation and runs until changed).
    int paramCount() const { return static_cast<int>(params_.size()); }
    QStringList paramNames() const { return named_.names; }
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const Value &value); // unknown name: throws
    void setParam(int position, const Value &value);        // 0-based "?" place
    void setNull(const QString &name) { setParam(name, Value()); }
    Value param(const QString &name) const;
    Value param(int position) const;
    void clearParams();

    // Runs the statement. A SELECT opens as by open(). Single output rows
    // (procedures, RETURNING) become the current row.
    void execute();
    // Opens the cursor and stands on the first row (eof() when none).
    void open();
    bool next();    // false at the end
    bool eof() const { return eof_; }
    bool cursorOpen() const { return cursor_ != nullptr; }
    void close() noexcept;
    int rowsAffected() const { return rowsAffected_; }

    // Fields of the current row.
    int fieldCount() const { return static_cast<int>(columns_.size()); }
    const Column &column(int index) const { return columns_.at(index); }
    QString fieldName(int index) const { return columns_.at(index).name; }
    int fieldIndex(const QString &name) const; // -1 when absent, case-insensitive
    const Value &field(int index) const;
    const Value &field(const QString &name) const; // unknown name: throws
    const std::vector<Value> &row() const { return row_; }

protected:
    // The transaction is about to end: the cursor must close. A cached
    // dataset fetches what is left first.
    virtual void transactionEnding();
    bool fetchRow(); // reads the next row into row(); false at the end

private:
    friend class Database;
    friend class Transaction;
    void databaseGone();
    void transactionGone();
    void bindDatabase(Database *database);
    void ensureReady();
    Firebird::IMessageMetadata *inputMessage(std::vector<unsigned char> &buffer);
    void readOutput();

    Database *database_ = nullptr;
    bool followsTransaction_ = true;
    Transaction *transaction_ = nullptr;
    QString sql_;
    NamedParams named_;
    std::vector<Value> params_;

    Firebird::IStatement *statement_ = nullptr;
    QByteArray preparedText_; // as sent to the engine
    quint64 generation_ = 0;  // the connection's metadata generation when prepared
    Firebird::IResultSet *cursor_ = nullptr;
    Firebird::IMessageMetadata *inServer_ = nullptr;  // as described by the server
    Firebird::IMessageMetadata *inMeta_ = nullptr;    // as sent
    // How the server describes each input, read once when prepared, and the
    // places of each input in the message as sent, read when its layout
    // changes: a statement run many times asks the metadata nothing.
    struct ParamDesc {
        unsigned type;
        unsigned length;
        int scale;
        unsigned charset;
        int subType;
        bool operator==(const ParamDesc &) const = default;
    };
    std::vector<ParamDesc> inServerDescs_;
    std::vector<ParamDesc> inSent_;       // the layout of the message as sent
    std::vector<ParamDesc> inDescs_;      // scratch: this execution's layout
    std::vector<QByteArray> inTexts_;     // scratch: this execution's texts
    std::vector<unsigned char> inBuffer_; // the input message
    std::vector<std::pair<unsigned, unsigned>> inPlaces_; // null flag, value
    unsigned inLength_ = 0;
    Firebird::IMessageMetadata *outMeta_ = nullptr;
    std::vector<unsigned char> outBuffer_;
    Type type_ = Type::Unknown;
    std::vector<Column> columns_;
    std::vector<Value> row_;
    bool eof_ = true;
    int rowsAffected_ = 0;
};

} // namespace fb
