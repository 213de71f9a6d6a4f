/*
 * Measures one history size of a clipboard program, from start-up through captures to its end, and
 * gathers the figures. An untimed start comes first, the timed starts before the last run on
 * copies of the fixture of their own, and the last one stays up for the memory readings and the
 * capture rounds. The order matters: the file size is read before the program starts, memory
 * before and after the copies, and the stored texts are looked up before the program is told to
 * end.
 */
#include "CaptureSession.h"

#include "CaptureRounds.h"
#include "ProgramFolder.h"
#include "ProgramProcess.h"
#include "StoredTexts.h"
#include "WindowWatch.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>

namespace {

const QString kTitle = QStringLiteral("Stow.It 2.3.2");

// Each start on a fresh copy, so that no start finds what an earlier one wrote; the copy has its
// row index, as a history has after its first start.
double timedStart(const Commands &commands, const QString &fixture, const CaptureSettings &settings)
{
    const ProgramFolder folder(commands.program, fixture);
    folder.indexItemTable();
    ProgramProcess program(folder.executable(), folder.logFile());
    WindowWatch windows;
    const double ms = program.startUntilShown(windows, kTitle, settings.timeoutMs);
    program.terminate(settings.timeoutMs);
    return ms;
}

} // namespace

SizeFigures MeasureSize(const Commands &commands, const QString &fixture, int items, const CaptureSettings &settings)
{
    SizeFigures figures;
    figures.items = items;
    // The first start of a size also loads what later starts find cached: libraries, fonts.
    timedStart(commands, fixture, settings);
    std::vector<double> startups;
    // Counting from 1 leaves one start for the code below: with starts = 3, two are timed here and
    // the third also captures. That one is added in any case, so startups is not empty when it
    // reaches Summarize.
    for (int start = 1; start < settings.starts; ++start)
        startups.push_back(timedStart(commands, fixture, settings));

    const ProgramFolder folder(commands.program, fixture);
    folder.indexItemTable();
    figures.fileBytes = QFileInfo(folder.itemTableFile()).size();
    ProgramProcess program(folder.executable(), folder.logFile());
    WindowWatch windows;
    startups.push_back(program.startUntilShown(windows, kTitle, settings.timeoutMs));
    figures.startup = Summarize(startups);
    QThread::msleep(settings.settleMs);
    figures.rssStarted = program.residentBytes();
    figures.pssStarted = program.proportionalBytes();

    // The time in milliseconds sets the texts of this run apart from those of an earlier one.
    const QString prefix =
        QStringLiteral("Stow.it capture benchmark, %1 items, %2").arg(items).arg(QDateTime::currentMSecsSinceEpoch());
    const CaptureRounds rounds = RunCaptureRounds(folder.itemTableFile(), prefix, settings.rounds, settings.quietMs,
                                                  settings.roundTimeoutMs, settings.touchTable);
    figures.captured = int(rounds.firstChangeMs.size());
    // Summarize needs at least one value. With no capture the timings keep their zeros, and
    // captured = 0 makes the report call it a miss.
    if (figures.captured > 0) {
        figures.firstChange = Summarize(rounds.firstChangeMs);
        figures.lastChange = Summarize(rounds.lastChangeMs);
        figures.changes = Summarize(rounds.changes).median;
    }
    const StoredTexts stored = FindStoredTexts(commands.dump, folder.dataFolder(), prefix, rounds.texts);
    figures.found = stored.found;
    figures.rowsAfter = stored.rows;
    // Read before terminate, while there is still a process to ask.
    figures.rssCaptured = program.residentBytes();
    figures.pssCaptured = program.proportionalBytes();
    figures.peak = program.peakResidentBytes();
    figures.endedCleanly = program.terminate(settings.timeoutMs);
    return figures;
}
