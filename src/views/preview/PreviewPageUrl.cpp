/*
 * Turns a file path into an address of the pane's scheme, made absolute first, and recognises such
 * addresses by scheme alone.
 */
#include "PreviewPageUrl.h"

#include <QFileInfo>

const QByteArray kPreviewPageScheme = QByteArrayLiteral("stowit-page");

QUrl PreviewPageUrl(const QString &path)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kPreviewPageScheme));
    url.setPath(QFileInfo(path).absoluteFilePath());
    return url;
}

bool IsPreviewPageUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String(kPreviewPageScheme);
}
