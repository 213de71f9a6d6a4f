#pragma once

#include <QString>
#include <QUrl>

// Local pages (captured HTML, copied web pages and XML files) are shown through a scheme of the
// pane's own instead of file://: their origin is opaque, so they can neither read local files
// nor reach anything.
extern const QByteArray kPreviewPageScheme;

QUrl PreviewPageUrl(const QString &path);
bool IsPreviewPageUrl(const QUrl &url);
