/*
 * Scrambles records into one of two buffers and writes each full buffer on another thread while
 * the next one fills. At most one write runs at a time, which keeps the bytes in order and the
 * other buffer free. A failed write surfaces as an exception at the next wait. Along the way the
 * scrambler's state is noted at fixed distances and the place of each long content is kept, for
 * the caller to take afterwards.
 */
#include "ScrambledTableWriter.h"

#include "ItemTableStream.h"
#include "Scrambler.h"
#include "StoredContentFile.h"

#include "files/StorageError.h"

#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype kBufferBytes = qsizetype(1) << 20;

} // namespace

ScrambledTableWriter::ScrambledTableWriter(QFileDevice &file, std::uint16_t state)
    : m_file(file),
      m_state(state)
{
}

// Uses wait() and not get(), which would rethrow a failed write's exception out of the destructor.
ScrambledTableWriter::~ScrambledTableWriter()
{
    // A write that failed halfway must not go on after the file is gone.
    if (m_writing.valid())
        m_writing.wait();
}

void ScrambledTableWriter::write(const RecordBytes &plain)
{
    for (const QByteArray &part : plain.parts)
        scramble(part);
    // Sends the partly filled buffer. When the bytes ended exactly on a full buffer there is
    // nothing to send, and the wait below is what completes the write and reports its failure.
    submit();
    waitForWriting();
    if (m_syncEvery > 0 && m_written - m_syncedAt >= m_syncEvery) {
        // flush() comes first because fdatasync covers only what has left the device's own buffer.
        if (!m_file.flush() || ::fdatasync(m_file.handle()) != 0)
            throw StorageError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        m_syncedAt = m_written;
    }
}

void ScrambledTableWriter::scramble(QByteArrayView plain)
{
    constexpr qint64 kStep = StoredContentFile::kStateStep;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(plain.data());
    for (qsizetype done = 0; done < plain.size();) {
        QByteArray &buffer = m_buffers[m_filling];
        if (buffer.isEmpty())
            buffer.resize(kBufferBytes);
        // Position of the next byte: m_written counts the buffers handed over, m_filled the bytes
        // still waiting in this one.
        const qint64 at = m_written + m_filled;
        if (at % kStep == 0)
            m_states.push_back(m_state);
        // Stops at the end of the input, the next state mark or the end of the buffer, whichever
        // is nearest. With marks every 100 bytes and at = 250, at most 50 bytes go in, so the next
        // round starts exactly on a mark.
        const qsizetype n = std::min({plain.size() - done, qsizetype(kStep - at % kStep), kBufferBytes - m_filled});
        m_state = ScrambleBytes(bytes + done, reinterpret_cast<std::uint8_t *>(buffer.data()) + m_filled, n, kFileKey,
                                m_state);
        m_filled += n;
        done += n;
        if (m_filled == kBufferBytes)
            submit();
    }
}

void ScrambledTableWriter::submit()
{
    if (m_filled == 0)
        return;
    waitForWriting();
    const QByteArray *buffer = &m_buffers[m_filling];
    const qsizetype size = m_filled;
    auto writeBuffer = [this, buffer, size] {
        // Cleared so that an old error is not reported as the reason for this write.
        errno = 0;
        if (m_file.write(buffer->constData(), size) != size) {
            // A write cut short records no error in the device; the system's reason is in errno.
            const QString why = m_file.error() != QFileDevice::NoError || errno == 0
                                    ? m_file.errorString()
                                    : QString::fromLocal8Bit(std::strerror(errno));
            throw StorageError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), why));
        }
    };
    // A small write is not worth a thread.
    if (size < kBufferBytes)
        writeBuffer();
    else
        m_writing = std::async(std::launch::async, writeBuffer);
    // Counted at handover, possibly before the thread has finished. The lambda holds its own
    // buffer pointer and size because the members change here.
    m_written += size;
    m_filling = 1 - m_filling;
    m_filled = 0;
}

void ScrambledTableWriter::waitForWriting()
{
    // get() rethrows the thread's exception and leaves the future invalid, so a second call
    // returns at once.
    if (m_writing.valid())
        m_writing.get();
}

bool ScrambledTableWriter::writeTable(const std::vector<ItemRecord> &rows, const std::atomic_bool *cancel)
{
    constexpr qsizetype kPiece = 1 << 20;
    write({{WriteItemTableHeader()}});
    for (size_t begin = 0; begin < rows.size();) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        size_t end = begin;
        qsizetype estimate = 0;
        // Takes at least one row, however large, then more until the estimate reaches a megabyte;
        // 512 allows for a row's other fields. Contents of 400000 bytes go three to a piece:
        // 400512, 801024, 1201536.
        while (end < rows.size() && (end == begin || estimate < kPiece))
            estimate += rows[end++].theContent.utf8Size() + 512;
        std::vector<qsizetype> contentsAt;
        const RecordBytes piece = WriteRowRecords(rows, begin, end, &contentsAt);
        // Must come before write(piece): contentsAt counts from the start of the piece, and
        // m_written is still the position where the piece will begin.
        for (size_t i = begin; i < end; ++i)
            if (rows[i].theContent.utf8Size() > kContentInMemoryBytes)
                m_contents.push_back({rows[i].id, m_written + contentsAt[i - begin], rows[i].theContent});
        write(piece);
        begin = end;
    }
    return true;
}
