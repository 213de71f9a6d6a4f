#pragma once

#include "ArchiveWriter.h"

#include <QString>

// Zips the tree under folder into the archive: every file and sub-folder under its path relative
// to folder, Deflate. With ArchiveTarget::Update an entry of the same name is replaced and other
// entries stay. The archive is written beside and renamed, so a failure leaves it as it was.
// Symbolic links and special files are left out, as CopyFolderTree does. Throws StorageError.
void ZipFolderTree(const QString &folder, const QString &archive, ArchiveTarget target);
