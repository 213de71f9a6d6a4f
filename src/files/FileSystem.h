#pragma once

#include <QString>

// The path with "/" separators, ending with one.
QString WithTrailingSeparator(const QString &path);

// Size of a file in KB of 1024 bytes, rounded to the nearest (halves to even); -1 when the
// file's attributes cannot be read.
qint64 FileSizeKB(const QString &path);

// Sum of FileSizeKB of every file under the folder, all levels. With a bound above 0 the sum
// stops growing as soon as it exceeds the bound, and that partial sum is returned.
// Symbolic links are neither followed nor counted.
qint64 FolderSizeKB(const QString &path, qint64 bound = 0);

// Deletes every file and sub-folder under the folder, and the folder itself when asked.
// Links are removed, never followed. Throws StorageError when something cannot be deleted.
void EmptyFolder(const QString &path, bool removeFolderItself);

// True for a file or folder of a kernel's pseudo file system (/proc, /sys, /dev and the like):
// its content is the state of a process or a device, never a document to keep.
bool IsOnPseudoFileSystem(const QString &path);
