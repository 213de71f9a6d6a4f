#pragma once

#include <QString>
#include <QStringList>

class AppContext;

// Run before the kept copy of the file item `name` is replaced by a new one: moves the older
// versions "n;name" of the Versions folder one number up, keeps FileVersionsToKeep - 1 of them
// and makes the kept copy version 0 (out of its archive when side files are zipped). With
// FileVersionsToKeep below 2 every version of the item goes. Throws StorageError.
void RotateFileVersions(AppContext &context, const QString &name);

// The stored versions "n;name" of the file item `name` in versionsFolder, version 0 (the newest)
// first. Only a plain number before the name makes a version: "0;x;name" is one of "x;name".
QStringList FileVersionPaths(const QString &versionsFolder, const QString &name);
