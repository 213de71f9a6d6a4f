#pragma once

#include <QString>

// Wraps the file into workingFolder + its name + "-File.zip" (one entry under its own name,
// Deflate) and deletes the file once the archive is complete. Throws StorageError.
void ZipSideFile(const QString &path, const QString &workingFolder);

// Whether a caption can name a side file: side files lie directly in the working folder, so a
// caption that is empty, "." or "..", or holds a separator (an imported or hand-edited table),
// names none.
bool IsSideFileName(const QString &caption);

// What an item keeps beside the item table under its caption.
enum class SideKind { None, File, Folder };

// Removes the side file or side folder of an item. A zipped form is looked for only while
// zipFolder is on; the plain form is the fallback. A side file that is already gone is skipped;
// one that cannot be deleted throws StorageError.
void DeleteSideFiles(SideKind kind, const QString &caption, const QString &workingFolder, bool zipFolder);

// KB of the side files and side folders: everything in the working folder but the settings
// folder, summed as FolderSizeKB does (with a bound above 0 it stops once past the bound).
qint64 SideFilesSizeKB(const QString &workingFolder, const QString &settingsFolder, qint64 bound = 0);
