#pragma once

#include "ContentRelocation.h"

#include "core/items/ItemRecord.h"
#include "core/items/ItemTable.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// Writes the item table file whole, anew, on a thread of its own, from a snapshot of the rows,
// while saves keep adding changes to the current file. finish() adds what changed since the
// snapshot and puts the new file in place with one rename: a crash at any moment leaves either
// the old file with every save in it or the new one.
class ItemTableRewrite
{
public:
    // Takes the snapshot and starts writing settingsFolder + "ClipboardContainer.stm" + ".rewrite".
    // written runs on the writing thread once it is done, successful or not.
    ItemTableRewrite(ItemTable &table, const QString &settingsFolder, std::function<void()> written = {});
    // Stops the writing and removes what was written: the current file stays.
    ~ItemTableRewrite();
    ItemTableRewrite(const ItemTableRewrite &) = delete;
    ItemTableRewrite &operator=(const ItemTableRewrite &) = delete;

    // The snapshot is in the new file (or the writing failed).
    bool isWritten() const { return m_written.load(); }
    // Waits for the writing, then adds the records of the changes since the snapshot, makes the
    // file durable and renames it over the table file; the table's file state follows. Throws
    // StorageError, leaving the current file as it is; the table keeps its changes either way.
    void finish();

    // The temporary file a rewrite writes to, left behind only by a crash (the next rewrite
    // overwrites it; removeLeftover removes it while no rewrite runs).
    static QString temporaryPath(const QString &settingsFolder);
    static void removeLeftover(const QString &settingsFolder);

private:
    void write();

    ItemTable &m_table;
    QString m_path;
    QFile m_file;
    std::vector<ItemRecord> m_snapshot;
    qint64 m_snapshotRows = 0;
    std::function<void()> m_onWritten;
    std::atomic_bool m_cancel = false;
    std::atomic_bool m_written = false;
    QString m_error;
    qint64 m_length = 0;
    std::uint16_t m_state = 0;
    std::vector<WrittenContent> m_contents;
    std::vector<std::uint16_t> m_states;
    std::thread m_worker;
};
