#pragma once
// A transaction on one database, built from parameter lines such as
// "read_committed", "rec_version", "nowait" (no lines = the server's default:
// concurrency, wait, write). One connection carries any number of them.
// Ending a transaction (commit or rollback, not the retaining kinds) first
// closes the cursors open in it; a cached dataset keeps its rows.
#include <QString>
#include <QStringList>
#include <vector>

namespace Firebird {
class ITransaction;
}

class TGravacao;

namespace fb {

class Database;
class Statement;
class WholeOperation;

// The right to commit. Only two scopes make one: a save's end (TGravacao,
// database/Gravacao.h), which hands it to the collection it commits, and a
// whole operation that owns its transaction (WholeOperation below). A commit
// written anywhere else does not compile: a reading, a re-read or a
// destructor that committed would store whatever half a save left pending.
class CommitKey {
    friend class ::TGravacao;
    friend class WholeOperation;
    CommitKey() = default;

public:
    CommitKey(const CommitKey &) = delete;
    CommitKey &operator=(const CommitKey &) = delete;
};

class Transaction {
public:
    explicit Transaction(Database *database = nullptr, const QStringList &params = {});
    ~Transaction(); // an active transaction ends with a rollback
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Database *defaultDatabase() const { return database_; }
    // An active transaction on another database ends first (rolled back).
    void setDefaultDatabase(Database *database);

    // Recognised lines: read_committed, rec_version, no_rec_version,
    // concurrency, consistency, wait, nowait, read, write, lock_timeout=N.
    // Others are refused when the transaction starts.
    QStringList params() const { return params_; }
    void setParams(const QStringList &params) { params_ = params; }

    void start();
    bool active() const { return transaction_ != nullptr; }
    // The statements that wrote in the transaction since it started or last
    // committed or rolled back (their texts, shortened, each once, in order):
    // empty when there is nothing to store. A transaction that ends without
    // an explicit commit (destroyed, its connection closed) rolls back, and
    // what it had written is named in the log: a process ending in the
    // middle of a piece of work leaves nothing of it.
    bool hasPendingWrites() const { return !pending_.isEmpty(); }
    QStringList pendingWrites() const { return pending_; }
    // Only with the right to commit (CommitKey above).
    void commit(const CommitKey &);
    void commitRetaining(const CommitKey &);
    void rollback();
    void rollbackRetaining();
    // Ends an active transaction with a rollback, never throwing: the end of
    // a look that writes nothing. False when it lost the handle.
    bool end() noexcept;

    Firebird::ITransaction *handle() const { return transaction_; }

private:
    friend class Database;
    friend class Statement;
    friend class WholeOperation;
    void addStatement(Statement *s);
    void removeStatement(Statement *s);
    void closeCursors(bool force = false);
    void commitHandle();
    // Ends an active transaction no caller ended: a rollback, told in the
    // log when it holds writes.
    void endUnasked() noexcept;
    void noteWrite(const QString &what);
    void databaseGone();

    Database *database_ = nullptr;
    QStringList params_;
    Firebird::ITransaction *transaction_ = nullptr;
    std::vector<Statement *> statements_;
    QStringList pending_;
};

// A whole operation that owns its transaction: a version upgrade, a
// statement that changes the structure, an import's end, a change of
// declarant number. Its transaction is its own
// (never a collection's, which only a save's end commits); commit() is the
// operation's end, and one left without it (an exception on its way) rolls
// back what it wrote.
class WholeOperation {
public:
    explicit WholeOperation(Database *database = nullptr, const QStringList &params = {});
    Transaction &transaction() { return transaction_; }
    // The operation's end (raises Error; the transaction is then still active).
    void commit();
    // A step of the operation kept for good; the operation goes on.
    void commitRetaining();
    // The operation's end, never throwing: a failed commit falls back to a
    // rollback and answers false.
    bool end() noexcept;
    // One statement that changes the structure (DDL), in a transaction of its
    // own, committed at once (raises Error).
    static void executeImmediate(Database &database, const QString &sql);

private:
    Transaction transaction_;
};

} // namespace fb
