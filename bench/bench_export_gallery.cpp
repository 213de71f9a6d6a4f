// "Export to Excel" of a large history to .xlsx (time, memory taken on top, the window's own
// share) and "Images" over a working folder of many pictures (gallery shown, thumbnails in
// sight read). In process, on the offscreen platform unless another is chosen. How to run it:
// README.md.
#include "BenchTiming.h"
#include "HistoryFixture.h"
#include "InProcessBench.h"
#include "ProcessMemory.h"

#include "app/TfrmMain.h"
#include "app/export/ExportController.h"
#include "core/AppContext.h"
#include "core/ScrambledFile.h"
#include "files/StorageError.h"
#include "platform/fake/ScriptedDialogs.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/gallery/GalleryModel.h"
#include "views/gallery/ImageSlider.h"
#include "views/gallery/TfrmImageSlider.h"
#include "views/model/ViewExport.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

// One main window over a generated history is driven through the actions of its navigation bar,
// with ScriptedDialogs standing in for the user's answers. run creates the temporary folder,
// starts Program and hands the same window first to benchExport and then to benchGallery. Both
// time their work with TimeRepeated, whose first, untimed part brings the window or the disk back
// to the same state before each run. A StorageError thrown on the way ends the bench and is turned
// into the exit code in main.
constexpr double kGoalExportMs = 10000;
constexpr double kGoalExportExtraMb = 200;
constexpr double kGoalGalleryMs = 300;

// main overwrites all three values with those of the command line, whose defaults are the same
// numbers.
struct Options
{
    int items = 100000;
    int pictures = 5000;
    int repetitions = 3;
};

// The order of the members matters: they are destroyed from the last to the first, so the window
// goes before the context it uses, and the context before the dialogs. folder has to end in a
// slash, because paths are made by appending a name to it.
struct Program
{
    QString folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<TfrmMain> window;

    // The history and the settings are on disk before the context and the window are made, so that
    // the window starts on them. Each failure throws, because figures from a window that is not up
    // would mean nothing.
    void start(const Options &options)
    {
        const DataFolders folders =
            WriteHistoryFixture(folder + QStringLiteral("data"), {options.items, Corpus::Text200});
        SaveScrambledText(
            {QStringLiteral("[General Settings]"), QStringLiteral("ActiveLevel=1"), QStringLiteral("StartWizard=0")},
            folders.settingsFile());
        context = std::make_unique<AppContext>(dialogs);
        window = std::make_unique<TfrmMain>(*context, folder + QStringLiteral("StowIt"));
        if (!window->FormCreate())
            throw StorageError(QStringLiteral("The main window did not start"));
        // A fixed size keeps the number of rows and previews in sight the same from run to run.
        window->resize(1000, 720);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            throw StorageError(QStringLiteral("The main window was not shown"));
        QCoreApplication::processEvents();
    }
    // Finds the bar only after start has made the window.
    NavigationBar *bar() const { return window->findChild<NavigationBar *>(); }
};

// The median alone decides, and it must lie below the goal: a median of exactly 300 against a goal
// of 300 is MISSED.
void print(const char *figure, const Timing &t, double goal, const char *unit = "ms")
{
    std::printf("  %-48s median %8.1f %s   min %8.1f   max %8.1f   goal < %.0f %s: %s\n", figure, t.median, unit, t.min,
                t.max, goal, unit, t.median < goal ? "met" : "MISSED");
}

// Each run triggers the export, waits for exportFinished and samples the resident memory
// meanwhile. The memory of a run is the highest sample less the reading just before the trigger.
void benchExport(Program &program, const Options &options)
{
    const QString target = program.folder + QStringLiteral("history.xlsx");
    auto *exporter = program.window->findChild<ExportController *>();
    std::vector<double> extraMb;
    const Timing exporting = TimeRepeated(
        options.repetitions,
        [&] {
            // Each run starts without the file of the run before.
            QFile::remove(target);
            // What the run before freed would otherwise stay resident and hide this run's needs.
            malloc_trim(0);
        },
        [&] {
            program.dialogs.paths = {target};
            const qint64 before = ProcessStatusBytes("VmRSS");
            qint64 peak = before;
            // The timer ticks on the window's own thread, so samples are taken only while its
            // event loop runs, and a peak between two ticks is not seen. peak starts at the first
            // reading, so the difference is never negative.
            QTimer sampler;
            QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, ProcessStatusBytes("VmRSS")); });
            sampler.start(10);
            QSignalSpy finished(exporter, &ExportController::exportFinished);
            program.bar()->dxNavBar1ExporToExcel->trigger();
            // wait counts only a signal that arrives while it runs, so the export has to finish
            // after trigger has returned. It gives up after five minutes.
            if (!finished.wait(300000))
                throw StorageError(QStringLiteral("The export did not end"));
            // Megabytes of a million bytes: from 150,000,000 to a peak of 310,000,000 bytes gives
            // 160.0.
            extraMb.push_back(double(peak - before) / 1e6);
        });
    print("export to .xlsx", exporting, kGoalExportMs);
    // The timed part runs once more than asked: 3 repetitions leave 4 values, and the first is
    // dropped to match the times.
    extraMb.erase(extraMb.begin()); // the warm-up
    print("memory taken on top while exporting", Summarize(extraMb), kGoalExportExtraMb, "MB");
    ItemGrid *grid = program.window->findChild<ItemGrid *>(QStringLiteral("cxGrid1"));
    // Calls the collecting of rows directly, with the grid's current model and columns, so that it
    // is timed apart from the writing of the file.
    const Timing held = TimeRepeated(
        options.repetitions, [] {}, [&] { ExportTableOfView(grid->activeModel(), grid->shownColumns()); });
    std::printf("    the window's thread, taking the rows to export: median %.1f ms (min %.1f, max %.1f)\n",
                held.median, held.min, held.max);
    // The messages are those of all the runs together. value(0) gives an empty text if there were
    // none, where an index would fail.
    std::printf("    file of %.1f MB, %lld message(s): %s\n", QFileInfo(target).size() / 1e6,
                qlonglong(program.dialogs.shown.size()), qPrintable(program.dialogs.shown.value(0)));
}

void writePictures(const QString &folder, int count)
{
    // One image is filled anew for each file. The hue repeats after 360 pictures, and the number
    // is padded to five digits, as in picture-00042.jpg, so that order by name is order by number.
    QImage picture(800, 600, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        picture.fill(QColor::fromHsv(i % 360, 160, 200));
        picture.save(QStringLiteral("%1/picture-%2.jpg").arg(folder).arg(i, 5, 10, QChar(u'0')), "JPG", 80);
    }
}

void benchGallery(Program &program, const Options &options)
{
    writePictures(program.context->folders.working, options.pictures);
    QAction *images = program.bar()->dxNavBar1Images;
    QAction *table = program.bar()->dxNavBar1Research;
    // The untimed part goes back to the table, so that each timed trigger really changes the view.
    // One pass over the waiting events puts the layout and painting they cause into the time,
    // without waiting for the thumbnails.
    const Timing shown = TimeRepeated(
        options.repetitions, [&] { table->trigger(); },
        [&] {
            images->trigger();
            QCoreApplication::processEvents();
        });
    print("Images: gallery shown", shown, kGoalGalleryMs);

    // The previews in sight of a fresh gallery, read off the window's thread.
    table->trigger();
    QElapsedTimer clock;
    clock.start();
    images->trigger();
    auto *gallery = program.window->findChild<TfrmImageSlider *>();
    QListView *strip = gallery->isGallery->strip();
    int inSight = 0;
    // Walks the rows from the top until one lies outside the viewport. With 12 previews in sight,
    // row 12 ends the walk with inSight at 12, and the answer is yes if rows 0 to 11 are read. If
    // even row 0 is out of sight, the strip is not laid out yet and the answer is no.
    const auto previewsInSightRead = [&] {
        for (inSight = 0; inSight < gallery->icGallery->rowCount(); ++inSight) {
            if (!strip->viewport()->rect().intersects(strip->visualRect(gallery->icGallery->index(inSight))))
                return inSight > 0;
            if (gallery->icGallery->thumbnail(inSight) != GalleryModel::Thumbnail::Read)
                return false;
        }
        // Reached when all the pictures fit in sight and are read.
        return true;
    };
    // Handling events lets the strip be laid out and finished thumbnails arrive; a loop without it
    // would wait in vain. It ends after 60 s at the latest.
    while (!previewsInSightRead() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("    the %d previews in sight read after %lld ms; %d pictures of 800x600 in the folder\n", inSight,
                qlonglong(clock.elapsed()), gallery->icGallery->rowCount());
}

void run(const Options &options)
{
    // Declared before the program, so the folder is removed only after the window and its context
    // are gone.
    QTemporaryDir dir;
    Program program;
    program.folder = dir.path() + u'/';
    std::printf("Export of %d items, gallery of %d pictures (%s build), %d timed runs each after one warm-up\n",
                options.items, options.pictures, STOWIT_BUILD_TYPE, options.repetitions);
    program.start(options);
    benchExport(program, options);
    benchGallery(program, options);
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before QApplication, which picks the platform when it is constructed.
    UseOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption items = CountOption("items", "Items in the history.", 100000);
    const QCommandLineOption pictures = CountOption("pictures", "Pictures in the working folder.", 5000);
    const QCommandLineOption repetitions = CountOption("repetitions", "Timed runs.", 3);
    parser.addOptions({items, pictures, repetitions});
    parser.process(app);
    Options options;
    options.items = parser.value(items).toInt();
    options.pictures = parser.value(pictures).toInt();
    options.repetitions = parser.value(repetitions).toInt();
    return RunReportingStorageErrors([&options] { run(options); });
}
