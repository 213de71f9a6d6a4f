/*
 * Creates folders and sets modes so that group and others get no access, with the mode stated by
 * chmod where the umask could alter it.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

// Recurses to the parents first and stops at one that exists, or at the root, which is its own
// parent. Existing folders keep their mode.
bool MakePrivateFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !MakePrivateFolder(parent))
        return false;
    // mkdir applies the umask; chmod then states the mode outright.
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) == 0)
        ::chmod(QFile::encodeName(clean).constData(), 0700);
    // Asked of the disk rather than of mkdir, which also fails when another process has just
    // created the folder.
    return QFileInfo(clean).isDir();
}

bool TightenFolder(const QString &path)
{
    struct stat info
    {
    };
    const QByteArray native = QFile::encodeName(path);
    // lstat does not follow a link, so a link to a folder is refused.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) == 0)
        return true;
    // Owner bits are kept as they are, none added: 0755 becomes 0700, 0550 becomes 0500.
    return ::chmod(native.constData(), info.st_mode & 0700) == 0;
}

QFileDevice::Permissions CopyPermissions(QFileDevice::Permissions original)
{
    return (original & QFileDevice::ExeOwner) | kPrivateFile;
}
