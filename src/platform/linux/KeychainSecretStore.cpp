/*
 * Turns QtKeychain's asynchronous jobs into calls that return a result. Each operation sets up a
 * job on the stack, runs it to its end in a local event loop and reduces its error to one of three
 * statuses. Only the service name is kept between calls.
 */
#include "KeychainSecretStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

// A key no one writes: asking for it tells whether the service answers.
const QString kProbeKey = QStringLiteral("availability probe");

SecretStore::Status statusOf(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoError: return SecretStore::Status::Done;
    case QKeychain::EntryNotFound: return SecretStore::Status::NotFound;
    default: return SecretStore::Status::Unavailable;
    }
}

// Never the plain-text fallback of QtKeychain: without a service the caller decides.
void runToEnd(QKeychain::Job &job)
{
    // The job is a local of the caller, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Input events stay queued until the loop ends, while timers and other events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString &service)
    : m_service(service)
{
}

bool KeychainSecretStore::isAvailable()
{
    // NotFound is a proper answer from the service and counts as available.
    return read(kProbeKey).status != Status::Unavailable;
}

SecretStore::Reading KeychainSecretStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    runToEnd(job);
    return {statusOf(job), job.textData()};
}

SecretStore::Status KeychainSecretStore::write(const QString &key, const QString &value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    runToEnd(job);
    return statusOf(job);
}

SecretStore::Status KeychainSecretStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runToEnd(job);
    return statusOf(job);
}
