#pragma once
// Shared test helpers: a temporary program folder per test (ZORV_HOME), the
// recorded message and fatal-exit seams, and paths of the fixtures.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>

#include <unistd.h>

#include "platform/os/FatalExit.h"
#include "platform/ui/MessageService.h"

namespace testsupport {

// The checkout and the build folder (ZORV_SOURCE_DIR and ZORV_BUILD_DIR when
// set, else those this build was configured with).
QString sourceDir();
QString buildDir();

// The program as shipped (bin/zorv2014 of the build folder), and the one the
// tests that start the program run: the same with its test socket
// (bin/zorv2014-sonda, see src/app/SondaTeste.h).
QString programa();
QString programaComSonda();

// The source tree's tests/fixtures folder.
QString fixturesDir();
QString fixture(const QString &name);

// A temporary program folder installed as the program folder for the guard's
// lifetime (with DADOS and DADOS/TEMP made), plus recording seams.
class TempProgramDir {
public:
    TempProgramDir();
    ~TempProgramDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    ScriptedMessageService messages;
    RecordingFatalExit fatal;

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScopedMessageService> scopedMessages_;
    std::unique_ptr<ScopedFatalExit> scopedFatal_;
};

// Kill tests: runs this test program again with only the case `filtro`,
// `variaveis` ("NAME=value") added to its environment, and answers whether it
// died of a signal (the case kills itself with SIGKILL at the point the
// variables choose; it is skipped when they are absent).
bool FilhoMorto(const QString &filtro, const QStringList &variaveis, int esperaMs = 120000);

// A save's step observer for the child: kills the process once the step
// before `etapa` (counted from 1) is done.
template <typename Etapa>
std::function<void(Etapa)> MorreApos(int etapa)
{
    return [etapa](Etapa feita) {
        if (int(feita) + 1 == etapa)
            ::kill(::getpid(), SIGKILL);
    };
}

// Whole-file helpers for fixtures made on the fly (writeBytes makes the folder
// and fails the test when the file cannot be written).
QByteArray readBytes(const QString &name);
void writeBytes(const QString &name, const QByteArray &bytes);

// Prepares the process: offscreen platform, the program's regional formats, and
// ZORV_SOURCE_DIR and ZORV_BUILD_DIR set for the helpers that read them.
void initProcess();

// After GoogleTest is set up: every case of a process that made its own folder
// gets folders of its own below it (the cases of a suite share a process).
void pastaPorCaso();

} // namespace testsupport
