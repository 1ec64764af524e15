#pragma once
// The engine's services, run in this process through the embedded service
// manager: backup, restore, validation and mending of a database file. Each
// call waits for the end; `output` receives the service's lines as they come
// (verbose backup and restore lines, validation findings).
#include <QString>
#include <functional>

namespace fb {

class Services {
public:
    using Output = std::function<void(const QString &line)>;
    // Asked after each output line: true stops the run. The service is not
    // cut off mid-write: its remaining lines are read and dropped, so that
    // the call returns with the engine done with every file; the caller then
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
    // Full validation without changes; the lines tell what was found.
    static void validate(const QString &database, const Output &output = {});
    // Validation that also mends what it can (marks broken records and pages free).
    static void mend(const QString &database, const Output &output = {});
    // The validation of a database that stays in use, without changes: one
    // line per table and index checked, and for a damaged table a line
    // "Relation <id> (<NAME>) : <n> ERRORS found".
    static void validateOnline(const QString &database, const Output &output);
    // Database properties: the page buffers kept in its header (0 leaves them)
    // and its write mode (forced writes on: every page reaches the disk
    // before a commit answers; off: the system flushes when it likes).
    static void setPageBuffers(const QString &database, int buffers);
    static void setForcedWrites(const QString &database, bool forced);
};

} // namespace fb
