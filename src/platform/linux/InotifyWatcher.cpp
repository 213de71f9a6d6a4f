#include "InotifyWatcher.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kFolderEvents = IN_CREATE | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                  | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
// Set-up walks this many folders at a time, so that changes are read in between.
constexpr int kFoldersPerTurn = 256;
// The two halves of a rename come one after the other; a half alone is a move in or out.
constexpr int kPairWaitMs = 10;

QByteArray withSeparator(QByteArray folder)
{
    if (!folder.endsWith('/'))
        folder.append('/');
    return folder;
}

QByteArray withoutSeparator(const QByteArray &folder)
{
    return folder.size() > 1 && folder.endsWith('/') ? folder.chopped(1) : folder;
}

constexpr qint64 kEveryFile = 0;
constexpr qint64 kNoFile = std::numeric_limits<qint64>::max();

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A folder moved in changes at the move: files inside that changed since were written after it.
qint64 changedAt(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 ? nanoseconds(info.st_ctim) : kNoFile;
}

bool writtenSince(int folder, const char *name, qint64 since)
{
    if (since == kEveryFile || since == kNoFile)
        return since == kEveryFile;
    struct stat info;
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && nanoseconds(info.st_mtim) >= since;
}

} // namespace

InotifyWatcher::InotifyWatcher(FileChangePort &port, QObject *parent)
    : QObject(parent),
      m_port(port),
      m_walkTimer(this),
      m_pairTimer(this)
{
    m_walkTimer.setSingleShot(true);
    m_walkTimer.setInterval(0);
    connect(&m_walkTimer, &QTimer::timeout, this, &InotifyWatcher::walkSome);
    m_pairTimer.setSingleShot(true);
    m_pairTimer.setInterval(kPairWaitMs);
    connect(&m_pairTimer, &QTimer::timeout, this, &InotifyWatcher::flushMovedFrom);
}

InotifyWatcher::~InotifyWatcher()
{
    stop();
}

bool InotifyWatcher::start(const WatchedFolders &folders)
{
    stop();
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InotifyWatcher::readEvents);
    m_recursive = folders.recursive;
    for (const QString &folder : folders.excluded)
        m_excluded.push_back(withSeparator(QFile::encodeName(QDir::cleanPath(folder))));
    m_mounts = MountTable::current();
    m_unwatched = 0;
    m_limitTold = false;
    m_settled = false;
    for (const QString &folder : folders.roots) {
        const QByteArray root = withSeparator(QFile::encodeName(QDir::cleanPath(folder)));
        if (!mayWatch(root) || m_roots.contains(root))
            continue;
        // A root may be a link (a home folder often is); below it links are never followed.
        const Watch watch = watchFolder(root, true);
        if (watch != Watch::Added)
            continue;
        m_roots.push_back(root);
        if (m_recursive)
            m_walks.push_back({root, kNoFile});
    }
    if (m_roots.isEmpty()) {
        stop();
        return false;
    }
    m_walkTimer.start();
    return true;
}

void InotifyWatcher::stop()
{
    m_walkTimer.stop();
    m_pairTimer.stop();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_roots.clear();
    m_excluded.clear();
    m_folderOf.clear();
    m_watchOf.clear();
    m_walks.clear();
    m_movedFrom.reset();
}

void InotifyWatcher::readEvents()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            handle(*event);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (m_movedFrom)
        m_pairTimer.start();
}

void InotifyWatcher::handle(const inotify_event &event)
{
    if (event.mask & IN_IGNORED) {
        forgetWatch(event.wd);
        return;
    }
    // A half of a rename alone is a move out: its watches go before anything else is looked up.
    if (m_movedFrom && !((event.mask & IN_MOVED_TO) && event.cookie == m_movedFrom->cookie))
        flushMovedFrom();
    const auto known = m_folderOf.constFind(event.wd);
    if (known == m_folderOf.cend())
        return; // lost events (queue overflow) or a watch dropped a moment ago
    const QByteArray folder = *known;
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        // Below a root the parent's watch has told already.
        if (m_roots.contains(folder))
            rootGone(folder);
        return;
    }
    const QByteArray path = folder + QByteArray(event.len ? event.name : "");
    const bool isFolder = event.mask & IN_ISDIR;
    if (event.mask & IN_MOVED_FROM)
        m_movedFrom = MovedFrom{event.cookie, path, isFolder};
    else if (event.mask & IN_MOVED_TO)
        handleMovedTo(path, event.cookie, isFolder);
    else if ((event.mask & IN_CREATE) && isFolder)
        folderAppeared(path, kEveryFile);
    else if (event.mask & IN_CREATE)
        report(FileChange::Create, path);
    else if (event.mask & IN_CLOSE_WRITE)
        report(FileChange::UpdateItem, path);
    else if (event.mask & IN_DELETE)
        report(isFolder ? FileChange::RmDir : FileChange::Delete, path);
}

void InotifyWatcher::handleMovedTo(const QByteArray &path, quint32 cookie, bool isFolder)
{
    if (!m_movedFrom || m_movedFrom->cookie != cookie) {
        // Moved in from a place that is not watched.
        if (isFolder)
            folderAppeared(path, changedAt(path));
        else
            report(FileChange::Create, path);
        return;
    }
    m_pairTimer.stop();
    const MovedFrom from = *std::exchange(m_movedFrom, std::nullopt);
    if (isFolder) {
        renameTree(from.path + '/', path + '/');
        report(FileChange::RenameFolder, from.path, path);
    } else {
        report(FileChange::RenameItem, from.path, path);
    }
}

void InotifyWatcher::folderAppeared(const QByteArray &path, qint64 filesSince)
{
    report(FileChange::MkDir, path);
    watchNewTree(path + '/', filesSince);
}

void InotifyWatcher::watchNewTree(const QByteArray &folder, qint64 filesSince)
{
    if (!m_recursive || !mayWatch(folder))
        return;
    const Watch watch = watchFolder(folder, false);
    // Folders past the system's limit are still walked, to count them.
    if (watch == Watch::Added || watch == Watch::Refused) {
        m_walks.push_back({folder, filesSince});
        m_walkTimer.start();
    }
}

void InotifyWatcher::walkSome()
{
    for (int n = 0; n < kFoldersPerTurn && !m_walks.empty(); ++n) {
        const Walk step = std::move(m_walks.front());
        m_walks.pop_front();
        walk(step);
    }
    if (!m_walks.empty()) {
        m_walkTimer.start();
        return;
    }
    if (!m_settled) {
        m_settled = true;
        emit m_port.settled(m_folderOf.size());
    }
    tellLimit();
}

void InotifyWatcher::walk(const Walk &step)
{
    DIR *dir = opendir(step.folder.constData());
    if (!dir)
        return; // gone or not readable
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_LNK;
        }
        const QByteArray path = step.folder + name;
        if (type == DT_DIR) {
            // Written into a new folder before its watch was there: made just now all the same.
            if (step.filesSince == kEveryFile)
                report(FileChange::MkDir, path);
            watchNewTree(path + '/', step.filesSince);
        } else if (type == DT_REG && writtenSince(dirfd(dir), entry->d_name, step.filesSince)) {
            report(FileChange::Create, path);
        }
    }
    closedir(dir);
}

InotifyWatcher::Watch InotifyWatcher::watchFolder(const QByteArray &folder, bool followLink)
{
    const int wd = inotify_add_watch(m_fd, folder.constData(), kFolderEvents | (followLink ? 0 : IN_DONT_FOLLOW));
    if (wd < 0) {
        if (errno != ENOSPC)
            return Watch::Failed;
        ++m_unwatched;
        return Watch::Refused;
    }
    // The same folder seen again under another path (a bind mount): walked once.
    if (m_folderOf.contains(wd))
        return Watch::Known;
    m_folderOf.insert(wd, folder);
    m_watchOf.insert(folder, wd);
    return Watch::Added;
}

void InotifyWatcher::forgetTree(const QByteArray &folder)
{
    QList<int> gone;
    for (auto it = m_folderOf.cbegin(); it != m_folderOf.cend(); ++it)
        if (it.value().startsWith(folder))
            gone.push_back(it.key());
    for (const int wd : std::as_const(gone)) {
        inotify_rm_watch(m_fd, wd);
        forgetWatch(wd);
    }
}

void InotifyWatcher::renameTree(const QByteArray &from, const QByteArray &to)
{
    if (!m_recursive)
        return;
    if (!mayWatch(to)) {
        forgetTree(from);
        return;
    }
    bool renamed = false;
    for (auto it = m_folderOf.begin(); it != m_folderOf.end(); ++it) {
        if (!it.value().startsWith(from))
            continue;
        m_watchOf.remove(it.value());
        it.value() = to + it.value().mid(from.size());
        m_watchOf.insert(it.value(), it.key());
        renamed = true;
    }
    // From a place that was not watched (an excluded tree) into a watched one.
    if (!renamed)
        watchNewTree(to, changedAt(to));
}

void InotifyWatcher::forgetWatch(int wd)
{
    const auto it = m_folderOf.constFind(wd);
    if (it == m_folderOf.cend())
        return;
    if (m_watchOf.value(*it) == wd)
        m_watchOf.remove(*it);
    m_folderOf.erase(it);
}

void InotifyWatcher::rootGone(const QByteArray &root)
{
    // A root moved away keeps its watches with paths that are no longer true: they go too.
    report(FileChange::RmDir, withoutSeparator(root));
    forgetTree(root);
    m_roots.removeAll(root);
}

void InotifyWatcher::flushMovedFrom()
{
    m_pairTimer.stop();
    if (!m_movedFrom)
        return;
    const MovedFrom from = *std::exchange(m_movedFrom, std::nullopt);
    // Moved out of the watched folders (to the trash, say): gone from here.
    report(from.isFolder ? FileChange::RmDir : FileChange::Delete, from.path);
    if (from.isFolder)
        forgetTree(from.path + '/');
}

bool InotifyWatcher::mayWatch(const QByteArray &folder) const
{
    for (const QByteArray &excluded : m_excluded)
        if (folder.startsWith(excluded))
            return false;
    return m_mounts.mayWatchBelow(withoutSeparator(folder));
}

void InotifyWatcher::report(quint32 code, const QByteArray &path1, const QByteArray &path2)
{
    const QString text1 = QFile::decodeName(path1);
    const QString text2 = QFile::decodeName(path2);
    // A name that is not valid in the system's encoding would come back as another file's name.
    if (QFile::encodeName(text1) != path1 || QFile::encodeName(text2) != path2)
        return;
    emit m_port.changed(code, text1, text2);
}

void InotifyWatcher::tellLimit()
{
    if (m_unwatched == 0 || m_limitTold)
        return;
    m_limitTold = true;
    emit m_port.limitReached(m_unwatched, QStringLiteral("fs.inotify.max_user_watches"));
}
