// "Copy To Clipboard" from the main window: the focused item, as the preview pane shows it.
#include "PreviewPaneContent.h"
#include "LastCopiedBox.h"
#include "TfrmMain.h"
#include "preview/PreviewController.h"
#include "views/ItemGrid.h"
#include "paste/CopyBack.h"
#include "platform/Dialogs.h"
#include "core/AppContext.h"
#include "storage/StorageError.h"

void TfrmMain::dxNavBar1CopyClipboardClick(QObject *sender)
{
    // Add Image Item, the quick menu and the "Last copied:" box make their item the current row
    // themselves; the other commands copy the record the grid focuses.
    const bool itemNamed = sender
        && (sender->objectName() == u"dxNavBar1AddImage" || sender->objectName() == u"pmHK"
            || sender->objectName() == u"lvSelected");
    if (itemNamed ? !m_context.history.items().current() : !focusedItem())
        return;
    m_preview->RefreshPreview();
    const ItemRecord *focused = m_context.history.items().current();
    if (!focused)
        return;
    const ItemRecord item = *focused;
    PreviewPaneContent shown(*pnlPreview);
    try {
        // Nothing copied (no side file, or the question cancelled): the item stays unused. From the
        // window a picture goes as GraphicsStore says; for the quick menu's paste as the
        // application in front takes it.
        if (!CopyItemBack(m_context, item, shown, m_copyForDirectPaste))
            return;
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
        return;
    }
    m_context.history.markUsed(true);
}

void TfrmMain::copyLastCopiedBack(qint32 id)
{
    const int row = m_context.history.items().rowOfId(id);
    if (row < 0)
        return;
    // Shown in the grid where it can be; copied in any case, since the box shows it.
    cxGrid1->focusItemRow(row);
    m_context.history.setCurrentRow(row);
    dxNavBar1CopyClipboardClick(lvSelected);
}
