/*
 * Reads zip archives through libzip: it lists entry names, unpacks a whole archive below a folder,
 * or extracts one entry to a given path. Each of the three public functions opens the archive
 * read-only for itself, so no state passes between calls. Whole unpacking turns an entry's name
 * into checked parts, makes the folders, then copies the bytes. An entry that fails a name or link
 * check is skipped, while a failure to open, create or write throws StorageError.
 */
#include "ZipArchive.h"

#include "PrivateFiles.h"
#include "StorageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {

struct ArchiveCloser
{
    // zip_discard closes without writing anything back, which suits an archive opened read-only.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser
{
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

Archive openArchive(const QString &path)
{
    int error = 0;
    // A failed open gives a null Archive, which the callers test; the libzip error code goes no
    // further.
    return Archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
}

QString entryName(zip_t *archive, zip_uint64_t index)
{
    // With this flag libzip guesses the stored encoding and hands back UTF-8. A name that cannot
    // be read becomes empty, which safeParts() turns into a skipped entry.
    const char *name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

bool isLinkEntry(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) < 0)
        return false;
    // On Unix the upper 16 bits hold the file mode: 0xA1FF0000 gives 0xA1FF, whose type bits
    // 0xA000 mean a symbolic link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The entry's path split into names, with "." and empty names dropped. Empty when the path is
// absolute or climbs with "..". Both separators count: archives made on Windows use "\".
QStringList safeParts(const QString &name)
{
    QString path = name;
    // Done before the test for a leading slash, so that "\a" counts as absolute too. "a\.\b//c"
    // gives a, b, c; "a/../b" gives nothing.
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/'))
        return {};
    QStringList parts;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return {};
        if (part != u".")
            parts << part;
    }
    return parts;
}

// Makes the folders of parts below root, one name at a time, so that a link met on the way
// (one that was there before) is never followed; new ones are for the owner alone, as the rest
// of the working folder. Returns the folder's path, or empty.
QString makeFolders(const QString &root, const QStringList &parts)
{
    QString folder = root;
    for (const QString &part : parts) {
        folder += u'/' + part;
        const QFileInfo info(folder);
        // isSymLink() is asked first because exists() follows links and is false for a dangling
        // one.
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return {};
        if (!info.exists() && !MakePrivateFolder(folder))
            throw StorageError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    // With no parts this is root itself, the case of a file at the top of the archive.
    return folder;
}

void writeEntry(zip_t *archive, zip_uint64_t index, const QString &path)
{
    Entry entry(zip_fopen_index(archive, index, 0));
    QFile out(path);
    // The entry is tested first, so one that libzip cannot open does not truncate a file already
    // at path.
    if (!entry || !out.open(QIODevice::WriteOnly | QIODevice::Truncate, kPrivateFile))
        throw StorageError(QStringLiteral("Cannot unpack %1").arg(QDir::toNativeSeparators(path)));
    out.setPermissions(kPrivateFile); // a file that was there keeps its mode on open
    char buffer[64 * 1024];
    for (;;) {
        // Negative means a read or decompression failure, zero the end of the entry; a short count
        // is normal.
        const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
        if (read < 0)
            throw StorageError(QStringLiteral("Cannot unpack %1").arg(QDir::toNativeSeparators(path)));
        if (read == 0)
            break;
        if (out.write(buffer, read) != read)
            throw StorageError(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path)));
    }
}

} // namespace

std::optional<QStringList> ZipEntryNames(const QString &archivePath)
{
    const Archive archive = openArchive(archivePath);
    if (!archive)
        return std::nullopt;
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << entryName(archive.get(), zip_uint64_t(i));
    return names;
}

void ExtractZip(const QString &archivePath, const QString &targetFolder)
{
    const Archive archive = openArchive(archivePath);
    if (!archive)
        throw StorageError(QStringLiteral("Cannot open the archive %1").arg(QDir::toNativeSeparators(archivePath)));
    QString root = QDir::cleanPath(targetFolder);
    if (!MakePrivateFolder(root))
        throw StorageError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(root)));

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const QString name = entryName(archive.get(), index);
        // Empty parts must be skipped before takeLast() below, which needs at least one name.
        QStringList parts = safeParts(name);
        if (parts.isEmpty() || isLinkEntry(archive.get(), index))
            continue;
        const bool isFolder = name.endsWith(u'/') || name.endsWith(u'\\');
        // For "a/b.txt" the folders are "a" and the file is "b.txt"; for "a/b/" both names are
        // folders and nothing is left to write.
        const QString fileName = isFolder ? QString() : parts.takeLast();
        const QString folder = makeFolders(root, parts);
        if (folder.isEmpty() || isFolder)
            continue;
        const QString path = folder + u'/' + fileName;
        const QFileInfo target(path);
        // Opening a link for writing would write to the place it points at. An ordinary file is
        // overwritten, so of two entries with the same path the later one stays.
        if (target.isSymLink() || target.isDir())
            continue;
        writeEntry(archive.get(), index, path);
    }
}

void ExtractZipEntry(const QString &archivePath, const QString &entry, const QString &target)
{
    const Archive archive = openArchive(archivePath);
    const auto failure = [&] {
        return StorageError(QStringLiteral("Cannot extract %1 from %2 to %3")
                                .arg(entry, QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(target)));
    };
    if (!archive)
        throw failure();
    // Declared after the archive, so that it is closed before the archive is discarded.
    const Entry file(zip_fopen(archive.get(), entry.toUtf8().constData(), ZIP_FL_ENC_UTF_8));
    // Until commit() the data sits in a temporary file, which is dropped when a throw leaves this
    // function; the old target then stays as it was.
    QSaveFile out(target);
    if (!file || !out.open(QIODevice::WriteOnly))
        throw failure();
    out.setPermissions(kPrivateFile);
    char buffer[64 * 1024];
    // Kept outside the loop because its last value tells the end of the entry (0) from a read
    // failure (negative), which must prevent the commit.
    zip_int64_t n = 0;
    while ((n = zip_fread(file.get(), buffer, sizeof buffer)) > 0)
        if (out.write(buffer, n) != n)
            throw failure();
    // commit() alone would rename a file whose buffered end never reached a full disk.
    if (n < 0 || !out.flush() || !out.commit())
        throw failure();
}
