#pragma once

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

    QString localDataFolder() const { return executable + QStringLiteral("data/"); }
    QString bootstrapSettingsFile() const;
    QString settingsFile() const { return settings + QStringLiteral("kvScrapbookSettings.stm"); }
    QString itemTableFile() const { return settings + QStringLiteral("ClipboardContainer.stm"); }
    QString layoutFile() const { return settings + QStringLiteral("DataLayout.stm"); }
    QString iconsFile() const { return settings + QStringLiteral("Icons.stm"); }
    QString unzipToClipFolder() const { return settings + QStringLiteral("unziptoclip/"); }
};

QString WithTrailingSeparator(const QString &path);

// The working folder to use: the bootstrap settings' CurrentWorkingFolder when it names an
// existing folder, otherwise the local data folder. Read errors go to the caller.
QString ResolveWorkingFolder(const DataFolders &folders);
