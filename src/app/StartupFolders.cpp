/*
 * Prepares the data folders for a run and clears away files left by an earlier one. Folders are
 * made from the outside in, and the first one that is indispensable and fails ends the work;
 * failed removals are ignored.
 */
#include "StartupFolders.h"

#include "core/DataFolders.h"
#include "files/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

bool ensureFolder(const QString &path)
{
    return MakePrivateFolder(path);
}

void removeIfPresent(const QString &path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

// The self-update's files, whatever the case of their names ("NewVersion", "newversion").
QStringList filesNamed(const QString &folder, const QString &lowerCaseName)
{
    // The name passed in must already be lower case, as only the file's own name is converted.
    QStringList found;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        if (entry.fileName().toLower() == lowerCaseName)
            found << entry.filePath();
    return found;
}

} // namespace

bool CreateDataFolders(const DataFolders &folders)
{
    if (!ensureFolder(folders.working))
        return false;
    ensureFolder(folders.settings);
    // Made by an older version open to everyone; everything below is reached through these.
    TightenFolder(folders.working);
    TightenFolder(folders.settings);
    if (!ensureFolder(folders.temp))
        return false;
    // Failure here, as with the settings folder, does not stop the start-up.
    ensureFolder(folders.versions);
    ensureFolder(folders.unzipToClipFolder());
    return true;
}

void DeleteLeftovers(const DataFolders &folders)
{
    // The names are appended directly, so folders.settings must end with a separator.
    for (const char *page : {"playable.html", "hItem.html", "hItem1.html"})
        removeIfPresent(folders.settings + QLatin1String(page));
    const QStringList updater = filesNamed(folders.executable, QStringLiteral("acu"));
    // The pause blocks the calling thread, so it is taken only when an updater file is found, and
    // once for all of them.
    if (!updater.isEmpty()) {
        QThread::msleep(1500); // the updater is ending
        for (const QString &path : updater)
            QFile::remove(path);
    }
    for (const QString &path : filesNamed(folders.executable, QStringLiteral("newversion")))
        QFile::remove(path);
}
