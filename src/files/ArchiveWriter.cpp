#include "ArchiveWriter.h"

#include "PrivateFiles.h"
#include "StorageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <zip.h>

namespace {

// zlib's own default: libzip's (the highest level) costs several times the time for a few per
// cent of size.
constexpr zip_uint32_t kDeflateLevel = 6;

// What an archive without entries holds: its end record alone. libzip deletes such an archive
// on close instead of writing it.
const QByteArray kEmptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

zip_t *openArchive(const QString &path, int flags)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw StorageError(QStringLiteral("Cannot open %1: %2").arg(nativePath(path), why));
    }
    return archive;
}

// libzip writes an archive to "<archive>.XXXXXX" beside it and renames that over it, giving the
// temporary file the mode of the archive it opened, or the umask's for a new one. So a new
// archive starts as an empty private file of ours under the same pattern.
QString makePartialFile(const QString &path)
{
    QTemporaryFile partial(path + QStringLiteral(".XXXXXX"));
    partial.setAutoRemove(false);
    if (!partial.open())
        throw StorageError(QStringLiteral("Cannot create %1: %2").arg(nativePath(path), partial.errorString()));
    partial.setPermissions(kPrivateFile);
    return partial.fileName();
}

StorageError takenError(const QString &path)
{
    return StorageError(QStringLiteral("%1 is taken by another file").arg(nativePath(path)));
}

void writeEmptyArchive(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kPrivateFile)
        || file.write(kEmptyArchive) != kEmptyArchive.size())
        throw StorageError(QStringLiteral("Cannot write %1").arg(nativePath(path)));
}

} // namespace

ArchiveWriter::ArchiveWriter(const QString &path, ArchiveTarget target)
    : m_path(path),
      m_target(target)
{
    const QFileInfo existing(path);
    if (target == ArchiveTarget::New && (existing.exists() || existing.isSymLink()))
        throw takenError(path);
    if (target == ArchiveTarget::Update && existing.isFile()) {
        // The archive is ours; an older version left it open to others.
        QFile::setPermissions(path, kPrivateFile);
        m_archive = openArchive(path, ZIP_CREATE);
        m_empty = zip_get_num_entries(m_archive, 0) == 0;
        return;
    }
    m_partial = makePartialFile(path);
    try {
        m_archive = openArchive(m_partial, ZIP_CREATE | ZIP_TRUNCATE);
    } catch (const StorageError &) {
        QFile::remove(m_partial);
        throw;
    }
}

ArchiveWriter::~ArchiveWriter()
{
    if (m_archive)
        zip_discard(m_archive);
    if (!m_partial.isEmpty())
        QFile::remove(m_partial);
}

void ArchiveWriter::fail(const QString &what)
{
    const QString why = QString::fromLocal8Bit(zip_strerror(m_archive));
    throw StorageError(QStringLiteral("%1: %2").arg(what, why));
}

void ArchiveWriter::addFile(const QString &path, const QByteArray &entryName)
{
    zip_source_t *source = zip_source_file(m_archive, QFile::encodeName(path).constData(), 0, -1);
    if (!source)
        fail(QStringLiteral("Cannot read %1").arg(nativePath(path)));
    const zip_int64_t index =
        zip_file_add(m_archive, entryName.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        fail(QStringLiteral("Cannot zip %1").arg(nativePath(path)));
    }
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel) < 0)
        fail(QStringLiteral("Cannot zip %1").arg(nativePath(path)));
    m_empty = false;
}

void ArchiveWriter::addFolder(const QByteArray &entryName)
{
    if (zip_name_locate(m_archive, entryName.constData(), ZIP_FL_ENC_UTF_8) >= 0)
        return;
    if (zip_dir_add(m_archive, entryName.constData(), ZIP_FL_ENC_UTF_8) < 0)
        fail(QStringLiteral("Cannot add the folder %1").arg(QString::fromUtf8(entryName)));
    m_empty = false;
}

void ArchiveWriter::commit()
{
    if (zip_close(m_archive) < 0)
        fail(QStringLiteral("Cannot write %1").arg(nativePath(m_path)));
    m_archive = nullptr;
    if (m_empty)
        writeEmptyArchive(m_partial.isEmpty() ? m_path : m_partial);
    if (m_partial.isEmpty())
        return;
    // A new archive never takes a name that another file took meanwhile; a replacing one takes
    // the old one's place in one step.
    const bool moved =
        m_target == ArchiveTarget::New
            ? QFile::rename(m_partial, m_path)
            : std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_path).constData()) == 0;
    if (!moved)
        throw m_target == ArchiveTarget::New && QFileInfo::exists(m_path)
            ? takenError(m_path)
            : StorageError(QStringLiteral("Cannot write %1").arg(nativePath(m_path)));
    m_partial.clear();
}
