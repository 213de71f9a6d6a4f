#pragma once

#include "ContentTypeIcons.h"
#include "DataFolders.h"
#include "History.h"
#include "Ports.h"
#include "SettingsDocument.h"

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

    // Writes the settings document to folder (default: the settings folder) and tells the user
    // when that fails; the document in memory stays as it is. Returns false on failure.
    bool saveSettings(const QString &folder = {});
};
