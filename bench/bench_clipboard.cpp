// Reading the clipboard: the time from a large copy until the program has kept it, beside the
// time xclip -o takes to read the same copy, and the longest time the program's window leaves
// a ping unanswered while the copying program hangs. How to run it: README.md.
#include "BenchTiming.h"
#include "CaptureRounds.h"
#include "HistoryFixture.h"
#include "PrivateDisplay.h"
#include "ProgramFolder.h"
#include "ProgramProcess.h"
#include "WindowPing.h"
#include "WindowWatch.h"

#include "files/StorageError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <stdexcept>

namespace {

const QString kTitle = QStringLiteral("Stow.It 2.3.2");
constexpr int kTimeoutMs = 120000;
constexpr int kSettleMs = 1000;

QString sibling(const QString &name)
{
    const QString path = QCoreApplication::applicationDirPath() + u'/' + name;
    if (!QFileInfo(path).isExecutable())
        throw std::runtime_error(path.toStdString() + " is missing: build StowIt and clipboard-owner");
    return path;
}

QString textOf(int megabytes)
{
    QString text;
    for (int line = 0; text.size() < megabytes << 20; ++line)
        text += QStringLiteral("line %1 of a long copy\n").arg(line);
    return text;
}

// xclip -o reading what is on the clipboard now, to its end.
double xclipReadMs()
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (!xclip.waitForFinished(kTimeoutMs) || xclip.exitCode() != 0)
        throw std::runtime_error("xclip -o failed");
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Started
{
    ProgramFolder folder;
    ProgramProcess program;

    Started(const QString &executable, const QString &emptyFolder)
        : folder(executable, emptyFolder),
          program(folder.executable(), folder.logFile())
    {
        WindowWatch windows;
        program.startUntilShown(windows, kTitle, kTimeoutMs);
        QThread::msleep(kSettleMs);
    }
};

// Each round on a fresh history, so that every copy is new and the history stays small.
void measureLargeCopy(const QString &executable, const QString &emptyFolder, int megabytes, int rounds)
{
    const QString text = textOf(megabytes);
    std::vector<double> kept;
    std::vector<double> xclip;
    for (int round = 0; round < rounds; ++round) {
        Started started(executable, emptyFolder);
        const CaptureRounds copy = RunCaptureRounds(started.folder.itemTableFile(), text, 1, 300, kTimeoutMs);
        started.program.terminate(kTimeoutMs);
        if (!copy.firstChangeMs.empty())
            kept.push_back(copy.firstChangeMs.front());
        // The xclip that made the copy serves it still.
        xclip.push_back(xclipReadMs());
    }
    const Timing keptTiming = Summarize(kept);
    const Timing xclipTiming = Summarize(xclip);
    std::printf("%3d MB text  kept after %8.0f ms (%.0f..%.0f, %zu of %d rounds)  xclip -o %6.0f ms (%.0f..%.0f)  "
                "ratio %.2f (goal <= 2)\n",
                megabytes, keptTiming.median, keptTiming.min, keptTiming.max, kept.size(), rounds, xclipTiming.median,
                xclipTiming.min, xclipTiming.max, xclipTiming.median > 0 ? keptTiming.median / xclipTiming.median : 0);
}

// On a history that has items already: the first copy of an empty history adds the welcome item,
// whose preview starts the embedded browser, which would be measured instead of the copier.
void measureHungOwner(const QString &executable, const QString &historyFolder, const QString &owner, int hangMs)
{
    Started started(executable, historyFolder);
    WindowPing ping(VisibleWindow(kTitle));
    const double before = ping.longestAnswerMs(1000);
    QProcess copying;
    copying.start(owner, {QStringLiteral("--hang-ms=%1").arg(hangMs), QStringLiteral("A Busy Program"),
                          QStringLiteral("text/plain=kept after the pause")});
    if (!copying.waitForReadyRead(kTimeoutMs))
        throw std::runtime_error("clipboard-owner did not start");
    const double during = ping.longestAnswerMs(hangMs + 2000);
    copying.kill();
    copying.waitForFinished();
    started.program.terminate(kTimeoutMs);
    std::printf("owner hanging %d ms: longest ping answer %.1f ms (goal < 100; %.1f ms before the copy)\n", hangMs,
                during, before);
}

} // namespace

int main(int argc, char *argv[])
{
    EnsurePrivateDisplay(argc, argv);
    QCoreApplication app(argc, argv);
    bool chosen = false;
    const int asked = qEnvironmentVariableIntValue("BENCH_ROUNDS", &chosen);
    const int rounds = chosen && asked > 0 ? asked : 5;
    try {
        const QString executable = sibling(QStringLiteral("StowIt"));
        const QString owner = sibling(QStringLiteral("clipboard-owner"));
        QTemporaryDir work;
        const QString emptyFolder = work.filePath(QStringLiteral("empty"));
        QDir().mkpath(emptyFolder);
        std::printf("Clipboard reading (%s build), medians of %d rounds\n", STOWIT_BUILD_TYPE, rounds);
        for (const int megabytes : {4, 50})
            measureLargeCopy(executable, emptyFolder, megabytes, rounds);
        const QString historyFolder = work.filePath(QStringLiteral("history"));
        WriteHistoryFixture(historyFolder, HistoryShape{100, Corpus::Text200});
        measureHungOwner(executable, historyFolder, owner, 3000);
    } catch (const StorageError &error) {
        std::fprintf(stderr, "bench_clipboard: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_clipboard: %s\n", error.what());
        return 1;
    }
    return 0;
}
