/*
 * Builds item records for tests and finds, selects and lists items by caption, so that a test need
 * not handle ids or view rows. SelectCaptions() goes from caption to id, to table row, to an index
 * of the active model, and SelectedCaptions() goes back from index to caption. Captions should be
 * unique within a table, because a lookup stops at the first match.
 */
#pragma once

#include "core/items/ItemTable.h"
#include "views/ItemGrid.h"
#include "views/model/GridModel.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QStringList>

// Items of a test history and their records in the grid, by caption.

inline ItemRecord TextRecord(const QString &caption, bool isProtected = false, const QString &group = {})
{
    ItemRecord r;
    r.theContent = r.caption = caption;
    r.isProtected = isProtected;
    r.group = group;
    r.lastUsed = QDateTime::currentDateTime();
    return r;
}

inline ItemRecord RecordOf(qint32 contentType, const QString &caption, const QString &content = {})
{
    // Takes the time stamp from TextRecord() but replaces the content, which stays empty when none
    // is passed.
    ItemRecord r = TextRecord(caption);
    r.contentType = contentType;
    r.theContent = content;
    return r;
}

inline qint32 IdOf(const ItemTable &items, const QString &caption)
{
    for (int row = 0; row < items.rowCount(); ++row)
        if (items.row(row).caption == caption)
            return items.row(row).id;
    // No such caption. SelectCaptions() needs captions that are in the table.
    return -1;
}

// Every caption of the table, sorted.
inline QStringList CaptionsOf(const ItemTable &items)
{
    QStringList captions;
    for (int row = 0; row < items.rowCount(); ++row)
        captions << items.row(row).caption;
    captions.sort();
    return captions;
}

// Selects exactly the records with these captions in the active view (group rows aside).
inline void SelectCaptions(const ItemGrid &grid, const ItemTable &items, const QStringList &captions)
{
    QAbstractItemView *view = grid.activeView();
    GridModel &model = grid.activeModel();
    view->clearSelection();
    for (const QString &caption : captions) {
        const QModelIndex index = model.indexOfItemRow(items.rowOfId(IdOf(items, caption)));
        // Select adds to what is already selected, hence the clearing above. Rows takes in every
        // column, which selectedRows() requires before it reports a row.
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

inline QStringList SelectedCaptions(const ItemGrid &grid, const ItemTable &items)
{
    QStringList captions;
    GridModel &model = grid.activeModel();
    for (const QModelIndex &index : grid.activeView()->selectionModel()->selectedRows())
        if (!model.isGroupRow(index))
            captions << items.row(model.itemRow(index)).caption;
    captions.sort();
    return captions;
}
