#include "ItemTableStream.h"

#include "StoredContentFile.h"

#include "core/items/ItemTable.h"
#include "files/StorageError.h"
#include "memory/LargeBuffers.h"

#include <QHash>
#include <QSet>
#include <QStringEncoder>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <optional>
#include <zlib.h>

namespace {

constexpr char kMagic[4] = {'S', 'I', 'T', 'B'};
constexpr quint16 kVersion = 1;
constexpr qint64 kNullDateTime = std::numeric_limits<qint64>::min();
enum RecordKind : quint8 { PutRow = 1, DeleteRow = 2 };
constexpr qsizetype kRecordOverhead = 1 + 4 + 4; // kind, payload length, checksum

// CRC-32 of a record's kind byte followed by its payload.
quint32 recordChecksum(const char *kind, const char *payload, quint32 length)
{
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(kind), 1);
    return quint32(crc32(crc, reinterpret_cast<const Bytef *>(payload), length));
}

StorageError damaged(const QString &why)
{
    return StorageError(QStringLiteral("The item table is damaged: %1.").arg(why));
}

class Writer
{
public:
    explicit Writer(qsizetype expected) { makeRoom(expected); }

    void bytes(const void *data, qsizetype n)
    {
        makeRoom(n);
        m_out.append(static_cast<const char *>(data), n);
    }
    template<typename T>
    void number(T v)
    {
        const T le = qToLittleEndian(v);
        bytes(&le, sizeof le);
    }
    void real(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        number(bits);
    }
    void dateTime(const QDateTime &v) { number<qint64>(v.isValid() ? v.toMSecsSinceEpoch() : kNullDateTime); }
    void text(const QString &s)
    {
        // Encoded straight into the buffer; the length in front is filled in afterwards.
        const qsizetype lengthAt = m_out.size();
        number<quint32>(0);
        const qsizetype start = m_out.size();
        makeRoom(s.size() * 3);
        m_out.resize(start + s.size() * 3);
        char *end = m_encoder.appendToBuffer(m_out.data() + start, s);
        const qsizetype used = end - (m_out.data() + start);
        m_out.resize(start + used);
        patch(lengthAt, quint32(used));
    }
    void utf8(const QByteArray &bytes)
    {
        number<quint32>(quint32(bytes.size()));
        if (bytes.size() < kSharedContentBytes) {
            this->bytes(bytes.data(), bytes.size());
            return;
        }
        endPart();
        m_done.parts.push_back(bytes);
        m_doneSize += bytes.size();
    }

    // A record: kind, payload length, payload written by fill, checksum of kind and payload.
    template<typename Fill>
    void record(RecordKind kind, Fill fill)
    {
        // Where the record starts: in the part being written now, which a shared content may
        // end before the record does.
        const size_t startPart = m_done.parts.size();
        const qsizetype start = m_out.size();
        const qsizetype startAt = size();
        number<quint8>(kind);
        number<quint32>(0);
        fill();
        QByteArray &first = startPart < m_done.parts.size() ? m_done.parts[startPart] : m_out;
        const quint32 payload = qToLittleEndian(quint32(size() - startAt - 5));
        std::memcpy(first.data() + start + 1, &payload, sizeof payload);
        number<quint32>(checksumFrom(startPart, start));
    }

    qsizetype size() const { return m_doneSize + m_out.size(); }
    RecordBytes take()
    {
        endPart();
        return std::move(m_done);
    }

private:
    // Room for n more bytes: a record of a large content makes a buffer of many megabytes.
    void makeRoom(qsizetype n) { RoomToGrow(m_out, n); }
    void patch(qsizetype at, quint32 value)
    {
        const quint32 le = qToLittleEndian(value);
        std::memcpy(m_out.data() + at, &le, sizeof le);
    }
    void endPart()
    {
        if (m_out.isEmpty())
            return;
        m_doneSize += m_out.size();
        m_done.parts.push_back(std::move(m_out));
        m_out = QByteArray();
    }
    // The record's checksum (recordChecksum) over the parts it spans: its kind byte at `start`
    // in part `part` (or in the part being written), then its payload.
    quint32 checksumFrom(size_t part, qsizetype start) const
    {
        auto partAt = [this](size_t i) -> const QByteArray & {
            return i < m_done.parts.size() ? m_done.parts[i] : m_out;
        };
        uLong crc = crc32(0, reinterpret_cast<const Bytef *>(partAt(part).constData() + start), 1);
        qsizetype from = start + 5;
        for (size_t i = part; i <= m_done.parts.size(); ++i, from = 0) {
            const QByteArray &bytes = partAt(i);
            crc = crc32_z(crc, reinterpret_cast<const Bytef *>(bytes.constData() + from), size_t(bytes.size() - from));
        }
        return quint32(crc);
    }

    RecordBytes m_done; // parts finished: the bytes before a shared content, and that content
    qsizetype m_doneSize = 0;
    QByteArray m_out;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

class Reader
{
public:
    // origin: where begin stands in the stream.
    Reader(const char *begin, const char *end, qint64 origin = 0)
        : m_begin(begin),
          m_p(begin),
          m_end(end),
          m_origin(origin)
    {
    }
    explicit Reader(QByteArrayView data)
        : Reader(data.data(), data.data() + data.size())
    {
    }

    const char *take(qsizetype n)
    {
        if (n < 0 || m_end - m_p < n)
            throw damaged(QStringLiteral("a value runs past its end"));
        const char *at = m_p;
        m_p += n;
        return at;
    }
    template<typename T>
    T number()
    {
        T v;
        std::memcpy(&v, take(sizeof v), sizeof v);
        return qFromLittleEndian(v);
    }
    double real()
    {
        const quint64 bits = number<quint64>();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QDateTime dateTime()
    {
        const qint64 ms = number<qint64>();
        return ms == kNullDateTime ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    QString text()
    {
        const quint32 n = number<quint32>();
        return QString::fromUtf8(take(qsizetype(n)), qsizetype(n));
    }
    QByteArrayView utf8()
    {
        const quint32 n = number<quint32>();
        return QByteArrayView(take(qsizetype(n)), qsizetype(n));
    }
    // Where a byte of this reader's data stands in the stream.
    qint64 streamPosition(const char *at) const { return m_origin + (at - m_begin); }
    bool atEnd() const { return m_p == m_end; }
    qsizetype remaining() const { return m_end - m_p; }
    qsizetype position() const { return m_p - m_begin; }
    const char *current() const { return m_p; }

private:
    const char *m_begin;
    const char *m_p;
    const char *m_end;
    qint64 m_origin;
};

// Repeated short texts (source application, folder, group) share one string in memory.
class TextPool
{
public:
    QString intern(QString s)
    {
        if (s.size() > 260)
            return s;
        auto it = m_pool.constFind(s);
        if (it != m_pool.constEnd())
            return *it;
        m_pool.insert(s);
        return s;
    }

private:
    QSet<QString> m_pool;
};

void writeHeader(Writer &w, const std::vector<FieldDescriptor> &fields)
{
    w.bytes(kMagic, sizeof kMagic);
    w.number<quint16>(kVersion);
    w.number<quint16>(quint16(fields.size()));
    for (const FieldDescriptor &f : fields) {
        const QByteArray name = f.name.toUtf8();
        w.number<quint8>(quint8(name.size()));
        w.bytes(name.constData(), name.size());
        w.number<quint8>(quint8(f.type));
        w.number<quint32>(f.size);
    }
}

std::vector<FieldDescriptor> readHeader(Reader &r);

std::vector<FieldDescriptor> readHeader(StreamSource &source)
{
    // Magic, version and field count first; then at most the largest description of each field.
    constexpr qsizetype kFixedPart = sizeof kMagic + 2 + 2;
    constexpr qsizetype kLargestField = 1 + 255 + 1 + 4;
    const QByteArrayView fixed = source.peek(kFixedPart);
    const quint16 count = fixed.size() == kFixedPart ? qFromLittleEndian<quint16>(fixed.data() + 6) : 0;
    Reader r(source.peek(kFixedPart + count * kLargestField));
    std::vector<FieldDescriptor> fields = readHeader(r);
    source.consume(r.position());
    return fields;
}

std::vector<FieldDescriptor> readHeader(Reader &r)
{
    if (r.remaining() < qsizetype(sizeof kMagic) || std::memcmp(r.take(sizeof kMagic), kMagic, sizeof kMagic) != 0)
        throw StorageError(QStringLiteral("The file is not an item table, or it is damaged."));
    const quint16 version = r.number<quint16>();
    if (version != kVersion)
        throw StorageError(QStringLiteral("The item table has an unknown format version (%1).").arg(version));
    const quint16 count = r.number<quint16>();
    if (count == 0)
        throw damaged(QStringLiteral("it has no fields"));
    std::vector<FieldDescriptor> fields;
    for (quint16 i = 0; i < count; ++i) {
        const quint8 nameLength = r.number<quint8>();
        FieldDescriptor f;
        f.name = QString::fromUtf8(r.take(nameLength), nameLength);
        const quint8 type = r.number<quint8>();
        if (type < quint8(FieldType::String) || type > quint8(FieldType::DateTime))
            throw damaged(QStringLiteral("a field has an unknown type"));
        f.type = FieldType(type);
        f.size = r.number<quint32>();
        fields.push_back(f);
    }
    return fields;
}

// What a walk over the records found.
struct Walk
{
    qint64 validLength = 0; // where a cut final record begins, or the stream's length
    qint64 records = 0;
    bool damaged = false; // some record before the end could not be read and was skipped
};

struct RecordHead
{
    quint8 kind;
    quint32 length; // of the payload
    qsizetype total() const { return kRecordOverhead + qsizetype(length); }
};

// The head of a record at the source's position: a known kind, with a length that kind can have.
std::optional<RecordHead> recordHeadAt(StreamSource &source)
{
    const QByteArrayView head = source.peek(kRecordOverhead);
    if (head.size() < kRecordOverhead)
        return std::nullopt;
    const RecordHead h{quint8(head[0]), qFromLittleEndian<quint32>(head.data() + 1)};
    if ((h.kind == DeleteRow && h.length != sizeof(qint32)) || (h.kind != DeleteRow && h.kind != PutRow))
        return std::nullopt;
    return h;
}

// A record that fits in the stream, has a known kind and a plausible length and whose checksum
// matches starts at the source's position.
bool wholeRecordAt(StreamSource &source)
{
    const std::optional<RecordHead> head = recordHeadAt(source);
    if (!head)
        return false;
    const quint32 length = head->length;
    const QByteArrayView record = source.peek(head->total());
    if (record.size() < head->total())
        return false;
    const char *payload = record.data() + 5;
    quint32 stored;
    std::memcpy(&stored, payload + length, sizeof stored);
    return recordChecksum(record.data(), payload, length) == qFromLittleEndian(stored);
}

// How the values of a put record lie in its payload, declared `declared` bytes long, of which the
// bytes `present` are there: whole (they end exactly at the declared end), cut short (they run
// past what is there, each fitting in the declared length) or impossible (one runs past the
// declared end, the values end before it, or a text is longer than any short field holds).
enum class RowShape { Whole, CutShort, Impossible };

RowShape shapeOfRow(QByteArrayView present, qint64 declared, const std::vector<FieldDescriptor> &fields)
{
    // Short fields hold a few hundred characters; a length far beyond is no length at all.
    constexpr qint64 kMostShortTextBytes = 64 << 10;
    qint64 at = 0;
    for (const FieldDescriptor &field : fields) {
        qint64 size = 0;
        switch (field.type) {
        case FieldType::String:
        case FieldType::Memo: {
            if (at + 4 > present.size())
                return at + 4 <= declared ? RowShape::CutShort : RowShape::Impossible;
            const qint64 text = qFromLittleEndian<quint32>(present.data() + at);
            if (field.type == FieldType::String && text > kMostShortTextBytes)
                return RowShape::Impossible;
            size = 4 + text;
            break;
        }
        case FieldType::Int32: size = 4; break;
        case FieldType::Int64:
        case FieldType::Double:
        case FieldType::DateTime: size = 8; break;
        case FieldType::Bool: size = 1; break;
        }
        if (at + size > declared)
            return RowShape::Impossible;
        if (at + size > present.size())
            return RowShape::CutShort;
        at += size;
    }
    return at == declared ? RowShape::Whole : RowShape::Impossible;
}

// A crash during a save can only cut the stream's end: the record there has a known kind, a
// length that runs past the bytes left and values that fit it as far as they are there (or not
// even its head is there). Anything else that fails its check is damage, wherever it stands.
bool cutShortAt(StreamSource &source, const std::vector<FieldDescriptor> &fields)
{
    if (source.peek(kRecordOverhead).size() < kRecordOverhead)
        return true;
    const std::optional<RecordHead> head = recordHeadAt(source);
    if (!head)
        return false;
    const QByteArrayView record = source.peek(head->total());
    if (record.size() >= head->total())
        return false;
    return head->kind == DeleteRow || shapeOfRow(record.sliced(5), head->length, fields) != RowShape::Impossible;
}

// Where the unscrambling fell out of step: the head of a record whose values could fit it, before
// its whole length is unscrambled and checked.
bool recordCouldStartAt(StreamSource &source, const std::vector<FieldDescriptor> &fields)
{
    // The head alone first: most places fail on it, and a try unscrambles only what it looks at.
    const std::optional<RecordHead> head = recordHeadAt(source);
    if (!head || head->kind == DeleteRow)
        return head.has_value();
    constexpr qsizetype kProbe = 1024;
    const QByteArrayView probe = source.peek(kRecordOverhead + kProbe);
    const QByteArrayView payload = probe.sliced(5, std::min<qsizetype>(probe.size() - 5, head->length));
    return shapeOfRow(payload, head->length, fields) != RowShape::Impossible;
}

// Skips bytes until a whole record starts; false when none follows before the end. A source that
// unscrambles tries each state the scrambler can be in at each place.
bool skipToNextRecord(StreamSource &source, const std::vector<FieldDescriptor> &fields)
{
    const auto recordStartsHere = [&] { return recordCouldStartAt(source, fields) && wholeRecordAt(source); };
    for (;;) {
        source.consume(1);
        if (source.peek(kRecordOverhead).size() < kRecordOverhead)
            return false;
        if (wholeRecordAt(source) || source.tryOtherStates(recordStartsHere))
            return true;
    }
}

// Walks the records after the header. A final record cut short by a crash during a save
// (cutShortAt) ends the walk. Any other record that cannot be read is damage: it is skipped,
// every whole record after it still counts, and the walk says so. onPut and onDelete throw
// StorageError on values they cannot take.
template<typename OnPut, typename OnDelete>
Walk walkRecords(StreamSource &source, const std::vector<FieldDescriptor> &fields, OnPut onPut, OnDelete onDelete)
{
    Walk walk;
    for (;;) {
        const qint64 start = source.position();
        if (source.peek(1).isEmpty()) {
            walk.validLength = start;
            return walk;
        }
        if (wholeRecordAt(source)) {
            Reader h(source.peek(kRecordOverhead));
            const quint8 kind = h.number<quint8>();
            const quint32 length = h.number<quint32>();
            const QByteArrayView record = source.peek(kRecordOverhead + qsizetype(length));
            Reader values(record.data() + 5, record.data() + 5 + length, start + 5);
            try {
                if (kind == PutRow)
                    onPut(values);
                else
                    onDelete(values);
                source.consume(record.size());
                ++walk.records;
                continue;
            } catch (const StorageError &) {
                // Values that do not fit the fields: damage like any other.
            }
        }
        const bool cut = cutShortAt(source, fields);
        if (!skipToNextRecord(source, fields)) {
            walk.validLength = start;
            walk.damaged = walk.damaged || !cut;
            return walk;
        }
        walk.damaged = true;
    }
}

// The values end where the record ends.
void requireEnd(const Reader &values)
{
    if (!values.atEnd())
        throw damaged(QStringLiteral("a record holds more than its values"));
}

// Rows in the order of their first put; a put of a known identifier replaces the row, a delete
// leaves a hole that is closed at the end.
template<typename Row>
class Replay
{
public:
    void reserve(size_t rows)
    {
        m_index.reserve(qsizetype(rows));
        m_rows.reserve(rows);
        m_alive.reserve(rows);
    }
    void put(qint64 id, Row row)
    {
        auto it = m_index.constFind(id);
        if (it != m_index.constEnd() && *it >= 0) {
            m_rows[size_t(*it)] = std::move(row);
            return;
        }
        m_index.insert(id, int(m_rows.size()));
        m_rows.push_back(std::move(row));
        m_alive.push_back(true);
    }
    void remove(qint64 id)
    {
        auto it = m_index.find(id);
        if (it == m_index.end() || *it < 0)
            return;
        m_alive[size_t(*it)] = false;
        m_rows[size_t(*it)] = Row();
        *it = -1;
    }
    std::vector<Row> take()
    {
        if (std::all_of(m_alive.begin(), m_alive.end(), [](bool alive) { return alive; }))
            return std::move(m_rows);
        std::vector<Row> out;
        out.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_alive[i])
                out.push_back(std::move(m_rows[i]));
        return out;
    }

private:
    QHash<qint64, int> m_index;
    std::vector<Row> m_rows;
    std::vector<bool> m_alive;
};

void writeValue(Writer &w, FieldType type, const QVariant &v)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: w.text(v.toString()); break;
    case FieldType::Int32: w.number<qint32>(v.toInt()); break;
    case FieldType::Int64: w.number<qint64>(v.toLongLong()); break;
    case FieldType::Bool: w.number<quint8>(v.toBool() ? 1 : 0); break;
    case FieldType::Double: w.real(v.toDouble()); break;
    case FieldType::DateTime: w.dateTime(v.toDateTime()); break;
    }
}

QVariant readValue(Reader &r, FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: return r.text();
    case FieldType::Int32: return r.number<qint32>();
    case FieldType::Int64: return r.number<qint64>();
    case FieldType::Bool: return r.number<quint8>() != 0;
    case FieldType::Double: return r.real();
    case FieldType::DateTime: return r.dateTime();
    }
    return {};
}

// contentAt: where the content's bytes start in the writer's output.
void writeRow(Writer &w, const ItemRecord &rec, qsizetype *contentAt = nullptr)
{
    w.number<qint32>(rec.id);
    w.text(rec.caption);
    if (contentAt)
        *contentAt = w.size() + qsizetype(sizeof(quint32));
    // A content that cannot be read as stored stops the write: never stored empty or garbled.
    w.utf8(rec.theContent.readUtf8());
    w.dateTime(rec.lastUsed);
    w.text(rec.copiedFrom);
    w.text(rec.group);
    w.number<qint32>(rec.contentType);
    w.number<quint8>(rec.isProtected ? 1 : 0);
    w.number<quint8>(rec.favorite ? 1 : 0);
    w.number<qint64>(rec.timesUsed);
    w.text(rec.applicationName);
    w.dateTime(rec.reminderDate);
    w.real(rec.itemSize);
    w.number<qint32>(rec.withReminder);
    w.number<qint32>(rec.eventType);
    w.text(rec.notes);
}

bool matchesDesign(const std::vector<FieldDescriptor> &stored)
{
    const auto &designed = DesignedItemFields();
    if (stored.size() != designed.size())
        return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        const FieldDescriptor &s = stored[i];
        const FieldDescriptor &d = designed[i];
        if (d.name.compare(s.name, Qt::CaseInsensitive) != 0 || d.type != s.type || d.size != s.size)
            return false;
    }
    return true;
}

int designedFieldIndex(const QString &name)
{
    const auto &designed = DesignedItemFields();
    for (size_t i = 0; i < designed.size(); ++i)
        if (designed[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

ItemContent readContent(Reader &r, const std::shared_ptr<const StoredContentFile> &file)
{
    const QByteArrayView bytes = r.utf8();
    if (!file || bytes.size() <= kContentInMemoryBytes)
        return ItemContent::fromUtf8(bytes.toByteArray());
    return ItemContent::inFile(file, r.streamPosition(bytes.data()), bytes.size(), ItemContent::hashOf(bytes));
}

ItemRecord readDesignedRow(Reader &r, TextPool &pool, const std::shared_ptr<const StoredContentFile> &file)
{
    ItemRecord rec;
    rec.id = r.number<qint32>();
    rec.caption = r.text();
    rec.theContent = readContent(r, file);
    rec.lastUsed = r.dateTime();
    rec.copiedFrom = pool.intern(r.text());
    rec.group = pool.intern(r.text());
    rec.contentType = r.number<qint32>();
    rec.isProtected = r.number<quint8>() != 0;
    rec.favorite = r.number<quint8>() != 0;
    rec.timesUsed = r.number<qint64>();
    rec.applicationName = pool.intern(r.text());
    rec.reminderDate = r.dateTime();
    rec.itemSize = r.real();
    rec.withReminder = r.number<qint32>();
    rec.eventType = r.number<qint32>();
    rec.notes = r.text();
    return rec;
}

qsizetype expectedSize(std::vector<ItemRecord>::const_iterator begin, std::vector<ItemRecord>::const_iterator end)
{
    qsizetype n = 256;
    for (auto r = begin; r != end; ++r)
        n += 120 + r->caption.size() + (r->theContent.utf8Size() < kSharedContentBytes ? r->theContent.utf8Size() : 0)
             + r->copiedFrom.size() + r->applicationName.size() + r->group.size() + r->notes.size();
    return n;
}

} // namespace

qsizetype RecordBytes::size() const
{
    qsizetype total = 0;
    for (const QByteArray &part : parts)
        total += part.size();
    return total;
}

QByteArray RecordBytes::joined() const
{
    if (parts.size() == 1)
        return parts.front();
    QByteArray all;
    all.reserve(size());
    for (const QByteArray &part : parts)
        all += part;
    return all;
}

QByteArray WriteItemTableStream(const std::vector<ItemRecord> &rows)
{
    return WriteItemTableHeader() + WriteRowRecords(rows, 0, rows.size()).joined();
}

QByteArray WriteItemTableHeader()
{
    Writer w(512);
    writeHeader(w, DesignedItemFields());
    return w.take().joined();
}

RecordBytes WriteRowRecords(const std::vector<ItemRecord> &rows, size_t begin, size_t end,
                            std::vector<qsizetype> *contentsAt)
{
    Writer w(expectedSize(rows.begin() + qsizetype(begin), rows.begin() + qsizetype(end)));
    for (size_t i = begin; i < end; ++i) {
        qsizetype contentAt = 0;
        w.record(PutRow, [&] { writeRow(w, rows[i], &contentAt); });
        if (contentsAt)
            contentsAt->push_back(contentAt);
    }
    return w.take();
}

qint64 StoredTableBytes(const ItemTable &table)
{
    // A put record is as long as one of an empty row plus its texts.
    static const qint64 header = WriteItemTableHeader().size();
    static const qint64 textlessRow = WriteRowRecords({ItemRecord()}, 0, 1).size();
    return header + table.rowCount() * textlessRow + table.textBytes();
}

QByteArray WriteStoredTable(const StoredTable &table)
{
    Writer w(4096);
    writeHeader(w, table.fields);
    for (const auto &row : table.rows)
        w.record(PutRow, [&] {
            for (size_t f = 0; f < table.fields.size(); ++f)
                writeValue(w, table.fields[f].type, f < row.size() ? row[f] : QVariant());
        });
    return w.take().joined();
}

RecordBytes WriteChangeRecords(const ItemTable &table, qint64 *recordCount)
{
    return WriteChangeRecords(table, table.changes(), recordCount);
}

RecordBytes WriteChangeRecords(const ItemTable &table, const ItemTableChanges &changes, qint64 *recordCount)
{
    const auto &events = changes.events;
    // One record per row: its current values, or its deletion when that came last. Each goes
    // where the row's first event was, so that new rows reach the file in the order they were
    // added (a row added and then changed again before the save must not overtake later ones).
    QHash<qint32, bool> deletedAtLast;
    for (const auto &event : events)
        deletedAtLast.insert(event.id, event.deleted);
    QSet<qint32> written;
    Writer w(4096);
    qint64 count = 0;
    for (const auto &event : events) {
        if (written.contains(event.id))
            continue;
        written.insert(event.id);
        if (deletedAtLast.value(event.id)) {
            w.record(DeleteRow, [&] { w.number<qint32>(event.id); });
        } else {
            const int row = table.rowOfId(event.id);
            if (row < 0)
                continue;
            w.record(PutRow, [&] { writeRow(w, table.row(row)); });
        }
        ++count;
    }
    if (recordCount)
        *recordCount = count;
    return w.take();
}

namespace {

// The rows of a stream with any field set; damaged tells whether records had to be skipped.
std::vector<std::vector<QVariant>> readStoredRows(const std::vector<FieldDescriptor> &fields, StreamSource &source,
                                                  bool *damaged)
{
    Replay<std::vector<QVariant>> replay;
    const Walk walk = walkRecords(
        source, fields,
        [&](Reader &values) {
            std::vector<QVariant> row;
            row.reserve(fields.size());
            for (const FieldDescriptor &f : fields)
                row.push_back(readValue(values, f.type));
            requireEnd(values);
            const qint64 id = row.front().toLongLong();
            replay.put(id, std::move(row));
        },
        [&](Reader &values) { replay.remove(values.number<qint32>()); });
    *damaged = walk.damaged;
    return replay.take();
}

} // namespace

StoredTable ReadStoredTable(QByteArrayView stream)
{
    MemoryStreamSource source(stream);
    StoredTable table;
    table.fields = readHeader(source);
    bool damagedRecords = false;
    table.rows = readStoredRows(table.fields, source, &damagedRecords);
    if (damagedRecords)
        throw damaged(QStringLiteral("a record before the end cannot be read"));
    return table;
}

StreamLoad LoadItemTableStream(QByteArrayView stream, ItemTable &table)
{
    MemoryStreamSource source(stream);
    return LoadItemTableStream(source, table);
}

StreamLoad ReplayItemRecords(StreamSource &source, std::vector<ItemRecord> &rows, size_t expectedRows)
{
    TextPool pool;
    const std::shared_ptr<const StoredContentFile> contentFile = source.contentFile();
    Replay<ItemRecord> replay;
    replay.reserve(std::max(rows.size(), expectedRows));
    for (ItemRecord &row : rows) {
        const qint32 id = row.id;
        replay.put(id, std::move(row));
    }
    const Walk walk = walkRecords(
        source, DesignedItemFields(),
        [&](Reader &values) {
            ItemRecord rec = readDesignedRow(values, pool, contentFile);
            requireEnd(values);
            const qint32 id = rec.id;
            replay.put(id, std::move(rec));
        },
        [&](Reader &values) { replay.remove(values.number<qint32>()); });
    rows = replay.take();
    StreamLoad result;
    result.validLength = walk.validLength;
    result.records = walk.records;
    result.damaged = walk.damaged;
    return result;
}

StreamLoad LoadItemTableStream(StreamSource &source, ItemTable &table)
{
    StreamLoad result;
    const std::vector<FieldDescriptor> fields = readHeader(source);
    if (matchesDesign(fields)) {
        std::vector<ItemRecord> rows;
        result = ReplayItemRecords(source, rows);
        table.resetRows(std::move(rows));
        return result;
    }

    // Another field set: copy by name, every stored field but the identifier; new identifiers.
    const std::vector<std::vector<QVariant>> stored = readStoredRows(fields, source, &result.damaged);
    std::vector<int> target;
    for (size_t f = 0; f < fields.size(); ++f)
        target.push_back(f == 0 ? -1 : designedFieldIndex(fields[f].name));
    std::vector<ItemRecord> rows;
    rows.reserve(stored.size());
    qint32 id = 1;
    for (const auto &values : stored) {
        ItemRecord rec;
        for (size_t f = 0; f < values.size(); ++f)
            if (target[f] >= 0)
                rec.setValue(ItemField(target[f]), values[f]);
        rec.id = id++;
        rows.push_back(std::move(rec));
    }
    table.resetRows(std::move(rows));
    result.converted = true;
    result.validLength = source.position();
    return result;
}
