#pragma once

#include "views/TableView.h"

#include <QByteArray>
#include <QMainWindow>
#include <functional>

class AppContext;
class ClipboardCapture;
class ItemGrid;
class ItemTableModel;
class NavBarGroup;
class NavigationBar;
class PreviewPane;
class QCheckBox;
class QLabel;
class QListWidget;
class QModelIndex;
class QSplitter;
class QTimer;
class SearchBox;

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
    // The start-up sequence. False when the program must end (the data folders cannot be had).
    bool FormCreate();
    // The desktop session ends: close without asking.
    void EndSession();
    // Starts the preview's web engine, which otherwise takes the user-interface thread for about
    // a second when the first page is shown: clipboard changes meanwhile would be gone unread.
    void StartPreviewEngine();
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

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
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
    bool FormCloseQuery();
    void FormClose();
    void showLastCopied(const QString &caption, qint32 contentType);
    void focusCurrentItem();
    void connectViews();
    void cxGrid1DBTableView1DblClick();
    void storeDroppedFiles(const QStringList &paths);
    void connectPreview();
    void showFocusedItem();
    void toggleProtected(qint32 id);
    void toggleFavorite(int row);

    AppContext &m_context;
    const QString m_executableFolder;
    const bool m_isUpdater;
    ItemTableModel *m_model = nullptr;
    bool m_closing = false; // the close request is waiting for its answer
    bool m_closed = false;

    QWidget *dxRibbon1 = nullptr;
    QCheckBox *cbActive = nullptr;
    QLabel *cxLabel1 = nullptr;
    QListWidget *lvSelected = nullptr;
    NavigationBar *dxNavBar1 = nullptr;
    SearchBox *beFilter = nullptr;
    QSplitter *cxSplitter1 = nullptr;
    QWidget *pnlGrid = nullptr;
    ItemGrid *cxGrid1 = nullptr;
    TableView *cxGrid1DBTableView1 = nullptr;
    PreviewPane *pnlPreview = nullptr;
    bool m_previewing = false;
    bool m_previewAgain = false;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;
};
