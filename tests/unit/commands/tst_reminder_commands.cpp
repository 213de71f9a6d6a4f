/*
 * Runs the reminder commands against a real History in a temporary setup, with lambdas in place of
 * the time picker. ToggleReminder sets or cancels depending on the item's state and asks the
 * picker only when setting; SnoozeReminders and DismissReminders work on lists of ids. A spy on
 * History::saved counts the writes, because each command should save once, or not at all when
 * nothing changed. The fixed "now" is passed in, so results don't depend on the clock.
 */
#include "commands/Reminders.h"
#include "core/ReminderDue.h"
#include "support/FolderHistory.h"

#include <QSignalSpy>
#include <QTest>

// Set/Cancel A Reminder and the answers to a reminder: what is offered, what is written, and
// one save for each.
class TestReminderCommands : public QObject
{
    Q_OBJECT

    const QDateTime now{QDate(2026, 12, 18), QTime(9, 30)};

    // Adds an item and returns the id the history gave it. The tests hold on to ids and not rows,
    // since a row number can change when items are removed.
    static qint32 keep(History &history, qint32 withReminder = 0, const QDateTime &reminderDate = {})
    {
        ItemRecord item;
        item.theContent = item.caption = QStringLiteral("call back");
        item.lastUsed = QDateTime(QDate(2026, 12, 1), QTime(12, 0));
        item.withReminder = withReminder;
        item.reminderDate = reminderDate;
        return history.keep(item);
    }
    // The row is looked up again on each call. The id must still be in the table, because rowOfId
    // gives -1 for a removed item.
    static const ItemRecord &item(const History &history, qint32 id)
    {
        return history.items().row(history.items().rowOfId(id));
    }

private slots:
    void proposedTime_data()
    {
        QTest::addColumn<QDateTime>("reminderDate");
        QTest::addColumn<QDateTime>("proposed");
        QTest::newRow("never had one: ten minutes on") << QDateTime() << now.addSecs(600);
        // 30 December 1899 is the zero of the OLE and Delphi date type, so a stored zero date has
        // to count as no date at all.
        QTest::newRow("zero date: ten minutes on")
            << QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC) << now.addSecs(600);
        QTest::newRow("had one: the same time") << now.addDays(3) << now.addDays(3);
        // A date in the past is offered as it stands; it is not moved forward to a time after now.
        QTest::newRow("one long past: the same time") << now.addYears(-2) << now.addYears(-2);
    }
    void proposedTime()
    {
        QFETCH(QDateTime, reminderDate);
        QFETCH(QDateTime, proposed);
        ItemRecord item;
        item.reminderDate = reminderDate;
        QCOMPARE(ProposedReminderTime(item, now), proposed);
    }

    void setCancelAndSetAgainOffersTheFirstChoice()
    {
        FolderHistory f;
        const qint32 id = keep(f.history);
        QSignalSpy saved(&f.history, &History::saved);
        QList<QDateTime> offered;
        const QDateTime chosen = now.addDays(1);
        // Records what the picker was offered, then answers with the same chosen time on each
        // call.
        const auto pickChosen = [&](const QDateTime &proposed) {
            offered.append(proposed);
            return std::optional(chosen);
        };
        ToggleReminder(f.history, id, now, pickChosen);
        QCOMPARE(item(f.history, id).withReminder, kReminderSet);
        QCOMPARE(item(f.history, id).reminderDate, chosen);
        QCOMPARE(saved.size(), 1);

        // The second call finds a reminder set and cancels it, so this picker must not run. The
        // lambda calls qFail because QFAIL contains a plain return, which doesn't compile in a
        // function that returns a value.
        ToggleReminder(f.history, id, now, [](const QDateTime &) -> std::optional<QDateTime> {
            QTest::qFail("cancelling asks nothing", __FILE__, __LINE__);
            return std::nullopt;
        });
        QCOMPARE(item(f.history, id).withReminder, 0);
        // Cancelling clears the flag but keeps the date, and that is how the next set can offer it
        // again.
        QCOMPARE(item(f.history, id).reminderDate, chosen);
        QCOMPARE(saved.size(), 2);

        // This call comes a minute later, so a freshly computed proposal would be now plus 660
        // seconds. Being offered the chosen time instead proves that it came from the item.
        ToggleReminder(f.history, id, now.addSecs(60), pickChosen);
        QCOMPARE(offered, (QList<QDateTime>{now.addSecs(600), chosen}));
    }

    void cancelledPickerLeavesNoReminder_data()
    {
        QTest::addColumn<int>("withReminder");
        QTest::addColumn<int>("saves");
        QTest::newRow("had none: nothing to save") << 0 << 0;
        // A flag other than the reminder's is not a reminder; the cancel clears it.
        QTest::newRow("odd flag") << 1 << 1;
    }
    void cancelledPickerLeavesNoReminder()
    {
        QFETCH(int, withReminder);
        QFETCH(int, saves);
        FolderHistory f;
        const qint32 id = keep(f.history, withReminder, now);
        QSignalSpy saved(&f.history, &History::saved);
        // An empty optional stands for a picker closed without a choice. The date must then stay
        // as it was, and a save happens only if the flag had to change.
        ToggleReminder(f.history, id, now, [](const QDateTime &) { return std::optional<QDateTime>(); });
        QCOMPARE(item(f.history, id).withReminder, 0);
        QCOMPARE(item(f.history, id).reminderDate, now);
        QCOMPARE(saved.size(), saves);
    }

    void itemDeletedWhileThePickerIsOpen()
    {
        FolderHistory f;
        const qint32 id = keep(f.history);
        // The picker deletes the very item it was asked about and still returns a time.
        // ToggleReminder must therefore find the item again by id after the picker returns; a row
        // or reference taken before would be stale.
        ToggleReminder(f.history, id, now, [&](const QDateTime &) {
            f.history.remove(f.history.items().rowOfId(id));
            return std::optional(now);
        });
        QCOMPARE(f.history.items().rowOfId(id), -1);
        QCOMPARE(f.history.items().rowCount(), 0);
    }

    void answersAreOneSaveAndSkipWhatIsGone()
    {
        FolderHistory f;
        const QList<qint32> ids{keep(f.history, kReminderSet, now), keep(f.history, kReminderSet, now),
                                keep(f.history, 0, now)};
        QSignalSpy saved(&f.history, &History::saved);
        // 9999 is an id no item here has. It must be skipped without stopping the others, and all
        // changes share one save.
        SnoozeReminders(f.history, ids + QList<qint32>{9999}, now.addSecs(300));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(item(f.history, ids[0]).reminderDate, now.addSecs(300));
        QCOMPARE(item(f.history, ids[1]).reminderDate, now.addSecs(300));
        QCOMPARE(item(f.history, ids[2]).reminderDate, now); // no reminder: not snoozed
        DismissReminders(f.history, ids);
        // The spy is not cleared in between, so 2 means one save for the snooze and one for the
        // dismissal.
        QCOMPARE(saved.size(), 2);
        for (qint32 id : ids)
            QCOMPARE(item(f.history, id).withReminder, 0);
    }
};

QTEST_GUILESS_MAIN(TestReminderCommands)
#include "tst_reminder_commands.moc"
