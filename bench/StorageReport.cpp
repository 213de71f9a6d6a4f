/*
 * Prints the storage benchmark's tables to stdout and collects a verdict line for each goal on the
 * way. The constructor prints the heading; beginCase and freshLoad each set the case name that
 * step puts in front of its figures, so step has to follow one of them. printGoals comes last, as
 * it lists only the verdicts gathered until then.
 */
#include "StorageReport.h"

#include <QLocale>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

namespace {

QString grouped(qint64 n)
{
    // Fixed to English, so the separators do not follow the user's locale: 100000 prints as
    // 100,000.
    return QLocale(QLocale::English).toString(n);
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / kMB, 'f', 2) + QStringLiteral(" MB");
}

QString verdict(const Goal &goal)
{
    return goal.text + (goal.met ? QStringLiteral(" met") : QStringLiteral(" MISSED"));
}

void printColumnHeads()
{
    // The column widths match those of the rows in step: change both together.
    std::printf("  %-30s %9s %9s %9s %8s %8s  %s\n", "step", "median", "min", "max", "MB/s", "faults", "goal");
}

} // namespace

double MBPerSecond(qint64 bytes, double ms)
{
    // MB over seconds: 50,000,000 bytes in 250 ms are 50 / 0.25 = 200 MB/s.
    return bytes / kMB / (ms / 1000);
}

Report::Report(int repetitions, const QString &folder, const QString &buildType)
{
    std::printf("Item table save and load: %s build, Qt %s, %s, %d cores\n"
                "%d timed runs per figure after one warm-up (warm file cache). Times in ms; MB = 10^6 bytes;\n"
                "MB/s = plain stream bytes / median time; faults = median page faults per run.\n"
                "Working folders under %s\n",
                qPrintable(buildType), qVersion(), qPrintable(QSysInfo::prettyProductName()),
                QThread::idealThreadCount(), repetitions, qPrintable(folder));
}

void Report::beginCase(const QString &corpus, int items, qint64 plainBytes, qint64 fileBytes)
{
    m_case = QStringLiteral("%1 %2 items").arg(corpus, grouped(items));
    std::printf("\n%s: plain stream %s, file %s\n", qPrintable(m_case), qPrintable(megabytes(plainBytes)),
                qPrintable(megabytes(fileBytes)));
    printColumnHeads();
}

void Report::step(int depth, const char *name, const Timing &timing, qint64 bytes, const std::vector<Goal> &goals)
{
    const QString throughput =
        bytes > 0 ? QString::number(MBPerSecond(bytes, timing.median), 'f', 0) : QStringLiteral("-");
    // The goals list shows this text away from its table, so it names the case too, as in "mix
    // 1,000 items, LoadItemTable: 12.3 ms".
    QString figure =
        QStringLiteral("%1, %2: %3 ms").arg(m_case, QString::fromUtf8(name), QString::number(timing.median, 'f', 1));
    if (bytes > 0)
        figure += QStringLiteral(", %1 MB/s").arg(throughput);
    QStringList verdicts;
    for (const Goal &goal : goals) {
        verdicts << verdict(goal);
        addVerdict(figure, goal);
    }
    // Two spaces per depth; the indent uses up part of the label's 30 columns.
    const QString label = QString(depth * 2, u' ') + QString::fromUtf8(name);
    std::printf("  %-30s %9.2f %9.2f %9.2f %8s %8.0f  %s\n", qPrintable(label), timing.median, timing.min, timing.max,
                qPrintable(throughput), timing.pageFaults, qPrintable(verdicts.join(QStringLiteral("; "))));
}

void Report::freshLoad(const QString &corpus, const FreshLoadFigures &figures, qint64 plainBytes,
                       const std::vector<Goal> &loadGoals, const Goal &memoryGoal)
{
    m_case = QStringLiteral("%1 %2 items, fresh process").arg(corpus, grouped(figures.rows));
    std::printf("\n%s: plain stream %s; each run a new process, as at start-up\n", qPrintable(m_case),
                qPrintable(megabytes(plainBytes)));
    printColumnHeads();
    // Files the load's verdicts under the m_case set above, ahead of the memory verdict added
    // below.
    step(0, "LoadItemTable", figures.load, plainBytes, loadGoals);
    std::printf("  %-30s %12s\n", "VmRSS before the load", qPrintable(megabytes(figures.rssBefore)));
    std::printf("  %-30s %12s\n", "VmRSS after the load", qPrintable(megabytes(figures.rssAfter)));
    std::printf("  %-30s %12s\n", "Pss after the load", qPrintable(megabytes(figures.pssAfter)));
    std::printf("  %-30s %12s  %s\n", "VmHWM (peak)", qPrintable(megabytes(figures.peak)),
                qPrintable(verdict(memoryGoal)));
    // The peak is the one memory figure judged against a goal; the others are printed for
    // information.
    addVerdict(QStringLiteral("%1: peak memory %2").arg(m_case, megabytes(figures.peak)), memoryGoal);
}

void Report::printGoals() const
{
    std::printf("\nGoals:\n");
    for (const QString &line : m_verdicts)
        std::printf("  %s\n", qPrintable(line));
}

void Report::addVerdict(const QString &figure, const Goal &goal)
{
    // One arg call fills both places at once, so a "%2" inside the figure would stay as it is.
    m_verdicts << QStringLiteral("%1  (goal %2)").arg(figure, verdict(goal));
}
