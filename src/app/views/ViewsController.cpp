/*
 * Carries out the view commands by moving the grid, the navigation bar's buttons, the preview and
 * the stored settings together. A click or a start-up call switches the grid's level, then focuses
 * a row and refreshes the preview. The table layout lives in a file of its own, while the chosen
 * level and the group names go through the settings store. Construction must come before a stored
 * layout is loaded, since the designed layout is captured there.
 */
#include "ViewsController.h"

#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "core/DataFolders.h"
#include "core/History.h"
#include "core/ScrambledFile.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/SearchBox.h"
#include "views/TableView.h"
#include "views/model/DisplayFormat.h"
#include "views/model/GridLayout.h"
#include "views/model/GroupNameList.h"
#include "views/model/ItemTableModel.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

// The table view must still have its designed layout here: the last initialiser serialises it, and
// dxNavBar1DefaultLayoutClick goes back to those bytes. The other objects are held by reference
// and must outlive this one.
ViewsController::ViewsController(History &history, SettingsStore &settings, const DataFolders &folders,
                                 Dialogs &dialogs, ItemGrid &grid, NavigationBar &bar, SearchBox &search,
                                 QLabel &status, PreviewController &preview, EditController &edit, QObject *parent)
    : QObject(parent),
      m_history(history),
      m_settings(settings),
      m_folders(folders),
      m_dialogs(dialogs),
      m_grid(grid),
      m_bar(bar),
      m_search(search),
      m_status(status),
      m_preview(preview),
      m_edit(edit),
      OriginalLayout(WriteGridLayout(grid.tableView()->currentLayout()))
{
    setObjectName(QStringLiteral("viewsController"));
    // QAction::triggered carries a checked flag, which a direct connection would pass as byUser;
    // the lambda passes true instead.
    connect(bar.dxNavBar1Default, &QAction::triggered, this, [this] { dxNavBar1DefaultClick(true); });
    connect(bar.dxNavBar1Research, &QAction::triggered, this, [this] { dxNavBar1ResearchClick(true); });
    connect(bar.dxNavBar1SaveLayout, &QAction::triggered, this, &ViewsController::dxNavBar1SaveLayoutClick);
    connect(bar.dxNavBar1DefaultLayout, &QAction::triggered, this, &ViewsController::dxNavBar1DefaultLayoutClick);
    connect(&search, &SearchBox::buttonClicked, this, &ViewsController::beFilterPropertiesButtonClick);
    connect(&grid, &ItemGrid::filterOrGroupingChanged, &preview, &PreviewController::FocusFirstRecord);
    connect(&grid, &ItemGrid::mousePressed, this, &ViewsController::cxGrid1DBTableView1MouseDown);
    // UM_GROUPSCHANGED is posted: the list is stored after the edit is done.
    connect(&grid.groupNames(), &GroupNameList::editorValueTaken, this, &ViewsController::SaveGroupList,
            Qt::QueuedConnection);
    connect(&settings, &SettingsStore::changed, this, [this](const SettingChanges &changes) {
        if (changes.contains(Preferences::DateFormat) || changes.contains(Preferences::TimeFormat))
            showLastUsedFormat();
    });
}

void ViewsController::showLastUsedFormat()
{
    const SettingsDocument &settings = m_settings.document();
    m_grid.items().setLastUsedFormat(
        LastUsedDisplayFormat(Preferences::DateFormat.read(settings), Preferences::TimeFormat.read(settings)));
}

// Overwrites the state of every link in the group, so a link that should differ must be set after
// this call. The tag repeats the state as 1 or 0.
void ViewsController::SetGroupLinksEnabled(NavBarGroup *group, bool enabled)
{
    for (QAction *link : group->links())
        link->setEnabled(enabled);
    group->setTag(enabled ? 1 : 0);
}

// The buttons are set before the early return, so they are right even when the card view is
// already active. Layout commands are off here because they concern the table view alone.
void ViewsController::dxNavBar1DefaultClick(bool byUser)
{
    SetGroupLinksEnabled(m_bar.dxNavBar1Group1, true);
    m_bar.dxNavBar1SaveLayout->setEnabled(false);
    m_bar.dxNavBar1DefaultLayout->setEnabled(false);
    m_bar.dxNavBar1ExporToExcel->setEnabled(true);
    if (m_grid.activeLevel() == ItemGrid::Level::Card)
        return;
    if (byUser) {
        // 2 stands for the card view and 1 for the table view; showStoredLevel reads them back.
        Preferences::ActiveLevel.write(m_settings.document(), 2);
        m_settings.save();
    }
    m_grid.activateLevel(ItemGrid::Level::Card);
    if (m_grid.hasRows()) {
        m_grid.focusFirstRow();
        m_preview.RefreshPreview();
    }
}

void ViewsController::dxNavBar1ResearchClick(bool byUser)
{
    SetGroupLinksEnabled(m_bar.dxNavBar1Group1, true);
    m_bar.dxNavBar1ExporToExcel->setEnabled(true);
    // Before the stop below: coming back from the Logbook, the table view is still the active one.
    m_bar.dxNavBar1SaveLayout->setEnabled(true);
    m_bar.dxNavBar1DefaultLayout->setEnabled(true);
    // Only a repeated click by the user stops here and leaves the focused row alone. A call from
    // the program goes on even if the table is active, so the first row is focused and the preview
    // refreshed.
    if (byUser && m_grid.activeLevel() == ItemGrid::Level::Table)
        return;
    if (byUser) {
        Preferences::ActiveLevel.write(m_settings.document(), 1);
        m_settings.save();
    }
    m_grid.activateLevel(ItemGrid::Level::Table);
    if (m_grid.hasRows()) {
        m_grid.focusFirstRow();
        m_preview.RefreshPreview();
    }
}

// Any stored value but 1 opens the card view. Both calls leave byUser false, so restoring the view
// does not write the setting again.
void ViewsController::showStoredLevel()
{
    if (Preferences::ActiveLevel.read(m_settings.document()) == 1)
        dxNavBar1ResearchClick();
    else
        dxNavBar1DefaultClick();
}

void ViewsController::dxNavBar1SaveLayoutClick()
{
    if (m_grid.activeLevel() != ItemGrid::Level::Table)
        return;
    try {
        saveGridLayout();
        // Reached only when saving did not throw, so the status line does not report a failed save
        // as done.
        m_status.setText(TranslateText(QStringLiteral("Data layout was saved")));
    } catch (const StorageError &error) {
        m_dialogs.showError(error.message());
    }
}

// The designed layout is also written to the file, or the next start would bring the old one back.
// If writing fails, the view keeps the designed layout for this session and the error is shown.
void ViewsController::dxNavBar1DefaultLayoutClick()
{
    m_grid.tableView()->applyLayout(ReadGridLayout(OriginalLayout));
    m_preview.FocusFirstRecord();
    try {
        saveGridLayout();
    } catch (const StorageError &error) {
        m_dialogs.showError(error.message());
    }
}

// Lets StorageError through; both callers catch it and show its message.
void ViewsController::saveGridLayout()
{
    SaveScrambledBytes(m_folders.layoutFile(), WriteGridLayout(m_grid.tableView()->currentLayout()));
}

void ViewsController::loadGridLayout()
{
    const QString file = m_folders.layoutFile();
    if (!QFileInfo::exists(file))
        return;
    try {
        // The file is read and parsed before applyLayout is entered, so a StorageError from either
        // step leaves the current layout untouched.
        m_grid.tableView()->applyLayout(ReadGridLayout(LoadScrambledBytes(file)));
    } catch (const StorageError &) {
        // The program starts all the same, with the layout as designed.
        m_dialogs.showError(
            TranslateText(QStringLiteral("The saved data layout could not be read, the default layout is used")));
    }
}

void ViewsController::showLoadedItems()
{
    m_grid.items().refreshRowImages();
    m_grid.groupNames().setNames(Preferences::Groups.read(m_settings.document()));
    loadGridLayout();
}

void ViewsController::beFilterPropertiesButtonClick(int buttonIndex)
{
    const QString text = m_search.text();
    // Trimming only decides whether the text is blank: "  " clears the search, while " abc" is
    // applied with its leading space.
    if (buttonIndex == 1 || text.trimmed().isEmpty()) {
        m_grid.clearSearch();
        m_preview.forgetShownRow();
        m_search.clear();
    } else {
        m_grid.applySearch(text);
        m_preview.forgetShownRow();
    }
    m_preview.FocusFirstRecord();
}

bool ViewsController::focusItem(qint32 id)
{
    // Comes first because it moves the focus to the first record, which would undo the focusing
    // below. The search stays cleared even when the identifier is not found.
    beFilterPropertiesButtonClick(1);
    const int row = m_history.items().rowOfId(id);
    if (row < 0)
        return false;
    m_grid.focusItemRow(row);
    m_history.setCurrentRow(row);
    return true;
}

void ViewsController::SaveGroupList()
{
    Preferences::Groups.write(m_settings.document(), m_grid.groupNames().names());
    m_settings.save();
}

// Edit mode is left before the preview can switch to another record. A press on neither a group
// row nor a record leaves the preview as it is.
void ViewsController::cxGrid1DBTableView1MouseDown(Qt::MouseButton button, const QPoint &globalPosition)
{
    m_status.clear();
    // A press in the grid drops what was typed into the preview.
    m_edit.leaveEditMode();
    const GridHit hit = m_grid.hitTest(globalPosition);
    if (hit.onGroupRow) {
        m_preview.showNothing();
    } else if (m_grid.activeLevel() == ItemGrid::Level::Card && hit.onRecord) {
        // The card view has no cell click of its own.
        m_preview.cxGrid1DBTableView1CellClick(hit.cell);
    }
    // Sent last, so the preview has already followed the press when the menu is asked for.
    if (button == Qt::RightButton)
        emit itemMenuRequested(globalPosition);
}
