#pragma once

#include <QStringList>

// The installed applications (desktop entry ids) that the freedesktop.org rules associate with
// any of the MIME types: mimeapps.list in the configuration and data folders, then the
// mimeinfo.cache of each applications folder; associations that a list removes do not count.
QStringList XdgApplicationsFor(const QStringList &mimeTypes);
