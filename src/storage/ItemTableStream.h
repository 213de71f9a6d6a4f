#pragma once

#include "core/items/ItemRecord.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <vector>

class ItemTable;
class StoredContentFile;
struct ItemTableChanges;

// The plain (unscrambled) item table stream: a header with the field descriptions (name, type,
// size), then records. A "put" record holds one whole row; a "delete" record an identifier.
// Replaying them in order gives the table: a put of a known identifier replaces that row in
// place, a new one appends. A save adds records for what changed at the end of the file; now and
// then the file is written whole again, one put per row. Each record carries a checksum; a last
// record cut short by a crash during a save (its length runs past the end) is left out on
// reading. Any other record that fails its check is damage: it is skipped, and the whole records
// after it still count.

// Plain stream bytes in order, handed out in contiguous pieces, so that a large table is read
// without holding its whole file in memory.
class StreamSource
{
public:
    virtual ~StreamSource() = default;
    // At least n bytes from the current position, or all that is left when fewer remain.
    virtual QByteArrayView peek(qsizetype n) = 0;
    virtual void consume(qsizetype n) = 0;
    // Bytes consumed so far.
    virtual qint64 position() const = 0;
    // The file the stream is read from, when long contents may stay there (see ItemContent).
    virtual std::shared_ptr<const StoredContentFile> contentFile() const { return nullptr; }
    // Past damage: unscrambles the bytes from the current position on from each state the
    // scrambler can be in, until recordStartsHere says yes (true) or none is left (false). A
    // source whose bytes need no unscrambling has nothing to try.
    virtual bool tryOtherStates(const std::function<bool()> &recordStartsHere)
    {
        Q_UNUSED(recordStartsHere);
        return false;
    }
};

// Stream bytes held in memory.
class MemoryStreamSource : public StreamSource
{
public:
    explicit MemoryStreamSource(QByteArrayView data)
        : m_data(data)
    {
    }
    QByteArrayView peek(qsizetype n) override { return m_data.sliced(m_pos, std::min(n, m_data.size() - m_pos)); }
    void consume(qsizetype n) override { m_pos += n; }
    qint64 position() const override { return m_pos; }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// A stored table with any field set, values held generically; the first field identifies rows.
struct StoredTable
{
    std::vector<FieldDescriptor> fields;
    std::vector<std::vector<QVariant>> rows;
};

// Records as written, their bytes in order: a long content is not copied into them but shared
// with its item, so that storing a copy of tens of megabytes makes no second copy of it.
struct RecordBytes
{
    std::vector<QByteArray> parts;

    qsizetype size() const;
    QByteArray joined() const;
};

// Contents from this size on are shared rather than copied into the records.
inline constexpr qsizetype kSharedContentBytes = qsizetype(64) << 10;

// The whole table: header and one put record per row.
QByteArray WriteItemTableStream(const std::vector<ItemRecord> &rows);
// The same in pieces: the header, then the put records of rows [begin, end); contentsAt gets where
// each row's content starts in the bytes returned.
QByteArray WriteItemTableHeader();
RecordBytes WriteRowRecords(const std::vector<ItemRecord> &rows, size_t begin, size_t end,
                            std::vector<qsizetype> *contentsAt = nullptr);
QByteArray WriteStoredTable(const StoredTable &table);
// Bytes of the table's file when written whole (header and one put record per row), without
// writing it.
qint64 StoredTableBytes(const ItemTable &table);
// The records for the table's pending changes (to add at the end of its stream).
RecordBytes WriteChangeRecords(const ItemTable &table, qint64 *recordCount);
// The same for another log of the table's changes.
RecordBytes WriteChangeRecords(const ItemTable &table, const ItemTableChanges &changes, qint64 *recordCount);

// Reads any stream; throws StorageError on damaged or foreign data (a cut final record is no
// damage).
StoredTable ReadStoredTable(QByteArrayView stream);

struct StreamLoad
{
    bool converted = false; // another field set: converted, identifiers renumbered
    qint64 validLength = 0; // bytes of complete records; less than the stream when its end was cut
    qint64 records = 0;
    bool damaged = false; // records before the end could not be read: they were left out
};

StreamLoad LoadItemTableStream(StreamSource &stream, ItemTable &table);
// Replays records of the designed field set (no header) on top of rows, as a load does after the
// header: a put of a known identifier replaces that row, a new one appends, a delete removes.
// expectedRows: how many rows there will about be, when that is known.
StreamLoad ReplayItemRecords(StreamSource &records, std::vector<ItemRecord> &rows, size_t expectedRows = 0);
// Puts a stream into the table. A stream with another field set is converted: rows keep their
// order, values go by field name, identifiers are renumbered from 1 (the caller then saves at
// once). Records that cannot be read are left out (see StreamLoad). Throws StorageError when the
// header cannot be read; the table is unchanged then.
StreamLoad LoadItemTableStream(QByteArrayView stream, ItemTable &table);
