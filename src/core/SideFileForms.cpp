#include "SideFileForms.h"

#include "core/items/FileNames.h"

#include <QFileInfo>

namespace {

bool hasItem(const SideFileFolder &folder, const QString &caption, SideKind kind)
{
    return folder.hasItem && folder.hasItem(caption, kind);
}

bool hasOwnArchive(const SideFileFolder &folder, const QString &fileCaption)
{
    return QFileInfo(folder.working + fileCaption + FileNames::ZippedFileSuffix).isFile();
}

// The file named archiveName is file item archiveName's plain copy, not an archive.
bool isAnotherItemsPlainCopy(const SideFileFolder &folder, const QString &archiveName)
{
    return hasItem(folder, archiveName, SideKind::File) && !hasOwnArchive(folder, archiveName);
}

// The file under this file item's caption is the archive of the item the caption's start names.
bool isAnotherItemsArchive(const SideFileFolder &folder, const QString &caption)
{
    for (const auto &[suffix, kind] : {std::pair{FileNames::ZippedFileSuffix, SideKind::File},
                                       std::pair{FileNames::ZippedFolderSuffix, SideKind::Folder}}) {
        if (caption.endsWith(suffix))
            return hasItem(folder, caption.chopped(suffix.size()), kind) && hasOwnArchive(folder, caption);
    }
    return false;
}

bool plainFormPresent(const QString &path, SideKind kind)
{
    const QFileInfo info(path);
    // A link in a folder's place is the folder's form too: it is removed with the item, never followed.
    return kind == SideKind::Folder ? info.isDir() || info.isSymLink() : info.isFile();
}

} // namespace

bool IsSideFileName(const QString &caption)
{
    return !caption.isEmpty() && caption != u"." && caption != u".." && !caption.contains(u'/')
           && !caption.contains(u'\\');
}

QString ArchiveNameOf(const QString &caption, SideKind kind)
{
    return caption + (kind == SideKind::Folder ? FileNames::ZippedFolderSuffix : FileNames::ZippedFileSuffix);
}

SideFileForms FindSideFileForms(const SideFileFolder &folder, const QString &caption, SideKind kind)
{
    if (kind == SideKind::None || !IsSideFileName(caption))
        return {};
    SideFileForms forms;
    const QString plain = folder.working + caption;
    if (plainFormPresent(plain, kind) && !(kind == SideKind::File && isAnotherItemsArchive(folder, caption)))
        forms.plain = plain;
    const QString archiveName = ArchiveNameOf(caption, kind);
    if (QFileInfo(folder.working + archiveName).isFile() && !isAnotherItemsPlainCopy(folder, archiveName))
        forms.archive = folder.working + archiveName;
    return forms;
}
