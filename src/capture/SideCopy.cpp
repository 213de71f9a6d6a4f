#include "SideCopy.h"
#include "core/ItemKinds.h"
#include "core/SettingKeys.h"
#include "core/AppContext.h"
#include "storage/FolderArchive.h"
#include "storage/SideCopies.h"
#include "storage/SideFiles.h"
#include "storage/StorageError.h"
#include "storage/FileNames.h"

#include <QFileInfo>

namespace {

void discardCopy(AppContext &context, const QString &name, qint32 contentType)
{
    try {
        DeleteItemFiles(contentType, name, context.folders.working, SideFilesZipped(context));
    } catch (const StorageError &) {
        // A copy without an item only takes space; the failure that led here matters more.
    }
}

} // namespace

bool SideFilesZipped(const AppContext &context)
{
    return Preferences::ZipFolder.read(context.settings);
}

bool SideCopyExists(const AppContext &context, const QString &name, bool isFolder)
{
    const QString plain = context.folders.working + name;
    if (!SideFilesZipped(context))
        return QFileInfo::exists(plain);
    return QFileInfo::exists(plain + (isFolder ? FileNames::ZippedFolderSuffix : FileNames::ZippedFileSuffix));
}

void KeepSideCopy(const AppContext &context, const QString &source, const QString &name, bool isFolder)
{
    const QString plain = context.folders.working + name;
    if (!SideFilesZipped(context)) {
        if (isFolder)
            CopyFolderTree(source, plain, context.folders.temp);
        else
            CopyFileReplacing(source, plain);
    } else if (isFolder) {
        ZipFolderTree(source, plain + FileNames::ZippedFolderSuffix);
    } else {
        // The archive's one entry carries the item's name: a copy under that name is zipped.
        const QString named = context.folders.temp + name;
        CopyFileReplacing(source, named);
        ZipSideFile(named, context.folders.working);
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
