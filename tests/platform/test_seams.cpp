/*
 * Checks the points where a test can replace what the program normally gets from its surroundings:
 * message boxes, fatal exits, folders and the clock. Each replacement is installed first, the code
 * is then called through the same static access the program uses, and the result or the recorded
 * calls are compared. These settings outlive a single call, so each test puts them back, by a
 * scope object or by hand.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Clock.h"

TEST(MessageService, ScriptedAnswersAndRecords)
{
    ScriptedMessageService scripted;
    // Declared after the service it points to, so it is destroyed first.
    ScopedMessageService scope(&scripted);
    scripted.answers = {MessageService::Yes};
    EXPECT_EQ(MessageService::instance().show(QStringLiteral("Confirma?"), QStringLiteral("Confirmação"), 0x24), 6);
    // The one scripted answer was used up by the first question. With none left, the same flags
    // give 7 here, and 0x40 gives 1 below.
    EXPECT_EQ(MessageService::instance().show(QStringLiteral("De novo?"), QStringLiteral("Confirmação"), 0x24), 7);
    EXPECT_EQ(MessageService::instance().show(QStringLiteral("Pronto"), QStringLiteral("Aviso"), 0x40), 1);
    ASSERT_EQ(scripted.shown.size(), 3u);
    EXPECT_EQ(scripted.shown[2].caption, QStringLiteral("Aviso"));
}

TEST(FatalExit, RecordingServiceRecordsAndMayThrow)
{
    RecordingFatalExit rec;
    ScopedFatalExit scope(&rec);
    FatalExit::instance().exit(1, QStringLiteral("first"));
    // Until this is set, exit() records the call and returns. From here it throws as well, yet the
    // call is still recorded, which makes two.
    rec.throwOnExit = true;
    EXPECT_THROW(FatalExit::instance().exit(2), FatalExitCalled);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].reason, QStringLiteral("first"));
}

TEST(AppPaths, ZorvHomeOverridesAndNamesAreFoundWithoutCase)
{
    QTemporaryDir home;
    qputenv("ZORV_HOME", home.path().toUtf8());
    EXPECT_EQ(AppPaths::programDir(), QDir(home.path()).absolutePath());
    EXPECT_EQ(AppPaths::dataDir(), home.path() + QStringLiteral("/DADOS"));
    // Must come before the file is opened below, because QFile does not create missing folders.
    ASSERT_TRUE(AppPaths::ensureFolders());
    EXPECT_TRUE(QDir(AppPaths::tempDir()).exists());

    QFile f(AppPaths::join(AppPaths::dataDir(), QStringLiteral("zorv.fdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A match comes back with the spelling on disk, zorv.fdb. When nothing matches, the next check
    // expects the path with the name as it was asked for.
    EXPECT_EQ(AppPaths::findNoCase(AppPaths::dataDir(), QStringLiteral("Zorv.FDB")), f.fileName());
    EXPECT_EQ(AppPaths::findNoCase(AppPaths::dataDir(), QStringLiteral("ZORV2014PD.FDB")),
              AppPaths::dataDir() + QStringLiteral("/ZORV2014PD.FDB"));

    // The folder set by hand wins over ZORV_HOME, which is still set here, and loses its trailing
    // slash.
    AppPaths::setProgramDir(QStringLiteral("/elsewhere/"));
    EXPECT_EQ(AppPaths::programDir(), QStringLiteral("/elsewhere"));
    AppPaths::setProgramDir(QString());
    qunsetenv("ZORV_HOME");
}

// A run-time library is taken from the program folder when it holds one,
// else from the "plugins" folder beside the executable, where the build puts
// them: a program folder of its own still prints receipts.
TEST(AppPaths, LibrariesComeFromTheProgramFolderElseThePluginsBesideTheExecutable)
{
    QTemporaryDir home, executavel;
    AppPaths::setProgramDir(home.path());
    const QString plugins = executavel.path() + QStringLiteral("/plugins");
    EXPECT_EQ(AppPaths::libraryDir(QStringLiteral("Pellit32.so"), executavel.path()), home.path())
        << "found nowhere: the program folder, whose absence the caller reports";
    ASSERT_TRUE(QDir().mkpath(plugins));
    testsupport::writeBytes(plugins + QStringLiteral("/Pellit32.so"), "x");
    EXPECT_EQ(AppPaths::libraryDir(QStringLiteral("Pellit32.so"), executavel.path()), plugins);
    // Now both folders hold the library and the program folder wins, although the file's name
    // there differs in case.
    testsupport::writeBytes(home.path() + QStringLiteral("/pellit32.so"), "x");
    EXPECT_EQ(AppPaths::libraryDir(QStringLiteral("Pellit32.so"), executavel.path()), home.path());
    AppPaths::setProgramDir(QString());
}

TEST(Clock, FixedClockServesToday)
{
    FixedClock fixed(QDateTime(QDate(2014, 4, 30), QTime(23, 59)));
    Clock::setInstance(&fixed);
    EXPECT_EQ(Clock::instance().today(), QDate(2014, 4, 30));
    // Must run before fixed goes out of scope, or Clock would keep a pointer to a destroyed
    // object.
    Clock::setInstance(nullptr);
}
