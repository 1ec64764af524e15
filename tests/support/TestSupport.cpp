#include "TestSupport.h"

#include <QDir>

#include "platform/os/AppPaths.h"
#include "platform/text/FormatSettings.h"

namespace testsupport {

QString fixturesDir()
{
    QString src = qEnvironmentVariable("ZORV_SOURCE_DIR");
    if (src.isEmpty())
        src = QStringLiteral(ZORV_TEST_SOURCE_DIR);
    return src + QStringLiteral("/tests/fixtures");
}

QString fixture(const QString &name)
{
    return fixturesDir() + u'/' + name;
}

TempProgramDir::TempProgramDir()
{
    AppPaths::setProgramDir(dir_.path());
    AppPaths::ensureFolders();
    scopedMessages_ = std::make_unique<ScopedMessageService>(&messages);
    scopedFatal_ = std::make_unique<ScopedFatalExit>(&fatal);
}

TempProgramDir::~TempProgramDir()
{
    scopedFatal_.reset();
    scopedMessages_.reset();
    AppPaths::setProgramDir(QString());
}

void initProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    FormatSettings::global().forceProgramValues();
}

} // namespace testsupport
