#pragma once

#include <QStringList>

// Whether items copied from the application named source may be kept. appsNotToStore holds the
// entries of the AppsNotToStore list; the file-name part of each entry is a case-insensitive regular
// expression, and a match anywhere in source refuses the item. An entry that is not a valid
// expression throws StorageError naming it.
bool IsSourceAllowed(const QStringList &appsNotToStore, const QString &source);
