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
