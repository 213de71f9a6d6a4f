#pragma once

#include <QByteArray>
#include <QString>

// A file that long item contents are read from when they are asked for: the item table file,
// held open by the storage that loaded or wrote it. Reads are safe from any thread.
class ContentFile
{
public:
    virtual ~ContentFile() = default;

    virtual QString path() const = 0;
    // Plain bytes [offset, offset + length). Throws StorageError when they cannot be read.
    virtual QByteArray read(qint64 offset, qint64 length) const = 0;

    // Contents (by where they start) read whole and found as they were stored: a part of one
    // may then be read alone.
    virtual void markVerified(qint64 offset) const = 0;
    virtual bool isVerified(qint64 offset) const = 0;
};
