#include "LocalFiles.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

QStringList LocalFilesOf(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")))
        return files;
    // A folder's address may end in "/", which would leave its path without a name.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << QDir::cleanPath(url.toLocalFile());
    return files;
}
