#include "ItemTableFile.h"

#include "ContentRelocation.h"
#include "ItemTableIndex.h"
#include "ItemTableStream.h"
#include "ResyncingScrambledSource.h"
#include "ScrambledTableWriter.h"
#include "Scrambler.h"
#include "StoredContentFile.h"
#include "TableStamp.h"

#include "core/items/ItemTable.h"
#include "files/AtomicFile.h"
#include "files/PrivateFiles.h"
#include "files/StorageError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSaveFile>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The file's plain bytes, read and unscrambled a few megabytes at a time on a second thread,
// while the caller turns the bytes before them into rows. The file stays open afterwards for the
// contents left in it.
class ScrambledFileSource : public StreamSource
{
public:
    explicit ScrambledFileSource(const QString &path)
        : ScrambledFileSource(std::make_shared<StoredContentFile>(path), 0, kFileKey.initialState)
    {
    }
    // The file from `from` on (a multiple of StoredContentFile::kStateStep, where the file's
    // states end), whose scrambler state there is `state`.
    ScrambledFileSource(std::shared_ptr<StoredContentFile> file, qint64 from, quint16 state)
        : m_file(std::move(file)),
          m_from(from),
          m_fromState(state),
          m_consumed(from)
    {
        struct stat info;
        if (::fstat(m_file->handle(), &info) != 0)
            throw StorageError(
                QStringLiteral("Cannot read %1: %2").arg(m_file->path(), QString::fromLocal8Bit(strerror(errno))));
        m_size = info.st_size;
        m_reader = std::thread([this] { readAll(); });
    }
    ~ScrambledFileSource() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_reader.join();
    }

    qint64 size() const { return m_size; }

    QByteArrayView peek(qsizetype n) override
    {
        while (m_buffer.size() - m_pos < n && !m_atEnd)
            fill();
        return QByteArrayView(m_buffer).sliced(m_pos, std::min(n, m_buffer.size() - m_pos));
    }
    void consume(qsizetype n) override
    {
        m_pos += n;
        m_consumed += n;
    }
    qint64 position() const override { return m_consumed; }
    std::shared_ptr<const StoredContentFile> contentFile() const override { return m_file; }
    // The scrambler's state after the file's last byte; known once everything was read.
    quint16 endState() const { return m_endState; }

private:
    static constexpr qsizetype kChunk = 2 << 20;
    static constexpr size_t kChunksAhead = 2;
    static constexpr quint16 kGuess = kFileKey.initialState;

    // Whole chunks of the file, retrying what a signal cut short; fewer bytes only at its end.
    qint64 readChunk(char *into, qint64 at)
    {
        qint64 got = 0;
        while (got < kChunk) {
            const ssize_t n = ::pread(m_file->handle(), into + got, size_t(kChunk - got), at + got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            got += n;
        }
        return got;
    }

    // Unscrambles bytes in place from state, noting the state at each step: they let a content be
    // read later from near its start.
    static quint16 unscrambleNoting(QByteArray &bytes, quint16 state, std::vector<quint16> &states)
    {
        auto *data = reinterpret_cast<std::uint8_t *>(bytes.data());
        for (qint64 step = 0; step < bytes.size(); step += StoredContentFile::kStateStep) {
            states.push_back(state);
            const qint64 n = std::min(StoredContentFile::kStateStep, bytes.size() - step);
            state = UnscrambleBytes(data + step, data + step, n, kFileKey, state);
        }
        return state;
    }

    // Mends a chunk unscrambled from kGuess once the true state before it is known.
    static quint16 mendGuessed(QByteArray &bytes, std::vector<quint16> &states, quint16 guessedEnd, quint16 actual)
    {
        auto *data = reinterpret_cast<std::uint8_t *>(bytes.data());
        std::int64_t mended = 0;
        const quint16 end = MendUnscrambled(data, bytes.size(), kFileKey, kGuess, actual, guessedEnd, &mended);
        // The states noted before the two chains met were the guess's.
        quint16 state = actual;
        for (size_t k = 0; qint64(k) * StoredContentFile::kStateStep < mended; ++k) {
            states[k] = state;
            const qint64 at = qint64(k) * StoredContentFile::kStateStep;
            state =
                StateAfterPlain(data + at, std::min(StoredContentFile::kStateStep, bytes.size() - at), kFileKey, state);
        }
        return end;
    }

    void readAll()
    {
        static_assert(kChunk % StoredContentFile::kStateStep == 0);
        quint16 state = m_fromState;
        for (qint64 at = m_from;;) {
            // Two chunks at a time: the second is unscrambled on another thread from a guessed
            // state, beside the first, and mended afterwards.
            QByteArray first = spareChunk();
            QByteArray second = spareChunk();
            const qint64 gotFirst = readChunk(first.data(), at);
            const qint64 gotSecond = gotFirst == kChunk ? readChunk(second.data(), at + gotFirst) : 0;
            if (gotFirst < 0 || gotSecond < 0) {
                std::lock_guard lock(m_mutex);
                m_error = QString::fromLocal8Bit(strerror(errno));
                m_done = true;
                m_changed.notify_all();
                return;
            }
            at += gotFirst + gotSecond;
            first.resize(gotFirst);
            second.resize(gotSecond);
            std::vector<quint16> firstStates;
            std::vector<quint16> secondStates;
            std::future<quint16> guessedEnd;
            if (gotSecond > 0)
                guessedEnd =
                    std::async(std::launch::async, [&] { return unscrambleNoting(second, kGuess, secondStates); });
            state = unscrambleNoting(first, state, firstStates);
            if (gotSecond > 0)
                state = mendGuessed(second, secondStates, guessedEnd.get(), state);
            for (quint16 noted : firstStates)
                m_file->addState(noted);
            for (quint16 noted : secondStates)
                m_file->addState(noted);
            if (gotFirst == 0) {
                std::lock_guard lock(m_mutex);
                m_endState = state;
                m_done = true;
                m_changed.notify_all();
                return;
            }
            if (!publish(std::move(first)) || (gotSecond > 0 && !publish(std::move(second))))
                return;
        }
    }

    // Hands a chunk to the reading side once there is room; false when reading stopped.
    bool publish(QByteArray chunk)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stop || m_chunks.size() < kChunksAhead; });
        if (m_stop)
            return false;
        m_chunks.push_back(std::move(chunk));
        m_changed.notify_all();
        return true;
    }

    void fill()
    {
        QByteArray chunk;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_chunks.empty() || m_done; });
            if (!m_error.isEmpty())
                throw StorageError(QStringLiteral("Cannot read %1: %2").arg(m_file->path(), m_error));
            if (m_chunks.empty()) {
                m_atEnd = true;
                return;
            }
            chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
        }
        m_changed.notify_all();
        // Only the bytes not consumed yet stay in front of the new ones.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        m_buffer.append(chunk);
        if (chunk.isDetached()) {
            std::lock_guard lock(m_mutex);
            m_spare.push_back(std::move(chunk));
        }
    }

    // Chunks go round: fresh memory for each would fault in every page of the file again.
    QByteArray spareChunk()
    {
        QByteArray chunk;
        {
            std::lock_guard lock(m_mutex);
            if (!m_spare.empty()) {
                chunk = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        chunk.resize(kChunk);
        return chunk;
    }

    std::shared_ptr<StoredContentFile> m_file;
    qint64 m_from = 0;
    quint16 m_fromState = 0;
    qint64 m_size = 0;
    std::thread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_chunks;
    std::vector<QByteArray> m_spare;
    QString m_error;
    bool m_done = false;
    bool m_stop = false;
    quint16 m_endState = 0;

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    bool m_atEnd = false;
};

// The file is written whole again once the records added since then outnumber the rows twice
// over or the file has grown to more than twice its compact size.
bool dueForCompaction(const ItemTable &table)
{
    const ItemTableFileState &state = table.fileState;
    return state.records > 2 * qint64(table.rowCount()) + 256 || state.length > 2 * state.compactLength + (8 << 20);
}

// Saves can add to the file: it is the one this process last wrote, of the length it left.
bool canAddTo(const ItemTable &table, const QString &path)
{
    const ItemTableFileState &state = table.fileState;
    const QFileInfo info(path);
    return state.path == path && info.isFile() && info.size() == state.length;
}

// The file is still as this process last left it: nobody else wrote or replaced it.
bool fileIsAsLeft(const ItemTable &table, const QString &path)
{
    const ItemTableFileState &state = table.fileState;
    return state.path == path && !state.touched && StampOf(path) == state.stamp && state.stamp.size == state.length;
}

void writeWhole(ItemTable &table, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    file.setPermissions(kPrivateFile);
    ScrambledTableWriter writer(file, kFileKey.initialState);
    try {
        writer.writeTable(table.rows());
    } catch (const StorageError &) {
        file.cancelWriting();
        throw;
    }
    CommitDurably(file);
    table.fileState =
        ItemTableLeftAs(path, writer.written(), writer.state(), qint64(table.rowCount()), writer.written());
    // After the relocation: the index keeps the contents as their places in the new file.
    if (auto written = RelocateContents(table, path, writer.takeWrittenContents(), writer.takeStates()))
        WriteItemTableIndexLater(
            path, {table.rows(), std::move(written), writer.written(), writer.state(), qint64(table.rowCount())});
}

void appendChanges(ItemTable &table, const QString &path)
{
    qint64 records = 0;
    const RecordBytes data = WriteChangeRecords(table, &records);
    if (data.parts.empty())
        return;
    ItemTableFileState &state = table.fileState;
    QFile file(path);
    ScrambledTableWriter writer(file, state.scramblerState);
    // Only a file nobody else touched may be noted as left after the records are added.
    state.touched = state.touched || StampOf(path) != state.stamp;
    QString why;
    const auto written = [&] {
        try {
            writer.write(data);
            return true;
        } catch (const StorageError &error) {
            why = error.message();
            return false;
        }
    };
    // Unbuffered: a write that fails says so at once and leaves no bytes behind in a buffer that
    // would keep the file from being cut back to its last whole record.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file.seek(state.length) || !written()
        || !file.flush() || ::fdatasync(file.handle()) != 0) {
        if (why.isEmpty())
            why = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        // Back to the end of the last complete record, so that the next save can add there again
        // (a full disk); when even that fails, the next save writes the file whole.
        if (!file.isOpen() || !file.resize(state.length) || !file.flush())
            state.path.clear();
        else if (!state.touched) {
            state.stamp = StampOf(file.handle()).value_or(FileStamp());
            NoteTableAsLeft(path, state.stamp);
        }
        throw StorageError(why);
    }
    state.length += writer.written();
    state.stamp = StampOf(file.handle()).value_or(FileStamp());
    file.close();
    state.scramblerState = writer.state();
    state.records += records;
    if (state.touched)
        ForgetTableAsLeft(path);
    else
        NoteTableAsLeft(path, state.stamp);
}

QString timeStamp(const QString &format)
{
    return QDateTime::currentDateTime().toString(format);
}

} // namespace

ItemTableFileState ItemTableLeftAs(const QString &path, qint64 length, quint16 scramblerState, qint64 records,
                                   qint64 compactLength)
{
    ItemTableFileState state;
    state.path = path;
    state.length = length;
    state.stamp = StampOf(path).value_or(FileStamp());
    state.scramblerState = scramblerState;
    state.records = records;
    state.compactLength = compactLength;
    NoteTableAsLeft(path, state.stamp);
    return state;
}

QRecursiveMutex &ItemTableFileLock()
{
    static QRecursiveMutex lock;
    return lock;
}

namespace {

// Records read past the index beyond this make the next start read them again: index anew.
constexpr qint64 kIndexLag = 4 << 20;

// Loads the rows from the table's index and the records added after it. False, with the table
// untouched, when there is no index that fits or the records after it are damaged or cut: the
// whole file is read then.
bool loadThroughIndex(ItemTable &table, const QString &path)
{
    std::optional<IndexedTable> indexed = ReadItemTableIndex(path);
    if (!indexed)
        return false;
    // The index stands for the table's bytes only while nobody but this program wrote to it.
    const std::optional<FileStamp> stamp = StampOf(indexed->table->handle());
    if (!stamp || stamp != TableAsLeft(path))
        return false;
    const qint64 size = stamp->size;
    quint16 endState = indexed->state;
    qint64 records = indexed->records;
    if (size > indexed->length) {
        // The records added since: read from the last state before them on, as a full load would.
        constexpr qint64 kStep = StoredContentFile::kStateStep;
        const qint64 from = indexed->length / kStep * kStep;
        std::vector<quint16> states = indexed->table->states();
        const quint16 stateAtFrom = from == indexed->length ? indexed->state : states[size_t(from / kStep)];
        states.resize(size_t(from / kStep));
        indexed->table->setStates(std::move(states));
        try {
            ScrambledFileSource source(indexed->table, from, stateAtFrom);
            source.peek(indexed->length - from);
            source.consume(indexed->length - from);
            const StreamLoad after = ReplayItemRecords(source, indexed->rows);
            if (after.damaged || after.validLength < size || source.size() != size)
                return false;
            endState = source.endState();
            records += after.records;
        } catch (const StorageError &error) {
            qWarning("%s", qPrintable(error.message()));
            return false;
        }
    }
    table.resetRows(std::move(indexed->rows));
    table.fileState = ItemTableLeftAs(path, size, endState, records, size);
    table.clearChanges();
    if (size - indexed->length > kIndexLag)
        WriteItemTableIndexLater(path, {table.rows(), indexed->table, size, endState, records});
    return true;
}

} // namespace

ItemTableLoad LoadItemTable(ItemTable &table, const QString &settingsFolder)
{
    const QString path = settingsFolder + ItemTableFileName();
    if (!QFileInfo(path).isFile()) {
        table.clear();
        table.fileState = {};
        return {};
    }
    QMutexLocker locker(&ItemTableFileLock());
    if (loadThroughIndex(table, path))
        return {};
    StreamLoad load;
    qint64 size = 0;
    quint16 endState = 0;
    std::shared_ptr<const StoredContentFile> contentFile;
    {
        ScrambledFileSource source(path);
        load = LoadItemTableStream(source, table);
        size = source.size();
        endState = source.endState();
        contentFile = source.contentFile();
    }
    ItemTableLoad result;
    if (load.damaged) {
        // Read once more with the unscrambling put back in step after each damage: the records
        // right after a spoilt byte count too.
        ResyncingScrambledSource again(ReadWholeFile(path));
        load = LoadItemTableStream(again, table);
        // Never to be overwritten: the file goes aside as it is, the rows read from it are
        // written anew.
        result.damagedCopy = path + QStringLiteral(".damaged-") + timeStamp(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(path, result.damagedCopy)) {
            table.clear();
            throw StorageError(QStringLiteral("The item table %1 is damaged and could not be moved aside.").arg(path));
        }
    }
    if (load.converted || load.damaged) {
        table.fileState = {};
        SaveItemTable(table, settingsFolder);
        return result;
    }
    if (load.validLength < size) {
        // A save was cut short at the end: keep the file as it was and write it whole next time.
        QFile::copy(path, path + QStringLiteral(".cut-") + timeStamp(QStringLiteral("yyyyMMdd-HHmmsszzz")));
        ForgetTableAsLeft(path);
        table.fileState = {};
        table.markAllChanged();
        return result;
    }
    table.fileState = ItemTableLeftAs(path, size, endState, load.records, size);
    table.clearChanges();
    WriteItemTableIndexLater(path, {table.rows(), std::move(contentFile), size, endState, load.records});
    return result;
}

namespace {

// Runs one save of the table under the file's lock; a failure becomes the message in `error`.
template<typename Save>
bool GuardedSave(ItemTable &table, const QString &settingsFolder, QString *error, Save save)
{
    QMutexLocker locker(&ItemTableFileLock());
    try {
        save(settingsFolder + ItemTableFileName());
        table.clearChanges();
        return true;
    } catch (const StorageError &failure) {
        if (error)
            *error = failure.message();
        return false;
    }
}

} // namespace

bool SaveItemTable(ItemTable &table, const QString &settingsFolder, QString *error)
{
    return GuardedSave(table, settingsFolder, error, [&table](const QString &path) {
        if (!table.changes().everything && fileIsAsLeft(table, path) && !dueForCompaction(table))
            appendChanges(table, path);
        else
            writeWhole(table, path);
    });
}

bool SaveItemTableChanges(ItemTable &table, const QString &settingsFolder, bool *wholeWriteDue, QString *error)
{
    return GuardedSave(table, settingsFolder, error, [&table, wholeWriteDue](const QString &path) {
        if (!table.changes().everything && canAddTo(table, path)) {
            *wholeWriteDue = !fileIsAsLeft(table, path) || dueForCompaction(table);
            appendChanges(table, path);
        } else {
            *wholeWriteDue = false;
            writeWhole(table, path);
        }
    });
}

QString DamagedTableText(const QString &damagedCopy, int rowsKept)
{
    return QStringLiteral("The item table was damaged and was kept as %1. The %2 items that could still be read "
                          "were kept; what stood in the damaged part is lost.")
        .arg(damagedCopy)
        .arg(rowsKept);
}

QString LoadItemTableKeepingDamaged(ItemTable &table, const QString &settingsFolder)
{
    try {
        const ItemTableLoad load = LoadItemTable(table, settingsFolder);
        if (load.damagedCopy.isEmpty())
            return {};
        return DamagedTableText(load.damagedCopy, table.rowCount());
    } catch (const StorageError &error) {
        table.clear();
        table.fileState = {};
        const QString path = settingsFolder + ItemTableFileName();
        const QString aside = path + QStringLiteral(".damaged-") + timeStamp(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(path, aside))
            throw StorageError(
                QStringLiteral("%1\r\nThe file %2 could not be moved aside.").arg(error.message(), path));
        return QStringLiteral("The item table could not be read and was kept as %1. Stow.it starts with an empty "
                              "history.\r\n%2")
            .arg(aside, error.message());
    }
}
