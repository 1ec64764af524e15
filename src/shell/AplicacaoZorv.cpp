#include "shell/AplicacaoZorv.h"
#include "platform/ui/TrabalhoProprio.h"

#include "platform/ui/gui/Acelerador.h"
#include "platform/ui/gui/EntregaTeclado.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/ui/gui/OrdemTeclas.h"
#include "platform/ui/gui/TrabalhoComJanela.h"

#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <csignal>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

#include "database/IBColecao.h"
#include "platform/fb/FbDatabase.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Encerramento.h"
#include "platform/os/SingleInstance.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/MessageService.h"
#include "ui/Centraliza.h"
#include "ui/Excecoes.h"
#include "shell/FPrincipal.h"
#include "ui/geral.h"

TAplicacaoZorv::TAplicacaoZorv(int &argc, char **argv) : QApplication(argc, argv) {}

namespace {

// The write end of the self-pipe: a signal handler may only write a byte; the
// event loop reads it and ends the program the normal way.
int gSinalPipe[2] = {-1, -1};
// Set once the event loop handled a signal: the ticks start only once.
bool gEncerrado = false;

void AoSinal(int sinal)
{
    // Noted by the handler itself, so that the start-up, which runs outside
    // the event loop, sees the signal at its next step.
    Encerramento::Pede();
    const char c = char(sinal);
    [[maybe_unused]] const ssize_t n = ::write(gSinalPipe[1], &c, 1);
}

// SIGTERM, SIGINT and SIGHUP close the window as the user would (without
// the exit question): pending edits stored, connections closed, exit code 0.
// The handlers go in before the first connection: the engine then chains to
// them and, told to leave signals to the program, closes nothing itself.
bool PreparaSinais()
{
    if (::pipe2(gSinalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    fb::Database::leaveSignalsToTheProgram();
    struct sigaction acao = {};
    acao.sa_handler = AoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigset_t sinais;
    sigemptyset(&sinais);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sinal, &acao, nullptr);
        sigaddset(&sinais, sinal);
    }
    // Whoever started the program may have left these signals blocked (a
    // launcher that takes them through a descriptor blocks them in its
    // children too): blocked, they would never reach the handlers, and a
    // machine shutting down would kill the program at the end of its grace
    // period with the clerk's work unsaved. One sent before now is handled here.
    ::pthread_sigmask(SIG_UNBLOCK, &sinais, nullptr);
    return true;
}

// What a signal does: during the start-up it is only noted (the start-up
// ends at its next step); afterwards the window closes.
std::unique_ptr<QSocketNotifier> InstalaSinais(TZorv2014 &janela, bool iniciando)
{
    if (gSinalPipe[0] < 0)
        return nullptr;
    auto notificador = std::make_unique<QSocketNotifier>(gSinalPipe[0], QSocketNotifier::Read);
    QSocketNotifier *dono = notificador.get();
    QObject::connect(notificador.get(), &QSocketNotifier::activated, &janela, [&janela, iniciando, dono] {
        char c;
        while (::read(gSinalPipe[0], &c, 1) > 0) {
        }
        const bool primeiro = !gEncerrado;
        gEncerrado = true;
        if (iniciando) {
            // A box of the start-up waiting for an answer ("Não foi possível
            // gravar na pasta ...") would hold the start-up, and the end,
            // for good: each tick closes the box open then, so that the
            // start-up reaches its next step and ends there. The ticks stop
            // with the start-up (the notifier owns them).
            if (primeiro) {
                auto *passo = new QTimer(dono);
                QObject::connect(passo, &QTimer::timeout, dono, [&janela] {
                    QWidget *modal = QApplication::activeModalWidget();
                    if (!modal || modal == &janela)
                        return;
                    if (auto *dialogo = qobject_cast<QDialog *>(modal))
                        dialogo->reject();
                    else
                        modal->close();
                });
                passo->start(20);
            }
            return;
        }
        EncerraAposSinal(&janela, [&janela] { janela.Encerra(); });
    });
    return notificador;
}

} // namespace

void EncerraAposSinal(QWidget *janela, std::function<void()> encerra)
{
    // Each tick closes the innermost modal dialog (whose loop then ends);
    // once only the main loop is left, the window closes and the loop ends.
    // The ticks go on while the window closes, so that a box its closing
    // opens (a screen refusing its record) is closed too.
    auto *passo = new QTimer(janela);
    auto encerrando = std::make_shared<bool>(false);
    QObject::connect(passo, &QTimer::timeout, janela, [janela, passo, encerra, encerrando] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != janela) {
            if (auto *dialogo = qobject_cast<QDialog *>(modal))
                dialogo->reject();
            else
                modal->close();
            return;
        }
        // The window closes outside the program's own work: closed from
        // inside it (a delivery file's writing that stops, its wizard gone
        // already), it would close the declaration under the work.
        if (*encerrando || TrabalhoProprio::EmCurso())
            return;
        *encerrando = true;
        // Outside this tick: a timer is not called again while its own call
        // runs, and the boxes of the closing need the next ticks.
        QTimer::singleShot(0, janela, [passo, encerra, encerrando] {
            if (TrabalhoProprio::EmCurso()) {
                *encerrando = false; // the next tick, once the work is over
                return;
            }
            encerra();
            passo->stop();
            passo->deleteLater();
            QApplication::exit(0);
        });
    });
    passo->start(20);
}

bool TAplicacaoZorv::notify(QObject *receptor, QEvent *evento)
{
    bool resultado = false;
    Protegido([&] { resultado = QApplication::notify(receptor, evento); });
    return resultado;
}

bool CarregaTraducoesQt(QCoreApplication &aplicacao)
{
    // Qt's own dialogs, buttons and context menus speak the program's
    // language; the installed Qt translations hold them.
    auto *traducao = new QTranslator(&aplicacao);
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

bool AssumePastaDoPrograma(SingleInstance &instancia, const QString &pasta)
{
    if (instancia.tryRun())
        return true;
    // Ended at once, the second start looked like nothing happened: the clerk
    // is told why, and the running window comes to the front once the box is
    // answered (before, it would come up under the box). A termination
    // signal closes the box, and the program ends as it would after it.
    if (Encerramento::Pedido())
        return false;
    std::unique_ptr<QSocketNotifier> sinais;
    if (gSinalPipe[0] >= 0) {
        sinais = std::make_unique<QSocketNotifier>(gSinalPipe[0], QSocketNotifier::Read);
        QSocketNotifier *dono = sinais.get();
        QObject::connect(dono, &QSocketNotifier::activated, dono, [dono] {
            char c;
            while (::read(gSinalPipe[0], &c, 1) > 0) {
            }
            // Each tick closes the box, whether or not it is up yet.
            auto *passo = new QTimer(dono);
            QObject::connect(passo, &QTimer::timeout, dono, [] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    if (auto *dialogo = qobject_cast<QDialog *>(modal))
                        dialogo->reject();
                    else
                        modal->close();
                }
            });
            passo->start(20);
        });
    }
    // The box answers the clerk's start: on top of the running program's
    // windows, with the keyboard, however recently the clerk typed there.
    struct PeloUsuario : QObject {
        bool eventFilter(QObject *objeto, QEvent *evento) override
        {
            if (!feito && evento->type() == QEvent::Expose && objeto->isWindowType()) {
                feito = true;
                EntregaTeclado::AtivaPeloUsuario(static_cast<QWindow *>(objeto));
            }
            return false;
        }
        bool feito = false;
    } peloUsuario;
    qApp->installEventFilter(&peloUsuario);
    MessageService::instance().show(QStringLiteral("O Zorv 2014 já está em execução para a pasta do programa\n") + pasta
                                        + QStringLiteral(".\n\nUse a janela que já está aberta; ela será trazida para a "
                                                         "frente."),
                                    QStringLiteral("Zorv 2014"), MessageService::IconInformation);
    sinais.reset();
    if (!Encerramento::Pedido())
        instancia.activateRunning();
    return false;
}

void TrazParaFrente(QWidget &janela)
{
    // Early in the start-up the window is not up yet: the start-up shows it.
    // The box or dialog open over it takes the keys: the window is only
    // raised under it, never activated itself, so that the keyboard goes
    // from the field with the cursor to no other widget and back (nothing
    // the clerk did leaves that field: no check of it runs). A box without
    // the window as its owner (one of the start-up's) was minimized on its
    // own and stays so when the window comes back: the clerk would face a
    // window that takes no key.
    QWidget *modal = QApplication::activeModalWidget();
    const bool comModal = modal && modal != &janela;
    if (janela.isVisible()) {
        janela.setWindowState((janela.windowState() & ~Qt::WindowMinimized) | (comModal ? Qt::WindowNoState : Qt::WindowActive));
        janela.raise();
        if (!comModal)
            janela.activateWindow();
    }
    if (comModal) {
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
        modal->raise();
        modal->activateWindow();
    }
}

int ExecutaPrograma(TAplicacaoZorv &aplicacao)
{
    // The handlers go in before the program answers a second start: once it
    // answers, it counts as running, and a signal must close it the normal
    // way, never by the default action in the middle of its start-up.
    PreparaSinais();
    // One running program per program folder: a second start says so, brings
    // the running window to the front and ends.
    const QString pasta = AppPaths::programDir();
    SingleInstance instancia(QStringLiteral("Zorv 2014|") + pasta);
    if (!AssumePastaDoPrograma(instancia, pasta))
        return 0;
    // A signal this early ends the program before it builds its window or
    // touches a file.
    if (Encerramento::Pedido())
        return 0;
    TrabalhoProprio::Processa();
    QApplication::setApplicationName(QStringLiteral("Zorv 2014"));
    CarregaTraducoesQt(aplicacao);
    // The application's event filters that live as long as the program, in
    // the order of their install: Qt asks the last installed first. The
    // whole chain, with the windows' own that come later (and so are asked
    // before these), is the list in docs/subsystems.md, "Focus and keys";
    // a filter added or moved changes that list.
    InstalaCentralizacaoJanelas(); // 12: windows open inside the screen
    Acelerador::Instala();         // 11: a button's accelerator clicks at once
    EntregaTeclado::Instala();     // 10: a window going hands the keyboard on
    FocusGuard::instance();        // 9 and 8: a field's exit check; a field left shows its start
    OrdemTeclas::Inicia();         // 7: the key keeper
    TrabalhoComJanela::Instala();  // 6: the work's window and its keys
    FormatSettings::global().forceProgramValues();
    TDmGeral::Instancia();

    TZorv2014 janela;
    QObject::connect(&instancia, &SingleInstance::activationRequested, &janela, [&janela] {
        TrazParaFrente(janela);
    });
    janela.setEnabled(false);
    auto sinaisInicio = InstalaSinais(janela, true);
    bool iniciou = false;
    Protegido([&] { iniciou = janela.FormCreate(); });
    sinaisInicio.reset();
    if (Encerramento::Pedido()) {
        Protegido([&janela] { janela.FecharColecoes(); });
        return 0;
    }
    if (!iniciou || InicioRecusado)
        return 1;
    // Keys typed while the window comes up wait for it, enabled.
    TrabalhoProprio::Processa();
    janela.setEnabled(true);
    const auto sinais = InstalaSinais(janela, false);
    // The end of the session is answered the same way.
    QObject::connect(&aplicacao, &QGuiApplication::commitDataRequest, &janela, [&janela](QSessionManager &) {
        Encerramento::Pede();
        janela.Encerra();
    }, Qt::DirectConnection);
    janela.MostraComoDeixada();
    QTimer::singleShot(0, &janela, [&janela] {
        if (!FalhaBancoComum)
            janela.AbrirDialogoInicial();
    });
    return aplicacao.exec();
}
