#pragma once

#include "ContentTypeIcons.h"
#include "DataFolders.h"
#include "History.h"
#include "Ports.h"
#include "SettingsDocument.h"
#include "SettingsStore.h"

// What the logic of every feature works on: the folder paths, the settings document, the
// history, the content-type image list and the services of the operating system. Owned by the
// main window's creator for the life of the process.
class AppContext
{
public:
    explicit AppContext(Dialogs &dialogs);

    DataFolders folders;
    SettingsDocument settings;
    ContentTypeIcons icons;
    Ports ports;
    History history{folders, ports};
    // The settings document shared: saved, and its changes announced to their owners.
    SettingsStore settingsStore{settings, folders, ports.dialogs()};

    // SettingsStore::save.
    bool saveSettings(const QString &folder = {});
};
