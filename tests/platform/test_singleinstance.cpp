// One running instance per name: the second is refused and asks the first to
// come to the front; a name held by nobody is free again.
#include <QCoreApplication>
#include <QElapsedTimer>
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
    }
    EXPECT_TRUE(Espera(ativada));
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
