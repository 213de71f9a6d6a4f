#include "FileDrop.h"
#include "platform/ClipboardPort.h"
#include "core/AppContext.h"
#include "storage/FileSystem.h"
#include "storage/SideCopies.h"
#include "storage/SideFiles.h"
#include "storage/FileNames.h"

#include <QFileInfo>

namespace {

bool isFileItem(const QString &sidePath, bool asFile)
{
    return asFile || QFileInfo(sidePath).isFile() || QFileInfo::exists(sidePath + FileNames::ZippedFileSuffix);
}

bool isFolderItem(const QString &sidePath)
{
    return QFileInfo(sidePath).isDir() || QFileInfo::exists(sidePath + FileNames::ZippedFolderSuffix);
}

// The copy in "unziptoclip" of what the preview unpacked (or of the plain side file when it was
// never zipped); the folder holds only this one copy afterwards.
QString unzippedCopy(const AppContext &context, const QString &caption, bool isFolder)
{
    const QString unpacked = context.folders.temp + caption;
    const QString source = QFileInfo::exists(unpacked) ? unpacked : context.folders.working + caption;
    const QString target = context.folders.unzipToClipFolder() + caption;
    EmptyFolder(context.folders.unzipToClipFolder(), false);
    if (isFolder && QFileInfo(source).isDir())
        CopyFolderTree(source, target, context.folders.settings);
    else if (!isFolder && QFileInfo(source).isFile())
        CopyFileReplacing(source, target);
    return target;
}

} // namespace

bool CopyItemAsFileDrop(AppContext &context, const ItemRecord &item, bool asFile)
{
    if (!IsSideFileName(item.caption))
        return false;
    const QString sidePath = context.folders.working + item.caption;
    const bool isFile = isFileItem(sidePath, asFile);
    const bool isFolder = !isFile && isFolderItem(sidePath);
    if (!isFile && !isFolder)
        return false;
    // The form on disk decides: a conversion of the working folder may be half done.
    const bool zipped = QFileInfo::exists(sidePath + (isFolder ? FileNames::ZippedFolderSuffix : FileNames::ZippedFileSuffix));
    const QString path = zipped ? unzippedCopy(context, item.caption, isFolder) : sidePath;
    if (!QFileInfo::exists(path))
        return false;
    context.ports.clipboard().setFile(path);
    return true;
}
