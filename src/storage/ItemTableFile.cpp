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

#include <unistd.h>

namespace {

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
    QByteArray data = ReadWholeFile(path);
    auto *bytes = reinterpret_cast<std::uint8_t *>(data.data());
    const std::uint16_t end = UnscrambleBytes(bytes, bytes, data.size(), kFileKey, kFileKey.initialState);
    const StreamLoad load = LoadItemTableStream(data, table);
    if (load.converted) {
        SaveItemTable(table, settingsFolder);
        return;
    }
    if (load.validLength < data.size()) {
        // A save was cut short at the end: keep the file as it was and write it whole next time.
        QFile::copy(path, path + QStringLiteral(".cut-")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")));
        table.fileState = {};
        table.markAllChanged();
        return;
    }
    table.fileState = {path, data.size(), modifiedMs(path), end, load.records, data.size()};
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
