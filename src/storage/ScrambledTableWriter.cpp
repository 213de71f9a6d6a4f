#include "ScrambledTableWriter.h"
#include "ItemTableStream.h"
#include "Scrambler.h"
#include "StorageError.h"
#include "StoredContentFile.h"

#include <QFileDevice>

#include <unistd.h>

ScrambledTableWriter::ScrambledTableWriter(QFileDevice &file, std::uint16_t state)
    : m_file(file), m_state(state)
{
}

void ScrambledTableWriter::write(QByteArray plain)
{
    auto *bytes = reinterpret_cast<std::uint8_t *>(plain.data());
    constexpr qint64 kStep = StoredContentFile::kStateStep;
    for (qint64 done = 0; done < plain.size();) {
        const qint64 at = m_written + done;
        if (at % kStep == 0)
            m_states.push_back(m_state);
        const qint64 n = std::min(plain.size() - done, kStep - at % kStep);
        m_state = ScrambleBytes(bytes + done, bytes + done, n, kFileKey, m_state);
        done += n;
    }
    if (m_file.write(plain) != plain.size())
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
    m_written += plain.size();
    if (m_syncEvery > 0 && m_written - m_syncedAt >= m_syncEvery) {
        if (!m_file.flush() || ::fdatasync(m_file.handle()) != 0)
            throw StorageError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        m_syncedAt = m_written;
    }
}

bool ScrambledTableWriter::writeTable(const std::vector<ItemRecord> &rows, const std::atomic_bool *cancel)
{
    constexpr qsizetype kPiece = 1 << 20;
    write(WriteItemTableHeader());
    for (size_t begin = 0; begin < rows.size();) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        size_t end = begin;
        qsizetype estimate = 0;
        while (end < rows.size() && (end == begin || estimate < kPiece))
            estimate += rows[end++].theContent.utf8Size() + 512;
        std::vector<qsizetype> contentsAt;
        QByteArray piece = WriteRowRecords(rows, begin, end, &contentsAt);
        for (size_t i = begin; i < end; ++i)
            if (rows[i].theContent.utf8Size() > kContentInMemoryBytes)
                m_contents.push_back({rows[i].id, m_written + contentsAt[i - begin], rows[i].theContent});
        write(std::move(piece));
        begin = end;
    }
    return true;
}
