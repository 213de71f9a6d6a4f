#pragma once

#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;

// Keeps a working folder to one running instance. The first instance holds a lock named after
// the folder and listens on a local socket; a second start asks it to come to the front.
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
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
