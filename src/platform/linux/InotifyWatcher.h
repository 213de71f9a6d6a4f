#pragma once

#include "MountTable.h"

#include "platform/FileChangePort.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

class QSocketNotifier;
struct inotify_event;

// The watch of one inotify instance, on the thread it lives in: watches the folders, follows
// new, renamed and deleted ones, pairs the two halves of a rename and reports each change
// through the port's signals. Paths are kept as the file system's bytes; a path that has no
// text form (invalid UTF-8) cannot be named to the rest of the program and is not reported.
class InotifyWatcher : public QObject
{
    Q_OBJECT
public:
    explicit InotifyWatcher(FileChangePort &port, QObject *parent = nullptr);
    ~InotifyWatcher() override;

    bool start(const WatchedFolders &folders);
    void stop();

private:
    struct Walk
    {
        QByteArray folder; // with a separator at its end
        // Files written since this moment (ns since the epoch) count as created: they came
        // before the folder's watch. Every file of a folder just made, none at the start.
        qint64 filesSince;
    };
    struct MovedFrom
    {
        quint32 cookie;
        QByteArray path;
        bool isFolder;
    };

    void readEvents();
    void handle(const inotify_event &event);
    void handleMovedTo(const QByteArray &path, quint32 cookie, bool isFolder);
    void folderAppeared(const QByteArray &path, qint64 filesSince);
    void walkSome();
    void walk(const Walk &step);
    enum class Watch { Added, Known, Refused, Failed };
    Watch watchFolder(const QByteArray &folder, bool followLink);
    void forgetTree(const QByteArray &folder);
    void renameTree(const QByteArray &from, const QByteArray &to);
    void forgetWatch(int wd);
    void flushMovedFrom();
    bool mayWatch(const QByteArray &folder) const;
    void report(quint32 code, const QByteArray &path1, const QByteArray &path2 = {});
    void tellLimit();
    void rootGone(const QByteArray &root);
    void watchNewTree(const QByteArray &folder, qint64 filesSince);

    FileChangePort &m_port;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_recursive = true;
    QList<QByteArray> m_roots;
    QList<QByteArray> m_excluded;
    MountTable m_mounts;
    QHash<int, QByteArray> m_folderOf; // watch descriptor → folder, separator at its end
    QHash<QByteArray, int> m_watchOf;
    std::deque<Walk> m_walks;
    QTimer m_walkTimer;
    bool m_settled = false;
    std::optional<MovedFrom> m_movedFrom;
    QTimer m_pairTimer;
    qint64 m_unwatched = 0;
    bool m_limitTold = false;
};
