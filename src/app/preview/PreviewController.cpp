#include "PreviewController.h"

#include "core/BusyCursor.h"
#include "core/History.h"
#include "core/ItemKinds.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/TableView.h"
#include "views/model/GridModel.h"
#include "views/preview/PreviewPane.h"

#include <QAction>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The item-table row of a cell of either view; -1 for a group row.
int itemRowOf(const QModelIndex &cell)
{
    const auto *model = qobject_cast<const GridModel *>(cell.model());
    return model ? model->itemRow(cell) : -1;
}

} // namespace

PreviewController::PreviewController(History &history, Dialogs &dialogs, ItemGrid &grid, NavigationBar &bar,
                                     PreviewPane &pane, QLabel &status, QObject *parent)
    : QObject(parent),
      m_history(history),
      m_dialogs(dialogs),
      m_grid(grid),
      m_bar(bar),
      m_pane(pane),
      m_status(status)
{
    setObjectName(QStringLiteral("previewController"));
    connect(grid.tableView(), &QAbstractItemView::clicked, this, &PreviewController::cxGrid1DBTableView1CellClick);
    // The preview follows the focused row however it moved (keys, a new item, a locate). Moves in
    // one go (a held Page Down) are shown once, for the row where they end.
    m_followFocus = new QTimer(this);
    m_followFocus->setSingleShot(true);
    m_followFocus->setInterval(0);
    connect(&grid, &ItemGrid::focusedItemChanged, m_followFocus, qOverload<>(&QTimer::start));
    connect(m_followFocus, &QTimer::timeout, this, [this] {
        if (m_history.items().currentRow() != fCurrentSelectedRow)
            cxGrid1DBTableView1CellClick(QModelIndex());
    });
    // A new item is shown once the event that kept it ends: its save comes first (a large copy
    // takes a while to show), and the items one change keeps are shown once.
    auto *showKept = new QTimer(this);
    showKept->setSingleShot(true);
    showKept->setInterval(0);
    connect(showKept, &QTimer::timeout, this, &PreviewController::RefreshPreview);
    connect(&history, &History::itemKept, showKept, [showKept](qint32, bool refresh) {
        if (refresh)
            showKept->start();
    });
    connect(&grid, &ItemGrid::previewKeyReleased, this, &PreviewController::RefreshPreview);
}

void PreviewController::cxGrid1DBTableView1CellClick(const QModelIndex &cell)
{
    if (cell.isValid()) {
        const int row = itemRowOf(cell);
        if (row < 0)
            return;
        m_history.setCurrentRow(row);
        const qint32 id = m_history.items().row(row).id;
        switch (ItemField(cell.column())) {
        case ItemField::Protected:
            QMetaObject::invokeMethod(
                this, [this, id] { toggleProtected(id); }, Qt::QueuedConnection);
            break;
        case ItemField::WithReminder:
            QMetaObject::invokeMethod(
                this, [this, id] { emit reminderToggleRequested(id); }, Qt::QueuedConnection);
            break;
        case ItemField::Favorite: toggleFavorite(row); break;
        default: break;
        }
    }
    const int row = m_history.items().currentRow();
    if (row == fCurrentSelectedRow)
        return;
    ClearPreview();
    fCurrentSelectedRow = row;
    if (row >= 0 && m_grid.hasRows())
        showFocusedItem();
}

void PreviewController::RefreshPreview()
{
    if (m_held)
        return;
    fCurrentSelectedRow = -1;
    if (m_history.items().current()) {
        cxGrid1DBTableView1CellClick(QModelIndex());
    } else {
        m_status.clear();
        showNothing();
    }
}

void PreviewController::ClearPreview()
{
    // A preview that lets events through is not torn down under its feet: it runs again after.
    if (m_previewing) {
        m_previewAgain = true;
        return;
    }
    fCurrentSelectedRow = -1;
    m_pane.clear();
    emit previewCleared();
}

void PreviewController::FocusFirstRecord()
{
    if (m_history.items().isEmpty())
        return;
    if (!m_grid.hasRows()) {
        ClearPreview();
        return;
    }
    if (m_grid.focusedRowIndex() == 0 && fCurrentSelectedRow != -1)
        return;
    m_grid.focusFirstRow();
    fCurrentSelectedRow = 0;
    RefreshPreview();
}

void PreviewController::focusCurrentItem()
{
    fCurrentSelectedRow = -1;
    const int row = m_history.items().currentRow();
    if (row >= 0 && m_grid.focusItemRow(row))
        m_followFocus->start();
}

void PreviewController::showNothing()
{
    ClearPreview();
    for (QAction *link : {m_bar.dxNavBar1Delete, m_bar.dxNavBar1CopyClipboard, m_bar.dxNavBar1OpenEdit,
                          m_bar.dxNavBar1SaveItem, m_bar.dxNavBar1Detach})
        link->setEnabled(false);
}

void PreviewController::showFocusedItem()
{
    if (m_previewing) {
        m_previewAgain = true;
        return;
    }
    const ItemRecord item = *m_history.items().current();
    m_previewing = true;
    const BusyCursor busy;
    const auto restore = qScopeGuard([this] { m_previewing = false; });
    try {
        m_pane.showItem(item);
    } catch (const StorageError &error) {
        m_dialogs.showError(error.message());
    }
    // While an embedded window (the Logbook) covers the grid, the item links follow its rules.
    if (m_bar.dxNavBar1Group1->tag() == 1) {
        for (QAction *link : {m_bar.dxNavBar1Delete, m_bar.dxNavBar1CopyClipboard, m_bar.dxNavBar1SaveItem})
            link->setEnabled(true);
        m_bar.dxNavBar1Detach->setEnabled(!IsEmailAddress(item.caption));
        m_bar.dxNavBar1OpenEdit->setEnabled(item.contentType != ContentCode::Html);
    }
    if (std::exchange(m_previewAgain, false))
        QMetaObject::invokeMethod(this, &PreviewController::RefreshPreview, Qt::QueuedConnection);
}

// UM_TOGGLEPROTECTED
void PreviewController::toggleProtected(qint32 id)
{
    const int row = m_history.items().rowOfId(id);
    if (row < 0)
        return;
    ItemRecord changed = m_history.items().row(row);
    changed.isProtected = !changed.isProtected;
    m_history.update(row, changed);
}

void PreviewController::toggleFavorite(int row)
{
    ItemRecord changed = m_history.items().row(row);
    changed.favorite = !changed.favorite;
    m_history.update(row, changed);
    emit quickListsChanged();
}
