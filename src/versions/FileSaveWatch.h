#pragma once

#include "FileVersionFilter.h"
#include "PendingSaves.h"
#include "TSHChangeNotify.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class FileChangePort;

// The part of keeping file versions that runs off the window's thread: the notifier `cn`, the
// filter on paths, and a private copy of each saved file, taken once its save is over. The
// window gets the file's path with that copy (saved) and says when it is done with it (kept).
class FileSaveWatch : public QObject
{
    Q_OBJECT
public:
    explicit FileSaveWatch(FileChangePort &port, QObject *parent = nullptr);

    // Watches anew the folders that can hold files the filter accepts; the copies go into
    // copiesFolder, emptied first. Says refused when the system refuses the watch.
    void start(const FileVersionFilter &filter, const QString &copiesFolder);
    void stop();
    // The capture switch: while off, saves are not even copied.
    void setActive(bool on);
    void kept(const QString &path);
    // The session ends: the watch stops.
    void endSession();

signals:
    void saved(const QString &path, const QString &copy);
    void refused();

private:
    void cnCreate(TSHChangeNotify &sender, quint32 flags, const QString &path1);
    void cnUpdateItem(TSHChangeNotify &sender, quint32 flags, const QString &path1);
    void cnRenameItem(TSHChangeNotify &sender, quint32 flags, const QString &path1, const QString &path2);
    void noteSave(const QString &path, bool complete);
    void copyDue();
    void armFor(qint64 due);
    QString copyOf(const QString &path);

    TSHChangeNotify cn;
    PendingSaves m_pending;
    QTimer m_dueTimer;
    QElapsedTimer m_clock;
    FileVersionFilter m_filter;
    QString m_copiesFolder;
    quint64 m_copiesMade = 0;
    bool m_active = true;
};
