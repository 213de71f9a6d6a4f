#pragma once

#include <QModelIndex>

#include <functional>
#include <vector>

class History;
class ItemGrid;
struct ItemRecord;

// The selection of the grid's active view.
struct GridSelection
{
    std::vector<int> itemRows; // item-table rows of the selected records, in selection order
    bool groupRowSelected = false;
    int count = 0; // selected rows or cards, group rows included
};

GridSelection SelectionOf(const ItemGrid &grid);

// Takes group rows, and the selected rows for which leave is true, out of the active view's selection, in one go.
void DeselectRows(ItemGrid &grid, const std::function<bool(int itemRow)> &leave);

// The item of the record the grid focuses, made the history's current row; null when the grid
// focuses none (a group row, or a search or filter that leaves no row): commands on "the
// focused item" then do nothing.
const ItemRecord *FocusedItem(const ItemGrid &grid, History &history);
