#pragma once

#include <QStringList>

#include <vector>

class History;
struct SideFileFolder;

struct DeleteOutcome
{
    int removed = 0;
    QStringList undeletable; // captions of items whose side file could not be removed
};

// Removes the items of these item-table rows (any order) together with their side files, and
// saves the table once. Protected items stay. Each side file goes before its row; an item whose
// side file cannot be removed keeps its row, so no row outlives its file and no file its row.
DeleteOutcome DeleteItems(History &history, const SideFileFolder &sideFiles, std::vector<int> itemRows);

// The one message about the items that could not be deleted; empty when there are none.
QString UndeletableMessage(const QStringList &captions);
