/*
 * Checks how reminders are set, fall due, are shown and are answered, against a clock the test
 * sets and notes it can read and click. A click on a grid cell passes through the preview
 * controller's signal to the reminder controller, which asks the picker and writes the answer into
 * the item. Due reminders are read from the window's list, and answers given by its buttons are
 * read back from the history. Effects that arrive through the event loop are waited for with the
 * QTRY macros.
 */
#include "app/preview/PreviewController.h"
#include "app/reminders/ReminderController.h"
#include "core/ReminderDue.h"
#include "core/ReminderScheduler.h"
#include "platform/fake/FakeNotifications.h"
#include "support/FakeClock.h"
#include "support/ItemWidgets.h"
#include "views/reminders/ReminderWindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Expected times are offsets from this moment, so no result depends on the date of the machine.
const QDateTime kNow(QDate(2026, 12, 18), QTime(9, 30));

// The reminders over the grid, a clock the test moves and notes it can click. The picker answers
// with `picked`, or cancels while it is empty.
struct Fixture : ItemWidgets
{
    // The clock, the notes, offered and picked must stay above reminders: members are built in
    // this order and destroyed in reverse, and the controller is handed or captures them.
    FakeClock clock{kNow};
    FakeNotifications notes;
    // The times proposed to the picker, in order; the size tells how often it was asked.
    QList<QDateTime> offered;
    std::optional<QDateTime> picked;
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    ReminderController reminders{context.history, context.icons, clock, notes, [this](const QDateTime &proposed) {
                                     offered.append(proposed);
                                     return picked;
                                 }};

    Fixture()
    {
        // Without this link a click on the reminder cell would end at the preview controller's
        // signal and set nothing.
        QObject::connect(&preview, &PreviewController::reminderToggleRequested, &reminders,
                         &ReminderController::umToggleReminder);
    }
    ReminderWindow &window() { return reminders.reminderWindow(); }
    QStringList listed()
    {
        QStringList rows;
        for (int i = 0; i < window().lvReminders->topLevelItemCount(); ++i)
            rows << window().lvReminders->topLevelItem(i)->text(0) + u'|'
                        + window().lvReminders->topLevelItem(i)->text(1);
        return rows;
    }
    // Keeps one item per caption and makes its reminder due already. The captions must differ, as
    // each item is found again by its caption.
    void dueNow(const QStringList &captions)
    {
        // Lives to the end of the method, so two changes per caption, a keep and an update, fall
        // within one batch.
        History::SaveBatch batch(context.history);
        for (const QString &caption : captions) {
            keep({caption});
            ItemRecord item = this->item(caption);
            // 9:29:59 against a clock at 9:30:00, so the reminder is due without moving the clock.
            item.reminderDate = kNow.addSecs(-1);
            item.withReminder = kReminderSet;
            context.history.update(rowOf(caption), item);
        }
    }
};

} // namespace

class TestReminderController : public QObject
{
    Q_OBJECT
private slots:
    // A click on the reminder cell sets a reminder at the time picked; a second one cancels it.
    void reminderCellSetsAndCancels()
    {
        Fixture f;
        f.keep({"call back"});
        QVERIFY(f.show());
        f.picked = kNow.addSecs(3600);
        f.preview.cxGrid1DBTableView1CellClick(f.cell("call back", ItemField::WithReminder));
        QTRY_COMPARE(f.item("call back").withReminder, kReminderSet);
        // The picker was offered 9:40, ten minutes on, but the 10:30 it answered is what gets
        // stored.
        QCOMPARE(f.offered, QList<QDateTime>{kNow.addSecs(600)});
        QCOMPARE(f.item("call back").reminderDate, kNow.addSecs(3600));
        f.preview.cxGrid1DBTableView1CellClick(f.cell("call back", ItemField::WithReminder));
        QTRY_COMPARE(f.item("call back").withReminder, 0);
        // Still one: cancelling a reminder asks for no time.
        QCOMPARE(f.offered.size(), 1);
    }

    // Under the test's clock: the reminder falls due at its time, is listed as due "Now" and
    // noted on the desktop; a click on the note brings the window back.
    void dueReminderIsListedAndNoted()
    {
        Fixture f;
        f.keep({"call back"});
        f.picked = kNow.addMSecs(100);
        f.reminders.umToggleReminder(f.item("call back").id);
        // Lets events run while the clock still reads kNow, to show that nothing is listed early.
        QTest::qWait(20);
        QVERIFY(f.listed().isEmpty());
        // The clock lands exactly on the reminder's time, which already counts as due.
        f.clock.set(kNow.addMSecs(100));
        QTRY_COMPARE(f.listed(), QStringList{"call back|Now"});
        QVERIFY(f.window().isVisible());
        QCOMPARE(f.notes.notes, QStringList{"Reminder\ncall back"});
        f.window().hide();
        f.notes.click();
        QVERIFY(f.window().isVisible());
    }

    void manyDueAtOnceShareOneWindowAndOneNote()
    {
        Fixture f;
        QStringList captions;
        for (int i = 0; i < 10000; ++i)
            captions << QStringLiteral("item %1").arg(i);
        f.dueNow(captions);
        QTRY_COMPARE(f.window().count(), 10000);
        // With several due at once, the note gives their number in place of a caption.
        QCOMPARE(f.notes.notes, QStringList{"Reminder\n10000 reminders are due"});
        // Qt lists hidden top-level widgets here as well, so a second window would be counted even
        // if it was not shown.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](const QWidget *w) { return qobject_cast<const ReminderWindow *>(w) != nullptr; }),
                 1);
    }

    void answersAreWrittenAndLeaveTheWindow()
    {
        Fixture f;
        f.dueNow({"dismiss me", "snooze me", "keep me"});
        QTRY_COMPARE(f.window().count(), 3);
        f.window().lvReminders->setCurrentItem(f.window().lvReminders->topLevelItem(0));
        f.window().btnDismiss->click();
        QCOMPARE(f.item("dismiss me").withReminder, 0);
        QTRY_COMPARE(f.window().entryIds(), (QList<qint32>{f.item("snooze me").id, f.item("keep me").id}));

        // The dismissed row has left the list, so the top row is now "snooze me".
        f.window().lvReminders->setCurrentItem(f.window().lvReminders->topLevelItem(0));
        f.window().cbSnoozeTime->setCurrentIndex(0);
        f.window().btnSnooze->click();
        // Snoozing counts from the clock's present, not from the old reminder: 9:30:00 plus 300
        // seconds is 9:35:00, where the old time would give 9:34:59.
        QCOMPARE(f.item("snooze me").reminderDate, kNow.addSecs(5 * 60));
        QCOMPARE(f.item("snooze me").withReminder, kReminderSet);
        QTRY_COMPARE(f.window().entryIds(), QList<qint32>{f.item("keep me").id});

        // Five minutes on, the snoozed one is due again.
        f.clock.jumpTo(kNow.addSecs(5 * 60));
        // The unanswered "keep me" has stayed in the list and the snoozed item joins it again.
        QTRY_COMPARE(f.window().count(), 2);
        f.window().btnDismissAll->click();
        QTRY_COMPARE(f.window().count(), 0);
        QVERIFY(!f.window().isVisible());
        QCOMPARE(f.item("keep me").withReminder, 0);
        QCOMPARE(f.item("snooze me").withReminder, 0);
    }

    // The choices are in seconds, from 300 to 86400. The sort check makes the first and last also
    // the shortest and longest.
    void snoozeChoicesRunFromFiveMinutesToADay()
    {
        const QList<int> seconds = ReminderWindow::snoozeChoices();
        QCOMPARE(seconds.constFirst(), 5 * 60);
        QCOMPARE(seconds.constLast(), 24 * 3600);
        QVERIFY(std::is_sorted(seconds.begin(), seconds.end()));
    }

    void itemDeletedWhileItsReminderIsShown()
    {
        Fixture f;
        f.dueNow({"going", "staying"});
        QTRY_COMPARE(f.window().count(), 2);
        // Both rows are selected, so the item removed next is part of the selection that Dismiss
        // then works on.
        f.window().lvReminders->selectAll();
        f.context.history.remove(f.rowOf("going"));
        QTRY_COMPARE(f.window().count(), 1);
        f.window().btnDismiss->click();
        QCOMPARE(f.item("staying").withReminder, 0);
        // Dismissing must not bring the deleted item back.
        QCOMPARE(f.context.history.items().rowCount(), 1);
    }
};

// The test class is declared in this source file, so its moc output has to be included below it.
QTEST_MAIN(TestReminderController)
#include "tst_reminder_controller.moc"
