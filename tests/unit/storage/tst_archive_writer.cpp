#include "core/SideFiles.h"
#include "core/items/FileNames.h"
#include "files/FolderArchive.h"
#include "files/StorageError.h"
#include "files/ZipArchive.h"
#include "support/TempFolder.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace {

// The deflate option bits of a zip's first local header (bits 1-2 of its flags): 0 for the
// normal levels, 1 for the highest.
int deflateOptionOfFirstEntry(const QString &archive)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(8);
    if (header.size() < 8 || !header.startsWith("PK\x03\x04"))
        return -1;
    return (quint8(header[6]) >> 1) & 3;
}

int modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Every file under a folder with any permission for group or others, with its mode.
QStringList openToOthers(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (modeOf(path) & 077)
            found << QStringLiteral("%1 %2").arg(QDir(folder).relativeFilePath(path)).arg(modeOf(path), 0, 8);
    }
    return found;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestArchiveWriter : public QObject
{
    Q_OBJECT
private slots:
    // zlib's level 6: the highest level costs several times the time for a few per cent.
    void deflatesAtTheNormalLevel_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("side file") << false;
        QTest::newRow("folder") << true;
    }
    void deflatesAtTheNormalLevel()
    {
        QFETCH(bool, folder);
        TempFolder tmp;
        const QString working = tmp.folder(QStringLiteral("w"));
        const QByteArray content = QByteArray("compressible words ").repeated(20000);
        QString archive;
        if (folder) {
            archive = working + QStringLiteral("docs") + FileNames::ZippedFolderSuffix;
            tmp.folder(QStringLiteral("w/docs"));
            tmp.write(QStringLiteral("w/docs/a.txt"), content);
            ZipFolderTree(working + QStringLiteral("docs"), archive, ArchiveTarget::New);
        } else {
            ZipSideFile(tmp.write(QStringLiteral("w/a.txt"), content), working, ArchiveTarget::New);
            archive = working + QStringLiteral("a.txt") + FileNames::ZippedFileSuffix;
        }
        QCOMPARE(deflateOptionOfFirstEntry(archive), 0);
        QCOMPARE(modeOf(archive), 0600);
    }

    // While an archive is written, what lies on disk is for the owner alone, whatever the umask:
    // a kill at that moment leaves nothing open to others.
    void writesPrivatelyWhateverTheUmask_data()
    {
        QTest::addColumn<QString>("umask");
        QTest::newRow("umask 000") << "000";
        QTest::newRow("umask 022") << "022";
    }
    void writesPrivatelyWhateverTheUmask()
    {
        QFETCH(QString, umask);
        TempFolder tmp;
        const QString working = tmp.folder(QStringLiteral("w"));
        const QString pipe = working + QStringLiteral("pipe");
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QProcess writer;
        writer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zip-and-wait"), {working, pipe, umask});
        QVERIFY(writer.waitForStarted());
        QTRY_VERIFY(namesIn(working).size() >= 2);
        QCOMPARE(openToOthers(working), QStringList());
        writer.kill();
        writer.waitForFinished();
        QCOMPARE(openToOthers(working), QStringList());
        QVERIFY(!QFileInfo::exists(working + QStringLiteral("pipe") + FileNames::ZippedFileSuffix));

        // The next start clears what the write left, and only that: a file that an item holds
        // and one beside no archive of ours stay, whatever their names.
        tmp.write(QStringLiteral("w/kept-File.zip.abc123"), "an item's file");
        tmp.write(QStringLiteral("w/stranger-File.zip.abc123"), "no archive of ours");
        const QStringList items{"pipe", "kept-File.zip.abc123"};
        RemoveArchiveLeftovers({working, true, [&items](const QString &caption, SideKind kind) {
                                    return kind == SideKind::File && items.contains(caption);
                                }});
        QCOMPARE(namesIn(working), QStringList({"kept-File.zip.abc123", "pipe", "stranger-File.zip.abc123"}));
    }

    // A new archive never takes a name that is taken: the file there stays as it was.
    void aNewArchiveNeverTakesAnotherFilesName()
    {
        TempFolder tmp;
        const QString working = tmp.folder(QStringLiteral("w"));
        const QString taken = tmp.write(QStringLiteral("w/a.txt-File.zip"), "the user's own archive");
        const QString file = tmp.write(QStringLiteral("w/a.txt"), "a");
        QVERIFY_THROWS_EXCEPTION(StorageError, ZipSideFile(file, working, ArchiveTarget::New));
        QCOMPARE(namesIn(working), QStringList({"a.txt", "a.txt-File.zip"}));
        QFile kept(taken);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's own archive"));
    }

    // libzip writes nothing for an archive without entries; an empty folder still gets one.
    void anEmptyFolderBecomesAnEmptyArchive()
    {
        TempFolder tmp;
        const QString working = tmp.folder(QStringLiteral("w"));
        tmp.folder(QStringLiteral("w/empty"));
        const QString archive = working + QStringLiteral("empty") + FileNames::ZippedFolderSuffix;
        ZipFolderTree(working + QStringLiteral("empty"), archive, ArchiveTarget::New);
        QCOMPARE(ZipEntryNames(archive), QStringList());
        QCOMPARE(modeOf(archive), 0600);
    }
};

QTEST_GUILESS_MAIN(TestArchiveWriter)
#include "tst_archive_writer.moc"
