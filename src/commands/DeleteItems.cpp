/*
 * Side files are deleted one by one in a loop that notes the rows it succeeded for, and those rows
 * leave the history in a single call afterwards. The row numbers therefore keep pointing at the
 * same items while the loop reads the table. Captions of failed items go into the outcome, from
 * which UndeletableMessage can build its text.
 */
#include "DeleteItems.h"

#include "core/History.h"
#include "core/ItemSideFiles.h"
#include "core/Texts.h"
#include "files/StorageError.h"

#include <algorithm>

DeleteOutcome DeleteItems(History &history, const SideFileFolder &sideFiles, std::vector<int> itemRows)
{
    std::sort(itemRows.begin(), itemRows.end());
    // Rows 5, 2, 5 become 2, 5; a repeat would otherwise have its side file deleted again and
    // count twice in removed.
    itemRows.erase(std::unique(itemRows.begin(), itemRows.end()), itemRows.end());
    const ItemTable &items = history.items();
    DeleteOutcome outcome;
    std::vector<int> removable;
    removable.reserve(itemRows.size());
    for (int row : itemRows) {
        if (row < 0 || row >= items.rowCount())
            continue;
        const ItemRecord &item = items.row(row);
        if (item.isProtected)
            continue;
        try {
            DeleteItemFiles(sideFiles, item.contentType, item.caption);
            removable.push_back(row);
        } catch (const StorageError &) {
            outcome.undeletable << item.caption;
        }
    }
    history.removeRows(removable);
    outcome.removed = int(removable.size());
    return outcome;
}

QString UndeletableMessage(const QStringList &captions)
{
    if (captions.isEmpty())
        return {};
    return TranslateText(QStringLiteral("These items were not deleted, their files could not be removed")) + u':'
           + QStringLiteral("\r\n") + captions.join(QStringLiteral("\r\n"));
}
