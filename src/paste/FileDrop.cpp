#include "FileDrop.h"

#include "core/AppContext.h"
#include "core/ItemSideFiles.h"
#include "core/SideFiles.h"
#include "files/FileSystem.h"
#include "files/SideCopies.h"
#include "platform/ClipboardPort.h"

#include <QFileInfo>

namespace {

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
    // The item's own form on disk decides: a conversion of the working folder may be half done.
    SideFile side = SideFileOf(context, item.caption, SideKind::File);
    const bool isFolder = !asFile && side.path.isEmpty();
    if (isFolder)
        side = SideFileOf(context, item.caption, SideKind::Folder);
    if (side.path.isEmpty() && !asFile)
        return false;
    const QString path =
        side.zipped ? unzippedCopy(context, item.caption, isFolder) : context.folders.working + item.caption;
    if (!QFileInfo::exists(path))
        return false;
    context.ports.clipboard().setFile(path);
    return true;
}
