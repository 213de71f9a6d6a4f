/*
 * Copies, moves and links files, and copies whole folder trees, with owner-only modes from
 * CopyPermissions. Single files go through CopyFileReplacing, which the move and the link fall
 * back on when the file system cannot do the job by name alone. Trees go through copyTree, which
 * is given one of two ways to write a file: copyNewFile while the tree is built apart, replaceFile
 * when the target is already there.
 */
#include "SideCopies.h"

#include "AtomicFile.h"
#include "FileSystem.h"
#include "PrivateFiles.h"
#include "StorageError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr qint64 kChunk = 1 << 20;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void makeFolder(const QString &path)
{
    if (!MakePrivateFolder(path))
        throw StorageError(QStringLiteral("Cannot create the folder %1").arg(native(path)));
}

void openSource(QFile &in)
{
    if (!in.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("Cannot read %1: %2").arg(native(in.fileName()), in.errorString()));
}

// The caller passes the result of its own open call, so one check serves QFile, QSaveFile and
// QTemporaryFile, whose open calls differ.
void openTarget(QFileDevice &out, const QString &target, bool opened)
{
    if (!opened)
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(native(target), out.errorString()));
}

// Copies up to the end of the source, whatever its size was at the start. Bytes may still sit in
// out's buffer on return: the caller has to flush or commit.
void copyData(QFile &in, QIODevice &out, const QString &target)
{
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0)
            throw StorageError(QStringLiteral("Cannot read %1: %2").arg(native(in.fileName()), in.errorString()));
        if (n == 0)
            return;
        if (out.write(buffer.constData(), n) != n)
            throw StorageError(QStringLiteral("Cannot write %1: %2").arg(native(target), out.errorString()));
    }
}

// A new file of a tree being built apart: nobody sees it before the whole tree moves in.
void copyNewFile(const QFileInfo &file, const QString &target)
{
    QFile in(file.filePath());
    openSource(in);
    QFile out(target);
    // NewOnly makes the open fail if the name exists, so nothing is overwritten by mistake.
    openTarget(out, target, out.open(QIODevice::WriteOnly | QIODevice::NewOnly, CopyPermissions(file.permissions())));
    // The umask may have taken bits away, never added any; the mode is stated outright.
    out.setPermissions(CopyPermissions(file.permissions()));
    copyData(in, out, target);
    // A full disk may show up only here, when the buffered bytes are written.
    if (!out.flush())
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(native(target), out.errorString()));
}

// A file of a tree that is kept already: replaced whole through a temporary file.
void replaceFile(const QFileInfo &file, const QString &target)
{
    QFile in(file.filePath());
    openSource(in);
    // Beside the target, hence on the same file system, as the rename needs.
    QTemporaryFile out(target + QStringLiteral(".XXXXXX"));
    openTarget(out, target, out.open());
    copyData(in, out, target);
    out.setPermissions(CopyPermissions(file.permissions()));
    out.close();
    std::error_code error;
    // Unlike QFile::rename, this one replaces an existing target.
    std::filesystem::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData(),
                            error);
    if (error)
        throw StorageError(
            QStringLiteral("Cannot write %1: %2").arg(native(target), QString::fromStdString(error.message())));
    // Up to here a throw lets the destructor delete the temporary file; after the rename its old
    // name is no longer ours to remove.
    out.setAutoRemove(false);
}

// Merges source into target: folders are made as they come, files go to copyFile, and entries that
// only target has are not touched.
void copyTree(const QString &source, const QString &target, void (*copyFile)(const QFileInfo &, const QString &))
{
    const QDir from(source);
    makeFolder(target);
    const QString root = WithTrailingSeparator(target);
    QString lastFolder = root;
    QDirIterator it(source, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString copy = root + from.relativeFilePath(it.filePath());
        if (it.fileInfo().isDir()) {
            makeFolder(copy);
            continue;
        }
        // The listing need not give a folder before its files.
        const QString folder = QFileInfo(copy).path();
        // Files of one folder tend to come in a row, so the folder is checked once for the run
        // instead of for each file.
        if (folder != lastFolder) {
            makeFolder(folder);
            lastFolder = folder;
        }
        copyFile(it.fileInfo(), copy);
    }
}

} // namespace

void CopyFileReplacing(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        throw StorageError(QStringLiteral("%1 is not a file that can be copied").arg(native(source)));
    QFile in(source);
    openSource(in);
    // A throw before the commit destroys this object uncommitted, and QSaveFile then discards its
    // temporary file.
    QSaveFile out(target);
    openTarget(out, target, out.open(QIODevice::WriteOnly));
    out.setPermissions(CopyPermissions(in.permissions()));
    copyData(in, out, target);
    CommitDurably(out);
}

void MoveFileReplacing(const QString &source, const QString &target)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return;
    // EXDEV says the two paths lie on different file systems, the one failure that a copy can get
    // round.
    if (errno != EXDEV)
        throw StorageError(QStringLiteral("Cannot move %1 to %2").arg(native(source), native(target)));
    CopyFileReplacing(source, target);
    // Reached after the copy is on disk and in place, since CopyFileReplacing throws otherwise.
    QFile::remove(source);
}

void LinkOrCopyFile(const QString &source, const QString &target)
{
    // link refuses a name that exists, so the target has to go first. If the steps after this
    // fail, the old target is gone.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw StorageError(QStringLiteral("Cannot delete %1").arg(native(target)));
    // A file system without hard links (FAT, some network shares) or another one gets a copy.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        CopyFileReplacing(source, target);
}

void CopyFolderTree(const QString &source, const QString &target, const QString &scratchFolder)
{
    // A copy inside its own source would be listed and copied again, without end.
    const QString sourceRoot = WithTrailingSeparator(QDir::cleanPath(QDir(source).absolutePath()));
    // The closing "/" on both sides keeps neighbours apart: "/a/bc/" does not start with "/a/b/",
    // while "/a/b/c/" does. Source and target being the same folder is refused too.
    if (WithTrailingSeparator(QDir::cleanPath(QDir(target).absolutePath())).startsWith(sourceRoot))
        throw StorageError(QStringLiteral("Cannot copy %1 into itself").arg(native(source)));
    if (QFileInfo::exists(target)) {
        copyTree(source, target, replaceFile);
        return;
    }
    // Deleted with its content when this object goes, so a throw from copyTree leaves nothing in
    // scratchFolder.
    QTemporaryDir staging(WithTrailingSeparator(scratchFolder) + QStringLiteral("tree-XXXXXX"));
    if (!staging.isValid())
        throw StorageError(QStringLiteral("Cannot create a folder in %1").arg(native(scratchFolder)));
    // A sub-folder rather than the staging folder itself, so that it can be moved away while the
    // staging folder stays behind to be cleaned up.
    const QString built = staging.filePath(QStringLiteral("copy"));
    copyTree(source, built, copyNewFile);
    if (!QDir().rename(built, target))
        throw StorageError(QStringLiteral("Cannot create the folder %1").arg(native(target)));
}
