/*
 * Works out the program's folders and finds entries in them whose case may differ from the name
 * asked for. The data, work and settings paths all start from programDir(), which is worked out
 * afresh on every call, so a changed override takes effect at once. findNoCase() turns a fixed
 * name into the entry on disk, or into the path to create when there is none.
 */
#include "platform/os/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_forced;

QString stripSlash(QString dir)
{
    // Stops at one character so that the root "/" is not reduced to an empty path.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}
} // namespace

void AppPaths::setProgramDir(const QString &dir)
{
    g_forced = dir;
}

QString AppPaths::programDir()
{
    if (!g_forced.isEmpty())
        return stripSlash(g_forced);
    const QString env = qEnvironmentVariable("ZORV_HOME");
    if (!env.isEmpty())
        return stripSlash(QDir(env).absolutePath());
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        QFileInfo info(exeDir);
        // An executable folder the user cannot write to is passed over, since databases and
        // settings go below the result.
        if (info.isDir() && info.isWritable())
            return stripSlash(exeDir);
    }
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return stripSlash(base) + QStringLiteral("/Zorv2014");
}

QString AppPaths::libraryDir(const QString &name, const QString &executableDir)
{
    const QString programa = programDir();
    // findNoCase() returns a path even when nothing matches, so isFile() decides; a folder of that
    // name does not count.
    if (QFileInfo(findNoCase(programa, name)).isFile())
        return programa;
    QString executavel = executableDir;
    if (executavel.isEmpty() && QCoreApplication::instance())
        executavel = QCoreApplication::applicationDirPath();
    if (executavel.isEmpty())
        return programa;
    const QString plugins = stripSlash(executavel) + QStringLiteral("/plugins");
    return QFileInfo(findNoCase(plugins, name)).isFile() ? plugins : programa;
}

QString AppPaths::dataDir()
{
    return findNoCase(programDir(), QStringLiteral("DADOS"));
}

QString AppPaths::tempDir()
{
    return findNoCase(dataDir(), QStringLiteral("TEMP"));
}

bool AppPaths::ensureFolders()
{
    QDir dir;
    return dir.mkpath(programDir()) && dir.mkpath(dataDir()) && dir.mkpath(tempDir());
}

QString AppPaths::join(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return name;
    if (dir.endsWith(u'/'))
        return dir + name;
    return dir + u'/' + name;
}

QString AppPaths::findNoCase(const QString &dir, const QString &name)
{
    const QString exact = join(dir, name);
    // An exact match wins before the listing, which matters when two entries differ only in case.
    if (QFileInfo::exists(exact))
        return exact;
    QDir d(dir);
    if (d.exists()) {
        const QStringList entries = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString &e : entries)
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return join(dir, e);
    }
    return exact;
}

bool AppPaths::existsNoCase(const QString &dir, const QString &name)
{
    return QFileInfo::exists(findNoCase(dir, name));
}

QString AppPaths::settingsFile()
{
    return findNoCase(programDir(), QStringLiteral("Zorv2014.ini"));
}

QString AppPaths::withoutTrailingSeparators(QString path)
{
    // Noted first because the loop can empty the path: "//" comes back as "/", but a lone "\" ends
    // up empty.
    const bool rooted = path.startsWith(u'/');
    while (!path.isEmpty() && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    if (path.isEmpty() && rooted)
        return QStringLiteral("/");
    return path;
}
