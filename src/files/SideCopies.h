#pragma once

#include <QString>

// Copies a regular file over target through a temporary file beside it, flushed and renamed, so
// that target is either the old or the whole new copy. Anything but a regular file (a folder, a
// FIFO, a device) is refused rather than opened: reading a FIFO would wait for a writer forever.
// Throws StorageError.
void CopyFileReplacing(const QString &source, const QString &target);

// Copies the tree under source to target. A target that does not exist yet is built in a
// folder of its own inside scratchFolder (on the same file system) and moved in whole at the
// end, so that a failure leaves no half copy. Over an existing target each file is replaced
// through a temporary file beside it; files that source lacks stay. Files are not flushed one by
// one: a folder of 100,000 files would take minutes. Symbolic links and special files are
// neither followed nor copied, so that a link loop cannot keep it going and a FIFO cannot block
// it; a target inside source is refused. Throws StorageError.
void CopyFolderTree(const QString &source, const QString &target, const QString &scratchFolder);
