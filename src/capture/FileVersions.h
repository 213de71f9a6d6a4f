#pragma once

#include <QString>

class AppContext;

// Run before the kept copy of the file item `name` is replaced by a new one: moves the older
// versions "n;name" of the Versions folder one number up, keeps FileVersionsToKeep - 1 of them
// and makes the kept copy version 0 (out of its archive when side files are zipped). With
// FileVersionsToKeep below 2 every version of the item goes. Throws StorageError.
void RotateFileVersions(AppContext &context, const QString &name);
