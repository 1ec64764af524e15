#include "platform/fb/FbError.h"

#include <optional>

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

Error::Error(const QString &text, int sqlCode, intptr_t gdsCode, const QString &sqlState)
    : std::runtime_error(text.toStdString()), text_(text), sqlCode_(sqlCode), gdsCode_(gdsCode), sqlState_(sqlState)
{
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
