#pragma once

#include <QStringList>

class QMimeData;

// The local files and folders that a copy or a drop names (text/uri-list), in order; other
// addresses are left out.
QStringList LocalFilesOf(const QMimeData *data);
