#include "TestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/os/AppPaths.h"
#include "platform/os/Registro.h"
#include "platform/text/FormatSettings.h"

namespace testsupport {

bool FilhoMorto(const QString &filtro, const QStringList &variaveis, int esperaMs)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const QString &v : variaveis) {
        const qsizetype igual = v.indexOf(u'=');
        ambiente.insert(v.left(igual), v.mid(igual + 1));
    }
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    if (!filho.waitForFinished(esperaMs)) {
        filho.kill();
        filho.waitForFinished(5000);
        return false;
    }
    return filho.exitStatus() == QProcess::CrashExit;
}

QString fixturesDir()
{
    return sourceDir() + QStringLiteral("/tests/fixtures");
}

QString fixture(const QString &name)
{
    return fixturesDir() + u'/' + name;
}

TempProgramDir::TempProgramDir()
{
    AppPaths::setProgramDir(dir_.path());
    AppPaths::ensureFolders();
    TRegistro::SetArquivo(dir_.filePath(QStringLiteral("registro.ini")));
    scopedMessages_ = std::make_unique<ScopedMessageService>(&messages);
    scopedFatal_ = std::make_unique<ScopedFatalExit>(&fatal);
}

TempProgramDir::~TempProgramDir()
{
    scopedFatal_.reset();
    scopedMessages_.reset();
    TRegistro::SetArquivo(QString());
    AppPaths::setProgramDir(QString());
}

namespace {

// Where the process's folder goes: the memory file system when it has room,
// because the program writes its databases synchronously (forced writes) and on
// a disk every test would wait for each page it writes; else the usual
// temporary folder.
QString baseDaPasta()
{
    const QString memoria = QStringLiteral("/dev/shm");
    const QStorageInfo volume(memoria);
    if (volume.isValid() && volume.isReady() && !volume.isReadOnly() && QFileInfo(memoria).isWritable() &&
        volume.bytesAvailable() >= (qint64(2) << 30))
        return memoria;
    return QDir::tempPath();
}

// The root of the process's own folder when this process made it (empty in a
// process started by a test, which keeps its parent's).
QString &raizPropria()
{
    static QString raiz;
    return raiz;
}

// Points a variable at a folder below `raiz`, made private to the user.
void aponta(const QString &raiz, const char *variavel, const QString &sub)
{
    const QString caminho = sub.isEmpty() ? raiz : raiz + u'/' + sub;
    QDir().mkpath(caminho);
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(variavel, QFile::encodeName(caminho));
}

// The user's folders (HOME and the XDG ones) and the temporary folder (TMPDIR:
// every QTemporaryDir of a test) below `raiz`.
void apontaPastasDoUsuario(const QString &raiz)
{
    aponta(raiz, "HOME", QStringLiteral("home"));
    aponta(raiz, "XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    aponta(raiz, "XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    aponta(raiz, "XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    aponta(raiz, "XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    aponta(raiz, "XDG_RUNTIME_DIR", QStringLiteral("run"));
    aponta(raiz, "TMPDIR", QStringLiteral("tmp"));
}

// The process's own folder, made before anything reads the environment: the
// user's folders and the temporary folder (see apontaPastasDoUsuario) and the
// database engine's lock and temporary folders point into it, so that no test
// reads or writes the user's files (a saved declaration in the home folder,
// settings, caches) nor meets another test process's engine files, and
// whatever a test leaves goes with the folder. A process started by a test
// (the program itself, a case run again in a child) keeps its parent's folder:
// the engine of both must see the same lock files.
void pastaPropria()
{
    if (!qEnvironmentVariableIsEmpty("ZORV_TESTE_PASTA"))
        return;
    static QTemporaryDir *pasta = new QTemporaryDir(baseDaPasta() + QStringLiteral("/zorv-teste-XXXXXX"));
    if (!pasta->isValid())
        return;
    // Registered before the engine's own shutdown (at its first use), so it
    // runs after it: the engine's files go with the folder.
    std::atexit([] { pasta->remove(); });
    const QString raiz = pasta->path();
    aponta(raiz, "ZORV_TESTE_PASTA", QString());
    apontaPastasDoUsuario(raiz);
    aponta(raiz, "FIREBIRD_LOCK", QStringLiteral("firebird"));
    aponta(raiz, "FIREBIRD_TMP", QStringLiteral("firebird-tmp"));
    raizPropria() = raiz;
}

// The cases of one suite share a process (CTest runs a suite at a time), yet
// each case starts as a process of its own would: the user's folders and the
// temporary folder move into a new folder below the process's at the start of
// each case and go with it at its end, so that no case reads what another
// left, and the working folder is the one the process started in (a case that
// moved into a folder of its own would leave the next case, and the children
// it starts, in a folder that is gone). The engine's lock folder stays the
// process's: the engine reads it once.
class PastaPorCaso : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        SemSaidaPedida();
        SemBotaoNemTeclaPresos();
        pasta_ = raizPropria() + QStringLiteral("/caso-") + QString::number(++casos_);
        apontaPastasDoUsuario(pasta_);
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QDir::setCurrent(inicial_);
        apontaPastasDoUsuario(raizPropria());
        QDir(pasta_).removeRecursively();
    }

private:
    // A case that asked the application to quit outside its main loop (the
    // program's end after a signal) leaves the request standing: every event
    // loop after it, a dialog's among them, would return at once. The main
    // loop's start and end clear it, as when the program runs again.
    static void SemSaidaPedida()
    {
        QEventLoop prova;
        QTimer::singleShot(0, &prova, [&prova] { prova.exit(0); });
        if (prova.exec() == 0)
            return;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // A case that pressed a mouse button it never released (a double click of
    // the test library presses and never releases; a press on a widget that
    // went before the release) leaves the button down for the application and
    // for the test library: the grid's hot titles, that follow the mouse only
    // while no button is down, would not follow it in every case after. The
    // same for a modifier key whose release never came. They are released
    // here, as they are at a process's start.
    static void SemBotaoNemTeclaPresos()
    {
        struct Alvo : QWidget {
            void mouseReleaseEvent(QMouseEvent *) override {}
            void keyReleaseEvent(QKeyEvent *) override {}
        };
        const Qt::MouseButtons presos = QGuiApplication::mouseButtons() | QTestPrivate::qtestMouseButtons;
        if (presos == Qt::NoButton && QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        Alvo alvo;
        for (unsigned b = Qt::LeftButton; b <= Qt::MaxMouseButton; b <<= 1)
            if (presos.testFlag(Qt::MouseButton(b)))
                QTest::mouseRelease(&alvo, Qt::MouseButton(b));
        if (QGuiApplication::keyboardModifiers() != Qt::NoModifier)
            QTest::keyRelease(&alvo, Qt::Key_Shift);
    }

    const QString inicial_ = QDir::currentPath();
    QString pasta_;
    int casos_ = 0;
};

} // namespace

void initProcess()
{
    pastaPropria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZORV_SOURCE_DIR"))
        qputenv("ZORV_SOURCE_DIR", sourceDir().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("ZORV_BUILD_DIR"))
        qputenv("ZORV_BUILD_DIR", buildDir().toLocal8Bit());
    // The engine's folder for the tests (tests/CMakeLists.txt), read at the
    // engine's first use; a process started by a test inherits it.
    const QString motor = buildDir() + QStringLiteral("/tests/motor");
    if (qEnvironmentVariableIsEmpty("FIREBIRD") && QFileInfo::exists(motor + QStringLiteral("/firebird.conf")))
        qputenv("FIREBIRD", QFile::encodeName(motor));
    FormatSettings::global().forceProgramValues();
}

void pastaPorCaso()
{
    if (!raizPropria().isEmpty())
        ::testing::UnitTest::GetInstance()->listeners().Append(new PastaPorCaso);
}

} // namespace testsupport
