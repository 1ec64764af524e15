#pragma once
// A script of several statements, each ended by the terminator (";" unless
// "SET TERM" changes it, as procedure and trigger bodies need), run in the
// transaction of a whole operation (WholeOperation, FbTransaction.h): the
// script's commits are that operation's. Comments are dropped, quoted texts
// kept whole. "COMMIT" (with or without WORK) commits the operation's work
// so far, "COMMIT RETAIN" commits it and keeps the transaction, "ROLLBACK"
// rolls it back; "SET AUTODDL ON|OFF" switches the commit that follows each
// DDL statement (on by default, so that later statements see the new
// objects); "SET SQL DIALECT" and "SET NAMES" are accepted and ignored.
// Statements run without parameters.
#include <QString>
#include <QStringList>
#include <functional>

namespace fb {

class Database;
class Transaction;
class WholeOperation;

class Script {
public:
    explicit Script(WholeOperation &operation);

    Database *database() const;
    Transaction *transaction() const;

    QString script() const { return text_; }
    void setScript(const QString &text) { text_ = text; }
    void setScript(const QStringList &lines) { text_ = lines.join(QLatin1Char('\n')); }

    bool autoDdl() const { return autoDdl_; }
    void setAutoDdl(bool on) { autoDdl_ = on; }

    // Called with each statement before it runs.
    std::function<void(const QString &statement)> onStatement;

    // Runs every statement in order; stops at the first failure (fb::Error),
    // after which failedStatement() names it. The transaction starts when
    // needed and is left as the script leaves it (the operation's end keeps
    // the work).
    void execute();
    QString failedStatement() const { return failed_; }

    // The statements of a script text, terminators and comments removed,
    // SET TERM lines consumed.
    static QStringList split(const QString &text);

private:
    WholeOperation *operation_;
    QString text_;
    bool autoDdl_ = true;
    QString failed_;
};

} // namespace fb
