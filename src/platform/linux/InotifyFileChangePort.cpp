/*
 * Runs the watcher on its own thread and hands calls over to it. start and stop queue a call there
 * and block until it has run, so the references they capture stay valid. The destructor ends the
 * thread before the members go.
 */
#include "InotifyFileChangePort.h"

#include "InotifyWatcher.h"
#include "MountTable.h"

#include <QFile>

#include <unistd.h>

InotifyFileChangePort::InotifyFileChangePort(QObject *parent)
    : FileChangePort(parent),
      m_watcher(new InotifyWatcher(*this))
{
    m_thread.setObjectName(QStringLiteral("FileWatch"));
    m_watcher->moveToThread(&m_thread);
    // The watcher has no parent, as moveToThread requires, so the end of the thread is what
    // deletes it.
    connect(&m_thread, &QThread::finished, m_watcher, &QObject::deleteLater);
    m_thread.start();
}

InotifyFileChangePort::~InotifyFileChangePort()
{
    m_thread.quit();
    m_thread.wait();
}

bool InotifyFileChangePort::start(const WatchedFolders &folders)
{
    bool started = false;
    QMetaObject::invokeMethod(
        m_watcher, [&] { started = m_watcher->start(folders); }, Qt::BlockingQueuedConnection);
    return started;
}

void InotifyFileChangePort::stop()
{
    QMetaObject::invokeMethod(
        m_watcher, [this] { m_watcher->stop(); }, Qt::BlockingQueuedConnection);
}

QStringList InotifyFileChangePort::fixedDriveRoots()
{
    QStringList roots;
    // "/" stays as it is, "/home" becomes "/home/".
    for (const QByteArray &point : MountTable::current().localDiskMountPoints())
        if (access(point.constData(), R_OK | X_OK) == 0)
            roots << QFile::decodeName(point == "/" ? point : point + '/');
    return roots;
}
