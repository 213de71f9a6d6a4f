#include "SideFileSource.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "core/ItemSideFiles.h"
#include "files/StorageError.h"
#include "core/Texts.h"
#include "files/ZipArchive.h"

#include <QFileInfo>

QString ReadySideFile(AppContext &context, const ItemRecord &item)
{
    const bool isFolder = item.contentType == ContentCode::Folder;
    const auto missing = [&item] {
        return StorageError(TranslateText(QStringLiteral("The file of this item is missing")) + QStringLiteral(": ")
                            + item.caption);
    };
    if (!IsSideFileName(item.caption))
        throw missing();
    const SideFile side = SideFileOf(context, item.caption, isFolder ? SideKind::Folder : SideKind::File);
    if (side.path.isEmpty())
        throw missing();
    if (!side.zipped)
        return side.path;
    const QString unpacked = context.folders.temp + item.caption;
    ExtractZip(side.path, isFolder ? unpacked : context.folders.temp);
    const QFileInfo info(unpacked);
    if (isFolder ? !info.isDir() : !info.isFile())
        throw missing();
    return unpacked;
}
