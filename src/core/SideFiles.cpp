/*
 * Zips, deletes and measures the side files in a working folder, and clears away temporary files
 * left beside their archives. Which path belongs to an item is decided by FindSideFileForms, while
 * the folder's hasItem callback keeps the cleanup away from a file item's own plain copy.
 */
#include "SideFiles.h"

#include "core/items/FileNames.h"
#include "files/ArchiveWriter.h"
#include "files/FileSystem.h"
#include "files/PrivateFiles.h"
#include "files/StorageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

void removeFile(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw StorageError(QStringLiteral("Cannot delete %1").arg(path));
}

} // namespace

void ZipSideFile(const QString &path, const QString &workingFolder, ArchiveTarget target)
{
    const QString name = QFileInfo(path).fileName();
    ArchiveWriter archive(workingFolder + name + FileNames::ZippedFileSuffix, target);
    archive.addFile(path, name.toUtf8());
    // The archive is committed before the plain file goes, so an exception up to here leaves the
    // original in place.
    archive.commit();
    removeFile(path);
}

void DeleteSideFiles(const SideFileFolder &folder, SideKind kind, const QString &caption)
{
    const QString path = FindSideFileForms(folder, caption, kind).preferred(folder.zipped);
    const QFileInfo info(path);
    if (path.isEmpty())
        return;
    // A link to a folder is removed as a link; emptying it would reach into the folder it points
    // to.
    if (info.isDir() && !info.isSymLink())
        EmptyFolder(path, true);
    else
        removeFile(path);
}

qint64 SideFilesSizeKB(const QString &workingFolder, const QString &settingsFolder, qint64 bound)
{
    const QFileInfoList entries =
        QDir(workingFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const QString settings = QDir(settingsFolder).absolutePath();
    qint64 sum = 0;
    for (const QFileInfo &entry : entries) {
        // With a positive bound, counting stops once the sum exceeds it, so the result then shows
        // that the bound is passed, not the full size.
        if (bound > 0 && sum > bound)
            break;
        // When sum equals bound the remainder is 0, the value passed for no limit, so at least 1
        // is handed down.
        if (!entry.isDir())
            sum += std::max<qint64>(FileSizeKB(entry.filePath()), 0);
        else if (entry.absoluteFilePath() != settings)
            sum += FolderSizeKB(entry.filePath(), bound > 0 ? std::max<qint64>(bound - sum, 1) : 0);
    }
    return sum;
}

void RemoveArchiveLeftovers(const SideFileFolder &folder)
{
    static const QRegularExpression leftover(QStringLiteral("^((.+)-(File|Folder)\\.zip)(\\.[A-Za-z0-9]{6}){1,2}$"));
    const QStringList files = QDir(folder.working).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files) {
        // "report.txt-File.zip.Ab12Cd" captures "report.txt-File.zip", "report.txt" and "File". It
        // is deleted if that archive exists or a file item "report.txt" is known; otherwise it
        // stays.
        const QRegularExpressionMatch match = leftover.match(name);
        if (!match.hasMatch() || (folder.hasItem && folder.hasItem(name, SideKind::File)))
            continue;
        const SideKind kind = match.captured(3) == u"Folder" ? SideKind::Folder : SideKind::File;
        const bool besideOurArchive = QFileInfo(folder.working + match.captured(1)).isFile()
                                      || (folder.hasItem && folder.hasItem(match.captured(2), kind));
        if (besideOurArchive)
            QFile::remove(folder.working + name);
    }
}
