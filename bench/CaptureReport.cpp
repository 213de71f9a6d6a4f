/*
 * Prints the capture benchmark as a text table on standard output and judges its medians against
 * fixed goals. The heading sets out the columns that the rows then fill, so it has to come first,
 * and the goals close the report. Rows and closing goals take the capture verdict from the same
 * lookup, so the two cannot disagree. No state is kept between the calls: they work from their
 * arguments alone.
 */
#include "CaptureReport.h"

#include <QLocale>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

namespace {

constexpr double kMB = 1e6;

// Capture median goals: the copy is on disk this soon at these sizes.
struct CaptureGoal
{
    int items;
    double ms;
};
constexpr CaptureGoal kGoals[] = {{10000, 25}, {100000, 150}};

// Start-up and memory goals of a corpus at a size: window shown this soon, Pss at most this much.
struct StartGoal
{
    const char *corpus;
    int items;
    double startupMs;
    double pssMB;
};
// Matched on corpus and item count together; a pair not listed, such as 200b at 100,000 items,
// prints no start-up line.
constexpr StartGoal kStartGoals[] = {
    {"200b", 10000, 300, 18},
    {"5kb", 10000, 300, 63},
    {"5kb", 100000, 1000, 150},
};
QString grouped(qint64 n)
{
    // English is fixed so that the separators do not change with the user's locale: 10000 becomes
    // 10,000.
    return QLocale(QLocale::English).toString(n);
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / kMB, 'f', 1);
}

QString threeFigures(const Timing &timing)
{
    // Three fields of 7 with two blanks between them make 23 characters, the width of the %-23s
    // columns in the heading. A time of 100,000 ms or more needs 8 and shifts the rest of its row.
    return QStringLiteral("%1 %2 %3")
        .arg(timing.median, 7, 'f', 1)
        .arg(timing.min, 7, 'f', 1)
        .arg(timing.max, 7, 'f', 1);
}

// Only the exact size has a goal, whatever the corpus: 10,000 finds one, 9,999 gives null, which
// callers must test for.
const CaptureGoal *goalAt(int items)
{
    for (const CaptureGoal &goal : kGoals)
        if (goal.items == items)
            return &goal;
    return nullptr;
}

QString verdict(const SizeFigures &figures)
{
    const CaptureGoal *goal = goalAt(figures.items);
    if (!goal)
        return {};
    // Without a capture the median keeps its default of 0, which would pass as under the goal, so
    // the captured count is tested first. Reaching the goal exactly is a miss: at 10,000 items
    // 24.9 ms is met and 25 ms is not.
    const bool met = figures.captured > 0 && figures.firstChange.median < goal->ms;
    return QStringLiteral("< %1 ms %2").arg(goal->ms).arg(met ? QStringLiteral("met") : QStringLiteral("MISSED"));
}

} // namespace

void PrintCaptureHeading(const QString &corpus, const CaptureSettings &settings, const QString &buildType)
{
    std::printf("Capture latency and start-up, corpus %s: %s build, Qt %s, %s, %d cores\n"
                "Under Xvfb and openbox. One warm-up and %d timed start-ups per size, each on a fresh copy of the\n"
                "history; %d copies with xclip during the last, %d ms apart at least.\n"
                "Times in ms (median, min, max); MB = 10^6 bytes.\n"
                "  start-up: process start -> main window viewable (X events)\n"
                "  capture:  xclip returned -> item table file grew (stat about every ms)\n"
                "  last:     xclip returned -> last change of the file in that round; changes: median per round\n"
                "  VmRSS %d ms after the window showed, and after the copies; peak: VmHWM after the copies\n"
                "  Pss (smaps_rollup: private memory and a share of shared libraries) at the same moments\n\n",
                qPrintable(corpus), qPrintable(buildType), qVersion(), qPrintable(QSysInfo::prettyProductName()),
                QThread::idealThreadCount(), settings.starts, settings.rounds, settings.quietMs, settings.settleMs);
    // These widths mirror the row format in PrintCaptureRow: 6 + 1 + 6 + 1 + 6 = 20 for the VmRSS
    // figures, 6 + 1 + 6 = 13 for Pss, 2 + 1 + 3 = 6 for found. A change to one format must be
    // made in the other.
    std::printf("%8s %8s | %-23s | %-23s | %-23s | %7s | %6s | %-20s | %-13s | %s\n", "items", "file MB", "start-up",
                "capture", "last", "changes", "found", "VmRSS MB, peak", "Pss MB", "goal (capture median)");
}

void PrintCaptureRow(const SizeFigures &figures, int rounds)
{
    // qPrintable points into a temporary that lives until the end of the full expression, so these
    // calls must stay inside the printf arguments.
    std::printf("%8s %8s | %s | %s | %s | %7.0f | %2d/%-3d | %6s %6s %6s | %6s %6s | %s%s\n",
                qPrintable(grouped(figures.items)), qPrintable(megabytes(figures.fileBytes)),
                qPrintable(threeFigures(figures.startup)), qPrintable(threeFigures(figures.firstChange)),
                qPrintable(threeFigures(figures.lastChange)), figures.changes, figures.found, rounds,
                qPrintable(megabytes(figures.rssStarted)), qPrintable(megabytes(figures.rssCaptured)),
                qPrintable(megabytes(figures.peak)), qPrintable(megabytes(figures.pssStarted)),
                qPrintable(megabytes(figures.pssCaptured)), qPrintable(verdict(figures)),
                figures.endedCleanly ? "" : "  (did not end cleanly on SIGTERM)");
    if (figures.captured < rounds)
        std::printf("%8s only %d of %d copies changed the file in time\n", "", figures.captured, rounds);
    // The history was the program's: it holds the fixture's items and the copies kept.
    if (figures.rowsAfter != figures.items + figures.found)
        std::printf("%8s the table holds %d items, not %d + %d\n", "", figures.rowsAfter, figures.items, figures.found);
    // Redirected output is buffered in blocks; flushing lets the row be seen before a slow next
    // size is done.
    std::fflush(stdout);
}

void PrintCaptureGoals(const QString &corpus, const std::vector<SizeFigures> &sizes)
{
    std::printf("\nGoals:\n");
    for (const SizeFigures &figures : sizes) {
        if (goalAt(figures.items))
            std::printf("  capture median at %s items: %.1f ms  (goal %s)\n", qPrintable(grouped(figures.items)),
                        figures.firstChange.median, qPrintable(verdict(figures)));
        for (const StartGoal &goal : kStartGoals) {
            if (corpus != QLatin1String(goal.corpus) || goal.items != figures.items)
                continue;
            // Compared unrounded but printed with one decimal, so 18.04 MB shows as 18.0 and is
            // still MISSED against 18.
            const double pss = figures.pssStarted / kMB;
            std::printf("  start-up at %s items: %.0f ms (goal < %.0f ms %s); Pss %.1f MB (goal <= %.0f MB %s)\n",
                        qPrintable(grouped(figures.items)), figures.startup.median, goal.startupMs,
                        figures.startup.median < goal.startupMs ? "met" : "MISSED", pss, goal.pssMB,
                        pss <= goal.pssMB ? "met" : "MISSED");
        }
    }
    std::printf("\nPeer baseline (given in the shared benchmark notes, not measured here):\n"
                "  capture, clipboard set -> item in memory (on disk only on exit or every 5 minutes):\n"
                "      85-100 ms median at 100 / 1,000 / 10,000 items\n"
                "  start-up to first answer, 10,000 items of 200 B / 5 KB: 315 / 533 ms\n"
                "  VmRSS, 10,000 items of 200 B / 5 KB: 51 / 103 MB (plus a 35 MB monitor process)\n"
                "  item limit: 10,000\n");
}
