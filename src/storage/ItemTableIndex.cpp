/*
 * Writes and reads back an index of the item table's rows, so that a table can be taken up again
 * without replaying its own records. The writing side turns a snapshot into one block of plain
 * bytes with a checksum at its end, scrambles the block and saves it, either at once or on a
 * background chain that keeps the writes in order. The reading side undoes these steps in reverse
 * and compares what the index says about the table with the file now at that path. The field order
 * in indexBytes and readIndex is the format, so the two must change together. An index that does
 * not fit gives an empty result rather than an error.
 */
#include "ItemTableIndex.h"

#include "ItemTableStream.h"
#include "Scrambler.h"
#include "StoredContentFile.h"

#include "core/items/ItemContent.h"
#include "files/AtomicFile.h"
#include "files/PrivateFiles.h"
#include "files/StorageError.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <zlib.h>

namespace {

constexpr char kMagic[4] = {'S', 'I', 'T', 'X'};
// readIndex turns down every other number, so a change to the layout needs a new value here;
// otherwise old bytes would be read as the wrong fields.
constexpr quint16 kVersion = 1;
// The table's plain bytes just before the indexed length that must still be the same.
constexpr qint64 kCheckedBytes = 64 << 10;
// Entry i of a states list is the scrambler state just before byte i * kStep of the table.
constexpr qint64 kStep = StoredContentFile::kStateStep;

// The content hash may differ between machines (it is seeded per CPU kind): an index whose hash
// of this text differs holds hashes this process would not compute.
size_t hashKind()
{
    return ItemContent::hashOf("Stow.it row index");
}

// Device and inode together name a file whatever its path. A table replaced by renaming a new file
// over it gets another identity, while appending to it keeps the same one.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

std::optional<FileIdentity> identityOf(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

// Asks about the path, not an open descriptor: the answer is whichever file lies there now, which
// may differ from the one a descriptor still holds open. A missing file gives nullopt.
std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

quint32 crcOf(QByteArrayView bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size())));
}

// Rounds up, as a last partial step needs its starting state too: 0 bytes need 0 states, 1 byte
// and kStep bytes need 1, kStep + 1 bytes need 2.
qint64 statesUpTo(qint64 length)
{
    return (length + kStep - 1) / kStep;
}

class IndexWriter
{
public:
    // The type argument fixes the width on disk, so callers spell it out, and IndexReader must ask
    // for the same type at the same place.
    template<typename T>
    void number(T v)
    {
        const T le = qToLittleEndian(v);
        m_out.append(reinterpret_cast<const char *>(&le), sizeof le);
    }
    void bytes(QByteArrayView b)
    {
        number<quint64>(quint64(b.size()));
        m_out.append(b);
    }
    QByteArray &out() { return m_out; }

private:
    QByteArray m_out;
};

// Reads from a view without owning the bytes, so the buffer behind it must outlive the reader and
// the parts it hands out. Every read goes through take, which keeps m_pos within the data.
class IndexReader
{
public:
    explicit IndexReader(QByteArrayView data)
        : m_data(data)
    {
    }
    template<typename T>
    T number()
    {
        T v;
        std::memcpy(&v, take(sizeof v).data(), sizeof v);
        return qFromLittleEndian(v);
    }
    // A stored length too large for qint64 turns negative here, and take refuses it.
    QByteArrayView bytes() { return take(qint64(number<quint64>())); }
    QByteArrayView take(qint64 n)
    {
        // Compares with what is left instead of adding n to m_pos, which could overflow for a huge
        // n.
        if (n < 0 || n > m_data.size() - m_pos)
            throw StorageError(QStringLiteral("The item table's index is cut short."));
        const QByteArrayView part = m_data.sliced(m_pos, n);
        m_pos += n;
        return part;
    }
    bool atEnd() const { return m_pos == m_data.size(); }

private:
    QByteArrayView m_data;
    qint64 m_pos = 0;
};

// The table's scrambler states up to `length`: those the file knows, and the rest computed from
// its plain bytes; the state after `length` must come out as `state`.
std::vector<std::uint16_t> statesOf(const StoredContentFile &table, qint64 length, std::uint16_t state)
{
    std::vector<std::uint16_t> states = table.states();
    const size_t needed = size_t(statesUpTo(length));
    if (needed == 0 || states.empty())
        throw StorageError(QStringLiteral("No scrambler states of %1.").arg(table.path()));
    // The last known state within the range is where computing resumes. With 3 known states and a
    // length of 4.5 steps, 5 are needed: reading starts at step 2, and the loop adds the states
    // for steps 3 and 4. With 7 known, the list is cut to 5 and just the last half step is run
    // through.
    const size_t known = std::min(states.size(), needed);
    states.resize(known);
    const qint64 from = qint64(known - 1) * kStep;
    const QByteArray plain = table.read(from, length - from);
    const auto *data = reinterpret_cast<const std::uint8_t *>(plain.constData());
    std::uint16_t at = states.back();
    for (qint64 step = 0; step < plain.size(); step += kStep) {
        // The state at the first step is already the last entry of the list; adding it again would
        // shift all later ones.
        if (step > 0)
            states.push_back(at);
        at = StateAfterPlain(data + step, std::min(kStep, plain.size() - step), kFileKey, at);
    }
    if (at != state || states.size() != needed)
        throw StorageError(QStringLiteral("%1 is not the file its rows were taken from.").arg(table.path()));
    return states;
}

QByteArray indexBytes(const ItemTableIndexSnapshot &snapshot, const FileIdentity &identity)
{
    const StoredContentFile &table = *snapshot.table;
    const qint64 length = snapshot.length;
    const std::vector<std::uint16_t> states = statesOf(table, length, snapshot.state);
    // For a length of 100000 the check starts at 34464; a table shorter than kCheckedBytes is
    // checked from its first byte.
    const qint64 checkedFrom = std::max<qint64>(0, length - kCheckedBytes);

    IndexWriter w;
    w.out().append(kMagic, sizeof kMagic);
    w.number<quint16>(kVersion);
    w.number<quint64>(identity.device);
    w.number<quint64>(identity.inode);
    w.number<qint64>(length);
    w.number<quint16>(snapshot.state);
    w.number<qint64>(snapshot.records);
    w.number<qint64>(checkedFrom);
    w.number<quint32>(crcOf(table.read(checkedFrom, length - checkedFrom)));
    w.number<quint64>(hashKind());
    w.number<quint32>(quint32(states.size()));
    for (std::uint16_t s : states)
        w.number<quint16>(s);

    // Long contents that lie in this table file are kept as their places; the rest as bytes.
    std::vector<ItemRecord> rows = snapshot.rows;
    IndexWriter places;
    quint32 placeCount = 0;
    const ContentFile *lastFile = nullptr;
    bool lastIsTable = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ItemContent &content = rows[i].theContent;
        if (!content.isInFile())
            continue;
        // Neighbouring rows often share a file, so the answer is remembered until the file
        // changes, which saves an fstat for each row.
        if (content.file() != lastFile) {
            lastFile = content.file();
            // Every content file is one the storage opened: its descriptor tells which file it is.
            const auto *stored = dynamic_cast<const StoredContentFile *>(lastFile);
            lastIsTable = lastFile == &table || (stored && identityOf(stored->handle()) == identity);
        }
        // A reader can rely on the first length bytes alone, so a content that ends beyond them is
        // stored as bytes, like one from another file.
        if (!lastIsTable || content.fileOffset() + content.utf8Size() > length)
            continue;
        places.number<quint32>(quint32(i));
        places.number<qint64>(content.fileOffset());
        places.number<qint64>(content.utf8Size());
        places.number<quint64>(quint64(content.hash()));
        ++placeCount;
        // Emptied in the copied rows, so the row records below don't carry the text a second time;
        // readIndex puts the content back from its place.
        rows[i].theContent = ItemContent();
    }
    w.number<quint32>(quint32(rows.size()));
    w.bytes(WriteRowRecords(rows, 0, rows.size()).joined());
    w.number<quint32>(placeCount);
    w.out().append(places.out());
    // The checksum covers everything before it and must stay the last field, since the reader cuts
    // it off the end.
    w.number<quint32>(crcOf(w.out()));
    return std::move(w.out());
}

// Parses an index that passed its checksum; throws StorageError on anything that does not fit.
std::optional<IndexedTable> readIndex(const QString &tablePath, QByteArrayView plain)
{
    IndexReader r(plain);
    if (std::memcmp(r.take(sizeof kMagic).data(), kMagic, sizeof kMagic) != 0 || r.number<quint16>() != kVersion)
        return std::nullopt;
    FileIdentity identity;
    identity.device = r.number<quint64>();
    identity.inode = r.number<quint64>();
    IndexedTable indexed;
    indexed.length = r.number<qint64>();
    indexed.state = r.number<quint16>();
    indexed.records = r.number<qint64>();
    const qint64 checkedFrom = r.number<qint64>();
    const quint32 checkedCrc = r.number<quint32>();
    if (r.number<quint64>() != quint64(hashKind()))
        return std::nullopt;
    std::vector<std::uint16_t> states(r.number<quint32>());
    for (std::uint16_t &s : states)
        s = r.number<quint16>();
    // The upper bound on checkedFrom also rules out a negative length, because checkedFrom itself
    // must be at least 0.
    if (qint64(states.size()) != statesUpTo(indexed.length) || checkedFrom < 0 || checkedFrom > indexed.length)
        return std::nullopt;

    auto table = std::make_shared<StoredContentFile>(tablePath);
    struct stat info;
    // The file may be longer than the indexed length, as records appended later leave the indexed
    // part valid. A shorter or replaced file makes the index useless.
    if (identityOf(table->handle()) != identity || ::fstat(table->handle(), &info) != 0
        || info.st_size < indexed.length)
        return std::nullopt;
    table->setStates(std::move(states));
    if (crcOf(table->read(checkedFrom, indexed.length - checkedFrom)) != checkedCrc)
        return std::nullopt;

    const quint32 rowCount = r.number<quint32>();
    const QByteArrayView records = r.bytes();
    MemoryStreamSource source(records);
    const StreamLoad load = ReplayItemRecords(source, indexed.rows, rowCount);
    // The records must replay to their very end and give exactly rowCount rows, because the places
    // below refer to rows by number.
    if (load.damaged || load.validLength != records.size() || indexed.rows.size() != rowCount)
        return std::nullopt;
    for (quint32 places = r.number<quint32>(); places > 0; --places) {
        const quint32 row = r.number<quint32>();
        const qint64 offset = r.number<qint64>();
        const qint64 size = r.number<qint64>();
        const size_t hash = size_t(r.number<quint64>());
        if (row >= rowCount || offset < 0 || size < 0 || offset + size > indexed.length)
            return std::nullopt;
        // The stored hash is handed over, so the text need not be read to compute it; this is why
        // an index with another hashKind is refused above.
        indexed.rows[row].theContent = ItemContent::inFile(table, offset, size, hash);
    }
    if (!r.atEnd())
        return std::nullopt;
    indexed.table = std::move(table);
    return indexed;
}

// Holds the newest background write. Each write first waits for the one before it, so waiting for
// the last waits for the whole chain, and the destructor does so when the process exits normally.
struct PendingIndexes
{
    std::mutex mutex;
    std::shared_future<void> last;
    ~PendingIndexes()
    {
        if (last.valid())
            last.wait();
    }
};

PendingIndexes &pendingIndexes()
{
    static PendingIndexes pending;
    return pending;
}

} // namespace

void WriteItemTableIndex(const QString &tablePath, const ItemTableIndexSnapshot &snapshot)
{
    // Taken from the open descriptor, as the snapshot's offsets belong to that file even if
    // another one has since taken over the path.
    const std::optional<FileIdentity> identity = identityOf(snapshot.table->handle());
    if (!identity)
        throw StorageError(QStringLiteral("Cannot read %1.").arg(tablePath));
    QByteArray data = indexBytes(snapshot, *identity);
    auto *bytes = reinterpret_cast<std::uint8_t *>(data.data());
    // Comes after the checksum was added, so the checksum is scrambled too; the reader must
    // unscramble before it can compare.
    ScrambleBytes(bytes, bytes, data.size(), kFileKey, kFileKey.initialState);

    const QString path = ItemTableIndexPath(tablePath);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    file.setPermissions(kPrivateFile);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    // A whole write may have replaced the table meanwhile; its own index follows.
    if (identityOf(tablePath) != identity) {
        file.cancelWriting();
        return;
    }
    CommitDurably(file);
}

void WriteItemTableIndexLater(const QString &tablePath, ItemTableIndexSnapshot snapshot)
{
    PendingIndexes &pending = pendingIndexes();
    std::lock_guard lock(pending.mutex);
    // The task keeps its own copy of the previous future. Without it, replacing pending.last could
    // drop the final reference to a running std::async task and block here until that task ended.
    pending.last =
        std::async(std::launch::async, [before = pending.last, tablePath, snapshot = std::move(snapshot)]() mutable {
            if (before.valid())
                before.wait();
            // Released when written: the future keeps this function.
            const ItemTableIndexSnapshot rows = std::move(snapshot);
            try {
                WriteItemTableIndex(tablePath, rows);
            } catch (const StorageError &error) {
                // Nobody collects a result from the future, so a failed write is logged here and
                // the next one in the chain still runs.
                qWarning("%s", qPrintable(error.message()));
            }
        }).share();
}

void WaitForItemTableIndex()
{
    PendingIndexes &pending = pendingIndexes();
    std::shared_future<void> last;
    {
        // The lock is held just for the copy, so new writes can be queued during the wait; those
        // queued after this point are not waited for.
        std::lock_guard lock(pending.mutex);
        last = pending.last;
    }
    if (last.valid())
        last.wait();
}

std::optional<IndexedTable> ReadItemTableIndex(const QString &tablePath)
{
    QFile file(ItemTableIndexPath(tablePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    auto *bytes = reinterpret_cast<std::uint8_t *>(data.data());
    UnscrambleBytes(bytes, bytes, data.size(), kFileKey, kFileKey.initialState);
    if (data.size() < qsizetype(sizeof(quint32)))
        return std::nullopt;
    // Checked before any parsing, so a torn or altered index is turned away before its counts and
    // lengths are used.
    const QByteArrayView body = QByteArrayView(data).chopped(sizeof(quint32));
    if (crcOf(body) != qFromLittleEndian<quint32>(data.constData() + body.size()))
        return std::nullopt;
    try {
        return readIndex(tablePath, body);
    } catch (const StorageError &) {
        // A read past the end or a table that cannot be read counts as having no usable index, the
        // same as a missing one.
        return std::nullopt;
    }
}
