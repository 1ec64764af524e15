/*
 * Ends the process through a replaceable service, which ScopedFatalExit swaps for one scope.
 */
#include "platform/os/FatalExit.h"

#include <cstdio>
#include <cstdlib>

namespace {
FatalExit *g_fatal = nullptr;
} // namespace

FatalExit &FatalExit::instance()
{
    static ProcessFatalExit process;
    return g_fatal ? *g_fatal : process;
}

void FatalExit::setInstance(FatalExit *service)
{
    g_fatal = service;
}

void ProcessFatalExit::exit(int code, const QString &reason)
{
    if (!reason.isEmpty())
        std::fprintf(stderr, "Zorv 2014: %s\n", reason.toUtf8().constData());
    // _Exit() runs no destructors or atexit handlers and need not flush streams, so output is
    // flushed here first.
    std::fflush(nullptr);
    std::_Exit(code);
}

void RecordingFatalExit::exit(int code, const QString &reason)
{
    calls.push_back({code, reason});
    if (throwOnExit)
        throw FatalExitCalled(code);
}

ScopedFatalExit::ScopedFatalExit(FatalExit *service)
    : previous_(&FatalExit::instance())
{
    FatalExit::setInstance(service);
}

ScopedFatalExit::~ScopedFatalExit()
{
    // When none was set before, previous_ is the built-in service, so its address is installed
    // rather than nullptr.
    FatalExit::setInstance(previous_);
}
