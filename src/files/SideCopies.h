#pragma once

#include <QString>

// Copies a regular file over target through a temporary file beside it, flushed and renamed, so
// that target is either the old or the whole new copy. Anything but a regular file (a folder, a
// FIFO, a device) is refused rather than opened: reading a FIFO would wait for a writer forever.
// Throws StorageError.
void CopyFileReplacing(const QString &source, const QString &target);

// Moves a file of the program's own (a scratch copy, already durable) over target: renamed when
// both lie on one file system, else copied as above and removed. Throws StorageError.
void MoveFileReplacing(const QString &source, const QString &target);

// Gives source's file a second name, target, when the file system allows hard links, else copies
// it as above. Only for a file about to be replaced whole under its first name: from then on the
// link is its one name. Throws StorageError.
void LinkOrCopyFile(const QString &source, const QString &target);

// Copies the tree under source to target. A target that does not exist yet is built in a
// folder of its own inside scratchFolder (on the same file system) and moved in whole at the
// end, so that a failure leaves no half copy. Over an existing target each file is replaced
// through a temporary file beside it; files that source lacks stay. Files are not flushed one by
// one: a folder of 100,000 files would take minutes. Symbolic links and special files are
// neither followed nor copied, so that a link loop cannot keep it going and a FIFO cannot block
// it; a target inside source is refused. Throws StorageError.
void CopyFolderTree(const QString &source, const QString &target, const QString &scratchFolder);
