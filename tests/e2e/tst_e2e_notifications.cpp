#include "platform/linux/DBusNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// What dunstctl answers, trimmed; empty when it fails.
QString dunstctl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("dunstctl"), arguments);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// A reminder's note reaches a real notification service (dunst, on a session bus of the test's
// own), and a click on it comes back to the program.
class TestE2eNotifications : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qgetenv("STOWIT_NOTIFICATION_SERVICE") != "running")
            QSKIP("dunst is not installed");
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QVERIFY(bus);
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")), 10000);
    }

    void noteIsShownAndItsClickComesBack()
    {
        DBusNotifications notifications;
        QSignalSpy clicked(&notifications, &NotificationPort::clicked);
        notifications.notify(QStringLiteral("Reminder"), QStringLiteral("call back"));
        QTRY_COMPARE_WITH_TIMEOUT(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}), QStringLiteral("1"),
                                  10000);
        // A second note takes the first one's place.
        notifications.notify(QStringLiteral("Reminder"), QStringLiteral("2 reminders are due"));
        QTest::qWait(300);
        QCOMPARE(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}), QStringLiteral("1"));
        QCOMPARE(QProcess::execute(QStringLiteral("dunstctl"), {QStringLiteral("action"), QStringLiteral("0")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(clicked.size(), 1, 10000);
    }
};

QTEST_GUILESS_MAIN(TestE2eNotifications)
#include "tst_e2e_notifications.moc"
