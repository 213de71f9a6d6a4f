/*
 * Measures the loading of an item table in new processes and takes medians over the runs.
 * MeasureFreshLoads starts this same executable with the fresh-load option; PrintFreshLoad is the
 * child's side, which prints one line of key=value pairs, and the parent picks its figures out of
 * that line by name. The keys in the printf format and the keys asked for must therefore stay the
 * same.
 */
#include "FreshLoad.h"

#include "ProcessMemory.h"

#include "core/items/ItemTable.h"
#include "files/StorageError.h"
#include "storage/ItemTableFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

namespace {

// One figure of the fresh process's "key=value ..." line.
double figure(const QString &line, const QString &key)
{
    for (const QString &pair : line.split(u' ')) {
        // Including the = keeps a key from matching a longer one that starts the same way; rows=42
        // yields 42 for rows.
        if (pair.startsWith(key + u'='))
            return pair.mid(key.size() + 1).toDouble();
    }
    throw StorageError(QStringLiteral("The fresh process printed no %1: %2").arg(key, line));
}

QString runOnce(const DataFolders &folders)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--") + FreshLoadOption(), folders.working});
    // The -1 waits without a time limit. A child that cannot start, crashes or returns non-zero
    // ends in the exception, with its error output as the reason.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw StorageError(
            QStringLiteral("The fresh process failed: %1").arg(QString::fromLocal8Bit(child.readAllStandardError())));
    return QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
}

qint64 medianOf(std::vector<double> values)
{
    // The cast drops the fraction: middle values of 10 and 11 give 10.
    return qint64(Summarize(std::move(values)).median);
}

} // namespace

void PrintFreshLoad(const QString &workingFolder)
{
    DataFolders folders;
    folders.switchWorkingFolder(workingFolder);
    // Both baselines are taken before the table exists, and the table lives to the end of the
    // function, so the readings after the load include it.
    const qint64 rssBefore = ProcessStatusBytes("VmRSS");
    const double faultsBefore = PageFaultsSoFar();
    ItemTable table;
    QElapsedTimer clock;
    clock.start();
    LoadItemTable(table, folders.settings);
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf("rows=%d ms=%.3f faults=%.0f rss_before=%lld rss_after=%lld hwm=%lld pss_after=%lld\n",
                table.rowCount(), ms, PageFaultsSoFar() - faultsBefore, rssBefore, ProcessStatusBytes("VmRSS"),
                ProcessStatusBytes("VmHWM"), ProcessPssBytesOf(QCoreApplication::applicationPid()));
}

FreshLoadFigures MeasureFreshLoads(const DataFolders &folders, int runs)
{
    std::vector<double> ms, faults, rssBefore, rssAfter, peak, pss;
    FreshLoadFigures figures;
    for (int i = 0; i < runs; ++i) {
        const QString line = runOnce(folders);
        // The runs load the same folder, so the last row count stands for them all.
        figures.rows = int(figure(line, QStringLiteral("rows")));
        ms.push_back(figure(line, QStringLiteral("ms")));
        faults.push_back(figure(line, QStringLiteral("faults")));
        rssBefore.push_back(figure(line, QStringLiteral("rss_before")));
        rssAfter.push_back(figure(line, QStringLiteral("rss_after")));
        peak.push_back(figure(line, QStringLiteral("hwm")));
        pss.push_back(figure(line, QStringLiteral("pss_after")));
    }
    figures.load = Summarize(std::move(ms));
    // Summarize leaves pageFaults at 0, so it has to be filled in afterwards.
    figures.load.pageFaults = double(medianOf(std::move(faults)));
    figures.rssBefore = medianOf(std::move(rssBefore));
    figures.rssAfter = medianOf(std::move(rssAfter));
    figures.peak = medianOf(std::move(peak));
    figures.pssAfter = medianOf(std::move(pss));
    return figures;
}
