#include "XdgShell.h"

#include "XdgMimeApps.h"

#include <QDesktopServices>
#include <QMimeDatabase>

bool XdgShell::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool XdgShell::hasOpenCommand(const QString &extension)
{
    if (extension.size() < 2 || !extension.startsWith(u'.'))
        return false;
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension);
    if (type.isDefault())
        return false;
    QStringList names = QStringList{type.name()} + type.aliases() + type.allAncestors();
    // Every type descends from the generic one; an opener of any bytes is not an open command.
    names.removeAll(QStringLiteral("application/octet-stream"));
    return !XdgApplicationsFor(names).isEmpty();
}
