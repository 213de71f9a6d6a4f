#pragma once

#include "BenchTiming.h"

#include <QString>

// The commands of one build that a capture measurement runs.
struct Commands
{
    QString program; // StowIt
    QString dump;    // stowit-dump
};

struct CaptureSettings
{
    int starts = 3;      // start-ups timed after one warm-up; the last one also captures
    int rounds = 20;     // copies per size
    int settleMs = 1000; // after the window shows, before memory is read and copies begin
    int quietMs = 100;   // a round ends when the item table file has been still this long
    // A copy not written by then counts as not captured. Long, so that a slow capture is
    // measured rather than replaced by the next copy before the program read it.
    int roundTimeoutMs = 30000;
    int timeoutMs = 300000;  // for a window to show or the program to end (a large history on a busy machine)
    bool touchTable = false; // set the item table file's time back before each copy
};

// The figures of one history size.
struct SizeFigures
{
    int items = 0;
    qint64 fileBytes = 0;   // the item table file at the start
    Timing startup;         // process start -> main window viewable
    Timing firstChange;     // xclip returned -> item table file changed
    Timing lastChange;      // xclip returned -> last change of that round
    double changes = 0;     // median changes of the file per round
    int captured = 0;       // rounds whose copy changed the file
    int found = 0;          // texts copied that the dump shows
    int rowsAfter = 0;      // items in the table after the copies
    qint64 rssStarted = 0;  // VmRSS after start-up
    qint64 rssCaptured = 0; // VmRSS after the copies
    qint64 peak = 0;        // VmHWM after the copies: the most it ever held
    qint64 pssStarted = 0;  // Pss after start-up
    qint64 pssCaptured = 0; // Pss after the copies
    bool endedCleanly = false;
};

// Starts the program on copies of the working folder `fixture` and measures it. The display
// must be a private one. Throws std::runtime_error or StorageError.
SizeFigures MeasureSize(const Commands &commands, const QString &fixture, int items, const CaptureSettings &settings);
