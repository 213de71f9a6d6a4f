#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <stdexcept>

class FileChangePort;
class TSHChangeNotify;

enum TTextCase { tcAsIs, tcUppercase, tcLowercase };

using TOneParmEvent = std::function<void(TSHChangeNotify &sender, quint32 flags, const QString &path1)>;
using TTwoParmEvent =
    std::function<void(TSHChangeNotify &sender, quint32 flags, const QString &path1, const QString &path2)>;
using TEndSessionQueryEvent = std::function<void(TSHChangeNotify &sender, bool &canEndSession)>;

// Execute could not register: the system refused the watch.
class ChangeNotifyRefused : public std::runtime_error
{
public:
    ChangeNotifyRefused()
        : std::runtime_error("Could not register SHChangeNotify")
    {
    }
};

// Notifications of changed files and folders, each passed to the event assigned to its kind with
// the path or paths concerned. Lives on one thread; its events run there, one at a time.
class TSHChangeNotify : public QObject
{
    Q_OBJECT
public:
    explicit TSHChangeNotify(FileChangePort &port, QObject *parent = nullptr);
    ~TSHChangeNotify() override;

    TTextCase TextCase = tcAsIs;
    // Every local disk (true) or the user's home folder (false), whole trees.
    bool HardDriveOnly = true;
    // When set, these folders alone are watched, not their trees, in place of the above.
    QStringList Folders;
    // Trees never watched.
    QStringList ExcludedFolders;

    TTwoParmEvent OnRenameItem;
    TOneParmEvent OnCreate;
    TOneParmEvent OnDelete;
    TOneParmEvent OnMkDir;
    TOneParmEvent OnRmDir;
    TOneParmEvent OnUpdateItem;
    TTwoParmEvent OnRenameFolder;
    TEndSessionQueryEvent OnEndSessionQuery;

    // Watches anew for the assigned events; with none assigned nothing is watched. Throws
    // ChangeNotifyRefused when the system refuses.
    void Execute();
    void Stop();
    // The session is about to end: true when it may; the watch then stops.
    bool QueryEndSession();
    int notifyCount() const { return NotifyCount; }

private:
    struct Notification
    {
        quint32 code;
        QString path1;
        QString path2;
    };

    void notify(quint32 code, const QString &path1, const QString &path2);
    bool isAssigned(quint32 code) const;
    quint32 eventMask() const;
    void passHeldRepeat();
    void call(const Notification &notification);
    QString inTextCase(const QString &path) const;

    FileChangePort &m_port;
    int NotifyCount = 0;
    quint32 PrevMsg = 0;
    QString prevpath1;
    QString prevpath2;
    // Repeats of the last notification that come close after it are held and passed on once,
    // a moment later: a burst of them is one call, and the last save of a file is never lost.
    std::optional<Notification> m_heldRepeat;
    QTimer m_repeatTimer;
    QElapsedTimer m_sinceLastCall;
};
