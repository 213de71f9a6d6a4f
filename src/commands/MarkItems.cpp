/*
 * Sets one field on many items through changeRows, which lets a callback alter a copy of each
 * record and writes it back only when the callback reports a difference.
 */
#include "MarkItems.h"

#include "core/History.h"

namespace {

constexpr qsizetype kGroupLength = 50;

template<typename Change>
int changeRows(History &history, const std::vector<int> &itemRows, Change change)
{
    // Lives until the function returns, so the updates in the loop share one save.
    const History::SaveBatch oneSave(history);
    int changed = 0;
    for (int row : itemRows) {
        if (row < 0 || row >= history.items().rowCount())
            continue;
        ItemRecord record = history.items().row(row);
        if (!change(record))
            continue;
        history.update(row, record);
        ++changed;
    }
    return changed;
}

} // namespace

int SetItemsProtected(History &history, const std::vector<int> &itemRows, bool value)
{
    // The exchange stores the new value and yields the old one, so protecting an already protected
    // item is neither written nor counted.
    return changeRows(history, itemRows,
                      [value](ItemRecord &record) { return std::exchange(record.isProtected, value) != value; });
}

int SetItemsFavorite(History &history, const std::vector<int> &itemRows, bool value)
{
    return changeRows(history, itemRows,
                      [value](ItemRecord &record) { return std::exchange(record.favorite, value) != value; });
}

int SetItemsGroup(History &history, const std::vector<int> &itemRows, const QString &group)
{
    // Cut before comparing: a 60-character name whose first 50 characters are already the item's
    // group changes nothing.
    const QString value = group.left(kGroupLength);
    return changeRows(history, itemRows,
                      [&value](ItemRecord &record) { return std::exchange(record.group, value) != value; });
}
