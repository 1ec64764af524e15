#pragma once
// Failures of the Firebird layer. The server's message arrives already
// formatted (as the client library words it) with its SQL code and the first
// engine (GDS) code of the status vector.
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace fb {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &text, int sqlCode = 0, intptr_t gdsCode = 0, const QString &sqlState = QString());

    // The server's (or the layer's) text, several lines joined by "\n".
    QString text() const { return text_; }
    int sqlCode() const { return sqlCode_; }
    intptr_t gdsCode() const { return gdsCode_; }
    QString sqlState() const { return sqlState_; }

    // The engine ran out of memory (the collections word that case apart).
    bool isOutOfMemory() const;

private:
    QString text_;
    int sqlCode_;
    intptr_t gdsCode_;
    QString sqlState_;
};

// Test hooks: make the next commit (plain or retaining), rollback, or
// statement run fail with an error as if the server had refused it, and count
// the statements run (executions and cursor openings) through the layer.
class Diagnostics {
public:
    static constexpr int InjectedSqlCode = -901;

    static void failNextCommit(const QString &text = QStringLiteral("injected commit failure"));
    static void failNextRollback(const QString &text = QStringLiteral("injected rollback failure"));
    static void failNextExecute(const QString &text = QStringLiteral("injected statement failure"));
    static void clearFaults();

    static quint64 statementCount();
    static quint64 prepareCount();
    static void resetCounters();

    // Used by the layer itself.
    static void beforeCommit();
    static void beforeRollback();
    static void beforeExecute();
    static void countPrepare();
};

} // namespace fb
