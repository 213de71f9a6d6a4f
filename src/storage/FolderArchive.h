#pragma once

#include <QString>

// Adds the tree under folder to the zip archive (created when missing): every file and
// sub-folder under its path relative to folder, Deflate. An entry of the same name is replaced;
// other entries stay. The archive is written to a temporary file and renamed, so a failure
// leaves it as it was. Symbolic links and special files are left out, as CopyFolderTree does.
// Throws StorageError.
void ZipFolderTree(const QString &folder, const QString &archive);

// Writes one entry of a zip archive to target, replacing it through a temporary file.
// Throws StorageError.
void ExtractZipEntry(const QString &archive, const QString &entry, const QString &target);
