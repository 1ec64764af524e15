/*
 * Carries a transaction from its parameter lines to its end and keeps the statements and the
 * database registered with it informed. start() turns the lines into a parameter block and obtains
 * the handle, and a non-null handle is what "active" means throughout. The full endings close the
 * open cursors first, then end the handle, forget the noted writes and tell the database; the
 * retaining ones leave cursors and handle in place. WholeOperation wraps a transaction of its own,
 * which rolls back on destruction if still active.
 */
#include "platform/fb/FbTransaction.h"

#include <QLoggingCategory>
#include <algorithm>

#include "platform/fb/FbApi.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"

namespace fb {

using namespace detail;

namespace {
Q_LOGGING_CATEGORY(lcTransaction, "zorv.firebird")
}

Transaction::Transaction(Database *database, const QStringList &params) : params_(params)
{
    setDefaultDatabase(database);
}

Transaction::~Transaction()
{
    // The rollback comes first, while the statements can still close their cursors and the
    // database can still be told. The list is copied below so that a statement taking itself off
    // it cannot upset the loop.
    endUnasked();
    for (Statement *s : std::vector<Statement *>(statements_))
        s->transactionGone();
    if (database_)
        database_->removeTransaction(this);
}

void Transaction::setDefaultDatabase(Database *database)
{
    if (database == database_)
        return;
    // Must run before database_ changes: the ending reports to the database the transaction was
    // started on.
    endUnasked();
    if (database_)
        database_->removeTransaction(this);
    database_ = database;
    if (database_)
        database_->addTransaction(this);
}

void Transaction::start()
{
    if (active())
        throw Error(QStringLiteral("Transaction is already active"));
    if (!database_ || !database_->connected())
        throw Error(QStringLiteral("Database not connected"));
    Xpb tpb(Xpb::Tpb);
    // Lines are matched trimmed and in lower case, and blank ones are skipped; " NoWait " counts
    // as nowait. An unknown line throws before the server is asked, so the transaction stays
    // inactive.
    for (const QString &raw : params_) {
        const QString line = raw.trimmed().toLower();
        if (line.isEmpty())
            continue;
        if (line == QLatin1String("read_committed"))
            tpb.tag(isc_tpb_read_committed);
        else if (line == QLatin1String("rec_version"))
            tpb.tag(isc_tpb_rec_version);
        else if (line == QLatin1String("no_rec_version"))
            tpb.tag(isc_tpb_no_rec_version);
        else if (line == QLatin1String("concurrency"))
            tpb.tag(isc_tpb_concurrency);
        else if (line == QLatin1String("consistency"))
            tpb.tag(isc_tpb_consistency);
        else if (line == QLatin1String("wait"))
            tpb.tag(isc_tpb_wait);
        else if (line == QLatin1String("nowait"))
            tpb.tag(isc_tpb_nowait);
        else if (line == QLatin1String("read"))
            tpb.tag(isc_tpb_read);
        else if (line == QLatin1String("write"))
            tpb.tag(isc_tpb_write);
        else if (line.startsWith(QLatin1String("lock_timeout=")))
            tpb.integer(isc_tpb_lock_timeout, line.mid(13).toInt());
        else
            throw Error(QStringLiteral("Unknown transaction parameter: %1").arg(raw));
    }
    Status status;
    // Without lines no block is sent at all, which leaves the choice to the server.
    if (params_.isEmpty())
        transaction_ = database_->handle()->startTransaction(&status, 0, nullptr);
    else
        transaction_ = database_->handle()->startTransaction(&status, tpb.length(), tpb.buffer());
}

static Error notActive()
{
    return Error(QStringLiteral("Transaction is not active"));
}

void Transaction::commitHandle()
{
    if (!active())
        throw notActive();
    Diagnostics::beforeCommit();
    // Not forced: if a dataset fails to fetch its remaining rows, the error leaves here before the
    // commit and the transaction stays active with its writes still noted.
    closeCursors();
    Status status;
    transaction_->commit(&status); // releases the interface on success
    // Cleared only after the commit succeeded, and before the database is told, so active()
    // already answers false by then. A failed commit keeps the handle for a rollback.
    transaction_ = nullptr;
    pending_.clear();
    if (database_)
        database_->transactionEnded(this);
}

void Transaction::commit(const CommitKey &)
{
    commitHandle();
}

void Transaction::commitRetaining(const CommitKey &)
{
    if (!active())
        throw notActive();
    Diagnostics::beforeCommit();
    Status status;
    // The handle stays valid and the cursors stay open; only the list of noted writes starts
    // afresh.
    transaction_->commitRetaining(&status);
    pending_.clear();
    if (database_)
        database_->transactionEnded(this);
}

void Transaction::rollback()
{
    if (!active())
        throw notActive();
    Diagnostics::beforeRollback();
    closeCursors();
    Status status;
    transaction_->rollback(&status);
    transaction_ = nullptr;
    pending_.clear();
    if (database_)
        database_->transactionEnded(this);
}

void Transaction::rollbackRetaining()
{
    if (!active())
        throw notActive();
    Diagnostics::beforeRollback();
    Status status;
    transaction_->rollbackRetaining(&status);
    pending_.clear();
    if (database_)
        database_->transactionEnded(this);
}

bool Transaction::end() noexcept
{
    if (!active())
        return true;
    // Forced, so a cursor that cannot end properly is closed outright and cannot stop the
    // rollback.
    closeCursors(true);
    bool feito = true;
    try {
        Status status;
        transaction_->rollback(&status);
    } catch (...) {
        // A failed rollback has not given up the interface, so it is released here; the
        // transaction counts as ended either way and the caller gets false.
        transaction_->release();
        feito = false;
    }
    transaction_ = nullptr;
    pending_.clear();
    if (database_)
        database_->transactionEnded(this);
    return feito;
}

void Transaction::endUnasked() noexcept
{
    if (!active())
        return;
    // Logged before end(), which empties the list. A failure while logging is swallowed so that
    // the rollback still takes place.
    if (!pending_.isEmpty()) {
        try {
            qCWarning(lcTransaction).noquote() << "a transaction ended without a commit: rolled back what it had written:"
                                               << pending_.join(QLatin1String("; "));
        } catch (...) {
        }
    }
    end();
}

// Keeps at most 32 distinct texts: with 40 different writes the log names the first 32, and
// hasPendingWrites() stays true all the same.
void Transaction::noteWrite(const QString &what)
{
    // A long run writes the same few statements again and again: each once.
    if (pending_.size() < 32 && !pending_.contains(what))
        pending_ << what;
}

void Transaction::closeCursors(bool force)
{
    // Loops over a copy, since transactionEnding() is virtual and may change the list. Without
    // force the first failure stops the loop and later cursors stay open.
    for (Statement *s : std::vector<Statement *>(statements_)) {
        if (!s->cursorOpen())
            continue;
        try {
            s->transactionEnding();
        } catch (...) {
            // A dataset that cannot fetch its remaining rows keeps what it has.
            if (!force)
                throw;
            s->close();
        }
    }
}

// Only drops the handle, with no rollback and no call back to the database. Clearing database_
// keeps the destructor from reaching for it; start() then refuses until a new database is set.
void Transaction::databaseGone()
{
    if (transaction_) {
        transaction_->release();
        transaction_ = nullptr;
    }
    pending_.clear();
    database_ = nullptr;
}

void Transaction::addStatement(Statement *s)
{
    statements_.push_back(s);
}

void Transaction::removeStatement(Statement *s)
{
    // Removes every entry equal to s and does nothing when there is none.
    statements_.erase(std::remove(statements_.begin(), statements_.end(), s), statements_.end());
}

WholeOperation::WholeOperation(Database *database, const QStringList &params) : transaction_(database, params)
{
}

void WholeOperation::commit()
{
    transaction_.commitHandle();
}

void WholeOperation::commitRetaining()
{
    // The key is made on the spot, which only this class and the other friend of CommitKey can do.
    transaction_.commitRetaining(CommitKey());
}

bool WholeOperation::end() noexcept
{
    // Nothing active means nothing to lose, so it counts as success.
    if (!transaction_.active())
        return true;
    try {
        transaction_.commitHandle();
        return true;
    } catch (...) {
    }
    // The failed commit left the transaction active. The answer is false even when this rollback
    // works, because the writes are gone.
    transaction_.end();
    return false;
}

void WholeOperation::executeImmediate(Database &database, const QString &sql)
{
    WholeOperation operation(&database);
    // Started explicitly because commit() throws on an inactive transaction. If the statement
    // throws, the destructor of `operation` rolls back.
    operation.transaction_.start();
    database.executeImmediate(sql, operation.transaction_);
    operation.commit();
}

} // namespace fb
