#pragma once
// The one beep of the program (a refused key, a field that may not be left).
// Tests install a counter instead of the speaker.
#include <functional>

namespace systembeep {

// Sounds the beep through the installed handler (the speaker by default).
void beep();

// Installs a handler; an empty one goes back to the speaker. Returns the previous one.
std::function<void()> setHandler(std::function<void()> handler);

// Counts beeps instead of sounding them for the guard's lifetime.
class ScopedCounter {
public:
    ScopedCounter();
    ~ScopedCounter();
    ScopedCounter(const ScopedCounter &) = delete;
    ScopedCounter &operator=(const ScopedCounter &) = delete;
    int count() const { return count_; }
    void reset() { count_ = 0; }

private:
    int count_ = 0;
    std::function<void()> previous_;
};

} // namespace systembeep
