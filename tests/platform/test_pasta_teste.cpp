// Every test process works in a folder of its own: the user's folders and the
// database engine's lock and temporary folders lie in it, so a test neither
// reads the user's files nor shares engine files with another test process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/fb/FbDatabase.h"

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

// The cases of a suite share a process, each in folders of its own. Each case
// of this suite, run in a child of its own (with the variable below, else it
// skips itself), leaves a file in its home and temporary folders and finds no
// file another case left there.
class PastaDoCaso : public ::testing::TestWithParam<int> {};

TEST_P(PastaDoCaso, FindsNothingAnotherCaseLeft)
{
    if (qEnvironmentVariableIsEmpty("ZORV_TESTE_PASTA_DO_CASO"))
        GTEST_SKIP() << "run as a child of PastaDoProcesso.EachCaseOfASharedProcessStartsInFoldersOfItsOwn";
    for (const QString &lugar : {QDir::homePath(), QDir::tempPath()}) {
        EXPECT_TRUE(dentroDaPasta(lugar)) << lugar.toStdString();
        EXPECT_TRUE(QDir(lugar).entryList({QStringLiteral("caso-*")}, QDir::Files).isEmpty()) << lugar.toStdString();
        testsupport::writeBytes(lugar + QStringLiteral("/caso-%1").arg(GetParam()), "x");
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, PastaDoCaso, ::testing::Values(1, 2, 3));

TEST(PastaDoProcesso, EachCaseOfASharedProcessStartsInFoldersOfItsOwn)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("ZORV_TESTE_PASTA")); // a process of its own, as CTest starts one
    ambiente.insert(QStringLiteral("ZORV_TESTE_PASTA_DO_CASO"), QStringLiteral("1"));
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Casos/PastaDoCaso.*")});
    ASSERT_TRUE(filho.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(filho.readAllStandardOutput());
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 3 tests"))) << saida.toStdString();
}
