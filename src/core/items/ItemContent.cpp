/*
 * Holds content either as UTF-8 bytes in memory or as a range in a shared file, with m_file
 * telling the two apart. Whole reads from the file go through checkedFileBytes, which compares the
 * hash and marks the range verified; after that leading() may read just the front. readUtf8 passes
 * failures on, while toUtf8 and toString turn them into an empty result.
 */
#include "ItemContent.h"

#include "ContentFile.h"
#include "ContentReadFailures.h"

#include "files/StorageError.h"
#include "memory/LargeBuffers.h"

#include <QHash>
#include <QLoggingCategory>
#include <QStringEncoder>

namespace {

// A copied text may be tens of megabytes: its UTF-8 goes into a buffer that asked for huge pages
// before the first write.
QByteArray utf8Of(const QString &text)
{
    // Three bytes per UTF-16 unit is the upper bound: a surrogate pair takes four bytes for two
    // units.
    if (text.size() * 3 < kHugePagesWorthIt)
        return text.toUtf8();
    QByteArray utf8(text.size() * 3, Qt::Uninitialized);
    PreferHugePages(utf8.data(), utf8.size());
    // Stateless treats the text as complete, so a lone high surrogate at the end is encoded as a
    // replacement instead of being held back for more input.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    utf8.truncate(encoder.appendToBuffer(utf8.data(), text) - utf8.data());
    utf8.squeeze();
    return utf8;
}

} // namespace

ItemContent::ItemContent(const QString &text)
    : m_utf8(utf8Of(text)),
      m_hash(hashOf(m_utf8))
{
}

ItemContent ItemContent::fromUtf8(QByteArray utf8)
{
    ItemContent content;
    // Hashed before the move below takes the bytes away.
    content.m_hash = hashOf(utf8);
    content.m_utf8 = std::move(utf8);
    return content;
}

ItemContent ItemContent::inFile(std::shared_ptr<const ContentFile> file, qint64 offset, qint64 length, size_t hash)
{
    ItemContent content;
    content.m_file = std::move(file);
    content.m_offset = offset;
    content.m_length = length;
    content.m_hash = hash;
    return content;
}

size_t ItemContent::hashOf(QByteArrayView utf8)
{
    return qHash(utf8, 0);
}

QByteArray ItemContent::checkedFileBytes(bool reportFailure) const
{
    try {
        QByteArray bytes = m_file->read(m_offset, m_length);
        // The hash covers the whole content, so a partial read could not be checked against it.
        if (hashOf(bytes) != m_hash)
            throw StorageError(QStringLiteral("%1 does not hold the content stored at byte %2 any more: the file "
                                              "was damaged or changed by another program.")
                                   .arg(m_file->path())
                                   .arg(m_offset));
        m_file->markVerified(m_offset);
        return bytes;
    } catch (const StorageError &error) {
        if (reportFailure)
            ReportContentReadFailure(error.message());
        throw;
    }
}

QByteArray ItemContent::readUtf8() const
{
    return m_file ? checkedFileBytes(true) : m_utf8;
}

bool ItemContent::isReadable() const
{
    try {
        // The comma expression reads and checks for its effect, then yields true; a failure
        // arrives as an exception.
        return !m_file || m_file->isVerified(m_offset) || (checkedFileBytes(false), true);
    } catch (const StorageError &) {
        return false;
    }
}

QByteArray ItemContent::toUtf8() const
{
    try {
        return readUtf8();
    } catch (const StorageError &error) {
        qWarning("%s", qPrintable(error.message()));
        return {};
    }
}

QString ItemContent::toString() const
{
    return QString::fromUtf8(toUtf8());
}

QString ItemContent::leading(qsizetype characters) const
{
    // A character takes at most four bytes; a sequence cut at the end decodes to one replacement
    // character past the ones asked for, which left() drops.
    const qint64 length = std::min(qint64(characters) * 4, utf8Size());
    if (!m_file)
        return QString::fromUtf8(m_utf8.first(length)).left(characters);
    if (!m_file->isVerified(m_offset)) {
        const QByteArray whole = toUtf8();
        // A failed read yields no bytes, so the length is capped by what arrived.
        return QString::fromUtf8(QByteArrayView(whole).first(std::min(length, qint64(whole.size())))).left(characters);
    }
    try {
        return QString::fromUtf8(m_file->read(m_offset, length)).left(characters);
    } catch (const StorageError &error) {
        // This read bypasses checkedFileBytes, so it must report its own failure.
        ReportContentReadFailure(error.message());
        qWarning("%s", qPrintable(error.message()));
        return {};
    }
}

bool ItemContent::isSameAs(const ItemContent &other) const
{
    if (m_file || other.m_file)
        return m_file == other.m_file && m_offset == other.m_offset && m_length == other.m_length;
    // Copies of a QByteArray share their buffer, so equal pointers mean a copy; equal text encoded
    // separately has another buffer.
    return m_utf8.constData() == other.m_utf8.constData() && m_utf8.size() == other.m_utf8.size();
}

bool ItemContent::operator==(const ItemContent &other) const
{
    if (m_hash != other.m_hash || utf8Size() != other.utf8Size())
        return false;
    if (m_file && m_file == other.m_file && m_offset == other.m_offset)
        return true;
    return toUtf8() == other.toUtf8();
}
