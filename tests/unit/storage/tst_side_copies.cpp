/*
 * Checks that copying a folder, replacing a file and updating an archive do no harm to what was
 * there before, above all when they fail. Each test sets up a temporary folder, makes the call,
 * and then reads the disk back through tree() and contentOf() instead of relying on the exception
 * alone.
 */
#include "files/FolderArchive.h"
#include "files/SideCopies.h"
#include "files/StorageError.h"
#include "files/ZipArchive.h"
#include "support/TempFolder.h"

#include <QDirIterator>
#include <QTest>

namespace {

// Hidden entries are listed too, so a leftover temporary file cannot go unnoticed. The sort is
// needed because the iterator promises no order.
QStringList tree(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSideCopies : public QObject
{
    Q_OBJECT
private slots:
    void folderIntoItselfIsRefused()
    {
        TempFolder tmp;
        tmp.folder(QStringLiteral("src/sub"));
        tmp.write(QStringLiteral("src/sub/a.txt"), "a");
        const QString scratch = tmp.folder(QStringLiteral("scratch"));
        // The target lies inside the source, so a copy could meet its own output. The refusal has
        // to come before anything is created, in the source or in the scratch folder.
        QVERIFY_THROWS_EXCEPTION(StorageError, CopyFolderTree(tmp.path(QStringLiteral("src")),
                                                              tmp.path(QStringLiteral("src/sub/copy")), scratch));
        QCOMPARE(tree(tmp.path(QStringLiteral("src"))), (QStringList{"sub", "sub/a.txt"}));
        QCOMPARE(tree(scratch), QStringList{});
    }

    void failedReadKeepsTheOldCopy()
    {
        TempFolder tmp;
        const QString target = tmp.write(QStringLiteral("kept.txt"), "old");
        // Its attributes say it is a readable file, but every read fails, also for root.
        QVERIFY_THROWS_EXCEPTION(StorageError, CopyFileReplacing(QStringLiteral("/proc/self/mem"), target));
        QCOMPARE(contentOf(target), QByteArray("old"));
        // The old file must be the only entry, so no half-written copy is left beside it.
        QCOMPARE(tree(tmp.path()), QStringList{"kept.txt"});
    }

    void archiveTakesNewEntriesAndKeepsOthers()
    {
        TempFolder tmp;
        tmp.folder(QStringLiteral("docs"));
        tmp.write(QStringLiteral("docs/a.txt"), "first a");
        tmp.write(QStringLiteral("docs/b.txt"), "b");
        const QString archive = tmp.path(QStringLiteral("docs-Folder.zip"));
        ZipFolderTree(tmp.path(QStringLiteral("docs")), archive, ArchiveTarget::Update);
        // With b.txt gone from the folder, a second update that mirrored the folder would drop it
        // from the archive; the test wants it kept while a.txt is replaced.
        QVERIFY(QFile::remove(tmp.path(QStringLiteral("docs/b.txt"))));
        tmp.write(QStringLiteral("docs/a.txt"), "second a");
        ZipFolderTree(tmp.path(QStringLiteral("docs")), archive, ArchiveTarget::Update);
        const QString out = tmp.path(QStringLiteral("out"));
        ExtractZipEntry(archive, QStringLiteral("a.txt"), out);
        QCOMPARE(contentOf(out), QByteArray("second a"));
        ExtractZipEntry(archive, QStringLiteral("b.txt"), out);
        QCOMPARE(contentOf(out), QByteArray("b"));
        QVERIFY_THROWS_EXCEPTION(StorageError, ExtractZipEntry(archive, QStringLiteral("c.txt"), out));
        // The output still holds b from the extraction before, so a missing entry must not empty
        // or remove an existing target.
        QCOMPARE(contentOf(out), QByteArray("b"));
    }
};

QTEST_GUILESS_MAIN(TestSideCopies)
#include "tst_side_copies.moc"
