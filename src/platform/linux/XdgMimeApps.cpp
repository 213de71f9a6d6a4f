/*
 * Finds the installed applications for a set of MIME types from the desktop's association files.
 * XdgApplicationsFor() lines up the files, readAssociations() pools the ids they list or remove,
 * and the filtering waits until the last file is read. Ids come out in the order of their first
 * mention, so the order of the files decides the order of the result.
 */
#include "XdgMimeApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString homeFolder(const char *variable, const QString &underHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + u'/' + underHome : value;
}

QStringList folderList(const char *variable, const QString &fallback)
{
    // Unset and empty variables both give the fallback, and empty parts are dropped: "/a::/b"
    // yields /a and /b.
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
}

QStringList dataFolders()
{
    return QStringList{homeFolder("XDG_DATA_HOME", QStringLiteral(".local/share"))}
           + folderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

// Pooled over all files and types: an id removed in one file for one type is left out even if
// another file lists it.
struct Associations
{
    QStringList listed;
    QStringList removed;
};

// Reads the sections that name applications for a type: the defaults, added associations and
// the cache's entries all count as listed.
void readAssociations(const QString &path, const QStringList &mimeTypes, Associations &out)
{
    QFile file(path);
    // A file that is missing or cannot be opened simply adds nothing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // "text/plain=a.desktop;b.desktop;" gives the key text/plain and two ids; the closing
        // semicolon adds no empty one.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !mimeTypes.contains(line.left(equals).trimmed()))
            continue;
        const QStringList ids = line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
        if (section == u"Removed Associations")
            out.removed += ids;
        else if (section == u"Default Applications" || section == u"Added Associations" || section == u"MIME Cache")
            out.listed += ids;
    }
}

bool isInstalled(const QString &desktopId, const QStringList &applicationFolders)
{
    for (const QString &folder : applicationFolders)
        if (QFileInfo(folder + desktopId).isFile())
            return true;
    return false;
}

} // namespace

QStringList XdgApplicationsFor(const QStringList &mimeTypes)
{
    QStringList applicationFolders;
    for (const QString &folder : dataFolders())
        applicationFolders << folder + QStringLiteral("/applications/");

    QStringList lists;
    const QString configHome = homeFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    for (const QString &folder : QStringList{configHome} + folderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        lists << folder + QStringLiteral("/mimeapps.list");
    for (const QString &folder : applicationFolders)
        lists << folder + QStringLiteral("mimeapps.list");
    // The caches come last, so ids from the mimeapps.list files go first.
    for (const QString &folder : applicationFolders)
        lists << folder + QStringLiteral("mimeinfo.cache");

    Associations associations;
    for (const QString &list : lists)
        readAssociations(list, mimeTypes, associations);
    QStringList found;
    // Listed a, b, a with b removed gives just a, provided its desktop file exists.
    for (const QString &id : std::as_const(associations.listed))
        if (!associations.removed.contains(id) && !found.contains(id) && isInstalled(id, applicationFolders))
            found << id;
    return found;
}
