/*
 * Copies single files and whole folder trees, replacing files that already exist at the target.
 * The tree copy lists the source, recreates each folder and hands each file to the single-file
 * copy. The first failure throws StorageError and ends the work; files copied before it stay in
 * place.
 */
#include "SideCopies.h"
#include "DataFolders.h"
#include "StorageError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 kChunk = 1 << 20;

// mkpath also creates missing parents and succeeds when the folder exists, so repeated calls for
// one folder do no harm.
void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw StorageError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace

void CopyFileReplacing(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        throw StorageError(QStringLiteral("%1 is not a file that can be copied").arg(QDir::toNativeSeparators(source)));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    // QSaveFile collects the data in a temporary file, and only commit() puts it in the target's
    // place. A throw before that leaves an existing target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0)
            throw StorageError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            throw StorageError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    }
    if (!out.commit())
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
}

void CopyFolderTree(const QString &source, const QString &target)
{
    const QDir from(source);
    // A copy inside its own source would be listed and copied again, without end.
    const QString sourceRoot = WithTrailingSeparator(QDir::cleanPath(from.absolutePath()));
    // Both paths are compared with a separator at the end, so that /a/bc does not count as lying
    // inside /a/b. The source itself as target is refused too.
    if (WithTrailingSeparator(QDir::cleanPath(QDir(target).absolutePath())).startsWith(sourceRoot))
        throw StorageError(QStringLiteral("Cannot copy %1 into itself").arg(QDir::toNativeSeparators(source)));
    // Made before the listing, so an empty source still gives a folder.
    makeFolder(target);
    const QString root = WithTrailingSeparator(target);
    // Hidden entries are copied, symbolic links are left out.
    QDirIterator it(source, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The path below the source is kept: with source /data and target /bak, /data/x/y.txt goes
        // to /bak/x/y.txt.
        const QString copy = root + from.relativeFilePath(it.filePath());
        if (it.fileInfo().isDir()) {
            makeFolder(copy);
        } else {
            // The listing need not give a folder before its files.
            makeFolder(QFileInfo(copy).path());
            CopyFileReplacing(it.filePath(), copy);
        }
    }
}
