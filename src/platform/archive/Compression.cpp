/*
 * Packs listed files into a zip archive and unpacks archives, both through libzip. compress hands
 * libzip a callback source, and the writing happens inside zip_close: begin opens the work file,
 * write fills it, commit syncs and renames it, rollback removes it. Unpacking goes through
 * extract, which first lists the entries and then copies them one by one. A run holds running_
 * while it works, and another started meanwhile is refused; cancel_ is looked at along the way.
 * The cause of a failure is left in error_, systemError_ and replacing_.
 */
#include "platform/archive/Compression.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error structure, so it is copied into a QString before
    // zip_error_fini releases it.
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The entry's own name: whatever folders the archive gives are dropped.
QString ownName(const QString &entryName)
{
    // Both separators count, as archives may come from Windows. Without one lastIndexOf gives -1
    // and mid(0) keeps the whole name; "docs/2023\a.txt" becomes "a.txt". A bare "." or ".." gives
    // an empty name, which extract skips.
    const qsizetype slash = std::max(entryName.lastIndexOf(u'/'), entryName.lastIndexOf(u'\\'));
    const QString name = entryName.mid(slash + 1);
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QString();
    return name;
}

// Reports each whole percentage once, in rising order.
class ProgressReporter {
public:
    explicit ProgressReporter(const Compression::Progress &progress) : progress_(progress) {}
    void report(int percent)
    {
        percent = std::clamp(percent, 0, 100);
        if (percent <= last_ || !progress_)
            return;
        // Noted before the call, so a callback that throws does not get the same percentage again.
        last_ = percent;
        progress_(percent);
    }
    void start() { report(0); }

private:
    // A reference only: the caller's function must outlive the reporter.
    const Compression::Progress &progress_;
    // Below 0, so that the opening 0 percent is reported too.
    int last_ = -1;
};

// Discards on the way out, which writes nothing. Whoever closes or discards the archive by hand
// must set za to null, or it would be released twice.
struct ArchiveCloser {
    zip_t *za = nullptr;
    ~ArchiveCloser()
    {
        if (za)
            zip_discard(za);
    }
};

struct EntryCloser {
    zip_file_t *file = nullptr;
    ~EntryCloser()
    {
        if (file)
            zip_fclose(file);
    }
};

// Clears the flag on every way out, exceptions included. It is created only after the check of
// running_, so a refused call does not clear the flag of the run in progress.
struct RunningFlag {
    bool &flag;
    explicit RunningFlag(bool &f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
};

// What libzip's callbacks share with the run; they never let an exception out.
struct CompressState {
    ProgressReporter *reporter = nullptr;
    std::atomic<bool> *cancel = nullptr;
    // The first exception raised by the caller's progress function, kept until libzip has returned
    // and it can be thrown again from C++ code.
    std::exception_ptr thrown;
};

void progressCallback(zip_t *, double done, void *data)
{
    auto *state = static_cast<CompressState *>(data);
    if (state->thrown)
        return;
    try {
        // libzip gives a fraction from 0 to 1, cut down to a whole percentage: 0.429 is reported
        // as 42.
        state->reporter->report(static_cast<int>(done * 100.0));
    } catch (...) {
        state->thrown = std::current_exception();
    }
}

int cancelCallback(zip_t *, void *data)
{
    auto *state = static_cast<CompressState *>(data);
    // A kept exception stops the run just as a cancel does; otherwise libzip would go on
    // compressing for a caller that has already failed.
    return (state->thrown || state->cancel->load()) ? 1 : 0;
}

// Where an archive being written goes: a work file of the program's own
// naming (the target + ".tmp"), which takes the target's name only once the
// archive is complete; or, for tests, a device in place of the work file.
// Every failure keeps the system's error number, taken at the call that
// failed, so that the caller can name the cause.
struct Output {
    QString target;
    QString work;         // the file written
    bool inPlace = false; // the work file is the target itself (or a device)
    bool device = false;  // a device: nothing to rename or remove
    int fd = -1;
    zip_error_t error;
    int systemError = 0;
    bool replacing = false; // the failure was the rename onto the target

    Output() { zip_error_init(&error); }
    ~Output()
    {
        closeFile();
        zip_error_fini(&error);
    }
    // Records the cause for libzip and for the caller, and returns the -1 that a source callback
    // answers on failure. libzip then fetches the error through ZIP_SOURCE_ERROR.
    zip_int64_t fail(int zipCode, int sys)
    {
        zip_error_set(&error, zipCode, sys);
        systemError = sys;
        return -1;
    }
    void closeFile()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

zip_int64_t outputCallback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *out = static_cast<Output *>(userdata);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        // The list must end with -1, which marks its end for libzip's variadic function.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    // libzip takes ZIP_ER_READ together with ENOENT to mean that the file does not exist; with
    // ZIP_CREATE it then starts a new archive instead of failing.
    case ZIP_SOURCE_STAT:
        // The archive is always written anew: there is nothing to read.
        zip_error_set(&out->error, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&out->error, data, length);
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    // Nothing to release here: the Output belongs to compress, which needs it after libzip is
    // done.
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        zip_error_set(&out->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
        // A new start drops any descriptor and error number of an earlier attempt, and O_TRUNC
        // empties what is left in the work file.
        out->closeFile();
        out->systemError = 0;
        out->fd = ::open(QFile::encodeName(out->work).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out->fd < 0)
            return out->fail(ZIP_ER_TMPOPEN, errno);
        return 0;
    case ZIP_SOURCE_WRITE: {
        const char *bytes = static_cast<const char *>(data);
        zip_uint64_t left = length;
        // One write may take only part of the bytes, so the loop goes on from where it stopped; of
        // 100 bytes with 60 taken, the next round offers 40. A call interrupted by a signal is
        // simply repeated.
        while (left > 0) {
            const ssize_t n = ::write(out->fd, bytes, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return out->fail(ZIP_ER_WRITE, errno);
            // No progress and no error would keep the loop turning for ever, so it is treated as a
            // full disk.
            if (n == 0)
                return out->fail(ZIP_ER_WRITE, ENOSPC);
            bytes += n;
            left -= zip_uint64_t(n);
        }
        return zip_int64_t(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        // The macro checks the size of the arguments and fills in the error itself, so a null
        // result needs no call to fail.
        auto *args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &out->error);
        if (!args)
            return -1;
        if (::lseek(out->fd, args->offset, args->whence) < 0)
            return out->fail(ZIP_ER_SEEK, errno);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: {
        // Moving by 0 from the current place changes nothing and answers the position.
        const off_t at = ::lseek(out->fd, 0, SEEK_CUR);
        if (at < 0)
            return out->fail(ZIP_ER_TELL, errno);
        return zip_int64_t(at);
    }
    case ZIP_SOURCE_COMMIT_WRITE: {
        // On the disk before it takes the target's name; a device keeps nothing.
        if (::fsync(out->fd) != 0 && errno != EINVAL && errno != ENOTSUP)
            return out->fail(ZIP_ER_WRITE, errno);
        const int fd = out->fd;
        // Given up before closing, so that neither the rollback nor the destructor closes the same
        // descriptor again, whatever close answers.
        out->fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            return out->fail(ZIP_ER_WRITE, errno);
        // The work file already is the target or a device, so there is nothing to rename.
        if (out->inPlace)
            return 0;
        // On POSIX systems rename replaces an existing target in one step: readers find either the
        // old archive or the new one, not a mixture.
        if (std::rename(QFile::encodeName(out->work).constData(), QFile::encodeName(out->target).constData()) != 0) {
            // Saved first, because unlink may overwrite errno and the cause of the failed rename
            // would be lost.
            const int sys = errno;
            ::unlink(QFile::encodeName(out->work).constData());
            out->replacing = true;
            return out->fail(ZIP_ER_RENAME, sys);
        }
        return 0;
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
        // A half-written archive never stays, under any name.
        out->closeFile();
        if (!out->device)
            ::unlink(QFile::encodeName(out->work).constData());
        return 0;
    case ZIP_SOURCE_REMOVE:
        return 0;
    default:
        zip_error_set(&out->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

QString Compression::workFile(const QString &target)
{
    // Appended to the full path, so "a.zip" gives "a.zip.tmp" in the same folder. rename needs
    // that, since it does not work across file systems.
    return target + QStringLiteral(".tmp");
}

Compression &Compression::shared()
{
    static Compression instance;
    return instance;
}

bool Compression::addFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    const QString absolute = info.absoluteFilePath();
    // Entries are stored by file name without folder, so two files of the same name from different
    // folders would collide in the archive; the second is refused.
    for (const QString &listed : std::as_const(files_))
        if (QFileInfo(listed).fileName() == info.fileName())
            return false;
    files_.append(absolute);
    return true;
}

Compression::Result Compression::compress(const QString &target, const Progress &progress)
{
    // This call uses up the list whatever its result, so a retry has to add the files again.
    const QStringList list = files_;
    files_.clear();
    error_.clear();
    systemError_ = 0;
    replacing_ = false;
    if (running_) {
        error_ = QStringLiteral("compressão já em andamento");
        return Failed;
    }
    RunningFlag runningFlag(running_);
    // Cleared at the start, so a cancel left over from an earlier run does not stop this one.
    cancel_ = false;
    if (list.isEmpty()) {
        error_ = QStringLiteral("nenhum arquivo a comprimir");
        return Failed;
    }

    Output output;
    output.target = target;
    output.inPlace = inPlace_ || !device_.isEmpty();
    output.device = !device_.isEmpty();
    // A device takes precedence over writing in place, and without either the archive goes to the
    // work file. Both settings are cleared next, so they hold for one run only.
    output.work = !device_.isEmpty() ? device_ : (inPlace_ ? target : workFile(target));
    inPlace_ = false;
    device_.clear();
    // Copies the failure details to the object on every return and on a rethrown exception. Being
    // declared after output and before archive, it runs once the archive has been discarded and
    // while output still exists.
    struct Outcome {
        Output &output;
        int &systemError;
        bool &replacing;
        ~Outcome()
        {
            systemError = output.systemError;
            replacing = output.replacing;
        }
    } outcome{output, systemError_, replacing_};

    // Must stay declared after output: discarding the archive may still call outputCallback, which
    // needs it.
    ArchiveCloser archive;
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source = zip_source_function_create(outputCallback, &output, &error);
        if (source)
            archive.za = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive.za) {
            error_ = target + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&error));
            // Once opened, the archive owns the source; when opening fails it still belongs to
            // this method.
            if (source)
                zip_source_free(source);
            zip_error_fini(&error);
            return Failed;
        }
        zip_error_fini(&error);
    }
    for (const QString &path : list) {
        zip_error_t error;
        zip_error_init(&error);
        // From offset 0 with length -1, meaning to the end of the file. The content is read only
        // during zip_close, so the files must stay in place until then.
        zip_source_t *source = zip_source_file_create(nativePath(path).constData(), 0, -1, &error);
        if (!source) {
            error_ = path + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&error));
            zip_error_fini(&error);
            return Failed;
        }
        zip_error_fini(&error);
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        const zip_int64_t indice = zip_file_add(archive.za, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            // Ownership passes to the archive only when zip_file_add succeeds.
            zip_source_free(source);
            error_ = path + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(archive.za));
            return Failed;
        }
        // With level 0 or less libzip's default compression stays in force.
        if (level_ > 0)
            zip_set_file_compression(archive.za, static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level_));
    }

    ProgressReporter reporter(progress);
    CompressState state;
    state.reporter = &reporter;
    state.cancel = &cancel_;
    // Called before the callbacks are registered: an exception here leaves directly, and the
    // closer discards the archive.
    reporter.start();
    // The precision 0.01 asks for a call about once per percentage point. state is passed by
    // address and must outlive zip_close.
    zip_register_progress_callback_with_state(archive.za, 0.01, progressCallback, nullptr, &state);
    zip_register_cancel_callback_with_state(archive.za, cancelCallback, nullptr, &state);

    if (zip_close(archive.za) == 0) {
        // A successful zip_close has freed the archive, so the closer must not touch it.
        archive.za = nullptr;
        if (state.thrown) // raised by the very last progress call
            std::rethrow_exception(state.thrown);
        reporter.report(100);
        return Done;
    }
    // A failed zip_close leaves the archive open. Its code and text are taken now, because
    // zip_discard frees them along with it.
    const int failure = zip_error_code_zip(zip_get_error(archive.za));
    error_ = QString::fromLocal8Bit(zip_strerror(archive.za));
    zip_discard(archive.za); // leaves any earlier target as it was
    archive.za = nullptr;
    // The caller's own exception goes before the result: libzip saw only a cancel, and Cancelled
    // would hide the real reason.
    if (state.thrown)
        std::rethrow_exception(state.thrown);
    if (failure == ZIP_ER_CANCELLED || cancel_)
        return Cancelled;
    return Failed;
}

Compression::Result Compression::decompress(const QString &archive, const QString &folder, const Progress &progress)
{
    return extract(archive, folder, QString(), progress);
}

Compression::Result Compression::decompressDeclaration(const QString &file, const QString &folder, const Progress &progress)
{
    const QString declaration = QStringLiteral("declar.txt");
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error_ = file + QStringLiteral(": ") + in.errorString();
        return Failed;
    }
    // These are the signatures of a zip file's first entry and of a zip without entries. The empty
    // one is let through as well, so that extract judges it.
    const QByteArray magic = in.read(4);
    in.close();
    if (magic == QByteArray("PK\x03\x04", 4) || magic == QByteArray("PK\x05\x06", 4))
        return extract(file, folder, declaration, progress);
    // A compressed declaration's name on a file that holds something else
    // (plain text, another program's archive): nothing to unpack. Copying it
    // as if unpacked made its content look like a layout fault of a file the
    // user never chose.
    error_ = file + QStringLiteral(": não é uma declaração compactada");
    return Failed;
}

qint64 Compression::uncompressedSize(const QString &archivePath)
{
    int code = 0;
    ArchiveCloser archive;
    archive.za = zip_open(nativePath(archivePath).constData(), ZIP_RDONLY, &code);
    if (!archive.za)
        return -1;
    // Adds up all entries, for a caller that wants to know the space needed. One entry without a
    // known size makes the answer -1, since a partial sum would mislead.
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return -1;
        total += static_cast<qint64>(st.size);
    }
    return total;
}

Compression::Result Compression::extract(const QString &archivePath, const QString &folder, const QString &singleName,
                                         const Progress &progress)
{
    error_.clear();
    systemError_ = 0;
    replacing_ = false;
    // Taken over and cleared, so the device serves for this run only.
    const QString device = device_;
    device_.clear();
    if (running_) {
        error_ = QStringLiteral("compressão já em andamento");
        return Failed;
    }
    RunningFlag runningFlag(running_);
    cancel_ = false;

    if (!QDir().mkpath(folder)) {
        error_ = folder + QStringLiteral(": pasta não pôde ser criada");
        return Failed;
    }
    int code = 0;
    ArchiveCloser archive;
    // ZIP_CHECKCONS adds stricter consistency checks on opening, so an inconsistent archive is
    // refused before an output file is opened.
    archive.za = zip_open(nativePath(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive.za) {
        error_ = archivePath + QStringLiteral(": ") + zipErrorText(code);
        return Failed;
    }

    struct Entry {
        zip_uint64_t index;
        QString name;
        zip_uint64_t size;
    };
    // Collected before the first write, because the percentages need the total size of all
    // entries.
    std::vector<Entry> entries;
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            error_ = archivePath + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(archive.za));
            return Failed;
        }
        const QString entryName = QString::fromUtf8(zip_get_name(archive.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        if (entryName.endsWith(u'/') || entryName.endsWith(u'\\'))
            continue; // a folder
        QString name = ownName(entryName);
        if (name.isEmpty())
            continue;
        // The fixed name replaces whatever the archive calls its file, and only the first usable
        // entry is taken.
        if (!singleName.isEmpty())
            name = singleName;
        // An unknown size counts as 0. The total may then be too small, and the reporter holds the
        // percentage at 100.
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entries.push_back({zip_uint64_t(i), name, size});
        total += size;
        if (!singleName.isEmpty())
            break;
    }
    if (!singleName.isEmpty() && entries.empty()) {
        error_ = archivePath + QStringLiteral(": arquivo compactado vazio");
        return Failed;
    }

    ProgressReporter reporter(progress);
    reporter.start();
    zip_uint64_t done = 0;
    std::vector<char> buffer(64 * 1024);
    for (const Entry &entry : entries) {
        EntryCloser in;
        in.file = zip_fopen_index(archive.za, entry.index, 0);
        if (!in.file) {
            error_ = entry.name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(archive.za));
            return Failed;
        }
        // Written beside the target and renamed at the end: a failed or
        // cancelled run never leaves a half-written file under the real name.
        QSaveFile out(QDir(folder).filePath(entry.name));
        QFile dispositivo(device);
        // One reference for both outputs, so the copying below is the same for the file and for a
        // device standing in for it.
        QFileDevice &saida = device.isEmpty() ? static_cast<QFileDevice &>(out) : dispositivo;
        // Unbuffered, so that a full disk shows at the write that meets it, while errno still
        // holds its reason.
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            systemError_ = errno;
            error_ = saida.fileName() + QStringLiteral(": ") + saida.errorString();
            return Failed;
        }
        for (;;) {
            const zip_int64_t n = zip_fread(in.file, buffer.data(), buffer.size());
            // libzip compares the checksum when an entry has been read to its end, so damaged
            // content ends up here, before commit gives the file its name.
            if (n < 0) {
                error_ = entry.name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_file_strerror(in.file));
                return Failed;
            }
            if (n == 0)
                break;
            if (saida.write(buffer.data(), n) != n) {
                // The system's reason, taken before anything else can change it.
                systemError_ = errno;
                error_ = saida.fileName() + QStringLiteral(": ") + saida.errorString();
                return Failed;
            }
            done += zip_uint64_t(n);
            // With 50 of 200 bytes written this reports 25. A total of 0 is left out to avoid
            // dividing by zero.
            if (total > 0)
                reporter.report(static_cast<int>(done * 100 / total));
            // Leaving here drops the uncommitted QSaveFile and with it the partial file; entries
            // committed earlier stay in the folder.
            if (cancel_)
                return Cancelled;
        }
        // commit gives the finished file its real name; a device has nothing to rename.
        if (device.isEmpty() && !out.commit()) {
            systemError_ = errno;
            error_ = out.fileName() + QStringLiteral(": ") + out.errorString();
            return Failed;
        }
        if (cancel_)
            return Cancelled;
    }
    // Needed when no sizes were known or no entry was written; otherwise 100 has usually been
    // reported and is not repeated.
    reporter.report(100);
    return Done;
}
