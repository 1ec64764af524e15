// Every test process works in a folder of its own: the user's folders and the
// database engine's lock and temporary folders lie in it, so a test neither
// reads the user's files nor shares engine files with another test process.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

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
