// Every test process works in a folder of its own: the user's folders and the
// database engine's lock and temporary folders lie in it, so a test neither
// reads the user's files nor shares engine files with another test process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <pwd.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

namespace {

QString pasta()
{
    return qEnvironmentVariable("ZORV_TESTE_PASTA");
}

bool dentroDaPasta(const QString &caminho)
{
    return !pasta().isEmpty() && QFileInfo(caminho).isDir() &&
           QFileInfo(caminho).canonicalFilePath().startsWith(QFileInfo(pasta()).canonicalFilePath() + u'/');
}

} // namespace

TEST(PastaDoProcesso, TheUsersAndTheEnginesFoldersLieInIt)
{
    ASSERT_TRUE(QFileInfo(pasta()).isDir());
    for (const char *variavel : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR", "TMPDIR", "FIREBIRD_LOCK", "FIREBIRD_TMP"})
        EXPECT_TRUE(dentroDaPasta(qEnvironmentVariable(variavel))) << variavel;
    EXPECT_TRUE(dentroDaPasta(QDir::homePath()));
    EXPECT_TRUE(dentroDaPasta(QDir::tempPath()));
    QTemporaryDir temporaria;
    EXPECT_TRUE(dentroDaPasta(temporaria.path()));
    EXPECT_TRUE(dentroDaPasta(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    EXPECT_TRUE(dentroDaPasta(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
    if (const passwd *usuario = getpwuid(getuid())) {
        EXPECT_NE(QFileInfo(QDir::homePath()).canonicalFilePath(),
                  QFileInfo(QString::fromLocal8Bit(usuario->pw_dir)).canonicalFilePath());
    }
}

TEST(PastaDoProcesso, TheEngineKeepsItsLockFilesThere)
{
    QTemporaryDir dir;
    fb::Database db;
    db.setDatabaseName(dir.filePath(QStringLiteral("teste.fdb")));
    db.createDatabase(4096, QStringLiteral("WIN1252"), false);
    EXPECT_FALSE(QDir(qEnvironmentVariable("FIREBIRD_LOCK")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dentroDaPasta(qEnvironmentVariable("FIREBIRD_LOCK")));
}

// The engine reads the tests' own configuration (tests/support/motor.conf):
// a database opened in a test gets the small page cache, not the installed
// default of 2,048 pages.
TEST(PastaDoProcesso, TheEngineTakesTheTestsConfiguration)
{
    QTemporaryDir dir;
    fb::Database db;
    db.setDatabaseName(dir.filePath(QStringLiteral("teste.fdb")));
    db.createDatabase(8192, QStringLiteral("WIN1252"), false);
    fb::Transaction t(&db);
    fb::Statement q(&db, &t);
    q.setSql(QStringLiteral("select MON$PAGE_BUFFERS from MON$DATABASE"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInt(), 256);
}

// The cases of a suite share a process, each as if in a process of its own.
// Each case of this suite, run in a child of its own (with the variable below,
// the child's working folder, else it skips itself), finds none of what
// another case left: no file in its home and temporary folders, the working
// folder it started in, event loops that run, no mouse button or modifier key
// down. Then it leaves all four behind: a file in each folder, the working
// folder moved into its temporary folder, a request to quit made outside the
// main loop (as the program's end after a signal makes it), and the left
// button down after the test library's double click, the right one pressed
// and Shift held.
class PastaDoCasoFilho : public ::testing::TestWithParam<int> {};

TEST_P(PastaDoCasoFilho, FindsNothingAnotherCaseLeft)
{
    const QString inicial = qEnvironmentVariable("ZORV_TESTE_PASTA_DO_CASO");
    if (inicial.isEmpty())
        GTEST_SKIP() << "run as a child of PastaDoProcesso.EachCaseOfASharedProcessStartsInFoldersOfItsOwn";
    for (const QString &lugar : {QDir::homePath(), QDir::tempPath()}) {
        EXPECT_TRUE(dentroDaPasta(lugar)) << lugar.toStdString();
        EXPECT_TRUE(QDir(lugar).entryList({QStringLiteral("caso-*")}, QDir::Files).isEmpty()) << lugar.toStdString();
        testsupport::writeBytes(lugar + QStringLiteral("/caso-%1").arg(GetParam()), "x");
    }
    EXPECT_EQ(QDir::currentPath(), inicial);
    QEventLoop laco;
    QTimer::singleShot(0, &laco, [&laco] { laco.exit(7); });
    EXPECT_EQ(laco.exec(), 7) << "an event loop returned at once";
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    EXPECT_EQ(QTestPrivate::qtestMouseButtons, Qt::NoButton);
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);

    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    QCoreApplication::exit(0);
    QWidget alvo;
    QTest::mouseDClick(&alvo, Qt::LeftButton);
    QTest::mousePress(&alvo, Qt::RightButton);
    QTest::keyPress(&alvo, Qt::Key_Shift, Qt::ShiftModifier);
}

INSTANTIATE_TEST_SUITE_P(Casos, PastaDoCasoFilho, ::testing::Values(1, 2, 3));

TEST(PastaDoProcesso, EachCaseOfASharedProcessStartsInFoldersOfItsOwn)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("ZORV_TESTE_PASTA")); // a process of its own, as CTest starts one
    ambiente.insert(QStringLiteral("ZORV_TESTE_PASTA_DO_CASO"), QDir::currentPath());
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Casos/PastaDoCasoFilho.*")});
    ASSERT_TRUE(filho.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(filho.readAllStandardOutput());
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 3 tests"))) << saida.toStdString();
}
