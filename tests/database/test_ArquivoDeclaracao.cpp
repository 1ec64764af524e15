// A declaration file made as a copy of the template: a copy that cannot be
// made is reported and flagged, and nothing is attached.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "BancosInstalados.h"
#include "TestSupport.h"
#include "database/IBColecao.h"

namespace {

// Gives the collection a transaction through a slot that the fixture owns, so the slot must
// outlive the collection.
class TColecaoArquivo : public TColecao {
public:
    explicit TColecaoArquivo(std::unique_ptr<fb::Transaction> &slot) { TransacaoDeclaracao = TransacaoCompartilhada(slot); }
};

class ArquivoDeclaracaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These flags are global, so a failure left by an earlier test would otherwise show up in
        // this one.
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
    }
    void TearDown() override
    {
        // The transaction goes before the connections, since it runs on one of them. Both go
        // before the fixture's temporary directory is destroyed.
        slot.reset();
        TColecao::LiberaConexoes();
    }
    testsupport::TempProgramDir dir;
    std::unique_ptr<fb::Transaction> slot;
};

TEST_F(ArquivoDeclaracaoTest, ACopyOfTheTemplateIsAttached)
{
    TColecaoArquivo col(slot);
    col.AbrirBancoDeclaracao(QStringLiteral("ZORV2014123456789092013.FDB"), false);
    EXPECT_FALSE(FalhaBancoDeclaracao);
    ASSERT_NE(col.ConexaoDeclaracao, nullptr);
    EXPECT_TRUE(col.ConexaoDeclaracao->connected());
    EXPECT_TRUE(dir.messages.shown.empty());
    // No intermediate .copia file may remain once the copy has succeeded.
    EXPECT_EQ(QDir(AppPaths::dataDir()).entryList({QStringLiteral("*.copia")}, QDir::Files).size(), 0);
}

TEST_F(ArquivoDeclaracaoTest, AFailedCopyIsReportedFlaggedAndNotAttached)
{
    // Without the template there is nothing to copy, which is how the failure is provoked.
    ASSERT_TRUE(QFile::remove(bancos::Dados(QStringLiteral("ZORV2014PD.FDB"))));
    TColecaoArquivo col(slot);
    col.AbrirBancoDeclaracao(QStringLiteral("ZORV2014123456789092013.FDB"), true);
    EXPECT_TRUE(FalhaBancoDeclaracao);
    EXPECT_EQ(col.ConexaoDeclaracao, nullptr);
    // Must stop here if no message was shown, because the next line reads the last one.
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Não foi possível criar o arquivo da declaração ")));
    EXPECT_FALSE(QFile::exists(bancos::Dados(QStringLiteral("ZORV2014123456789092013.FDB"))));
    EXPECT_TRUE(dir.fatal.calls.empty());
}

TEST_F(ArquivoDeclaracaoTest, AFailedForcedCopyLeavesTheOldFileWhole)
{
    const QString nome = QStringLiteral("ZORV2014123456789092013.FDB");
    {
        // The block closes the file, so its contents are on disk before the copy is tried.
        QFile f(bancos::Dados(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo anterior");
    }
    ASSERT_TRUE(QFile::remove(bancos::Dados(QStringLiteral("ZORV2014PD.FDB"))));
    TColecaoArquivo col(slot);
    // The true asks for a new copy even though the file exists; when that fails, the old contents
    // must still be there.
    col.AbrirBancoDeclaracao(nome, true);
    EXPECT_TRUE(FalhaBancoDeclaracao);
    EXPECT_EQ(col.ConexaoDeclaracao, nullptr);
    QFile f(bancos::Dados(nome));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("conteudo anterior"));
}

} // namespace
