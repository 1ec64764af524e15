// One running instance per name: the second is refused and, when it asks,
// the first comes to the front; a name held by nobody is free again.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <gtest/gtest.h>

#include "platform/os/SingleInstance.h"

namespace {

bool Espera(const bool &condicao, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!condicao && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condicao;
}

TEST(SingleInstance, ASecondStartIsRefusedAndRaisesTheFirst)
{
    const QString nome = QStringLiteral("Zorv 2014 teste ") + QUuid::createUuid().toString();
    SingleInstance primeira(nome);
    ASSERT_TRUE(primeira.tryRun());
    bool ativada = false;
    QObject::connect(&primeira, &SingleInstance::activationRequested, [&] { ativada = true; });
    {
        SingleInstance segunda(nome);
        EXPECT_FALSE(segunda.tryRun());
        EXPECT_FALSE(segunda.isPrimary());
        // The refusal alone asks nothing: the second start tells its user
        // first, and the first comes to the front once that is answered.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        EXPECT_FALSE(ativada);
        EXPECT_TRUE(segunda.activateRunning());
    }
    EXPECT_TRUE(Espera(ativada));
    EXPECT_FALSE(primeira.activateRunning()) << "the one instance asks nobody";
}

TEST(SingleInstance, TheNameIsFreeOnceTheFirstEnds)
{
    const QString nome = QStringLiteral("Zorv 2014 teste ") + QUuid::createUuid().toString();
    {
        SingleInstance primeira(nome);
        ASSERT_TRUE(primeira.tryRun());
    }
    SingleInstance outra(nome);
    EXPECT_TRUE(outra.tryRun());
    // Another name is another program.
    SingleInstance diferente(nome + QStringLiteral("x"));
    EXPECT_TRUE(diferente.tryRun());
}

} // namespace

// The socket is a file in the user's private runtime folder, never a
// guessable name in the shared temporary folder.
TEST(SingleInstance, TheSocketLivesInTheUsersRuntimeFolder)
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_FALSE(pasta.isEmpty());
    const QString nome = SingleInstance::socketNameFor(QStringLiteral("Zorv 2014"));
    EXPECT_TRUE(nome.startsWith(pasta + QLatin1Char('/'))) << qPrintable(nome);
    SingleInstance primeira(QStringLiteral("Zorv 2014 ") + QUuid::createUuid().toString());
    ASSERT_TRUE(primeira.tryRun());
    const QFileInfo socket(primeira.socketName());
    EXPECT_TRUE(socket.exists()) << qPrintable(primeira.socketName());
    EXPECT_EQ(socket.absolutePath(), QFileInfo(pasta).absoluteFilePath());
    EXPECT_FALSE(QFileInfo(pasta).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
}
