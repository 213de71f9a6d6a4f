// Save and load of the item table on synthetic histories: times, sizes and peak memory, printed
// beside the goals. How to run it: README.md.
#include "BenchTiming.h"
#include "FreshLoad.h"
#include "HistoryFixture.h"
#include "StorageReport.h"

#include "core/items/ItemTable.h"
#include "files/AtomicFile.h"
#include "files/StorageError.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableIndex.h"
#include "storage/ItemTableStream.h"
#include "storage/Scrambler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The time and throughput goals are held against the median of the runs, so a single slow run
// cannot decide them. The memory goal uses the peak that the fresh loads report.
constexpr double kGoalMBps = 300;
constexpr double kGoalSaveMsAt10k = 20;
constexpr double kGoalLoadMsAt100k = 1000;
constexpr double kGoalMemoryExtraMB = 60;

// The values given here do not last: parseOptions overwrites them from the parser's own defaults,
// so a default has to be changed there too.
struct Options
{
    QList<int> items;
    QList<Corpus> corpora;
    int repetitions = 7;
    int freshItems = 100000;
    Corpus freshCorpus = Corpus::Mix;
    QString folder;
    QString freshLoadChild; // the working folder to load when running as the fresh process
};

// The non-const data() makes a shared QByteArray copy its contents first, so the pointer never
// leads into another array's bytes. Inside a timed step that copy would be counted, which is why
// the callers detach beforehand.
std::uint8_t *bytesOf(QByteArray &data)
{
    return reinterpret_cast<std::uint8_t *>(data.data());
}

// The callers pass the length of the plain stream, not of a scrambled file, so that saves and
// loads are rated on the same amount. Exactly the goal counts as met here, whereas the time goals
// ask for strictly less.
std::vector<Goal> throughputGoals(const Timing &timing, qint64 bytes)
{
    const double mbps = MBPerSecond(bytes, timing.median);
    return {{QStringLiteral(">= %1 MB/s").arg(kGoalMBps), mbps >= kGoalMBps}};
}

// A save at 10,000 items, the size of a typical history, must not keep the user waiting.
std::vector<Goal> saveTimeGoals(const Timing &timing, int items)
{
    if (items != 10000)
        return {};
    return {{QStringLiteral("< %1 ms").arg(kGoalSaveMsAt10k), timing.median < kGoalSaveMsAt10k}};
}

std::vector<Goal> saveGoals(const Timing &timing, qint64 bytes, int items)
{
    std::vector<Goal> goals = throughputGoals(timing, bytes);
    for (Goal &goal : saveTimeGoals(timing, items))
        goals.push_back(std::move(goal));
    return goals;
}

std::vector<Goal> loadGoals(const Timing &timing, qint64 bytes, int items)
{
    std::vector<Goal> goals = throughputGoals(timing, bytes);
    // Only this exact count is judged by time: a fresh load started with 50,000 items gets the
    // rate goal alone.
    if (items == 100000)
        goals.push_back({QStringLiteral("< %1 ms").arg(kGoalLoadMsAt100k), timing.median < kGoalLoadMsAt100k});
    return goals;
}

// What every figure of one corpus and size works on.
struct Case
{
    int items;
    int repetitions;
    DataFolders folders;
    QByteArray plain; // the table's plain stream as a whole save writes it
};

// SaveItemTable reports failure by its result. Throwing ends the whole run with status 1 instead
// of printing the time of a failed save.
void saveOrThrow(ItemTable &table, const Case &c)
{
    if (!SaveItemTable(table, c.folders.settings))
        throw StorageError(QStringLiteral("Cannot write %1").arg(c.folders.itemTableFile()));
}

// The whole table, then its steps. Setting the rows anew before each run makes every save
// write all of them, also where a save would otherwise write only the changes.
void timeSave(ItemTable &table, const Case &c, Report &report)
{
    const qint64 bytes = c.plain.size();
    // Needs the save that runCase made. The last step below writes these same bytes back, so the
    // file still holds the whole table when timeLoad reads it.
    const QByteArray scrambled = ReadWholeFile(c.folders.itemTableFile());
    QByteArray buffer;
    // The first function prepares each run and is not timed; the second is.
    const Timing save = TimeRepeated(
        c.repetitions, [&] { table.resetRows(table.rows()); }, [&] { saveOrThrow(table, c); });
    report.step(0, "SaveItemTable, whole table", save, bytes, saveGoals(save, bytes, c.items));
    // The previous result is freed in the preparation, so releasing it does not count as writing.
    const Timing stream = TimeRepeated(
        c.repetitions, [&] { buffer = {}; }, [&] { buffer = WriteItemTableStream(table.rows()); });
    report.step(1, "WriteItemTableStream", stream, bytes);
    const Timing scramble = TimeRepeated(
        c.repetitions,
        [&] {
            // The assignment only shares the bytes of c.plain. detach() makes the real copy now,
            // untimed; left to bytesOf, it would be made within the timed call. Scrambling works
            // in place, so each run needs plain bytes again.
            buffer = c.plain;
            buffer.detach();
        },
        [&] { ScrambleBytes(bytesOf(buffer), bytesOf(buffer), buffer.size(), kFileKey, kFileKey.initialState); });
    report.step(1, "ScrambleBytes", scramble, bytes);
    const Timing write = TimeRepeated(
        c.repetitions, [] {}, [&] { WriteFileAtomically(c.folders.itemTableFile(), scrambled); });
    report.step(1, "WriteFileAtomically (fsync)", write, bytes);
}

// A figure of a load that lost rows would be worthless: the loaded table must write the same stream.
void checkRoundTrip(const ItemTable &loaded, const Case &c)
{
    if (WriteItemTableStream(loaded.rows()) != c.plain)
        throw StorageError(QStringLiteral("The loaded table differs from the saved one."));
}

void timeLoad(const Case &c, Report &report)
{
    const qint64 bytes = c.plain.size();
    const QByteArray scrambled = ReadWholeFile(c.folders.itemTableFile());
    QByteArray buffer;
    std::unique_ptr<ItemTable> loaded;
    // Timed loads go through the table's row index, as every start after the first does.
    {
        ItemTable first;
        LoadItemTable(first, c.folders.settings);
        // Without the wait the first timed runs could begin before the index is complete.
        WaitForItemTableIndex();
    }
    // Replacing the table in the preparation keeps both the building of the new one and the
    // destruction of the old one, with all its rows, out of the load time.
    const Timing load = TimeRepeated(
        c.repetitions, [&] { loaded = std::make_unique<ItemTable>(); },
        [&] { LoadItemTable(*loaded, c.folders.settings); });
    // Looks at the table of the last run, before its figure is reported. The pointer is set
    // because parseOptions insists on at least one repetition.
    checkRoundTrip(*loaded, c);
    report.step(0, "LoadItemTable", load, bytes, loadGoals(load, bytes, c.items));
    const Timing read = TimeRepeated(
        c.repetitions, [&] { buffer = {}; }, [&] { buffer = ReadWholeFile(c.folders.itemTableFile()); });
    report.step(1, "ReadWholeFile", read, bytes);
    // Unscrambling overwrites the buffer, so a second run on it would work on plain bytes. Each
    // run starts from a copy of its own, as in timeSave.
    const Timing unscramble = TimeRepeated(
        c.repetitions,
        [&] {
            buffer = scrambled;
            buffer.detach();
        },
        [&] { UnscrambleBytes(bytesOf(buffer), bytesOf(buffer), buffer.size(), kFileKey, kFileKey.initialState); });
    report.step(1, "UnscrambleBytes", unscramble, bytes);
    // Starts from the plain stream in memory, so neither disk nor unscrambling is in this figure,
    // and from an empty table, so rows of earlier runs do not pile up.
    const Timing parse = TimeRepeated(
        c.repetitions, [&] { loaded = std::make_unique<ItemTable>(); }, [&] { LoadItemTableStream(c.plain, *loaded); });
    report.step(1, "LoadItemTableStream", parse, bytes);
}

// The save that follows a capture: one row more than the file holds.
void timeSaveAfterAppend(ItemTable &table, const Case &c, Report &report)
{
    const ItemRecord captured = table.row(0);
    // The appended rows stay, so the table grows by one with each run and each save has one new
    // row to write. c.items keeps the starting count, which is how a table begun at 10,000 still
    // gets its time goal.
    const Timing save = TimeRepeated(
        c.repetitions, [&] { table.append(captured); }, [&] { saveOrThrow(table, c); });
    // 0 bytes, and no rate goal: the size of the whole table divided by the time for one added row
    // would be no meaningful rate.
    report.step(0, "SaveItemTable after 1 append", save, 0, saveTimeGoals(save, c.items));
}

// The order matters. The first save creates the file whose size beginCase is given and whose bytes
// timeSave reads. The append comes last, since it changes both table and file, and timeLoad would
// then find a table that no longer matches c.plain.
void runCase(const Options &options, Corpus corpus, int items, const QString &workingFolder, Report &report)
{
    HistoryShape shape;
    shape.items = items;
    shape.corpus = corpus;
    ItemTable table;
    FillHistory(table, shape);
    const Case c{items, options.repetitions, MakeWorkingFolder(workingFolder), WriteItemTableStream(table.rows())};
    saveOrThrow(table, c);
    report.beginCase(CorpusName(corpus), items, c.plain.size(), QFileInfo(c.folders.itemTableFile()).size());
    timeSave(table, c, report);
    timeLoad(c, report);
    timeSaveAfterAppend(table, c, report);
}

void timeFreshLoads(const Options &options, const QString &workingFolder, Report &report)
{
    HistoryShape shape;
    shape.items = options.freshItems;
    shape.corpus = options.freshCorpus;
    const DataFolders folders = WriteHistoryFixture(workingFolder, shape);
    const qint64 plainBytes = QFileInfo(folders.itemTableFile()).size(); // written whole: the plain stream's length
    const FreshLoadFigures figures = MeasureFreshLoads(folders, options.repetitions);
    // With a plain stream of 50 MB the limit is 2 x 50 + 60 = 160 MB.
    const double limitMB = 2 * plainBytes / kMB + kGoalMemoryExtraMB;
    const Goal memoryGoal{QStringLiteral("< 2 x plain + %1 MB = %2 MB").arg(kGoalMemoryExtraMB).arg(limitMB, 0, 'f', 1),
                          figures.peak / kMB < limitMB};
    report.freshLoad(CorpusName(options.freshCorpus), figures, plainBytes,
                     loadGoals(figures.load, plainBytes, figures.rows), memoryGoal);
}

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times SaveItemTable and LoadItemTable on synthetic histories."));
    parser.addHelpOption();
    const QCommandLineOption items(QStringLiteral("items"), QStringLiteral("Item counts (default 1000,10000,100000)."),
                                   QStringLiteral("N,..."), QStringLiteral("1000,10000,100000"));
    const QCommandLineOption corpora(QStringLiteral("corpus"), QStringLiteral("Corpora (default mix,200b)."),
                                     QStringLiteral("NAME,..."), QStringLiteral("mix,200b"));
    const QCommandLineOption reps(QStringLiteral("repetitions"), QStringLiteral("Timed runs per figure (default 7)."),
                                  QStringLiteral("R"), QStringLiteral("7"));
    const QCommandLineOption freshItems(QStringLiteral("fresh-items"),
                                        QStringLiteral("Mix items loaded in fresh processes for the start-up load "
                                                       "time and memory; 0 skips them (default 100000)."),
                                        QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption freshCorpus(QStringLiteral("fresh-corpus"),
                                         QStringLiteral("Corpus of the fresh processes' history (default mix)."),
                                         QStringLiteral("NAME"), QStringLiteral("mix"));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("Where the working folders go (default: a temporary folder, "
                                                   "removed at the end). Must be on a real disk."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption freshLoad(FreshLoadOption(), QStringLiteral("Internal: be the fresh process."),
                                       QStringLiteral("WORKING_FOLDER"));
    parser.addOptions({items, corpora, reps, freshItems, freshCorpus, folder, freshLoad});
    parser.process(app);

    Options options;
    bool ok = true;
    // "1000,,5000" is refused: its empty middle part is no number. So are 0 and negative counts.
    for (const QString &n : parser.value(items).split(u',')) {
        bool one = false;
        options.items.append(n.toInt(&one));
        ok = ok && one && options.items.last() > 0;
    }
    for (const QString &name : parser.value(corpora).split(u',')) {
        const std::optional<Corpus> corpus = CorpusFromName(name);
        ok = ok && corpus.has_value();
        if (corpus)
            options.corpora.append(*corpus);
    }
    bool repsOk = false;
    bool freshOk = false;
    options.repetitions = parser.value(reps).toInt(&repsOk);
    options.freshItems = parser.value(freshItems).toInt(&freshOk);
    options.folder = parser.value(folder);
    options.freshLoadChild = parser.value(freshLoad);
    const std::optional<Corpus> fresh = CorpusFromName(parser.value(freshCorpus));
    ok = ok && fresh.has_value();
    options.freshCorpus = fresh.value_or(Corpus::Mix);
    // Zero fresh items passes, as it means to skip the fresh loads; zero repetitions does not.
    if (!ok || !repsOk || options.repetitions < 1 || !freshOk || options.freshItems < 0) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        std::exit(2);
    }
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app);
    try {
        // The child leaves before a Report or a temporary folder is made, so its process does
        // little besides the load. It sits inside the try, so its storage errors also give status
        // 1.
        if (!options.freshLoadChild.isEmpty()) {
            PrintFreshLoad(options.freshLoadChild);
            return 0;
        }

        QTemporaryDir temporary;
        const QString root = options.folder.isEmpty() ? temporary.path() : options.folder;
        Report report(options.repetitions, root, QStringLiteral(STOWIT_BUILD_TYPE));
        for (Corpus corpus : options.corpora)
            for (int items : options.items)
                runCase(options, corpus, items, QStringLiteral("%1/%2-%3").arg(root, CorpusName(corpus)).arg(items),
                        report);
        if (options.freshItems > 0)
            timeFreshLoads(
                options,
                QStringLiteral("%1/fresh-%2-%3").arg(root, CorpusName(options.freshCorpus)).arg(options.freshItems),
                report);
        report.printGoals();
    } catch (const StorageError &error) {
        std::fprintf(stderr, "bench_storage: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
