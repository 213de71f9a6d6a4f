#pragma once

#include <QObject>

class QLocalServer;

// Keeps a working folder to one running instance. The first instance holds an advisory lock on
// the folder itself, which the kernel lets go when the process ends in any way; it also listens
// on a socket in the user's runtime folder, through which a second start asks it to come to
// the front.
class InstanceGuard : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Acquired, OtherRaised, OtherUnreachable };

    explicit InstanceGuard(const QString &workingFolder, QObject *parent = nullptr);
    ~InstanceGuard() override;

    Outcome acquire();

signals:
    // Another start of the program asked this instance to show itself.
    void raiseRequested();

private:
    bool lockFolder();
    void listen();
    bool askToRaise() const;

    QString m_folder;
    QString m_socketPath; // empty when the user has no runtime folder
    int m_lock = -1;
    QLocalServer *m_server = nullptr;
};
