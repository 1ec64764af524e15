/*
 * Tells how much room is left on the volume that holds a path and what kind of medium it is, from
 * the running system or from a table of set answers. Callers reach either one through a single
 * process-wide pointer, with a built-in system object used while that pointer is null. The system
 * side climbs to a folder that exists before it asks Qt, then reads flags under /sys; the table
 * side matches paths by prefix.
 */
#include "platform/os/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
Volumes *g_volumes = nullptr;

// The nearest folder of `path` that exists.
QString existingFolder(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    // With only /mnt existing, /mnt/a/b climbs to /mnt/a and then to /mnt. The root is its own
    // parent, so the equality check ends the loop there.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            break;
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

QByteArray readSmall(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(64).trimmed();
}
} // namespace

Volumes &Volumes::instance()
{
    static SystemVolumes system;
    return g_volumes ? *g_volumes : system;
}

void Volumes::setInstance(Volumes *volumes)
{
    g_volumes = volumes;
}

qint64 SystemVolumes::freeBytes(const QString &path) const
{
    QStorageInfo storage(existingFolder(path));
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

bool SystemVolumes::isRemovable(const QString &path) const
{
    QStorageInfo storage(existingFolder(path));
    if (!storage.isValid())
        return false;
    const QString device = QString::fromLocal8Bit(storage.device());
    if (!device.startsWith(QStringLiteral("/dev/")))
        return false;
    // /sys/class/block/<name> is the disk or one of its partitions; the disk
    // carries the "removable" flag, a partition's parent folder is its disk.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    // Resolving the link gives the real device folder, in which a partition lies inside its disk
    // (sdb/sdb1); the parent lookup below depends on that.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (block.isEmpty())
        return false;
    if (readSmall(block + QStringLiteral("/removable")) == "1")
        return true;
    if (QFileInfo::exists(block + QStringLiteral("/partition")))
        return readSmall(QFileInfo(block).absolutePath() + QStringLiteral("/removable")) == "1";
    return false;
}

const FakeVolumes::Volume *FakeVolumes::find(const QString &path) const
{
    const Volume *best = nullptr;
    qsizetype bestLength = -1;
    for (auto it = volumes.constBegin(); it != volumes.constEnd(); ++it) {
        // QHash has no fixed order, so length decides: with keys /mnt and /mnt/usb, /mnt/usb/x
        // gets the second.
        if (path.startsWith(it.key()) && it.key().size() > bestLength) {
            best = &it.value();
            bestLength = it.key().size();
        }
    }
    return best;
}

qint64 FakeVolumes::freeBytes(const QString &path) const
{
    const Volume *v = find(path);
    return v ? v->freeBytes : -1;
}

bool FakeVolumes::isRemovable(const QString &path) const
{
    const Volume *v = find(path);
    return v && v->removable;
}

bool FakeVolumes::isFloppy(const QString &path) const
{
    const Volume *v = find(path);
    return v && v->floppy;
}

bool FakeVolumes::isCdRom(const QString &path) const
{
    const Volume *v = find(path);
    return v && v->cdRom;
}
