/*
 * Turns the result of fstat or stat into a FileStamp that can be compared; a failed call gives
 * nullopt.
 */
#include "FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

FileStamp stampOf(const struct stat &info)
{
    auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

} // namespace

std::optional<FileStamp> StampOf(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

std::optional<FileStamp> StampOf(const QString &path)
{
    struct stat info;
    // stat follows symbolic links, so the stamp is that of the file a link points to.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stampOf(info);
}
