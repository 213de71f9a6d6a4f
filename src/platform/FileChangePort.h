#pragma once

#include <QObject>
#include <QStringList>

// What changed, by the numbers the shell gives its change notifications.
namespace FileChange {
inline constexpr quint32 RenameItem = 0x00000001;
inline constexpr quint32 Create = 0x00000002;
inline constexpr quint32 Delete = 0x00000004;
inline constexpr quint32 MkDir = 0x00000008;
inline constexpr quint32 RmDir = 0x00000010;
inline constexpr quint32 UpdateItem = 0x00002000;
inline constexpr quint32 RenameFolder = 0x00020000;
} // namespace FileChange

// The folders a watch covers; every path ends with a separator.
struct WatchedFolders
{
    QStringList roots;
    // Whole trees, folders made later included; false: the roots alone.
    bool recursive = true;
    // Trees never watched, also inside a root.
    QStringList excluded;
};

// Notifications of files and folders created, saved (closed after writing), renamed and deleted
// in watched folders. A folder path in a notification has no separator at its end.
class FileChangePort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts a new watch in place of any other. False when the system refuses or no root can be
    // watched. The folders under the roots are watched in the background (settled tells when).
    virtual bool start(const WatchedFolders &folders) = 0;
    virtual void stop() = 0;
    // The mount points of the local disks' file systems that the user can read: no pseudo or
    // memory file systems, no network shares, no removable media.
    virtual QStringList fixedDriveRoots() = 0;

signals:
    // path2 is set for renames only (old path, new path). Sent from the port's own thread.
    void changed(quint32 code, const QString &path1, const QString &path2);
    // Every folder under the roots is watched now, or as many as the system allows.
    void settled(qint64 watchedFolders);
    // The system's limit on watched folders is reached: so many folders are not watched, until
    // the user raises the limit through the system setting named. Sent once a watch.
    void limitReached(qint64 unwatchedFolders, const QString &limitSetting);
};
