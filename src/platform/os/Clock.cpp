/*
 * Hands out the clock set by setInstance(), or a built-in system clock.
 */
#include "platform/os/Clock.h"

namespace {
Clock *g_clock = nullptr;
} // namespace

Clock &Clock::instance()
{
    static Clock system;
    return g_clock ? *g_clock : system;
}

void Clock::setInstance(Clock *clock)
{
    g_clock = clock;
}
