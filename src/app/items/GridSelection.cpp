/*
 * Turns the active view's selection into item-table rows for the commands. Both SelectionOf and
 * DeselectRows start from the same list of first cells, so they agree on what counts as a selected
 * row. FocusedItem goes by the grid's focus instead and also moves the history's current row.
 */
#include "GridSelection.h"

#include "core/History.h"
#include "views/ItemGrid.h"
#include "views/model/GridModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <set>

namespace {

// The first cell of every selected row, each once. Read from the selection's ranges: the
// selection model's own selectedRows() tests each row against every range, which takes seconds
// on a selection of thousands of scattered rows.
QModelIndexList selectedRows(const ItemGrid &grid)
{
    QModelIndexList rows;
    std::set<std::pair<quintptr, int>> seen;
    for (const QItemSelectionRange &range : grid.activeView()->selectionModel()->selection()) {
        // A row split into several column ranges is counted through the one that holds column 0.
        if (range.left() != 0)
            continue;
        const QModelIndex parent = range.parent();
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QModelIndex first = range.model()->index(row, 0, parent);
            // Overlapping ranges add a row once: rows 2 to 4 and 4 to 6 under one parent give five
            // rows, not six.
            if (seen.insert({first.internalId(), row}).second)
                rows << first;
        }
    }
    return rows;
}

} // namespace

GridSelection SelectionOf(const ItemGrid &grid)
{
    const GridModel &model = grid.activeModel();
    GridSelection selection;
    const QModelIndexList rows = selectedRows(grid);
    // Two records and a group row give a count of 3 but two itemRows, so test count for "nothing
    // selected" and itemRows for "no records".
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
    QItemSelection left;
    for (const QModelIndex &index : selectedRows(grid)) {
        // leave is not asked about group rows, but it can be given a negative row when the model
        // has no item for the index.
        if (model.isGroupRow(index) || leave(model.itemRow(index)))
            left.select(index, index);
    }
    grid.activeView()->selectionModel()->select(left, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

const ItemRecord *FocusedItem(const ItemGrid &grid, History &history)
{
    const int row = grid.focusedItemRow();
    if (row < 0)
        return nullptr;
    history.setCurrentRow(row);
    return history.items().current();
}
