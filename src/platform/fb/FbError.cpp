#include "platform/fb/FbError.h"

#include <QDir>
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

Error::Error(const QString &text, int sqlCode, intptr_t gdsCode, const QString &sqlState)
    : std::runtime_error(text.toStdString()), text_(text), engineText_(text), sqlCode_(sqlCode), gdsCode_(gdsCode),
      sqlState_(sqlState)
{
}

Error::Error(Kind kind, const QString &text, const QString &engineText, int sqlCode, intptr_t gdsCode,
             const QString &sqlState)
    : std::runtime_error(text.toStdString()), text_(text), engineText_(engineText), kind_(kind), sqlCode_(sqlCode),
      gdsCode_(gdsCode), sqlState_(sqlState)
{
}

QString Error::textOf(Kind kind, const QString &file)
{
    const QString arquivo = file.isEmpty() ? QStringLiteral("de dados") : QDir::toNativeSeparators(file);
    switch (kind) {
    case Kind::NoSpace:
        return QStringLiteral("Não há espaço suficiente em disco para gravar no arquivo %1. Libere espaço nessa "
                              "unidade e tente a operação novamente.").arg(arquivo);
    case Kind::NotADatabase:
        return QStringLiteral("O arquivo %1 não é um banco de dados do programa (está vazio, incompleto ou é de outro "
                              "tipo). Restaure uma cópia de segurança ou escolha outro arquivo.").arg(arquivo);
    case Kind::InUse:
        return QStringLiteral("O arquivo %1 está em uso por outro programa. Feche o outro programa que o usa e tente "
                              "novamente.").arg(arquivo);
    case Kind::Damaged:
        return QStringLiteral("O arquivo %1 está danificado. Use a opção \"Verificação de consistência do banco de "
                              "dados\" do menu Ferramentas ou restaure uma cópia de segurança.").arg(arquivo);
    case Kind::Other:
        break;
    }
    return QString();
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
    const auto has = [&codes](intptr_t code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    const auto says = [&](const char *what) {
        return formatted.contains(QLatin1String(what), Qt::CaseInsensitive)
            || std::any_of(strings.begin(), strings.end(),
                           [what](const QString &t) { return t.contains(QLatin1String(what), Qt::CaseInsensitive); });
    };
    // The file the engine names (the argument that is a path).
    QString file;
    for (const QString &t : std::as_const(strings))
        if (t.contains(u'/')) {
            file = t;
            break;
        }

    Kind kind = Kind::Other;
    if (unixError == ENOSPC || unixError == EDQUOT || says("No space left on device") || says("Disk quota exceeded"))
        kind = Kind::NoSpace;
    else if (has(isc_bad_db_format))
        kind = Kind::NotADatabase;
    else if (has(isc_io_error)
             && (strings.contains(QStringLiteral("lock")) || unixError == EWOULDBLOCK || says("already opened")))
        kind = Kind::InUse; // another process's engine holds the file
    else if (has(isc_db_corrupt) || has(isc_bug_check) || has(isc_badpagtyp) || says("short read")
             || says("File size is less than expected"))
        // Cut or broken; a file whose first page is not a database's header
        // at all was never a database.
        kind = ComecaComoBanco(file) ? Kind::Damaged : Kind::NotADatabase;

    const int sqlCode = static_cast<int>(isc_sqlcode(vector));
    const intptr_t gds = (vector && vector[0] == isc_arg_gds) ? vector[1] : 0;
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, vector);
    if (kind == Kind::Other)
        return Error(formatted, sqlCode, gds, QString::fromLatin1(state));
    qCWarning(lcEngine).noquote() << "engine:" << formatted;
    return Error(kind, textOf(kind, file), formatted, sqlCode, gds, QString::fromLatin1(state));
}

bool Error::isOutOfMemory() const
{
    return gdsCode_ == kOutOfMemory;
}

void Diagnostics::failNextCommit(const QString &text) { failCommit = text; }
void Diagnostics::failNextRollback(const QString &text) { failRollback = text; }
void Diagnostics::failNextExecute(const QString &text) { failExecute = text; }

void Diagnostics::clearFaults()
{
    failCommit.reset();
    failRollback.reset();
    failExecute.reset();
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
    ++executed;
}

void Diagnostics::countPrepare() { ++prepared; }

} // namespace fb
