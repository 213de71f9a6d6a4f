#include "ItemContent.h"
#include "StorageError.h"
#include "StoredContentFile.h"

#include "memory/LargeBuffers.h"

#include <QHash>
#include <QLoggingCategory>
#include <QStringEncoder>

namespace {

// A copied text may be tens of megabytes: its UTF-8 goes into a buffer that asked for huge pages
// before the first write.
QByteArray utf8Of(const QString &text)
{
    if (text.size() * 3 < kHugePagesWorthIt)
        return text.toUtf8();
    QByteArray utf8(text.size() * 3, Qt::Uninitialized);
    PreferHugePages(utf8.data(), utf8.size());
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    utf8.truncate(encoder.appendToBuffer(utf8.data(), text) - utf8.data());
    utf8.squeeze();
    return utf8;
}

} // namespace

ItemContent::ItemContent(const QString &text)
    : m_utf8(utf8Of(text)), m_hash(hashOf(m_utf8))
{
}

ItemContent ItemContent::fromUtf8(QByteArray utf8)
{
    ItemContent content;
    content.m_hash = hashOf(utf8);
    content.m_utf8 = std::move(utf8);
    return content;
}

ItemContent ItemContent::inFile(std::shared_ptr<const StoredContentFile> file, qint64 offset, qint64 length,
                                size_t hash)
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

QByteArray ItemContent::bytes(qint64 length) const
{
    if (!m_file)
        return m_utf8.first(std::min(length, qint64(m_utf8.size())));
    try {
        return m_file->read(m_offset, std::min(length, m_length));
    } catch (const StorageError &error) {
        qWarning("%s", qPrintable(error.message()));
        return {};
    }
}

QByteArray ItemContent::toUtf8() const
{
    return m_file ? bytes(m_length) : m_utf8;
}

QString ItemContent::toString() const
{
    return QString::fromUtf8(toUtf8());
}

QString ItemContent::leading(qsizetype characters) const
{
    // A character takes at most four bytes; a sequence cut at the end decodes to one replacement
    // character past the ones asked for, which left() drops.
    return QString::fromUtf8(bytes(qint64(characters) * 4)).left(characters);
}

bool ItemContent::isSameAs(const ItemContent &other) const
{
    if (m_file || other.m_file)
        return m_file == other.m_file && m_offset == other.m_offset && m_length == other.m_length;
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
