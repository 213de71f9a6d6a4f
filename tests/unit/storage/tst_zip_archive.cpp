/*
 * Tests listing and unpacking of zip archives against real archives built with libzip, including
 * entry names and links that a well-behaved program would not write. A test writes an archive into
 * a temporary folder, calls ZipEntryNames or ExtractZip, then walks the disk to compare names,
 * contents or permission bits. The walk does not follow links, so it shows what was really created
 * and where. The umask is shared by the whole process, so the test that changes it does so through
 * a scoped object.
 */
#include "files/StorageError.h"
#include "files/ZipArchive.h"
#include "support/TempFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <zip.h>

namespace {

struct Entry
{
    QByteArray name;
    QByteArray content;
    bool link = false; // a symbolic link whose target is the content
};

// An archive as any program could write it, entry names taken as they are.
void writeArchive(const QString &path, const QList<Entry> &entries)
{
    // QVERIFY and QCOMPARE leave the function with a plain return when they fail, so this helper
    // has to return void.
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    for (const Entry &entry : entries) {
        // The last argument 0 leaves the buffer with the caller, and libzip does not copy it. The
        // bytes are read in zip_close, so entries must stay alive and unchanged until then.
        zip_source_t *source =
            zip_source_buffer(archive, entry.content.constData(), zip_uint64_t(entry.content.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        // Unix programs keep the file mode in the upper 16 bits of the external attributes. On
        // Linux the link type with 0777 is 0120777, or 0xA1FF, which gives 0xA1FF0000.
        if (entry.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    QCOMPARE(zip_close(archive), 0);
}

// Every file and folder under a folder, links not followed, relative to it.
QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    // System is needed for links whose target does not exist, which Qt otherwise leaves out.
    // Hidden adds names that start with a dot.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so the comparisons depend on this sort.
    found.sort();
    return found;
}

// Sets the process umask for the life of the object.
struct Umask
{
    mode_t previous;
    // umask sets the new mask and returns the old one in a single call, which is what the
    // destructor puts back.
    explicit Umask(mode_t mask)
        : previous(::umask(mask))
    {
    }
    ~Umask() { ::umask(previous); }
};

// Relative path → permission bits of everything under a folder.
QMap<QString, int> modesUnder(const QString &folder)
{
    QMap<QString, int> modes;
    for (const QString &name : everythingUnder(folder)) {
        struct stat info
        {
        };
        ::lstat(QFile::encodeName(folder + u'/' + name).constData(), &info);
        // The mask drops the file type bits: a folder with mode 040700 is recorded as 0700.
        modes[name] = int(info.st_mode & 07777);
    }
    return modes;
}

} // namespace

class TestZipArchive : public QObject
{
    Q_OBJECT
private slots:
    void listsEntriesInArchiveOrder()
    {
        TempFolder tmp;
        // z.txt comes first on purpose, since a sorted listing would move it to the end.
        writeArchive(tmp.path(QStringLiteral("a.zip")), {{"z.txt", "1"}, {"dir/", ""}, {"dir/a.txt", "2"}});
        QCOMPARE(ZipEntryNames(tmp.path(QStringLiteral("a.zip"))), QStringList({"z.txt", "dir/", "dir/a.txt"}));
        tmp.write(QStringLiteral("not.zip"), "PK but no archive");
        QVERIFY(!ZipEntryNames(tmp.path(QStringLiteral("not.zip"))));
        QVERIFY(!ZipEntryNames(tmp.path(QStringLiteral("missing.zip"))));
    }

    void extractsFoldersAndFiles()
    {
        TempFolder tmp;
        // sub, sub/deeper and win have no entries of their own, so they must be created from the
        // file paths. The backslash in the last name counts as a separator.
        writeArchive(tmp.path(QStringLiteral("a.zip")), {{"top.txt", "top"},
                                                         {"empty/", ""},
                                                         {"sub/deeper/file.bin", QByteArray(100000, 'x')},
                                                         {"win\\style.txt", "w"}});
        ExtractZip(tmp.path(QStringLiteral("a.zip")), tmp.path(QStringLiteral("out")));
        QCOMPARE(everythingUnder(tmp.path(QStringLiteral("out"))),
                 QStringList({"empty", "sub", "sub/deeper", "sub/deeper/file.bin", "top.txt", "win", "win/style.txt"}));
        QFile big(tmp.path(QStringLiteral("out/sub/deeper/file.bin")));
        QVERIFY(big.open(QIODevice::ReadOnly));
        QCOMPARE(big.readAll(), QByteArray(100000, 'x'));
    }

    // Entries that would land outside the target are left out; the rest is unpacked.
    void neverWritesOutsideTheTarget_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("link");
        QTest::newRow("parent folder") << QByteArray("../escaped.txt") << false;
        QTest::newRow("parent further down") << QByteArray("sub/../../escaped.txt") << false;
        QTest::newRow("absolute path") << QByteArray("/tmp/stowit-escaped.txt") << false;
        QTest::newRow("parent with Windows separators") << QByteArray("sub\\..\\..\\escaped.txt") << false;
        QTest::newRow("symbolic link") << QByteArray("link") << true;
    }
    void neverWritesOutsideTheTarget()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, link);
        TempFolder tmp;
        const QString target = tmp.folder(QStringLiteral("target"));
        // The good entry follows the bad one, so ok.txt shows that unpacking went on after the
        // skip.
        writeArchive(tmp.path(QStringLiteral("a.zip")),
                     {{name, link ? QByteArray("/etc") : QByteArray("evil"), link}, {"ok.txt", "fine"}});
        const QStringList before = everythingUnder(tmp.path());
        ExtractZip(tmp.path(QStringLiteral("a.zip")), target);
        // This also rules out a leftover folder: "sub/../../escaped.txt" must not leave sub
        // behind.
        QCOMPARE(everythingUnder(target), QStringList{"ok.txt"});
        // Appending keeps the list sorted, because target/ok.txt comes after both a.zip and
        // target.
        QCOMPARE(everythingUnder(tmp.path()), before + QStringList{"target/ok.txt"});
        // The absolute path lies outside the temporary folder, where the listings above cannot see
        // it.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/stowit-escaped.txt")));
    }

    // A link already in the target folder is not written through.
    void doesNotFollowLinksInTheTarget()
    {
        TempFolder tmp;
        const QString target = tmp.folder(QStringLiteral("target"));
        const QString outside = tmp.folder(QStringLiteral("outside"));
        QVERIFY(QFile::link(outside, target + QStringLiteral("via")));
        // victim.txt does not exist, so writing through this link would create it and show up in
        // outside.
        QVERIFY(QFile::link(outside + QStringLiteral("victim.txt"), target + QStringLiteral("file.txt")));
        writeArchive(tmp.path(QStringLiteral("a.zip")), {{"via/evil.txt", "evil"}, {"file.txt", "evil"}});
        ExtractZip(tmp.path(QStringLiteral("a.zip")), target);
        QCOMPARE(everythingUnder(outside), QStringList{});
    }

    // What an archive unpacks to is as private as the rest of the working folder, whatever the
    // umask: folders 0700, files 0600.
    void unpacksForTheOwnerAlone_data()
    {
        QTest::addColumn<int>("umask");
        QTest::newRow("umask 000") << 0;
        QTest::newRow("umask 022") << 022;
    }
    void unpacksForTheOwnerAlone()
    {
        QFETCH(int, umask);
        TempFolder tmp;
        writeArchive(tmp.path(QStringLiteral("a.zip")),
                     {{"top.txt", "top"}, {"empty/", ""}, {"sub/deeper/file.bin", "deep"}});
        {
            // The mask applies to the unpacking alone and is restored at the closing brace. The
            // archive was written before it.
            const Umask open(mode_t(umask & 0777));
            ExtractZip(tmp.path(QStringLiteral("a.zip")), tmp.path(QStringLiteral("out/new")));
        }
        const QMap<QString, int> expected{
            {"empty", 0700}, {"sub", 0700}, {"sub/deeper", 0700}, {"sub/deeper/file.bin", 0600}, {"top.txt", 0600}};
        QCOMPARE(modesUnder(tmp.path(QStringLiteral("out/new"))), expected);
        // modesUnder lists what is inside a folder and not the folder itself, so the mode of new
        // is read from its parent. A missing entry would give 0 and fail.
        QCOMPARE(modesUnder(tmp.path(QStringLiteral("out"))).value(QStringLiteral("new")), 0700);
    }

    void unreadableArchiveThrows()
    {
        TempFolder tmp;
        tmp.write(QStringLiteral("bad.zip"), "garbage");
        QVERIFY_THROWS_EXCEPTION(StorageError,
                                 ExtractZip(tmp.path(QStringLiteral("bad.zip")), tmp.path(QStringLiteral("out"))));
    }
};

QTEST_APPLESS_MAIN(TestZipArchive)
#include "tst_zip_archive.moc"
