#pragma once
// The import tests' program folder: the common database and the template the
// build made, copied in so that the test owns its files (the test is skipped
// when they were not built). At the end the run state and the connections are
// let go, and a failing test also tells the messages the program showed.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "database/IBColecao.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "validador/ArquivoDados.h"

namespace importacaoteste {

inline QString Construido(const char *nome)
{
    return testsupport::buildDir() + QStringLiteral("/bin/DADOS/") + QLatin1String(nome);
}

// Whether the current declaration file writes with forced writes.
inline bool EscritaForcada()
{
    fb::Database *banco = TColecao::BancoDeclaracao();
    fb::Transaction t(banco);
    t.start();
    fb::Statement q(banco, &t);
    q.setSql(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE"));
    q.open();
    const bool forcada = q.field(0).asInt() != 0;
    q.close();
    t.commit();
    return forcada;
}

// `Base` is ::testing::Test or a parameterised test.
template <class Base = ::testing::Test>
class ProgramaComBancos : public Base {
protected:
    void SetUp() override
    {
        for (const char *nome : {"Zorv.FDB", "ZORV2014PD.FDB"}) {
            const QString origem = Construido(nome);
            if (!QFile::exists(origem))
                GTEST_SKIP() << "not built: " << origem.toStdString();
            const QString destino = AppPaths::join(AppPaths::dataDir(), QLatin1String(nome));
            ASSERT_TRUE(QFile::copy(origem, destino));
            QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void TearDown() override
    {
        if (this->HasFailure())
            for (const auto &m : dir.messages.shown)
                ADD_FAILURE() << "message: " << m.text.toStdString();
        TArquivoDados::Libera();
        TColecao::LiberaConexoes();
    }

    testsupport::TempProgramDir dir;
};

} // namespace importacaoteste
