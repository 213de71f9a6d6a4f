/*
 * Reads single contents out of a scrambled file through one descriptor, held from the constructor
 * to the destructor. The scrambler states must be set before read(), which starts at the nearest
 * state at or before the content. The offsets already verified are shared under a mutex.
 */
#include "StoredContentFile.h"

#include "Scrambler.h"

#include "files/StorageError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

StoredContentFile::StoredContentFile(const QString &path)
    : m_path(path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw StorageError(
            QStringLiteral("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

StoredContentFile::~StoredContentFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray StoredContentFile::read(qint64 offset, qint64 length) const
{
    if (m_states.empty() || offset < 0 || length < 0)
        throw StorageError(QStringLiteral("Cannot read %1: no such content").arg(m_path));
    // Unscrambling starts at the last known state before the content.
    const size_t step = std::min(size_t(offset / kStateStep), m_states.size() - 1);
    // With three or more states, offset 10000 and length 100 give step 2 and from 8192: 1908 bytes
    // are read and unscrambled, then the first 1808 are dropped.
    const qint64 from = qint64(step) * kStateStep;
    QByteArray bytes(offset + length - from, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        // pread() leaves the descriptor's file position alone, so reads do not disturb each other.
        const ssize_t n = ::pread(m_fd, bytes.data() + got, size_t(bytes.size() - got), from + got);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file came before the content did.
        if (n <= 0)
            throw StorageError(QStringLiteral("Cannot read %1: %2")
                                   .arg(m_path, n < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                                      : QStringLiteral("the file is shorter than its records")));
        got += n;
    }
    auto *data = reinterpret_cast<std::uint8_t *>(bytes.data());
    UnscrambleBytes(data, data, bytes.size(), kFileKey, m_states[step]);
    bytes.remove(0, offset - from);
    return bytes;
}

void StoredContentFile::markVerified(qint64 offset) const
{
    std::lock_guard lock(m_verifiedMutex);
    m_verified.insert(offset);
}

bool StoredContentFile::isVerified(qint64 offset) const
{
    std::lock_guard lock(m_verifiedMutex);
    return m_verified.contains(offset);
}
