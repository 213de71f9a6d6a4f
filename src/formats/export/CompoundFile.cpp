/*
 * Lays out a compound file with one stream and writes it front to back. All sector numbers are
 * worked out first, from a fixed order: stream, FAT, DIFAT, directory, with sector 0 right after
 * the header. The FAT, DIFAT, header and directory are then built in memory from those numbers.
 * The final write must keep the same order, or the numbers would point at the wrong sectors.
 */
#include "CompoundFile.h"

#include "files/StorageError.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

constexpr quint32 kSectorSize = 512;
constexpr quint32 kEntriesPerFatSector = kSectorSize / 4;
constexpr quint32 kHeaderDifatEntries = 109;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
// The same value as kFreeSector, but used for the links between directory entries.
constexpr quint32 kNoStream = 0xFFFFFFFF;

quint32 sectorsFor(quint64 bytes, quint32 perSector)
{
    // Rounds up: 4096 bytes take 8 sectors of 512, 4097 take 9.
    return quint32((bytes + perSector - 1) / perSector);
}

void putU16(QByteArray &bytes, int offset, quint16 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

void putU32(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry(128, '\0');
    // The name may have at most 31 characters: with its closing zero it fills the 64 bytes before
    // the length field at 0x40.
    for (int i = 0; i < name.size(); ++i)
        putU16(entry, 2 * i, name[i].unicode());
    // The length is in bytes and counts the closing zero: "Workbook" gives 2 * (8 + 1) = 18.
    putU16(entry, 0x40, quint16(2 * (name.size() + 1)));
    entry[0x42] = char(type);
    entry[0x43] = 1; // black
    putU32(entry, 0x44, kNoStream);
    putU32(entry, 0x48, kNoStream);
    putU32(entry, 0x4C, child);
    putU32(entry, 0x74, start);
    putU32(entry, 0x78, size);
    return entry;
}

QByteArray unusedDirectoryEntry()
{
    QByteArray entry(128, '\0');
    putU32(entry, 0x44, kNoStream);
    putU32(entry, 0x48, kNoStream);
    putU32(entry, 0x4C, kNoStream);
    return entry;
}

// The callers pass tables sized in multiples of 128 entries, so the result fills whole sectors; an
// empty table gives no bytes.
QByteArray sectorsOf(const std::vector<quint32> &entries)
{
    QByteArray bytes(qsizetype(entries.size()) * 4, '\0');
    for (size_t i = 0; i < entries.size(); ++i)
        putU32(bytes, int(i * 4), entries[i]);
    return bytes;
}

} // namespace

void WriteCompoundFile(const QString &path, const QString &streamName, const QByteArray &stream)
{
    Q_ASSERT(stream.size() >= 4096);
    const quint32 streamSectors = sectorsFor(quint64(stream.size()), kSectorSize);
    // The FAT describes every sector, its own and the DIFAT's included: grow both until they fit.
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    // The 1 in the total is the directory sector. With 127 stream sectors the first pass counts
    // 129 and needs 2 FAT sectors; the second counts 130, still needs 2, and stops.
    for (;;) {
        const quint32 total = streamSectors + fatSectors + difatSectors + 1;
        const quint32 neededFat = sectorsFor(total, kEntriesPerFatSector);
        // One entry of each DIFAT sector is the link to the next, which leaves 127 for FAT
        // sectors.
        const quint32 neededDifat =
            neededFat > kHeaderDifatEntries ? sectorsFor(neededFat - kHeaderDifatEntries, kEntriesPerFatSector - 1) : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    // With 8 stream sectors and one FAT sector, the FAT is sector 8 and the directory sector 9.
    const quint32 firstFat = streamSectors;
    const quint32 firstDifat = firstFat + fatSectors;
    const quint32 directorySector = firstDifat + difatSectors;

    std::vector<quint32> fat(size_t(fatSectors) * kEntriesPerFatSector, kFreeSector);
    // Each stream sector names its successor: 0 leads to 1, and so on to the last, which ends the
    // chain.
    for (quint32 sector = 0; sector < streamSectors; ++sector)
        fat[sector] = sector + 1 < streamSectors ? sector + 1 : kEndOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifatSector;
    fat[directorySector] = kEndOfChain;

    // The FAT sectors past the header's 109 are listed in DIFAT sectors, 127 each and a link on.
    std::vector<quint32> difat(size_t(difatSectors) * kEntriesPerFatSector, kFreeSector);
    for (quint32 i = kHeaderDifatEntries; i < fatSectors; ++i) {
        const quint32 n = i - kHeaderDifatEntries;
        // FAT sector 109 goes to slot 0; number 236 has n = 127 and goes to slot 128, the first of
        // the second DIFAT sector, since slot 127 is the link.
        difat[(n / 127) * kEntriesPerFatSector + n % 127] = firstFat + i;
    }
    for (quint32 d = 0; d < difatSectors; ++d)
        difat[d * kEntriesPerFatSector + 127] = d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain;

    QByteArray header(kSectorSize, '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::memcpy(header.data(), signature, 8);
    putU16(header, 0x18, 0x003E);
    putU16(header, 0x1A, 0x0003);
    putU16(header, 0x1C, 0xFFFE);
    // The sector size is stored as a power of two: 2^9 = 512, matching kSectorSize.
    putU16(header, 0x1E, 9);
    putU16(header, 0x20, 6);
    putU32(header, 0x2C, fatSectors);
    putU32(header, 0x30, directorySector);
    // Readers look for streams shorter than this in the mini stream. This file has none, hence the
    // least size asked of the stream.
    putU32(header, 0x38, 4096);
    putU32(header, 0x3C, kEndOfChain);
    putU32(header, 0x44, difatSectors ? firstDifat : kEndOfChain);
    putU32(header, 0x48, difatSectors);
    for (quint32 i = 0; i < kHeaderDifatEntries; ++i)
        putU32(header, 0x4C + 4 * int(i), i < fatSectors ? firstFat + i : kFreeSector);

    // The root's child is entry 1, the stream that follows, which starts at sector 0.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directory += directoryEntry(streamName, 2, kNoStream, 0, quint32(stream.size()));
    // Four entries of 128 bytes fill the one directory sector.
    directory += unusedDirectoryEntry();
    directory += unusedDirectoryEntry();

    QFile file(path);
    const auto fail = [&] {
        throw StorageError(
            QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail();
    // Fills up the last stream sector: 5000 bytes take 10 sectors, or 5120 bytes, so 120 zeros
    // follow.
    const QByteArray padding(qsizetype(streamSectors) * kSectorSize - stream.size(), '\0');
    // An empty DIFAT or padding writes zero bytes and passes the size test.
    for (const QByteArray &part : {header, stream, padding, sectorsOf(fat), sectorsOf(difat), directory})
        if (file.write(part) != part.size())
            fail();
    // Buffered data may fail to reach the disk only now.
    if (!file.flush())
        fail();
}
