/*
 * Connects the save and the open/edit links to the item focused in the grid. Both handlers look
 * the item up, do nothing when there is none, and work on a copy of its record. Texts go to the
 * edit controller; other kinds go through the shell port, with their side files found through the
 * history, folders and settings. A StorageError ends as an error box in either case.
 */
#include "OpenSaveController.h"

#include "GridSelection.h"

#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "commands/OpenItem.h"
#include "commands/SaveItemAs.h"
#include "commands/SideFileSource.h"
#include "core/History.h"
#include "core/ItemKinds.h"
#include "core/Texts.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "views/NavigationBar.h"

#include <QAction>
#include <QLabel>

OpenSaveController::OpenSaveController(History &history, const SettingsDocument &settings, const DataFolders &folders,
                                       Dialogs &dialogs, ShellPort &shell, ItemGrid &grid, NavigationBar &bar,
                                       QLabel &status, PreviewController &preview, EditController &edit,
                                       QObject *parent)
    : QObject(parent),
      m_history(history),
      m_settings(settings),
      m_folders(folders),
      m_dialogs(dialogs),
      m_shell(shell),
      m_grid(grid),
      m_status(status),
      m_preview(preview),
      m_edit(edit)
{
    setObjectName(QStringLiteral("openSaveController"));
    connect(bar.dxNavBar1OpenEdit, &QAction::triggered, this, &OpenSaveController::dxNavBar1OpenEditClick);
    connect(bar.dxNavBar1SaveItem, &QAction::triggered, this, &OpenSaveController::dxNavBar1SaveItemClick);
}

void OpenSaveController::dxNavBar1SaveItemClick()
{
    const ItemRecord *focused = FocusedItem(m_grid, m_history);
    if (!focused)
        return;
    // Copied because the pointer leads into the history's own records, which could change while a
    // dialog is open.
    const ItemRecord item = *focused;
    try {
        // A false result, with nothing saved, leaves the status line as it was.
        if (SaveItemAs(m_dialogs, SideFileSourceOf(m_history, m_folders, m_settings), item))
            m_status.setText(TranslateText(QStringLiteral("The item was saved successfully")));
    } catch (const StorageError &error) {
        m_dialogs.showError(error.message());
    }
}

void OpenSaveController::dxNavBar1OpenEditClick()
{
    const ItemRecord *focused = FocusedItem(m_grid, m_history);
    if (!focused)
        return;
    const ItemRecord item = *focused;
    // Both text kinds end here, so the refresh and the outside opening below are for the other
    // kinds; editItem does its own refresh.
    if (item.contentType == ContentCode::Text || item.contentType == ContentCode::RichText) {
        m_edit.editItem(item);
        return;
    }
    m_preview.RefreshPreview();
    try {
        OpenItemOutside(m_shell, SideFileSourceOf(m_history, m_folders, m_settings), item);
    } catch (const StorageError &error) {
        m_dialogs.showError(error.message());
    }
    // Reached after a failed opening too, since the error is caught above: the text box is
    // read-only either way.
    m_edit.stopTyping();
}
