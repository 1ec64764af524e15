#include "TestSupport.h"

#include <QDir>

#include "platform/os/AppPaths.h"
#include "platform/os/Registro.h"
#include "platform/text/FormatSettings.h"

namespace testsupport {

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
