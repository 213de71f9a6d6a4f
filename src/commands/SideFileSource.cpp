/*
 * Finds the side file or folder that belongs to a history item and returns a path that can be read
 * at once. SideFileSourceOf gathers the folders; ReadySideFile looks the item up there by its
 * caption and unpacks a zipped one first.
 */
#include "SideFileSource.h"

#include "core/DataFolders.h"
#include "core/History.h"
#include "core/ItemKinds.h"
#include "core/ItemSideFiles.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "files/StorageError.h"
#include "files/ZipArchive.h"

#include <QFileInfo>

SideFileSource SideFileSourceOf(const History &history, const DataFolders &folders, const SettingsDocument &settings)
{
    return {SideFilesOf(history.items(), folders.working, Preferences::ZipFolder.read(settings)), folders.temp};
}

QString ReadySideFile(const SideFileSource &source, const ItemRecord &item)
{
    const bool isFolder = item.contentType == ContentCode::Folder;
    const auto missing = [&item] {
        return StorageError(TranslateText(QStringLiteral("The file of this item is missing")) + QStringLiteral(": ")
                            + item.caption);
    };
    if (!IsSideFileName(item.caption))
        throw missing();
    const SideFile side = SideFileOf(source.sideFiles, item.caption, isFolder ? SideKind::Folder : SideKind::File);
    if (side.path.isEmpty())
        throw missing();
    if (!side.zipped)
        return side.path;
    const QString unpacked = source.unpackFolder + item.caption;
    // A folder's archive is unpacked into a subfolder named by the caption, a file's straight into
    // the unpack folder, so both end up at the same path.
    ExtractZip(side.path, isFolder ? unpacked : source.unpackFolder);
    const QFileInfo info(unpacked);
    // The archive may not hold the expected name, so the result is checked.
    if (isFolder ? !info.isDir() : !info.isFile())
        throw missing();
    return unpacked;
}
