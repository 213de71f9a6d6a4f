#pragma once

#include "SideFileForms.h"

#include "files/ArchiveWriter.h"

#include <QString>

// Wraps the file into workingFolder + its name + "-File.zip" (one entry under its own name,
// Deflate) and deletes the file once the archive is complete. Throws StorageError.
void ZipSideFile(const QString &path, const QString &workingFolder, ArchiveTarget target);

// Removes the side file or side folder of an item: the form FindSideFileForms prefers, never
// another item's file. A side file that is already gone is skipped; one that cannot be deleted
// throws StorageError.
void DeleteSideFiles(const SideFileFolder &folder, SideKind kind, const QString &caption);

// KB of the side files and side folders: everything in the working folder but the settings
// folder, summed as FolderSizeKB does (with a bound above 0 it stops once past the bound).
qint64 SideFilesSizeKB(const QString &workingFolder, const QString &settingsFolder, qint64 bound = 0);

// Removes what archive writes cut short (a crash, a kill) left beside the archives of the
// working folder: files named as an item's archive followed by one or two ".XXXXXX"
// (ArchiveWriter's and libzip's temporary files), unless an item holds that very name.
// Best effort: a file that cannot be removed stays.
void RemoveArchiveLeftovers(const SideFileFolder &folder);
