/*
 * Passes files and addresses to Qt's desktop services, through one replaceable instance that falls
 * back to a built-in SystemDesktop.
 */
#include "platform/os/Desktop.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>

namespace {
Desktop *g_desktop = nullptr;
} // namespace

Desktop &Desktop::instance()
{
    static SystemDesktop system;
    return g_desktop ? *g_desktop : system;
}

void Desktop::setInstance(Desktop *desktop)
{
    g_desktop = desktop;
}

bool SystemDesktop::openPath(const QString &path)
{
    // fromLocalFile() keeps characters such as # and % as part of the name, which parsing as a URL
    // would misread.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool SystemDesktop::openUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool SystemDesktop::hasWebBrowser() const
{
    // A set BROWSER is believed without checking that it names a program; otherwise one launcher
    // found is enough.
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    for (const char *program : {"xdg-open", "gio", "sensible-browser", "x-www-browser"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return true;
    return false;
}

bool RecordingDesktop::openPath(const QString &path)
{
    opened.append(path);
    return succeed;
}

bool RecordingDesktop::openUrl(const QString &url)
{
    opened.append(url);
    return succeed;
}
