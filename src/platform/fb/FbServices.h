#pragma once
// The engine's services, run in this process through the embedded service
// manager: backup, restore, validation and mending of a database file. Each
// call waits for the end; `output` receives the service's lines as they come
// (verbose backup and restore lines, validation findings). A service that
// stays silent longer than the silence limit (no line, not ended) is given up
// as stalled: the call raises a failure of kind NoAnswer naming the file.
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace fb {

class Services {
public:
    using Output = std::function<void(const QString &line)>;
    // Asked after each output line and, while the service is silent, about
    // once a second: true stops the run. The service is not cut off
    // mid-write: its remaining lines are read and dropped, so that the call
    // returns with the engine done with every file, unless it stays silent a
    // few seconds more (a stalled service is left behind). The caller then
    // discards what the stopped run wrote. The runs below answer false when
    // stopped.
    using Stop = std::function<bool()>;

    // Writes a backup of the database file to `backupFile`.
    static void backup(const QString &database, const QString &backupFile, const Output &output = {});
    static bool backup(const QString &database, const QString &backupFile, const Output &output, const Stop &stop);
    // Builds `database` from `backupFile`; an existing file is replaced only when
    // `replace` is true. pageSize 0 keeps the page size of the backup.
    static void restore(const QString &backupFile, const QString &database, bool replace, int pageSize = 0,
                        const Output &output = {});
    static bool restore(const QString &backupFile, const QString &database, bool replace, int pageSize,
                        const Output &output, const Stop &stop);
    // The validation of a database that stays in use, without changes: one
    // line per table and index checked, and for a damaged table a line
    // "Relation <id> (<NAME>) : <n> ERRORS found".
    static void validateOnline(const QString &database, const Output &output);
    static bool validateOnline(const QString &database, const Output &output, const Stop &stop);
    // Full validation without changes; the lines tell what was found.
    static void validate(const QString &database, const Output &output = {});
    // Validation that also mends what it can (marks broken records and pages free).
    static void mend(const QString &database, const Output &output = {});
    // Database properties: the page buffers kept in its header (0 leaves them)
    // and its write mode (forced writes on: every page reaches the disk
    // before a commit answers; off: the system flushes when it likes).
    static void setPageBuffers(const QString &database, int buffers);
    static void setForcedWrites(const QString &database, bool forced);

    // How long a service may stay silent before it is given up (ten minutes:
    // a full validation of a large file says nothing until its end).
    static std::chrono::milliseconds silenceLimit();
    static void setSilenceLimit(std::chrono::milliseconds limit);

    // A started service as a run sees it: the engine's, or a test's stand-in.
    class Session {
    public:
        virtual ~Session() = default;
        // Waits about a second at most for output: appends the lines that
        // came to `lines`; false once the output is over.
        virtual bool read(QStringList &lines) = 0;
        // Whether the service still runs (its output over).
        virtual bool running() = 0;
    };
    enum class Action { Backup, Restore, Validate, Mend, ValidateOnline, Properties };
    // Test hook: the services start through `open` instead of the engine
    // (an empty function puts the engine back).
    using Opener = std::function<std::unique_ptr<Session>(Action action, const QString &database)>;
    static void setOpenerForTests(Opener open);
};

} // namespace fb
