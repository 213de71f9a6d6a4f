/*
 * Checks that a DayClock reports a change of date once. The clock reads the date through a
 * function handed to it, so the test can move the day without waiting.
 */
#include "app/DayClock.h"

#include <QSignalSpy>
#include <QTest>

class TestDayClock : public QObject
{
    Q_OBJECT
private slots:
    // Each row moves the clock from 31 January to the date given, then asks it twice.
    void noticesANewDayOnce_data()
    {
        QTest::addColumn<QDate>("next");
        QTest::addColumn<bool>("changed");
        QTest::newRow("same day, an hour later") << QDate(2026, 1, 31) << false;
        QTest::newRow("next day, next month") << QDate(2026, 2, 1) << true;
        QTest::newRow("a month later, on another day") << QDate(2026, 3, 3) << true;
    }
    void noticesANewDayOnce()
    {
        QFETCH(QDate, next);
        QFETCH(bool, changed);
        QDate today(2026, 1, 31);
        // Captures today by reference: the assignment below, made after the clock was built, is
        // what the clock sees next.
        DayClock clock(nullptr, [&today] { return today; });
        QSignalSpy spy(&clock, &DayClock::dayChanged);
        today = next;
        QCOMPARE(clock.Timer3Timer(), changed);
        // The first call has already taken over the new date, so asking again on the same day must
        // report nothing.
        QVERIFY(!clock.Timer3Timer());
        QCOMPARE(spy.count(), changed ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestDayClock)
#include "tst_day_clock.moc"
