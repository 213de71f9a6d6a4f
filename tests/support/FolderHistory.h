#pragma once

#include "core/DataFolders.h"
#include "core/History.h"
#include "core/Ports.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

// A history saving to a settings folder of its own; tests change the item table through it.
struct FolderHistory
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    Ports ports{dialogs};
    DataFolders folders = DataFolders::forExecutableFolder(tmp.path());
    History history{folders, ports};

    FolderHistory() { QDir().mkpath(folders.settings); }
};
