#include "InstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int kAnswerTimeoutMs = 2000;
const QByteArray kRaise = "raise\n";
const QByteArray kRaised = "ok\n";

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

InstanceGuard::InstanceGuard(const QString &workingFolder, QObject *parent)
    : QObject(parent)
{
    const QString canonical = QFileInfo(workingFolder).absoluteFilePath();
    m_key = QStringLiteral("stowit-")
            + QString::fromLatin1(QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

InstanceGuard::~InstanceGuard()
{
    if (m_server)
        m_server->close();
}

InstanceGuard::Outcome InstanceGuard::acquire()
{
    m_lock = std::make_unique<QLockFile>(runtimeFolder() + u'/' + m_key + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
    if (m_lock->tryLock(0)) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(m_key); // left behind by a crashed instance
        m_server->listen(m_key);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *peer = m_server->nextPendingConnection()) {
                connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                    if (!peer->canReadLine())
                        return;
                    if (peer->readLine() == kRaise) {
                        peer->write(kRaised);
                        peer->flush();
                        emit raiseRequested();
                    }
                    peer->disconnectFromServer();
                });
            }
        });
        return Outcome::Acquired;
    }
    m_lock.reset();

    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (socket.waitForConnected(kAnswerTimeoutMs)) {
        socket.write(kRaise);
        socket.flush();
        while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerTimeoutMs)) {
        }
        if (socket.canReadLine() && socket.readLine() == kRaised)
            return Outcome::OtherRaised;
    }
    return Outcome::OtherUnreachable;
}
