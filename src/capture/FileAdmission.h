#pragma once

#include <QString>

class AppContext;

// The tests a file or folder passes before it is kept, in the order they are made. Each is
// true when the item is refused.

// CopyFiles or CopyFolders is off, or the size is above FileSize or FolderSize.
bool RefusedBySettingsOrLimits(const AppContext &context, const QString &path, bool isFolder);

// The settings folder (by name), the working folder itself, or a folder that holds the working
// folder (its copy would hold the copy again).
bool RefusedByPlace(const AppContext &context, const QString &path, bool isFolder);

// Above WarnLimit MB while no limit of its kind is set: the user is asked. Cancel refuses; No
// refuses and makes WarnLimit the limit of files and folders from now on; Yes keeps.
bool RefusedBySizeWarning(AppContext &context, const QString &path, bool isFolder);
