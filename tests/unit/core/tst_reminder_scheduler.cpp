#include "commands/Reminders.h"
#include "core/ReminderDue.h"
#include "core/ReminderScheduler.h"
#include "support/FakeClock.h"
#include "support/FolderHistory.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The reminders fall due under a clock the test moves: once each, at their time, whichever way
// the wall clock jumps, and at the next start for those that fell due while the program was not
// running.
class TestReminderScheduler : public QObject
{
    Q_OBJECT

    const QDateTime now{QDate(2026, 12, 18), QTime(9, 30)};

    static qint32 keepReminder(History &history, const QDateTime &due, const QDateTime &lastUsed = {})
    {
        ItemRecord item;
        item.theContent = item.caption = QStringLiteral("call back");
        item.lastUsed = lastUsed.isValid() ? lastUsed : QDateTime(QDate(2026, 12, 1), QTime(12, 0));
        item.reminderDate = due;
        item.withReminder = kReminderSet;
        return history.keep(item);
    }

    // All ids raised, in order, over every fellDue signal so far.
    static QList<qint32> raised(const QSignalSpy &spy)
    {
        QList<qint32> ids;
        for (const QList<QVariant> &signal : spy)
            ids += signal.at(0).value<QList<qint32>>();
        return ids;
    }

private slots:
    void firesOnceAtItsTime()
    {
        FolderHistory f;
        FakeClock clock(now);
        const qint32 id = keepReminder(f.history, now.addMSecs(150));
        ReminderScheduler scheduler(f.history, clock);
        QSignalSpy fell(&scheduler, &ReminderScheduler::fellDue);
        QTest::qWait(20);
        QVERIFY(fell.isEmpty());
        QCOMPARE(scheduler.nextCheck(), now.addMSecs(150));
        clock.set(now.addMSecs(150));
        QTRY_COMPARE(raised(fell), QList<qint32>{id});
        QTest::qWait(200);
        QCOMPARE(fell.size(), 1);
        QVERIFY(!scheduler.nextCheck().isValid());
    }

    void dueWhileClosedFiresOnceAtStart_data()
    {
        QTest::addColumn<QDateTime>("reminderDate");
        QTest::addColumn<QDateTime>("lastUsed");
        QTest::newRow("an hour before the start") << now.addSecs(-3600) << QDateTime();
        QTest::newRow("long past") << QDateTime(QDate(2001, 1, 1), QTime(8, 0)) << QDateTime();
        QTest::newRow("zero date: due when last used") << QDateTime() << now.addDays(-2);
        QTest::newRow("zero date, never used") << QDateTime() << QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    }
    void dueWhileClosedFiresOnceAtStart()
    {
        QFETCH(QDateTime, reminderDate);
        QFETCH(QDateTime, lastUsed);
        FolderHistory f;
        const qint32 id = keepReminder(f.history, reminderDate, lastUsed);
        // The next start reads the table from its file.
        History restarted(f.folders, f.ports);
        restarted.load();
        FakeClock clock(now);
        ReminderScheduler scheduler(restarted, clock);
        QSignalSpy fell(&scheduler, &ReminderScheduler::fellDue);
        QTRY_COMPARE(raised(fell), QList<qint32>{id});
        clock.jumpTo(now.addSecs(60));
        QTest::qWait(100);
        QCOMPARE(fell.size(), 1);
        QVERIFY(!scheduler.nextCheck().isValid());
    }

    void farFutureWaitsWithoutFiring()
    {
        FolderHistory f;
        FakeClock clock(now);
        keepReminder(f.history, QDateTime(QDate(9999, 12, 31), QTime(23, 59)));
        ReminderScheduler scheduler(f.history, clock);
        QSignalSpy fell(&scheduler, &ReminderScheduler::fellDue);
        QTest::qWait(100);
        QVERIFY(fell.isEmpty());
        // The wait is bounded: the timer reads the clock again within a minute.
        QCOMPARE(scheduler.nextCheck(), now.addMSecs(ReminderScheduler::kLongestWaitMs));
    }

    void manyDueAtOnceComeTogether()
    {
        FolderHistory f;
        {
            History::SaveBatch batch(f.history);
            for (int i = 0; i < 10000; ++i)
                keepReminder(f.history, now.addSecs(-5));
        }
        FakeClock clock(now);
        ReminderScheduler scheduler(f.history, clock);
        QSignalSpy fell(&scheduler, &ReminderScheduler::fellDue);
        QTRY_COMPARE(fell.size(), 1);
        QCOMPARE(raised(fell).size(), 10000);
    }

    void clockJumpsNeitherLoseNorDouble()
    {
        FolderHistory f;
        FakeClock clock(now);
        const qint32 id = keepReminder(f.history, now.addSecs(3600));
        ReminderScheduler scheduler(f.history, clock);
        QSignalSpy fell(&scheduler, &ReminderScheduler::fellDue);
        QTest::qWait(20);
        // Set back a day: nothing is due, and the timer still reads the clock within a minute.
        clock.jumpTo(now.addDays(-1));
        QVERIFY(fell.isEmpty());
        QCOMPARE(scheduler.nextCheck(), now.addDays(-1).addMSecs(ReminderScheduler::kLongestWaitMs));
        // A resume two hours on: the reminder the suspended timer missed is raised at once.
        clock.jumpTo(now.addSecs(2 * 3600));
        QCOMPARE(raised(fell), QList<qint32>{id});
        // Back before it and forward past it again: not raised a second time.
        clock.jumpTo(now);
        clock.jumpTo(now.addSecs(3 * 3600));
        QTest::qWait(50);
        QCOMPARE(fell.size(), 1);
    }

    void answeredOrDeletedRemindersAreWithdrawn()
    {
        FolderHistory f;
        FakeClock clock(now);
        const qint32 dismissed = keepReminder(f.history, now.addSecs(-60));
        const qint32 snoozed = keepReminder(f.history, now.addSecs(-60));
        const qint32 deleted = keepReminder(f.history, now.addSecs(-60));
        ReminderScheduler scheduler(f.history, clock);
        QSignalSpy fell(&scheduler, &ReminderScheduler::fellDue);
        QSignalSpy withdrawn(&scheduler, &ReminderScheduler::withdrawn);
        QTRY_COMPARE(fell.size(), 1);

        DismissReminders(f.history, {dismissed});
        SnoozeReminders(f.history, {snoozed}, now.addSecs(300));
        f.history.remove(f.history.items().rowOfId(deleted));
        QTRY_COMPARE(withdrawn.size(), 1);
        QList<qint32> over = withdrawn.at(0).at(0).value<QList<qint32>>();
        std::sort(over.begin(), over.end());
        QCOMPARE(over, (QList<qint32>{dismissed, snoozed, deleted}));

        // The snoozed one falls due again at its new time.
        clock.jumpTo(now.addSecs(300));
        QCOMPARE(fell.size(), 2);
        QCOMPARE(fell.at(1).at(0).value<QList<qint32>>(), QList<qint32>{snoozed});
    }

    void snoozeAndDismissHoldAcrossARestart()
    {
        FolderHistory f;
        const qint32 dismissed = keepReminder(f.history, now.addSecs(-60));
        const qint32 snoozed = keepReminder(f.history, now.addSecs(-60));
        DismissReminders(f.history, {dismissed});
        SnoozeReminders(f.history, {snoozed}, now.addSecs(300));

        History restarted(f.folders, f.ports);
        restarted.load();
        const ItemTable &items = restarted.items();
        QCOMPARE(items.row(items.rowOfId(dismissed)).withReminder, 0);
        QCOMPARE(items.row(items.rowOfId(snoozed)).withReminder, kReminderSet);
        QCOMPARE(items.row(items.rowOfId(snoozed)).reminderDate, now.addSecs(300));
        FakeClock clock(now);
        ReminderScheduler scheduler(restarted, clock);
        QSignalSpy fell(&scheduler, &ReminderScheduler::fellDue);
        QTest::qWait(50);
        QVERIFY(fell.isEmpty());
        QCOMPARE(scheduler.nextCheck(), now.addMSecs(ReminderScheduler::kLongestWaitMs));
    }
};

QTEST_GUILESS_MAIN(TestReminderScheduler)
#include "tst_reminder_scheduler.moc"
