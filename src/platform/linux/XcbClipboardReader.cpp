#include "XcbClipboardReader.h"

#include "ClipboardTargets.h"
#include "ProcessList.h"
#include "XcbSelectionClient.h"

#include <QDeadlineTimer>
#include <QHash>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Long enough for a busy program to answer, short enough that the next change is not late.
constexpr int kFirstTimeoutMs = 1000;
constexpr int kLongestTimeoutMs = 16000;
// Time for the compositor's bridge to read 16 MiB ahead of us from the Wayland program; it reads
// 20 MiB in well under this on a loaded machine.
constexpr int kBridgeReadAheadMs = 300;

// KWin's Xwayland bridge sends a chunk it has not filled yet when asked for it early, with the
// rest of its buffer as content: it must be let read ahead.
bool MustReadAhead(const QString &ownerName)
{
    return ownerName == QLatin1String("kwin_wayland");
}

using Outcome = XcbSelectionClient::Outcome;

} // namespace

XcbClipboardReader::XcbClipboardReader(QObject *parent)
    : QObject(parent)
{
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

XcbClipboardReader::~XcbClipboardReader()
{
    for (const int fd : m_wake)
        if (fd >= 0)
            close(fd);
}

void XcbClipboardReader::stop()
{
    if (m_wake[1] >= 0) [[maybe_unused]]
        const auto written = write(m_wake[1], "x", 1);
}

void XcbClipboardReader::run()
{
    char drained[16];
    while (read(m_wake[0], drained, sizeof drained) > 0) {}
    XcbSelectionClient client(m_wake[0]);
    if (!client.isOpen()) {
        qWarning("The clipboard cannot be watched: no X server with the XFixes extension.");
        return;
    }
    quint64 read = 0; // changes counted when the last reading began
    int timeoutMs = kFirstTimeoutMs;
    quint64 stalledAt = 0; // the change whose owner did not answer; 0: none
    QDeadlineTimer retry = QDeadlineTimer::Forever;
    while (!client.stopping()) {
        const bool unread = client.changes() != read;
        const bool newChange = unread && client.changes() != stalledAt;
        const bool answersAgain = client.takeLateAnswer() || retry.hasExpired();
        if (unread && (stalledAt == 0 || newChange || answersAgain)) {
            if (newChange)
                timeoutMs = kFirstTimeoutMs;
            const quint64 reading = client.changes();
            switch (readLatest(client, timeoutMs)) {
            case Result::Read:
                read = reading;
                stalledAt = 0;
                retry = QDeadlineTimer::Forever;
                break;
            case Result::TimedOut:
                stalledAt = reading;
                retry = QDeadlineTimer(2 * timeoutMs);
                timeoutMs = qMin(2 * timeoutMs, kLongestTimeoutMs);
                break;
            case Result::Superseded:
            case Result::Stopped: break;
            }
            continue;
        }
        client.waitForEvents(retry);
    }
}

XcbClipboardReader::Result XcbClipboardReader::readLatest(XcbSelectionClient &client, int timeoutMs)
{
    const XcbSelectionClient::OwnerChange change = client.latestChange();
    ClipboardSnapshot snapshot;
    snapshot.ownerProcessId = change.processId;
    snapshot.ownerName = ProcessExecutableName(change.processId);
    client.setReadAheadPause(MustReadAhead(snapshot.ownerName) ? kBridgeReadAheadMs : 0);
    if (change.owner == XCB_NONE) {
        // The owner went away with its content: a clipboard without a known format.
        emit changed(snapshot);
        return Result::Read;
    }
    auto failed = [](Outcome outcome) {
        switch (outcome) {
        case Outcome::TimedOut: return Result::TimedOut;
        case Outcome::OwnerChanged: return Result::Superseded;
        default: return Result::Stopped;
        }
    };

    const XcbSelectionClient::Fetch targets = client.fetch("TARGETS", change, timeoutMs);
    if (targets.outcome != Outcome::Done && targets.outcome != Outcome::Refused)
        return failed(targets.outcome);
    const QList<QByteArray> offered = client.atomNames(targets.bytes);
    if (offered.contains(ClipboardTargets::kPasswordHint)) {
        const XcbSelectionClient::Fetch hint = client.fetch(ClipboardTargets::kPasswordHint, change, timeoutMs);
        if (hint.outcome != Outcome::Done && hint.outcome != Outcome::Refused)
            return failed(hint.outcome);
        if (ClipboardTargets::IsSecret(hint.bytes)) {
            snapshot.secret = true;
            emit changed(snapshot);
            return Result::Read;
        }
    }
    QHash<QByteArray, QByteArray> read;
    // The text is made ready here, as it arrives: a large copy would hold up the window.
    ClipboardTargets::TextReceiver text(offered);
    const XcbSelectionClient::Receive receiveText = [&text](QByteArrayView piece) { text.add(piece); };
    for (const QByteArray &target : ClipboardTargets::Wanted(offered)) {
        const bool isText = target == text.target();
        XcbSelectionClient::Fetch fetch =
            client.fetch(target, change, timeoutMs, isText ? receiveText : XcbSelectionClient::Receive());
        if (fetch.outcome == Outcome::Done && !isText)
            read.insert(target, std::move(fetch.bytes));
        else if (fetch.outcome != Outcome::Done && fetch.outcome != Outcome::Refused)
            return failed(fetch.outcome);
    }
    ClipboardSnapshot content = ClipboardTargets::SnapshotOf(offered, read, text.take());
    content.ownerProcessId = snapshot.ownerProcessId;
    content.ownerName = snapshot.ownerName;
    emit changed(content);
    return Result::Read;
}
