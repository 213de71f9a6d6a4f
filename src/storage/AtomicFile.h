#pragma once

#include <QByteArray>
#include <QString>

// Replaces path with data so that a crash or a full disk at any moment leaves either the old
// or the new file whole: a temporary file beside it is written, flushed and renamed.
// Throws StorageError.
void WriteFileAtomically(const QString &path, const char *data, qint64 size);
inline void WriteFileAtomically(const QString &path, const QByteArray &data)
{
    WriteFileAtomically(path, data.constData(), data.size());
}

// Reads a whole file; throws StorageError when it cannot.
QByteArray ReadWholeFile(const QString &path);
