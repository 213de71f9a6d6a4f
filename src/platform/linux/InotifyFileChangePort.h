#pragma once

#include "platform/FileChangePort.h"

#include <QThread>

class InotifyWatcher;

// File changes from the kernel's inotify, watched on a thread of its own ("FileWatch"): setting
// up the watches of a large tree and reading a burst of changes never hold up the caller.
class InotifyFileChangePort : public FileChangePort
{
    Q_OBJECT
public:
    explicit InotifyFileChangePort(QObject *parent = nullptr);
    ~InotifyFileChangePort() override;

    // Returns once the roots themselves are watched; never call it from the port's thread.
    bool start(const WatchedFolders &folders) override;
    void stop() override;
    QStringList fixedDriveRoots() override;

private:
    QThread m_thread;
    InotifyWatcher *m_watcher;
};
