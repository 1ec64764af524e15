// Failures injected at each step of a backup and a restore: a compression
// that cannot write, a volume without room, a process killed in the middle.
// The old backup and the current database set stay as they were and attach.
// The killed runs happen in a child process: this same test program, started
// on the child case below with the step to run in the environment.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "CatalogoTeste.h"
#include "platform/archive/Compression.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Volumes.h"
#include "shell/CopiaSeguranca.h"
#include "shell/RestauraCopia.h"

namespace {

const char *const kFilho = "ZORV_TESTE_FILHO";

class FalhasCopia : public bancos::CatalogoTeste {
protected:
    QString Catalogo() const { return AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB")); }
    QString Copia() const { return programa.dir.file(QStringLiteral("CopSeg.cmp")); }

    // The catalogue attaches and holds what the test left in it.
    void Integro(int declaracoes) const
    {
        EXPECT_EQ(bancos::Le(Catalogo(), QStringLiteral("select count(*) from ZORVS")).asInt(), declaracoes);
        EXPECT_EQ(bancos::Le(Catalogo(), QStringLiteral("select ANO from VERSAO")).asInt(), 2014);
    }

    // A good backup of the current set, and the connections let go.
    void GravaCopia()
    {
        catalogo.reset();
        const QStringList arquivos = copiaseguranca::ArquivosBanco();
        copiaseguranca::DesconectaBancos();
        QString erro;
        ASSERT_EQ(copiaseguranca::Grava(arquivos, Copia(), false, {}, erro), copiaseguranca::Gravada) << erro.toStdString();
        TColecao::LiberaConexoes();
    }

    // Runs the child case with `passo`; true when the child was killed.
    bool Filho(const QString &passo)
    {
        TColecao::LiberaConexoes();
        QProcess filho;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFilho), passo + QLatin1Char('|') + programa.dir.path());
        filho.setProcessEnvironment(env);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FalhasCopiaFilho.Passo")});
        EXPECT_TRUE(filho.waitForFinished(60000));
        return filho.exitStatus() == QProcess::CrashExit;
    }
};

TEST_F(FalhasCopia, CompressaoQueNaoGrava_CopiaAnteriorFica)
{
    GravaCopia();
    const QByteArray anterior = testsupport::readBytes(Copia());
    // The work file's place is taken by a folder: the archive cannot be written.
    ASSERT_TRUE(QDir().mkpath(Copia() + QStringLiteral(".tmp")));
    QString erro;
    EXPECT_EQ(copiaseguranca::Grava({Catalogo()}, Copia(), false, {}, erro), copiaseguranca::Falhou);
    EXPECT_EQ(erro, QStringLiteral("Houve um erro na geração de sua cópia de segurança."));
    EXPECT_EQ(testsupport::readBytes(Copia()), anterior);
    Integro(0);
}

TEST_F(FalhasCopia, VolumeSemEspaco_RestauracaoRecusada)
{
    GravaCopia();
    FakeVolumes volumes;
    volumes.volumes.insert(AppPaths::dataDir(), {1024, false, false, false});
    Volumes::setInstance(&volumes);
    QString erro;
    const int r = restauracopia::Descomprime(Copia(), {}, &erro);
    Volumes::setInstance(nullptr);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não há espaço suficiente"))) << erro.toStdString();
    EXPECT_TRUE(QDir(AppPaths::tempDir()).isEmpty());
    Integro(0);
}

TEST_F(FalhasCopia, ProcessoMortoNaCompressao_CopiaAnteriorFica)
{
    GravaCopia();
    const QByteArray anterior = testsupport::readBytes(Copia());
    EXPECT_TRUE(Filho(QStringLiteral("grava")));
    EXPECT_EQ(testsupport::readBytes(Copia()), anterior);
    // The next backup writes over the work file the killed one left.
    GravaCopia();
    EXPECT_FALSE(QFileInfo::exists(Copia() + QStringLiteral(".tmp")));
    Integro(0);
}

TEST_F(FalhasCopia, ProcessoMortoNaTroca_ConjuntoAnteriorVoltaNoInicio)
{
    GravaCopia();
    // A row only the current catalogue has, to tell the sets apart.
    bancos::Executa(Catalogo(), QStringLiteral("insert into RESPONSAVEIS (NR_PF, NM_RESP) values ('123456789', 'ATUAL')"));
    EXPECT_TRUE(Filho(QStringLiteral("restaura")));
    // Killed with the current catalogue moved aside.
    EXPECT_FALSE(QFileInfo::exists(Catalogo()));
    restauracopia::RecuperaTrocaInterrompida(); // as the start of the program does
    ASSERT_TRUE(QFileInfo::exists(Catalogo()));
    EXPECT_EQ(bancos::Le(Catalogo(), QStringLiteral("select NM_RESP from RESPONSAVEIS where NR_PF = '123456789'")).asString().trimmed(),
              QStringLiteral("ATUAL"));
    EXPECT_FALSE(QFileInfo::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("ANTERIOR"))));
    Integro(0);
}

// The child's side: runs the step named in the environment and dies in it.
TEST(FalhasCopiaFilho, Passo)
{
    const QStringList pedido = qEnvironmentVariable(kFilho).split(QLatin1Char('|'));
    if (pedido.size() != 2)
        GTEST_SKIP() << "run by the failure tests in a child process";
    AppPaths::setProgramDir(pedido[1]);
    const QString copia = pedido[1] + QStringLiteral("/CopSeg.cmp");
    const QString catalogo = AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB"));
    QString erro;
    if (pedido[0] == QLatin1String("grava")) {
        // Large enough to report progress more than once; in the parent's
        // folder, which the parent removes.
        const QString arquivo = pedido[1] + QStringLiteral("/grande.bin");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 64; ++i)
            f.write(QByteArray(1 << 20, char(i)));
        f.close();
        copiaseguranca::Grava({catalogo, arquivo}, copia, false, [](int p) { if (p > 0) std::raise(SIGKILL); }, erro);
    } else {
        ASSERT_EQ(restauracopia::Descomprime(copia, {}), 1);
        restauracopia::Passo = [] { std::raise(SIGKILL); };
        restauracopia::TrocaBanco(erro);
    }
    FAIL() << "the step did not end the process: " << erro.toStdString();
}

} // namespace
