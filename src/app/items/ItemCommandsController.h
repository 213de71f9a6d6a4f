#pragma once

#include <QObject>

class Dialogs;
class History;
class ItemGrid;
class ItemMenu;
class NavigationBar;
class PreviewController;
class QPoint;
class SettingsStore;
class ShellPort;
struct DataFolders;

// The item commands on the grid's selection: deleting (the link, the key, the item menu), the
// Protected and Favorite marks, the group (the item menu, F2), the item menu itself with the
// focused file's versions, and what a double click does.
class ItemCommandsController : public QObject
{
    Q_OBJECT
public:
    // folders: the working folder's side files and the stored versions.
    ItemCommandsController(History &history, SettingsStore &settings, const DataFolders &folders, Dialogs &dialogs,
                           ShellPort &shell, ItemGrid &grid, NavigationBar &bar, PreviewController &preview,
                           QObject *parent = nullptr);

    void dxNavBar1DeleteClick();
    void SetSelectionProtected(bool value);
    void SetSelectionFavorite(bool value);
    // isNew: the name also joins the head of the group list. An empty name clears the group.
    void SetSelectionGroup(const QString &name, bool isNew);
    void popUpItemMenu(const QPoint &globalPosition);
    // Copies or opens the focused item, as DoubleClickOption says.
    void cxGrid1DBTableView1DblClick();

signals:
    // Favorites or items changed: the quick lists are to be refreshed.
    void quickListsChanged();
    // UM_TOGGLEREMINDER for the item with this ID.
    void reminderToggleRequested(qint32 id);
    // The focused item is to be copied back, or opened (the item menu, a double click).
    void copyRequested();
    void openRequested();
    // A name joined the group list: the list is to be stored.
    void groupListChanged();

private:
    void askNewGroup();
    void editGroupCell();

    History &m_history;
    SettingsStore &m_settings;
    const DataFolders &m_folders;
    Dialogs &m_dialogs;
    ItemGrid &m_grid;
    NavigationBar &m_bar;
    PreviewController &m_preview;
    ItemMenu *pmItem;
};
