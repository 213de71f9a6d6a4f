#pragma once

#include "ContentRelocation.h"
#include "ItemRecord.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <vector>

class QFileDevice;

// Writes plain item-table stream to an open file, scrambled as it goes, in pieces of about a
// megabyte, so that a large table needs no second copy in memory. Throws StorageError.
class ScrambledTableWriter
{
public:
    // state: the scrambler's state after the bytes the file holds before.
    ScrambledTableWriter(QFileDevice &file, std::uint16_t state);

    void write(QByteArray plain);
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
    QFileDevice &m_file;
    std::uint16_t m_state;
    qint64 m_written = 0;
    qint64 m_syncEvery = 0;
    qint64 m_syncedAt = 0;
    std::vector<WrittenContent> m_contents;
    std::vector<std::uint16_t> m_states;
};
