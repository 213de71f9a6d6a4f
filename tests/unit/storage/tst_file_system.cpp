/*
 * Checks the file work behind items on real files in a temporary folder: measuring files and
 * folders, emptying a folder, packing a side file into its archive and deleting what belongs to an
 * item. Each test builds its own tree, calls one function and then looks at what is left on disk.
 * Much of it is about what must stay untouched, such as the targets of links, files outside the
 * working folder and neighbours with similar names.
 */
#include "core/ItemKinds.h"
#include "core/SideFiles.h"
#include "core/items/ItemRecord.h"
#include "files/FileSystem.h"
#include "support/TempFolder.h"

#include <QTest>

#include <zip.h>

class TestFileSystem : public QObject
{
    Q_OBJECT
private slots:
    // Sizes are bytes divided by 1024, with an exact half going to the even neighbour: 512 bytes
    // are 0.5 and give 0, 1536 are 1.5 and give 2, 2560 are 2.5 and give 2 again. Rounding halves
    // up would give 1, 2 and 3.
    void fileSizeKB_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("kb");
        QTest::newRow("empty") << 0LL << 0LL;
        QTest::newRow("just under a half") << 511LL << 0LL;
        QTest::newRow("half to even 0") << 512LL << 0LL;
        QTest::newRow("over a half") << 513LL << 1LL;
        QTest::newRow("1.5 to even 2") << 1536LL << 2LL;
        QTest::newRow("2.5 to even 2") << 2560LL << 2LL;
        QTest::newRow("100 KB") << 102400LL << 100LL;
        // More bytes than 32 bits can hold, so a size cut to an int on its way would show here.
        QTest::newRow("5 GiB sparse") << 5368709120LL << 5242880LL;
    }
    void fileSizeKB()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, kb);
        TempFolder tmp;
        QFile f(tmp.path(QStringLiteral("f")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(bytes)); // sparse: no disk used
        f.close();
        QCOMPARE(FileSizeKB(f.fileName()), kb);
    }

    // -1 keeps a missing file apart from an empty one, whose size is 0.
    void fileSizeOfMissingFile() { QCOMPARE(FileSizeKB(QStringLiteral("/no/such/file")), -1); }

    // Fifty files of 10 KB lie in five subfolders, 500 KB in all. With a bound of 35 the sum runs
    // 10, 20, 30, 40 and stops there, whatever order the files come in. A result above the bound
    // therefore means "more than this", not the folder's size.
    void folderSizeWithBoundStopsEarly()
    {
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("big"));
        for (int i = 0; i < 50; ++i) {
            QFile f(folder + QStringLiteral("sub%1/file").arg(i % 5));
            QDir().mkpath(QFileInfo(f).path());
            // The name without a number served to make the subfolder; the number then keeps the
            // ten files in each subfolder apart.
            f.setFileName(f.fileName() + QString::number(i));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.resize(10 * 1024);
        }
        QCOMPARE(FolderSizeKB(folder), 500);
        const qint64 bounded = FolderSizeKB(folder, 35);
        QVERIFY(bounded > 35);
        QVERIFY(bounded <= 45); // stopped at the first file past the bound
    }

    // One file of 2048 bytes makes 2 KB. Counting the link "b" as well would give 4, and following
    // "self" would lead back into the same folder again and again.
    void folderSizeIgnoresLinks()
    {
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("loop"));
        tmp.write(QStringLiteral("loop/a"), QByteArray(2048, 'a'));
        QVERIFY(QFile::link(folder, folder + QStringLiteral("self")));
        QVERIFY(QFile::link(folder + QStringLiteral("a"), folder + QStringLiteral("b")));
        QCOMPARE(FolderSizeKB(folder), 2);
    }

    // The folder holds a link to a file and one to a folder, both pointing outside it. The links
    // themselves must go while their targets stay; going through folderLink would delete x. A
    // nested folder with a hidden file checks that the whole depth is cleared.
    void emptyFolderRemovesLinksWithoutFollowing()
    {
        TempFolder tmp;
        const QString outside = tmp.write(QStringLiteral("precious"), "keep me");
        const QString outsideFolder = tmp.folder(QStringLiteral("outsideFolder"));
        tmp.write(QStringLiteral("outsideFolder/x"), "keep me too");
        const QString target = tmp.folder(QStringLiteral("temp"));
        tmp.write(QStringLiteral("temp/a.txt"), "a");
        tmp.folder(QStringLiteral("temp/deep/deeper"));
        tmp.write(QStringLiteral("temp/deep/deeper/.hidden"), "h");
        QVERIFY(QFile::link(outside, target + QStringLiteral("fileLink")));
        QVERIFY(QFile::link(outsideFolder, target + QStringLiteral("folderLink")));

        // With false the folder itself stays and only its contents go; the second call, with true,
        // removes it as well and has to cope with its being empty already.
        EmptyFolder(target, false);
        QVERIFY(QFileInfo(target).isDir());
        // Hidden and System are needed for an honest answer: without them a left-over dot file or
        // broken link would not be listed and the folder would look empty.
        QVERIFY(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(QFileInfo::exists(outsideFolder + QStringLiteral("x")));

        EmptyFolder(target, true);
        QVERIFY(!QFileInfo::exists(target));
    }

    // The archive takes the file's place: the original is gone once ZipSideFile returns. The
    // content is 13 bytes 5000 times, 65000 in all, so the archive must stay below 6500 bytes,
    // which stored data could not.
    void zipSideFile()
    {
        TempFolder tmp;
        const QString working = tmp.folder(QStringLiteral("w"));
        const QByteArray content = QByteArray("compressible ").repeated(5000);
        const QString file = tmp.write(QStringLiteral("w/report.txt"), content);
        ZipSideFile(file, working, ArchiveTarget::New);
        QVERIFY(!QFileInfo::exists(file));
        const QString archive = working + QStringLiteral("report.txt-File.zip");
        QVERIFY(QFileInfo(archive).size() < content.size() / 10);

        int error = 0;
        // Opened with libzip directly, to see what another reader finds: one entry, deflated,
        // under the bare file name without its folder.
        zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        QVERIFY(zip);
        QCOMPARE(zip_get_num_entries(zip, 0), 1);
        zip_stat_t st;
        QCOMPARE(zip_stat_index(zip, 0, 0, &st), 0);
        QCOMPARE(QString::fromUtf8(st.name), QStringLiteral("report.txt"));
        QCOMPARE(st.comp_method, zip_uint16_t(ZIP_CM_DEFLATE));
        QCOMPARE(qint64(st.size), qint64(content.size()));
        zip_close(zip);
    }

    // A failure is thrown, not returned, and must not leave a half-made archive under the final
    // name.
    void zipOfMissingFileFailsAndLeavesNoArchive()
    {
        TempFolder tmp;
        const QString working = tmp.folder(QStringLiteral("w"));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 ZipSideFile(working + QStringLiteral("gone.txt"), working, ArchiveTarget::New));
        QVERIFY(!QFileInfo::exists(working + QStringLiteral("gone.txt-File.zip")));
    }

    // The folder starts with a file, a folder and an archive of each. zipFolder picks which of the
    // pair goes, the plain one or the archive, and the other stays; "remaining" lists what is left
    // in name order.
    void deleteItemFiles_data()
    {
        QTest::addColumn<int>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("zipFolder");
        QTest::addColumn<QStringList>("remaining");
        const QStringList all{"a.txt", "a.txt-File.zip", "folder", "folder-Folder.zip"};
        QTest::newRow("file, plain") << 1 << "a.txt" << false
                                     << QStringList{"a.txt-File.zip", "folder", "folder-Folder.zip"};
        QTest::newRow("file, zipped") << 9 << "a.txt" << true << QStringList{"a.txt", "folder", "folder-Folder.zip"};
        QTest::newRow("folder, plain") << 2 << "folder" << false
                                       << QStringList{"a.txt", "a.txt-File.zip", "folder-Folder.zip"};
        QTest::newRow("folder, zipped") << 2 << "folder" << true << QStringList{"a.txt", "a.txt-File.zip", "folder"};
        // The caption equals a side file's name, but this content type has no side file, so
        // nothing may be deleted.
        QTest::newRow("rich text named like a side file") << 6 << "a.txt" << true << all;
        QTest::newRow("url") << 4 << "folder" << false << all;
        // A caption is joined to the working folder's path, so ".." would mean its parent. This
        // row and the next must delete nothing at all.
        QTest::newRow("parent folder as caption") << 2 << ".." << false << all;
        QTest::newRow("path as caption") << 1 << "../outside.txt" << false << all;
    }
    void deleteItemFiles()
    {
        QFETCH(int, contentType);
        QFETCH(QString, caption);
        QFETCH(bool, zipFolder);
        QFETCH(QStringList, remaining);
        TempFolder tmp;
        const QString working = tmp.folder(QStringLiteral("w"));
        // Lies beside the working folder, just where the caption "../outside.txt" would lead.
        tmp.write(QStringLiteral("outside.txt"), "x");
        tmp.write(QStringLiteral("w/a.txt"), "x");
        tmp.write(QStringLiteral("w/a.txt-File.zip"), "x");
        tmp.folder(QStringLiteral("w/folder/inner"));
        tmp.write(QStringLiteral("w/folder/inner/b"), "x");
        tmp.write(QStringLiteral("w/folder-Folder.zip"), "x");
        DeleteSideFiles({working, zipFolder, {}}, SideKindOf(contentType), caption);
        QCOMPARE(QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), remaining);
        QVERIFY(QFileInfo::exists(tmp.path(QStringLiteral("outside.txt"))));
    }

    // An item whose file and archive are both gone: nothing is thrown, and the neighbours whose
    // names only begin like the item's stay.
    void deleteItemFilesSkipsWhatIsGone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("zipFolder");
        QTest::newRow("file, plain") << int(SideKind::File) << false;
        QTest::newRow("file, zipped") << int(SideKind::File) << true;
        QTest::newRow("folder, plain") << int(SideKind::Folder) << false;
        QTest::newRow("folder, zipped") << int(SideKind::Folder) << true;
    }
    void deleteItemFilesSkipsWhatIsGone()
    {
        QFETCH(int, kind);
        QFETCH(bool, zipFolder);
        TempFolder tmp;
        const QString working = tmp.folder(QStringLiteral("w"));
        // The first three names begin with the item's name or its archive's, so deleting by prefix
        // instead of by exact name would take them along.
        QStringList neighbours{"never.txt.bak", "never.txt-File.zip.bak", "never.txt-Folder", "other.txt",
                               "other.txt-File.zip"};
        // Both lists are sorted by the same QStringList::sort, so the comparison doesn't hang on
        // the order in which QDir lists names.
        neighbours.sort();
        for (const QString &name : neighbours)
            tmp.write(QStringLiteral("w/") + name, "x");
        QVERIFY_THROWS_NO_EXCEPTION(
            DeleteSideFiles({working, zipFolder, {}}, SideKind(kind), QStringLiteral("never.txt")));
        QStringList remaining = QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        remaining.sort();
        QCOMPARE(remaining, neighbours);
    }
};

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_file_system.moc"
