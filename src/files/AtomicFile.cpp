/*
 * Writes a file through QSaveFile and reads one back in full, with failures turned into
 * StorageError. WriteFileAtomically fills the temporary file and hands it to CommitDurably, which
 * also serves callers that filled a QSaveFile themselves. Until the commit the new data stays
 * apart from the old file, so a throw on the way leaves that one as it was.
 */
#include "AtomicFile.h"

#include "PrivateFiles.h"
#include "StorageError.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

void WriteFileAtomically(const QString &path, const char *data, qint64 size)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    file.setPermissions(kPrivateFile);
    qint64 written = 0;
    while (written < size) {
        const qint64 n = file.write(data + written, size - written);
        if (n <= 0) {
            const QString why = file.errorString();
            file.cancelWriting();
            throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, why));
        }
        written += n;
    }
    CommitDurably(file);
}

void CommitDurably(QSaveFile &file)
{
    const QString path = file.fileName();
    if (!file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, why));
    }
    // flush hands Qt's buffer to the kernel; fdatasync waits for the disk, and has to come before
    // the rename in commit.
    if (::fdatasync(file.handle()) != 0) {
        // Read before cancelWriting, whose own system calls may change errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, why));
    }
    if (!file.commit())
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    QByteArray data;
    data.resize(size);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(data.data() + got, size - got);
        // Zero here means the file became shorter after its size was taken; bytes appended since
        // then are not read.
        if (n <= 0)
            throw StorageError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        got += n;
    }
    return data;
}
