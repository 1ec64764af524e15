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
    // The engine's common failures, which the user is told about in his own
    // words (what happened to which file, and what to do).
    enum class Kind { Other, NoSpace, NotADatabase, InUse, Damaged };

    explicit Error(const QString &text, int sqlCode = 0, intptr_t gdsCode = 0, const QString &sqlState = QString());
    // A failure of a known kind: `text` is the user's text, `engineText` the
    // engine's own (for the log).
    Error(Kind kind, const QString &text, const QString &engineText, int sqlCode, intptr_t gdsCode,
          const QString &sqlState);

    // The text for the user: the Portuguese text of a known kind, else the
    // server's (or the layer's) text, several lines joined by "\n".
    QString text() const { return text_; }
    // The engine's own text, as the client library words it.
    QString engineText() const { return engineText_; }
    Kind kind() const { return kind_; }

    // The user's text of a known kind for `file` (the path, empty when the
    // engine did not name it).
    static QString textOf(Kind kind, const QString &file);
    // An error from an engine status vector (the codes and arguments the
    // client library returns) and its formatted text: its kind, file and
    // error number read from the vector. The layer raises through here; the
    // engine's text goes to the log when the kind is known.
    static Error fromStatusVector(const intptr_t *vector, const QString &formatted);
    int sqlCode() const { return sqlCode_; }
    intptr_t gdsCode() const { return gdsCode_; }
    QString sqlState() const { return sqlState_; }

    // The engine ran out of memory (the collections word that case apart).
    bool isOutOfMemory() const;

private:
    QString text_;
    QString engineText_;
    Kind kind_ = Kind::Other;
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
