#include "SideFileSource.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "core/SettingKeys.h"
#include "storage/FileNames.h"
#include "storage/SideFiles.h"
#include "storage/StorageError.h"
#include "storage/Texts.h"
#include "storage/ZipArchive.h"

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
    const QString plain = context.folders.working + item.caption;
    const auto present = [isFolder](const QString &path) {
        const QFileInfo info(path);
        return isFolder ? info.isDir() : info.isFile();
    };
    if (Preferences::ZipFolder.read(context.settings)) {
        const QString temp = context.folders.temp + item.caption;
        if (isFolder && QFileInfo::exists(plain + FileNames::ZippedFolderSuffix)) {
            ExtractZip(plain + FileNames::ZippedFolderSuffix, temp);
            return temp;
        }
        if (!isFolder && QFileInfo::exists(plain + FileNames::ZippedFileSuffix)) {
            ExtractZip(plain + FileNames::ZippedFileSuffix, context.folders.temp);
            if (present(temp))
                return temp;
        }
    }
    if (present(plain))
        return plain;
    throw missing();
}
