// Failures injected at each step of a backup and a restore: a compression
// that cannot write, a volume without room, a process killed in the middle.
// The old backup and the current database set stay as they were and attach.
// The killed runs happen in a child process: this same test program, started
// on the child case below with the step to run in the environment.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

#include "CatalogoTeste.h"
#include "DiscoDeTeste.h"
#include "platform/archive/Compression.h"
#include "platform/os/AppPaths.h"
#include "platform/os/ErroSistema.h"
#include "model/Util.h"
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
    // The work file's place is taken by a folder: the archive cannot be
    // written, and the message says why (the failure page puts it after
    // "Houve um erro na geração de sua cópia de segurança.").
    ASSERT_TRUE(QDir().mkpath(Copia() + QStringLiteral(".tmp")));
    QString erro;
    EXPECT_EQ(copiaseguranca::Grava({Catalogo()}, Copia(), false, {}, erro), copiaseguranca::Falhou);
    EXPECT_EQ(erro, QStringLiteral("Há uma pasta com o nome do arquivo em ") + programa.dir.path()
                        + QStringLiteral(". Remova essa pasta ou escolha outro nome e tente novamente."));
    EXPECT_EQ(testsupport::readBytes(Copia()), anterior);
    Integro(0);
}

// The disk fills while the backup is written (a full device stands for the
// work file): the old backup stays byte for byte, no work file is left, and
// the message names the cause and the folder.
TEST_F(FalhasCopia, DiscoCheioNaCompressao_CopiaAnteriorFicaEMensagemDizPorQue)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "no /dev/full";
    GravaCopia();
    const QByteArray anterior = testsupport::readBytes(Copia());
    Compression::shared().setOutputDevice(QStringLiteral("/dev/full"));
    QString erro;
    EXPECT_EQ(copiaseguranca::Grava({Catalogo()}, Copia(), false, {}, erro), copiaseguranca::Falhou);
    EXPECT_EQ(erro, QStringLiteral("Não há espaço suficiente em disco na pasta ") + programa.dir.path()
                        + QStringLiteral(". Libere espaço nessa unidade ou escolha outra pasta e tente novamente."));
    EXPECT_EQ(testsupport::readBytes(Copia()), anterior);
    EXPECT_EQ(QDir(programa.dir.path()).entryList({QStringLiteral("CopSeg*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("CopSeg.cmp")});
    Integro(0);
}

// The disk fills while the backup is unpacked (a full device stands for the
// work folder): the restore fails with the cause, the work folder is emptied
// and the current set is as it was.
TEST_F(FalhasCopia, DiscoCheioNaDescompressao_MensagemDizPorQue)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "no /dev/full";
    GravaCopia();
    restauracopia::DispositivoDeTeste = QStringLiteral("/dev/full");
    QString erro;
    const int r = restauracopia::Descomprime(Copia(), {}, &erro);
    restauracopia::DispositivoDeTeste.clear();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(erro, QStringLiteral("Não há espaço suficiente em disco na pasta ") + AppPaths::tempDir()
                        + QStringLiteral(". Libere espaço nessa unidade ou escolha outra pasta e tente novamente."));
    EXPECT_TRUE(QDir(AppPaths::tempDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    Integro(0);
}

// The child's side of the next case: the program folder on a small disk of
// its own, which fills once the backup is unpacked, before its files are put
// in place.
TEST(FalhasCopiaFilho, DiscoCheioAposDescomprimir)
{
    const QString disco = qEnvironmentVariable("ZORV_DISCO");
    if (disco.isEmpty())
        GTEST_SKIP() << "run by FalhasCopia.DiscoCheioAposDescomprimir_MensagemDizPorQueEOConjuntoFica only";
    AppPaths::setProgramDir(disco);
    QString erro;
    ASSERT_EQ(restauracopia::Descomprime(disco + QStringLiteral("/CopSeg.cmp"), {}, &erro), 1) << erro.toStdString();
    discoteste::EnchePasta(disco, 0);
    EXPECT_FALSE(restauracopia::TrocaBanco(erro));
    ASSERT_TRUE(QFile::remove(disco + QStringLiteral("/enchimento")));
    const QString catalogo = AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB"));
    const QString atual =
        bancos::Le(catalogo, QStringLiteral("select NM_RESP from RESPONSAVEIS where NR_PF = '123456789'")).asString();
    testsupport::writeBytes(qEnvironmentVariable("ZORV_SAIDA"), (erro + u'\n' + atual.trimmed()).toUtf8());
}

// The disk fills after the backup was unpacked (another program took the
// room): the restore fails naming the full disk, as the unpacking step does,
// and the current set is as it was.
TEST_F(FalhasCopia, DiscoCheioAposDescomprimir_MensagemDizPorQueEOConjuntoFica)
{
    if (!discoteste::TemUnshare())
        GTEST_SKIP() << "no user namespaces here: a small disk of the test's own cannot be mounted";
    GravaCopia();
    bancos::Executa(Catalogo(), QStringLiteral("insert into RESPONSAVEIS (NR_PF, NM_RESP) values ('123456789', 'ATUAL')"));
    TColecao::LiberaConexoes();
    QTemporaryDir disco;
    QTemporaryDir fora;
    const QString saida = fora.filePath(QStringLiteral("saida.txt"));
    ASSERT_EQ(discoteste::FilhoComMontagem(
                  QStringLiteral("FalhasCopiaFilho.DiscoCheioAposDescomprimir"),
                  QStringLiteral("mount -t tmpfs -o size=64m tmpfs \"$ZORV_DISCO\" && cp -a \"$ZORV_ORIGEM\"/. \"$ZORV_DISCO\"/"),
                  {QStringLiteral("ZORV_DISCO=") + disco.path(), QStringLiteral("ZORV_ORIGEM=") + programa.dir.path(),
                   QStringLiteral("ZORV_SAIDA=") + saida}),
              0);
    const QStringList linhas = QString::fromUtf8(testsupport::readBytes(saida)).split(u'\n');
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], QStringLiteral("Não foi possível gravar o arquivo Zorv.FDB no diretório de dados. ")
                             + errosistema::CausaGravacao(ENOSPC, disco.path() + QStringLiteral("/DADOS")));
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("Não há espaço suficiente em disco na pasta "))) << linhas[0].toStdString();
    EXPECT_EQ(linhas[1], QStringLiteral("ATUAL"));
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
    // The killed run left its work file, of the program's own naming; one
    // that an earlier version left has six characters more.
    EXPECT_TRUE(QFileInfo::exists(Copia() + QStringLiteral(".tmp")));
    testsupport::writeBytes(Copia() + QStringLiteral(".tmp.a1B2c3"), "antigo");
    testsupport::writeBytes(Copia() + QStringLiteral(".tmp.outro"), "do usuário");
    // The next backup of that name removes them, whatever its outcome.
    GravaCopia();
    EXPECT_EQ(QDir(programa.dir.path()).entryList({QStringLiteral("CopSeg*")}, QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("CopSeg.cmp"), QStringLiteral("CopSeg.cmp.tmp.outro")}));
    Integro(0);
}

// The start of the program removes the work files that backups cut short
// left in the backup folders it knows (the program's "CopSeg" folder and the
// one the settings name), and nothing else there.
TEST_F(FalhasCopia, TrabalhosAbandonadosSaemNoInicio)
{
    const QString copseg = AppPaths::join(AppPaths::programDir(), QStringLiteral("CopSeg"));
    const QString outra = programa.dir.file(QStringLiteral("Semanais"));
    ASSERT_TRUE(QDir().mkpath(copseg));
    ASSERT_TRUE(QDir().mkpath(outra));
    TArquivoIni::GravaValor(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsUltimo"), outra);
    const QStringList abandonados{copseg + QStringLiteral("/copsegauto.cmp.tmp"), copseg + QStringLiteral("/CopSeg.cmp.tmp.Xy12Zw"),
                                  outra + QStringLiteral("/ZORV2014123456789092013.dbk.tmp")};
    const QStringList ficam{copseg + QStringLiteral("/CopSeg.cmp"), copseg + QStringLiteral("/notas.tmp"),
                            outra + QStringLiteral("/planilha.xls.tmp"), outra + QStringLiteral("/x.cmp.tmp.longo123")};
    for (const QString &f : abandonados + ficam)
        testsupport::writeBytes(f, "x");
    copiaseguranca::RemoveTrabalhosDasPastasDeCopia();
    for (const QString &f : abandonados)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString &f : ficam)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

// A restore killed while it unpacks leaves its files in the work folder: the
// start of the program empties it, and the current set is as it was.
TEST_F(FalhasCopia, ProcessoMortoNaDescompressao_TemporariaEsvaziadaNoInicio)
{
    // The catalogue and a large second file: the kill comes while the
    // second is unpacked, the first standing whole in the work folder.
    catalogo.reset();
    TColecao::LiberaConexoes();
    const QString grande = programa.dir.file(QStringLiteral("ZORV2014123456789092013.FDB"));
    QFile f(grande);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 16; ++i)
        f.write(QByteArray(1 << 20, char(i)));
    f.close();
    Compression c;
    ASSERT_TRUE(c.addFile(Catalogo()));
    ASSERT_TRUE(c.addFile(grande));
    ASSERT_EQ(c.compress(Copia()), Compression::Done);
    EXPECT_TRUE(Filho(QStringLiteral("descomprime")));
    EXPECT_FALSE(QDir(AppPaths::tempDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    restauracopia::RecuperaNoInicio();
    EXPECT_TRUE(QDir(AppPaths::tempDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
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
    restauracopia::RecuperaNoInicio(); // as the start of the program does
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
    } else if (pedido[0] == QLatin1String("descomprime")) {
        restauracopia::Descomprime(copia, [](int p) { if (p >= 60) std::raise(SIGKILL); }, &erro);
    } else {
        ASSERT_EQ(restauracopia::Descomprime(copia, {}), 1);
        restauracopia::Passo = [] { std::raise(SIGKILL); };
        restauracopia::TrocaBanco(erro);
    }
    FAIL() << "the step did not end the process: " << erro.toStdString();
}

} // namespace
