#pragma once

#include <QMainWindow>

#include <functional>

class AppContext;
class ClipboardCapture;
class FileVersionCapture;
class ItemGrid;
class LastCopiedBox;
class NavigationBar;
class PreviewController;
class PreviewPane;
class QuickAccessController;
class QCheckBox;
class QLabel;
class QSplitter;
class QTimer;
class SearchBox;
class TableView;
class TrayController;
class ViewsController;

// The main window: its frame, start-up, first activation and closing. Its controls carry the
// names the program's documentation gives them; the features behind them are controllers of
// their own, made here over the controls they drive.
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
    // The program comes forward (a second start, a drop, a question).
    void bringToFront();
    bool isUpdater() const { return m_isUpdater; }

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
    // The controllers of the window's features, each over the controls it drives.
    void createControllers();
    // The working folder's sub-folders; false, the user told, when they cannot be had.
    bool createDataFolders();
    // Runs the work; a storage error it throws is shown to the user and goes no further.
    void showStorageError(const std::function<void()> &work);
    void FormActivate();
    // Once the window manager has framed the window, the frame too must fit on the screen.
    void keepWholeOnceFramed();
    bool FormCloseQuery();
    void FormClose();
    // The window's frame translucent where a compositing manager runs.
    void SetAero(bool on);
    void showLastCopied(const QString &caption, qint32 contentType, qint32 id);
    void storeDroppedFiles(const QStringList &paths);

    AppContext &m_context;
    const QString m_executableFolder;
    const bool m_isUpdater;
    bool firstTimeActivate = true;
    bool VersionChecked = false;
    bool fCloseForUpdate = false;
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
    QTimer *Timer2 = nullptr;

    PreviewController *m_preview = nullptr;
    ViewsController *m_views = nullptr;
    TrayController *m_tray = nullptr;
    QuickAccessController *m_quick = nullptr;
};
