/*
 * Replaces the item table file by a fresh one, written from a copy of the rows while the table
 * stays in use. The constructor takes the copy and starts a thread on write(), which fills a
 * temporary file in the same folder. finish() joins that thread, appends one record for each row
 * changed since, and renames the file into place. The join also lets finish() read the thread's
 * results without a lock.
 */
#include "ItemTableRewrite.h"

#include "ItemTableFile.h"
#include "ItemTableIndex.h"
#include "ItemTableStream.h"
#include "ScrambledTableWriter.h"
#include "Scrambler.h"

#include "files/PrivateFiles.h"
#include "files/StorageError.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Little enough that a capture's own flush meanwhile waits for a few milliseconds at most.
constexpr qint64 kSyncEvery = 4 << 20;

// The rename itself survives a crash only once the folder's entry is on disk.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString ItemTableRewrite::temporaryPath(const QString &settingsFolder)
{
    return settingsFolder + ItemTableFileName() + QStringLiteral(".rewrite");
}

void ItemTableRewrite::removeLeftover(const QString &settingsFolder)
{
    QFile::remove(temporaryPath(settingsFolder));
}

ItemTableRewrite::ItemTableRewrite(ItemTable &table, const QString &settingsFolder, std::function<void()> written)
    : m_table(table),
      m_path(settingsFolder + ItemTableFileName()),
      m_file(temporaryPath(settingsFolder)),
      m_snapshot(table.rows()),
      m_snapshotRows(qint64(m_snapshot.size())),
      m_onWritten(std::move(written))
{
    // Started on the thread that just copied the rows, with nothing between, so each later change
    // is in the log.
    m_table.startSnapshotLog();
    m_worker = std::thread([this] { write(); });
}

ItemTableRewrite::~ItemTableRewrite()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    if (m_file.isOpen())
        m_file.close();
    // An empty m_path marks a finished rewrite, whose temporary file already has the table's name.
    if (!m_path.isEmpty())
        QFile::remove(m_file.fileName());
    m_table.takeSnapshotLog();
}

void ItemTableRewrite::write()
{
    try {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw StorageError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        // Set before the first byte, so the contents are not readable by others even while being
        // written.
        m_file.setPermissions(kPrivateFile);
        ScrambledTableWriter writer(m_file, kFileKey.initialState);
        writer.syncEvery(kSyncEvery);
        if (writer.writeTable(m_snapshot, &m_cancel)) {
            // The bulk goes to disk here: finish() then only waits for the few records after it.
            if (!m_file.flush() || ::fdatasync(m_file.handle()) != 0)
                throw StorageError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
            m_length = writer.written();
            m_state = writer.state();
            m_contents = writer.takeWrittenContents();
            m_states = writer.takeStates();
        } else {
            // Stopping counts as an error, so finish() cannot put a partial file in place.
            m_error = QStringLiteral("The rewrite of %1 was stopped.").arg(m_path);
        }
    } catch (const StorageError &failure) {
        m_error = failure.message();
    }
    // The rows may change on the window's thread from now on; the snapshot's copies go here.
    m_snapshot = {};
    // Set before the callback, which thus finds isWritten() true. The callback runs on m_worker,
    // so it must not call finish() or destroy this object: both join that thread.
    m_written = true;
    if (m_onWritten)
        m_onWritten();
}

void ItemTableRewrite::finish()
{
    if (m_worker.joinable())
        m_worker.join();
    // Taken before the checks below, so the logging ends even when they throw.
    const ItemTableChanges since = m_table.takeSnapshotLog();
    if (!m_error.isEmpty())
        throw StorageError(m_error);
    if (since.everything)
        throw StorageError(QStringLiteral("The rows were replaced while %1 was rewritten.").arg(m_path));

    QMutexLocker locker(&ItemTableFileLock());
    qint64 records = 0;
    // Continues from the scrambler state after the snapshot, so both parts read as one stream.
    ScrambledTableWriter writer(m_file, m_state);
    writer.write(WriteChangeRecords(m_table, since, &records));
    // The data must be on disk before the rename, or a crash could leave the table's name on an
    // incomplete file.
    if (!m_file.flush() || ::fdatasync(m_file.handle()) != 0)
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
    m_file.close();
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
        throw StorageError(QStringLiteral("Cannot replace %1 by its rewrite.").arg(m_path));
    syncFolder(QFileInfo(m_path).absolutePath());
    // This writer counts only its own bytes: 1000 from the snapshot and 60 appended make 1060.
    const qint64 length = m_length + writer.written();
    m_table.fileState = ItemTableLeftAs(m_path, length, writer.state(), m_snapshotRows + records, m_length);
    // The file holds every row as it is in memory now.
    m_table.clearChanges();
    if (auto written = RelocateContents(m_table, m_path, m_contents, std::move(m_states)))
        WriteItemTableIndexLater(
            m_path, {m_table.rows(), std::move(written), length, writer.state(), m_table.fileState.records});
    m_contents = {};
    // Nothing is left to remove.
    m_path.clear();
}
