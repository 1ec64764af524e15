#pragma once
// The program's compressed files (backups, compressed declarations), zip
// archives written and read through libzip.
//
// One object keeps the list of files for the next compression, as the backup
// builds it one file at a time. Entries are stored under the file's own name,
// without folders, and are written back the same way, so an archive can never
// place a file outside the folder it is unpacked into. The list is emptied
// after every compression, whatever its outcome.
//
// The progress routine gets the percentage done (0 to 100), each value once, in
// rising order. It may process pending window events, during which cancel()
// may be called; it may also throw (a silent abort): the run is stopped, its
// partial output removed, and the exception reaches the caller of compress() or
// decompress(). Nothing is thrown through libzip.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class Compression {
public:
    enum Result : int { Failed = 0, Done = 1, Cancelled = 2 };
    using Progress = std::function<void(int percent)>;

    // False (and nothing added) when the path is not a readable file or a file
    // of the same name is already listed: its entry would replace the other's.
    bool addFile(const QString &path);
    QStringList files() const { return files_; }
    void clearFiles() { files_.clear(); }

    // Writes every listed file into one archive at `target` (replaced when it
    // exists; on failure or cancel an existing target is left as it was). The
    // archive is written into the work file workFile(target), which takes the
    // target's name once complete; a failure or a cancel removes it.
    Result compress(const QString &target, const Progress &progress = {});
    // The work file of a compression into `target`: the target + ".tmp".
    static QString workFile(const QString &target);
    // The next compression writes the target itself, without the work file
    // (a medium too small for two copies).
    void setWriteInPlace(bool inPlace) { inPlace_ = inPlace; }
    // Tests: the next compression writes its archive (the next unpacking, its
    // files) into this device (a full disk is tried on /dev/full) in place of
    // the files.
    void setOutputDevice(const QString &device) { device_ = device; }
    // The deflate level of the next compressions (1 fastest .. 9 smallest;
    // 0, the default, leaves the library's own).
    void setLevel(int level) { level_ = level; }

    // The bytes the archive's files take once unpacked; -1 when it cannot be read.
    static qint64 uncompressedSize(const QString &archive);

    // Writes every file of the archive into `folder` under its own name.
    Result decompress(const QString &archive, const QString &folder, const Progress &progress = {});

    // Writes the declaration held in `file` into `folder` as "declar.txt". The
    // file must be an archive (its first file is the declaration); any other
    // content fails, whatever the file's name.
    Result decompressDeclaration(const QString &file, const QString &folder, const Progress &progress = {});

    // Asks a running compress() or decompress() to stop (it then answers
    // Cancelled); harmless when nothing runs.
    void cancel() { cancel_ = true; }
    bool running() const { return running_; }

    // Why the last run failed (for the log), empty after a success.
    QString lastError() const { return error_; }
    // The system's error number (errno) of the last run's failed write, 0
    // when it did not fail writing; and whether a compression's failure was the
    // replacing of the target by the complete work file.
    int lastSystemError() const { return systemError_; }
    bool lastFailureReplacing() const { return replacing_; }

    // The program-wide instance the bindings use.
    static Compression &shared();

private:
    Result extract(const QString &archive, const QString &folder, const QString &singleName, const Progress &progress);

    QStringList files_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    int level_ = 0;
    QString error_;
    bool inPlace_ = false;
    QString device_;
    int systemError_ = 0;
    bool replacing_ = false;
};
