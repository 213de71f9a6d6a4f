#include "ItemTableStream.h"
#include "ItemTable.h"
#include "StorageError.h"

#include <QHash>
#include <QStringEncoder>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace {

constexpr char kMagic[4] = {'S', 'I', 'T', 'B'};
constexpr quint16 kVersion = 1;
constexpr qint64 kNullDateTime = std::numeric_limits<qint64>::min();

class Writer
{
public:
    explicit Writer(qsizetype expected) { m_out.reserve(expected); }

    void bytes(const void *data, qsizetype n) { m_out.append(static_cast<const char *>(data), n); }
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
        // Length first, patched after encoding straight into the buffer.
        const qsizetype lengthAt = m_out.size();
        number<quint32>(0);
        const qsizetype maxBytes = s.size() * 3;
        const qsizetype start = m_out.size();
        m_out.resize(start + maxBytes);
        char *end = m_encoder.appendToBuffer(m_out.data() + start, s);
        const qsizetype used = end - (m_out.data() + start);
        m_out.resize(start + used);
        const quint32 le = qToLittleEndian(quint32(used));
        std::memcpy(m_out.data() + lengthAt, &le, sizeof le);
    }
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

class Reader
{
public:
    explicit Reader(QByteArrayView data)
        : m_p(data.data()), m_end(data.data() + data.size())
    {
    }

    const char *take(qsizetype n)
    {
        if (n < 0 || m_end - m_p < n)
            throw StorageError(QStringLiteral("The item table ends too early: it is damaged."));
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
    bool atEnd() const { return m_p == m_end; }
    qsizetype remaining() const { return m_end - m_p; }

private:
    const char *m_p;
    const char *m_end;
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

void writeHeader(Writer &w, const std::vector<FieldDescriptor> &fields, quint32 rowCount)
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
    w.number<quint32>(rowCount);
}

std::vector<FieldDescriptor> readHeader(Reader &r, quint32 &rowCount)
{
    if (r.remaining() < qsizetype(sizeof kMagic) || std::memcmp(r.take(sizeof kMagic), kMagic, sizeof kMagic) != 0)
        throw StorageError(QStringLiteral("The file is not an item table, or it is damaged."));
    const quint16 version = r.number<quint16>();
    if (version != kVersion)
        throw StorageError(QStringLiteral("The item table has an unknown format version (%1).").arg(version));
    const quint16 count = r.number<quint16>();
    std::vector<FieldDescriptor> fields;
    for (quint16 i = 0; i < count; ++i) {
        const quint8 nameLength = r.number<quint8>();
        FieldDescriptor f;
        f.name = QString::fromUtf8(r.take(nameLength), nameLength);
        const quint8 type = r.number<quint8>();
        if (type < quint8(FieldType::String) || type > quint8(FieldType::DateTime))
            throw StorageError(QStringLiteral("The item table has a field of unknown type: it is damaged."));
        f.type = FieldType(type);
        f.size = r.number<quint32>();
        fields.push_back(f);
    }
    rowCount = r.number<quint32>();
    // Every row takes at least one byte per field: a count beyond that is damage, not a row.
    if (!fields.empty() && rowCount > quint64(r.remaining()) / fields.size())
        throw StorageError(QStringLiteral("The item table's row count does not fit its size: it is damaged."));
    return fields;
}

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

bool matchesDesign(const std::vector<FieldDescriptor> &stored)
{
    const auto &designed = DesignedItemFields();
    if (stored.size() != designed.size())
        return false;
    for (const FieldDescriptor &s : stored) {
        auto same = [&](const FieldDescriptor &d) {
            return d.name.compare(s.name, Qt::CaseInsensitive) == 0 && d.type == s.type && d.size == s.size;
        };
        if (std::none_of(designed.begin(), designed.end(), same))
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

// The fast path: the stored fields are the designed ones, possibly in another order.
std::vector<ItemRecord> readDesignedRows(Reader &r, const std::vector<FieldDescriptor> &fields, quint32 rowCount)
{
    std::vector<ItemField> order;
    for (const FieldDescriptor &f : fields)
        order.push_back(ItemField(designedFieldIndex(f.name)));
    TextPool pool;
    std::vector<ItemRecord> rows;
    rows.reserve(rowCount);
    for (quint32 i = 0; i < rowCount; ++i) {
        ItemRecord rec;
        for (ItemField field : order) {
            switch (field) {
            case ItemField::ID: rec.id = r.number<qint32>(); break;
            case ItemField::Caption: rec.caption = r.text(); break;
            case ItemField::TheContent: rec.theContent = r.text(); break;
            case ItemField::LastUsed: rec.lastUsed = r.dateTime(); break;
            case ItemField::CopiedFrom: rec.copiedFrom = pool.intern(r.text()); break;
            case ItemField::Group: rec.group = pool.intern(r.text()); break;
            case ItemField::ContentType: rec.contentType = r.number<qint32>(); break;
            case ItemField::Protected: rec.isProtected = r.number<quint8>() != 0; break;
            case ItemField::Favorite: rec.favorite = r.number<quint8>() != 0; break;
            case ItemField::TimesUsed: rec.timesUsed = r.number<qint64>(); break;
            case ItemField::ApplicationName: rec.applicationName = pool.intern(r.text()); break;
            case ItemField::ReminderDate: rec.reminderDate = r.dateTime(); break;
            case ItemField::ItemSize: rec.itemSize = r.real(); break;
            case ItemField::WithReminder: rec.withReminder = r.number<qint32>(); break;
            case ItemField::EventType: rec.eventType = r.number<qint32>(); break;
            case ItemField::Notes: rec.notes = r.text(); break;
            }
        }
        rows.push_back(std::move(rec));
    }
    return rows;
}

qsizetype expectedSize(const std::vector<ItemRecord> &rows)
{
    qsizetype n = 256;
    for (const ItemRecord &r : rows)
        n += 120 + r.caption.size() + r.theContent.size() + r.copiedFrom.size() + r.applicationName.size()
             + r.group.size() + r.notes.size();
    return n;
}

} // namespace

QByteArray WriteItemTableStream(const std::vector<ItemRecord> &rows)
{
    Writer w(expectedSize(rows));
    writeHeader(w, DesignedItemFields(), quint32(rows.size()));
    for (const ItemRecord &rec : rows) {
        w.number<qint32>(rec.id);
        w.text(rec.caption);
        w.text(rec.theContent);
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
    return w.take();
}

QByteArray WriteStoredTable(const StoredTable &table)
{
    Writer w(4096);
    writeHeader(w, table.fields, quint32(table.rows.size()));
    for (const auto &row : table.rows)
        for (size_t f = 0; f < table.fields.size(); ++f)
            writeValue(w, table.fields[f].type, f < row.size() ? row[f] : QVariant());
    return w.take();
}

StoredTable ReadStoredTable(QByteArrayView stream)
{
    Reader r(stream);
    quint32 rowCount = 0;
    StoredTable table;
    table.fields = readHeader(r, rowCount);
    table.rows.reserve(rowCount);
    for (quint32 i = 0; i < rowCount; ++i) {
        std::vector<QVariant> row;
        row.reserve(table.fields.size());
        for (const FieldDescriptor &f : table.fields)
            row.push_back(readValue(r, f.type));
        table.rows.push_back(std::move(row));
    }
    if (!r.atEnd())
        throw StorageError(QStringLiteral("The item table has data after its last row: it is damaged."));
    return table;
}

bool LoadItemTableStream(QByteArrayView stream, ItemTable &table)
{
    {
        Reader r(stream);
        quint32 rowCount = 0;
        const std::vector<FieldDescriptor> fields = readHeader(r, rowCount);
        if (matchesDesign(fields)) {
            std::vector<ItemRecord> rows = readDesignedRows(r, fields, rowCount);
            if (!r.atEnd())
                throw StorageError(QStringLiteral("The item table has data after its last row: it is damaged."));
            table.resetRows(std::move(rows));
            return false;
        }
    }

    // Another field set: copy by name, every stored field but the identifier; new identifiers.
    const StoredTable stored = ReadStoredTable(stream);
    std::vector<int> target;
    for (size_t f = 0; f < stored.fields.size(); ++f)
        target.push_back(f == 0 ? -1 : designedFieldIndex(stored.fields[f].name));
    std::vector<ItemRecord> rows;
    rows.reserve(stored.rows.size());
    qint32 id = 1;
    for (const auto &values : stored.rows) {
        ItemRecord rec;
        for (size_t f = 0; f < values.size(); ++f)
            if (target[f] >= 0)
                rec.setValue(ItemField(target[f]), values[f]);
        rec.id = id++;
        rows.push_back(std::move(rec));
    }
    table.resetRows(std::move(rows));
    return true;
}
