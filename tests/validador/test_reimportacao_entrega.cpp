// The round trip of a declaration: a delivery file the writer made (the
// golden ".TXT" copies of the delivery tests that are valid declarations) is
// analysed, imported into an empty declaration file, and written again from
// that file; the new delivery file must hold the same records byte for byte.
// The writer takes the header's rectifying mark and receipt number from its
// caller, as the delivery wizard gives them, so the test reads them from the
// file's own header line; the envelope (creation time, digest) is not
// compared: only its records come from the declaration.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AnaliseTeste.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "delivery/ZorvGravacao.h"
#include "platform/os/AppPaths.h"
#include "validador/Importacao.h"

namespace {

QString Construido(const char *nome)
{
    QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (build.isEmpty())
        build = QStringLiteral(ZORV_TEST_SOURCE_DIR) + QStringLiteral("/build");
    return build + QStringLiteral("/bin/DADOS/") + QLatin1String(nome);
}

class ReimportacaoEntrega : public ::testing::TestWithParam<const char *> {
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
        if (HasFailure())
            for (const auto &m : dir.messages.shown)
                ADD_FAILURE() << "message: " << m.text.toStdString();
        TArquivoDados::Libera();
        TColecao::LiberaConexoes();
    }

    testsupport::TempProgramDir dir;
};

TEST_P(ReimportacaoEntrega, GravaOMesmoArquivo)
{
    const QString original = testsupport::fixture(QStringLiteral("delivery/") + QLatin1String(GetParam()) + ".txt");
    const QByteArray esperado = testsupport::readBytes(original);
    ASSERT_FALSE(esperado.isEmpty());

    // Analysed without errors, imported into an empty declaration file.
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(original));
    ASSERT_EQ(d.QtdErros, 0) << analiseteste::LeLog(d).toStdString();
    d.ArquivoBanco = QStringLiteral("ZORV2014REIMPORTADA.FDB");
    ASSERT_EQ(ImportaArquivoCompleto(original), TFimImportacao::Concluida) << analiseteste::LeLog(d).toStdString();
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();

    // Written again with the header's own calendar year, rectifying mark and
    // receipt (its first ten digits: the writer appends the check digits).
    const QStringList cabecalho = QString::fromLatin1(esperado.left(esperado.indexOf('\r'))).split(u'|');
    ASSERT_GE(cabecalho.size(), 5);
    TfoGravacao w;
    w.ArquivoBanco = AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014REIMPORTADA.FDB"));
    w.Exercicio = cabecalho.at(1).toInt();
    w.AnoCalendario = w.AnoCodigos = cabecalho.at(2).toInt();
    w.Retificadora = cabecalho.at(3) == QStringLiteral("S") ? QStringLiteral("R") : QStringLiteral("O");
    w.ReciboRetificado = cabecalho.at(4).left(10);
    w.UF = QStringLiteral("DF");
    const QString pasta = dir.file(QStringLiteral("saida"));
    QDir().mkpath(pasta);
    QString caminho = pasta + QStringLiteral("/REIMPORTADA.dec");
    TProgressoGravacao progresso;
    progresso.Maximo = 100;
    bool cancelado = false;
    ASSERT_EQ(w.GravaDeclaracao(caminho, cancelado, progresso, true), TfoGravacao::Gravado)
        << w.MensagemErro.toStdString();

    const QByteArray obtido = testsupport::readBytes(caminho.left(caminho.size() - 3) + QStringLiteral("TXT"));
    EXPECT_EQ(QString::fromLatin1(obtido).toStdString(), QString::fromLatin1(esperado).toStdString());
    EXPECT_EQ(obtido, esperado);
}

INSTANTIATE_TEST_SUITE_P(Gravados, ReimportacaoEntrega, ::testing::Values("secao_rra"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
