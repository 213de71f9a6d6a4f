/*
 * Measures and empties folders and tells kernel file systems from ordinary ones. Sizes are rounded
 * file by file through roundedKB, so a folder's sum can differ from its rounded byte total.
 */
#include "FileSystem.h"

#include "StorageError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace {

// Half a KB goes to the even neighbour: 1536 bytes are 1 KB and 512 over, 1 is odd, so 2; 2560
// bytes are 2 KB and 512 over, 2 is even, so 2. Files of up to 512 bytes count as 0.
qint64 roundedKB(qint64 bytes)
{
    qint64 kb = bytes / 1024;
    const qint64 rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && (kb & 1)))
        ++kb;
    return kb;
}

constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

} // namespace

QString WithTrailingSeparator(const QString &path)
{
    QString p = QDir::fromNativeSeparators(path);
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

qint64 FileSizeKB(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    return roundedKB(info.size());
}

qint64 FolderSizeKB(const QString &path, qint64 bound)
{
    qint64 sum = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        sum += roundedKB(it.fileInfo().size());
        if (bound > 0 && sum > bound)
            break;
    }
    return sum;
}

// Works depth first, because rmdir takes empty folders alone. A path that is not a folder is no
// error. The first failure throws, and what was deleted before it stays deleted.
void EmptyFolder(const QString &path, bool removeFolderItself)
{
    const QDir dir(path);
    if (!QFileInfo(path).isDir())
        return;
    const QFileInfoList entries = dir.entryInfoList(kEverything);
    for (const QFileInfo &entry : entries) {
        // A link to a folder goes to QFile::remove, which deletes the link and leaves the folder
        // behind it untouched.
        if (entry.isDir() && !entry.isSymLink()) {
            EmptyFolder(entry.filePath(), true);
        } else if (!QFile::remove(entry.filePath())) {
            throw StorageError(QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(entry.filePath())));
        }
    }
    if (removeFolderItself && !QDir().rmdir(path))
        throw StorageError(QStringLiteral("Cannot delete the folder %1").arg(QDir::toNativeSeparators(path)));
}

namespace {

// False also when either path cannot be examined.
bool sameDevice(const QByteArray &a, const QByteArray &b)
{
    struct stat first
    {
    }, second{};
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 && first.st_dev == second.st_dev;
}

} // namespace

// Goes by the magic number first, then by the device number for /dev. The last test requires /dev
// to be a mount of its own: as a plain folder it would share its device with the root file system,
// and ordinary documents there would match. A path that statfs cannot examine gives false.
bool IsOnPseudoFileSystem(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct statfs fs
    {
    };
    if (::statfs(native.constData(), &fs) != 0)
        return false;
    switch (fs.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC: return true;
    default: break;
    }
    // /dev is a tmpfs as far as its magic number tells: it is known by being the mount of /dev.
    return !sameDevice("/dev", "/") && sameDevice(native, "/dev");
}
