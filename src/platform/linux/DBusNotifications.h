#pragma once

#include "platform/NotificationPort.h"

#include <optional>
#include <utility>

// Notes through the desktop's notification service (org.freedesktop.Notifications on the session
// bus). Each note replaces the one before and offers its default action, a click. Where no
// service answers, nothing shows and nothing waits for it.
class DBusNotifications : public NotificationPort
{
    Q_OBJECT
public:
    explicit DBusNotifications(QObject *parent = nullptr);

    void notify(const QString &title, const QString &body) override;

private slots:
    void actionInvoked(uint id, const QString &action);

private:
    void send(const QString &title, const QString &body);

    uint m_shown = 0;
    // A note asked for while the service had not yet answered the one before: sent after the
    // answer, so that it replaces that note rather than standing beside it.
    bool m_waiting = false;
    std::optional<std::pair<QString, QString>> m_next;
};
