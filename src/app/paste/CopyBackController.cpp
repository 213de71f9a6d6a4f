/*
 * Copies the history's current item back and counts it as used. The link, the copy key and the
 * last copied box all end in copyCurrentItem, which refreshes the preview, lets the injected copy
 * function read the pane, and marks the item used after a successful copy. Callers must therefore
 * make the wanted item current first.
 */
#include "CopyBackController.h"

#include "app/LastCopiedBox.h"
#include "app/items/GridSelection.h"
#include "app/paste/PreviewPaneContent.h"
#include "app/preview/PreviewController.h"
#include "core/History.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"

#include <QAction>

CopyBackController::CopyBackController(History &history, Dialogs &dialogs, ItemGrid &grid, NavigationBar &bar,
                                       PreviewPane &pane, LastCopiedBox &lastCopied, PreviewController &preview,
                                       CopyItem copy, QObject *parent)
    : QObject(parent),
      m_history(history),
      m_dialogs(dialogs),
      m_grid(grid),
      m_pane(pane),
      m_preview(preview),
      m_copy(std::move(copy))
{
    setObjectName(QStringLiteral("copyBackController"));
    connect(bar.dxNavBar1CopyClipboard, &QAction::triggered, this, &CopyBackController::dxNavBar1CopyClipboardClick);
    connect(&grid, &ItemGrid::copyKeyPressed, this, &CopyBackController::dxNavBar1CopyClipboardClick);
    connect(&lastCopied, &LastCopiedBox::copyRequested, this, &CopyBackController::copyLastCopiedBack);
}

void CopyBackController::dxNavBar1CopyClipboardClick()
{
    // The focused item is just a condition here; what gets copied is the history's current item.
    if (FocusedItem(m_grid, m_history))
        copyCurrentItem();
}

void CopyBackController::copyCurrentItem(bool directPaste)
{
    if (!m_history.items().current())
        return;
    m_preview.RefreshPreview();
    // Looked up again after the refresh instead of keeping a pointer across it, then copied, so
    // that the record stays valid while the copy runs.
    const ItemRecord *current = m_history.items().current();
    if (!current)
        return;
    const ItemRecord item = *current;
    PreviewPaneContent shown(m_pane);
    try {
        // Nothing copied (no side file, the question cancelled): the item stays unused.
        if (!m_copy(item, shown, directPaste))
            return;
    } catch (const StorageError &error) {
        m_dialogs.showError(error.message());
        return;
    }
    m_history.markUsed(true);
}

void CopyBackController::copyLastCopiedBack(qint32 id)
{
    // The box hands over an ID, which may no longer be in the history; then nothing is copied.
    const int row = m_history.items().rowOfId(id);
    if (row < 0)
        return;
    // Shown in the grid where it can be; copied in any case, since the box shows it.
    m_grid.focusItemRow(row);
    // Set after the grid was asked to focus the row, so that this row is current even where the
    // grid can't show it.
    m_history.setCurrentRow(row);
    copyCurrentItem();
}
