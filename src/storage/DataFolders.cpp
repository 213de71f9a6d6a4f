/*
 * Derives the data paths from the executable's folder and finds out which working folder to use. A
 * caller first builds the default paths, then resolves the working folder from the bootstrap
 * settings, and can switch to the result.
 */
#include "DataFolders.h"
#include "ScrambledFile.h"
#include "SettingsDocument.h"

#include <QDir>
#include <QFileInfo>

QString WithTrailingSeparator(const QString &path)
{
    QString p = QDir::fromNativeSeparators(path);
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

DataFolders DataFolders::forExecutableFolder(const QString &executableFolder)
{
    DataFolders f;
    f.executable = WithTrailingSeparator(executableFolder);
    // Needs executable set first, since localDataFolder() is built from it.
    f.switchWorkingFolder(f.localDataFolder());
    return f;
}

void DataFolders::switchWorkingFolder(const QString &workingFolder)
{
    working = WithTrailingSeparator(workingFolder);
    settings = working + QStringLiteral("kvScrapbookSettings/");
    temp = settings + QStringLiteral("Temp/");
    versions = settings + QStringLiteral("Versions/");
}

QString DataFolders::bootstrapSettingsFile() const
{
    // Built on the local data folder rather than on settings, so switching the working folder does
    // not move it.
    return localDataFolder() + QStringLiteral("kvScrapbookSettings/kvScrapbookSettings.stm");
}

QString ResolveWorkingFolder(const DataFolders &folders)
{
    SettingsDocument bootstrap;
    LoadSettingsFile(bootstrap, folders.bootstrapSettingsFile());
    const QString local = folders.localDataFolder();
    // Preferences::CurrentWorkingFolder, read by name: storage sits below the settings catalogue.
    const QString named = bootstrap.general(QStringLiteral("CurrentWorkingFolder"), local);
    // A named folder that has been removed, or a name that is a plain file, falls back to the
    // local folder.
    if (named.isEmpty() || !QFileInfo(named).isDir())
        return local;
    return WithTrailingSeparator(named);
}
