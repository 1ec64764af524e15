#pragma once
// Where the program must end at once (a fatal database failure), it calls
// FatalExit::instance().exit(). The program's service ends the process without
// unwinding; tests install a RecordingFatalExit that records the call instead.
#include <QString>
#include <stdexcept>
#include <vector>

class FatalExit {
public:
    virtual ~FatalExit() = default;
    // Ends the process (never returns in the program's service).
    virtual void exit(int code, const QString &reason = QString()) = 0;

    static FatalExit &instance();
    static void setInstance(FatalExit *service); // not owned; nullptr restores the default
};

class ProcessFatalExit : public FatalExit {
public:
    [[noreturn]] void exit(int code, const QString &reason) override;
};

// Thrown by a RecordingFatalExit set to throw, so that the code after the
// fatal call (which in the program never runs) does not run in a test either.
struct FatalExitCalled : std::runtime_error {
    int code;
    explicit FatalExitCalled(int c) : std::runtime_error("FatalExit"), code(c) {}
};

class RecordingFatalExit : public FatalExit {
public:
    struct Call {
        int code;
        QString reason;
    };
    std::vector<Call> calls;
    bool throwOnExit = false;
    void exit(int code, const QString &reason) override;
    bool called() const { return !calls.empty(); }
};

class ScopedFatalExit {
public:
    explicit ScopedFatalExit(FatalExit *service);
    ~ScopedFatalExit();
    ScopedFatalExit(const ScopedFatalExit &) = delete;
    ScopedFatalExit &operator=(const ScopedFatalExit &) = delete;

private:
    FatalExit *previous_;
};
