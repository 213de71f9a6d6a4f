// "Copy To Clipboard" from the main window: the focused item, as the preview pane shows it.
#include "PreviewPaneContent.h"
#include "TfrmMain.h"
#include "paste/CopyBack.h"
#include "platform/Dialogs.h"
#include "storage/AppContext.h"
#include "storage/StorageError.h"

void TfrmMain::dxNavBar1CopyClipboardClick(QObject *sender)
{
    const bool addImage = sender && sender->objectName() == u"dxNavBar1AddImage";
    if (!addImage && !m_context.items.current())
        return;
    RefreshPreview();
    const ItemRecord *focused = m_context.items.current();
    if (!focused || !m_context.clipboard)
        return;
    const ItemRecord item = *focused;
    PreviewPaneContent shown(*pnlPreview);
    try {
        // Nothing copied (no side file, or the question cancelled): the item stays unused. From the
        // window a picture goes as GraphicsStore says, never as for direct pasting.
        if (!CopyItemBack(m_context, item, shown, false))
            return;
    } catch (const StorageError &error) {
        m_context.dialogs.showError(error.message());
        return;
    }
    MarkItemUsed(m_context, true);
}
