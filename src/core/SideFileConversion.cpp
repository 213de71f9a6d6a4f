#include "SideFileConversion.h"

#include "SideFiles.h"

#include "core/items/FileNames.h"
#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "files/FolderArchive.h"
#include "files/PrivateFiles.h"
#include "files/SameContent.h"
#include "files/StorageError.h"
#include "files/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

StorageError takenError(const QString &path)
{
    return StorageError(QStringLiteral("%1 is taken by another file").arg(nativePath(path)));
}

void removeFile(const QString &path)
{
    if (!QFile::remove(path))
        throw StorageError(QStringLiteral("Cannot delete %1").arg(nativePath(path)));
}

void removeForm(const QString &path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        EmptyFolder(path, true);
    else
        removeFile(path);
}

// Renames without ever replacing what is at `to`.
void moveInto(const QString &from, const QString &to)
{
    if (isTaken(to))
        throw takenError(to);
    if (!QDir().rename(from, to))
        throw StorageError(QStringLiteral("Cannot move %1 to %2").arg(nativePath(from), nativePath(to)));
}

// A fresh folder in the scratch space, emptied of what an earlier run left there.
QString stagingFolder(const QString &scratchFolder, const QString &name)
{
    const QString staged = scratchFolder + name;
    if (QFileInfo(staged).isDir())
        EmptyFolder(staged, true);
    if (!MakePrivateFolder(staged))
        throw StorageError(QStringLiteral("Cannot create %1").arg(nativePath(staged)));
    return staged;
}

} // namespace

bool SideFileConversion::WasCutShort(const QString &settingsFolder)
{
    return QFileInfo::exists(settingsFolder + FileNames::UnfinishedConversionFile);
}

SideFileFolder SideFileConversion::folder(bool toZipped) const
{
    QSet<QString> files;
    QSet<QString> folders;
    for (const Item &item : items)
        (item.kind == SideKind::Folder ? folders : files).insert(item.caption);
    return {workingFolder, toZipped, [files, folders](const QString &caption, SideKind kind) {
                return (kind == SideKind::Folder ? folders : files).contains(caption);
            }};
}

QList<SideFileConversion::Item> SideFileConversion::pendingItems(bool toZipped) const
{
    const SideFileFolder side = folder(toZipped);
    const QString settings = QDir(settingsFolder).absolutePath();
    QList<Item> pending;
    QSet<QString> seen;
    for (const Item &item : items) {
        const SideFileForms forms = FindSideFileForms(side, item.caption, item.kind);
        const QString from = toZipped ? forms.plain : forms.archive;
        if (from.isEmpty() || QFileInfo(from).absoluteFilePath().compare(settings, Qt::CaseInsensitive) == 0)
            continue;
        const QString key = ArchiveNameOf(item.caption, item.kind);
        if (!seen.contains(key)) {
            seen.insert(key);
            pending << item;
        }
    }
    // An archive's name is another item's caption with an ending, so it sorts after that
    // caption. Zipping from the end moves the longer name's file into its own archive before the
    // shorter name's archive needs that name; unzipping from the start frees the archive's name
    // before the item of that name unpacks into it.
    std::stable_sort(pending.begin(), pending.end(), [toZipped](const Item &a, const Item &b) {
        return toZipped ? a.caption > b.caption : a.caption < b.caption;
    });
    return pending;
}

QList<SideFileConversion::Failure> SideFileConversion::run(bool toZipped) const
{
    const QList<Item> pending = pendingItems(toZipped);
    const SideFileFolder side = folder(toZipped);
    const QString unfinished = settingsFolder + FileNames::UnfinishedConversionFile;
    WriteFileAtomically(unfinished, QByteArray());
    QList<Failure> failures;
    int done = 0;
    for (const Item &item : pending) {
        // Looked for again: the items converted before may have freed or taken names.
        const SideFileForms forms = FindSideFileForms(side, item.caption, item.kind);
        const QString from = toZipped ? forms.plain : forms.archive;
        try {
            if (!from.isEmpty())
                toZipped ? zipItem(item, forms) : unzipItem(item, forms);
        } catch (const StorageError &error) {
            failures.append({QFileInfo(from).fileName(), error.message()});
        }
        if (progress && !progress(++done, int(pending.size())))
            return failures;
    }
    QFile::remove(unfinished);
    return failures;
}

// Both forms on disk are the item's when a conversion was cut short between writing the new
// form and removing the old one. The old one may go only when the two hold the same: otherwise
// the new form's name holds another file.
bool SideFileConversion::sameContent(const Item &item, const SideFileForms &forms) const
{
    const QString unpacked = stagingFolder(scratchFolder, QStringLiteral("comparing"));
    bool same = false;
    try {
        ExtractZip(forms.archive, unpacked);
        same = item.kind == SideKind::Folder ? SameTreeContent(forms.plain, unpacked)
                                             : SameFileContent(forms.plain, unpacked + u'/' + item.caption);
    } catch (const StorageError &) {
        // Not an archive at all: another file.
    }
    EmptyFolder(unpacked, true);
    return same;
}

// The archive is complete (written beside, then renamed) before the plain form goes.
void SideFileConversion::zipItem(const Item &item, const SideFileForms &forms) const
{
    if (!forms.archive.isEmpty()) {
        if (!sameContent(item, forms))
            throw takenError(forms.archive);
        removeForm(forms.plain);
        return;
    }
    if (item.kind == SideKind::File) {
        ZipSideFile(forms.plain, workingFolder, ArchiveTarget::New);
        return;
    }
    const QString archive = workingFolder + ArchiveNameOf(item.caption, item.kind);
    ZipFolderTree(forms.plain, archive, ArchiveTarget::New);
    // Moved out in one step, so the folder is either whole in place or gone.
    const QString zipped = scratchFolder + QStringLiteral("zipped-") + item.caption;
    if (QFileInfo::exists(zipped))
        EmptyFolder(zipped, true);
    if (!MakePrivateFolder(scratchFolder) || !QDir().rename(forms.plain, zipped)) {
        QFile::remove(archive);
        throw StorageError(QStringLiteral("Cannot move %1 away").arg(nativePath(forms.plain)));
    }
    EmptyFolder(zipped, true);
}

// The plain form is unpacked in the scratch space and renamed into place, never over anything.
void SideFileConversion::unzipItem(const Item &item, const SideFileForms &forms) const
{
    if (!forms.plain.isEmpty()) {
        if (!sameContent(item, forms))
            throw takenError(forms.plain);
        removeFile(forms.archive);
        return;
    }
    const QString target = workingFolder + item.caption;
    if (isTaken(target))
        throw takenError(target);
    if (!MakePrivateFolder(scratchFolder))
        throw StorageError(QStringLiteral("Cannot create %1").arg(nativePath(scratchFolder)));
    if (!ZipEntryNames(forms.archive))
        throw StorageError(QStringLiteral("%1 is not an archive").arg(nativePath(forms.archive)));
    if (item.kind == SideKind::File) {
        const QString unpacked = scratchFolder + QStringLiteral("unpacked-") + item.caption;
        ExtractZipEntry(forms.archive, item.caption, unpacked);
        try {
            moveInto(unpacked, target);
        } catch (const StorageError &) {
            QFile::remove(unpacked);
            throw;
        }
    } else {
        const QString staged = stagingFolder(scratchFolder, QStringLiteral("unpacking-") + item.caption);
        ExtractZip(forms.archive, staged);
        moveInto(staged, target);
    }
    removeFile(forms.archive);
}
