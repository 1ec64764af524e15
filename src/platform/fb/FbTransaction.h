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

namespace fb {

class Database;
class Statement;

class Transaction {
public:
    enum class Action { Commit, Rollback };

    explicit Transaction(Database *database = nullptr, const QStringList &params = {});
    ~Transaction(); // an active transaction ends with the default action
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Database *defaultDatabase() const { return database_; }
    // An active transaction on another database ends first (default action).
    void setDefaultDatabase(Database *database);

    // Recognised lines: read_committed, rec_version, no_rec_version,
    // concurrency, consistency, wait, nowait, read, write, lock_timeout=N.
    // Others are refused when the transaction starts.
    QStringList params() const { return params_; }
    void setParams(const QStringList &params) { params_ = params; }

    // How the transaction ends when its connection closes or it is destroyed
    // while active (Commit unless set; a failed commit falls back to rollback).
    // A transaction that has written since its last commit or rollback is
    // never committed that way: what it wrote is rolled back and named in the
    // log. Only an explicit commit (or end(Commit)) stores a piece of work,
    // so a process ending in the middle of one leaves nothing of it.
    Action defaultAction() const { return defaultAction_; }
    void setDefaultAction(Action a) { defaultAction_ = a; }

    void start();
    bool active() const { return transaction_ != nullptr; }
    // The statements that wrote in the transaction since it started or last
    // committed or rolled back (their texts, shortened, each once, in order):
    // empty when there is nothing to store.
    bool hasPendingWrites() const { return !pending_.isEmpty(); }
    QStringList pendingWrites() const { return pending_; }
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    // Ends an active transaction with `action`, never throwing; false when it
    // had to fall back to a rollback or lost the handle.
    bool end(Action action) noexcept;

    Firebird::ITransaction *handle() const { return transaction_; }

private:
    friend class Database;
    friend class Statement;
    void addStatement(Statement *s);
    void removeStatement(Statement *s);
    void closeCursors(bool force = false);
    bool endHandle(Action action) noexcept;
    // Ends an active transaction no caller ended: the default action, a
    // rollback when it holds writes (see defaultAction).
    void endUnasked() noexcept;
    void noteWrite(const QString &what);
    void databaseGone();

    Database *database_ = nullptr;
    QStringList params_;
    Action defaultAction_ = Action::Commit;
    Firebird::ITransaction *transaction_ = nullptr;
    std::vector<Statement *> statements_;
    QStringList pending_;
};

} // namespace fb
