/*
 * Grabs a widget into a PNG below ZORV_BUILD_DIR, or below the temporary directory when that is
 * unset or empty, and returns the path even if the file could not be written.
 */
#pragma once
// Saves a widget's picture under build/screens/<test>/<name>.png.
#include <QDir>
#include <QString>
#include <QWidget>

namespace screenshots {

inline QString save(QWidget *widget, const QString &test, const QString &name)
{
    QString root = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (root.isEmpty())
        root = QDir::tempPath() + QStringLiteral("/zorv-screens"); // run outside CTest
    const QString dir = root + QStringLiteral("/screens/") + test;
    QDir().mkpath(dir);
    const QString file = dir + u'/' + name + QStringLiteral(".png");
    widget->grab().save(file);
    return file;
}

} // namespace screenshots
