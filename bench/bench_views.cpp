// The views of a large history: the main window shown with the table view filled, a search, grouping
// by "Last Used" and the regrouping when the day changes, scrolling, and memory. In process, on the
// offscreen platform unless another is chosen. How to run it: README.md.
#include "BenchTiming.h"
#include "HistoryFixture.h"
#include "InProcessBench.h"
#include "ProcessMemory.h"

#include "app/TfrmMain.h"
#include "core/AppContext.h"
#include "core/ScrambledFile.h"
#include "core/items/ItemTable.h"
#include "files/StorageError.h"
#include "platform/fake/ScriptedDialogs.h"
#include "views/ItemGrid.h"
#include "views/TableView.h"
#include "views/model/GridModel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

constexpr double kGoalShownMs = 1500;
constexpr double kGoalViewChangeMs = 100;

struct Options
{
    int items = 100000;
    Corpus corpus = Corpus::Mix;
    int repetitions = 7;
};

// A program folder whose data folder holds the history: the main window finds it there.
struct Program
{
    // Must end with a slash, since start() puts the program's name straight after it.
    QString folder;
    // Members are destroyed from the last to the first: the window goes before the context it was
    // built on, and the context before the dialogs. Reordering them could leave references
    // dangling.
    ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<TfrmMain> window;

    void start()
    {
        // The old window must go first, because the next line replaces the context it was built
        // on.
        window.reset();
        context = std::make_unique<AppContext>(dialogs);
        window = std::make_unique<TfrmMain>(*context, folder + QStringLiteral("StowIt"));
        if (!window->FormCreate())
            throw StorageError(QStringLiteral("The main window did not start"));
        window->resize(1000, 720);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            throw StorageError(QStringLiteral("The main window was not shown"));
        QCoreApplication::processEvents();
    }
    // Looked up by object name in the current window. The pointer is dead after the next start(),
    // which builds a new window, so callers must fetch it again.
    ItemGrid *grid() const { return window->findChild<ItemGrid *>(QStringLiteral("cxGrid1")); }
    TableView *table() const { return grid()->tableView(); }
};

double mb(qint64 bytes)
{
    return bytes / 1e6;
}

// A goal of 0 means none, and the line then ends after the times. A median equal to the goal
// counts as missed.
void print(const char *figure, const Timing &t, double goalMs = 0)
{
    std::printf("  %-44s median %8.1f ms   min %8.1f   max %8.1f", figure, t.median, t.min, t.max);
    if (goalMs > 0)
        std::printf("   goal < %.0f ms: %s", goalMs, t.median < goalMs ? "met" : "MISSED");
    std::printf("\n");
}

// Some word of the history that a user could look for: from the middle of an item's caption.
QString wordOf(const ItemTable &items)
{
    // The row count must not be 0, which main ensures by refusing fewer than one item. With
    // 100,000 items this is row 50,000.
    const QStringList words = items.row(items.rowCount() / 2).caption.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        // A caption "The quick brown fox" gives "quick": "The" is too short, and the first word
        // that is long enough ends the search.
        if (word.size() >= 5)
            return word.toLower();
    }
    return QStringLiteral("the");
}

// Level 1 stands for the table view and 2 for the card view, as run() uses them. The file is meant
// for the next start(), so it is written before it.
void writeSettings(const DataFolders &folders, int activeLevel)
{
    SaveScrambledText({QStringLiteral("[General Settings]"), QStringLiteral("ActiveLevel=%1").arg(activeLevel),
                       QStringLiteral("StartWizard=0")},
                      folders.settingsFile());
}

void timeStart(Program &program, const DataFolders &folders, int activeLevel, const char *figure,
               const Options &options)
{
    writeSettings(folders, activeLevel);
    // Closing the previous window is preparation, so start() finds none to destroy and the figure
    // does not count it.
    const Timing shown = TimeRepeated(
        options.repetitions, [&] { program.window.reset(); }, [&] { program.start(); });
    print(figure, shown, activeLevel == 1 ? kGoalShownMs : 0);
}

// The history is written by the fixture command, so that this process never held it before.
DataFolders writeFixture(const QString &workingFolder, const Options &options)
{
    const QString command = QCoreApplication::applicationDirPath() + QStringLiteral("/stowit-fixture");
    // execute() waits for the command and gives its exit code, or a negative number if it could
    // not start or crashed, so one test against 0 catches each kind of failure.
    const int status =
        QProcess::execute(command, {QStringLiteral("--items"), QString::number(options.items),
                                    QStringLiteral("--corpus"), CorpusName(options.corpus), workingFolder});
    if (status != 0)
        throw StorageError(QStringLiteral("%1 failed").arg(command));
    // The parent of the working folder is what is wanted: /tmp/x/data gives /tmp/x, and the slash
    // is put back.
    DataFolders folders = DataFolders::forExecutableFolder(QFileInfo(workingFolder).absolutePath() + u'/');
    return folders;
}

void timeViews(Program &program, const Options &options)
{
    ItemGrid *grid = program.grid();
    TableView *table = program.table();
    const QString word = wordOf(program.context->history.items());
    for (const QString &text : {word, QStringLiteral("50%"), QStringLiteral("no such text here")}) {
        int shown = 0;
        const Timing search = TimeRepeated(
            options.repetitions, [&] { grid->clearSearch(); },
            [&] {
                grid->applySearch(text);
                // The view may put off its updates to the event loop; running them here counts
                // them in the time. The same holds for the figures below.
                QCoreApplication::processEvents();
                shown = grid->tableModel().visibleItemCount();
            });
        // Held in a variable because print() is given a pointer into it.
        const QByteArray figure = QStringLiteral("search \"%1\" (%2 rows)").arg(text).arg(shown).toUtf8();
        print(figure.constData(), search, kGoalViewChangeMs);
    }
    grid->clearSearch();

    const int lastUsed = int(ItemField::LastUsed);
    // Ungrouping happens before a run, not after it, so the table is still grouped when this ends.
    // The next two figures rely on that.
    const Timing grouping = TimeRepeated(
        options.repetitions, [&] { table->ungroup(lastUsed); },
        [&] {
            table->groupBy(lastUsed, 0);
            QCoreApplication::processEvents();
        });
    print("group by \"Last Used\"", grouping, kGoalViewChangeMs);

    // Grouped: the day moves on and back.
    bool tomorrow = false;
    const Timing regroup = TimeRepeated(
        options.repetitions, [] {},
        [&] {
            // Each run moves to the other of two days, so that none repeats the date of the run
            // before.
            tomorrow = !tomorrow;
            grid->setToday(QDate::currentDate().addDays(tomorrow ? 1 : 0));
            QCoreApplication::processEvents();
        });
    print("regroup on a new day", regroup, kGoalViewChangeMs);
    table->expandAll();
    const Timing expand = TimeRepeated(
        options.repetitions, [&] { table->collapseAll(); },
        [&] {
            table->expandAll();
            QCoreApplication::processEvents();
        });
    print("open all groups", expand);
    // Back to a plain list, which the scrolling and sorting below are measured on.
    table->ungroup(lastUsed);

    // Only the rows on screen are asked for their cells, wherever the view is scrolled to.
    QScrollBar *bar = table->verticalScrollBar();
    const Timing scroll = TimeRepeated(
        options.repetitions,
        [&] {
            bar->setValue(bar->minimum());
            QCoreApplication::processEvents();
        },
        [&] {
            // Each jump is handled before the next is made; otherwise the two could merge and only
            // the middle be painted.
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            bar->setValue(bar->maximum() / 2);
            QCoreApplication::processEvents();
        });
    print("scroll to the end and to the middle", scroll);

    const Timing sort = TimeRepeated(
        options.repetitions, [&] { grid->tableModel().setSorting({}); },
        [&] {
            grid->tableModel().setSorting({{int(ItemField::Caption), Qt::AscendingOrder}});
            QCoreApplication::processEvents();
        });
    print("sort by Caption", sort);
}

void run(const Options &options)
{
    // Declared before program, so the folder is removed only after the window and its context are
    // gone.
    QTemporaryDir dir;
    Program program;
    program.folder = dir.path() + u'/';
    const DataFolders folders = writeFixture(program.folder + QStringLiteral("data"), options);
    std::printf("Views with %d %s items (%s build), %d timed runs each after one warm-up\n", options.items,
                qPrintable(CorpusName(options.corpus)), STOWIT_BUILD_TYPE, options.repetitions);

    // Memory of one start, before later starts leave freed memory behind.
    const qint64 rssBefore = ProcessStatusBytes("VmRSS");
    writeSettings(folders, 1);
    program.start();
    std::printf("  memory of one start: VmRSS %.0f MB before the window, %.0f MB with it shown; VmHWM %.0f MB; "
                "item table file %.0f MB\n",
                mb(rssBefore), mb(ProcessStatusBytes("VmRSS")), mb(ProcessStatusBytes("VmHWM")),
                mb(QFileInfo(folders.itemTableFile()).size()));
    // The card view goes first so that the table view is the one left open for timeViews.
    timeStart(program, folders, 2, "window shown, card view (for comparison)", options);
    timeStart(program, folders, 1, "window shown, table view filled", options);
    timeViews(program, options);
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to precede QApplication, whose constructor picks the platform.
    UseOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption items = CountOption("items", "Items in the history (100000).", 100000);
    const QCommandLineOption corpus(QStringLiteral("corpus"), QStringLiteral("mix (default) or 200b."),
                                    QStringLiteral("NAME"), QStringLiteral("mix"));
    const QCommandLineOption repetitions = CountOption("repetitions", "Timed runs of each figure (7).", 7);
    parser.addOptions({items, corpus, repetitions});
    parser.process(app);
    Options options;
    options.items = parser.value(items).toInt();
    // Text that is no number reads as 0 and becomes 1 run; for items, 0 brings up the help
    // instead.
    options.repetitions = std::max(1, parser.value(repetitions).toInt());
    const std::optional<Corpus> chosen = CorpusFromName(parser.value(corpus));
    if (options.items <= 0 || !chosen) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    options.corpus = *chosen;
    return RunReportingStorageErrors([&options] { run(options); });
}
