// "Save Item As..." and "Open/Edit" of the focused item.
#include "TfrmMain.h"
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "commands/OpenItem.h"
#include "commands/SaveItemAs.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "platform/Dialogs.h"
#include "storage/StorageError.h"
#include "storage/Texts.h"
#include "views/ItemGrid.h"
#include "views/preview/PreviewPane.h"

#include <QLabel>
#include <QTextBrowser>

// The label announces success only when SaveItemAs returns true; a false result leaves it as it
// was, and a StorageError goes to a dialog.
void TfrmMain::dxNavBar1SaveItemClick()
{
    const ItemRecord *focused = focusedItem();
    if (!focused)
        return;
    // The record is copied because the pointer reaches into the history's own table; the save then
    // works on a fixed value, whatever happens to that table meanwhile.
    const ItemRecord item = *focused;
    try {
        if (SaveItemAs(m_context, item))
            cxLabel1->setText(TranslateText(QStringLiteral("The item was saved successfully")));
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
}

// Besides finding the item, this makes the grid's focused row the current one in the history. It
// returns null for a negative row. The pointer belongs to the history, so callers copy the record
// before going on.
const ItemRecord *TfrmMain::focusedItem()
{
    const int row = cxGrid1->focusedItemRow();
    if (row < 0)
        return nullptr;
    m_context.history.setCurrentRow(row);
    return m_context.history.items().current();
}

void TfrmMain::dxNavBar1OpenEditClick()
{
    OpenContent();
}

void TfrmMain::OpenContent()
{
    const ItemRecord *focused = focusedItem();
    if (!focused)
        return;
    const ItemRecord item = *focused;
    QTextBrowser *box = pnlPreview->textBox();
    if (item.contentType == ContentCode::Text || item.contentType == ContentCode::RichText) {
        // A writable box means an edit is already running; starting again would replace what has
        // been typed.
        if (!box->isReadOnly())
            return;
        m_preview->RefreshPreview();
        if (!EditableInPlace(item)) {
            m_context.ports.dialogs().showMessage(TranslateText(QStringLiteral(
                "This rich text holds parts that cannot be shown here (such as pictures of other kinds, objects, "
                "headers, footers, notes or drawings). It is not opened for editing, so that none of them is lost.")));
            return;
        }
        // Only plain text is set again below. Rich text is edited from what the box holds, so its
        // loading has to end before edit mode starts.
        pnlPreview->finishLoading();
        // The box may show a long text shortened; the edit starts from the whole of it.
        if (item.contentType == ContentCode::Text) {
            box->setAcceptRichText(false);
            box->setPlainText(item.theContent.toString());
        }
        m_edit->enterEditMode(EditController::EditMode::EditingContent);
        return;
    }
    m_preview->RefreshPreview();
    try {
        OpenItemOutside(m_context, item);
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
    // Reached after a failed open too, since the StorageError ends in the catch above.
    box->setReadOnly(true);
}
