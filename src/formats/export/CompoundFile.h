#pragma once

#include <QByteArray>
#include <QString>

// Writes a compound file (the container of .xls workbooks, version 3, 512-byte sectors) that
// holds one stream under the root. The stream must be at least 4096 bytes long, so that it lives
// in ordinary sectors and no mini stream is needed. Throws StorageError.
void WriteCompoundFile(const QString &path, const QString &streamName, const QByteArray &stream);
