// Reminders and the Logbook on a large history, in process on the offscreen platform unless another
// is chosen: a day of the Logbook shown, the reminder timer armed at start, and many reminders
// falling due at once. How to run it: README.md.
#include "BenchTiming.h"
#include "HistoryFixture.h"
#include "InProcessBench.h"

#include "app/reminders/ReminderController.h"
#include "core/Clock.h"
#include "core/ContentTypeIcons.h"
#include "core/History.h"
#include "core/Ports.h"
#include "core/ReminderDue.h"
#include "core/ReminderScheduler.h"
#include "files/StorageError.h"
#include "platform/fake/FakeNotifications.h"
#include "platform/fake/ScriptedDialogs.h"
#include "views/calendar/DayView.h"
#include "views/calendar/TfrmCalendar.h"
#include "views/reminders/ReminderWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// One history in a temporary folder serves both halves. The Logbook is timed first, on the items
// as the fixture wrote them, because the reminder half then changes the records. That half gives
// reminders to spread-out items twice: first due a day ahead, to time arming the timer, then
// already past, to time the window listing them. Each object whose creation is part of a figure is
// dropped in the preparing step of TimeRepeated, and the figures for later use work on the one the
// last run left.
constexpr double kGoalDayShownMs = 200;
constexpr double kGoalArmedMs = 20;

struct Options
{
    int items = 100000;
    int reminders = 10000;
    int repetitions = 7;
};

// A goal of 0 means there is none, and the verdict is left out.
void print(const char *figure, const Timing &t, double goalMs = 0)
{
    std::printf("  %-52s median %8.2f ms   min %8.2f   max %8.2f", figure, t.median, t.min, t.max);
    if (goalMs > 0)
        std::printf("   goal < %.0f ms: %s", goalMs, t.median < goalMs ? "met" : "MISSED");
    std::printf("\n");
}

// Every `step`-th item of the history gets a reminder at `due`, in one save.
void setReminders(History &history, int count, const QDateTime &due)
{
    // For 100,000 rows and 10,000 reminders the step is 10, giving rows 0 to 99,990. The same
    // count picks the same row numbers again, so a second call replaces the dates set by the
    // first.
    const int step = std::max(1, history.items().rowCount() / count);
    // Has to live until the loop has ended, as it is what joins the updates into one save.
    History::SaveBatch batch(history);
    for (int row = 0, set = 0; row < history.items().rowCount() && set < count; row += step, ++set) {
        ItemRecord item = history.items().row(row);
        item.withReminder = kReminderSet;
        item.reminderDate = due;
        history.update(row, item);
    }
}

// The day holding the most recent item, and a day a month before it.
std::pair<QDate, QDate> busyDays(const History &history)
{
    // Needs at least one item, which main() makes sure of. The local date counts: a time shortly
    // before midnight in UTC can belong to the next day here.
    const QDate newest = history.items().row(history.items().rowCount() - 1).lastUsed.toLocalTime().date();
    // addMonths() keeps to valid dates: from 31 March it goes to the last day of February.
    return {newest, newest.addMonths(-1)};
}

void timeLogbook(const History &history, const ContentTypeIcons &icons, const Options &options)
{
    QWidget window;
    window.resize(1000, 720);
    QWidget area(&window);
    // Fills the window to its lower right corner: 177 + 823 is 1000 and 40 + 680 is 720.
    area.setGeometry(177, 40, 823, 680);
    window.show();
    const auto [day, monthBefore] = busyDays(history);
    // Declared after the window and the area, so it is destroyed before them.
    std::unique_ptr<TfrmCalendar> calendar;
    // The window created, the index of times of last use built, the day laid out and painted.
    const Timing opened = TimeRepeated(
        options.repetitions, [&] { calendar.reset(); },
        [&] {
            calendar = std::make_unique<TfrmCalendar>(history, icons, area, &window);
            calendar->show();
            calendar->showDay(day);
            // Paints at once, so that the painting falls within the timed step.
            calendar->sCalendar->viewport()->repaint();
        });
    std::printf("  (%zu items on the day shown)\n", calendar->sCalendar->events().size());
    print("Logbook opened on a day (index built)", opened, kGoalDayShownMs);
    // The calendar stands on the newest day after the runs above, so the first turn goes to the
    // earlier day. Alternating makes each run a real change of day, and the calendar is the same
    // one throughout, so its creation is not timed again.
    bool toggle = false;
    const Timing another = TimeRepeated(
        options.repetitions, [] {},
        [&] {
            toggle = !toggle;
            calendar->showDay(toggle ? monthBefore : day);
            calendar->sCalendar->viewport()->repaint();
        });
    print("Logbook: another day shown", another, kGoalDayShownMs);
}

void timeReminders(History &history, const ContentTypeIcons &icons, const Options &options)
{
    SystemClock clock;
    // A day ahead, so no reminder falls due while the scheduler is being timed.
    setReminders(history, options.reminders, clock.now().addDays(1));
    // As at a start: the rows as the item table file gives them.
    history.load();
    std::unique_ptr<ReminderScheduler> scheduler;
    const Timing armed = TimeRepeated(
        options.repetitions, [&] { scheduler.reset(); },
        [&] {
            scheduler = std::make_unique<ReminderScheduler>(history, clock);
            scheduler->check();
        });
    std::printf("  (%d reminders, %d items)\n", options.reminders, history.items().rowCount());
    print("Reminder timer armed at start", armed, kGoalArmedMs);
    // The same scheduler is asked again, so this leaves out the cost of constructing it.
    const Timing rechecked = TimeRepeated(
        options.repetitions, [] {}, [&] { scheduler->check(); });
    print("Reminder timer armed again (a wake-up)", rechecked);
    // Gone before the reminders are made due, so that it cannot react to them alongside the
    // controller timed below.
    scheduler.reset();

    // All of them due at once: one window lists them.
    setReminders(history, options.reminders, clock.now().addSecs(-1));
    // Loaded again, so that the controller too starts from rows as the file gives them.
    history.load();
    FakeNotifications notifications;
    std::unique_ptr<ReminderController> reminders;
    const Timing listed = TimeRepeated(
        options.repetitions, [&] { reminders.reset(); },
        [&] {
            reminders = std::make_unique<ReminderController>(history, icons, clock, notifications,
                                                             [](const QDateTime &) { return std::nullopt; });
            // The listing is reached through the event loop, so events are processed until the
            // window holds them all. The loop ends only if that many reminders were set: with 10
            // items and 20 reminders asked for, the count would stay below 20 for good. main()
            // refuses such numbers.
            while (reminders->reminderWindow().count() < options.reminders)
                QCoreApplication::processEvents();
        });
    print("Reminders due at once, listed in their window", listed);
}

void run(const Options &options)
{
    QTemporaryDir folder;
    // Thrown as a StorageError so that the wrapper around run() in main() reports it.
    if (!folder.isValid())
        throw StorageError(QStringLiteral("No temporary folder"));
    HistoryShape shape;
    shape.items = options.items;
    shape.corpus = Corpus::Text200;
    const DataFolders folders = WriteHistoryFixture(folder.path() + QStringLiteral("/data"), shape);
    // Dialogs, ports and history are declared in the order in which each is handed to the next, so
    // they are destroyed the other way round.
    ScriptedDialogs dialogs;
    Ports ports(dialogs);
    History history(folders, ports);
    history.load();
    ContentTypeIcons icons;
    std::printf("bench_reminders (%s build), %d items of about 200 bytes\n", STOWIT_BUILD_TYPE,
                history.items().rowCount());
    timeLogbook(history, icons, options);
    timeReminders(history, icons, options);
}

} // namespace

int main(int argc, char *argv[])
{
    UseOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption items = CountOption("items", "Items in the history (100000).", 100000);
    const QCommandLineOption reminders = CountOption("reminders", "Items with a reminder (10000).", 10000);
    const QCommandLineOption repetitions = CountOption("repetitions", "Timed runs of each figure (7).", 7);
    parser.addOptions({items, reminders, repetitions});
    parser.process(app);
    Options options;
    options.items = parser.value(items).toInt();
    options.reminders = parser.value(reminders).toInt();
    options.repetitions = std::max(1, parser.value(repetitions).toInt());
    // Text that is not a number converts to 0 and is refused here as well, before any fixture is
    // written.
    if (options.items <= 0 || options.reminders <= 0 || options.reminders > options.items) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    return RunReportingStorageErrors([&options] { run(options); });
}
