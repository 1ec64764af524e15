/*
 * Cuts a script text into statements and runs them one by one in the transaction of a whole
 * operation. The cutter walks the text character by character; the runner then picks out
 * transaction and SET commands by pattern and hands the rest to a fresh Statement each. Commits go
 * through the operation, while a rollback goes straight to its transaction. The AUTODDL switch is
 * kept in the script object, so a change made by one run still holds in the next.
 */
#include "platform/fb/FbScript.h"

#include <QRegularExpression>

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

namespace fb {

namespace {

const QRegularExpression &setTermPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

// Keeps only the address, so the operation must outlive the script.
Script::Script(WholeOperation &operation) : operation_(&operation) {}

Database *Script::database() const
{
    return operation_->transaction().defaultDatabase();
}

Transaction *Script::transaction() const
{
    return &operation_->transaction();
}

QStringList Script::split(const QString &text)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Ends the statement gathered so far. Blank ones, as between two terminators, are dropped; a
    // SET TERM that the text ends on without a terminator is not consumed and comes out as a
    // statement.
    auto flush = [&](bool atTerminator) {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        // "SET TERM x" ends with the old terminator and gives the new one.
        const QRegularExpressionMatch m = setTermPattern().match(stmt);
        if (m.hasMatch() && atTerminator) {
            term = m.captured(1);
            return;
        }
        out << stmt;
    };
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        // A doubled quote stands for one inside the text: in 'it''s; ok' the pair
                        // is jumped, so the literal ends at the last quote and its ';' splits
                        // nothing.
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Steps past the closing quote; for a literal never closed, j is already n and must
            // not pass it.
            j = std::min(j + 1, n);
            current += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype j = text.indexOf(QLatin1Char('\n'), i);
            // The line break is left for the next turn, so the words on either side of the comment
            // stay apart.
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            current += QLatin1Char(' ');
        } else if (text.mid(i, term.size()) == term) {
            flush(true);
            i += term.size();
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement needs no terminator.
    flush(false);
    return out;
}

void Script::execute()
{
    failed_.clear();
    Database *const db = database();
    Transaction *const tr = transaction();
    if (!db || !db->connected())
        throw Error(QStringLiteral("Database not connected"));
    static const QRegularExpression commitRe(QStringLiteral("^COMMIT(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commitRetainRe(QStringLiteral("^COMMIT(\\s+WORK)?\\s+RETAIN$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollbackRe(QStringLiteral("^ROLLBACK(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression autoDdlRe(QStringLiteral("^SET\\s+AUTODDL\\s+(ON|OFF)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ignoredRe(QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES)\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &stmt : split(text_)) {
        // Only the patterns see this form, where "COMMIT", a line break and "WORK" read as "COMMIT
        // WORK"; the statement itself runs with its spacing intact.
        const QString simple = stmt.simplified();
        try {
            if (onStatement)
                onStatement(stmt);
            if (commitRetainRe.match(simple).hasMatch()) {
                if (tr->active())
                    operation_->commitRetaining();
                continue;
            }
            if (commitRe.match(simple).hasMatch()) {
                if (tr->active())
                    operation_->commit();
                continue;
            }
            if (rollbackRe.match(simple).hasMatch()) {
                if (tr->active())
                    tr->rollback();
                continue;
            }
            const QRegularExpressionMatch ddl = autoDdlRe.match(simple);
            if (ddl.hasMatch()) {
                autoDdl_ = ddl.captured(1).toUpper() == QLatin1String("ON");
                continue;
            }
            if (ignoredRe.match(simple).hasMatch())
                continue;
            // The text runs as written: ':' inside procedure bodies names
            // variables, not parameters, so no rewriting.
            Statement s(db, tr);
            s.setRawSql(stmt);
            s.execute();
            if (autoDdl_ && s.type() == Statement::Type::Ddl && tr->active())
                operation_->commitRetaining();
        } catch (const Error &) {
            // An Error thrown by onStatement is recorded here too, as the callback runs inside the
            // try.
            failed_ = stmt;
            throw;
        }
    }
}

} // namespace fb
