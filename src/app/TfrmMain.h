#pragma once

#include "views/TableView.h"

#include <QByteArray>
#include <QMainWindow>
#include <functional>

class AppContext;
struct ItemRecord;
class ClipboardCapture;
class CopyBackController;
class DayClock;
class EditController;
class FileVersionCapture;
class ItemGrid;
class ItemCommandsController;
class ItemTableModel;
class LastCopiedBox;
class MainMenu;
class NavBarGroup;
class NavigationBar;
class OpenSaveController;
class PreviewController;
class PreviewPane;
class QCheckBox;
class QLabel;
class QModelIndex;
class QSplitter;
class QTimer;
class QuickAccessController;
class SearchBox;
class SplitKeeper;
class TrayController;
class ViewsController;

// The main window: its frame, start-up, first activation and closing.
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
    // The Settings command (ApplySettings.cpp): the settings dialog, then the running program
    // follows what it changed.
    void ApplySettings();
    bool isUpdater() const { return m_isUpdater; }



    // The window's frame translucent where a compositing manager runs.
    void SetAero(bool on);
    void cxSplitter1Moved();

    // Fields shared with the features built on this window.
    bool VersionChecked = false;
    bool fCloseForUpdate = false;
    bool firstTimeActivate = true;

signals:
    // The window closed for good: the program ends.
    void closed();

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
    void applyLayoutSetting();
    void FormActivate();
    // Once the window manager has framed the window, the frame too must fit on the screen.
    void keepWholeOnceFramed();
    bool FormCloseQuery();
    void FormClose();
    void showLastCopied(const QString &caption, qint32 contentType, qint32 id);
    void storeDroppedFiles(const QStringList &paths);
    void connectSplitters();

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
    PreviewController *m_preview = nullptr;
    EditController *m_edit = nullptr;
    CopyBackController *m_copyBack = nullptr;
    ViewsController *m_views = nullptr;
    OpenSaveController *m_openSave = nullptr;
    ItemCommandsController *m_items = nullptr;
    QuickAccessController *m_quick = nullptr;
    QTimer *Timer2 = nullptr;
    DayClock *m_dayClock = nullptr;

    TrayController *m_tray = nullptr;
    FileVersionCapture *m_fileVersions = nullptr;
    SplitKeeper *m_gridSize = nullptr; // the grid beside or above the preview
};
