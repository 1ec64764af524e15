// An import that runs out of room on a real full disk: a child process (this
// test program run again with one case selected) works on a copy of the
// program folder in a small tmpfs of its own (a mount namespace of an
// unprivileged user, `unshare`), fills the disk and imports. The engine fails
// to write, the program tells the user in his words and ends at once. The
// parent then takes back what the child left on the disk and opens the
// declaration: it is as it was before the import, and importing again (now
// with room) stores what a clean import stores.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "AnaliseTeste.h"
#include "BancosInstalados.h"
#include "DiscoDeTeste.h"
#include "ImportacaoTeste.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "model/Contribuinte.h"
#include "platform/fb/FbError.h"
#include "platform/os/AppPaths.h"
#include "validador/Importacao.h"

namespace {

// The declaration's earlier import, and the bigger one that meets the full disk.
constexpr int kAntes = 1500;
constexpr int kNovos = 8000;
const QString kArquivoBanco = QStringLiteral("ZORV2014CHEIO.FDB");

// The program folder on the small disk, the import file, and where the child
// leaves the texts it showed.
const char *const kVarPasta = "ZORV_TESTE_CHEIO_PASTA";
const char *const kVarArquivo = "ZORV_TESTE_CHEIO_ARQUIVO";
const char *const kVarSaida = "ZORV_TESTE_CHEIO_SAIDA";

void GeraArquivo(const QString &nome, int primeiro, int quantos)
{
    importacaoteste::GeraArquivoPessoas(nome, primeiro, quantos, 1000, "PESSOA CHEIA ", 17, 200000000, 11);
}

// Answers 3 (add the amounts) to every duplicate.
TFimImportacao Importa(const QString &nome, const QString &arquivoBanco = kArquivoBanco)
{
    return importacaoteste::ImportaEmLotes(nome, arquivoBanco, 3);
}

using importacaoteste::Estado;

class TAbreArquivo : public TColecao {
public:
    explicit TAbreArquivo(const QString &arquivo) { AbrirBancoDeclaracao(arquivo, false); }
};

// The child's end: what it showed goes to the parent's file, then the
// process ends at once as the program's own service ends it.
class FimGravado : public FatalExit {
public:
    FimGravado(const ScriptedMessageService &mensagens, QString saida) : mensagens_(mensagens), saida_(std::move(saida)) {}
    void exit(int code, const QString &) override
    {
        Grava(QStringLiteral("FIM"));
        std::fflush(nullptr);
        std::_Exit(code);
    }
    void Grava(const QString &fim) const
    {
        QStringList linhas;
        for (const auto &m : mensagens_.shown)
            linhas << m.text;
        linhas << fim;
        testsupport::writeBytes(saida_, linhas.join(QStringLiteral("\n--\n")).toUtf8());
    }

private:
    const ScriptedMessageService &mensagens_;
    QString saida_;
};

// The child's part. Skipped when the test program runs normally.
TEST(DiscoCheioImportacaoFilho, ImportaSemEspaco)
{
    const QString pasta = qEnvironmentVariable(kVarPasta);
    if (pasta.isEmpty())
        GTEST_SKIP() << "run by DiscoCheioImportacao only";
    AppPaths::setProgramDir(pasta);
    ScriptedMessageService mensagens;
    ScopedMessageService escopo(&mensagens);
    FimGravado fim(mensagens, qEnvironmentVariable(kVarSaida));
    ScopedFatalExit escopoFim(&fim);
    discoteste::EnchePasta(pasta, 256 * 1024);
    const TFimImportacao r = Importa(qEnvironmentVariable(kVarArquivo));
    fim.Grava(QStringLiteral("TERMINOU %1").arg(int(r)));
}

class DiscoCheioImportacao : public importacaoteste::ProgramaComBancos<> {};

TEST_F(DiscoCheioImportacao, TerminaDizendoOQueHouveEDeixaADeclaracaoComoEra)
{
    if (!discoteste::TemUnshare())
        GTEST_SKIP() << "no user namespaces here: a small disk of the test's own cannot be mounted";
    const QString nome = dir.file(QStringLiteral("cheio.txt"));
    GeraArquivo(nome, kAntes, kNovos);
    QString antes, limpa;
    const QString primeiro = dir.file(QStringLiteral("antes.txt"));
    GeraArquivo(primeiro, 0, kAntes);
    {
        // What both imports store with room enough, in a declaration of its own.
        const QString outra = QStringLiteral("ZORV2014LIMPA.FDB");
        TAbreArquivo abre(outra);
        ASSERT_EQ(Importa(primeiro, outra), TFimImportacao::Concluida);
        ASSERT_EQ(Importa(nome, outra), TFimImportacao::Concluida);
        limpa = Estado(TColecao::BancoDeclaracao());
    }
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();
    {
        TAbreArquivo abre(kArquivoBanco);
        ASSERT_EQ(Importa(primeiro), TFimImportacao::Concluida);
        antes = Estado(TColecao::BancoDeclaracao());
    }
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();

    QTemporaryDir disco;
    const QString saida = dir.file(QStringLiteral("mensagens.txt"));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QLatin1String(kVarPasta), disco.path());
    ambiente.insert(QLatin1String(kVarArquivo), nome);
    ambiente.insert(QLatin1String(kVarSaida), saida);
    ambiente.insert(QStringLiteral("ORIGEM"), dir.path());
    ambiente.insert(QStringLiteral("DISCO"), disco.path());
    ambiente.insert(QStringLiteral("TESTE"), QCoreApplication::applicationFilePath());
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    // The child's disk lives as long as its namespace: what the failed
    // import left there is copied back before it goes.
    filho.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=40m tmpfs \"$DISCO\" && cp -a \"$ORIGEM\"/DADOS \"$DISCO\"/ "
                                "&& { \"$TESTE\" --gtest_filter=DiscoCheioImportacaoFilho.ImportaSemEspaco; r=$?; "
                                "cp -a \"$DISCO\"/DADOS/. \"$ORIGEM\"/DADOS/; exit $r; }")});
    ASSERT_TRUE(filho.waitForFinished(180000));
    EXPECT_EQ(filho.exitCode(), 1) << "the program ends through its forced exit";

    // One box, in the user's words, naming the file; nothing of the engine.
    const QStringList mostrou = QString::fromUtf8(testsupport::readBytes(saida)).split(QStringLiteral("\n--\n"));
    ASSERT_EQ(mostrou.size(), 2) << mostrou.join(u'|').toStdString();
    EXPECT_EQ(mostrou.last(), QStringLiteral("FIM"));
    EXPECT_TRUE(mostrou.first().startsWith(QStringLiteral("Não há espaço suficiente em disco para gravar no arquivo ")))
        << mostrou.first().toStdString();
    EXPECT_TRUE(mostrou.first().contains(disco.path() + QStringLiteral("/DADOS/"))) << mostrou.first().toStdString();
    EXPECT_FALSE(mostrou.first().contains(QStringLiteral("Mensagem retornada")));
    EXPECT_FALSE(mostrou.first().contains(QStringLiteral("procedure")));
    EXPECT_TRUE(mostrou.first().endsWith(QStringLiteral("O programa será fechado."))) << mostrou.first().toStdString();

    // The declaration as it was.
    EXPECT_EQ(bancos::ErrosDeValidacao(AppPaths::findNoCase(AppPaths::dataDir(), kArquivoBanco)).toStdString(), "");
    TAbreArquivo abre(kArquivoBanco);
    EXPECT_TRUE(importacaoteste::EscritaForcada());
    EXPECT_EQ(Estado(TColecao::BancoDeclaracao()).toStdString(), antes.toStdString());
    EXPECT_TRUE(dir.messages.shown.empty());

    // With room again the same import stores all of its beneficiaries.
    ASSERT_EQ(Importa(nome), TFimImportacao::Concluida);
    EXPECT_EQ(Estado(TColecao::BancoDeclaracao()).toStdString(), limpa.toStdString());
    EXPECT_NE(limpa, antes);
}

} // namespace
