// Capture latency, start-up time and memory of the real program on synthetic histories, printed
// beside the goals and the peer's figures. How to run it: README.md.
#include "CaptureReport.h"
#include "CaptureSession.h"
#include "PrivateDisplay.h"
#include "ProgramFolder.h"

#include "files/StorageError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// The choices of one command line: items holds the history sizes in the order they are measured,
// and an empty fixtures means a temporary store.
struct Options
{
    QList<int> items;
    QString corpus;
    QString fixtures;
    CaptureSettings settings;
};

// Parses a comma-separated list of counts. Empty parts are skipped, so "100,,1000" gives 100 and
// 1000, and an empty text gives an empty list; a part that is negative or not an int rejects the
// whole list.
std::optional<QList<int>> numberList(const QString &text)
{
    QList<int> numbers;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers << part.toInt(&ok);
        if (!ok || numbers.last() < 0)
            return std::nullopt;
    }
    return numbers;
}

// Reads and checks the options; on a bad value it prints the help to stderr and returns nothing.
// For --help and for unknown options, parser.process ends the program itself and does not return
// here.
std::optional<Options> parseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times start-up and clipboard capture of StowIt on a private X server."));
    parser.addHelpOption();
    const QCommandLineOption items(QStringLiteral("items"), QStringLiteral("History sizes."), QStringLiteral("N,N"),
                                   QStringLiteral("100,1000,10000,100000"));
    const QCommandLineOption corpus(QStringLiteral("corpus"), QStringLiteral("mix (default), 200b or 5kb."),
                                    QStringLiteral("NAME"), QStringLiteral("mix"));
    const QCommandLineOption starts(QStringLiteral("starts"), QStringLiteral("Start-ups timed per size (default 3)."),
                                    QStringLiteral("K"), QStringLiteral("3"));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Copies per size (default 20)."),
                                    QStringLiteral("R"), QStringLiteral("20"));
    const QCommandLineOption fixtures(QStringLiteral("fixtures"),
                                      QStringLiteral("Keep the histories in DIR and reuse them (default: a temporary "
                                                     "folder, removed at the end)."),
                                      QStringLiteral("DIR"));
    const QCommandLineOption touch(QStringLiteral("touch-table"),
                                   QStringLiteral("Set the item table file's time back a minute before each copy, as "
                                                  "a backup tool may."));
    parser.addOptions({items, corpus, starts, rounds, fixtures, touch});
    parser.process(app);

    Options options;
    const std::optional<QList<int>> sizes = numberList(parser.value(items));
    options.corpus = parser.value(corpus);
    options.fixtures = parser.value(fixtures);
    bool startsOk = false;
    bool roundsOk = false;
    options.settings.starts = parser.value(starts).toInt(&startsOk);
    options.settings.rounds = parser.value(rounds).toInt(&roundsOk);
    options.settings.touchTable = parser.isSet(touch);
    // A corpus name is rejected here, before a fixture is written for it, and at least one start
    // and one round are required so that there is something to time.
    if (!sizes || !QStringList{"mix", "200b", "5kb"}.contains(options.corpus) || !startsOk
        || options.settings.starts < 1 || !roundsOk || options.settings.rounds < 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return std::nullopt;
    }
    options.items = *sizes;
    return options;
}

// Path of a program in the same folder as this benchmark. It throws when there is no executable
// there, so a missing build shows up before fixtures are written or anything is timed.
QString sibling(const QString &name)
{
    const QString path = QCoreApplication::applicationDirPath() + u'/' + name;
    if (!QFileInfo(path).isExecutable())
        throw std::runtime_error(path.toStdString() + " is missing: build StowIt, stowit-fixture and stowit-dump");
    return path;
}

void run(const Options &options)
{
    const Commands commands{sibling(QStringLiteral("StowIt")), sibling(QStringLiteral("stowit-dump"))};
    const QString fixtureCommand = sibling(QStringLiteral("stowit-fixture"));
    // Lives until run returns, so that histories stored in it outlast the measurements. It is made
    // even when --fixtures names another store, and then stays unused.
    QTemporaryDir temporary;
    const QString store = options.fixtures.isEmpty() ? temporary.path() : options.fixtures;
    QStringList fixtures;
    // All histories are ready before the first measurement, so writing them does not come between
    // timings. fixtures[i] belongs to options.items[i], which the loop below relies on.
    for (const int items : options.items)
        fixtures << FixtureFolder(store, fixtureCommand, options.corpus, items);
    PrintCaptureHeading(options.corpus, options.settings, QStringLiteral(STOWIT_BUILD_TYPE));
    std::vector<SizeFigures> sizes;
    for (qsizetype i = 0; i < options.items.size(); ++i) {
        // Each row is printed as soon as its size is measured, so a long run shows its progress;
        // the figures are also kept, because the goals are judged over all sizes at the end.
        sizes.push_back(MeasureSize(commands, fixtures[i], options.items[i], options.settings));
        PrintCaptureRow(sizes.back(), options.settings.rounds);
    }
    PrintCaptureGoals(options.corpus, sizes);
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come first: it may replace the process, and main then runs again from the top with
    // the same arguments, this time on the private display.
    EnsurePrivateDisplay(argc, argv);
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parseOptions(app);
    // Exit code 2 means bad options; 1 is for a run that failed.
    if (!options)
        return 2;
    // run has unwound by the time a handler prints, so its temporary folder is already removed and
    // only the message and the exit code are left to give.
    try {
        run(*options);
    } catch (const StorageError &error) {
        std::fprintf(stderr, "bench_capture: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_capture: %s\n", error.what());
        return 1;
    }
    return 0;
}
