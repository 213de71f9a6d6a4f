#pragma once

#include <QByteArray>
#include <QObject>

class Dialogs;
class EditController;
class History;
class ItemGrid;
class NavBarGroup;
class NavigationBar;
class PreviewController;
class QLabel;
class QPoint;
class SearchBox;
class SettingsStore;
struct DataFolders;

// The views of the item table: the card and table view commands, the search, the group list,
// the table view's stored layout and the grid's mouse presses.
class ViewsController : public QObject
{
    Q_OBJECT
public:
    // folders: where the layout is stored; status: the window's status line.
    ViewsController(History &history, SettingsStore &settings, const DataFolders &folders, Dialogs &dialogs,
                    ItemGrid &grid, NavigationBar &bar, SearchBox &search, QLabel &status, PreviewController &preview,
                    EditController &edit, QObject *parent = nullptr);

    // The card view or the table view; the user's choice (byUser) is stored as ActiveLevel.
    void dxNavBar1DefaultClick(bool byUser = false);
    void dxNavBar1ResearchClick(bool byUser = false);
    void dxNavBar1SaveLayoutClick();
    void dxNavBar1DefaultLayoutClick();
    // Button 1 clears the search; any other applies the text, or clears it when blank.
    void beFilterPropertiesButtonClick(int buttonIndex);
    // The search cleared, so that every item can be reached, and the item focused and made the
    // history's current one; false when no item has that identifier.
    bool focusItem(qint32 id);
    void SetGroupLinksEnabled(NavBarGroup *group, bool enabled);
    void SaveGroupList();
    void cxGrid1DBTableView1MouseDown(Qt::MouseButton button, const QPoint &globalPosition);
    // After the working data was loaded: the rows' images, the stored group names and layout,
    // then the stored view.
    void showLoadedItems();
    void showStoredLevel();

signals:
    // A right press on the grid: the item menu is wanted there.
    void itemMenuRequested(const QPoint &globalPosition);

private:
    // The last-used column as DateFormat and TimeFormat say.
    void showLastUsedFormat();
    void saveGridLayout();
    void loadGridLayout();

    History &m_history;
    SettingsStore &m_settings;
    const DataFolders &m_folders;
    Dialogs &m_dialogs;
    ItemGrid &m_grid;
    NavigationBar &m_bar;
    SearchBox &m_search;
    QLabel &m_status;
    PreviewController &m_preview;
    EditController &m_edit;
    const QByteArray OriginalLayout; // the table view's layout as designed
};
