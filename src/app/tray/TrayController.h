#pragma once

#include <QObject>

class DesktopPort;
class MainMenu;
class QAbstractButton;
class QCheckBox;
class QWidget;
class SettingsStore;
class ShellPort;
class TrayIcon;

// The window's place on the desktop: the tray icon and the main menu it opens (as does the
// ribbon's application button), minimising into the tray, the taskbar button, and the capture
// switch with its two faces (the check box and the menu entry Active).
class TrayController : public QObject
{
    Q_OBJECT
public:
    TrayController(SettingsStore &settings, DesktopPort &desktop, ShellPort &shell, QWidget &window,
                   QCheckBox &captureSwitch, QAbstractButton &applicationButton, QObject *parent = nullptr);

    // At start-up: the capture switch as stored, and the icon shown.
    void addTrayIcon();
    // The close button hides the window into the tray (MinimizeX) unless Exit was chosen.
    bool closeButtonMinimizes() const;
    void minimizeToTray();
    // The taskbar button as ShowTaskbarEntry says, once the window is mapped.
    void applyTaskbarEntry();
    // The window's state changed: minimised, it goes into the tray.
    void windowStateChanged();
    void hideTrayIcon();

    void cbActiveClick();
    void Active1Click();
    void pmMainPopup();
    void Showsidebar1Click();
    void ShowStowItWindow1Click();
    void Site1Click();
    void FAQ1Click();
    void Exit1Click();

signals:
    // The Settings entry was chosen.
    void settingsRequested();

private:
    void trayLeftButtonDown();
    void bringUp();
    bool trayUsable() const;
    void showCaptureState(bool active);

    SettingsStore &m_settings;
    DesktopPort &m_desktop;
    ShellPort &m_shell;
    QWidget &m_window;
    QCheckBox &m_captureSwitch;
    TrayIcon *m_tray;
    MainMenu *pmMain;
    bool m_trayShown = false;
    bool m_exitRequested = false; // "Exit" closes even where the close button minimises
};

// Restored from the minimized state, shown, raised and given the focus: the one way the
// program comes forward (a second start, a drop, a question, the tray).
void BringToFront(QWidget &window);
