// The main window's side of the preview pane: which item it shows and when, the clicks on the
// Protected, Reminder and Favorite cells, and the item commands that follow what is shown.
#include "TfrmMain.h"
#include "core/BusyCursor.h"
#include "core/ItemKinds.h"
#include "platform/Dialogs.h"
#include "core/AppContext.h"
#include "files/StorageError.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/model/GridModel.h"
#include "views/preview/PreviewPane.h"

#include <QAction>
#include <QApplication>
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

void TfrmMain::connectPreview()
{
    connect(cxGrid1DBTableView1, &QAbstractItemView::clicked, this, &TfrmMain::cxGrid1DBTableView1CellClick);
    // The preview follows the focused row however it moved (keys, a new item, a locate). Moves in
    // one go (a held Page Down) are shown once, for the row where they end.
    auto *followFocus = new QTimer(this);
    followFocus->setSingleShot(true);
    followFocus->setInterval(0);
    connect(cxGrid1, &ItemGrid::focusedItemChanged, followFocus, qOverload<>(&QTimer::start));
    connect(followFocus, &QTimer::timeout, this, [this] {
        if (m_context.history.items().currentRow() != fCurrentSelectedRow)
            cxGrid1DBTableView1CellClick(QModelIndex());
    });
    // A new item is shown once the event that kept it ends: its save comes first (a large copy
    // takes a while to show), and the items one change keeps are shown once.
    auto *showKept = new QTimer(this);
    showKept->setSingleShot(true);
    showKept->setInterval(0);
    connect(showKept, &QTimer::timeout, this, &TfrmMain::RefreshPreview);
    connect(&m_context.history, &History::itemKept, showKept, [showKept](qint32, bool refresh) {
        if (refresh)
            showKept->start();
    });
    connect(dxNavBar1->dxNavBar1CopyClipboard, &QAction::triggered, this,
            [this] { dxNavBar1CopyClipboardClick(dxNavBar1->dxNavBar1CopyClipboard); });
}

void TfrmMain::cxGrid1DBTableView1CellClick(const QModelIndex &cell)
{
    if (cell.isValid()) {
        const int row = itemRowOf(cell);
        if (row < 0)
            return;
        m_context.history.setCurrentRow(row);
        const qint32 id = m_context.history.items().row(row).id;
        switch (ItemField(cell.column())) {
        case ItemField::Protected:
            QMetaObject::invokeMethod(this, [this, id] { toggleProtected(id); }, Qt::QueuedConnection);
            break;
        case ItemField::WithReminder:
            QMetaObject::invokeMethod(this, [this, id] { emit reminderToggleRequested(id); }, Qt::QueuedConnection);
            break;
        case ItemField::Favorite:
            toggleFavorite(row);
            break;
        default:
            break;
        }
    }
    const int row = m_context.history.items().currentRow();
    if (row == fCurrentSelectedRow)
        return;
    ClearPreview();
    fCurrentSelectedRow = row;
    if (row >= 0 && cxGrid1->hasRows())
        showFocusedItem();
}

void TfrmMain::RefreshPreview()
{
    // What is being typed stays until it is saved or dropped (a capture meanwhile would show
    // its item over it).
    if (m_editMode != EditMode::None)
        return;
    fCurrentSelectedRow = -1;
    if (m_context.history.items().current())
        cxGrid1DBTableView1CellClick(QModelIndex());
    else
        cxGrid1DBTableView1MouseDown(nullptr, Qt::NoButton, QPoint());
}

void TfrmMain::ClearPreview()
{
    // A preview that lets events through is not torn down under its feet: it runs again after.
    if (m_previewing) {
        m_previewAgain = true;
        return;
    }
    fCurrentSelectedRow = -1;
    pnlPreview->clear();
}

void TfrmMain::showFocusedItem()
{
    if (m_previewing) {
        m_previewAgain = true;
        return;
    }
    const ItemRecord item = *m_context.history.items().current();
    m_previewing = true;
    const BusyCursor busy;
    const auto restore = qScopeGuard([this] { m_previewing = false; });
    try {
        pnlPreview->showItem(item);
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
    for (QAction *link : {dxNavBar1->dxNavBar1Delete, dxNavBar1->dxNavBar1CopyClipboard, dxNavBar1->dxNavBar1SaveItem})
        link->setEnabled(true);
    dxNavBar1->dxNavBar1Detach->setEnabled(!IsEmailAddress(item.caption));
    dxNavBar1->dxNavBar1OpenEdit->setEnabled(dxNavBar1->dxNavBar1Group1->tag() == 1
                                             && item.contentType != ContentCode::Html);
    if (std::exchange(m_previewAgain, false))
        QMetaObject::invokeMethod(this, &TfrmMain::RefreshPreview, Qt::QueuedConnection);
}

// UM_TOGGLEPROTECTED
void TfrmMain::toggleProtected(qint32 id)
{
    const int row = m_context.history.items().rowOfId(id);
    if (row < 0)
        return;
    ItemRecord changed = m_context.history.items().row(row);
    changed.isProtected = !changed.isProtected;
    m_context.history.update(row, changed);
}

void TfrmMain::toggleFavorite(int row)
{
    ItemRecord changed = m_context.history.items().row(row);
    changed.favorite = !changed.favorite;
    m_context.history.update(row, changed);
    emit quickListsChanged();
}
