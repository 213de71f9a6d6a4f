#pragma once

#include "platform/Alerts.h"
#include "platform/ClipboardPort.h"
#include "platform/DesktopPort.h"
#include "platform/HotKeyPort.h"
#include "platform/KeySender.h"
#include "platform/NotificationPort.h"
#include "platform/SecretStore.h"
#include "platform/ShellPort.h"
#include "platform/SoundPort.h"

// The services that are not there: an empty clipboard that never changes, a desktop without
// windows or processes, silence, no pop-ups or notifications, a shell that opens nothing, a hot key that never
// fires, key strokes that go nowhere, folders that never change and no secret service.
class NullClipboard : public ClipboardPort
{
public:
    void startWatching() override {}
    void stopWatching() override {}
    qint64 ownerProcessId() override { return 0; }

protected:
    void writeText(const QString &) override {}
    void writeHtml(const QString &, const QString &) override {}
    void writeRichText(const QByteArray &, const QString &) override {}
    void writePicture(const QImage &) override {}
    void writeFile(const QString &) override {}
};

class NullDesktop : public DesktopPort
{
public:
    QString foregroundWindowTitle() override { return {}; }
    qint64 foregroundProcessId() override { return 0; }
    QString executableName(qint64) override { return {}; }
};

class NullSound : public SoundPort
{
public:
    void playToEnd(const QString &) override {}
};

class NullAlerts : public Alerts
{
public:
    void show(const QString &, const QString &, const QImage &, int) override {}
    void close() override {}
};

class NullNotifications : public NotificationPort
{
public:
    void notify(const QString &, const QString &) override {}
};

class NullShell : public ShellPort
{
public:
    bool open(const QUrl &) override { return false; }
    bool hasOpenCommand(const QString &) override { return false; }
};

class NullHotKey : public HotKeyPort
{
public:
    bool registerHotKey(const HotKeyCombination &) override { return true; }
    void unregisterHotKey() override {}
    bool isTaken() const override { return false; }
};

class NullKeySender : public KeySender
{
public:
    quint64 focusedWindow() override { return 0; }
    void paste(quint64) override {}
};

class NullSecrets : public SecretStore
{
public:
    bool isAvailable() override { return false; }
    Reading read(const QString &) override { return {}; }
    Status write(const QString &, const QString &) override { return Status::Unavailable; }
    Status remove(const QString &) override { return Status::Unavailable; }
};
