#pragma once
// The real-window harness: a real X server (Xvfb, 1366x768x24 unless a test
// asks for another size) with a real window manager (openbox), the program's
// own executable started on it in a temporary program folder, keys and
// clicks sent through the X server (XTest, by xdotool; a tool that fails
// fails the test), screenshots of the whole screen under
// build/screens/janela/<test>/, and what the program stored read back from
// the declaration file once the program let it go.
//
// The program answers where its widgets are and what they hold through its
// test socket (ZORV_SONDA): a click goes to a widget found by its object
// name, a tree's item by its text, a grid's cell by its row and column,
// wherever the window stands at the screen's size.
//
// Every wait is on the program's state (the active window's title, the
// widget with the focus, a field's content, a file, a finished process) with
// a generous time-out; a time-out fails the test with the screen's picture,
// the windows shown and the end of the program's log. A wait after keys
// asks the socket how many of the tests' mark keys (XF86Launch5) the
// program has handed to a widget, so that it covers every key typed before
// the mark.
//
// The X server (1366x768x24, or 1024x700 or 800x600 where a case asks for
// it, on the first free display number) runs with no auto-repeat: xdotool
// stalled between a key's press and release on a loaded machine would
// otherwise have the server type the key again. The harness gives the
// server a clerk's keyboard: the accented letters of Portuguese and the
// mark key get keys of their own, since xdotool would bind them only for
// the moment of the press, and a key the keeper sends again later would be
// read as no key. A key lost under load is the program's fault, never a
// flaky test (docs/subsystems.md, "Focus and keys"). The program started is
// the one built with the test socket (zorv2014-sonda), in a temporary
// program folder (ZORV_HOME) with HOME and the XDG folders beside it.
//
// ZORV_JANELA_DISPLAY=:0 runs the tests on that display instead of a new
// Xvfb (to watch them); ZORV_JANELA_ATRASO=<ms> slows the keys down (20 ms a
// key otherwise); ZORV_JANELA_FATOR=<n> multiplies every time-out.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMap>
#include <QRect>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <vector>

#include <signal.h>
#include <xcb/xcb.h>

#include "TestSupport.h"

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/fb/FbValue.h"

namespace janela {

inline int Fator()
{
    const int f = qEnvironmentVariableIntValue("ZORV_JANELA_FATOR");
    return f > 0 ? f : 1;
}

// A loaded two-core machine starts the program and opens its windows in a
// few seconds; a minute is far beyond any of them.
inline int Espera() { return 60000 * Fator(); }

inline int AtrasoTecla()
{
    bool ok = false;
    const int a = qEnvironmentVariableIntValue("ZORV_JANELA_ATRASO", &ok);
    return ok && a > 0 ? a : 20;
}

struct Saida {
    int codigo = -1;
    QString texto;
};

// Runs a tool to its end (a tool that hangs past `ms` is killed).
inline Saida Executa(const QString &programa, const QStringList &args, const QProcessEnvironment &ambiente,
                     int ms = 30000)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    Saida s;
    if (!p.waitForStarted(10000)) {
        s.texto = programa + QStringLiteral(": ") + p.errorString();
        return s;
    }
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(5000);
        s.texto = programa + QStringLiteral(" passou de ") + QString::number(ms) + QStringLiteral(" ms");
        return s;
    }
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.texto = QString::fromLocal8Bit(p.readAll());
    return s;
}

// The X server and its window manager, for one test.
// A clerk's keyboard types the accented letters of Portuguese and the test's
// mark key with keys of their own. The server's default map lacks them, and
// xdotool would bind each to a spare key code for the moment of its press
// only: a key the program reads late (held behind a box that has not got
// the keyboard yet) would then be read as no key at all.
inline QString TecladoDoBalcao(const QString &display)
{
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(qPrintable(display), nullptr),
                                                                   &xcb_disconnect);
    if (xcb_connection_has_error(x.get()))
        return QStringLiteral("sem conexão com ") + display;
    const xcb_setup_t *setup = xcb_get_setup(x.get());
    const int n = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapa(
        xcb_get_keyboard_mapping_reply(x.get(), xcb_get_keyboard_mapping(x.get(), setup->min_keycode, n), nullptr),
        &std::free);
    if (!mapa)
        return QStringLiteral("mapa de teclas ilegível");
    const int porTecla = mapa->keysyms_per_keycode;
    const xcb_keysym_t *simbolos = xcb_get_keyboard_mapping_keysyms(mapa.get());
    // Lower case, upper case: a key each, as xdotool presses Shift for the
    // second.
    const std::vector<std::pair<xcb_keysym_t, xcb_keysym_t>> faltam{
        {0x1008ff45, 0}, // XF86Launch5, the tests' mark
        {0xe7, 0xc7}, {0xe1, 0xc1}, {0xe9, 0xc9}, {0xed, 0xcd}, {0xf3, 0xd3}, {0xfa, 0xda}, {0xe2, 0xc2},
        {0xea, 0xca}, {0xf4, 0xd4}, {0xe3, 0xc3}, {0xf5, 0xd5}, {0xe0, 0xc0}, {0xfc, 0xdc}, {0xba, 0xaa}};
    size_t proxima = 0;
    for (int i = n - 1; i >= 0 && proxima < faltam.size(); --i) {
        if (std::any_of(simbolos + i * porTecla, simbolos + (i + 1) * porTecla, [](xcb_keysym_t s) { return s != 0; }))
            continue;
        std::vector<xcb_keysym_t> novos(porTecla, 0);
        novos[0] = faltam[proxima].first;
        if (porTecla > 1)
            novos[1] = faltam[proxima].second ? faltam[proxima].second : faltam[proxima].first;
        xcb_change_keyboard_mapping(x.get(), 1, static_cast<xcb_keycode_t>(setup->min_keycode + i),
                                    static_cast<uint8_t>(porTecla), novos.data());
        ++proxima;
    }
    // Done once the server has answered what follows it.
    free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
    return proxima == faltam.size() ? QString() : QStringLiteral("sem teclas livres no mapa do servidor");
}

class TelaX {
public:
    // `tamanho`: the screen's width x height in pixels.
    explicit TelaX(const QString &tamanho = QStringLiteral("1366x768"))
    {
        const QString visivel = qEnvironmentVariable("ZORV_JANELA_DISPLAY");
        if (!visivel.isEmpty()) {
            display_ = visivel;
        } else {
            // -displayfd: the server takes the first free number and says
            // which, so that the tests run beside any other server.
            // -r: no auto-repeat. xdotool presses and releases each key; on a
            // loaded machine it may stall between the two past the server's
            // repeat delay, and the server would type the key again as if a
            // finger held it ("//dev/..." for a path).
            xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
            xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), tamanho + QStringLiteral("x24"), QStringLiteral("-r"),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
            if (!xvfb_.waitForStarted(10000)) {
                erro_ = QStringLiteral("Xvfb não iniciou: ") + xvfb_.errorString() + QStringLiteral(" (pacote xvfb)");
                return;
            }
            QElapsedTimer t;
            t.start();
            QByteArray lido;
            while (!lido.contains('\n') && t.elapsed() < Espera() && xvfb_.state() == QProcess::Running) {
                xvfb_.waitForReadyRead(200);
                lido += xvfb_.readAllStandardOutput();
            }
            bool ok = false;
            const int numero = lido.trimmed().toInt(&ok);
            if (!ok) {
                erro_ = QStringLiteral("Xvfb não disse seu número de tela: ")
                        + QString::fromLocal8Bit(xvfb_.readAllStandardError());
                return;
            }
            display_ = QStringLiteral(":") + QString::number(numero);
            erro_ = TecladoDoBalcao(display_);
            if (!erro_.isEmpty())
                return;
        }
        ambiente_ = QProcessEnvironment::systemEnvironment();
        ambiente_.insert(QStringLiteral("DISPLAY"), display_);
        ambiente_.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // A home of its own: openbox reads its settings there.
        ambiente_.insert(QStringLiteral("HOME"), home_.path());
        ambiente_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
        if (!GerenciadorAtivo()) {
            wm_.setProcessEnvironment(ambiente_);
            wm_.setProcessChannelMode(QProcess::MergedChannels);
            wm_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            if (!wm_.waitForStarted(10000)) {
                erro_ = QStringLiteral("openbox não iniciou: ") + wm_.errorString() + QStringLiteral(" (pacote openbox)");
                return;
            }
            QElapsedTimer t;
            t.start();
            while (!GerenciadorAtivo() && t.elapsed() < Espera() && wm_.state() == QProcess::Running)
                QThread::msleep(50);
            if (!GerenciadorAtivo())
                erro_ = QStringLiteral("openbox não assumiu a tela ") + display_ + QStringLiteral(": ")
                        + QString::fromLocal8Bit(wm_.readAll());
        }
    }

    ~TelaX()
    {
        for (QProcess *p : {&wm_, &xvfb_}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Empty when the server and the window manager run.
    QString Erro() const { return erro_; }
    QString Display() const { return display_; }
    const QProcessEnvironment &Ambiente() const { return ambiente_; }

    Saida X(const QString &ferramenta, const QStringList &args, int ms = 30000) const
    {
        return Executa(ferramenta, args, ambiente_, ms);
    }

    // Stops the window manager (a loaded machine at its worst: it hands the
    // keyboard to no window until it runs again) or lets it run again; false
    // when the tests run on a window manager of their own display.
    bool ParaGerenciador(bool parado) const
    {
        return wm_.state() == QProcess::Running && ::kill(static_cast<pid_t>(wm_.processId()), parado ? SIGSTOP : SIGCONT) == 0;
    }

private:
    bool GerenciadorAtivo() const
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.insert(QStringLiteral("DISPLAY"), display_);
        const Saida s = Executa(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, a);
        return s.codigo == 0 && s.texto.contains(QStringLiteral("window id"));
    }

    QTemporaryDir home_;
    QProcess xvfb_;
    QProcess wm_;
    QString display_;
    QString erro_;
    QProcessEnvironment ambiente_;
};

// The program's own executable in a temporary program folder, its home and
// XDG folders in the same temporary folder.
class Programa {
public:
    explicit Programa(const TelaX &tela) : tela_(tela)
    {
        for (const char *d : {"programa", "home/.config", "home/.local/share", "home/.cache", "run"})
            QDir().mkpath(pasta_.filePath(QString::fromLatin1(d)));
        QFile::setPermissions(pasta_.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    ~Programa()
    {
        if (processo_.state() != QProcess::NotRunning) {
            Para(false); // a program left stopped ends too
            processo_.terminate();
            if (!processo_.waitForFinished(20000)) {
                processo_.kill();
                processo_.waitForFinished(5000);
            }
        }
    }

    // The program with its test socket (tests/support).
    static QString Executavel() { return QDir::cleanPath(testsupport::programaComSonda()); }

    bool Inicia()
    {
        if (processo_.state() != QProcess::NotRunning)
            return false;
        QProcessEnvironment a = tela_.Ambiente();
        // The program gets the X server, never the tests' offscreen platform.
        a.remove(QStringLiteral("QT_QPA_PLATFORM"));
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        a.insert(QStringLiteral("ZORV_HOME"), Pasta());
        a.insert(QStringLiteral("HOME"), pasta_.filePath(QStringLiteral("home")));
        a.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta_.filePath(QStringLiteral("home/.config")));
        a.insert(QStringLiteral("XDG_DATA_HOME"), pasta_.filePath(QStringLiteral("home/.local/share")));
        a.insert(QStringLiteral("XDG_CACHE_HOME"), pasta_.filePath(QStringLiteral("home/.cache")));
        a.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta_.filePath(QStringLiteral("run")));
        // No print server: the PDF printer is the current one, whatever
        // queues the machine has, and it asks for the file's name.
        a.insert(QStringLiteral("CUPS_SERVER"), pasta_.filePath(QStringLiteral("run/sem-cups")));
        a.insert(QStringLiteral("ZORV_SONDA"), Sonda());
        for (auto it = extras_.cbegin(); it != extras_.cend(); ++it)
            a.insert(it.key(), it.value());
        processo_.setProcessEnvironment(a);
        processo_.setProcessChannelMode(QProcess::MergedChannels);
        processo_.setStandardOutputFile(Log(), QIODevice::Append);
        processo_.start(Executavel(), {});
        return processo_.waitForStarted(Espera());
    }

    // A variable of the program's environment (a scale factor, say), from
    // its next start on.
    void Define(const QString &nome, const QString &valor) { extras_.insert(nome, valor); }

    bool Rodando() const { return processo_.state() == QProcess::Running; }
    // Stops the program (busy on a loaded machine: it handles nothing, its
    // windows stay as they are) or lets it run again.
    bool Para(bool parado) const
    {
        return Rodando() && ::kill(static_cast<pid_t>(processo_.processId()), parado ? SIGSTOP : SIGCONT) == 0;
    }
    // A signal to the program (SIGTERM: the end of the session, a kill).
    bool Sinal(int sinal) const { return Rodando() && ::kill(static_cast<pid_t>(processo_.processId()), sinal) == 0; }
    bool EsperaFim(int ms) { return processo_.state() == QProcess::NotRunning || processo_.waitForFinished(ms); }
    int Codigo() const { return processo_.exitStatus() == QProcess::NormalExit ? processo_.exitCode() : -1; }
    // How the ended program ended: its exit code, or the signal that ended it.
    QString Termino() const
    {
        if (processo_.exitStatus() == QProcess::NormalExit)
            return QStringLiteral("saiu com o código ") + QString::number(processo_.exitCode());
        // On Unix a process ended by a signal leaves the signal's number as its code.
        return QStringLiteral("caiu (sinal ") + QString::number(processo_.exitCode()) + u')';
    }

    // The program folder (ZORV_HOME).
    QString Pasta() const { return pasta_.filePath(QStringLiteral("programa")); }
    QString Home() const { return pasta_.filePath(QStringLiteral("home")); }
    QString Arquivo(const QString &nome) const { return Pasta() + u'/' + nome; }
    QString Log() const { return pasta_.filePath(QStringLiteral("programa.log")); }
    // The socket through which the program answers the tests.
    QString Sonda() const { return pasta_.filePath(QStringLiteral("run/sonda")); }
    // The file of a declaration: its CNPJ or CPF digits and its year.
    QString Declaracao(const QString &numero, int ano) const
    {
        return Arquivo(QStringLiteral("DADOS/ZORV2014") + numero + QString::number(ano) + QStringLiteral(".FDB"));
    }
    QString FimDoLog(int linhas = 25) const
    {
        QFile f(Log());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        QStringList l = QString::fromLocal8Bit(f.readAll()).split(u'\n');
        return l.mid(std::max<qsizetype>(0, l.size() - linhas)).join(u'\n');
    }

private:
    const TelaX &tela_;
    QTemporaryDir pasta_;
    QProcess processo_;
    QMap<QString, QString> extras_;
};

// The stand-ins of the transmission, signature and payment-form libraries
// the build puts beside the program.
inline QString Plugins()
{
    return QFileInfo(Programa::Executavel()).absolutePath() + QStringLiteral("/plugins");
}

// Drives the program through the X server and waits on what it shows.
class Condutor {
public:
    Condutor(const TelaX &tela, Programa &programa) : tela_(tela), programa_(programa)
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        QString nome = info ? QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name())
                            : QStringLiteral("janela");
        // ZORV_FOTOS: a folder of its own for runs of one test side by side
        // (the real-X monkey's lanes), which would clear each other's.
        const QString pasta = qEnvironmentVariable("ZORV_FOTOS");
        fotos_ = (pasta.isEmpty() ? testsupport::buildDir() + QStringLiteral("/screens/janela") : pasta) + u'/' + nome;
        QDir(fotos_).removeRecursively();
        QDir().mkpath(fotos_);
    }

    // The whole screen as a clerk sees it, numbered in the order taken.
    QString Foto(const QString &nome)
    {
        const QString arquivo =
            QStringLiteral("%1/%2-%3.png").arg(fotos_).arg(++fotos, 2, 10, QLatin1Char('0')).arg(nome);
        tela_.X(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), arquivo});
        return arquivo;
    }

    // A failure's message: what was awaited, the screen's picture, the windows
    // shown and the end of the program's log.
    ::testing::AssertionResult Falha(const QString &oque)
    {
        const QString foto = Foto(QStringLiteral("falha"));
        return ::testing::AssertionFailure()
               << oque.toStdString() << "\n  tela: " << foto.toStdString() << "\n  janela ativa: \""
               << JanelaAtiva().toStdString() << "\"\n  foco: \"" << Pergunta(QStringLiteral("foco")).toStdString()
               << "\"\n  janelas visíveis: " << Janelas().join(QStringLiteral(" | ")).toStdString() << "\n  programa "
               << (programa_.Rodando() ? "rodando" : "terminado") << ", fim do log:\n"
               << programa_.FimDoLog().toStdString();
    }

    QString JanelaAtiva() const
    {
        const Saida s = tela_.X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
        return s.codigo == 0 ? s.texto.trimmed() : QString();
    }

    QStringList Janelas() const
    {
        const Saida s = tela_.X(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--name"), QStringLiteral("."),
                                                            QStringLiteral("getwindowname"), QStringLiteral("%@")});
        return s.texto.split(u'\n', Qt::SkipEmptyParts);
    }

    // One question to the program's test socket, its one-line answer ("-"
    // when there is nothing of the kind); empty when the program does not
    // answer (not started yet, or gone).
    QString Pergunta(const QString &pergunta) const
    {
        QLocalSocket sonda;
        sonda.connectToServer(programa_.Sonda());
        if (!sonda.waitForConnected(5000 * Fator()))
            return QString();
        sonda.write(pergunta.toUtf8() + '\n');
        QElapsedTimer t;
        t.start();
        while (!sonda.canReadLine() && t.elapsed() < 10000 * Fator())
            if (!sonda.waitForReadyRead(1000) && sonda.state() != QLocalSocket::ConnectedState)
                return QString();
        return QString::fromUtf8(sonda.readLine()).chopped(1);
    }

    // A rectangle on the screen the program answered ("x y w h"); empty for
    // "-" or no answer.
    static QRect Retangulo(const QString &resposta)
    {
        const QStringList n = resposta.split(u' ');
        if (n.size() != 4)
            return QRect();
        return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    }

    // Waits until `pronto` holds; `oque` names what was awaited in the failure.
    ::testing::AssertionResult Ate(const QString &oque, const std::function<bool()> &pronto, int ms = 0)
    {
        QElapsedTimer t;
        t.start();
        const int limite = ms > 0 ? ms * Fator() : Espera();
        while (t.elapsed() < limite) {
            if (pronto())
                return ::testing::AssertionSuccess();
            if (!programa_.Rodando())
                break;
            QThread::msleep(50);
        }
        return Falha(oque + QStringLiteral(" (") + QString::number(t.elapsed()) + QStringLiteral(" ms)"));
    }

    // Waits until the active window's title matches `titulo` (a regular
    // expression anchored at both ends): the window is shown and takes keys.
    ::testing::AssertionResult EsperaJanela(const QString &titulo, int ms = 0)
    {
        const QRegularExpression re(QRegularExpression::anchoredPattern(titulo));
        return Ate(QStringLiteral("a janela \"") + titulo + QStringLiteral("\" não ficou ativa"),
                   [&] { return re.match(JanelaAtiva()).hasMatch(); }, ms);
    }

    // Waits until no visible window has a title matching `titulo`.
    ::testing::AssertionResult EsperaSumir(const QString &titulo)
    {
        const QRegularExpression re(QRegularExpression::anchoredPattern(titulo));
        return Ate(QStringLiteral("a janela \"") + titulo + QStringLiteral("\" não fechou"), [&] {
            const QStringList janelas = Janelas();
            return std::none_of(janelas.begin(), janelas.end(), [&](const QString &j) { return re.match(j).hasMatch(); });
        });
    }

    // Waits until the widget named `nome` has the focus: the page or the
    // window that holds it is shown and takes the next keys there.
    ::testing::AssertionResult EsperaFoco(const QString &nome)
    {
        return Ate(QStringLiteral("o foco não chegou a ") + nome,
                   [&] { return Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0) == nome; });
    }

    // Waits until the visible widget named `nome` is enabled: a question
    // that replaces stored data shows its answers greyed for its first
    // second, and the clerk answers once they are not.
    ::testing::AssertionResult EsperaHabilitado(const QString &nome)
    {
        return Ate(nome + QStringLiteral(" não ficou habilitado"),
                   [&] { return Pergunta(QStringLiteral("habilitado ") + nome) == QLatin1String("1"); });
    }

    // Waits until the visible widget named `nome` shows a text matching
    // `texto` (anchored at both ends): what was typed there has landed.
    ::testing::AssertionResult EsperaTexto(const QString &nome, const QString &texto)
    {
        const QRegularExpression re(QRegularExpression::anchoredPattern(texto));
        QString visto;
        auto r = Ate(QStringLiteral("o campo ") + nome + QStringLiteral(" não mostrou \"") + texto + u'"', [&] {
            visto = Pergunta(QStringLiteral("texto ") + nome);
            return re.match(visto).hasMatch();
        });
        return r ? r : r << "\n  mostrava: \"" << visto.toStdString() << '"';
    }

    // The window manager stopped while it lives (see TelaX::ParaGerenciador).
    class GerenciadorParado {
    public:
        explicit GerenciadorParado(const Condutor &c) : tela_(c.tela_), parado_(tela_.ParaGerenciador(true)) {}
        ~GerenciadorParado()
        {
            if (parado_)
                tela_.ParaGerenciador(false);
        }
        GerenciadorParado(const GerenciadorParado &) = delete;
        GerenciadorParado &operator=(const GerenciadorParado &) = delete;
        bool Parado() const { return parado_; }

    private:
        const TelaX &tela_;
        bool parado_;
    };

    // Waits until the program has handled every key typed so far, the
    // deferred steps they started included: a mark typed after them reaches
    // a widget (the program hands keys on in order). Before a click, as a
    // clerk looks up from the keyboard before taking the mouse.
    ::testing::AssertionResult EsperaTeclas()
    {
        const int antes = Pergunta(QStringLiteral("marcas")).toInt();
        Tecla(QStringLiteral("XF86Launch5"));
        return Ate(QStringLiteral("as teclas digitadas não chegaram ao programa"),
                   [&] { return Pergunta(QStringLiteral("marcas")).toInt() > antes; });
    }

    // Waits until the widget named `nome` is shown.
    ::testing::AssertionResult EsperaVisivel(const QString &nome)
    {
        return Ate(QStringLiteral(" não apareceu").prepend(nome),
                   [&] { return !Retangulo(Pergunta(QStringLiteral("onde ") + nome)).isEmpty(); });
    }

    ::testing::AssertionResult EsperaArquivo(const QString &arquivo)
    {
        return Ate(QStringLiteral("o arquivo ") + arquivo + QStringLiteral(" não foi gravado"),
                   [&] { return QFileInfo(arquivo).size() > 0; });
    }

    ::testing::AssertionResult EsperaFim()
    {
        if (programa_.EsperaFim(Espera()))
            return ::testing::AssertionSuccess();
        return Falha(QStringLiteral("o programa não terminou"));
    }

    // Keys by their X names ("Tab", "alt+b", "Return"), 20 ms apart.
    void Teclas(const QStringList &teclas, int atraso = -1)
    {
        Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                            QString::number(atraso >= 0 ? atraso : AtrasoTecla())}
                + teclas);
    }
    void Tecla(const QString &tecla) { Teclas({tecla}); }

    // Text typed key by key, 20 ms apart.
    void Digita(const QString &texto)
    {
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(AtrasoTecla()), QStringLiteral("--"), texto});
    }

    // An amount of a month grid or an amount edit: the cursor moves on by
    // itself once the cents are typed, else Tab moves it.
    void Valor(const QString &valor)
    {
        Digita(valor);
        static const QRegularExpression centavos(QStringLiteral(",\\d\\d$"));
        if (!centavos.match(valor).hasMatch())
            Tecla(QStringLiteral("Tab"));
    }

    // A click in the middle of what `pergunta` locates ("onde btnOk", "item
    // tArvore Titular/Dependente", "celula DBGrDeclaracao 0 0"), once the
    // program shows it; `dx` from its left edge instead of its middle;
    // `depois`, keys typed at once after the click, by the same xdotool.
    ::testing::AssertionResult Clica(const QString &pergunta, int dx = -1, const QStringList &depois = {})
    {
        // A window placed again once the window manager tells its frame
        // moves under the pointer: the click waits until every window
        // stays put.
        QRect r;
        auto achou = Ate(pergunta + QStringLiteral(": não está na tela"), [&] {
            if (Pergunta(QStringLiteral("assentadas")) != QLatin1String("1"))
                return false;
            r = Retangulo(Pergunta(pergunta));
            return !r.isEmpty();
        });
        if (!achou)
            return achou;
        const QPoint p(dx >= 0 ? r.left() + dx : r.center().x(), r.center().y());
        QStringList args = Aponta(p) << QStringLiteral("click") << QStringLiteral("1");
        if (!depois.isEmpty())
            args << QStringLiteral("key") << QStringLiteral("--delay") << QString::number(AtrasoTecla()) << depois;
        return Xdotool(args);
    }
    ::testing::AssertionResult ClicaEm(const QString &nome, const QStringList &depois = {})
    {
        return Clica(QStringLiteral("onde ") + nome, -1, depois);
    }
    ::testing::AssertionResult ClicaItem(const QString &vista, const QString &caminho)
    {
        const QString pergunta = QStringLiteral("item ") + vista + u' ' + caminho;
        // An item out of sight in a shown view (the tree on the smallest
        // screen, its labels on two lines, scrolls) is brought there.
        const QRect area = Retangulo(Pergunta(QStringLiteral("onde ") + vista));
        if (!area.isEmpty()) {
            const auto r = RolaAte(pergunta, area.center());
            if (!r)
                return r;
        }
        return Clica(pergunta);
    }

    // What `pergunta` locates, out of sight in a view that scrolls, brought
    // there as a clerk brings it, with the wheel at `ponto`: down, then back
    // up. Fails only when xdotool does; the caller looks where it is.
    ::testing::AssertionResult RolaAte(const QString &pergunta, const QPoint &ponto)
    {
        for (int volta = 0; volta < 40 && Retangulo(Pergunta(pergunta)).isEmpty(); ++volta) {
            const auto r = Xdotool((volta == 0 ? Aponta(ponto) : QStringList())
                                   << QStringLiteral("click") << (volta < 20 ? QStringLiteral("5") : QStringLiteral("4")));
            if (!r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }

    // The title of the window the X server gives the keys to.
    QString JanelaDoTeclado() const
    {
        const Saida s = tela_.X(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
        return s.codigo == 0 ? s.texto.trimmed() : QString();
    }

    // Gives the keyboard to the visible window whose title matches `titulo`
    // straight through the X server, as a window manager does.
    ::testing::AssertionResult DaTeclado(const QString &titulo)
    {
        return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titulo,
                        QStringLiteral("windowfocus"), QStringLiteral("--sync")});
    }

    int fotos = 0;

private:
    // xdotool's words that put the pointer at `p`. Its --sync waits for the
    // pointer to move, 15 s in vain when it is already there (the same tree
    // node clicked again): then it is left out.
    QStringList Aponta(const QPoint &p) const
    {
        const QString ponteiro =
            tela_.X(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}).texto;
        const bool la = ponteiro.contains(QStringLiteral("X=%1\n").arg(p.x())) && ponteiro.contains(QStringLiteral("Y=%1\n").arg(p.y()));
        QStringList args{QStringLiteral("mousemove")};
        if (!la)
            args << QStringLiteral("--sync");
        return args << QString::number(p.x()) << QString::number(p.y());
    }

    // xdotool with `args`; its failure fails the test.
    ::testing::AssertionResult Xdotool(const QStringList &args)
    {
        const Saida s = tela_.X(QStringLiteral("xdotool"), args);
        if (s.codigo == 0)
            return ::testing::AssertionSuccess();
        auto falha = ::testing::AssertionFailure()
                     << "xdotool " << args.join(u' ').toStdString() << " falhou (" << s.codigo << "): " << s.texto.toStdString();
        ADD_FAILURE() << falha.message();
        return falha;
    }

    const TelaX &tela_;
    Programa &programa_;
    QString fotos_;
};

// The rows a query returns from a database file the program has let go: each
// row its fields as text (numbers with '.', dates as ISO text).
inline std::vector<QStringList> Linhas(const QString &arquivo, const QString &sql)
{
    std::vector<QStringList> linhas;
    fb::Database banco(arquivo);
    banco.connect();
    {
        fb::WholeOperation operacao(&banco);
        fb::Transaction &t = operacao.transaction();
        fb::Statement q(&banco, &t);
        q.setRawSql(sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList l;
            for (int i = 0; i < q.fieldCount(); ++i)
                l << (q.field(i).isNull() ? QString() : q.field(i).asString());
            linhas.push_back(l);
        }
        operacao.commit();
    }
    banco.disconnect();
    return linhas;
}

// The same rows, each its fields joined by '|', to be held against a list.
inline std::vector<std::string> LinhasUnidas(const QString &arquivo, const QString &sql)
{
    std::vector<std::string> unidas;
    for (const QStringList &l : Linhas(arquivo, sql))
        unidas.push_back(l.join(u'|').toStdString());
    return unidas;
}

// An amount as the screens show it ("1.234,56") as the database returns it
// ("1234.5600").
inline QString Banco(const QString &tela)
{
    QString s = tela;
    s.remove(u'.');
    s.replace(u',', u'.');
    if (!s.contains(u'.'))
        s += QStringLiteral(".00");
    return s + QStringLiteral("00");
}

// An amount as the database returns it ("200840.0000") as the screens and
// the reports show it ("200.840,00").
inline QString Tela(const QString &banco)
{
    const qsizetype ponto = banco.indexOf(u'.');
    QString inteiro = ponto < 0 ? banco : banco.left(ponto);
    const QString centavos = ponto < 0 ? QStringLiteral("00") : banco.mid(ponto + 1, 2);
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, u'.');
    return inteiro + u',' + centavos;
}

// Every processor busy while it lives (stress-ng, one worker a core): the
// keys typed at once must land on a machine that does other work too.
class Carga {
public:
    Carga()
    {
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.setStandardOutputFile(QProcess::nullDevice());
        processo_.start(QStringLiteral("stress-ng"), {QStringLiteral("--cpu"), QString::number(QThread::idealThreadCount()),
                                                      QStringLiteral("--timeout"), QStringLiteral("900s"), QStringLiteral("--quiet")});
        iniciou_ = processo_.waitForStarted(10000);
    }
    ~Carga()
    {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.terminate();
            if (!processo_.waitForFinished(10000))
                processo_.kill();
            processo_.waitForFinished(5000);
        }
    }
    bool Iniciou() const { return iniciou_; }

private:
    QProcess processo_;
    bool iniciou_ = false;
};

// The text of a PDF file, its layout kept (pdftotext).
inline QString TextoPdf(const QString &arquivo)
{
    return Executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")},
                   QProcessEnvironment::systemEnvironment())
        .texto;
}

} // namespace janela

// Starts the X server, the window manager and the program: `tela`,
// `programa` and `c` (the driver) in the test's scope.
#define JANELA_INICIA() JANELA_INICIA_EM(QStringLiteral("1366x768"))
#define JANELA_INICIA_EM(tamanho)                                                                                      \
    janela::TelaX tela(tamanho);                                                                                       \
    ASSERT_TRUE(tela.Erro().isEmpty()) << tela.Erro().toStdString();                                                   \
    janela::Programa programa(tela);                                                                                   \
    janela::Condutor c(tela, programa);                                                                                \
    ASSERT_TRUE(programa.Inicia()) << janela::Programa::Executavel().toStdString()
