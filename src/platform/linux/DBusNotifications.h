#pragma once

#include "platform/NotificationPort.h"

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
    uint m_shown = 0;
};
