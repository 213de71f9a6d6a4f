#pragma once

#include "platform/SecretStore.h"

// The freedesktop secret service (GNOME keyring, KWallet) through QtKeychain. Each call waits
// for the service's answer; the user-interface thread keeps running meanwhile.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(const QString &service = QStringLiteral("Stow.it"));

    bool isAvailable() override;
    Reading read(const QString &key) override;
    Status write(const QString &key, const QString &value) override;
    Status remove(const QString &key) override;

private:
    QString m_service;
};
