#pragma once
// The real-window harness: a real X server (Xvfb, 1366x768x24) with a real
// window manager (openbox), the program's own executable started on it in a
// temporary program folder, keys and clicks sent through the X server (XTest,
// by xdotool), screenshots of the whole screen under
// build/screens/janela/<test>/, and what the program stored read back from
// the declaration file once the program let it go.
//
// Every wait is on the program's state (the active window's title, a file, a
// finished process) with a generous time-out; a time-out fails the test with
// the screen's picture, the windows shown and the end of the program's log.
//
// ZORV_JANELA_DISPLAY=:0 runs the tests on that display instead of a new
// Xvfb (to watch them); ZORV_JANELA_ATRASO=<ms> slows the keys down (20 ms a
// key otherwise); ZORV_JANELA_FATOR=<n> multiplies every time-out.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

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
class TelaX {
public:
    TelaX()
    {
        const QString visivel = qEnvironmentVariable("ZORV_JANELA_DISPLAY");
        if (!visivel.isEmpty()) {
            display_ = visivel;
        } else {
            // -displayfd: the server takes the first free number and says
            // which, so that the tests run beside any other server.
            xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
            xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp"), QStringLiteral("-noreset")});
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
            processo_.terminate();
            if (!processo_.waitForFinished(20000)) {
                processo_.kill();
                processo_.waitForFinished(5000);
            }
        }
    }

    static QString Executavel()
    {
        QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
        if (build.isEmpty())
            build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
        return QDir::cleanPath(build + QStringLiteral("/bin/zorv2014"));
    }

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
        processo_.setProcessEnvironment(a);
        processo_.setProcessChannelMode(QProcess::MergedChannels);
        processo_.setStandardOutputFile(Log(), QIODevice::Append);
        processo_.start(Executavel(), {});
        return processo_.waitForStarted(Espera());
    }

    bool Rodando() const { return processo_.state() == QProcess::Running; }
    bool EsperaFim(int ms) { return processo_.state() == QProcess::NotRunning || processo_.waitForFinished(ms); }
    int Codigo() const { return processo_.exitStatus() == QProcess::NormalExit ? processo_.exitCode() : -1; }

    // The program folder (ZORV_HOME).
    QString Pasta() const { return pasta_.filePath(QStringLiteral("programa")); }
    QString Home() const { return pasta_.filePath(QStringLiteral("home")); }
    QString Arquivo(const QString &nome) const { return Pasta() + u'/' + nome; }
    QString Log() const { return pasta_.filePath(QStringLiteral("programa.log")); }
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
        fotos_ = testsupport::buildDir() + QStringLiteral("/screens/janela/") + nome;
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
               << JanelaAtiva().toStdString() << "\"\n  janelas visíveis: " << Janelas().join(QStringLiteral(" | ")).toStdString()
               << "\n  programa " << (programa_.Rodando() ? "rodando" : "terminado") << ", fim do log:\n"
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

    // Waits until the active window's title matches `titulo` (a regular
    // expression anchored at both ends): the window is shown and takes keys.
    ::testing::AssertionResult EsperaJanela(const QString &titulo, int ms = 0)
    {
        const QRegularExpression re(QRegularExpression::anchoredPattern(titulo));
        QElapsedTimer t;
        t.start();
        const int limite = ms > 0 ? ms * Fator() : Espera();
        while (t.elapsed() < limite) {
            if (re.match(JanelaAtiva()).hasMatch())
                return ::testing::AssertionSuccess();
            if (!programa_.Rodando())
                break;
            QThread::msleep(50);
        }
        return Falha(QStringLiteral("a janela \"") + titulo + QStringLiteral("\" não ficou ativa em ")
                     + QString::number(t.elapsed()) + QStringLiteral(" ms"));
    }

    // Waits until no visible window has a title matching `titulo`.
    ::testing::AssertionResult EsperaSumir(const QString &titulo)
    {
        const QRegularExpression re(QRegularExpression::anchoredPattern(titulo));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < Espera()) {
            bool achou = false;
            for (const QString &j : Janelas())
                achou = achou || re.match(j).hasMatch();
            if (!achou)
                return ::testing::AssertionSuccess();
            QThread::msleep(50);
        }
        return Falha(QStringLiteral("a janela \"") + titulo + QStringLiteral("\" não fechou"));
    }

    // Waits until the screen stops changing (two pictures alike, 100 ms
    // apart): the program has done what the last keys started, deferred
    // steps included. Only where a clerk would look at the screen.
    ::testing::AssertionResult EsperaTelaQuieta()
    {
        QElapsedTimer t;
        t.start();
        QByteArray anterior;
        while (t.elapsed() < Espera()) {
            QProcess p;
            p.setProcessEnvironment(tela_.Ambiente());
            p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-depth"),
                                               QStringLiteral("8"), QStringLiteral("rgb:-")});
            p.waitForFinished(30000);
            const QByteArray foto = QCryptographicHash::hash(p.readAllStandardOutput(), QCryptographicHash::Md5);
            if (!anterior.isEmpty() && foto == anterior)
                return ::testing::AssertionSuccess();
            anterior = foto;
            QThread::msleep(100);
        }
        return Falha(QStringLiteral("a tela não parou de mudar"));
    }

    ::testing::AssertionResult EsperaArquivo(const QString &arquivo)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < Espera()) {
            if (QFileInfo(arquivo).size() > 0)
                return ::testing::AssertionSuccess();
            QThread::msleep(50);
        }
        return Falha(QStringLiteral("o arquivo ") + arquivo + QStringLiteral(" não foi gravado"));
    }

    ::testing::AssertionResult EsperaFim()
    {
        if (programa_.EsperaFim(Espera()))
            return ::testing::AssertionSuccess();
        return Falha(QStringLiteral("o programa não terminou"));
    }

    // Keys by their X names ("Tab", "alt+b", "Return"), 20 ms apart.
    void Teclas(const QStringList &teclas)
    {
        tela_.X(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                       QString::number(AtrasoTecla())}
                                               + teclas);
    }
    void Tecla(const QString &tecla) { Teclas({tecla}); }

    // Text typed key by key, 20 ms apart.
    void Digita(const QString &texto)
    {
        tela_.X(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(AtrasoTecla()),
                                            QStringLiteral("--"), texto});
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

    // A click at (x, y) of the active window.
    void Clica(int x, int y)
    {
        tela_.X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("mousemove"), QStringLiteral("--window"),
                                            QStringLiteral("%1"), QString::number(x), QString::number(y), QStringLiteral("click"),
                                            QStringLiteral("1")});
    }

    int fotos = 0;

private:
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
        fb::Transaction t(&banco);
        fb::Statement q(&banco, &t);
        q.setRawSql(sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList l;
            for (int i = 0; i < q.fieldCount(); ++i)
                l << (q.field(i).isNull() ? QString() : q.field(i).asString());
            linhas.push_back(l);
        }
        t.commit();
    }
    banco.disconnect();
    return linhas;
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
#define JANELA_INICIA()                                                                                                \
    janela::TelaX tela;                                                                                                \
    ASSERT_TRUE(tela.Erro().isEmpty()) << tela.Erro().toStdString();                                                   \
    janela::Programa programa(tela);                                                                                   \
    janela::Condutor c(tela, programa);                                                                                \
    ASSERT_TRUE(programa.Inicia()) << janela::Programa::Executavel().toStdString()
