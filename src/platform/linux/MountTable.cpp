/*
 * Reads the kernel's mount list and notes for each mount point whether it lies on a local, fixed
 * disk. ParseMountInfo splits the text, IsLocalDiskMount judges type and place, and
 * isRemovableDevice asks sysfs about the disk. current joins them into a snapshot that does not
 * follow later mounts.
 */
#include "MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The kernel writes a blank in a path as a backslash and three octal digits: "/mnt/my\040disk"
// becomes "/mnt/my disk". A backslash without three octal digits after it is copied as it is.
QByteArray unescaped(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

// The disk a block device belongs to says whether it is removable; a partition has no such
// file of its own, its disk (the folder above it in sysfs) has.
bool isRemovableDevice(const QByteArray &source)
{
    if (!source.startsWith("/dev/"))
        return false;
    const QString device = QFileInfo(QFile::decodeName(source)).canonicalFilePath();
    const QString node =
        QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(device).fileName()).canonicalFilePath();
    if (node.isEmpty())
        return false;
    // For sda1 the node ends in "sda/sda1", so the flag is found in "sda" on the second turn.
    for (const QString &folder : {node, QFileInfo(node).path()}) {
        QFile flag(folder + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace

QList<MountEntry> ParseMountInfo(const QByteArray &text)
{
    QList<MountEntry> entries;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields before "-" varies, so type and source are counted from it,
        // while the mount point is at a fixed place.
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 5 || separator < 0 || separator + 2 >= fields.size())
            continue;
        entries.push_back({unescaped(fields[4]), unescaped(fields[separator + 1]), unescaped(fields[separator + 2])});
    }
    return entries;
}

bool IsLocalDiskMount(const MountEntry &mount, bool removableDisk)
{
    static const QSet<QByteArray> diskFileSystems{"ext2",  "ext3",     "ext4",  "xfs",      "btrfs",   "f2fs",
                                                  "jfs",   "reiserfs", "zfs",   "bcachefs", "nilfs2",  "ntfs",
                                                  "ntfs3", "fuseblk",  "exfat", "vfat",     "hfsplus", "overlay"};
    if (!diskFileSystems.contains(mount.type) || removableDisk)
        return false;
    // The slash at the end of each prefix matters: a disk mounted on "/media" itself still counts
    // as local.
    return !mount.mountPoint.startsWith("/media/") && !mount.mountPoint.startsWith("/run/media/");
}

MountTable MountTable::current()
{
    MountTable table;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // An empty table lets mayWatchBelow say yes to every folder, while localDiskMountPoints
    // returns nothing.
    if (!file.open(QIODevice::ReadOnly))
        return table;
    // A later mount at the same place hides the earlier one.
    for (const MountEntry &entry : ParseMountInfo(file.readAll()))
        table.m_localAt.insert(entry.mountPoint, IsLocalDiskMount(entry, isRemovableDevice(entry.source)));
    return table;
}

bool MountTable::mayWatchBelow(const QByteArray &folder) const
{
    // Only an exact mount point is looked up. With a network share at "/mnt/nas", that path gives
    // false but "/mnt/nas/docs" gives true, so a walk must ask at each level and stop at the first
    // no.
    return m_localAt.value(folder, true);
}

QList<QByteArray> MountTable::localDiskMountPoints() const
{
    QList<QByteArray> points;
    for (auto it = m_localAt.cbegin(); it != m_localAt.cend(); ++it)
        if (it.value())
            points.push_back(it.key());
    // The hash has no fixed order; sorting gives the same list each time.
    std::sort(points.begin(), points.end());
    return points;
}
