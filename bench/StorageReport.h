#pragma once

#include "BenchTiming.h"
#include "FreshLoad.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

inline constexpr double kMB = 1e6; // figures are in MB of 10^6 bytes

double MBPerSecond(qint64 bytes, double ms);

struct Goal
{
    QString text;
    bool met;
};

// Prints the storage benchmark's tables as it goes and gathers the goals' verdicts for the end.
class Report
{
public:
    // Prints the heading.
    Report(int repetitions, const QString &folder, const QString &buildType);

    void beginCase(const QString &corpus, int items, qint64 plainBytes, qint64 fileBytes);
    // depth 0 is a routine, depth 1 one of its steps. bytes 0: no throughput figure.
    void step(int depth, const char *name, const Timing &timing, qint64 bytes, const std::vector<Goal> &goals = {});
    void freshLoad(const QString &corpus, const FreshLoadFigures &figures, qint64 plainBytes,
                   const std::vector<Goal> &loadGoals, const Goal &memoryGoal);
    void printGoals() const;

private:
    void addVerdict(const QString &figure, const Goal &goal);

    QString m_case;
    QStringList m_verdicts;
};
