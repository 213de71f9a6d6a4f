/*
 * Reads the active view's selected rows as item rows, and narrows that selection by a predicate.
 * Both functions have the active model tell group rows from items.
 */
#include "GridSelection.h"
#include "views/ItemGrid.h"
#include "views/model/GridModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace {

QModelIndexList selectedRows(const ItemGrid &grid)
{
    return grid.activeView()->selectionModel()->selectedRows();
}

} // namespace

// The count includes group rows: two items and one group heading give count 3, two itemRows and
// groupRowSelected true.
GridSelection SelectionOf(const ItemGrid &grid)
{
    const GridModel &model = grid.activeModel();
    GridSelection selection;
    const QModelIndexList rows = selectedRows(grid);
    selection.count = int(rows.size());
    selection.itemRows.reserve(rows.size());
    for (const QModelIndex &index : rows) {
        if (model.isGroupRow(index))
            selection.groupRowSelected = true;
        else if (const int row = model.itemRow(index); row >= 0)
            selection.itemRows.push_back(row);
    }
    return selection;
}

void DeselectRows(ItemGrid &grid, const std::function<bool(int itemRow)> &leave)
{
    const GridModel &model = grid.activeModel();
    // Group rows are deselected without asking leave; the rest go when it returns true. Collecting
    // them first makes it one selection change.
    QItemSelection left;
    for (const QModelIndex &index : selectedRows(grid)) {
        if (model.isGroupRow(index) || leave(model.itemRow(index)))
            left.select(index, index);
    }
    grid.activeView()->selectionModel()->select(left, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}
