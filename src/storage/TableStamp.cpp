/*
 * Writes and reads a small fixed-size record that holds the table file's stamp. NoteTableAsLeft()
 * and TableAsLeft() must agree on the layout and the order of the fields. Failures are not
 * reported: a record that cannot be read or does not check out gives no stamp.
 */
#include "TableStamp.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr char kMagic[4] = {'S', 'I', 'T', 'S'};
constexpr qsizetype kFields = 5;
// 4 bytes of magic, 5 fields of 8 and a checksum of 4 make 48 bytes; the checksum sits at offset
// 44 and covers the 44 before it.
constexpr qsizetype kStampBytes = sizeof kMagic + kFields * 8 + 4;

quint32 crcOf(const char *bytes, qsizetype n)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes), uInt(n)));
}

} // namespace

QString TableStampPath(const QString &tablePath)
{
    return tablePath + QStringLiteral(".stamp");
}

void NoteTableAsLeft(const QString &tablePath, const FileStamp &stamp)
{
    std::array<char, kStampBytes> bytes;
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    const quint64 fields[kFields] = {stamp.device, stamp.inode, quint64(stamp.size), quint64(stamp.modifiedNs),
                                     quint64(stamp.changedNs)};
    for (qsizetype i = 0; i < kFields; ++i)
        qToLittleEndian(fields[i], bytes.data() + sizeof kMagic + i * 8);
    qToLittleEndian(crcOf(bytes.data(), kStampBytes - 4), bytes.data() + kStampBytes - 4);
    // Overwritten in place: one small write, no new file per save. A torn one fails its checksum.
    const int fd =
        ::open(QFile::encodeName(TableStampPath(tablePath)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // After a short write the file is emptied, so that no mix of old and new bytes stays behind.
    if (::pwrite(fd, bytes.data(), bytes.size(), 0) != qsizetype(bytes.size()))
        ::ftruncate(fd, 0);
    ::close(fd);
}

void ForgetTableAsLeft(const QString &tablePath)
{
    QFile::remove(TableStampPath(tablePath));
}

std::optional<FileStamp> TableAsLeft(const QString &tablePath)
{
    QFile file(TableStampPath(tablePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than a record is asked for, so that a longer file shows up as 49 bytes and is
    // refused.
    const QByteArray bytes = file.read(kStampBytes + 1);
    // The size is tested first, since the other two tests read at fixed offsets.
    if (bytes.size() != kStampBytes || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0
        || crcOf(bytes.constData(), kStampBytes - 4) != qFromLittleEndian<quint32>(bytes.constData() + kStampBytes - 4))
        return std::nullopt;
    quint64 fields[kFields];
    for (qsizetype i = 0; i < kFields; ++i)
        fields[i] = qFromLittleEndian<quint64>(bytes.constData() + sizeof kMagic + i * 8);
    return FileStamp{fields[0], fields[1], qint64(fields[2]), qint64(fields[3]), qint64(fields[4])};
}
