#include "AlertPopup.h"
#include "InstanceGuard.h"
#include "Look.h"
#include "SessionEnd.h"
#include "TfrmMain.h"

#include "capture/ClipboardCapture.h"
#include "capture/ClipboardChangeGate.h"
#include "core/AppContext.h"
#include "core/DataFolders.h"
#include "core/LanguageTranslator.h"
#include "core/Texts.h"
#include "files/StorageError.h"
#include "platform/linux/DBusNotifications.h"
#include "platform/linux/InotifyFileChangePort.h"
#include "platform/linux/KeychainSecretStore.h"
#include "platform/linux/MediaSoundPort.h"
#include "platform/linux/MessageBoxDialogs.h"
#include "platform/linux/SessionBus.h"
#include "platform/linux/X11ClipboardPort.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11HotKey.h"
#include "platform/linux/XTestKeySender.h"
#include "platform/linux/XdgShell.h"
#include "versions/FileVersionCapture.h"
#include "views/preview/WebEngineSetup.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>

namespace {

// The working folder this start would use, found without writing anything.
QString intendedWorkingFolder(const QString &executableFolder)
{
    const DataFolders folders = DataFolders::forExecutableFolder(executableFolder);
    try {
        return ResolveWorkingFolder(folders);
    } catch (const StorageError &) {
        return folders.localDataFolder();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    UseOnlyTheSessionsBus();
    PrepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stow.it"));
    QApplication::setApplicationVersion(QStringLiteral("2.3.2"));
    const QString executablePath = QApplication::applicationFilePath();
    const QString executableFolder = QFileInfo(executablePath).absolutePath();

    MessageBoxDialogs dialogs;
    X11ClipboardPort clipboard;
    X11Desktop desktop;
    MediaSoundPort sound;
    AlertPopup alerts;
    DBusNotifications notifications;
    XdgShell shell;
    X11HotKey hotKey;
    XTestKeySender keys;
    KeychainSecretStore secrets;
    InotifyFileChangePort fileChanges;
    AppContext context(dialogs);
    LanguageTranslator translator(context.settings, context.folders);
    translator.install();
    context.ports.setClipboard(clipboard);
    context.ports.setDesktop(desktop);
    context.ports.setSound(sound);
    context.ports.setAlerts(alerts);
    context.ports.setNotifications(notifications);
    context.ports.setShell(shell);
    context.ports.setHotKey(hotKey);
    context.ports.setKeys(keys);
    context.ports.setSecrets(secrets);
    ClipboardCapture capture(context);
    ClipboardChangeGate untilLoaded;
    QObject::connect(&clipboard, &ClipboardPort::changed, &untilLoaded, &ClipboardChangeGate::receive);
    QObject::connect(&untilLoaded, &ClipboardChangeGate::changed, &capture, &ClipboardCapture::handleChange);
    TfrmMain mainWindow(context, executablePath);
    mainWindow.connectCapture(capture);
    FileVersionCapture fileVersions(context, fileChanges);
    mainWindow.connectFileVersions(fileVersions);
    QObject::connect(&mainWindow, &TfrmMain::closed, &fileVersions, &FileVersionCapture::stopWatching);

    // The updater's copy runs while the old program ends: it takes no working folder.
    InstanceGuard guard(intendedWorkingFolder(executableFolder));
    if (!mainWindow.isUpdater()) {
        switch (guard.acquire()) {
        case InstanceGuard::Outcome::Acquired: break;
        case InstanceGuard::Outcome::OtherRaised: return 0;
        case InstanceGuard::Outcome::OtherUnreachable:
            dialogs.showError(TranslateText(
                QStringLiteral("Stow.it is already running with this data folder, but it does not answer.")));
            return 1;
        }
        // Copies made while the history loads count: the gate holds them until it is loaded.
        clipboard.startWatching();
        // End-to-end tests stretch the start to copy while it runs.
        QThread::msleep(qEnvironmentVariableIntValue("STOWIT_TEST_PAUSE_BEFORE_LOAD_MS"));
    }
    QObject::connect(&guard, &InstanceGuard::raiseRequested, &mainWindow, &TfrmMain::bringToFront);

    // The preview's web engine starts when a page is first shown, not here: it costs a second and
    // tens of megabytes that a history of plain texts never needs.
    if (!mainWindow.FormCreate())
        return 1;
    // Handed on from the event loop, as changes that arrive now are.
    QMetaObject::invokeMethod(&untilLoaded, &ClipboardChangeGate::open, Qt::QueuedConnection);
    ApplyLook(app);
    SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &SessionEnd::ending, &fileVersions, &FileVersionCapture::endSession);
    QObject::connect(&sessionEnd, &SessionEnd::ending, &mainWindow, &TfrmMain::EndSession);
    // The window hides into the tray and boxes may close meanwhile: only closing it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&mainWindow, &TfrmMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    mainWindow.show();
    return app.exec();
}
