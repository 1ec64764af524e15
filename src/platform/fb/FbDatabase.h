#pragma once
// A connection (attachment) to one database file through the embedded engine.
// The connection tracks the transactions whose default database it is and the
// statements prepared on it: disconnecting, re-targeting or destroying it ends
// those transactions (with their default action) and unprepares those
// statements, which prepare again on their next run.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace Firebird {
class IAttachment;
class IStatement;
class IMessageMetadata;
}

namespace fb {

class Transaction;
class Statement;

class Database {
public:
    Database();
    explicit Database(const QString &databaseName, const QStringList &params = defaultParams());
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // "user_name=SYSDBA", the embedded engine's administrator.
    static QStringList defaultParams();

    // SIGINT and SIGTERM are the program's to handle: the engine, which on
    // them would close every connection under a running program, declines
    // its own shutdown on a signal. The program's handlers must be installed
    // before the first connection, so that the engine's chain to them.
    static void leaveSignalsToTheProgram();

    // Full path of the database file. Changing it while connected is refused;
    // use retarget().
    QString databaseName() const { return name_; }
    void setDatabaseName(const QString &name);

    // Connection parameter lines "name=value": user_name, password, role
    // (sql_role_name), lc_ctype (UTF8 unless given), sql_dialect.
    QStringList params() const { return params_; }
    void setParams(const QStringList &params) { params_ = params; }

    void connect();
    // Ends the dependents (see above), then detaches. Harmless when not connected.
    void disconnect();
    bool connected() const { return attachment_ != nullptr; }
    // Disconnects, takes the new file name and connects again.
    void retarget(const QString &databaseName);

    // Creates the file named databaseName() and stays connected to it. Columns
    // default to `charset`; the connection character set stays UTF8. Without
    // forced writes the engine leaves flushing to the system (faster, for
    // scratch and test files; the setting stays with the file).
    void createDatabase(int pageSize = 8192, const QString &charset = QStringLiteral("WIN1252"),
                        bool forcedWrites = true);
    // Drops the connected database file (dependents end first).
    void dropDatabase();

    // Runs one statement without parameters in `transaction` (started),
    // committing nothing: a structure statement committed at once is
    // WholeOperation::executeImmediate.
    void executeImmediate(const QString &sql, Transaction &transaction);

    Firebird::IAttachment *handle() const { return attachment_; }
    // The rows this connection has inserted, updated and deleted since it
    // connected, in every table (the engine's own counters); -1 when the
    // engine does not say.
    qint64 writeCount() const noexcept;

    // Statements prepared on this connection and no longer held, by their
    // text: the engine compiles a text anew on every prepare, and the program
    // prepares the same few texts over and over (a screen's look-ups, a save's
    // procedures). A change of metadata forgets them all: one made on this
    // connection (see ddlRunning()), or one that another connection committed
    // (see checkMetadata()).
    Firebird::IStatement *takePrepared(const QByteArray &text, quint64 *generation);
    void keepPrepared(const QByteArray &text, Firebird::IStatement *statement, quint64 generation) noexcept;
    void forgetPrepared() noexcept;
    // A statement that changes metadata is about to run: what was compiled
    // before it may no longer match, and held statements would keep the engine
    // from changing the objects they use. Until its transaction ends nothing
    // prepared is kept.
    void ddlRunning(const Transaction *transaction) noexcept;
    // Before anything is prepared in `transaction`: asks the catalogue, in
    // that transaction, for its account of the tables, views, procedures,
    // functions and triggers (how many, and the newest transaction that wrote
    // one of them). When it differs from the last one seen, another
    // connection changed the metadata since: what was kept is forgotten and
    // prepared again. Nothing is asked while nothing is kept.
    void checkMetadata(Transaction *transaction) noexcept;
    // The same before `text` is prepared (or the description of `procedure`
    // is looked up), asked only where it matters: when a statement kept under
    // that text (or that description) is about to be used, or when no account
    // has been seen yet (every statement kept is then prepared after the
    // account it is checked against). A fresh prepare needs no check, and
    // a screen's first opening prepares a dozen texts.
    void checkMetadataBeforeUse(Transaction *transaction, const QByteArray &text, const QString &procedure) noexcept;
    // The description of a stored procedure (input and output names), asked
    // of the catalogue once per connection and forgotten with the prepared
    // statements.
    struct ProcedureDescription {
        QStringList inputs;
        QStringList outputs;
    };
    const ProcedureDescription *procedureDescription(const QString &name) const;
    void keepProcedureDescription(const QString &name, const ProcedureDescription &description);

    // A quick look at a database file before it is attached, without the
    // engine: its header page (page type, on-disk structure, page size) and
    // whether the file still holds every page that its first page inventory
    // counts as in use. Not a validation: a damaged record inside a page
    // passes. `detail` receives the finding (for the log).
    enum class FileState { Ok, Missing, NotDatabase, Truncated };
    static FileState checkFile(const QString &path, QString *detail = nullptr);

private:
    friend class Transaction;
    friend class Statement;
    void addTransaction(Transaction *t);
    void removeTransaction(Transaction *t);
    void addStatement(Statement *s);
    void removeStatement(Statement *s);
    void endDependents();
    void transactionEnded(const Transaction *transaction) noexcept;
    void attach(bool create, int pageSize, const QString &charset, bool forcedWrites);

    QString name_;
    QStringList params_;
    Firebird::IAttachment *attachment_ = nullptr;
    std::vector<Transaction *> transactions_;
    std::vector<Statement *> statements_;
    struct Kept {
        QByteArray text;
        Firebird::IStatement *statement;
    };
    std::vector<Kept> kept_; // the most recently kept last
    quint64 generation_ = 0; // counts metadata changes
    const Transaction *ddlTransaction_ = nullptr; // where a metadata change runs
    std::vector<std::pair<QString, ProcedureDescription>> procedures_;
    // The catalogue's account (checkMetadata): its statement, prepared at the
    // first check, and the last answer, as the engine wrote it.
    Firebird::IStatement *metadataQuery_ = nullptr;
    Firebird::IMessageMetadata *metadataMessage_ = nullptr;
    QByteArray metadataSeen_;
    void forgetMetadataQuery() noexcept;
};

} // namespace fb
