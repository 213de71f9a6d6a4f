#pragma once

#include "BenchTiming.h"

#include "core/DataFolders.h"

#include <QString>

// Loads of an item table each in a fresh process of this program, as at start-up, so that
// memory the benchmark held before does not count.

// The option that makes this program the fresh process.
inline QString FreshLoadOption()
{
    return QStringLiteral("fresh-load");
}

// Memory figures are medians over the runs.
struct FreshLoadFigures
{
    int rows = 0;
    Timing load;
    qint64 rssBefore = 0;
    qint64 rssAfter = 0;
    qint64 peak = 0; // VmHWM
    qint64 pssAfter = 0;
};

// In the fresh process: loads the working folder's table and prints what it took.
void PrintFreshLoad(const QString &workingFolder);

// Runs `runs` fresh processes on the working folder and gathers their figures. Throws StorageError.
FreshLoadFigures MeasureFreshLoads(const DataFolders &folders, int runs);
