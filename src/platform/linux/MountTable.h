#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

// One line of /proc/self/mountinfo: where a file system is mounted, its type and its source.
struct MountEntry
{
    QByteArray mountPoint;
    QByteArray type;
    QByteArray source;
};

// The entries of a mountinfo text, in its order (a later mount at the same place hides an
// earlier one). Names come unescaped ("\040" is a blank).
QList<MountEntry> ParseMountInfo(const QByteArray &text);

// A local disk's file system, worth watching for saved files: not a pseudo or memory file
// system (proc, sys, tmpfs), not a network share, not removable media (mounted under /media or
// /run/media, or on a disk that says it is removable).
bool IsLocalDiskMount(const MountEntry &mount, bool removableDisk);

// The mounts of this process now, each told whether it is a local disk's.
class MountTable
{
public:
    static MountTable current();
    // A folder path (no separator at its end) that is a mount point: whether its file system is
    // a local disk's. Any other folder: true.
    bool mayWatchBelow(const QByteArray &folder) const;
    // The local disks' mount points, sorted.
    QList<QByteArray> localDiskMountPoints() const;

private:
    QHash<QByteArray, bool> m_localAt;
};
