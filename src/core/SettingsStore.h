#pragma once

#include <QObject>

class Dialogs;
class SettingChanges;
class SettingsDocument;
struct DataFolders;

// The settings document as the running program shares it: written to the settings folder, and
// its changes announced, so that the owner of each setting reads it in one place, both when the
// document is loaded and when the settings dialog changes it.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    SettingsStore(SettingsDocument &document, const DataFolders &folders, Dialogs &dialogs, QObject *parent = nullptr);

    SettingsDocument &document() const { return m_document; }
    // Writes the document to folder (default: the settings folder) and tells the user when that
    // fails; the document in memory stays as it is. Returns false on failure.
    bool save(const QString &folder = {}) const;
    // The owners of these settings follow their values now; nothing happens when there are none.
    void announce(const SettingChanges &changes);

signals:
    void changed(const SettingChanges &changes);

private:
    SettingsDocument &m_document;
    const DataFolders &m_folders;
    Dialogs &m_dialogs;
};
