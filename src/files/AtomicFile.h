#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Replaces path with data so that a crash or a full disk at any moment leaves either the old
// or the new file whole: a temporary file beside it is written, flushed and renamed.
// Throws StorageError.
void WriteFileAtomically(const QString &path, const char *data, qint64 size);
inline void WriteFileAtomically(const QString &path, const QByteArray &data)
{
    WriteFileAtomically(path, data.constData(), data.size());
}

// Puts what was written to file in place of the file it replaces once every byte is on disk.
// QSaveFile::commit alone renames a file whose buffered bytes failed to reach the disk (a full
// disk leaves it empty): the flush and the sync are checked here first. On failure the temporary
// file goes, the old file stays and StorageError says why.
void CommitDurably(QSaveFile &file);

// Reads a whole file; throws StorageError when it cannot.
QByteArray ReadWholeFile(const QString &path);
