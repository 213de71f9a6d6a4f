/*
 * Turns the port's notifications into calls of the handlers assigned to their kinds. Execute()
 * works out the folders from the public fields and starts the port; notify() then drops what
 * nobody asked for and holds close repeats, and call() runs the handler. NotifyCount, the number
 * of watched roots, also serves as the running flag: while it is zero, notifications are ignored.
 * At least one handler must be assigned before Execute(), or nothing is started.
 */
#include "TSHChangeNotify.h"

#include "files/FileNameCase.h"
#include "platform/FileChangePort.h"

#include <QDir>

namespace {

// How long repeats of one notification are held before the last one is passed on.
constexpr qint64 kRepeatHoldMs = 50;

} // namespace

TSHChangeNotify::TSHChangeNotify(FileChangePort &port, QObject *parent)
    : QObject(parent),
      m_port(port),
      m_repeatTimer(this)
{
    m_repeatTimer.setSingleShot(true);
    connect(&m_repeatTimer, &QTimer::timeout, this, &TSHChangeNotify::passHeldRepeat);
    connect(&m_port, &FileChangePort::changed, this, &TSHChangeNotify::notify);
}

TSHChangeNotify::~TSHChangeNotify()
{
    Stop();
}

void TSHChangeNotify::Execute()
{
    Stop();
    NotifyCount = 0;
    if (eventMask() == 0)
        return;
    WatchedFolders folders;
    folders.excluded = ExcludedFolders;
    if (!Folders.isEmpty()) {
        folders.roots = Folders;
        folders.recursive = false;
    } else if (HardDriveOnly) {
        folders.roots = m_port.fixedDriveRoots();
    } else {
        folders.roots = {QDir::homePath() + u'/'};
    }
    if (!m_port.start(folders)) {
        Stop();
        throw ChangeNotifyRefused();
    }
    // Set only once the port has started, so the Stop() after a refusal finds zero and does not
    // stop the port.
    NotifyCount = int(folders.roots.size());
}

void TSHChangeNotify::Stop()
{
    // A held repeat is dropped here, not passed on, so the timer cannot call a handler after the
    // watch has ended.
    m_repeatTimer.stop();
    m_heldRepeat.reset();
    if (NotifyCount > 0)
        m_port.stop();
    NotifyCount = 0;
}

bool TSHChangeNotify::QueryEndSession()
{
    // Without a handler the session may end; a handler refuses by setting the flag to false, and
    // the watch then goes on.
    bool canEndSession = true;
    if (OnEndSessionQuery)
        OnEndSessionQuery(*this, canEndSession);
    if (canEndSession)
        Stop();
    return canEndSession;
}

void TSHChangeNotify::notify(quint32 code, const QString &path1, const QString &path2)
{
    // Changes still on their way when the watch stopped.
    if (NotifyCount == 0 || !isAssigned(code))
        return;
    // Only the notification just before is compared, so in a sequence A, B, A the second A is not
    // a repeat.
    const bool repeat = code == PrevMsg && path1.compare(prevpath1, FileNameCase()) == 0
                        && path2.compare(prevpath2, FileNameCase()) == 0;
    PrevMsg = code;
    prevpath1 = path1;
    prevpath2 = path2;
    // A repeat long after the last call is a change of its own.
    const qint64 sinceLastCall = m_sinceLastCall.isValid() ? m_sinceLastCall.elapsed() : kRepeatHoldMs;
    // With a call at 0 and repeats at 10 and 30, the first repeat is held and the timer set to 40
    // ms, the second is absorbed, and one more call follows at about 50.
    if (repeat && (m_heldRepeat || sinceLastCall < kRepeatHoldMs)) {
        if (!m_heldRepeat) {
            m_heldRepeat = Notification{code, path1, path2};
            m_repeatTimer.start(int(kRepeatHoldMs - sinceLastCall));
        }
        return;
    }
    // A different notification sends the held one out first, so handlers see changes in the order
    // they happened.
    passHeldRepeat();
    call({code, path1, path2});
}

void TSHChangeNotify::passHeldRepeat()
{
    m_repeatTimer.stop();
    // The held value is emptied before the handler runs, so a handler that leads back here cannot
    // have it passed on twice.
    if (const std::optional<Notification> held = std::exchange(m_heldRepeat, std::nullopt))
        call(*held);
}

void TSHChangeNotify::call(const Notification &notification)
{
    m_sinceLastCall.start();
    const QString path1 = inTextCase(notification.path1);
    const QString path2 = inTextCase(notification.path2);
    switch (notification.code) {
    case FileChange::RenameItem: OnRenameItem(*this, notification.code, path1, path2); break;
    case FileChange::RenameFolder: OnRenameFolder(*this, notification.code, path1, path2); break;
    case FileChange::Create: OnCreate(*this, notification.code, path1); break;
    case FileChange::Delete: OnDelete(*this, notification.code, path1); break;
    case FileChange::MkDir: OnMkDir(*this, notification.code, path1); break;
    case FileChange::RmDir: OnRmDir(*this, notification.code, path1); break;
    case FileChange::UpdateItem: OnUpdateItem(*this, notification.code, path1); break;
    }
}

bool TSHChangeNotify::isAssigned(quint32 code) const
{
    // A code passes only with a single bit set: 4 & 3 is 0, but 6 & 5 is 4, so a combination is
    // refused. Zero already fails the mask test.
    return (eventMask() & code) != 0 && (code & (code - 1)) == 0;
}

quint32 TSHChangeNotify::eventMask() const
{
    const std::pair<bool, quint32> events[] = {{bool(OnRenameItem), FileChange::RenameItem},
                                               {bool(OnCreate), FileChange::Create},
                                               {bool(OnDelete), FileChange::Delete},
                                               {bool(OnMkDir), FileChange::MkDir},
                                               {bool(OnRmDir), FileChange::RmDir},
                                               {bool(OnUpdateItem), FileChange::UpdateItem},
                                               {bool(OnRenameFolder), FileChange::RenameFolder}};
    quint32 mask = 0;
    for (const auto &[assigned, code] : events)
        if (assigned)
            mask |= code;
    return mask;
}

QString TSHChangeNotify::inTextCase(const QString &path) const
{
    switch (TextCase) {
    case tcUppercase: return path.toUpper();
    case tcLowercase: return path.toLower();
    case tcAsIs: break;
    }
    return path;
}
