// The program itself, started as a new user starts it: an empty program
// folder gets the installed databases and the server configuration, and a
// second start with the same folder says the program runs already, and ends
// asking the first to come to the front.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "TestSupport.h"

#include "platform/os/SingleInstance.h"
#include "platform/ui/MessageService.h"
#include "shell/AplicacaoZorv.h"

namespace {

// The program as shipped, and the same with its test socket, whose starts
// below wait on the program's state through it.
QString Programa()
{
    return QDir::cleanPath(testsupport::programa());
}

QString ProgramaComSonda()
{
    return QDir::cleanPath(testsupport::programaComSonda());
}

// The program's test socket for the start on the program folder `pasta`.
QString Sonda(const QTemporaryDir &pasta)
{
    return pasta.filePath(QStringLiteral("sonda"));
}

// The environment of a start on the program folder `pasta`, offscreen.
QProcessEnvironment Ambiente(const QTemporaryDir &pasta)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ZORV_HOME"), pasta.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("ZORV_SONDA"), Sonda(pasta));
    return ambiente;
}

// Waits up to 30 s for the program to wait on a window of its own in its
// message loop: its test socket names the active window. Answers its title.
QString EsperaJanelaAtiva(const QTemporaryDir &pasta, const QProcess &programa)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && programa.state() == QProcess::Running) {
        QLocalSocket sonda;
        sonda.connectToServer(Sonda(pasta));
        if (sonda.waitForConnected(1000)) {
            sonda.write("ativa\n");
            while (!sonda.canReadLine() && sonda.waitForReadyRead(5000)) {
            }
            const QString resposta = QString::fromUtf8(sonda.readLine()).trimmed();
            if (!resposta.isEmpty() && resposta != QStringLiteral("-"))
                return resposta.section(u'\t', 1);
        }
        QThread::msleep(50);
    }
    return QString();
}

// Waits up to 30 s for `arquivo` to appear (the start-up's mark of progress).
void EsperaArquivo(const QString &arquivo)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(arquivo) && t.elapsed() < 30000)
        QThread::msleep(50);
}

// Sends `sinal` and expects the program to end by itself with code 0
// (killed after 15 s so that the test never hangs).
void TerminaComSinal(QProcess &programa, int sinal)
{
    ::kill(pid_t(programa.processId()), sinal);
    const bool terminou = programa.waitForFinished(15000);
    if (!terminou) {
        programa.kill();
        programa.waitForFinished(5000);
    }
    EXPECT_TRUE(terminou);
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
}

QString PerguntaAtiva(const QString &sonda);

TEST(Programa, StartsOnAnEmptyFolderAndASecondStartSaysSoAndEnds)
{
    ASSERT_TRUE(QFile::exists(Programa())) << qPrintable(Programa());
    QTemporaryDir pasta;
    const QProcessEnvironment ambiente = Ambiente(pasta);

    QProcess primeiro;
    primeiro.setProcessEnvironment(ambiente);
    primeiro.start(Programa());
    ASSERT_TRUE(primeiro.waitForStarted(10000));
    const QString socket = SingleInstance::socketNameFor(QStringLiteral("Zorv 2014|") + QDir(pasta.path()).absolutePath());
    QElapsedTimer t;
    t.start();
    bool rodando = false;
    while (!rodando && t.elapsed() < 30000 && primeiro.state() == QProcess::Running) {
        rodando = SingleInstance::notifyRunning(socket, 200);
        if (!rodando)
            QThread::msleep(100);
    }
    ASSERT_TRUE(rodando) << primeiro.readAllStandardError().constData();
    // The first start installs the databases; it then waits on its start-up windows.
    t.restart();
    // The files are put in place one after the other: wait for all of them.
    const QStringList instalados{QStringLiteral("DADOS/Zorv.FDB"), QStringLiteral("DADOS/ZORV2014PD.FDB"),
                                 QStringLiteral("Firebird.conf")};
    auto todos = [&] {
        for (const QString &f : instalados)
            if (!QFile::exists(pasta.filePath(f)))
                return false;
        return true;
    };
    while (!todos() && t.elapsed() < 20000)
        QThread::msleep(100);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("DADOS/Zorv.FDB"))));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("DADOS/ZORV2014PD.FDB"))));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("Firebird.conf"))));

    // The second start shows its box (the clerk saw nothing happen when it
    // ended without a word), and nothing else: its test socket names the box.
    QTemporaryDir sondas;
    QProcessEnvironment ambienteSegundo = ambiente;
    const QString sondaSegundo = sondas.filePath(QStringLiteral("segundo"));
    ambienteSegundo.insert(QStringLiteral("ZORV_SONDA"), sondaSegundo);
    QProcess segundo;
    segundo.setProcessEnvironment(ambienteSegundo);
    segundo.start(ProgramaComSonda());
    ASSERT_TRUE(segundo.waitForStarted(10000));
    QElapsedTimer espera;
    espera.start();
    QString caixa;
    while (caixa.isEmpty() && espera.elapsed() < 30000 && segundo.state() == QProcess::Running) {
        const QString ativa = PerguntaAtiva(sondaSegundo);
        if (!ativa.isEmpty() && ativa != QStringLiteral("-"))
            caixa = ativa;
        else
            segundo.waitForFinished(50); // also tells when it ended without the box
    }
    EXPECT_EQ(caixa, QStringLiteral("FormMessageZorv\tZorv 2014")) << segundo.readAllStandardError().constData();
    EXPECT_EQ(segundo.state(), QProcess::Running);
    // A signal closes the box: the second ends with code 0, the first stays.
    TerminaComSinal(segundo, SIGTERM);
    EXPECT_EQ(primeiro.state(), QProcess::Running);

    // SIGTERM closes the window the normal way (the start dialog first, no
    // exit question) and the program ends with code 0.
    TerminaComSinal(primeiro, SIGTERM);
}

// The check of a start against a program running on the same folder: the
// clerk is told, in a box answered from the keyboard, that the program runs
// for that folder; only then is the running one asked to the front (it would
// come up under the box). A folder nobody runs on is taken without a word.
TEST(Programa, ASecondStartOnTheFolderTellsTheClerkThenRaisesTheFirst)
{
    QTemporaryDir pasta;
    const QString caminho = QDir(pasta.path()).absolutePath();
    SingleInstance primeira(QStringLiteral("Zorv 2014|") + caminho);
    ASSERT_TRUE(primeira.tryRun());
    ScriptedMessageService mensagens;
    ScopedMessageService guarda(&mensagens);
    size_t caixasAoAtivar = 0;
    bool ativada = false;
    QObject::connect(&primeira, &SingleInstance::activationRequested, [&] {
        ativada = true;
        caixasAoAtivar = mensagens.shown.size();
    });

    SingleInstance segunda(QStringLiteral("Zorv 2014|") + caminho);
    EXPECT_FALSE(AssumePastaDoPrograma(segunda, caminho));
    ASSERT_EQ(mensagens.shown.size(), 1u);
    EXPECT_EQ(mensagens.shown[0].text, QStringLiteral("O Zorv 2014 já está em execução para a pasta do programa\n")
                                           + caminho
                                           + QStringLiteral(".\n\nUse a janela que já está aberta; ela será trazida "
                                                            "para a frente."));
    EXPECT_EQ(mensagens.shown[0].caption, QStringLiteral("Zorv 2014"));
    EXPECT_EQ(mensagens.shown[0].flags, unsigned(MessageService::IconInformation));
    QElapsedTimer t;
    t.start();
    while (!ativada && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ativada);
    EXPECT_EQ(caixasAoAtivar, 1u) << "the first came to the front before the box was answered";

    QTemporaryDir outra;
    SingleInstance livre(QStringLiteral("Zorv 2014|") + QDir(outra.path()).absolutePath());
    EXPECT_TRUE(AssumePastaDoPrograma(livre, outra.path()));
    EXPECT_EQ(mensagens.shown.size(), 1u);
}

// A termination signal during the start-up ends it at its next step, with
// code 0: the program folder is left as it was (the next start installs the
// databases), and the engine is never started, which on a loaded machine
// takes seconds a session's end does not give. The signal is sent before the
// program's handlers are in, blocked as a launcher that takes the
// termination signals itself leaves them in its children: the program must
// take it as soon as its handlers are in, then stop at the first step.
TEST(Programa, ASignalDuringTheStartUpEndsItBeforeItsNextStep)
{
    ASSERT_TRUE(QFile::exists(Programa())) << qPrintable(Programa());
    QTemporaryDir pasta;
    QProcess programa;
    programa.setProcessEnvironment(Ambiente(pasta));
    programa.setChildProcessModifier([] {
        sigset_t termino;
        sigemptyset(&termino);
        sigaddset(&termino, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &termino, nullptr);
    });
    programa.start(Programa());
    ASSERT_TRUE(programa.waitForStarted(10000));
    TerminaComSinal(programa, SIGTERM);
    const QStringList deixados = QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(deixados.isEmpty()) << "the start-up went on after the signal: " << qPrintable(deixados.join(u' '));
}

// Starts `executavel` on the program folder `pasta` with ZORV_SONDA naming
// `sonda`, and waits until it answers the call of a second start: by then it
// runs its message loop, its test socket set up or refused.
bool IniciaAteRodar(QProcess &programa, const QString &executavel, const QTemporaryDir &pasta, const QString &sonda)
{
    QProcessEnvironment ambiente = Ambiente(pasta);
    ambiente.insert(QStringLiteral("ZORV_SONDA"), sonda);
    programa.setProcessEnvironment(ambiente);
    programa.start(executavel);
    if (!programa.waitForStarted(10000))
        return false;
    const QString socket = SingleInstance::socketNameFor(QStringLiteral("Zorv 2014|") + QDir(pasta.path()).absolutePath());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && programa.state() == QProcess::Running) {
        if (SingleInstance::notifyRunning(socket, 200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// The question "ativa" asked through the socket `sonda`: the answer, empty
// when nobody answers. A program still starting (slow under the sanitizers
// or a loaded machine) answers once its event loop runs: the answer is
// waited for up to 30 s.
QString PerguntaAtiva(const QString &sonda)
{
    QLocalSocket s;
    s.connectToServer(sonda);
    if (!s.waitForConnected(2000))
        return QString();
    s.write("ativa\n");
    QElapsedTimer t;
    t.start();
    while (!s.canReadLine() && t.elapsed() < 30000 && s.state() == QLocalSocket::ConnectedState)
        s.waitForReadyRead(1000);
    return QString::fromUtf8(s.readLine()).trimmed();
}

// The shipped program has no test socket: ZORV_SONDA means nothing to it.
TEST(Programa, TheShippedProgramHasNoTestSocket)
{
    ASSERT_TRUE(QFile::exists(Programa())) << qPrintable(Programa());
    QTemporaryDir pasta;
    const QString sonda = pasta.filePath(QStringLiteral("sonda"));
    QProcess programa;
    ASSERT_TRUE(IniciaAteRodar(programa, Programa(), pasta, sonda)) << programa.readAllStandardError().constData();
    EXPECT_FALSE(QFileInfo::exists(sonda));
    EXPECT_TRUE(PerguntaAtiva(sonda).isEmpty());
    TerminaComSinal(programa, SIGTERM);
}

// The program of the tests listens only where nothing else is, in a folder
// of its user's alone, and answers its user alone: a file in the place is
// left as it was, a folder others may write is refused, a socket left by an
// earlier run gives way.
TEST(Programa, TheTestSocketTakesOnlyAFreePlaceOfItsUser)
{
    ASSERT_TRUE(QFile::exists(ProgramaComSonda())) << qPrintable(ProgramaComSonda());
    enum class Lugar { Arquivo, PastaAberta, SocketAntigo };
    for (Lugar lugar : {Lugar::Arquivo, Lugar::PastaAberta, Lugar::SocketAntigo}) {
        SCOPED_TRACE(int(lugar));
        QTemporaryDir pasta;
        QString sonda = pasta.filePath(QStringLiteral("sonda"));
        const QByteArray conteudo = "o arquivo de outra pessoa\n";
        if (lugar == Lugar::Arquivo) {
            QFile f(sonda);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        } else if (lugar == Lugar::PastaAberta) {
            const QString aberta = pasta.filePath(QStringLiteral("aberta"));
            ASSERT_TRUE(QDir().mkpath(aberta));
            ASSERT_EQ(::chmod(QFile::encodeName(aberta).constData(), 0777), 0);
            sonda = aberta + QStringLiteral("/sonda");
        } else {
            // A socket nobody listens on any more, as a killed run leaves it.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un endereco{};
            endereco.sun_family = AF_UNIX;
            const QByteArray caminho = QFile::encodeName(sonda);
            ASSERT_LT(size_t(caminho.size()), sizeof endereco.sun_path);
            std::memcpy(endereco.sun_path, caminho.constData(), caminho.size());
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco), 0);
            ::close(fd);
        }
        QProcess programa;
        ASSERT_TRUE(IniciaAteRodar(programa, ProgramaComSonda(), pasta, sonda))
            << programa.readAllStandardError().constData();
        if (lugar == Lugar::Arquivo) {
            QFile f(sonda);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), conteudo);
            EXPECT_TRUE(PerguntaAtiva(sonda).isEmpty());
        } else if (lugar == Lugar::PastaAberta) {
            EXPECT_FALSE(QFileInfo::exists(sonda));
        } else {
            EXPECT_FALSE(PerguntaAtiva(sonda).isEmpty());
            struct stat s {};
            ASSERT_EQ(::lstat(QFile::encodeName(sonda).constData(), &s), 0);
            EXPECT_TRUE(S_ISSOCK(s.st_mode));
            EXPECT_EQ(s.st_mode & 077, 0u) << "open to others: " << std::oct << (s.st_mode & 0777);
            if (::geteuid() == 0) {
                // Another user (nobody) cannot reach it.
                const pid_t filho = ::fork();
                ASSERT_GE(filho, 0);
                if (filho == 0) {
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                        ::_exit(3);
                    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                    sockaddr_un endereco{};
                    endereco.sun_family = AF_UNIX;
                    const QByteArray caminho = QFile::encodeName(sonda);
                    std::memcpy(endereco.sun_path, caminho.constData(), caminho.size());
                    ::_exit(::connect(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) == 0 ? 0 : 1);
                }
                int estado = 0;
                ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
                ASSERT_TRUE(WIFEXITED(estado));
                EXPECT_EQ(WEXITSTATUS(estado), 1) << "another user reached the test socket";
            } else {
                // Only root can act as another user: the step is not made,
                // and the output says so rather than passing in silence.
                std::cout << "[   NOTE   ] not run as root (uid " << ::geteuid()
                          << "): the check that another user cannot reach the socket was not made\n";
            }
        }
        TerminaComSinal(programa, SIGTERM);
    }
}

// Signals once the program waits on its start dialog (in its message loop):
// each ends it with code 0, its dialogs closed and its databases left whole.
TEST(Programa, TerminationSignalsCloseTheRunningProgram)
{
    ASSERT_TRUE(QFile::exists(ProgramaComSonda())) << qPrintable(ProgramaComSonda());
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        QTemporaryDir pasta;
        QProcess programa;
        programa.setProcessEnvironment(Ambiente(pasta));
        programa.start(ProgramaComSonda());
        ASSERT_TRUE(programa.waitForStarted(10000));
        // Started and past its start-up: the catalogue file is installed and
        // the program waits on its first window.
        const QString comum = pasta.filePath(QStringLiteral("DADOS/Zorv.FDB"));
        EsperaArquivo(comum);
        ASSERT_FALSE(EsperaJanelaAtiva(pasta, programa).isEmpty()) << programa.readAllStandardError().constData();
        ASSERT_EQ(programa.state(), QProcess::Running);
        TerminaComSinal(programa, sinal);
        EXPECT_EQ(bancos::ErrosDeValidacao(comum).toStdString(), "");
    }
}

// A box of the start-up waits for an answer (the data folder cannot be
// written: here its place is taken by a file, which no user may write into):
// a termination signal closes it and ends the program with code 0.
TEST(Programa, ATerminationSignalEndsTheProgramWhileAStartUpBoxIsOpen)
{
    ASSERT_TRUE(QFile::exists(ProgramaComSonda())) << qPrintable(ProgramaComSonda());
    QTemporaryDir pasta;
    QFile dados(pasta.filePath(QStringLiteral("DADOS")));
    ASSERT_TRUE(dados.open(QIODevice::WriteOnly));
    dados.write("um arquivo no lugar da pasta de dados");
    dados.close();
    QProcess programa;
    programa.setProcessEnvironment(Ambiente(pasta));
    programa.start(ProgramaComSonda());
    ASSERT_TRUE(programa.waitForStarted(10000));
    // The start-up writes the server's settings first, then tries the data
    // folder and opens its box, which waits for the answer.
    EsperaArquivo(pasta.filePath(QStringLiteral("Firebird.conf")));
    ASSERT_FALSE(EsperaJanelaAtiva(pasta, programa).isEmpty()) << programa.readAllStandardError().constData();
    ASSERT_EQ(programa.state(), QProcess::Running) << programa.readAllStandardError().constData();
    TerminaComSinal(programa, SIGTERM);
}

} // namespace

namespace {

// Qt's own buttons and context menus are in Portuguese once the program has
// installed Qt's translations.
TEST(Programa, QtsOwnTextsSpeakPortuguese)
{
    ASSERT_TRUE(CarregaTraducoesQt(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
}

} // namespace

namespace {

// After a termination signal the open dialogs close, and so does every box
// the window's closing opens (a screen refusing its record): the closing
// runs once and ends.
TEST(Programa, AfterASignalTheBoxesTheClosingOpensAreClosedToo)
{
    QWidget janela;
    janela.show();
    int fechamentos = 0;
    bool terminou = false;
    QDialog aberto(&janela);
    aberto.setModal(true);
    bool salvaguarda = false;
    EncerraAposSinal(&janela, [&] {
        ++fechamentos;
        QDialog recusa(&janela); // as a refusal box shown while a screen closes
        // Should the ticks leave it open, the test ends it rather than hang.
        QTimer::singleShot(3000, &recusa, [&] {
            salvaguarda = true;
            recusa.reject();
        });
        recusa.exec();
        terminou = true;
    });
    aberto.exec(); // closed by the first tick
    QElapsedTimer t;
    t.start();
    while (!terminou && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(terminou);
    EXPECT_FALSE(salvaguarda) << "the box the closing opened stayed open";
    EXPECT_EQ(fechamentos, 1);
}

} // namespace
