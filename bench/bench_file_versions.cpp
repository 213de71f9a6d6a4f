// Watched folders: setting up the watch of a large home, the time from a save to its version
// being kept, and how long the window's thread is held while a burst of new files is kept.
//   bench_file_versions [--folders 10000] [--files-per-folder 10] [--saves 30] [--save-kb 4] [--burst 10000]
#include "BenchTiming.h"
#include "ProcessMemory.h"

#include "core/AppContext.h"
#include "core/DataFolders.h"
#include "core/SettingKeys.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/linux/InotifyFileChangePort.h"
#include "versions/FileVersionCapture.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

// Three measurements share one generated home and one InotifyFileChangePort: the port is first
// started and stopped directly, then handed to FileVersionCapture, which keeps files in
// context.history. The bench learns that a file was kept from the history's changed signal or its
// row count. Waiting goes through waitFor, which keeps the event loop running, because the signals
// and the 5 ms timers depend on it. The longest gap between two ticks of such a timer shows how
// long the thread was held. A step that times out makes the exit code 1.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString figures(const Timing &t)
{
    return QStringLiteral("median %1 ms (min %2, max %3)")
        .arg(t.median, 0, 'f', 1)
        .arg(t.min, 0, 'f', 1)
        .arg(t.max, 0, 'f', 1);
}

// Opening for writing empties an existing file, and the file is closed when the function returns,
// so each call is a complete save. The folder must exist already, as QFile does not create it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A home of folders in two levels (100 at the top), each holding a few files.
void makeHome(const QString &home, int folders, int filesPerFolder)
{
    // From number 100 on, a folder goes below the top folder of its remainder: 4242 becomes
    // d42/s4242. 10000 folders make 100 at the top with 99 in each.
    const int top = 100;
    for (int n = 0; n < folders; ++n) {
        const QString folder = n < top ? QStringLiteral("%1/d%2").arg(home).arg(n)
                                       : QStringLiteral("%1/d%2/s%3").arg(home).arg(n % top).arg(n);
        QDir().mkpath(folder);
        for (int f = 0; f < filesPerFolder; ++f)
            writeFile(QStringLiteral("%1/f%2.dat").arg(folder).arg(f), "x");
    }
}

// Checks done between rounds of event handling and returns false if it is still not true after
// timeoutMs.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"folders", "folders in the home", "n", "10000"},
                       {"files-per-folder", "files in each folder", "n", "10"},
                       {"saves", "saves timed", "n", "30"},
                       {"save-kb", "size of the file saved, in KB", "n", "4"},
                       {"burst", "new files in one burst", "n", "10000"}});
    parser.process(app);
    const int folders = parser.value("folders").toInt();
    const int filesPerFolder = parser.value("files-per-folder").toInt();

    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    makeHome(home, folders, filesPerFolder);
    // One more than asked, for the home itself.
    say(QStringLiteral("home: %1 folders, %2 files").arg(folders + 1).arg(folders * filesPerFolder));

    // Set-up of the watch, five times; memory of the first.
    InotifyFileChangePort port;
    qint64 watched = 0;
    // Set by the connection below for each watch on this port, the capture's later one included,
    // so it has to be cleared before each start; a value left from the watch before would end the
    // wait at once.
    bool settled = false;
    QObject::connect(&port, &FileChangePort::settled, &app, [&](qint64 count) {
        watched = count;
        settled = true;
    });
    // Read after the home is written and before the first start, so that the difference is what
    // the watch takes.
    const qint64 rssBefore = ProcessStatusBytes("VmRSS");
    std::vector<double> setUps;
    qint64 rssWatching = 0;
    for (int round = 0; round < 5; ++round) {
        settled = false;
        QElapsedTimer clock;
        clock.start();
        if (!port.start({{home + u'/'}, true, {}}) || !waitFor([&] { return settled; }, 60000)) {
            say(QStringLiteral("the watch could not be set up"));
            return 1;
        }
        setUps.push_back(clock.nsecsElapsed() / 1e6);
        // Only the first round counts for memory, since later ones may reuse what the first left
        // with the process.
        if (round == 0)
            rssWatching = ProcessStatusBytes("VmRSS");
        if (round < 4)
            port.stop();
    }
    say(QStringLiteral("set-up: %1 folders watched, %2; memory %3 MB more")
            .arg(watched)
            .arg(figures(Summarize(setUps)))
            .arg((rssWatching - rssBefore) / 1048576.0, 0, 'f', 1));
    // The fifth watch was left running; it ends here because the capture starts its own on the
    // same port.
    port.stop();

    // The program's capture of saved files over that home.
    qputenv("HOME", QFile::encodeName(home));
    ScriptedDialogs dialogs;
    AppContext context(dialogs);
    // The program's folder lies beside the home, not in it, so the versions it writes are outside
    // the watched tree.
    context.folders = DataFolders::forExecutableFolder(tmp.path() + QStringLiteral("/program"));
    QDir().mkpath(context.folders.temp);
    QDir().mkpath(context.folders.versions);
    context.settings.setLines(
        {"[General Settings]", "ShellAsSource=1", "FileVersionsToKeep=3", "ShowProgressPopup=0", "WarnLimit=1000"});
    FileVersionCapture fileVersions(context, port);
    settled = false;
    // HOME must point at the generated home before this call, so that the bench does not watch the
    // real one.
    fileVersions.startWatching();
    if (!waitFor([&] { return settled; }, 60000)) {
        say(QStringLiteral("the program's watch could not be set up"));
        return 1;
    }

    // This folder exists only if more than 4242 folders were asked for, as 10000 are by default.
    const QString saved = home + QStringLiteral("/d42/s4242/notes.txt");
    // Rises with each change of the history; a save counts as kept once it is above its value from
    // before the write.
    int uses = 0;
    QObject::connect(&context.history, &History::changed, &app, [&] { ++uses; });
    std::vector<double> saves;
    const int saveBytes = parser.value("save-kb").toInt() * 1024;
    qint64 longestSaveGap = 0;
    QElapsedTimer savePing;
    // The gap includes the timer's own 5 ms: ticks at 0, 5 and 47 ms give a longest gap of 42.
    savePing.start();
    QTimer savePinger;
    QObject::connect(&savePinger, &QTimer::timeout, &app,
                     [&] { longestSaveGap = std::max(longestSaveGap, savePing.restart()); });
    // Runs once more than asked, as the first save is not timed: 30 saves write the file 31 times.
    for (int n = 0; n <= parser.value("saves").toInt(); ++n) {
        const int before = uses;
        QElapsedTimer clock;
        clock.start();
        // Started with the first timed save, so that making the item does not enter the longest
        // gap.
        if (n == 1)
            savePinger.start(5);
        // The letter changes with n, so each save differs from the one before: a, b, up to z at
        // 25, then a again.
        writeFile(saved, QByteArray(saveBytes, char('a' + n % 26)));
        savePing.restart(); // the bench's own write is not the program's
        if (!waitFor([&] { return uses > before; }, 10000)) {
            say(QStringLiteral("save %1 was not kept").arg(n));
            return 1;
        }
        if (n > 0) // the first save makes the item; the others make versions
            saves.push_back(clock.nsecsElapsed() / 1e6);
        // Untimed; it lets work that follows a save finish before the next one is timed.
        QTest::qWait(200);
    }
    savePinger.stop();
    say(QStringLiteral("save to version kept (%1 KB file): %2 over %3 saves; the window's thread held at most %4 ms")
            .arg(saveBytes / 1024)
            .arg(figures(Summarize(saves)))
            .arg(saves.size())
            .arg(longestSaveGap));

    // A burst of new files in one folder, written by another thread; the window's thread is
    // pinged every 5 ms meanwhile.
    const int burst = parser.value("burst").toInt();
    const QString burstFolder = home + QStringLiteral("/d7/");
    // The burst is measured as growth over this count, because the saves above have already made
    // an item.
    const int itemsBefore = context.history.items().rowCount();
    QElapsedTimer ping;
    ping.start();
    qint64 longestGap = 0;
    QTimer pinger;
    QObject::connect(&pinger, &QTimer::timeout, &app, [&] { longestGap = std::max(longestGap, ping.restart()); });
    pinger.start(5);
    QElapsedTimer burstClock;
    burstClock.start();
    // The files are written on another thread, so that their writing does not hold the thread that
    // is pinged. The lambda refers to local variables of main, which stay valid because main waits
    // for the thread below.
    QThread *writer = QThread::create([&] {
        for (int n = 0; n < burst; ++n)
            writeFile(burstFolder + QStringLiteral("b%1.txt").arg(n), "burst");
    });
    writer->start();
    // The row count has to grow by one for each new file: a burst of 10000 needs 10000 more rows
    // within ten minutes. The pings go on during this wait.
    const bool allKept = waitFor([&] { return context.history.items().rowCount() >= itemsBefore + burst; }, 600000);
    // Needed even after a timeout: deleting a QThread that still runs ends the program.
    writer->wait();
    delete writer;
    pinger.stop();
    say(QStringLiteral("burst of %1 new files: %2 kept in %3 s; the window's thread held at most %4 ms at a time")
            .arg(burst)
            .arg(context.history.items().rowCount() - itemsBefore)
            .arg(burstClock.elapsed() / 1000.0, 0, 'f', 1)
            .arg(longestGap));
    // Ends the watch while the capture, the context and the port still exist. A burst that was not
    // kept in full has printed its figures by now and is reported through the exit code.
    fileVersions.stopWatching();
    return allKept ? 0 : 1;
}
