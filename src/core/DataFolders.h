#pragma once

#include "core/items/FileNames.h"

#include <QString>

// The five process-wide folder paths; each ends in a separator.
struct DataFolders
{
    QString executable; // E: the folder of the running executable
    QString working;    // W: E + "data/", or the folder the bootstrap settings name
    QString settings;   // S: W + "kvScrapbookSettings/"
    QString temp;       // S + "Temp/"
    QString versions;   // S + "Versions/"

    static DataFolders forExecutableFolder(const QString &executableFolder);
    // Moves the last four paths to another working folder.
    void switchWorkingFolder(const QString &workingFolder);

    QString localDataFolder() const { return executable + FileNames::LocalDataFolder + u'/'; }
    QString bootstrapSettingsFile() const;
    QString settingsFile() const { return settings + FileNames::SettingsFile; }
    QString itemTableFile() const { return settings + FileNames::ItemTableFile; }
    QString layoutFile() const { return settings + FileNames::LayoutFile; }
    QString iconsFile() const { return settings + FileNames::IconsFile; }
    QString unzipToClipFolder() const { return settings + FileNames::UnzipToClipFolder + u'/'; }
    QString detachedPreviewsFolder() const { return settings + FileNames::DetachedPreviewsFolder + u'/'; }
};

// The working folder to use: the bootstrap settings' CurrentWorkingFolder when it names an
// existing folder, otherwise the local data folder. Read errors go to the caller.
QString ResolveWorkingFolder(const DataFolders &folders);
