/*
 * Sends notes as asynchronous D-Bus calls, one in flight at a time. The id in each reply is kept
 * in m_shown, goes out with the next call as the note to replace, and picks out this port's note
 * in ActionInvoked signals.
 */
#include "DBusNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// The service's own time for a note.
constexpr int kServiceTimeout = -1;

} // namespace

DBusNotifications::DBusNotifications(QObject *parent)
    : NotificationPort(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString)));
}

void DBusNotifications::notify(const QString &title, const QString &body)
{
    // Only the newest waiting note is kept: with A in flight, B and then C, C overwrites B and is
    // sent after A's answer.
    if (m_waiting)
        m_next = {title, body};
    else
        send(title, body);
}

void DBusNotifications::send(const QString &title, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // An id of 0 replaces nothing, which is the case until the first successful reply.
    call << QStringLiteral("Stow.it") << m_shown << QString() << title << body
         << QStringList{kDefaultAction, QStringLiteral("Show")} << QVariantMap() << kServiceTimeout;
    m_waiting = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        if (!reply.isError())
            m_shown = reply.value();
        finished->deleteLater();
        // An error ends the wait too, or later notes would stay in m_next for good.
        m_waiting = false;
        if (const auto next = std::exchange(m_next, std::nullopt))
            send(next->first, next->second);
    });
}

void DBusNotifications::actionInvoked(uint id, const QString &action)
{
    // The service's signal can also concern other programs' notes, so the id has to match.
    if (id == m_shown && action == kDefaultAction)
        emit clicked();
}
