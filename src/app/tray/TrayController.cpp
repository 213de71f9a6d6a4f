/*
 * Keeps the tray icon, the main menu, the capture switch and the main window in step. The capture
 * switch holds the capture state; cbActiveClick() copies it to the settings, the menu tick and the
 * icon. Whether the window may vanish into the tray is decided by trayUsable(), which needs
 * addTrayIcon() to have run and a tray host to be present; otherwise the window stays reachable
 * through the taskbar. Steps that depend on the window manager are put off by one turn of the
 * event loop.
 */
#include "TrayController.h"

#include "MainMenu.h"
#include "TrayIcon.h"
#include "WindowCover.h"

#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "platform/DesktopPort.h"
#include "platform/ShellPort.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QTimer>
#include <QUrl>
#include <QWidget>

// The menu is a child of the window and the icon a child of this controller, so each is deleted
// with its parent.
TrayController::TrayController(SettingsStore &settings, DesktopPort &desktop, ShellPort &shell, QWidget &window,
                               QCheckBox &captureSwitch, QAbstractButton &applicationButton, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_desktop(desktop),
      m_shell(shell),
      m_window(window),
      m_captureSwitch(captureSwitch),
      m_tray(new TrayIcon(this)),
      pmMain(new MainMenu(&window))
{
    setObjectName(QStringLiteral("trayController"));
    connect(m_tray, &TrayIcon::leftButtonDown, this, &TrayController::trayLeftButtonDown);
    connect(m_tray, &TrayIcon::rightButtonDown, this, [this] { pmMain->popup(QCursor::pos()); });
    connect(&applicationButton, &QAbstractButton::clicked, this, [this] { pmMain->popup(QCursor::pos()); });

    connect(pmMain, &QMenu::aboutToShow, this, &TrayController::pmMainPopup);
    connect(pmMain->Active1, &QAction::triggered, this, &TrayController::Active1Click);
    connect(pmMain->Showsidebar1, &QAction::triggered, this, &TrayController::Showsidebar1Click);
    connect(pmMain->ShowStowItWindow1, &QAction::triggered, this, &TrayController::ShowStowItWindow1Click);
    connect(pmMain->Site1, &QAction::triggered, this, &TrayController::Site1Click);
    connect(pmMain->FAQ1, &QAction::triggered, this, &TrayController::FAQ1Click);
    connect(pmMain->Exit1, &QAction::triggered, this, &TrayController::Exit1Click);
    connect(pmMain->Settings1, &QAction::triggered, this, &TrayController::settingsRequested);
    // The update and the comments mail come with their own commands.
    for (QAction *later : {pmMain->Update1, pmMain->C1})
        later->setEnabled(false);

    // clicked comes from the user only, not from setChecked(). addTrayIcon() can therefore load
    // the state without saving it again, and Active1Click() has to call cbActiveClick() itself.
    connect(&captureSwitch, &QCheckBox::clicked, this, &TrayController::cbActiveClick);
    connect(&settings, &SettingsStore::changed, this, [this](const SettingChanges &changes) {
        if (changes.contains(Preferences::ShowTaskbarEntry))
            applyTaskbarEntry();
    });
}

void TrayController::addTrayIcon()
{
    // The state is loaded before the icon is shown, so it never appears with the wrong one.
    m_captureSwitch.setChecked(Preferences::kvScrapbookActive.read(m_settings.document()));
    showCaptureState(m_captureSwitch.isChecked());
    m_tray->show();
    m_trayShown = true;
}

void TrayController::hideTrayIcon()
{
    m_tray->hide();
}

void TrayController::showCaptureState(bool active)
{
    pmMain->Active1->setChecked(active);
    m_tray->setCaptureActive(active);
}

void TrayController::cbActiveClick()
{
    const bool active = m_captureSwitch.isChecked();
    Preferences::kvScrapbookActive.write(m_settings.document(), active);
    // A failed save has told the user; the switch keeps its new state in memory.
    m_settings.save();
    showCaptureState(active);
}

void TrayController::Active1Click()
{
    // The switch is what gets inverted, not the menu tick, which Qt has already flipped;
    // showCaptureState() then sets the tick to match.
    m_captureSwitch.setChecked(!m_captureSwitch.isChecked());
    cbActiveClick();
}

void TrayController::pmMainPopup()
{
    // Read at each opening, since the setting can also change elsewhere.
    pmMain->Showsidebar1->setChecked(Preferences::ShowSidebar.read(m_settings.document()));
}

void TrayController::Showsidebar1Click()
{
    const bool show = !Preferences::ShowSidebar.read(m_settings.document());
    pmMain->Showsidebar1->setChecked(show);
    Preferences::ShowSidebar.write(m_settings.document(), show);
    m_settings.save();
    SettingChanges changes;
    changes.add(Preferences::ShowSidebar);
    // Listeners read the new value from the document, so the write has to come before the
    // announcement.
    m_settings.announce(changes);
}

void TrayController::ShowStowItWindow1Click()
{
    bringUp();
}

void TrayController::Site1Click()
{
    // The site is where the FAQ page lives.
    const QUrl faq(Preferences::FaqAddress.read(m_settings.document()));
    // Resolving "/" keeps scheme and host and drops the rest: a page at /help/faq leads to the
    // root.
    m_shell.open(faq.resolved(QUrl(QStringLiteral("/"))));
}

void TrayController::FAQ1Click()
{
    m_shell.open(QUrl(Preferences::FaqAddress.read(m_settings.document())));
}

void TrayController::Exit1Click()
{
    // While the flag is set, closeButtonMinimizes() answers false, so this close is not taken for
    // a click on the close button. It is reset afterwards in case the window refuses to close.
    m_exitRequested = true;
    m_window.close();
    m_exitRequested = false;
}

void TrayController::trayLeftButtonDown()
{
    // A minimized window still counts as visible in Qt, so both have to be asked. A window that is
    // open but covered is brought up rather than put away.
    const bool shown = m_window.isVisible() && !m_window.isMinimized();
    if (!shown || IsCovered(m_window.frameGeometry(), m_desktop.framesAbove(m_window.winId())))
        bringUp();
    else
        minimizeToTray();
}

void TrayController::bringUp()
{
    BringToFront(m_window);
    // Handles the pending show and activation events before returning; other waiting handlers may
    // run here as well.
    QCoreApplication::processEvents();
}

bool TrayController::trayUsable() const
{
    // The host is asked on each call, as a desktop's tray can come and go while the program runs.
    return m_trayShown && TrayIcon::hostAvailable();
}

void TrayController::minimizeToTray()
{
    // Without a tray the taskbar is the only way back.
    if (trayUsable())
        m_window.hide();
    else
        m_window.showMinimized();
}

bool TrayController::closeButtonMinimizes() const
{
    return Preferences::MinimizeX.read(m_settings.document()) && trayUsable() && !m_exitRequested;
}

void TrayController::applyTaskbarEntry()
{
    // Without a tray the taskbar is the only way back to the window.
    const bool skip = trayUsable() && !Preferences::ShowTaskbarEntry.read(m_settings.document());
    // The window manager takes the request once the window is mapped.
    QTimer::singleShot(0, this, [this, skip] {
        // A window hidden by now gets no request, so this has to be called again after it is
        // shown.
        if (m_window.isVisible())
            m_desktop.setSkipTaskbar(m_window.winId(), skip);
    });
}

void TrayController::windowStateChanged()
{
    // Hiding waits until the state change has been handled. The second check leaves alone a window
    // that was restored in the meantime.
    if (m_window.isMinimized() && trayUsable())
        QTimer::singleShot(0, this, [this] {
            if (m_window.isMinimized())
                m_window.hide();
        });
}

void BringToFront(QWidget &window)
{
    // Only the minimized bit is removed, so a maximized window comes back maximized. show() is
    // still needed for a window hidden in the tray, raise() for the stacking order and
    // activateWindow() for the keyboard focus.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}
