#include "ItemTableFile.h"
#include "AtomicFile.h"
#include "ItemTable.h"
#include "ItemTableStream.h"
#include "Scrambler.h"
#include "StorageError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QThread>

#include <cstring>

#include <unistd.h>

namespace {

// The file's plain bytes, read and unscrambled a few megabytes at a time.
class ScrambledFileSource : public StreamSource
{
public:
    explicit ScrambledFileSource(QFile &file)
        : m_file(file)
    {
    }

    QByteArrayView peek(qsizetype n) override
    {
        while (m_buffer.size() - m_pos < n && !m_atEnd)
            fill(n);
        return QByteArrayView(m_buffer).sliced(m_pos, std::min(n, m_buffer.size() - m_pos));
    }
    void consume(qsizetype n) override
    {
        m_pos += n;
        m_consumed += n;
    }
    qint64 position() const override { return m_consumed; }
    // The scrambler's state after the last byte read.
    quint16 state() const { return m_state; }

private:
    static constexpr qsizetype kChunk = 4 << 20;

    void fill(qsizetype wanted)
    {
        // Only the bytes not consumed yet stay.
        const qsizetype kept = m_buffer.size() - m_pos;
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(kept));
        m_buffer.resize(kept);
        m_pos = 0;
        const qsizetype chunk = std::max(kChunk, wanted - kept);
        m_buffer.resize(kept + chunk);
        const qint64 got = m_file.read(m_buffer.data() + kept, chunk);
        if (got < 0)
            throw StorageError(QStringLiteral("Cannot read %1: %2").arg(m_file.fileName(), m_file.errorString()));
        m_buffer.resize(kept + got);
        m_atEnd = got == 0;
        auto *bytes = reinterpret_cast<std::uint8_t *>(m_buffer.data() + kept);
        m_state = UnscrambleBytes(bytes, bytes, got, kFileKey, m_state);
    }

    QFile &m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    quint16 m_state = kFileKey.initialState;
    bool m_atEnd = false;
};

// The file is written whole again once the records added since then outnumber the rows twice
// over or the file has grown to more than twice its compact size.
bool dueForCompaction(const ItemTable &table)
{
    const ItemTableFileState &state = table.fileState;
    return state.records > 2 * qint64(table.rowCount()) + 256 || state.length > 2 * state.compactLength + (8 << 20);
}

qint64 modifiedMs(const QString &path)
{
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

// The file is still as this process last left it: nobody else wrote or replaced it.
bool fileIsAsLeft(const ItemTable &table, const QString &path)
{
    const ItemTableFileState &state = table.fileState;
    const QFileInfo info(path);
    return state.path == path && info.isFile() && info.size() == state.length
           && info.lastModified().toMSecsSinceEpoch() == state.modifiedMs;
}

void writeWhole(ItemTable &table, const QString &path)
{
    QByteArray data = WriteItemTableStream(table.rows());
    auto *bytes = reinterpret_cast<std::uint8_t *>(data.data());
    const std::uint16_t end = ScrambleBytes(bytes, bytes, data.size(), kFileKey, kFileKey.initialState);
    WriteFileAtomically(path, data);
    table.fileState = {path, data.size(), modifiedMs(path), end, qint64(table.rowCount()), data.size()};
}

void appendChanges(ItemTable &table, const QString &path)
{
    qint64 records = 0;
    QByteArray data = WriteChangeRecords(table, &records);
    if (data.isEmpty())
        return;
    ItemTableFileState &state = table.fileState;
    auto *bytes = reinterpret_cast<std::uint8_t *>(data.data());
    const std::uint16_t end = ScrambleBytes(bytes, bytes, data.size(), kFileKey, state.scramblerState);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(state.length) || file.write(data) != data.size()
        || !file.flush() || ::fdatasync(file.handle()) != 0) {
        // A half-written end is left out when the file is read; the next save writes it whole.
        state.path.clear();
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    file.close();
    state.length += data.size();
    state.modifiedMs = modifiedMs(path);
    state.scramblerState = end;
    state.records += records;
}

} // namespace

QRecursiveMutex &ItemTableFileLock()
{
    static QRecursiveMutex lock;
    return lock;
}

void LoadItemTable(ItemTable &table, const QString &settingsFolder)
{
    const QString path = settingsFolder + ItemTableFileName();
    if (!QFileInfo(path).isFile()) {
        table.clear();
        table.fileState = {};
        return;
    }
    QMutexLocker locker(&ItemTableFileLock());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    ScrambledFileSource source(file);
    const StreamLoad load = LoadItemTableStream(source, table);
    file.close();
    if (load.converted) {
        SaveItemTable(table, settingsFolder);
        return;
    }
    if (load.validLength < size) {
        // A save was cut short at the end: keep the file as it was and write it whole next time.
        QFile::copy(path, path + QStringLiteral(".cut-")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")));
        table.fileState = {};
        table.markAllChanged();
        return;
    }
    table.fileState = {path, size, modifiedMs(path), source.state(), load.records, size};
    table.clearChanges();
}

bool SaveItemTable(ItemTable &table, const QString &settingsFolder)
{
    QMutexLocker locker(&ItemTableFileLock());
    const QString path = settingsFolder + ItemTableFileName();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        try {
            if (!table.changes().everything && fileIsAsLeft(table, path) && !dueForCompaction(table))
                appendChanges(table, path);
            else
                writeWhole(table, path);
            table.clearChanges();
            return true;
        } catch (const StorageError &) {
            if (attempt < 3)
                QThread::msleep(500);
        }
    }
    return false;
}

QString LoadItemTableKeepingDamaged(ItemTable &table, const QString &settingsFolder)
{
    try {
        LoadItemTable(table, settingsFolder);
        return {};
    } catch (const StorageError &error) {
        table.clear();
        table.fileState = {};
        const QString path = settingsFolder + ItemTableFileName();
        const QString aside = path + QStringLiteral(".damaged-")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(path, aside))
            throw StorageError(QStringLiteral("%1\r\nThe file %2 could not be moved aside.").arg(error.message(), path));
        return QStringLiteral("The item table could not be read and was kept as %1. Stow.it starts with an empty "
                              "history.\r\n%2")
            .arg(aside, error.message());
    }
}
