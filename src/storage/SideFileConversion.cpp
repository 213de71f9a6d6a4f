/*
 * Converts the entries of the working folder one at a time between the plain and the zipped form.
 * run() takes its list of names from pendingEntries() once, then passes each to zipEntry() or
 * unzipEntry(), which report trouble by throwing StorageError; run() turns that into a Failure and
 * goes on. Both directions finish the new form first and delete the old one last. Folders pass
 * through the scratch folder under a prefixed name, so that a half-done folder does not stand in
 * the working folder under its real name.
 */
#include "SideFileConversion.h"
#include "FileNames.h"
#include "FileSystem.h"
#include "FolderArchive.h"
#include "PrivateFiles.h"
#include "SideFiles.h"
#include "StorageError.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// endsWith() is case-sensitive by default, so a name whose suffix differs in case counts as plain.
bool isArchiveName(const QString &name)
{
    return name.endsWith(FileNames::ZippedFileSuffix) || name.endsWith(FileNames::ZippedFolderSuffix);
}

// Does not check that the name ends with the suffix; the caller must have made sure, or unrelated
// characters are cut off.
QString withoutSuffix(const QString &name, const QString &suffix)
{
    return name.left(name.size() - suffix.size());
}

// A file that is already missing counts as a failure too, since QFile::remove() returns false for
// it.
void removeFile(const QString &path)
{
    if (!QFile::remove(path))
        throw StorageError(QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(path)));
}

// The target name has to be free: callers move or empty whatever holds it first.
void renameEntry(const QString &from, const QString &to)
{
    if (!QDir().rename(from, to))
        throw StorageError(QStringLiteral("Cannot move %1 to %2")
                               .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
}

} // namespace

QStringList SideFileConversion::pendingEntries(bool toZipped) const
{
    // absolutePath() drops a trailing separator, which the comparison with absoluteFilePath()
    // below needs.
    const QString settings = QDir(settingsFolder).absolutePath();
    const QFileInfoList entries = QDir(workingFolder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    QStringList pending;
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && entry.absoluteFilePath().compare(settings, Qt::CaseInsensitive) == 0)
            continue;
        // Zipping keeps what is already an archive; unzipping keeps what is plain.
        const bool archive = entry.isFile() && isArchiveName(entry.fileName());
        // With toZipped on, a plain "notes.txt" gives false != true and is listed, while an
        // archive gives true != true and is left out; with toZipped off the two swap. A folder
        // counts as plain whatever its name, because only files can be archives here.
        if (archive != toZipped)
            pending << entry.fileName();
    }
    return pending;
}

QList<SideFileConversion::Failure> SideFileConversion::run(bool toZipped) const
{
    const QStringList pending = pendingEntries(toZipped);
    QList<Failure> failures;
    int done = 0;
    for (const QString &name : pending) {
        try {
            toZipped ? zipEntry(name) : unzipEntry(name);
        } catch (const StorageError &error) {
            failures.append({name, error.message()});
        }
        // Failed entries count as done as well, so the number reaches the total. Stopping here
        // falls between two entries, so none is left half converted.
        if (progress && !progress(++done, int(pending.size())))
            break;
    }
    return failures;
}

// The archive is complete (libzip writes it beside and renames it) before the plain form goes.
void SideFileConversion::zipEntry(const QString &name) const
{
    const QString path = workingFolder + name;
    if (QFileInfo(path).isDir()) {
        // Moved out in one step, so the folder is either whole in place or gone.
        const QString archive = path + FileNames::ZippedFolderSuffix;
        const QString zipped = scratchFolder + QStringLiteral("zipped-") + name;
        ZipFolderTree(path, archive);
        // A crash during an earlier run may have left a folder here, and the rename below needs
        // the name free.
        if (QFileInfo::exists(zipped))
            EmptyFolder(zipped, true);
        if (!MakePrivateFolder(scratchFolder) || !QDir().rename(path, zipped)) {
            // The plain folder is still in place, so the new archive goes, or the entry would
            // exist in both forms.
            QFile::remove(archive);
            throw StorageError(QStringLiteral("Cannot move %1 away").arg(QDir::toNativeSeparators(path)));
        }
        EmptyFolder(zipped, true);
    } else {
        ZipSideFile(path, workingFolder);
    }
}

// Expects a name that pendingEntries(false) listed: whatever lacks the file suffix is taken to
// have the folder suffix.
void SideFileConversion::unzipEntry(const QString &name) const
{
    const QString archive = workingFolder + name;
    if (name.endsWith(FileNames::ZippedFileSuffix)) {
        // One entry under the file's own name, written through a temporary file.
        const QString fileName = withoutSuffix(name, FileNames::ZippedFileSuffix);
        // A name made of the suffix alone leaves an empty string, which is refused here before it
        // can make the target the working folder itself.
        if (!IsSideFileName(fileName))
            throw StorageError(QStringLiteral("%1 names no side file").arg(name));
        ExtractZipEntry(archive, fileName, workingFolder + fileName);
        removeFile(archive);
        return;
    }
    // A folder is unpacked beside, then renamed into place; a folder of the same name left by
    // an interrupted conversion is replaced only once the new one is whole.
    const QString folderName = withoutSuffix(name, FileNames::ZippedFolderSuffix);
    if (!IsSideFileName(folderName))
        throw StorageError(QStringLiteral("%1 names no side folder").arg(name));
    const QString staged = scratchFolder + QStringLiteral("unpacking-") + folderName;
    const QString replaced = scratchFolder + QStringLiteral("replaced-") + folderName;
    const QString target = workingFolder + folderName;
    if (!MakePrivateFolder(scratchFolder))
        throw StorageError(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(scratchFolder)));
    // Files left from an interrupted unpacking would otherwise mix with those of this archive.
    if (QFileInfo::exists(staged))
        EmptyFolder(staged, true);
    if (!ZipEntryNames(archive))
        throw StorageError(QStringLiteral("%1 is not an archive").arg(QDir::toNativeSeparators(archive)));
    if (!MakePrivateFolder(staged))
        throw StorageError(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(staged)));
    ExtractZip(archive, staged);
    const bool hadTarget = QFileInfo::exists(target);
    if (hadTarget) {
        if (QFileInfo::exists(replaced))
            EmptyFolder(replaced, true);
        // The old folder is moved aside because a rename does not replace a folder that has
        // content. If the run ends between the two renames, the archive is still there to unpack
        // again.
        renameEntry(target, replaced);
    }
    renameEntry(staged, target);
    // From here on the folder in place is the only form needed; the replaced one goes last.
    removeFile(archive);
    if (hadTarget)
        EmptyFolder(replaced, true);
}
