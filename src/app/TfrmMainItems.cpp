// The item commands on the grid's selection: deleting, the marks, the group list and the item
// menu.
#include "ItemMenu.h"
#include "TfrmMain.h"
#include "app/items/OpenSaveController.h"
#include "app/paste/CopyBackController.h"
#include "app/views/ViewsController.h"
#include "app/items/GridSelection.h"
#include "app/preview/PreviewController.h"
#include "capture/FileVersions.h"
#include "commands/DeleteItems.h"
#include "core/ItemSideFiles.h"
#include "commands/ItemMenuRules.h"
#include "commands/MarkItems.h"
#include "core/AppContext.h"
#include "core/SettingKeys.h"
#include "platform/Dialogs.h"
#include "platform/ShellPort.h"
#include "core/Texts.h"
#include "views/CardView.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/TableView.h"
#include "views/model/GroupNameList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>

namespace {

// F2 in a view edits the focused record's group, or the focused cell when that can be edited.
class GroupKey : public QObject
{
public:
    // The view becomes the filter's parent, so the filter lives as long as the view it watches and
    // the caller need not keep the pointer.
    GroupKey(QAbstractItemView *view, std::function<void()> edit)
        : QObject(view), m_edit(std::move(edit))
    {
        view->installEventFilter(this);
    }

protected:
    // Returning false lets the event go on to the view. F2 is answered with true, so the view does
    // not handle the same key press a second time.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is tested first because the casts to QKeyEvent hold only for key events.
        // Shift+F2 or Ctrl+F2 is left to the view.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F2
            || static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return false;
        m_edit();
        return true;
    }

private:
    std::function<void()> m_edit;
};

} // namespace

// Needs the grid, the navigation bar and the views, copy-back and open/save controllers to exist,
// since their pointers go straight into connect. It is meant to run once: a second call would
// connect the same signals again, and one press of Delete would then run the delete command twice.
void TfrmMain::connectItemCommands()
{
    pmItem = new ItemMenu(this);
    NavigationBar *bar = dxNavBar1;
    // The link, the Delete key and the menu entry each pass themselves as sender, but the handler
    // leaves its argument unnamed and unread, so all three behave alike.
    connect(bar->dxNavBar1Delete, &QAction::triggered, this, [this] { dxNavBar1DeleteClick(dxNavBar1->dxNavBar1Delete); });
    connect(bar->dxNavBar1AddImage, &QAction::triggered, this, &TfrmMain::dxNavBar1AddImageClick);
    connect(cxGrid1, &ItemGrid::recordDoubleClicked, this, &TfrmMain::cxGrid1DBTableView1DblClick);
    connect(m_views, &ViewsController::itemMenuRequested, this, &TfrmMain::popUpItemMenu);
    connect(cxGrid1, &ItemGrid::deleteKeyPressed, this, [this] { dxNavBar1DeleteClick(cxGrid1); });

    connect(pmItem->Copytoclipboard1, &QAction::triggered, m_copyBack, &CopyBackController::dxNavBar1CopyClipboardClick);
    connect(pmItem->Opencontent1, &QAction::triggered, m_openSave, &OpenSaveController::dxNavBar1OpenEditClick);
    connect(pmItem->DeleteSelected1, &QAction::triggered, this, [this] { dxNavBar1DeleteClick(pmItem->DeleteSelected1); });
    // Acts on the current item alone, not on the whole selection as the marks below do. The id is
    // sent rather than the row, because a row number can come to mean another item when the table
    // changes.
    connect(pmItem->SetAsReminder1, &QAction::triggered, this, [this] {
        if (const ItemRecord *item = m_context.history.items().current())
            emit reminderToggleRequested(item->id);
    });
    connect(pmItem->NewGroup1, &QAction::triggered, this, &TfrmMain::askNewGroup);
    connect(pmItem, &ItemMenu::groupChosen, this, &TfrmMain::SetSelectionGroup);
    connect(pmItem, &ItemMenu::versionChosen, this,
            [this](const QString &path) { m_context.ports.shell().open(QUrl::fromLocalFile(path)); });
    connect(pmItem->Protect1, &QAction::triggered, this, [this] { SetSelectionProtected(true); });
    connect(pmItem->Unprotect1, &QAction::triggered, this, [this] { SetSelectionProtected(false); });
    connect(pmItem->Favorite1, &QAction::triggered, this, [this] { SetSelectionFavorite(true); });
    connect(pmItem->Unfavorite1, &QAction::triggered, this, [this] { SetSelectionFavorite(false); });

    // Both views get the filter, since either can be the active one when F2 is pressed;
    // editGroupCell then asks the grid which it is. The casts give the braced list one common
    // element type.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(cxGrid1->tableView()),
                                    static_cast<QAbstractItemView *>(cxGrid1->cardView())})
        new GroupKey(view, [this] { editGroupCell(); });
}

// Deletes the selected items that are not protected. With rows 2, 5 and 7 selected and 5
// protected, doomed becomes 2 and 7, and row 5 stays.
void TfrmMain::dxNavBar1DeleteClick(QObject *)
{
    const GridSelection selection = SelectionOf(*cxGrid1);
    if (selection.count == 0)
        return;
    // With the preference off, the deletion starts without a question. With it on, any answer
    // other than Yes leaves everything as it was.
    if (Preferences::ConfirmDelete.read(m_context.settings)) {
        const QString question = TranslateText(QStringLiteral("Are you sure")) + QStringLiteral("?\r\n")
                                 + TranslateText(QStringLiteral("Protected items will remain")) + QStringLiteral("\r\n")
                                 + TranslateText(QStringLiteral("Groups cannot be deleted"));
        if (m_context.ports.dialogs().askYesNo(question) != Dialogs::Answer::Yes)
            return;
    }
    const ItemTable &items = m_context.history.items();
    // The sign is tested first, so that the table is never asked for a negative row; such a row
    // counts as not protected.
    const auto isProtected = [&items](int row) { return row >= 0 && items.row(row).isProtected; };
    std::vector<int> doomed;
    doomed.reserve(selection.itemRows.size());
    for (int row : selection.itemRows)
        if (!isProtected(row))
            doomed.push_back(row);
    // Nothing may be deleted: the preview keeps what it shows, and only the protected rows are
    // taken out of the selection.
    if (doomed.empty()) {
        DeselectRows(*cxGrid1, isProtected);
        return;
    }
    // The preview lets go of the side files (an office document is held open) before they go.
    m_preview->ClearPreview();
    // The vector is moved into the call and must not be read afterwards.
    const DeleteOutcome outcome = DeleteItems(m_context.history, SideFilesOf(m_context), std::move(doomed));
    // Row numbers shift when items go: with row 2 deleted, the former row 3 is row 2. A row
    // remembered from before therefore no longer identifies its item.
    m_preview->forgetShownRow();
    // items refers to the live table, so this test sees it as the deletion left it.
    if (items.isEmpty())
        m_preview->ClearPreview();
    else
        m_preview->FocusFirstRecord();
    emit quickListsChanged();
    // Reported last, so that the preview and the quick lists have already been dealt with while
    // the message is up.
    if (!outcome.undeletable.isEmpty())
        m_context.ports.dialogs().showError(UndeletableMessage(outcome.undeletable));
}

// The selection is read when the command runs, not when the menu opened. The value is set, not
// toggled, so a mixed selection is asked to end up all the same.
void TfrmMain::SetSelectionProtected(bool value)
{
    SetItemsProtected(m_context.history, SelectionOf(*cxGrid1).itemRows, value);
}

void TfrmMain::SetSelectionFavorite(bool value)
{
    SetItemsFavorite(m_context.history, SelectionOf(*cxGrid1).itemRows, value);
    emit quickListsChanged();
}

// The order matters: a new name goes to the grid's group names first, then to the items, and the
// list is saved after both changes.
void TfrmMain::SetSelectionGroup(const QString &name, bool isNew)
{
    if (isNew)
        cxGrid1->groupNames().promote(name);
    SetItemsGroup(m_context.history, SelectionOf(*cxGrid1).itemRows, name);
    m_views->SaveGroupList();
}

void TfrmMain::askNewGroup()
{
    QString name;
    if (m_context.ports.dialogs().askText(TranslateText(QStringLiteral("Group name")) + u':', name))
        SetSelectionGroup(name, true);
}

// Collects the state of the grid, the focused item and the links into one input, lets
// ItemMenuRules decide what is available, and fills the menu from the answer.
void TfrmMain::popUpItemMenu(const QPoint &globalPosition)
{
    const GridSelection selection = SelectionOf(*cxGrid1);
    if (selection.count == 0)
        return;
    // Can be null even with rows selected; the content type and caption then keep the defaults of
    // ItemMenuInput.
    const ItemRecord *focused = m_context.history.items().current();
    ItemMenuInput input;
    input.tableView = cxGrid1->activeLevel() == ItemGrid::Level::Table;
    input.selectedCount = selection.count;
    input.groupRowSelected = selection.groupRowSelected;
    if (focused) {
        input.contentType = focused->contentType;
        input.caption = focused->caption;
    }
    // Posting needs the secure-connection libraries, which this build does not load.
    input.secureConnection = false;
    input.copyLink = dxNavBar1->dxNavBar1CopyClipboard->isEnabled();
    input.openLink = dxNavBar1->dxNavBar1OpenEdit->isEnabled();
    input.deleteLink = dxNavBar1->dxNavBar1Delete->isEnabled();
    const ItemMenuAvailability availability = ItemMenuRules(input);
    pmItem->applyAvailability(availability);
    // The focused item's caption is read as a path and only its file name is looked up:
    // "/docs/report.txt" looks for versions of "report.txt". In the other case the empty list
    // replaces what an earlier opening put there, as the same menu object is used each time.
    pmItem->setVersions(availability.versions && focused
                            ? FileVersionPaths(m_context.folders.versions, QFileInfo(focused->caption).fileName())
                            : QStringList());
    pmItem->setGroupNames(cxGrid1->groupNames().names());
    pmItem->popup(globalPosition);
}

// Keeps to the current row: from a cell in row 4 that cannot be edited, the editor is asked for at
// row 4 in the group column. Without a current cell nothing happens.
void TfrmMain::editGroupCell()
{
    QAbstractItemView *view = cxGrid1->activeView();
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    // An editable cell (Notes) is edited itself; from any other cell F2 goes to the group.
    view->edit(current.flags().testFlag(Qt::ItemIsEditable) ? current : current.siblingAtColumn(int(ItemField::Group)));
}

// The option is read at each double-click, so a changed setting counts at once. 0 copies, 1 opens,
// and any other value does nothing.
void TfrmMain::cxGrid1DBTableView1DblClick()
{
    const qint64 option = Preferences::DoubleClickOption.read(m_context.settings);
    if (option == 0)
        m_copyBack->dxNavBar1CopyClipboardClick();
    else if (option == 1)
        m_openSave->dxNavBar1OpenEditClick();
}
