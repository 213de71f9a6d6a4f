#pragma once

#include <QString>

#include <optional>

// A file as it stands on disk: which file it is, its size and, to the nanosecond, when its bytes
// and its entry last changed. Any write by any program changes the change time, which nobody can
// set back, so two equal stamps mean the file was not touched in between.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp &) const = default;
};

std::optional<FileStamp> StampOf(int fd);
std::optional<FileStamp> StampOf(const QString &path);

// The stamp of the item table file as this program last left it, kept beside it (its path +
// ".stamp"), so that a start can tell that nobody changed the table since: only then may the row
// index stand for the table's bytes. Noting is best effort and not made durable: a stamp lost or
// stale only makes the next start read the table whole.
QString TableStampPath(const QString &tablePath);
void NoteTableAsLeft(const QString &tablePath, const FileStamp &stamp);
void ForgetTableAsLeft(const QString &tablePath);
std::optional<FileStamp> TableAsLeft(const QString &tablePath);
