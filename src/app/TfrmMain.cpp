#include "TfrmMain.h"

#include "DayClock.h"
#include "LastCopiedBox.h"
#include "StartupFolders.h"
#include "WindowPlacement.h"

#include "app/preview/PreviewController.h"
#include "app/quick/QuickAccessController.h"
#include "app/settings/ConvertSideFiles.h"
#include "app/tray/TrayController.h"
#include "app/views/ViewsController.h"
#include "capture/ClipboardCapture.h"
#include "capture/PurgeOldItems.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/ItemSideFiles.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SideFiles.h"
#include "core/Texts.h"
#include "core/WorkingData.h"
#include "files/FileSystem.h"
#include "files/StorageError.h"
#include "platform/ClipboardPort.h"
#include "platform/Dialogs.h"
#include "platform/HotKeyPort.h"
#include "versions/FileVersionCapture.h"
#include "views/ItemGrid.h"
#include "views/model/BidiControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

bool isUpdaterName(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).fileName().toLower();
    return name == u"acu" || name == u"acu.exe";
}

// The screens' available areas, the primary first.
QList<QRect> availableScreens()
{
    QList<QRect> screens{QApplication::primaryScreen()->availableGeometry()};
    for (const QScreen *other : QApplication::screens())
        if (other != QApplication::primaryScreen())
            screens << other->availableGeometry();
    return screens;
}

} // namespace

TfrmMain::TfrmMain(AppContext &context, const QString &executablePath, QWidget *parent)
    : QMainWindow(parent),
      m_context(context),
      m_executableFolder(QFileInfo(executablePath).absolutePath()),
      m_isUpdater(isUpdaterName(executablePath))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kCaption));
    buildLayout();
    createControllers();
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // The self-update finishes from its timeout once it is built; until then the updater's copy
    // only waits.
    Timer2->setInterval(500);
    connect(new DayClock(this), &DayClock::dayChanged, this, [this] { cxGrid1->setToday(QDate::currentDate()); });
    connect(&m_context.history, &History::lastCopiedChanged, this, &TfrmMain::showLastCopied);
    connect(&m_context.ports, &Ports::questionComing, this, &TfrmMain::bringToFront);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::connectCapture(ClipboardCapture &capture)
{
    connect(&capture, &ClipboardCapture::lastCopiedCleared, lvSelected, &QListWidget::clear);
    connect(&capture, &ClipboardCapture::focusRequested, m_preview, &PreviewController::focusCurrentItem);
    capture.setActive(cbActive->isChecked());
    connect(cbActive, &QCheckBox::toggled, &capture, &ClipboardCapture::setActive);
}

void TfrmMain::connectFileVersions(FileVersionCapture &fileVersions)
{
    connect(&fileVersions, &FileVersionCapture::focusRequested, m_preview, &PreviewController::focusCurrentItem);
    fileVersions.setActive(cbActive->isChecked());
    connect(cbActive, &QCheckBox::toggled, &fileVersions, &FileVersionCapture::setActive);
}

bool TfrmMain::FormCreate()
{
    firstTimeActivate = true;
    // The clipboard formats need no registration on X11: the port maps MIME types.
    m_context.settings.clear();
    m_preview->forgetShownRow();
    fCloseForUpdate = false;
    setAcceptDrops(true);
    m_context.folders = DataFolders::forExecutableFolder(m_executableFolder);

    if (m_isUpdater) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Timer2->start();
        return true;
    }

    if (!createDataFolders())
        return false;
    DeleteLeftovers(m_context.folders);
    VersionChecked = false;

    const QString localWorkingFolder = m_context.folders.working;
    try {
        const BusyCursor busy;
        LoadWorkingData(m_context, true);
        m_views->showLoadedItems();
    } catch (const StorageError &error) {
        // Going on could overwrite files that were not read: end before anything is written.
        m_context.ports.dialogs().showError(error.message());
        return false;
    }
    // A working folder named by the bootstrap settings needs its Temp, Versions and unziptoclip too.
    if (m_context.folders.working != localWorkingFolder && !createDataFolders())
        return false;

    m_views->showStoredLevel();
    // Each on its own: a file left in Temp must not keep old items from being purged.
    showStorageError([&] { EmptyFolder(m_context.folders.temp, false); });
    // What detached windows of a run that crashed left behind.
    showStorageError([&] { EmptyFolder(m_context.folders.detachedPreviewsFolder(), false); });
    RemoveArchiveLeftovers(SideFilesOf(m_context));
    ResumeSideFileConversion(m_context, this);
    showStorageError([&] { PurgeOldItems(m_context); });

    SetAero(Preferences::Aero.read(m_context.settings));
    m_tray->addTrayIcon();
    // Every owner of a setting follows the settings just loaded, as it follows the dialog's.
    m_context.settingsStore.announce(SettingChanges::all());
    // The window's texts are translated here once translations are built.
    m_quick->tellHotKeyTaken();
    cxGrid1->collapseAllGroups();
    m_preview->FocusFirstRecord();
    // The welcome panel opens last, when StartWizard is set, once it is built.
    return true;
}

bool TfrmMain::createDataFolders()
{
    if (CreateDataFolders(m_context.folders))
        return true;
    m_context.ports.dialogs().showError(
        TranslateText(QStringLiteral("Error creating data folders, please run Stow.it \"as administrator\"")));
    return false;
}

void TfrmMain::showStorageError(const std::function<void()> &work)
{
    try {
        work();
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (firstTimeActivate)
        FormActivate();
    m_tray->applyTaskbarEntry();
}

void TfrmMain::FormActivate()
{
    firstTimeActivate = false;
    if (m_isUpdater)
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const WindowPlacement placement = PlacementFromSettings(m_context.settings, availableScreens(), frame);
    m_placedWithoutFrame = frame.isNull() && !placement.maximized;
    resize(placement.geometry.size());
    // The saved place is the frame's, as is the one written at close; move() would place the
    // client area there while the window has no frame yet.
    move(placement.geometry.topLeft());
    if (QWindow *window = windowHandle())
        window->setFramePosition(placement.geometry.topLeft());
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (Preferences::StartMinimize.read(m_context.settings))
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMinimized); });
    if (VersionChecked)
        return;
    cxLabel1->clear();
    VersionChecked = true;
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_tray->windowStateChanged();
}

void TfrmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    keepWholeOnceFramed();
}

void TfrmMain::keepWholeOnceFramed()
{
    QWindow *window = windowHandle();
    if (!m_placedWithoutFrame || !window || window->frameMargins().isNull())
        return;
    m_placedWithoutFrame = false;
    const QRect placed(frameGeometry().topLeft(), size());
    const QRect whole = KeptWhole(placed, availableScreens(), window->frameMargins());
    if (whole == placed)
        return;
    resize(whole.size());
    window->setFramePosition(whole.topLeft());
}

bool TfrmMain::FormCloseQuery()
{
    if (fCloseForUpdate)
        return true;
    // Items that only live in memory are gone once the program ends: one last try, then the
    // user decides (a full disk can be cleared while the program waits).
    if (m_context.history.hasUnsavedItems() && !m_context.history.save()) {
        const Dialogs::Answer answer = m_context.ports.dialogs().askYesNo(Question(
            QStringLiteral("The latest items could not be saved and are lost when Stow.it closes. Close anyway")));
        if (answer != Dialogs::Answer::Yes && !fCloseForUpdate)
            return false;
        return true;
    }
    if (!Preferences::ConfirmExit.read(m_context.settings))
        return true;
    const Dialogs::Answer answer =
        m_context.ports.dialogs().askYesNo(Question(QStringLiteral("Are you sure you want to exit")));
    // The session may have ended while the question was open.
    return answer == Dialogs::Answer::Yes || fCloseForUpdate;
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_isUpdater) {
        event->accept();
        emit closed();
        return;
    }
    if (m_closed)
        return;
    if (!fCloseForUpdate && m_tray->closeButtonMinimizes()) {
        event->ignore();
        m_tray->minimizeToTray();
        return;
    }
    m_closing = true;
    const bool allowed = FormCloseQuery();
    m_closing = false;
    if (!allowed) {
        event->ignore();
        return;
    }
    FormClose();
    m_closed = true;
    event->accept();
    emit closed();
}

void TfrmMain::FormClose()
{
    // At the end of the session nobody is asked: a last try is all that can be done.
    if (m_context.history.hasUnsavedItems())
        m_context.history.save();
    // A group name still being typed is posted, and the list stored at once.
    if (cxGrid1->finishEditing())
        m_views->SaveGroupList();
    m_context.ports.clipboard().stopWatching();
    m_tray->hideTrayIcon();
    const bool maximized = isMaximized();
    const QRect normal = maximized ? normalGeometry() : QRect(pos(), size());
    StorePlacement(m_context.settings, {maximized, normal});
    m_context.saveSettings();
    m_context.ports.hotKey().unregisterHotKey();
    setAcceptDrops(false);
}

void TfrmMain::EndSession()
{
    fCloseForUpdate = true;
    m_context.ports.dialogs().closeForSessionEnd();
    // A close already waiting for the exit question goes on by itself once the question is gone.
    if (!m_closing)
        close();
}

void TfrmMain::showLastCopied(const QString &caption, qint32 contentType, qint32 id)
{
    lvSelected->showItem(id, WithBidiControlsShown(caption),
                         QIcon(QPixmap::fromImage(m_context.icons.image(contentType))));
}
