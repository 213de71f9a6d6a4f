/*
 * Checks the text of a reminder hint: the date, the time and the distance to now in minutes, or a
 * fixed sentence when there is no reminder. The current time and the locale are passed to
 * ReminderHint, so each row can fix both and compare the whole text.
 */
#include "core/ReminderDue.h"
#include "core/items/ItemRecord.h"
#include "views/model/ReminderHint.h"

#include <QTest>

// The reminder cell's hint: the minutes between now and the reminder, either side of it.
class TestReminderHint : public QObject
{
    Q_OBJECT

    const QLocale us{QLocale::English, QLocale::UnitedStates};

private slots:
    // Runs once before the rows. A QLocale made without arguments is then US English as well, like
    // the one passed in.
    void initTestCase() { QLocale::setDefault(us); }

    void hint_data()
    {
        const QDateTime ten(QDate(2026, 12, 18), QTime(10, 0));
        QTest::addColumn<QDateTime>("reminderDate");
        QTest::addColumn<int>("withReminder");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("hint");
        QTest::newRow("half an hour before")
            << ten << kReminderSet << ten.addSecs(-1800) << "12/18/26 10:00:00 AM (30.00 minute(s) remaining)";
        // The distance has no sign, so a reminder 30 minutes past reads the same as one 30 minutes
        // ahead.
        QTest::newRow("half an hour after")
            << ten << kReminderSet << ten.addSecs(1800) << "12/18/26 10:00:00 AM (30.00 minute(s) remaining)";
        QTest::newRow("seconds as a fraction")
            << ten << kReminderSet << ten.addSecs(-90) << "12/18/26 10:00:00 AM (1.50 minute(s) remaining)";
        QTest::newRow("thousands grouped")
            << ten << kReminderSet << ten.addDays(-2) << "12/18/26 10:00:00 AM (2,880.00 minute(s) remaining)";
        // From 10:00 to midnight is 14 hours, or 840 minutes. A time of exactly 0:00 is left out
        // of the text.
        QTest::newRow("midnight: no time") << QDateTime(QDate(2026, 12, 19), QTime(0, 0)) << kReminderSet << ten
                                           << "12/19/26 (840.00 minute(s) remaining)";
        // A reminder needs both the flag and a valid date; this row and the next each take one
        // away.
        QTest::newRow("flag cleared") << ten << 0 << ten << "No reminder for this item";
        QTest::newRow("flag without a date") << QDateTime() << kReminderSet << ten << "No reminder for this item";
    }
    void hint()
    {
        QFETCH(QDateTime, reminderDate);
        QFETCH(int, withReminder);
        QFETCH(QDateTime, now);
        QFETCH(QString, hint);
        ItemRecord item;
        item.reminderDate = reminderDate;
        item.withReminder = withReminder;
        QCOMPARE(ReminderHint(item, now, us), hint);
    }
};

QTEST_GUILESS_MAIN(TestReminderHint)
#include "tst_views_reminder_hint.moc"
