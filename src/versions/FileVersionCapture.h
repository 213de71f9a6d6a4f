#pragma once

#include <QObject>
#include <QThread>
#include <QTimer>

#include <deque>

class AppContext;
class FileChangePort;
class FileSaveWatch;
class SettingChanges;

// Keeps the files the user saves in the watched folders, with their older copies as versions.
// The watch and the copying of each saved file run on a thread of their own ("FileVersions");
// the window's thread only keeps the copies, a slice of them at a time, one save of the history
// for each slice, so that a burst of saves never holds the window up.
class FileVersionCapture : public QObject
{
    Q_OBJECT
public:
    FileVersionCapture(AppContext &context, FileChangePort &port, QObject *parent = nullptr);
    ~FileVersionCapture() override;

    // The watch runs while ShellAsSource is set and starts anew when what it watches changes.
    void followSettings(const SettingChanges &changes);
    // The watch starts anew from the settings of now; "Could not register SHChangeNotify" when
    // the system refuses it.
    void startWatching();
    void stopWatching();
    // The capture switch; off, nothing is kept although the watch goes on.
    void setActive(bool on);
    // The desktop session ends.
    void endSession();

    // The tests of a saved file, in order, then it is kept (from savedCopy, the file as it was
    // copied when saved, when given) and marked used. True when it was kept.
    bool CaptureFileVersion(const QString &path, const QString &savedCopy = {});

signals:
    // The grid shows the item just kept.
    void focusRequested();

private:
    struct Saved
    {
        QString path;
        QString copy;
    };

    void fileSaved(const QString &path, const QString &copy);
    void keepWaiting();
    bool keep(const Saved &saved);
    void playSoundFile();
    void tellRefused();
    void tellLimit(qint64 unwatchedFolders, const QString &limitSetting);

    AppContext &m_context;
    QThread m_thread;
    FileSaveWatch *m_watch;
    bool m_active = true;
    std::deque<Saved> m_waiting;
    QTimer m_keepTimer;
    bool m_keeping = false;
    bool m_limitTold = false;
};
