#include "InstanceGuard.h"

#include "files/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kAnswerTimeoutMs = 2000;
const QByteArray kRaise = "raise\n";
const QByteArray kRaised = "ok\n";

// The user's own runtime folder (XDG_RUNTIME_DIR, or one Qt makes private to the user); never
// a shared temporary folder, where anybody could take the name first.
QString socketPath(const QString &folder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return runtime + QStringLiteral("/stowit-") + QString::fromLatin1(hash) + QStringLiteral(".socket");
}

} // namespace

InstanceGuard::InstanceGuard(const QString &workingFolder, QObject *parent)
    : QObject(parent),
      m_folder(QDir::cleanPath(QFileInfo(workingFolder).absoluteFilePath()))
{
}

InstanceGuard::~InstanceGuard()
{
    if (m_server)
        m_server->close(); // removes the socket file
    if (m_lock >= 0)
        ::close(m_lock);
}

InstanceGuard::Outcome InstanceGuard::acquire()
{
    // A folder that cannot be made is reported by the start-up itself, which then ends.
    if (!MakePrivateFolder(m_folder))
        return Outcome::Acquired;
    const QString canonical = QFileInfo(m_folder).canonicalFilePath();
    if (!canonical.isEmpty())
        m_folder = canonical;
    m_socketPath = socketPath(m_folder);
    if (lockFolder()) {
        listen();
        return Outcome::Acquired;
    }
    return askToRaise() ? Outcome::OtherRaised : Outcome::OtherUnreachable;
}

bool InstanceGuard::lockFolder()
{
    // The folder itself is locked: that needs no file in it, so a read-only folder is guarded too.
    m_lock = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lock < 0)
        return true; // unreadable: the start-up reports the folder
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(m_lock);
    m_lock = -1;
    return false;
}

void InstanceGuard::listen()
{
    if (m_socketPath.isEmpty())
        return;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever left a socket under this name no longer holds the folder's lock: it is stale.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        return;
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
}

bool InstanceGuard::askToRaise() const
{
    if (m_socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kAnswerTimeoutMs))
        return false;
    socket.write(kRaise);
    socket.flush();
    while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerTimeoutMs)) {}
    return socket.canReadLine() && socket.readLine() == kRaised;
}
