// Item commands on a large history: deleting 10,000 selected items out of 100,000 (one save),
// and opening the item menu over 10,000 selected rows. In process, on the offscreen platform
// unless another is chosen. How to run it: README.md.
#include "BenchTiming.h"
#include "HistoryFixture.h"
#include "InProcessBench.h"

#include "app/TfrmMain.h"
#include "app/items/ItemCommandsController.h"
#include "app/items/ItemMenu.h"
#include "app/items/OpenSaveController.h"
#include "app/views/ViewsController.h"
#include "core/AppContext.h"
#include "core/ScrambledFile.h"
#include "files/StorageError.h"
#include "platform/fake/ScriptedDialogs.h"
#include "views/ItemGrid.h"
#include "views/TableView.h"
#include "views/model/GridModel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// Each figure comes from handing TimeRepeated a preparing step and a timed step, and is printed
// beside its goal. A delete uses up its items, so its preparing step writes a new fixture and
// starts a new context and window before each run. The menu and the save change less and share one
// further start: the menu needs the selection made right after it, and the save puts one big item
// into that same history. Lookups through Program are valid only after start(), and pointers kept
// from them only until the next one.
constexpr double kGoalDeleteMs = 1000;
constexpr double kGoalMenuMs = 50;
constexpr double kGoalSaveMs = 5000;
constexpr qsizetype kBigTextCharacters = 50'000'000;

struct Options
{
    int items = 100000;
    int selected = 10000;
    int repetitions = 5;
};

struct Program
{
    // Ends in a slash, because start() appends the names of the data folder and the program
    // directly.
    QString folder;
    // The order of these three members matters: they are destroyed from the bottom up, so the
    // window goes before the context it was built on, and the context before the dialogs it was
    // given.
    ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<TfrmMain> window;

    // May be called again at any point: it drops the running window and context, writes the
    // history anew and starts over.
    void start(const Options &options)
    {
        // The window goes first, as it was constructed on the context.
        window.reset();
        context.reset();
        const DataFolders folders =
            WriteHistoryFixture(folder + QStringLiteral("data"), {options.items, Corpus::Text200});
        // Has to follow the fixture, which yields the path of the settings file, and to come
        // before the context and window, so that the file is there when they start.
        SaveScrambledText({QStringLiteral("[General Settings]"), QStringLiteral("ActiveLevel=1"),
                           QStringLiteral("ConfirmDelete=0"), QStringLiteral("StartWizard=0")},
                          folders.settingsFile());
        context = std::make_unique<AppContext>(dialogs);
        window = std::make_unique<TfrmMain>(*context, folder + QStringLiteral("StowIt"));
        if (!window->FormCreate())
            throw StorageError(QStringLiteral("The main window did not start"));
        // A fixed size keeps the number of rows to paint the same from run to run.
        window->resize(1000, 720);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            throw StorageError(QStringLiteral("The main window was not shown"));
        // Works off what showing the window left in the event queue, so that it is not charged to
        // the timed step that follows.
        QCoreApplication::processEvents();
    }
    ItemGrid *grid() const { return window->findChild<ItemGrid *>(QStringLiteral("cxGrid1")); }
    ViewsController *views() const { return window->findChild<ViewsController *>(); }

    // Every tenth row of the table view, as a user's scattered selection.
    void selectSpread(int count) const
    {
        TableView *table = grid()->tableView();
        const QAbstractItemModel *model = table->model();
        // With 100,000 rows and 10,000 wanted the step is 10 and the rows are 0, 10, up to 99,990.
        // With 25 rows and 10 wanted it is 2 and the rows are 0 to 18. If more are wanted than
        // there are rows, the quotient is 0, and the lower limit of 1 selects every row instead of
        // looping on the spot.
        const int step = std::max(1, model->rowCount() / count);
        QItemSelection selection;
        for (int row = 0, picked = 0; row < model->rowCount() && picked < count; row += step, ++picked)
            selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
        // The ranges are gathered first and applied in one call, so the views see one change of
        // selection rather than thousands.
        table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

// The median decides, so a single slow run does not turn the verdict. A median equal to the goal
// counts as missed.
void print(const char *figure, const Timing &t, double goalMs)
{
    std::printf("  %-48s median %8.1f ms   min %8.1f   max %8.1f   goal < %.0f ms: %s\n", figure, t.median, t.min,
                t.max, goalMs, t.median < goalMs ? "met" : "MISSED");
}

void run(const Options &options)
{
    // Declared before the program, so that the program is destroyed first and the folder is
    // removed only afterwards.
    QTemporaryDir dir;
    Program program;
    program.folder = dir.path() + u'/';
    std::printf("Item commands with %d items, %d selected (%s build), %d timed runs each after one warm-up\n",
                options.items, options.selected, STOWIT_BUILD_TYPE, options.repetitions);

    // Both numbers are overwritten by each run, so the line printed below describes the last
    // delete.
    int saves = 0;
    int left = 0;
    const Timing remove = TimeRepeated(
        options.repetitions,
        [&] {
            program.start(options);
            program.selectSpread(options.selected);
        },
        [&] {
            // A new spy for each run counts the saves of that delete alone. Events are processed
            // before the count is read, so a save reached through a queued call is counted, and
            // timed, as well.
            QSignalSpy saved(&program.context->history, &History::saved);
            program.window->findChild<ItemCommandsController *>()->dxNavBar1DeleteClick();
            QCoreApplication::processEvents();
            saves = int(saved.count());
            left = program.context->history.items().rowCount();
        });
    print("delete the selection", remove, kGoalDeleteMs);
    std::printf("    %d items left (protected ones of the selection stay), item table saved %d time(s) per delete\n",
                left, saves);

    // The deletes left a smaller history behind, so the menu gets a full one with a new selection.
    program.start(options);
    program.selectSpread(options.selected);
    TableView *table = program.grid()->tableView();
    // The centre of a cell in row 0, which selectSpread() always picks first, so the click lands
    // on a selected row.
    const QPoint at = table->viewport()->mapToGlobal(table->visualRect(table->model()->index(0, 1)).center());
    auto *menu = program.window->findChild<ItemMenu *>(QStringLiteral("pmItem"));
    const Timing popUp = TimeRepeated(
        options.repetitions, [&] { menu->hide(); },
        [&] {
            // The view's handler is called directly with the screen position, so no mouse event
            // has to travel through the platform. Processing events afterwards brings the menu's
            // showing into the time.
            program.views()->cxGrid1DBTableView1MouseDown(Qt::RightButton, at);
            QCoreApplication::processEvents();
        });
    menu->hide();
    print("open the item menu", popUp, kGoalMenuMs);

    // A text of 100 MB as UTF-16: 50 million characters in lines of 100.
    QString big;
    big.reserve(kBigTextCharacters);
    const QString line = QString(99, u'x') + u'\n';
    // A line is 99 letters and a line feed, 100 characters, so 500,000 turns reach the size
    // exactly.
    while (big.size() < kBigTextCharacters)
        big += line;
    ItemRecord record;
    record.caption = QStringLiteral("big text");
    record.theContent = big;
    program.context->history.keep(record);
    const QString target = program.folder + QStringLiteral("big.txt");
    const Timing save = TimeRepeated(
        options.repetitions, [&] { program.dialogs.paths = {target}; },
        [&] {
            // The target exists from the second run on, which brings up the overwrite question.
            // The answer is assigned, not appended, so none pile up, and the message count below
            // leaves this question out.
            program.dialogs.answers = {Dialogs::Answer::Yes};
            program.window->findChild<OpenSaveController *>()->dxNavBar1SaveItemClick();
        });
    print("save a text of 100 MB (UTF-16) as a file", save, kGoalSaveMs);
    std::printf("    file of %.1f MB (CR LF line ends), %lld messages shown\n", QFileInfo(target).size() / 1e6,
                qlonglong(program.dialogs.shown.count()
                          - program.dialogs.shown.count(QStringLiteral("File exists, overwrite?"))));
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the QApplication, which picks its platform when constructed.
    UseOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption items = CountOption("items", "Items in the history.", 100000);
    const QCommandLineOption selected = CountOption("selected", "Items selected.", 10000);
    const QCommandLineOption repetitions = CountOption("repetitions", "Timed runs.", 5);
    parser.addOptions({items, selected, repetitions});
    parser.process(app);
    Options options;
    options.items = parser.value(items).toInt();
    options.selected = parser.value(selected).toInt();
    options.repetitions = parser.value(repetitions).toInt();
    return RunReportingStorageErrors([&options] { run(options); });
}
