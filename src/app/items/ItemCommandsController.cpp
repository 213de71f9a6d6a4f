/*
 * Carries out the commands on the grid's selected items: delete, protect, favorite and group,
 * started from the bar, the keyboard or the item menu. The selection is read from the grid when a
 * command runs, not remembered from when the menu opened. Copying, opening and reminders are
 * passed on as signals, and other signals tell listeners that the quick lists or the group list
 * may have changed. Delete and double-click also consult the settings at the moment of use.
 */
#include "ItemCommandsController.h"

#include "GridSelection.h"
#include "ItemMenu.h"

#include "app/preview/PreviewController.h"
#include "capture/FileVersions.h"
#include "commands/DeleteItems.h"
#include "commands/ItemMenuRules.h"
#include "commands/MarkItems.h"
#include "core/DataFolders.h"
#include "core/History.h"
#include "core/ItemSideFiles.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "platform/Dialogs.h"
#include "platform/ShellPort.h"
#include "views/CardView.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/TableView.h"
#include "views/model/GroupNameList.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>

namespace {

// F2 in a view edits the focused record's group, or the focused cell when that can be edited.
class GroupKey : public QObject
{
public:
    // The view is the parent, so the filter lives as long as the view it watches.
    GroupKey(QAbstractItemView *view, std::function<void()> edit)
        : QObject(view),
          m_edit(std::move(edit))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // F2 with Shift, Ctrl or another modifier goes through to the view untouched.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F2
            || static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return false;
        m_edit();
        // The key stops here, so the view's own handling of F2 does not start a second edit.
        return true;
    }

private:
    std::function<void()> m_edit;
};

} // namespace

ItemCommandsController::ItemCommandsController(History &history, SettingsStore &settings, const DataFolders &folders,
                                               Dialogs &dialogs, ShellPort &shell, ItemGrid &grid, NavigationBar &bar,
                                               PreviewController &preview, QObject *parent)
    : QObject(parent),
      m_history(history),
      m_settings(settings),
      m_folders(folders),
      m_dialogs(dialogs),
      m_grid(grid),
      m_bar(bar),
      m_preview(preview),
      pmItem(new ItemMenu(&grid))
{
    setObjectName(QStringLiteral("itemCommandsController"));
    connect(bar.dxNavBar1Delete, &QAction::triggered, this, &ItemCommandsController::dxNavBar1DeleteClick);
    connect(&grid, &ItemGrid::deleteKeyPressed, this, &ItemCommandsController::dxNavBar1DeleteClick);
    connect(&grid, &ItemGrid::recordDoubleClicked, this, &ItemCommandsController::cxGrid1DBTableView1DblClick);

    connect(pmItem->Copytoclipboard1, &QAction::triggered, this, &ItemCommandsController::copyRequested);
    connect(pmItem->Opencontent1, &QAction::triggered, this, &ItemCommandsController::openRequested);
    connect(pmItem->DeleteSelected1, &QAction::triggered, this, &ItemCommandsController::dxNavBar1DeleteClick);
    // The item is looked up when the command is chosen; without a current item nothing is sent.
    connect(pmItem->SetAsReminder1, &QAction::triggered, this, [this] {
        if (const ItemRecord *item = m_history.items().current())
            emit reminderToggleRequested(item->id);
    });
    connect(pmItem->NewGroup1, &QAction::triggered, this, &ItemCommandsController::askNewGroup);
    connect(pmItem, &ItemMenu::groupChosen, this, &ItemCommandsController::SetSelectionGroup);
    connect(pmItem, &ItemMenu::versionChosen, this,
            [&shell](const QString &path) { shell.open(QUrl::fromLocalFile(path)); });
    connect(pmItem->Protect1, &QAction::triggered, this, [this] { SetSelectionProtected(true); });
    connect(pmItem->Unprotect1, &QAction::triggered, this, [this] { SetSelectionProtected(false); });
    connect(pmItem->Favorite1, &QAction::triggered, this, [this] { SetSelectionFavorite(true); });
    connect(pmItem->Unfavorite1, &QAction::triggered, this, [this] { SetSelectionFavorite(false); });

    // Both views get a filter because either can be the active one; editGroupCell then works on
    // whichever is active.
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(grid.tableView()), static_cast<QAbstractItemView *>(grid.cardView())})
        new GroupKey(view, [this] { editGroupCell(); });
}

// Deletes the selected records that are not protected. With rows 3, 5 and 8 selected and 5
// protected, rows 3 and 8 are passed on for deletion. Group rows are never in itemRows, so they
// cannot be deleted here.
void ItemCommandsController::dxNavBar1DeleteClick()
{
    const GridSelection selection = SelectionOf(m_grid);
    if (selection.count == 0)
        return;
    // Asked before protection is checked, so the question also appears when it turns out that
    // nothing can be deleted.
    if (Preferences::ConfirmDelete.read(m_settings.document())) {
        const QString question = TranslateText(QStringLiteral("Are you sure")) + QStringLiteral("?\r\n")
                                 + TranslateText(QStringLiteral("Protected items will remain")) + QStringLiteral("\r\n")
                                 + TranslateText(QStringLiteral("Groups cannot be deleted"));
        if (m_dialogs.askYesNo(question) != Dialogs::Answer::Yes)
            return;
    }
    const ItemTable &items = m_history.items();
    // The row test matters for DeselectRows, which may pass a negative row that must not index the
    // table.
    const auto isProtected = [&items](int row) { return row >= 0 && items.row(row).isProtected; };
    std::vector<int> doomed;
    doomed.reserve(selection.itemRows.size());
    for (int row : selection.itemRows)
        if (!isProtected(row))
            doomed.push_back(row);
    // Reached when the selection holds just protected records, group rows or both; they are taken
    // out of the selection and no item is touched.
    if (doomed.empty()) {
        DeselectRows(m_grid, isProtected);
        return;
    }
    // The preview lets go of the side files (an office document is held open) before they go.
    m_preview.ClearPreview();
    const SideFileFolder sideFiles =
        SideFilesOf(items, m_folders.working, Preferences::ZipFolder.read(m_settings.document()));
    const DeleteOutcome outcome = DeleteItems(m_history, sideFiles, std::move(doomed));
    m_preview.forgetShownRow();
    // items refers to the live table, so this sees what is left after the deletion.
    if (items.isEmpty())
        m_preview.ClearPreview();
    else
        m_preview.FocusFirstRecord();
    // Sent before the error box, so listeners hear of the change without waiting for the user to
    // close it.
    emit quickListsChanged();
    if (!outcome.undeletable.isEmpty())
        m_dialogs.showError(UndeletableMessage(outcome.undeletable));
}

// Applies to the selected records; group rows in the selection are passed over. Unlike the
// favorite command, it sends no signal.
void ItemCommandsController::SetSelectionProtected(bool value)
{
    SetItemsProtected(m_history, SelectionOf(m_grid).itemRows, value);
}

void ItemCommandsController::SetSelectionFavorite(bool value)
{
    SetItemsFavorite(m_history, SelectionOf(m_grid).itemRows, value);
    emit quickListsChanged();
}

void ItemCommandsController::SetSelectionGroup(const QString &name, bool isNew)
{
    // A new name is promoted in the group list before the items receive it and before listeners
    // are told.
    if (isNew)
        m_grid.groupNames().promote(name);
    SetItemsGroup(m_history, SelectionOf(m_grid).itemRows, name);
    emit groupListChanged();
}

void ItemCommandsController::askNewGroup()
{
    QString name;
    // Nothing changes when the question returns false. Otherwise the group goes to the records
    // selected after the box has closed.
    if (m_dialogs.askText(TranslateText(QStringLiteral("Group name")) + u':', name))
        SetSelectionGroup(name, true);
}

// Fills the menu from two sources: the counts come from the selection, while content type and
// caption come from the history's current item. Without a current item those two keep the defaults
// of ItemMenuInput. The rules are applied and the lists filled before the menu is shown.
void ItemCommandsController::popUpItemMenu(const QPoint &globalPosition)
{
    const GridSelection selection = SelectionOf(m_grid);
    if (selection.count == 0)
        return;
    const ItemRecord *focused = m_history.items().current();
    ItemMenuInput input;
    input.tableView = m_grid.activeLevel() == ItemGrid::Level::Table;
    input.selectedCount = selection.count;
    input.groupRowSelected = selection.groupRowSelected;
    if (focused) {
        input.contentType = focused->contentType;
        input.caption = focused->caption;
    }
    // Posting needs the secure-connection libraries, which this build does not load.
    input.secureConnection = false;
    // These three repeat the state of the bar's commands, so the menu's rules start from the same
    // availability.
    input.copyLink = m_bar.dxNavBar1CopyClipboard->isEnabled();
    input.openLink = m_bar.dxNavBar1OpenEdit->isEnabled();
    input.deleteLink = m_bar.dxNavBar1Delete->isEnabled();
    const ItemMenuAvailability availability = ItemMenuRules(input);
    pmItem->applyAvailability(availability);
    // The versions folder is searched by bare file name: a caption of C:/docs/report.txt looks for
    // report.txt. When the rules rule versions out, the folder is not read and an empty list is
    // set.
    pmItem->setVersions(availability.versions && focused
                            ? FileVersionPaths(m_folders.versions, QFileInfo(focused->caption).fileName())
                            : QStringList());
    pmItem->setGroupNames(m_grid.groupNames().names());
    pmItem->popup(globalPosition);
}

// Does nothing when the active view has no current cell.
void ItemCommandsController::editGroupCell()
{
    QAbstractItemView *view = m_grid.activeView();
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    // An editable cell (Notes) is edited itself; from any other cell F2 goes to the group.
    view->edit(current.flags().testFlag(Qt::ItemIsEditable) ? current : current.siblingAtColumn(int(ItemField::Group)));
}

// 0 copies and 1 opens; with another value a double-click does nothing. The setting is read at
// each double-click, so a change applies from the next one.
void ItemCommandsController::cxGrid1DBTableView1DblClick()
{
    const qint64 option = Preferences::DoubleClickOption.read(m_settings.document());
    if (option == 0)
        emit copyRequested();
    else if (option == 1)
        emit openRequested();
}
