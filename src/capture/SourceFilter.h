#pragma once

#include <QString>

// Whether items copied from the application named source may be kept. appsNotToStore is the
// AppsNotToStore comma text; the file-name part of each entry is a case-insensitive regular
// expression, and a match anywhere in source refuses the item. An entry that is not a valid
// expression throws StorageError naming it.
bool IsSourceAllowed(const QString &appsNotToStore, const QString &source);
