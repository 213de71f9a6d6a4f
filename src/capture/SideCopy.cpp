#include "SideCopy.h"

#include "core/AppContext.h"
#include "core/ItemSideFiles.h"
#include "core/SettingKeys.h"
#include "core/SideFiles.h"
#include "core/items/FileNames.h"
#include "files/FolderArchive.h"
#include "files/SideCopies.h"
#include "files/StorageError.h"

#include <QFileInfo>

namespace {

void discardCopy(AppContext &context, const QString &name, qint32 contentType)
{
    try {
        DeleteItemFiles(SideFilesOf(context), contentType, name);
    } catch (const StorageError &) {
        // A copy without an item only takes space; the failure that led here matters more.
    }
}

} // namespace

bool SideFilesZipped(const AppContext &context)
{
    return Preferences::ZipFolder.read(context.settings);
}

bool SideNameTaken(const AppContext &context, const QString &name, bool isFolder)
{
    const QString plain = context.folders.working + name;
    const QString archive = context.folders.working + ArchiveNameOf(name, isFolder ? SideKind::Folder : SideKind::File);
    return QFileInfo::exists(plain) || QFileInfo(plain).isSymLink() || QFileInfo::exists(archive);
}

void KeepSideCopy(const AppContext &context, const QString &source, const QString &name, bool isFolder, CopySource from)
{
    const auto placeFile = from == CopySource::Scratch ? MoveFileReplacing : CopyFileReplacing;
    // Refreshed in the form it is in: a copy that a conversion left plain in a zipped folder (its
    // archive's name taken) stays plain. A first archive never goes over a file already there.
    const SideFile current = SideFileOf(context, name, isFolder ? SideKind::Folder : SideKind::File);
    const bool zipped = current.path.isEmpty() ? SideFilesZipped(context) : current.zipped;
    const QString plain = context.folders.working + name;
    if (!zipped) {
        if (isFolder)
            CopyFolderTree(source, plain, context.folders.temp);
        else
            placeFile(source, plain);
    } else if (isFolder) {
        ZipFolderTree(source, plain + FileNames::ZippedFolderSuffix,
                      current.path.isEmpty() ? ArchiveTarget::New : ArchiveTarget::Update);
    } else {
        // The archive's one entry carries the item's name: a copy under that name is zipped.
        const QString named = context.folders.temp + name;
        placeFile(source, named);
        ZipSideFile(named, context.folders.working,
                    current.path.isEmpty() ? ArchiveTarget::New : ArchiveTarget::Replace);
    }
}

bool StoreWithSideCopy(AppContext &context, const QString &name, qint32 contentType, const std::function<bool()> &store)
{
    bool stored = false;
    try {
        stored = store();
    } catch (const StorageError &) {
        discardCopy(context, name, contentType);
        throw;
    }
    if (!stored)
        discardCopy(context, name, contentType);
    return stored;
}
