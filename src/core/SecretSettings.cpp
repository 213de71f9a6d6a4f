/*
 * Reads and writes a secret that lies either in the secret store, with its reference in the
 * document, or in the document as plain text. Reading tries the reference first, so writing has to
 * clear whichever of the two keys no longer applies.
 */
#include "SecretSettings.h"

#include "platform/SecretStore.h"

#include <QUuid>

QString ReadSecret(const SettingsDocument &document, const SecretSetting &setting, SecretStore &store)
{
    const QString reference = setting.reference.read(document);
    if (!reference.isEmpty()) {
        const SecretStore::Reading reading = store.read(reference);
        // Any other status falls through to the plain value instead of being reported.
        if (reading.status == SecretStore::Status::Done)
            return reading.value;
    }
    return setting.plain.read(document);
}

SecretKept WriteSecret(SettingsDocument &document, const SecretSetting &setting, const QString &value,
                       SecretStore &store)
{
    QString reference = setting.reference.read(document);
    if (store.isAvailable()) {
        if (value.isEmpty()) {
            if (!reference.isEmpty())
                store.remove(reference);
            setting.plain.write(document, {});
            document.eraseKey(setting.reference.sectionName(), setting.reference.keyName());
            return SecretKept::InSecretService;
        }
        // Each document gets keys of its own: two working folders never share a secret.
        if (reference.isEmpty())
            reference = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The document changes only once the store has accepted the value. An existing reference
        // is used again, so the new value goes under the same key.
        if (store.write(reference, value) == SecretStore::Status::Done) {
            setting.reference.write(document, reference);
            document.eraseKey(setting.plain.sectionName(), setting.plain.keyName());
            return SecretKept::InSecretService;
        }
    }
    setting.plain.write(document, value);
    // A reference left here would make ReadSecret prefer the store's older value to the one just
    // written.
    document.eraseKey(setting.reference.sectionName(), setting.reference.keyName());
    return SecretKept::InDocument;
}
