#pragma once
// A script of several statements, each ended by the terminator (";" unless
// "SET TERM" changes it, as procedure and trigger bodies need). Comments are
// dropped, quoted texts kept whole. "COMMIT" and "ROLLBACK" (with or without
// WORK) end the script's transaction, "COMMIT RETAIN" commits and keeps it; "SET AUTODDL ON|OFF" switches the
// commit that follows each DDL statement (on by default, so that later
// statements see the new objects); "SET SQL DIALECT" and "SET NAMES" are
// accepted and ignored. Statements run without parameters.
#include <QString>
#include <QStringList>
#include <functional>

namespace fb {

class Database;
class Transaction;

class Script {
public:
    explicit Script(Database *database = nullptr, Transaction *transaction = nullptr);

    Database *database() const { return database_; }
    void setDatabase(Database *database) { database_ = database; }
    Transaction *transaction() const { return transaction_; }
    void setTransaction(Transaction *transaction) { transaction_ = transaction; }

    QString script() const { return text_; }
    void setScript(const QString &text) { text_ = text; }
    void setScript(const QStringList &lines) { text_ = lines.join(QLatin1Char('\n')); }

    bool autoDdl() const { return autoDdl_; }
    void setAutoDdl(bool on) { autoDdl_ = on; }

    // Called with each statement before it runs.
    std::function<void(const QString &statement)> onStatement;

    // Runs every statement in order; stops at the first failure (fb::Error),
    // after which failedStatement() names it. The transaction starts when
    // needed and is left as the script leaves it (commit it to keep the work).
    void execute();
    QString failedStatement() const { return failed_; }

    // The statements of a script text, terminators and comments removed,
    // SET TERM lines consumed.
    static QStringList split(const QString &text);

private:
    Database *database_;
    Transaction *transaction_;
    QString text_;
    bool autoDdl_ = true;
    QString failed_;
};

} // namespace fb
