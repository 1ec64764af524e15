// The checkout's and the build's folders as this build was configured. The only
// unit that knows them (CMake defines them for it alone): every other test unit
// asks sourceDir() and buildDir(), so its compilation is the same in any checkout.
#include "TestSupport.h"

namespace testsupport {

QString sourceDir()
{
    const QString dir = qEnvironmentVariable("ZORV_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(ZORV_TEST_SOURCE_DIR) : dir;
}

QString buildDir()
{
    const QString dir = qEnvironmentVariable("ZORV_BUILD_DIR");
    return dir.isEmpty() ? QStringLiteral(ZORV_TEST_BUILD_DIR) : dir;
}

QString programa()
{
    return buildDir() + QStringLiteral("/bin/zorv2014");
}

QString programaComSonda()
{
    return buildDir() + QStringLiteral("/bin/zorv2014-sonda");
}

} // namespace testsupport
