#pragma once

#include "views/TableView.h"

#include <QByteArray>
#include <QMainWindow>
#include <functional>

class AppContext;
struct ItemRecord;
class ClipboardCapture;
class FileVersionCapture;
class ItemGrid;
class ItemMenu;
class ItemTableModel;
class LastCopiedBox;
class MainMenu;
class NavBarGroup;
class NavigationBar;
class PreviewPane;
class QCheckBox;
class QLabel;
class QModelIndex;
class QSplitter;
class QTimer;
class QuickLists;
class QuickMenu;
class SearchBox;
class SplitKeeper;
class TrayIcon;

// The main window: its frame, start-up, first activation, closing and the hourly timer.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr auto kCaption = "Stow.It 2.3.2";

    // executablePath: the running program's file; its name decides the updater's branch.
    TfrmMain(AppContext &context, const QString &executablePath, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The window shows what the capture keeps and switches it on and off with its capture switch.
    void connectCapture(ClipboardCapture &capture);
    // Saved files are kept while the capture switch is on; the window starts and stops the watch.
    void connectFileVersions(FileVersionCapture &fileVersions);
    // The start-up sequence. False when the program must end (the data folders cannot be had).
    bool FormCreate();
    // The desktop session ends: close without asking.
    void EndSession();
    // Restored from the minimized state, shown, raised and given the focus: the one way the
    // program comes forward (a second start, a drop, a question).
    void bringToFront();
    // The hourly check for a new day; true when the day changed.
    bool Timer3Timer();
    // The Settings command (ApplySettings.cpp): the settings dialog, then the running program
    // follows what it changed.
    void ApplySettings();
    bool isUpdater() const { return m_isUpdater; }

    // The preview pane (TfrmMainPreview.cpp). A cell click with no cell shows the focused item.
    void cxGrid1DBTableView1CellClick(const QModelIndex &cell);
    void RefreshPreview();
    void ClearPreview();
    // Copy back (TfrmMainCopyBack.cpp). The sender "dxNavBar1AddImage" needs no focused row.
    void dxNavBar1CopyClipboardClick(QObject *sender = nullptr);

    // The views of the item table and the search (TfrmMainViews.cpp). Sender is null when a
    // command is not the user's (start-up, another window).
    void dxNavBar1DefaultClick(QObject *sender = nullptr);
    void dxNavBar1ResearchClick(QObject *sender = nullptr);
    void dxNavBar1SaveLayoutClick();
    void dxNavBar1DefaultLayoutClick();
    void beFilterPropertiesButtonClick(QObject *sender, int buttonIndex);
    void FocusFirstRecord();
    void SaveGridLayout();
    void LoadGridLayout();
    void SetGroupLinksEnabled(NavBarGroup *group, bool enabled);
    void SaveGroupList();
    void cxGrid1DBTableView1MouseDown(QObject *sender, Qt::MouseButton button, const QPoint &globalPosition);

    // The tray, the window's states and the capture switch (TfrmMainTray.cpp).
    void cbActiveClick();
    void Active1Click();
    void pmMainPopup();
    void ShowStowItWindow1Click();
    void Site1Click();
    void FAQ1Click();
    void Exit1Click();
    void Showsidebar1Click();
    void dxRibbon1ApplicationMenuClick();
    // The window's frame translucent where a compositing manager runs.
    void SetAero(bool on);
    void cxSplitter1Moved();
    // The hot key and its quick menu (TfrmMainQuickMenu.cpp).
    void RegisterGlobalHotKey();
    void QuickMenuItemClick(qint32 id);
    // Item commands (TfrmMainItems.cpp, TfrmMainEdit.cpp, TfrmMainSaveOpen.cpp, TfrmMainAddImage.cpp).
    void dxNavBar1DeleteClick(QObject *sender = nullptr);
    void SetSelectionProtected(bool value);
    void SetSelectionFavorite(bool value);
    // isNew: the name also joins the head of the group list. An empty name clears the group.
    void SetSelectionGroup(const QString &name, bool isNew);
    void dxNavBar1OpenEditClick();
    void OpenContent();
    void dxNavBar1SaveItemClick();
    void dxNavBar1AddTextClick();
    void dxNavBar1AddImageClick();
    void btnSaveChangesClick();
    void SaveEditedContent();
    // The preview's text box: read-only, or writable for a new text or for the focused item.
    enum class EditMode { None, AddingText, EditingContent };
    EditMode editMode() const { return m_editMode; }

    // Fields shared with the features built on this window.
    bool VersionChecked = false;
    int fCurrentSelectedRow = -1;
    QByteArray OriginalLayout;
    int fCurrentDay = 0;
    bool fCloseForUpdate = false;
    bool firstTimeActivate = true;

signals:
    // The date changed: relative date groups move on by a day.
    void dayChanged();
    // UM_TOGGLEREMINDER: the reminder cell of the item with this ID was clicked.
    void reminderToggleRequested(qint32 id);
    // The window closed for good: the program ends.
    void closed();
    // Favorites or items changed: the hot-key menu is to be rebuilt and the quick lists refreshed.
    void quickListsChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Minimised, the window goes into the tray.
    void changeEvent(QEvent *event) override;
    // Files and folders dropped on the window become items, whether capture is on or not.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildLayout();
    // The working folder's sub-folders; false, the user told, when they cannot be had.
    bool createDataFolders();
    // Runs the work; a storage error it throws is shown to the user and goes no further.
    void showStorageError(const std::function<void()> &work);
    // The views anew after the item table was loaded.
    void showLoadedItems();
    void applyLayoutSetting();
    void FormActivate();
    // Once the window manager has framed the window, the frame too must fit on the screen.
    void keepWholeOnceFramed();
    bool FormCloseQuery();
    void FormClose();
    void showLastCopied(const QString &caption, qint32 contentType, qint32 id);
    void copyLastCopiedBack(qint32 id);
    void focusCurrentItem();
    void connectViews();
    void cxGrid1DBTableView1DblClick();
    void storeDroppedFiles(const QStringList &paths);
    void connectPreview();
    void showFocusedItem();
    void toggleProtected(qint32 id);
    void toggleFavorite(int row);
    void createTrayAndMenus();
    void addTrayIcon();
    void connectSplitters();
    void trayLeftButtonDown();
    void bringUp();
    void minimizeToTray();
    bool trayUsable() const;
    bool closeButtonMinimizes() const;
    // The taskbar button as ShowTaskbarEntry says; at every show and after OK in the settings.
    void applyTaskbarEntry();
    void showCaptureState(bool active);
    void createQuickMenu();
    void hotKeyPressed();
    // A note at the start when another program holds the stored hot key.
    void tellHotKeyTaken();
    void connectItemCommands();
    void popUpItemMenu(const QPoint &globalPosition);
    void askNewGroup();
    void editGroupCell();
    void connectEditMode();
    void enterEditMode(EditMode mode);
    // Back to read-only without saving; false when no edit was open.
    bool leaveEditMode();
    // The item of the record the grid focuses, made the item table's current row; null when the
    // grid focuses none (a group row, or a search or filter that leaves no row): commands on
    // "the focused item" then do nothing.
    const ItemRecord *focusedItem();

    AppContext &m_context;
    const QString m_executableFolder;
    const bool m_isUpdater;
    ItemTableModel *m_model = nullptr;
    bool m_closing = false; // the close request is waiting for its answer
    bool m_closed = false;
    bool m_placedWithoutFrame = false; // placed before the window manager's frame was known

    QWidget *dxRibbon1 = nullptr;
    QCheckBox *cbActive = nullptr;
    QLabel *cxLabel1 = nullptr;
    LastCopiedBox *lvSelected = nullptr;
    NavigationBar *dxNavBar1 = nullptr;
    SearchBox *beFilter = nullptr;
    QSplitter *cxSplitter1 = nullptr;
    QWidget *pnlGrid = nullptr;
    ItemGrid *cxGrid1 = nullptr;
    TableView *cxGrid1DBTableView1 = nullptr;
    PreviewPane *pnlPreview = nullptr;
    bool m_previewing = false;
    bool m_previewAgain = false;
    ItemMenu *pmItem = nullptr;
    EditMode m_editMode = EditMode::None;
    qint32 m_editedId = 0; // the item whose content is being edited
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;

    TrayIcon *m_tray = nullptr;
    FileVersionCapture *m_fileVersions = nullptr;
    bool m_trayShown = false;
    SplitKeeper *m_gridSize = nullptr; // the grid beside or above the preview
    MainMenu *pmMain = nullptr;
    bool m_exitRequested = false; // "Exit" closes even where the close button minimises
    QuickLists *m_quickLists = nullptr;
    QuickMenu *pmHK = nullptr;
    quint64 m_pasteTarget = 0; // the window that had the focus when the hot key came
    bool m_copyForDirectPaste = false;
};
