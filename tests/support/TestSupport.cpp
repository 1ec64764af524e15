#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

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

void initProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZORV_SOURCE_DIR"))
        qputenv("ZORV_SOURCE_DIR", sourceDir().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("ZORV_BUILD_DIR"))
        qputenv("ZORV_BUILD_DIR", buildDir().toLocal8Bit());
    FormatSettings::global().forceProgramValues();
}

} // namespace testsupport
