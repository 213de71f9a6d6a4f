/*
 * Builds the folder paths from the executable's folder and picks the working folder. The bootstrap
 * settings file lies under the executable's folder, so it can be found before the working folder
 * is known and does not move with it.
 */
#include "DataFolders.h"

#include "ScrambledFile.h"
#include "SettingKeys.h"
#include "SettingsDocument.h"

#include "core/items/FileNames.h"
#include "files/FileSystem.h"

#include <QFileInfo>

DataFolders DataFolders::forExecutableFolder(const QString &executableFolder)
{
    DataFolders f;
    f.executable = WithTrailingSeparator(executableFolder);
    // localDataFolder is built from executable, which must therefore be set first.
    f.switchWorkingFolder(f.localDataFolder());
    return f;
}

void DataFolders::switchWorkingFolder(const QString &workingFolder)
{
    working = WithTrailingSeparator(workingFolder);
    settings = working + FileNames::SettingsFolder + u'/';
    temp = settings + FileNames::TempFolder + u'/';
    versions = settings + FileNames::VersionsFolder + u'/';
}

QString DataFolders::bootstrapSettingsFile() const
{
    return localDataFolder() + FileNames::SettingsFolder + u'/' + FileNames::SettingsFile;
}

QString ResolveWorkingFolder(const DataFolders &folders)
{
    SettingsDocument bootstrap;
    LoadSettingsFile(bootstrap, folders.bootstrapSettingsFile());
    const QString local = folders.localDataFolder();
    const QString named = Preferences::CurrentWorkingFolder.read(bootstrap, local);
    // A named folder that was deleted or is not reachable now falls back to the local one.
    if (named.isEmpty() || !QFileInfo(named).isDir())
        return local;
    return WithTrailingSeparator(named);
}
