/*
 * Connects the history's items with their files in the working folder. SideFilesOf bundles the
 * folder, the wanted form and a test whether the history names a caption; SideFileOf uses that
 * bundle to find the path to read. SideItemsOf picks out the rows that count, for that test too.
 */
#include "ItemSideFiles.h"

#include "AppContext.h"
#include "ItemKinds.h"
#include "SettingKeys.h"
#include "SideFiles.h"

#include "files/FileNameCase.h"

#include <QSet>

#include <memory>
#include <optional>

namespace {

// The kind in front keeps a file and a folder of one caption apart. Unless names are
// case-sensitive, captions differing only in case share a key.
QString itemKey(const QString &caption, SideKind kind)
{
    const QString key = QString::number(int(kind)) + u':' + caption;
    return FileNameCase() == Qt::CaseSensitive ? key : key.toCaseFolded();
}

} // namespace

SideFileFolder SideFilesOf(const ItemTable &items, const QString &workingFolder, bool zipped)
{
    // Shared, so that copies of the lambda fill and read one set; the optional tells "not gathered
    // yet" from "gathered, but empty".
    auto keys = std::make_shared<std::optional<QSet<QString>>>();
    // The table is captured by reference and read at the first call, so it must outlive the
    // result.
    return {workingFolder, zipped, [&items, keys](const QString &caption, SideKind kind) {
                if (!*keys) {
                    keys->emplace();
                    for (const SideFileConversion::Item &item : SideItemsOf(items))
                        (*keys)->insert(itemKey(item.caption, item.kind));
                }
                return (*keys)->contains(itemKey(caption, kind));
            }};
}

SideFileFolder SideFilesOf(const AppContext &context)
{
    return SideFilesOf(context.history.items(), context.folders.working, Preferences::ZipFolder.read(context.settings));
}

SideFile SideFileOf(const SideFileFolder &folder, const QString &caption, SideKind kind)
{
    const SideFileForms forms = FindSideFileForms(folder, caption, kind);
    const QString path = forms.preferred(folder.zipped);
    // Judged by the path chosen, not by folder.zipped, as the item may exist in the other form
    // alone.
    return {path, forms.isArchive(path)};
}

SideFile SideFileOf(const AppContext &context, const QString &caption, SideKind kind)
{
    return SideFileOf(SideFilesOf(context), caption, kind);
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

void DeleteItemFiles(const SideFileFolder &sideFiles, qint32 contentType, const QString &caption)
{
    DeleteSideFiles(sideFiles, SideKindOf(contentType), caption);
}
