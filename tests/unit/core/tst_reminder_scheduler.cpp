#include "commands/Reminders.h"
#include "core/ReminderDue.h"
#include "core/ReminderScheduler.h"
#include "support/FakeClock.h"
#include "support/FolderHistory.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime kNow(QDate(2026, 12, 18), QTime(9, 30));

// A scheduler over a history, under a clock the test moves, and what it raised.
struct Schedule
{
    explicit Schedule(const History &history, const QDateTime &now = kNow)
        : clock(now),
          scheduler(history, clock),
          fell(&scheduler, &ReminderScheduler::fellDue)
    {
    }
    // Every id raised so far, in order.
    QList<qint32> raised() const
    {
        QList<qint32> ids;
        for (const QList<QVariant> &signal : fell)
            ids += signal.at(0).value<QList<qint32>>();
        return ids;
    }

    FakeClock clock;
    ReminderScheduler scheduler;
    QSignalSpy fell;
};

} // namespace

// The reminders fall due under a clock the test moves: once each, at their time, whichever way
// the wall clock jumps, and at the next start for those that fell due while the program was not
// running.
class TestReminderScheduler : public QObject
{
    Q_OBJECT

    const QDateTime now = kNow;

    static qint32 keepReminder(History &history, const QDateTime &due, const QDateTime &lastUsed = {})
    {
        ItemRecord item;
        item.theContent = item.caption = QStringLiteral("call back");
        item.lastUsed = lastUsed.isValid() ? lastUsed : QDateTime(QDate(2026, 12, 1), QTime(12, 0));
        item.reminderDate = due;
        item.withReminder = kReminderSet;
        return history.keep(item);
    }

private slots:
    void firesOnceAtItsTime()
    {
        FolderHistory f;
        const qint32 id = keepReminder(f.history, now.addMSecs(150));
        Schedule s(f.history);
        QTest::qWait(20);
        QVERIFY(s.fell.isEmpty());
        QCOMPARE(s.scheduler.nextCheck(), now.addMSecs(150));
        s.clock.set(now.addMSecs(150));
        QTRY_COMPARE(s.raised(), QList<qint32>{id});
        QTest::qWait(200);
        QCOMPARE(s.fell.size(), 1);
        QVERIFY(!s.scheduler.nextCheck().isValid());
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
        Schedule s(restarted);
        QTRY_COMPARE(s.raised(), QList<qint32>{id});
        s.clock.jumpTo(now.addSecs(60));
        QTest::qWait(100);
        QCOMPARE(s.fell.size(), 1);
        QVERIFY(!s.scheduler.nextCheck().isValid());
    }

    void farFutureWaitsWithoutFiring()
    {
        FolderHistory f;
        keepReminder(f.history, QDateTime(QDate(9999, 12, 31), QTime(23, 59)));
        Schedule s(f.history);
        QTest::qWait(100);
        QVERIFY(s.fell.isEmpty());
        // The wait is bounded: the timer reads the clock again within a minute.
        QCOMPARE(s.scheduler.nextCheck(), now.addMSecs(ReminderScheduler::kLongestWaitMs));
    }

    void manyDueAtOnceComeTogether()
    {
        FolderHistory f;
        {
            History::SaveBatch batch(f.history);
            for (int i = 0; i < 10000; ++i)
                keepReminder(f.history, now.addSecs(-5));
        }
        Schedule s(f.history);
        QTRY_COMPARE(s.fell.size(), 1);
        QCOMPARE(s.raised().size(), 10000);
    }

    void clockJumpsNeitherLoseNorDouble()
    {
        FolderHistory f;
        const qint32 id = keepReminder(f.history, now.addSecs(3600));
        Schedule s(f.history);
        QTest::qWait(20);
        // Set back a day: nothing is due, and the timer still reads the clock within a minute.
        s.clock.jumpTo(now.addDays(-1));
        QVERIFY(s.fell.isEmpty());
        QCOMPARE(s.scheduler.nextCheck(), now.addDays(-1).addMSecs(ReminderScheduler::kLongestWaitMs));
        // A resume two hours on: the reminder the suspended timer missed is raised at once.
        s.clock.jumpTo(now.addSecs(2 * 3600));
        QCOMPARE(s.raised(), QList<qint32>{id});
        // Back before it and forward past it again: not raised a second time.
        s.clock.jumpTo(now);
        s.clock.jumpTo(now.addSecs(3 * 3600));
        QTest::qWait(50);
        QCOMPARE(s.fell.size(), 1);
    }

    void answeredOrDeletedRemindersAreWithdrawn()
    {
        FolderHistory f;
        const qint32 dismissed = keepReminder(f.history, now.addSecs(-60));
        const qint32 snoozed = keepReminder(f.history, now.addSecs(-60));
        const qint32 deleted = keepReminder(f.history, now.addSecs(-60));
        Schedule s(f.history);
        QSignalSpy withdrawn(&s.scheduler, &ReminderScheduler::withdrawn);
        QTRY_COMPARE(s.fell.size(), 1);

        DismissReminders(f.history, {dismissed});
        SnoozeReminders(f.history, {snoozed}, now.addSecs(300));
        f.history.remove(f.history.items().rowOfId(deleted));
        QTRY_COMPARE(withdrawn.size(), 1);
        QList<qint32> over = withdrawn.at(0).at(0).value<QList<qint32>>();
        std::sort(over.begin(), over.end());
        QCOMPARE(over, (QList<qint32>{dismissed, snoozed, deleted}));

        // The snoozed one falls due again at its new time.
        s.clock.jumpTo(now.addSecs(300));
        QCOMPARE(s.raised(), (QList<qint32>{dismissed, snoozed, deleted, snoozed}));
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
        Schedule s(restarted);
        QTest::qWait(50);
        QVERIFY(s.fell.isEmpty());
        QCOMPARE(s.scheduler.nextCheck(), now.addMSecs(ReminderScheduler::kLongestWaitMs));
    }
};

QTEST_GUILESS_MAIN(TestReminderScheduler)
#include "tst_reminder_scheduler.moc"
