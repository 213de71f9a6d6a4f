/*
 * Drives the calendar through the navigation bar, the mouse and its event menu, and checks it
 * against the grid and the links it shares with the other controllers. The fixture keeps five
 * items around today and shows the widgets; a test then opens the calendar with the Logbook link
 * before it reads or clicks an event. Where the effect of a click or a new item may arrive through
 * the event loop, the checks wait for it instead of comparing at once.
 */
#include "app/calendar/CalendarController.h"
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "app/views/ViewsController.h"
#include "core/ItemKinds.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeShell.h"
#include "support/ItemWidgets.h"
#include "views/calendar/DateNavigator.h"
#include "views/calendar/DayView.h"
#include "views/calendar/TfrmCalendar.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

namespace {

// Read once, so that the kept items and the days the tests expect are counted from the same date.
const QDate kToday = QDate::currentDate();

// The order of the members matters: each controller takes references to those declared above it,
// the edit to the preview, the views to both and the calendar to the views. They are destroyed in
// reverse, so none outlives what it refers to.
struct Fixture : ItemWidgets
{
    FakeClipboard clipboard;
    FakeShell shell;
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    EditController edit{context.history, clipboard, context.ports.dialogs(), *grid, *bar, *pane, *status, preview};
    ViewsController views{context.history, context.settingsStore,
                          context.folders, context.ports.dialogs(),
                          *grid,           *bar,
                          *search,         *status,
                          preview,         edit};
    CalendarController calendar{context.history,
                                context.icons,
                                context.settingsStore,
                                context.folders,
                                context.ports.dialogs(),
                                shell,
                                *grid,
                                *bar,
                                views,
                                *grid,
                                window};

    Fixture()
    {
        // Set before showStoredLevel() below, which is to find the level in the settings.
        context.settings.setLines({"[General Settings]", "ActiveLevel=1"});
        // Three items fall on today and one on each neighbouring day. Those at 9:00 and 9:02 share
        // a five-minute row, while the one at 15:00 stands apart.
        keepAt("yesterday", kToday.addDays(-1), QTime(10, 0));
        keepAt("nine", kToday, QTime(9, 0));
        keepAt("www.nine.org", kToday, QTime(9, 2), ContentCode::Url);
        keepAt("three", kToday, QTime(15, 0));
        keepAt("tomorrow", kToday.addDays(1), QTime(9, 0));
        views.showLoadedItems();
        views.showStoredLevel();
        show();
    }
    void keepAt(const QString &caption, QDate day, QTime time, qint32 contentType = ContentCode::Text)
    {
        // The caption doubles as the content, so a link item opens the very address the tests look
        // it up by.
        ItemRecord r;
        r.theContent = r.caption = caption;
        r.contentType = contentType;
        r.lastUsed = QDateTime(day, time);
        context.history.keep(r);
    }
    // Valid only while the calendar is open, since a grid view removes it; a test must trigger the
    // Logbook link first.
    DayView &day() { return *calendar.calendar()->sCalendar; }
    QStringList shownCaptions()
    {
        // Keeps the order in which the day view holds its events, so comparing the list also
        // checks the sorting by time.
        QStringList captions;
        for (const CalendarEvent &event : day().events())
            captions << event.caption;
        return captions;
    }
    void click(const QString &caption, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        // Goes through the real mouse handling at the middle of the event's rectangle, so the item
        // must be on the day shown.
        QTest::mouseClick(day().viewport(), button, keys, day().eventRect(item(caption).id).center());
    }
    QList<bool> actionLinks() const
    {
        // One entry for each link of the group. Tests ask whether the list contains true or false:
        // without a true all links are off, without a false all are on.
        QList<bool> enabled;
        for (const QAction *link : bar->dxNavBar1Group1->links())
            enabled << link->isEnabled();
        return enabled;
    }
};

} // namespace

class TestCalendarController : public QObject
{
    Q_OBJECT
private slots:
    void logbookCoversTheGridOnceAndTheGridViewsCloseIt_data()
    {
        QTest::addColumn<QString>("gridView");
        QTest::addColumn<bool>("layoutLinks");
        // The two views differ in the layout links alone: after Research the layout can be saved,
        // after Default it cannot.
        QTest::newRow("Research") << "dxNavBar1Research" << true;
        QTest::newRow("Default") << "dxNavBar1Default" << false;
    }
    void logbookCoversTheGridOnceAndTheGridViewsCloseIt()
    {
        QFETCH(QString, gridView);
        QFETCH(bool, layoutLinks);
        Fixture f;
        f.bar->dxNavBar1Logbook->trigger();
        // Triggered a second time on purpose: the open calendar must stay the only one.
        f.bar->dxNavBar1Logbook->trigger();
        QCOMPARE(f.window.findChildren<TfrmCalendar *>().size(), 1);
        QCOMPARE(f.calendar.calendar()->geometry(), f.grid->geometry());
        QCOMPARE(f.bar->dxNavBar1Group1->tag(), 0);
        QVERIFY(!f.actionLinks().contains(true));
        for (const QAction *link :
             {f.bar->dxNavBar1SaveLayout, f.bar->dxNavBar1DefaultLayout, f.bar->dxNavBar1ExporToExcel})
            QVERIFY(!link->isEnabled());

        f.bar->findChild<QAction *>(gridView)->trigger();
        // Checked without waiting, so the calendar has to be gone by the time the trigger returns.
        QVERIFY(f.window.findChildren<TfrmCalendar *>().isEmpty());
        QCOMPARE(f.bar->dxNavBar1Group1->tag(), 1);
        QVERIFY(!f.actionLinks().contains(false));
        QCOMPARE(f.bar->dxNavBar1SaveLayout->isEnabled(), layoutLinks);
        QVERIFY(f.bar->dxNavBar1ExporToExcel->isEnabled());
    }

    // Only the day's items, in time order; items of one five-minute row stack in it; a new item
    // of the day shows up while the calendar is open.
    void dayShowsItsOwnItems()
    {
        Fixture f;
        f.bar->dxNavBar1Logbook->trigger();
        QCOMPARE(f.shownCaptions(), (QStringList{"nine", "www.nine.org", "three"}));
        const QRect nine = f.day().eventRect(f.item("nine").id);
        const QRect twoPast = f.day().eventRect(f.item("www.nine.org").id);
        // The 9:02 item lies one event height below the 9:00 one, not at a later slot.
        QCOMPARE(twoPast.top(), nine.top() + DayView::kEventHeight);
        // Moves to yesterday from code and then to tomorrow by mouse, so the list must follow the
        // click and not keep an earlier day.
        f.calendar.calendar()->dnNavigator->setSelectedDate(kToday.addDays(-1));
        QTest::mouseClick(f.calendar.calendar()->dnNavigator, Qt::LeftButton, {},
                          f.calendar.calendar()->dnNavigator->dayRect(kToday.addDays(1)).center());
        QCOMPARE(f.shownCaptions(), QStringList{"tomorrow"});
        // The last minute before midnight still belongs to the day.
        f.keepAt("later tomorrow", kToday.addDays(1), QTime(23, 59));
        QTRY_COMPARE(f.shownCaptions(), (QStringList{"tomorrow", "later tomorrow"}));
    }

    void oneEventAtATimeIsTheGridsSelection()
    {
        Fixture f;
        f.bar->dxNavBar1Logbook->trigger();
        f.click("nine");
        // Ctrl would add to a selection in many lists; here the second click neither adds "three"
        // nor takes the selection away from "nine".
        f.click("three", Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(f.day().selectedIds(), QList<qint32>{f.item("nine").id});
        QTRY_COMPARE(f.grid->focusedItemRow(), f.rowOf("nine"));
        QVERIFY(f.bar->dxNavBar1CopyClipboard->isEnabled());
        QVERIFY(f.bar->dxNavBar1Delete->isEnabled());
        // A selection does not turn on every link: saving stays off for this text item.
        QVERIFY(!f.bar->dxNavBar1SaveItem->isEnabled());

        // The row after nine o'clock's two items is empty.
        const QRect nine = f.day().eventRect(f.item("nine").id);
        // Two event heights below the top of "nine" is the end of the stacked pair, and half a
        // slot more lands inside the empty row after it.
        QTest::mouseClick(f.day().viewport(), Qt::LeftButton, {},
                          QPoint(nine.center().x(), nine.top() + 2 * DayView::kEventHeight + DayView::kSlotHeight / 2));
        QVERIFY(f.day().selectedIds().isEmpty());
        QVERIFY(!f.bar->dxNavBar1CopyClipboard->isEnabled());
        QVERIFY(!f.bar->dxNavBar1Delete->isEnabled());
    }

    void eventMenuFollowsTheItemAndTheLinks()
    {
        Fixture f;
        f.bar->dxNavBar1Logbook->trigger();
        TfrmCalendar &cal = *f.calendar.calendar();
        f.click("nine", Qt::RightButton);
        QTRY_VERIFY(cal.pmItem->isVisible());
        // A text has nothing to open, whereas the link item further down enables this entry.
        QVERIFY(!cal.OpenFileFolder1->isEnabled());
        QVERIFY(cal.CopyToClipboard1->isEnabled() && cal.DeleteSelected1->isEnabled());
        // Hidden so that the next wait sees the menu of the second click and not the first one
        // still open.
        cal.pmItem->hide();
        f.click("www.nine.org", Qt::RightButton);
        QTRY_VERIFY(cal.pmItem->isVisible());
        QVERIFY(cal.OpenFileFolder1->isEnabled());
        // Copying and deleting leave the controller as signals for others to carry out, while
        // opening goes straight to the shell. The fixture connects no one to them, so the item is
        // still there when it is opened last.
        QSignalSpy copy(&f.calendar, &CalendarController::copyRequested);
        QSignalSpy remove(&f.calendar, &CalendarController::deleteRequested);
        cal.CopyToClipboard1->trigger();
        cal.DeleteSelected1->trigger();
        cal.OpenFileFolder1->trigger();
        QCOMPARE(copy.size(), 1);
        QCOMPARE(remove.size(), 1);
        QCOMPARE(f.shell.opened, QList<QUrl>{QUrl::fromUserInput("www.nine.org")});
    }
};

QTEST_MAIN(TestCalendarController)
#include "tst_calendar_controller.moc"
