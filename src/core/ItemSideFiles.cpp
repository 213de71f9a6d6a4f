#include "ItemSideFiles.h"
#include "AppContext.h"
#include "ItemKinds.h"
#include "SettingKeys.h"
#include "storage/FileNameCase.h"
#include "storage/SideFiles.h"

bool HasSideItem(const ItemTable &items, const QString &caption, SideKind kind)
{
    for (int row = 0; row < items.rowCount(); ++row) {
        const ItemRecord &item = items.row(row);
        if (SideKindOf(item.contentType) == kind && item.caption.compare(caption, FileNameCase()) == 0)
            return true;
    }
    return false;
}

SideFileFolder SideFilesOf(const AppContext &context)
{
    const ItemTable &items = context.history.items();
    return {context.folders.working, Preferences::ZipFolder.read(context.settings),
            [&items](const QString &caption, SideKind kind) { return HasSideItem(items, caption, kind); }};
}

SideFile SideFileOf(const AppContext &context, const QString &caption, SideKind kind)
{
    const SideFileFolder folder = SideFilesOf(context);
    const SideFileForms forms = FindSideFileForms(folder, caption, kind);
    const QString path = forms.preferred(folder.zipped);
    return {path, forms.isArchive(path)};
}

void DeleteItemFiles(const AppContext &context, qint32 contentType, const QString &caption)
{
    DeleteSideFiles(SideFilesOf(context), SideKindOf(contentType), caption);
}

QList<SideFileConversion::Item> SideItemsOf(const ItemTable &items)
{
    QList<SideFileConversion::Item> found;
    for (int row = 0; row < items.rowCount(); ++row) {
        const ItemRecord &item = items.row(row);
        if (SideKindOf(item.contentType) != SideKind::None && IsSideFileName(item.caption))
            found.append({item.caption, SideKindOf(item.contentType)});
    }
    return found;
}
