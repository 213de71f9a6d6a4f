#include "CaptureRounds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <time.h>

namespace {

// What tells one state of the file from the next: it grows, is rewritten or is replaced.
struct FileStamp
{
    off_t size = -1;
    timespec modified{};
    ino_t inode = 0;

    bool operator==(const FileStamp &other) const
    {
        return size == other.size && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec && inode == other.inode;
    }
};

FileStamp stampOf(const QByteArray &path)
{
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) != 0)
        return {};
    return {info.st_size, info.st_mtim, info.st_ino};
}

// Returns once xclip has returned: it forks a child that serves the text and the parent ends.
void setClipboard(const QString &text)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    if (!xclip.waitForFinished() || xclip.exitCode() != 0)
        throw std::runtime_error("xclip failed: " + xclip.errorString().toStdString());
}

void setModifiedAMinuteAgo(const QByteArray &path)
{
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= 60;
    times[0].tv_nsec = UTIME_OMIT;
    if (::utimensat(AT_FDCWD, path.constData(), times, 0) != 0)
        throw std::runtime_error("cannot touch " + path.toStdString());
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Polls about every millisecond until `changed(now)` holds for the file's stamp, which `stamp`
// then follows: the time of the change on `clock`, or -1 once `clock` passes `untilMs`.
template<typename Changed>
double waitFor(const QByteArray &path, FileStamp &stamp, const QElapsedTimer &clock, double untilMs, Changed changed)
{
    for (;;) {
        const FileStamp now = stampOf(path);
        if (changed(now)) {
            stamp = now;
            return msSince(clock);
        }
        if (msSince(clock) >= untilMs)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The copy is on disk once the file holds more than before it: a capture adds a record. A
// rewrite put in place meanwhile changes the file without holding the copy (these histories
// hold no superseded records, so it is a new file of the same size): it must neither count as
// the capture nor end the round before the copy is read.
double waitForGrowth(const QByteArray &path, FileStamp &stamp, const QElapsedTimer &clock, double untilMs)
{
    const off_t before = stamp.size;
    return waitFor(path, stamp, clock, untilMs, [before](const FileStamp &now) { return now.size > before; });
}

double waitForChange(const QByteArray &path, FileStamp &stamp, const QElapsedTimer &clock, double untilMs)
{
    const FileStamp before = stamp;
    return waitFor(path, stamp, clock, untilMs, [&before](const FileStamp &now) { return now != before; });
}

} // namespace

CaptureRounds RunCaptureRounds(const QString &itemTableFile, const QString &prefix, int rounds, int quietMs,
                               int timeoutMs, bool touchFirst)
{
    const QByteArray path = QFile::encodeName(itemTableFile);
    CaptureRounds result;
    result.prefix = prefix;
    for (int round = 1; round <= rounds; ++round) {
        const QString text = QStringLiteral("%1, round %2").arg(prefix).arg(round);
        result.texts << text;
        if (touchFirst)
            setModifiedAMinuteAgo(path);
        FileStamp stamp = stampOf(path);
        setClipboard(text);
        QElapsedTimer clock;
        clock.start();
        const double first = waitForGrowth(path, stamp, clock, timeoutMs);
        if (first < 0)
            continue;
        double last = first;
        int changes = 1;
        for (double next; (next = waitForChange(path, stamp, clock, last + quietMs)) >= 0; ++changes)
            last = next;
        result.firstChangeMs.push_back(first);
        result.lastChangeMs.push_back(last);
        result.changes.push_back(changes);
    }
    return result;
}
