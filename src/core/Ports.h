#pragma once

#include "platform/Dialogs.h"

#include <QObject>

#include <memory>

class Alerts;
class ClipboardPort;
class DesktopPort;
class HotKeyPort;
class KeySender;
class NotificationPort;
class SecretStore;
class ShellPort;
class SoundPort;

// Every service of the operating system that the logic uses, in one place. A service that is not
// set (not built yet, or left out by a test) is a null object that does nothing and knows
// nothing, so no caller asks whether it is there. The ports set here outlive this object.
class Ports : public QObject
{
    Q_OBJECT
public:
    explicit Ports(Dialogs &dialogs, QObject *parent = nullptr);
    ~Ports() override;

    ClipboardPort &clipboard() const { return *m_clipboard; }
    DesktopPort &desktop() const { return *m_desktop; }
    SoundPort &sound() const { return *m_sound; }
    Alerts &alerts() const { return *m_alerts; }
    NotificationPort &notifications() const { return *m_notifications; }
    ShellPort &shell() const { return *m_shell; }
    HotKeyPort &hotKey() const { return *m_hotKey; }
    KeySender &keys() const { return *m_keys; }
    SecretStore &secrets() const { return *m_secrets; }
    // Questions announce themselves first (questionComing), so that the window comes forward.
    Dialogs &dialogs() const;

    void setClipboard(ClipboardPort &port) { m_clipboard = &port; }
    void setDesktop(DesktopPort &port) { m_desktop = &port; }
    void setSound(SoundPort &port) { m_sound = &port; }
    void setAlerts(Alerts &port) { m_alerts = &port; }
    void setNotifications(NotificationPort &port) { m_notifications = &port; }
    void setShell(ShellPort &port) { m_shell = &port; }
    void setHotKey(HotKeyPort &port) { m_hotKey = &port; }
    void setKeys(KeySender &port) { m_keys = &port; }
    void setSecrets(SecretStore &port) { m_secrets = &port; }

signals:
    // A question to the user is about to be asked.
    void questionComing();

private:
    class AnnouncedDialogs;
    struct NullPorts;

    std::unique_ptr<NullPorts> m_null;
    std::unique_ptr<AnnouncedDialogs> m_dialogs;
    ClipboardPort *m_clipboard;
    DesktopPort *m_desktop;
    SoundPort *m_sound;
    Alerts *m_alerts;
    NotificationPort *m_notifications;
    ShellPort *m_shell;
    HotKeyPort *m_hotKey;
    KeySender *m_keys;
    SecretStore *m_secrets;
};
