#pragma once

#include "ContentRelocation.h"
#include "ItemTableStream.h"

#include "core/items/ItemRecord.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <future>
#include <vector>

class QFileDevice;

// Writes plain item-table stream to an open file, scrambled as it goes through two buffers of a
// megabyte: one is scrambled while another thread writes the other, so that a large content
// costs little more than its writing and needs no second copy in memory. Throws StorageError.
class ScrambledTableWriter
{
public:
    // state: the scrambler's state after the bytes the file holds before.
    ScrambledTableWriter(QFileDevice &file, std::uint16_t state);
    ~ScrambledTableWriter();

    // Everything is in the file once this returns.
    void write(const RecordBytes &plain);
    // The header and one put record per row. Returns false, having written only part, when
    // cancel became true meanwhile.
    bool writeTable(const std::vector<ItemRecord> &rows, const std::atomic_bool *cancel = nullptr);
    // Makes what was written durable after every `bytes`, so that no more than that waits in the
    // page cache: a flush of another file on the same disk (a capture's) would wait for all of it.
    void syncEvery(qint64 bytes) { m_syncEvery = bytes; }

    qint64 written() const { return m_written; }
    std::uint16_t state() const { return m_state; }
    // The long contents writeTable wrote and where; the state at every
    // StoredContentFile::kStateStep bytes written (see RelocateContents). Both count from the
    // file's start when the writer started there.
    std::vector<WrittenContent> takeWrittenContents() { return std::move(m_contents); }
    std::vector<std::uint16_t> takeStates() { return std::move(m_states); }

private:
    void scramble(QByteArrayView plain);
    // Hands the filled buffer to the writing thread, once the one before is written.
    void submit();
    void waitForWriting();

    QFileDevice &m_file;
    QByteArray m_buffers[2];
    int m_filling = 0;
    qsizetype m_filled = 0;
    std::future<void> m_writing;
    std::uint16_t m_state;
    qint64 m_written = 0;
    qint64 m_syncEvery = 0;
    qint64 m_syncedAt = 0;
    std::vector<WrittenContent> m_contents;
    std::vector<std::uint16_t> m_states;
};
