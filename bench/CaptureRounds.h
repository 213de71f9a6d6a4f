#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Copies from another process, timed until the program under measure has written the copy to
// its item table file.
struct CaptureRounds
{
    QString prefix;    // every text copied starts with it
    QStringList texts; // the texts copied, one a round
    // From the moment xclip returns, ms until the file first holds more than before the copy and
    // until its last change (size, time or inode) before it stays still for a while; rounds
    // whose copy never reached the file are left out.
    std::vector<double> firstChangeMs;
    std::vector<double> lastChangeMs;
    std::vector<double> changes; // changes of the file seen in each round
};

// `rounds` times: a unique text into the CLIPBOARD with xclip, then the item table file is
// watched with stat about every millisecond. `quietMs` without a change ends a round, and so
// does `timeoutMs` without the copy: only then comes the next one, which replaces a copy the
// program has not read yet. With
// touchFirst, the file's modification time is set back a minute before each copy, as a backup or
// sync tool may do: the program then finds its file changed by someone else.
CaptureRounds RunCaptureRounds(const QString &itemTableFile, const QString &prefix, int rounds, int quietMs,
                               int timeoutMs, bool touchFirst = false);
