#pragma once

#include <QByteArray>
#include <QString>

struct zip;

// What becomes of a name that already holds an archive: a new archive refuses it, a replacing
// one takes its place whole, an update keeps its entries and adds to them.
enum class ArchiveTarget { New, Replace, Update };

// Writes a zip archive (Deflate, level 6) so that nothing of it is ever open to others and a
// failure leaves the name as it was. Throws StorageError.
class ArchiveWriter
{
public:
    ArchiveWriter(const QString &path, ArchiveTarget target);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    void addFile(const QString &path, const QByteArray &entryName);
    // A folder entry; "name/" is added once.
    void addFolder(const QByteArray &entryName);
    // Writes the archive and puts it in place.
    void commit();

private:
    [[noreturn]] void fail(const QString &what);

    QString m_path;
    QString m_partial; // the archive being written, beside it; empty for an update in place
    ArchiveTarget m_target;
    zip *m_archive = nullptr;
    bool m_empty = true;
};
