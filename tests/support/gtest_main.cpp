// GoogleTest main with a QApplication on the offscreen platform, so that any
// test may use Qt (widgets included) without a display.
//
// Every test process works in a folder of its own, made here in /dev/shm
// when it has 2 GB free, else in the temporary folder, and removed when the
// process ends: HOME, the XDG folders, TMPDIR and the engine's lock and
// temporary folders (FIREBIRD_LOCK, FIREBIRD_TMP) point into it. Each case
// starts in folders of its own below it (HOME, the XDG folders and TMPDIR
// move to a new folder at the start of the case and go with it at its end),
// in the process's working folder, and with no request to quit left by a
// case before it. No test reads or writes the user's files, and the engine's
// forced writes do not wait on a disk. A process a test starts (the program,
// a case run again in a child to be killed) keeps its parent's folder.
//
// Each case starts as in a process of its own, whatever the cases before it
// left: the per-case listener (TestSupport.cpp) clears a quit request made
// outside the main loop, releases a mouse button or modifier key left down
// (the test library's double click presses and never releases: a grid's hot
// titles, that follow the mouse only while no button is down, stopped
// following it in every case after one), and gives each case its own user
// and temporary folders; PastaDoProcesso in tests/platform checks all of it.
// A test program's cases must not depend on one another, and a fixture that
// installs something for the whole process (an event filter, a screen area)
// removes it in its TearDown.
//
// The engine runs on a configuration of the tests' own: the engine's folder
// (FIREBIRD) is build/tests/motor, made at configure time from the installed
// engine's folder and tests/support/motor.conf, with a page cache of 256
// pages instead of 2,048 and garbage collection by the transactions instead
// of a thread per database: the tests open many small databases and pay for
// each cache and thread at every open. The program itself keeps the
// installed configuration.
#include <QApplication>
#include <gtest/gtest.h>

#include "IcuDoMotor.h"
#include "TestSupport.h"

int main(int argc, char **argv)
{
    testsupport::pastaIcu();
    testsupport::initProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::pastaPorCaso();
    const int resultado = RUN_ALL_TESTS();
    // A run whose every case skipped itself (cases run only as a child of
    // another, real-window cases without an X server) passed nothing: CTest
    // shows it as skipped, not passed.
    const ::testing::UnitTest &casos = *::testing::UnitTest::GetInstance();
    if (resultado == 0 && casos.skipped_test_count() > 0 && casos.successful_test_count() == 0)
        return 77;
    return resultado;
}
