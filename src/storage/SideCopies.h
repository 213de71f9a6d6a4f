#pragma once

#include <QString>

// Copies a regular file over target through a temporary file beside it, so that target is
// either the old or the whole new copy. Anything but a regular file (a folder, a FIFO, a device)
// is refused rather than opened: reading a FIFO would wait for a writer forever.
// Throws StorageError.
void CopyFileReplacing(const QString &source, const QString &target);

// Copies the tree under source into target (created when missing), each file through
// CopyFileReplacing; files in target that source lacks stay. Symbolic links and special files
// are neither followed nor copied, so a link loop cannot keep it going and a FIFO cannot block it. A
// target inside source is refused.
// Throws StorageError.
void CopyFolderTree(const QString &source, const QString &target);
