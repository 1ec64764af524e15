/*
 * Sends the beep through one shared, replaceable handler held in a function-local static, with
 * QApplication as fallback; nested counters must end in reverse order, since each puts back the
 * handler it found.
 */
#include "platform/ui/gui/SystemBeep.h"

#include <QApplication>

namespace systembeep {

namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void beep()
{
    if (handler())
        handler()();
    else
        QApplication::beep();
}

std::function<void()> setHandler(std::function<void()> h)
{
    std::function<void()> previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

ScopedCounter::ScopedCounter()
{
    previous_ = setHandler([this] { ++count_; });
}

ScopedCounter::~ScopedCounter()
{
    setHandler(std::move(previous_));
}

} // namespace systembeep
