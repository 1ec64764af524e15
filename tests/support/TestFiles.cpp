// File helpers of the GoogleTest support library.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace testsupport {

// A file that cannot be opened reads as empty, with no test failure.
QByteArray readBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &name, const QByteArray &bytes)
{
    // Opening a QFile for writing does not create missing folders.
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    // A failed ASSERT returns from this function only; the caller carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << name.toStdString();
}

} // namespace testsupport
