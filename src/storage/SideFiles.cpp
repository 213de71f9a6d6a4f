/*
 * Zips, deletes and measures what items keep as files and folders directly in the working folder.
 * Paths are built by plain concatenation, so the working folder must end with a separator, and
 * captions go through IsSideFileName() before a deletion uses them. Failures to zip or delete a
 * file surface as StorageError, while a caption that names no side file is passed over silently.
 */
#include "SideFiles.h"
#include "FileSystem.h"
#include "ItemRecord.h"
#include "PrivateFiles.h"
#include "StorageError.h"
#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

QString zipError(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// Tolerates a missing file, so deleting the same side file twice is no error.
void removeFile(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw StorageError(QStringLiteral("Cannot delete %1").arg(path));
}

} // namespace

void ZipSideFile(const QString &path, const QString &workingFolder)
{
    const QString name = QFileInfo(path).fileName();
    const QString archivePath = workingFolder + name + FileNames::ZippedFileSuffix;
    int error = 0;
    // libzip writes to a temporary file and renames it on close: an interrupted zip leaves no
    // half archive, and the file is deleted only after the archive is complete.
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t ze;
        // There is no archive object to ask after a failed open, so the message is built from the
        // bare error code.
        zip_error_init_with_code(&ze, error);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw StorageError(QStringLiteral("Cannot create %1: %2").arg(archivePath, why));
    }
    // libzip only notes the path here and reads the file's data in zip_close(), so the file has to
    // stay in place until then.
    zip_source_t *source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
    const QByteArray entryName = name.toUtf8();
    const zip_int64_t index = source ? zip_file_add(archive, entryName.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0) {
        const QString why = zipError(archive);
        // zip_file_add() takes over the source only when it succeeds. With an index of 0 or more
        // the archive owns it and zip_discard() frees it; freeing it here too would be a double
        // free.
        if (source && index < 0)
            zip_source_free(source);
        zip_discard(archive);
        throw StorageError(QStringLiteral("Cannot zip %1: %2").arg(path, why));
    }
    if (zip_close(archive) < 0) {
        // The text is copied out before zip_discard(), which frees the archive the message belongs
        // to. A failed zip_close() leaves the archive open, so it still has to be discarded.
        const QString why = zipError(archive);
        zip_discard(archive);
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(archivePath, why));
    }
    // libzip gives a new archive the umask's permissions.
    QFile::setPermissions(archivePath, kPrivateFile);
    removeFile(path);
}

// Both separators are refused on every platform, so "a/b" and "a\b" name nothing.
bool IsSideFileName(const QString &caption)
{
    return !caption.isEmpty() && caption != u"." && caption != u".." && !caption.contains(u'/')
        && !caption.contains(u'\\');
}

void DeleteSideFiles(SideKind kind, const QString &caption, const QString &workingFolder, bool zipFolder)
{
    if (!IsSideFileName(caption))
        return;
    const QString plain = workingFolder + caption;
    if (kind == SideKind::File) {
        const QString zipped = plain + FileNames::ZippedFileSuffix;
        if (zipFolder && QFileInfo(zipped).isFile())
            removeFile(zipped);
        else if (QFileInfo(plain).isFile())
            removeFile(plain);
    } else if (kind == SideKind::Folder) {
        const QString zipped = plain + FileNames::ZippedFolderSuffix;
        const QFileInfo folder(plain);
        // With zipFolder on, an existing archive is deleted and the plain form is left alone; the
        // plain form is reached only when there is no archive file.
        if (zipFolder && QFileInfo(zipped).isFile())
            removeFile(zipped);
        else if (folder.isSymLink())
            removeFile(plain);
        else if (folder.isDir())
            EmptyFolder(plain, true);
    }
}

// The result may exceed the bound, so it tells a caller that the limit is passed, not by how much.
qint64 SideFilesSizeKB(const QString &workingFolder, const QString &settingsFolder, qint64 bound)
{
    const QFileInfoList entries = QDir(workingFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                    | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const QString settings = QDir(settingsFolder).absolutePath();
    qint64 sum = 0;
    for (const QFileInfo &entry : entries) {
        if (bound > 0 && sum > bound)
            break;
        // A negative size is counted as 0 so that it cannot lower the sum.
        if (!entry.isDir())
            sum += std::max<qint64>(FileSizeKB(entry.filePath()), 0);
        else if (entry.absoluteFilePath() != settings)
            sum += FolderSizeKB(entry.filePath(), bound > 0 ? std::max<qint64>(bound - sum, 1) : 0);
    }
    return sum;
}
