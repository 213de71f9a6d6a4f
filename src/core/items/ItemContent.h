#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class ContentFile;

// Loaded contents up to this size stay in memory; longer ones are read from the file when needed.
inline constexpr qsizetype kContentInMemoryBytes = 256;

// An item's content, held compactly: a new or short content as UTF-8 in memory; a long one
// loaded from the item table file as its place there, read when it is asked for. The hash of the
// UTF-8 bytes is known either way, so that equal contents are found without reading them.
class ItemContent
{
public:
    ItemContent() = default;
    ItemContent(const QString &text); // NOLINT(google-explicit-constructor): contents are set from text
    static ItemContent fromUtf8(QByteArray utf8);
    // Bytes [offset, offset + length) of the file, whose UTF-8 hashes to hash.
    static ItemContent inFile(std::shared_ptr<const ContentFile> file, qint64 offset, qint64 length, size_t hash);
    static size_t hashOf(QByteArrayView utf8);

    // The bytes, read from the file for a content that lives there and checked against the hash
    // they were stored with. Throws StorageError when they cannot be read as they were stored
    // (the file was damaged or changed by another program); the failure is also reported
    // (ContentReadFailures). Whatever writes the content somewhere reads it this way.
    QByteArray readUtf8() const;
    // Whether readUtf8 would succeed; a failure is not reported.
    bool isReadable() const;
    // The same for showing and comparing: a read that fails gives an empty text.
    QString toString() const;
    QByteArray toUtf8() const;
    // The first characters only; a content in the file is read whole once, to be checked.
    QString leading(qsizetype characters) const;

    qint64 utf8Size() const { return m_file ? m_length : m_utf8.size(); }
    bool isEmpty() const { return utf8Size() == 0; }
    size_t hash() const { return m_hash; }
    bool isInFile() const { return bool(m_file); }
    // For a content in a file: that file and where the content starts in it.
    const ContentFile *file() const { return m_file.get(); }
    qint64 fileOffset() const { return m_offset; }

    bool operator==(const ItemContent &other) const;
    // The same bytes in the same place: a copy of this content, not only an equal one.
    bool isSameAs(const ItemContent &other) const;

private:
    QByteArray checkedFileBytes(bool reportFailure) const;

    QByteArray m_utf8;
    std::shared_ptr<const ContentFile> m_file;
    qint64 m_offset = 0;
    qint64 m_length = 0;
    size_t m_hash = hashOf({});
};
