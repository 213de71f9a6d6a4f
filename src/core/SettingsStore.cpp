/*
 * Saves the settings document in scrambled form and passes change sets on as a signal; neither
 * step triggers the other, so a caller needing both makes both calls. The document, folders and
 * dialogs are held by reference and must outlive the store.
 */
#include "SettingsStore.h"

#include "SettingChanges.h"

#include "core/DataFolders.h"
#include "core/ScrambledFile.h"
#include "core/SettingsDocument.h"
#include "core/Texts.h"
#include "core/items/FileNames.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"

SettingsStore::SettingsStore(SettingsDocument &document, const DataFolders &folders, Dialogs &dialogs, QObject *parent)
    : QObject(parent),
      m_document(document),
      m_folders(folders),
      m_dialogs(dialogs)
{
}

bool SettingsStore::save(const QString &folder) const
{
    const QString target = folder.isEmpty() ? m_folders.settings : folder;
    try {
        // The folder and file name are joined as they are, with no separator added between them.
        SaveScrambledText(m_document.lines(), target + FileNames::SettingsFile);
        return true;
    } catch (const StorageError &error) {
        m_dialogs.showError(TranslateText(QStringLiteral("Failed. Try running Stow.it \"as administrator\"")
                                          + QStringLiteral("\r\n") + error.message()));
        return false;
    }
}

void SettingsStore::announce(const SettingChanges &changes)
{
    if (!changes.isEmpty())
        emit changed(changes);
}
