#pragma once
// Failures of the Firebird layer. The server's message arrives already
// formatted (as the client library words it) with its SQL code and the first
// engine (GDS) code of the status vector.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace fb {

class Error : public std::runtime_error {
public:
    // The engine's common failures, told to the user in his own words (what
    // happened to which file, and what to do). This layer only recognises
    // them, from the engine's codes and the system's error number; the
    // program's message layer words them (setWording).
    enum class Kind {
        Other,
        NoSpace,      // the volume is full (or the user's quota used up)
        NotADatabase, // the file is not a database at all
        InUse,        // another process holds the file
        Damaged,      // cut or broken pages
        ReadOnly,     // the file or its folder cannot be written (read-only media, no permission)
        NoAnswer,     // an engine service stopped answering
    };

    explicit Error(const QString &text, int sqlCode = 0, intptr_t gdsCode = 0, const QString &sqlState = QString());
    // A failure of a known kind on `file` (empty when the engine did not name
    // it), with the system's error number the engine passed on (0 when none)
    // and the engine's own text (for the log).
    Error(Kind kind, const QString &file, int osError, const QString &engineText, int sqlCode = 0, intptr_t gdsCode = 0,
          const QString &sqlState = QString());

    // The user's text of a known kind for `file` and `osError`.
    using Wording = std::function<QString(Kind kind, const QString &file, int osError)>;
    // Set once by the layer that words the program's messages; until then
    // (and for a kind it leaves empty) a failure shows the engine's text.
    static void setWording(Wording wording);

    // The text for the user: the worded text of a known kind, else the
    // server's (or the layer's) text, several lines joined by "\n".
    QString text() const { return text_; }
    // The engine's own text, as the client library words it.
    QString engineText() const { return engineText_; }
    Kind kind() const { return kind_; }
    // The file the engine named, and the system's error number it passed on.
    QString file() const { return file_; }
    int osError() const { return osError_; }

    // An error from an engine status vector (the codes and arguments the
    // client library returns) and its formatted text: its kind from the
    // vector's codes and the system's error number, never from the wording
    // of `formatted`, which only goes to the log. The layer raises through
    // here.
    static Error fromStatusVector(const intptr_t *vector, const QString &formatted);

    // What the user is told of this failure where the program's own message
    // puts the engine's text after a lead-in that says what was being done:
    // `lead` + ". Mensagem retornada: " + the engine's text + `tail`. A failure
    // of a known kind is told alone, in the user's words (a procedure's or a
    // query's name means nothing to a clerk); the program's message with the
    // engine's text goes to the log. Any other failure is told in the
    // program's message.
    QString userMessage(const QString &lead, const QString &tail = QString()) const;
    // The same where the program's message is made by `message` from the
    // engine's text (a catalogue text with its argument).
    QString userMessage(const std::function<QString(const QString &)> &message) const;

    int sqlCode() const { return sqlCode_; }
    intptr_t gdsCode() const { return gdsCode_; }
    QString sqlState() const { return sqlState_; }

    // The engine ran out of memory (the collections word that case apart).
    bool isOutOfMemory() const;
    // A value given to the statement does not fit what it is compared with
    // or stored in (string truncation, numeric overflow): the statement's
    // fault, never the database's.
    bool isValueTooLong() const { return sqlCode_ == -303; }

private:
    QString text_;
    QString engineText_;
    Kind kind_ = Kind::Other;
    QString file_;
    int osError_ = 0;
    bool worded_ = false; // the text is the worded one of a known kind
    int sqlCode_;
    intptr_t gdsCode_;
    QString sqlState_;
};

// Test hooks: make the next commit (plain or retaining), rollback, or
// statement run fail with an error as if the server had refused it, count
// the statements run (executions and cursor openings) through the layer, and
// keep their plans.
class Diagnostics {
public:
    static constexpr int InjectedSqlCode = -901;

    static void failNextCommit(const QString &text = QStringLiteral("injected commit failure"));
    static void failNextRollback(const QString &text = QStringLiteral("injected rollback failure"));
    static void failNextExecute(const QString &text = QStringLiteral("injected statement failure"));
    // The next statement run fails with `error` (a failure of a known kind).
    static void failNextExecute(const Error &error);
    static void clearFaults();

    static quint64 statementCount();
    static quint64 prepareCount();
    static void resetCounters();
    // While on, the engine's explained plan of every statement run is kept,
    // in order: how a step reaches its rows (an index walked in order and
    // left after the rows it needs, or every matching entry collected
    // first) shows there and nowhere else. Turning it on forgets the kept ones.
    static void recordPlans(bool on);
    static bool recordingPlans();
    static QStringList recordedPlans();

    // Used by the layer itself.
    static void beforeCommit();
    static void beforeRollback();
    static void beforeExecute();
    static void countPrepare();
    static void recordPlan(const QString &plan);
};

} // namespace fb
