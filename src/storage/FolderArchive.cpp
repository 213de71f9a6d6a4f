/*
 * Packs a folder tree into a zip archive and extracts single entries, using libzip. Adding only
 * registers entries; libzip reads the files and writes the archive in zip_close(), so the source
 * files must stay in place until then. Failures discard the open archive, which drops the
 * registered changes, and surface as a StorageError.
 */
#include "FolderArchive.h"
#include "PrivateFiles.h"
#include "StorageError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>

#include <zip.h>

namespace {

constexpr qint64 kChunk = 1 << 20;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

zip_t *openArchive(const QString &path, int flags)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw StorageError(QStringLiteral("Cannot open %1: %2").arg(nativePath(path), why));
    }
    return archive;
}

// Takes the message before discarding, because zip_discard() frees the archive that holds it. The
// handle must not be used afterwards.
[[noreturn]] void failAndDiscard(zip_t *archive, const QString &what)
{
    const QString why = QString::fromLocal8Bit(zip_strerror(archive));
    zip_discard(archive);
    throw StorageError(QStringLiteral("%1: %2").arg(what, why));
}

void addFile(zip_t *archive, const QString &path, const QByteArray &name)
{
    zip_source_t *source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
    if (!source)
        failAndDiscard(archive, QStringLiteral("Cannot read %1").arg(nativePath(path)));
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive owns the source only once zip_file_add() has succeeded; until then it has to
        // be freed here.
        zip_source_free(source);
        failAndDiscard(archive, QStringLiteral("Cannot zip %1").arg(nativePath(path)));
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0)
        failAndDiscard(archive, QStringLiteral("Cannot zip %1").arg(nativePath(path)));
}

void addFolder(zip_t *archive, const QByteArray &name)
{
    // zip_dir_add() fails for a name that already exists, which is normal when zipping into an
    // archive that already has this folder.
    if (zip_name_locate(archive, name.constData(), ZIP_FL_ENC_UTF_8) >= 0)
        return;
    if (zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) < 0)
        failAndDiscard(archive, QStringLiteral("Cannot add the folder %1").arg(QString::fromUtf8(name)));
}

} // namespace

void ZipFolderTree(const QString &folder, const QString &archivePath)
{
    zip_t *archive = openArchive(archivePath, ZIP_CREATE);
    const QDir root(folder);
    QDirIterator it(folder, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QByteArray name = root.relativeFilePath(it.filePath()).toUtf8();
        // Zip marks a folder by a trailing slash: with the root /a, the folder /a/b becomes "b/"
        // and the file /a/b/c.txt becomes "b/c.txt". Empty folders are kept this way too.
        if (it.fileInfo().isDir())
            addFolder(archive, name + '/');
        else
            addFile(archive, it.filePath(), name);
    }
    // A failed zip_close() leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) < 0)
        failAndDiscard(archive, QStringLiteral("Cannot write %1").arg(nativePath(archivePath)));
    // libzip gives a new archive the umask's permissions.
    QFile::setPermissions(archivePath, kPrivateFile);
}

void ExtractZipEntry(const QString &archivePath, const QString &entry, const QString &target)
{
    zip_t *archive = openArchive(archivePath, ZIP_RDONLY);
    zip_file_t *file = zip_fopen(archive, entry.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (!file)
        failAndDiscard(archive, QStringLiteral("Cannot find %1 in %2").arg(entry, nativePath(archivePath)));
    QSaveFile out(target);
    const bool opened = out.open(QIODevice::WriteOnly);
    // Set before any content is written, so the temporary file does not hold it under wider
    // permissions.
    out.setPermissions(kPrivateFile);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    zip_int64_t n = 0;
    bool written = opened;
    // Ends at 0 for the end of the entry, at a negative count for a read error, or at a short
    // write. If the target did not open, nothing is read.
    while (written && (n = zip_fread(file, buffer.data(), zip_uint64_t(kChunk))) > 0)
        written = out.write(buffer.constData(), n) == n;
    zip_fclose(file);
    zip_discard(archive);
    // The commit comes last in the condition, so after an earlier failure it is not reached and
    // QSaveFile drops its temporary file, leaving an existing target unchanged.
    if (!written || n < 0 || !out.commit())
        throw StorageError(QStringLiteral("Cannot extract %1 to %2").arg(entry, nativePath(target)));
}
