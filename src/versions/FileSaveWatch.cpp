#include "FileSaveWatch.h"

#include "files/FileSystem.h"
#include "files/PrivateFiles.h"
#include "files/SideCopies.h"
#include "files/StorageError.h"

#include <QFileInfo>

FileSaveWatch::FileSaveWatch(FileChangePort &port, QObject *parent)
    : QObject(parent),
      cn(port, this),
      m_dueTimer(this)
{
    cn.HardDriveOnly = false;
    cn.OnCreate = [this](TSHChangeNotify &sender, quint32 flags, const QString &path1) {
        cnCreate(sender, flags, path1);
    };
    cn.OnUpdateItem = [this](TSHChangeNotify &sender, quint32 flags, const QString &path1) {
        cnUpdateItem(sender, flags, path1);
    };
    cn.OnRenameItem = [this](TSHChangeNotify &sender, quint32 flags, const QString &path1, const QString &path2) {
        cnRenameItem(sender, flags, path1, path2);
    };
    m_dueTimer.setSingleShot(true);
    connect(&m_dueTimer, &QTimer::timeout, this, &FileSaveWatch::copyDue);
    m_clock.start();
}

void FileSaveWatch::start(const FileVersionFilter &filter, const QString &copiesFolder)
{
    stop();
    m_filter = filter;
    m_copiesFolder = copiesFolder;
    try {
        MakePrivateFolder(copiesFolder);
        // What a run cut short left here was never kept.
        EmptyFolder(copiesFolder, false);
    } catch (const StorageError &) {
        // The copies fail one by one then, and their saves are not kept.
    }
    // A file in a sub-folder of a chosen folder is never kept: the chosen folders are watched
    // alone. The program's own folders and the trash are never watched.
    cn.Folders = filter.selectedFolders;
    cn.ExcludedFolders = {filter.workingFolder, filter.trash};
    try {
        cn.Execute();
    } catch (const ChangeNotifyRefused &) {
        emit refused();
    }
}

void FileSaveWatch::stop()
{
    cn.Stop();
    m_pending.clear();
    m_dueTimer.stop();
}

void FileSaveWatch::setActive(bool on)
{
    m_active = on;
    if (!on) {
        m_pending.clear();
        m_dueTimer.stop();
    }
}

void FileSaveWatch::endSession()
{
    cn.QueryEndSession();
}

void FileSaveWatch::cnCreate(TSHChangeNotify &, quint32, const QString &path1)
{
    noteSave(path1, false);
}

void FileSaveWatch::cnUpdateItem(TSHChangeNotify &, quint32, const QString &path1)
{
    noteSave(path1, true);
}

// The new name is the file saved: an editor's save by rename is a save of the original.
void FileSaveWatch::cnRenameItem(TSHChangeNotify &, quint32, const QString &, const QString &path2)
{
    noteSave(path2, true);
}

void FileSaveWatch::noteSave(const QString &path, bool complete)
{
    if (!m_active || !m_filter.accepts(path))
        return;
    if (const std::optional<qint64> due = m_pending.saved(path, complete, m_clock.elapsed()))
        armFor(*due);
}

void FileSaveWatch::armFor(qint64 due)
{
    const qint64 wait = std::max<qint64>(0, due - m_clock.elapsed());
    if (!m_dueTimer.isActive() || m_dueTimer.remainingTime() > wait)
        m_dueTimer.start(int(wait));
}

void FileSaveWatch::copyDue()
{
    for (const QString &path : m_pending.takeDue(m_clock.elapsed())) {
        const QString copy = copyOf(path);
        if (copy.isEmpty())
            m_pending.kept(path, m_clock.elapsed());
        else
            emit saved(path, copy);
    }
    if (const std::optional<qint64> next = m_pending.nextDue())
        armFor(*next);
}

void FileSaveWatch::kept(const QString &path)
{
    m_pending.kept(path, m_clock.elapsed());
    if (const std::optional<qint64> next = m_pending.nextDue())
        armFor(*next);
}

// A file gone, unreadable or not a plain file (a FIFO would never end) gives no copy.
QString FileSaveWatch::copyOf(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {};
    const QString copy = m_copiesFolder + QString::number(++m_copiesMade);
    try {
        CopyFileReplacing(path, copy);
    } catch (const StorageError &) {
        return {};
    }
    return copy;
}
