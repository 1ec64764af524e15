#pragma once
// Drives and free space. Linux has mount points instead of drive letters and no
// floppy drives; what the program asks of a drive (is the medium removable, how
// much room is left) goes through this seam so that tests can fix the answers.
#include <QHash>
#include <QString>

class Volumes {
public:
    virtual ~Volumes() = default;
    // Bytes free for the user on the volume that holds `path` (the path need not
    // exist yet: its nearest existing folder is asked); -1 when unknown.
    virtual qint64 freeBytes(const QString &path) const = 0;
    // Whether the volume that holds `path` is removable media (USB stick, card, disc).
    virtual bool isRemovable(const QString &path) const = 0;
    // Whether the volume is a floppy disk drive, or an optical disc (written
    // only through a burning program). The system's volumes are neither here.
    virtual bool isFloppy(const QString &) const { return false; }
    virtual bool isCdRom(const QString &) const { return false; }

    static Volumes &instance();
    static void setInstance(Volumes *volumes); // not owned; nullptr restores the system one
};

// The running system's volumes (mount table and /sys/block).
class SystemVolumes : public Volumes {
public:
    qint64 freeBytes(const QString &path) const override;
    bool isRemovable(const QString &path) const override;
};

// Answers set by the test, by path prefix (the longest prefix wins).
class FakeVolumes : public Volumes {
public:
    struct Volume {
        qint64 freeBytes = -1;
        bool removable = false;
        bool floppy = false;
        bool cdRom = false;
    };
    QHash<QString, Volume> volumes;
    qint64 freeBytes(const QString &path) const override;
    bool isRemovable(const QString &path) const override;
    bool isFloppy(const QString &path) const override;
    bool isCdRom(const QString &path) const override;

private:
    const Volume *find(const QString &path) const;
};
