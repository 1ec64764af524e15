#include "platform/fb/FbError.h"

#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <firebird/Interface.h>
#include <ibase.h>
#include <algorithm>
#include <optional>
#include <vector>

namespace fb {

namespace {
constexpr intptr_t kOutOfMemory = 335544430; // isc_virmemexh

std::optional<QString> failCommit;
std::optional<QString> failRollback;
std::optional<QString> failExecute;
std::optional<Error> failExecuteWith;
quint64 executed = 0;
quint64 prepared = 0;

void raiseIfSet(std::optional<QString> &slot)
{
    if (!slot)
        return;
    const QString text = *slot;
    slot.reset();
    throw Error(text, Diagnostics::InjectedSqlCode);
}
} // namespace

Q_LOGGING_CATEGORY(lcEngine, "zorv.firebird")

namespace {
Error::Wording &wording()
{
    static Error::Wording w;
    return w;
}

// The user's words for a failure of a known kind, or the engine's text.
QString wordsOf(Error::Kind kind, const QString &file, int osError, const QString &engineText)
{
    const QString words = wording() && kind != Error::Kind::Other ? wording()(kind, file, osError) : QString();
    return words.isEmpty() ? engineText : words;
}
} // namespace

Error::Error(const QString &text, int sqlCode, intptr_t gdsCode, const QString &sqlState)
    : std::runtime_error(text.toStdString()), text_(text), engineText_(text), sqlCode_(sqlCode), gdsCode_(gdsCode),
      sqlState_(sqlState)
{
}

Error::Error(Kind kind, const QString &file, int osError, const QString &engineText, int sqlCode, intptr_t gdsCode,
             const QString &sqlState)
    : Error(wordsOf(kind, file, osError, engineText), sqlCode, gdsCode, sqlState)
{
    kind_ = kind;
    file_ = file;
    osError_ = osError;
    engineText_ = engineText;
    worded_ = kind != Kind::Other && text_ != engineText;
}

void Error::setWording(Wording w)
{
    wording() = std::move(w);
}

namespace {
// Whether the file starts with a database header page (its type byte).
bool ComecaComoBanco(const QString &file)
{
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return true; // not known: the engine's word (damage) stands
    char tipo = 0;
    return f.read(&tipo, 1) == 1 && tipo == 1;
}

// The kind of a failure from the engine's codes, the arguments that are the
// engine's own tokens (not its wording), and the system's error number.
Error::Kind kindOf(const std::vector<intptr_t> &codes, const QStringList &arguments, int osError)
{
    using Kind = Error::Kind;
    const auto has = [&codes](intptr_t code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    switch (osError) {
    case ENOSPC:
    case EDQUOT:
        return Kind::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return Kind::ReadOnly;
    case EWOULDBLOCK: // a lock on the file held by another process
        return Kind::InUse;
    default:
        break;
    }
    if (has(isc_bad_db_format))
        return Kind::NotADatabase;
    // Opened for reading only where writing was asked: the engine names the
    // access and the object ("read-write", "database") as arguments.
    if (has(isc_no_priv) && arguments.contains(QStringLiteral("database")))
        return Kind::ReadOnly;
    if (has(isc_already_opened))
        return Kind::InUse;
    if (has(isc_db_corrupt) || has(isc_bug_check) || has(isc_badpagtyp))
        return Kind::Damaged;
    // A read that came back short (the file ends before its pages do): an
    // input failure of the operation "read" without a system error.
    if (has(isc_io_error) && osError == 0 && !arguments.isEmpty() && arguments.first() == QLatin1String("read"))
        return Kind::Damaged;
    return Kind::Other;
}
} // namespace

Error Error::fromStatusVector(const intptr_t *vector, const QString &formatted)
{
    std::vector<intptr_t> codes;
    QStringList strings;
    int unixError = 0;
    for (const intptr_t *p = vector; p && *p != isc_arg_end;) {
        switch (*p) {
        case isc_arg_gds:
        case isc_arg_warning:
            codes.push_back(p[1]);
            p += 2;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            strings << QString::fromUtf8(reinterpret_cast<const char *>(p[1]));
            p += 2;
            break;
        case isc_arg_cstring:
            strings << QString::fromUtf8(reinterpret_cast<const char *>(p[2]), static_cast<qsizetype>(p[1]));
            p += 3;
            break;
        case isc_arg_unix:
            unixError = static_cast<int>(p[1]);
            p += 2;
            break;
        default:
            p += 2;
            break;
        }
    }
    // The file the engine names (the argument that is a path).
    QString file;
    for (const QString &t : std::as_const(strings))
        if (t.contains(u'/')) {
            file = t;
            break;
        }

    Kind kind = kindOf(codes, strings, unixError);
    // Cut or broken; a file whose first page is not a database's header at
    // all was never a database.
    if (kind == Kind::Damaged && !ComecaComoBanco(file))
        kind = Kind::NotADatabase;

    const int sqlCode = static_cast<int>(isc_sqlcode(vector));
    const intptr_t gds = (vector && vector[0] == isc_arg_gds) ? vector[1] : 0;
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, vector);
    if (kind == Kind::Other)
        return Error(formatted, sqlCode, gds, QString::fromLatin1(state));
    qCWarning(lcEngine).noquote() << "engine:" << formatted;
    return Error(kind, file, unixError, formatted, sqlCode, gds, QString::fromLatin1(state));
}

QString Error::userMessage(const QString &lead, const QString &tail) const
{
    return userMessage([&lead, &tail](const QString &engine) {
        return lead + QStringLiteral(". Mensagem retornada: ") + engine + tail;
    });
}

QString Error::userMessage(const std::function<QString(const QString &)> &message) const
{
    if (!worded_)
        return message(text_);
    qCWarning(lcEngine).noquote() << message(engineText_);
    return text_;
}

bool Error::isOutOfMemory() const
{
    return gdsCode_ == kOutOfMemory;
}

void Diagnostics::failNextCommit(const QString &text) { failCommit = text; }
void Diagnostics::failNextRollback(const QString &text) { failRollback = text; }
void Diagnostics::failNextExecute(const QString &text) { failExecute = text; }
void Diagnostics::failNextExecute(const Error &error) { failExecuteWith = error; }

void Diagnostics::clearFaults()
{
    failCommit.reset();
    failRollback.reset();
    failExecute.reset();
    failExecuteWith.reset();
}

quint64 Diagnostics::statementCount() { return executed; }
quint64 Diagnostics::prepareCount() { return prepared; }

void Diagnostics::resetCounters()
{
    executed = 0;
    prepared = 0;
}

void Diagnostics::beforeCommit() { raiseIfSet(failCommit); }
void Diagnostics::beforeRollback() { raiseIfSet(failRollback); }

void Diagnostics::beforeExecute()
{
    raiseIfSet(failExecute);
    if (failExecuteWith) {
        const Error error = *failExecuteWith;
        failExecuteWith.reset();
        throw error;
    }
    ++executed;
}

void Diagnostics::countPrepare() { ++prepared; }

namespace {
bool recordingPlansOn = false;
QStringList &plansRecorded()
{
    static QStringList plans;
    return plans;
}
} // namespace

void Diagnostics::recordPlans(bool on)
{
    recordingPlansOn = on;
    if (on)
        plansRecorded().clear();
}

bool Diagnostics::recordingPlans() { return recordingPlansOn; }
QStringList Diagnostics::recordedPlans() { return plansRecorded(); }
void Diagnostics::recordPlan(const QString &plan) { plansRecorded().append(plan); }

} // namespace fb
