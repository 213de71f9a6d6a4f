/*
 * Copies real files and folders from a scratch folder into the history and checks what is left on
 * disk and in the item list. Paths enter either through copyFiles, which plays a clipboard list,
 * or directly through StoreFileItem, whose return value tells kept from refused. The checks then
 * compare the history rows, the bytes in the working folder and the older bytes under Versions.
 * Most tests run both with ZipFolder off, where the copy is a plain file or folder, and with it
 * on, where it is an archive. Every test function builds its own Capture, so settings, dialogs and
 * files do not carry over between rows.
 */
#include "capture/FileCapture.h"
#include "core/ItemKinds.h"
#include "core/ScrambledFile.h"
#include "files/FileSystem.h"
#include "files/StorageError.h"
#include "files/ZipArchive.h"
#include "support/CaptureFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {

// A file that cannot be opened yields a marker rather than empty bytes, so a missing copy is not
// mistaken for an empty one and the failed comparison shows the reason.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// An entry of a zip archive, read through a copy in a scratch folder.
QByteArray entryOf(const Capture &c, const QString &archive, const QString &entry)
{
    // The extracted copy goes to the top of the scratch folder, outside the working folder, so
    // reading an archive does not disturb the listings the tests compare.
    const QString copy = c.tmp.path(QStringLiteral("entry"));
    ExtractZipEntry(archive, entry, copy);
    return contentOf(copy);
}

// The file a test copies: name in a folder of the scratch folder, with the given bytes.
QString fileIn(const Capture &c, const QString &folder, const QString &name, const QByteArray &bytes)
{
    // The folder has to exist before the file can be written. Calling this again with the same
    // folder and name replaces the bytes, which is how the tests play a source edited between two
    // captures.
    c.tmp.folder(folder);
    return c.tmp.write(folder + u'/' + name, bytes);
}

// resize sets the length without writing data, so a file of 30 MB costs next to nothing where the
// file system supports holes, yet reports its full size.
QString sparseFile(const Capture &c, const QString &name, qint64 bytes)
{
    QFile file(c.tmp.path(name));
    file.open(QIODevice::WriteOnly);
    file.resize(bytes);
    return file.fileName();
}

// Hidden and System widen the listing to dot files, FIFOs and dangling links, so leftovers of
// those kinds show up too. A folder that does not exist gives an empty list, the same as an empty
// one.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Keeps the order of the item list, in which the tests expect the seeded item first and the newest
// capture last.
QStringList captions(const Capture &c)
{
    QStringList out;
    for (const ItemRecord &r : c.items())
        out << r.caption;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot with the same name plus
// _data. QFETCH finds a column by its name and type, so a renamed or retyped column must be
// changed in both places.
class TestFileCapture : public QObject
{
    Q_OBJECT
private slots:
    void newItem_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false << false;
        QTest::newRow("zipped file") << true << false;
        QTest::newRow("folder") << false << true;
        QTest::newRow("zipped folder") << true << true;
    }
    void newItem()
    {
        QFETCH(bool, zipped);
        QFETCH(bool, folder);
        Capture c;
        // The setting covers single files as well as folders, in spite of its name: with "1"
        // report.txt is expected as report.txt-File.zip and docs as docs-Folder.zip.
        c.set("ZipFolder", zipped ? "1" : "0");
        // 3000 bytes are 2.93 KB, and the item must report 3.0, so sizes are recorded in whole KB.
        // The same file is the only content of docs, which gives the folder rows the same figure.
        const QString file = fileIn(c, QStringLiteral("docs/sub"), QStringLiteral("report.txt"), QByteArray(3000, 'r'));
        // An empty folder holds no file that would bring it along, so it shows whether a plain
        // copy recreates folders for their own sake.
        c.tmp.folder(QStringLiteral("docs/empty"));
        const QString path = folder ? c.tmp.path(QStringLiteral("docs")) : file;
        const QString name = QFileInfo(path).fileName();
        c.copyFiles({path});

        QCOMPARE(c.items().size(), 1);
        const ItemRecord item = c.items().first();
        QCOMPARE(item.caption, name);
        QCOMPARE(item.theContent, path);
        // The origin is the parent folder with a closing slash, for a folder as well: docs is
        // recorded as copied from the scratch folder, not from docs itself.
        QCOMPARE(item.copiedFrom, QFileInfo(path).path() + u'/');
        QCOMPARE(item.contentType, folder ? ContentCode::Folder : ContentCode::GenericFile);
        QCOMPARE(item.itemSize, 3.0);
        QCOMPARE(item.timesUsed, 1);
        // Entries of a folder's archive are relative to that folder, so the name is sub/report.txt
        // without docs/ in front.
        const QString inner = folder ? QStringLiteral("sub/report.txt") : name;
        const QString side = c.working(name) + (zipped ? (folder ? "-Folder.zip" : "-File.zip") : "");
        // The settings folder lives inside the working folder and so belongs to every expected
        // listing. Comparing the whole listing also catches temporary files left behind. The sort
        // is needed because docs comes before kvScrapbookSettings and report.txt after it.
        QStringList sideFiles{QFileInfo(side).fileName(), "kvScrapbookSettings"};
        sideFiles.sort();
        QCOMPARE(entries(c.working()), sideFiles);
        if (zipped)
            QCOMPARE(entryOf(c, side, inner), QByteArray(3000, 'r'));
        else
            QCOMPARE(contentOf(folder ? side + u'/' + inner : side), QByteArray(3000, 'r'));
        if (folder && !zipped)
            QVERIFY(QFileInfo(side + QStringLiteral("/empty")).isDir());
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("kept");
        // Limits are in KB and inclusive: with FileSize=100 a file of exactly 100 KB is kept and
        // one of 101 KB is refused.
        QTest::newRow("file at FileSize") << QStringList{"FileSize=100"} << "100 KB file" << true;
        QTest::newRow("file above FileSize") << QStringList{"FileSize=100"} << "101 KB file" << false;
        QTest::newRow("files off") << QStringList{"CopyFiles=0"} << "100 KB file" << false;
        QTest::newRow("folders off") << QStringList{"CopyFolders=0"} << "folder" << false;
        // The folder holds a with 100 KB and b with 101 KB, 201 KB together, so a limit of 201
        // just admits it and 200 does not.
        QTest::newRow("folder at FolderSize") << QStringList{"FolderSize=201"} << "folder" << true;
        QTest::newRow("folder above FolderSize") << QStringList{"FolderSize=200"} << "folder" << false;
        // The folder lies elsewhere and is spelled with a capital K, so the refusal goes by the
        // name alone and ignores case.
        QTest::newRow("a folder named like the settings folder") << QStringList{} << "settings folder" << false;
        QTest::newRow("the working folder") << QStringList{} << "working folder" << false;
        // The working folder is inside this one, so keeping it would mean copying a folder into
        // itself.
        QTest::newRow("a folder holding the working folder") << QStringList{} << "program folder" << false;
        QTest::newRow("a path gone since") << QStringList{} << "gone" << false;
        QTest::newRow("a FIFO, never opened") << QStringList{} << "fifo" << false;
        QTest::newRow("the root folder") << QStringList{} << "root" << false;
    }
    void refused()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, what);
        QFETCH(bool, kept);
        Capture c;
        // Splits at the first equals sign: "FileSize=100" becomes the key FileSize and the value
        // 100.
        for (const QString &setting : settings)
            c.set(setting.section(u'=', 0, 0).toLatin1().constData(), setting.section(u'=', 1));
        fileIn(c, QStringLiteral("folder"), QStringLiteral("a"), QByteArray(100 * 1024, 'a'));
        fileIn(c, QStringLiteral("folder"), QStringLiteral("b"), QByteArray(101 * 1024, 'b'));
        const QMap<QString, QString> paths{
            {"100 KB file", c.tmp.path(QStringLiteral("folder/a"))},
            {"101 KB file", c.tmp.path(QStringLiteral("folder/b"))},
            {"folder", c.tmp.path(QStringLiteral("folder"))},
            {"settings folder", c.tmp.folder(QStringLiteral("elsewhere/KvScrapbookSettings"))},
            {"working folder", c.working()},
            {"program folder", c.tmp.path()},
            {"gone", c.tmp.path(QStringLiteral("gone.txt"))},
            {"fifo", c.tmp.path(QStringLiteral("pipe"))},
            {"root", QStringLiteral("/")},
        };
        // Opening a FIFO for reading normally blocks until a writer appears, so code that opened
        // it would hang here instead of failing a comparison.
        QCOMPARE(mkfifo(QFile::encodeName(paths["fifo"]).constData(), 0600), 0);
        QCOMPARE(StoreFileItem(c.context, paths[what]), kept);
        QCOMPARE(c.context.history.items().rowCount(), kept ? 1 : 0);
        // The settings folder is always there and counts as one entry; a kept file or folder makes
        // it two.
        QCOMPARE(entries(c.working()).size(), kept ? 2 : 1);
        // These limits and exclusions apply without asking: no row may bring up a dialog, whether
        // its path is kept or refused.
        QCOMPARE(c.dialogs.shown, QStringList{});
    }

    void sizeWarning_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("limit");
        QTest::newRow("yes keeps") << false << Dialogs::Answer::Yes << true << "";
        // "No" turns the warning size into a hard limit for files and folders alike. WarnLimit is
        // in MB and the limits in KB, so 20 becomes 20 * 1024 = 20480.
        QTest::newRow("no sets the limits") << false << Dialogs::Answer::No << false << "20480";
        QTest::newRow("cancel only refuses") << false << Dialogs::Answer::Cancel << false << "";
        QTest::newRow("a folder, no") << true << Dialogs::Answer::No << false << "20480";
    }
    void sizeWarning()
    {
        QFETCH(bool, folder);
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, kept);
        QFETCH(QString, limit);
        Capture c;
        c.set("WarnLimit", QStringLiteral("20"));
        c.tmp.folder(QStringLiteral("big"));
        // 30 << 20 is 31457280 bytes, or 30 MB, which is above the warning size of 20 MB. As the
        // only file in big it also carries the folder row over that size.
        const QString file = sparseFile(c, QStringLiteral("big/video.bin"), 30 << 20);
        const QString path = folder ? c.tmp.path(QStringLiteral("big")) : file;
        c.dialogs.answers = {answer};
        QSignalSpy front(&c.context.ports, &Ports::questionComing);
        QCOMPARE(StoreFileItem(c.context, path), kept);
        QCOMPARE(c.dialogs.shown,
                 QStringList{QFileInfo(path).fileName()
                             + ": size is more than 20MB, keep anyway?\r\n"
                               "Clicking \"No\" will set this size as a limit from now on\r\n"
                               "Clicking \"Cancel\" will cancel the operation without setting a limit"});
        // The signal must come once for the one question asked.
        QCOMPARE(front.size(), 1);
        QCOMPARE(c.context.history.items().rowCount(), kept ? 1 : 0);

        // The limits are checked in memory and in the settings file read back from disk, since an
        // answer that was not saved would be lost at the next start. When no limit was set, the
        // file must not hold the key with an empty value either.
        QStringList saved;
        LoadScrambledText(saved, c.context.folders.settingsFile());
        for (const char *key : {"FileSize", "FolderSize"}) {
            QCOMPARE(c.context.settings.general(QLatin1String(key)), limit);
            QCOMPARE(saved.contains(QLatin1String(key) + u'=' + limit), !limit.isEmpty());
        }
        // With the limit set, the next large file is refused without a question.
        const QString next = sparseFile(c, QStringLiteral("next.bin"), 30 << 20);
        // The call returns false both ways, by the limit or by this Cancel, so only the number of
        // dialogs tells them apart: 30 MB is 30720 KB, above 20480, and no second question may
        // appear.
        c.dialogs.answers = {Dialogs::Answer::Cancel};
        QVERIFY(!StoreFileItem(c.context, next));
        QCOMPARE(c.dialogs.shown.size(), limit.isEmpty() ? 2 : 1);
    }

    void sameFileFourTimes_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<int>("toKeep");
        QTest::addColumn<QStringList>("versions");
        QTest::newRow("one copy") << false << 1 << QStringList{};
        // The number to keep includes the current copy, so 2 leaves one older version. Prefix 0
        // marks the newest: when "fourth" arrives, "third" becomes 0, "second" moves to 1 if three
        // are kept, and "first" is dropped.
        QTest::newRow("two copies") << false << 2 << QStringList{"0;notes.txt=third"};
        QTest::newRow("three copies") << false << 3 << QStringList{"0;notes.txt=third", "1;notes.txt=second"};
        // Versions are stored as plain files under the file's own name even when the current copy
        // is in an archive.
        QTest::newRow("three copies, zipped") << true << 3 << QStringList{"0;notes.txt=third", "1;notes.txt=second"};
    }
    void sameFileFourTimes()
    {
        QFETCH(bool, zipped);
        QFETCH(int, toKeep);
        QFETCH(QStringList, versions);
        Capture c;
        c.seed();
        c.set("ZipFolder", zipped ? "1" : "0");
        c.set("FileVersionsToKeep", QString::number(toKeep));
        // A version of another item whose name ends the same way stays.
        const QString other = c.context.folders.versions + QStringLiteral("0;x;notes.txt");
        c.tmp.write(QStringLiteral("data/kvScrapbookSettings/Versions/0;x;notes.txt"), "other item");
        // The same path is rewritten and captured each time, so it must stay one item whose use
        // count reaches 4 rather than become four items.
        for (const char *content : {"first", "second", "third", "fourth"}) {
            const QString file = fileIn(c, QStringLiteral("work"), QStringLiteral("notes.txt"), content);
            c.copyFiles({file});
        }
        QCOMPARE(captions(c), (QStringList{"seed", "notes.txt"}));
        QCOMPARE(c.items().last().timesUsed, 4);
        if (zipped)
            QCOMPARE(entryOf(c, c.working(QStringLiteral("notes.txt-File.zip")), QStringLiteral("notes.txt")),
                     QByteArray("fourth"));
        else
            QCOMPARE(contentOf(c.working(QStringLiteral("notes.txt"))), QByteArray("fourth"));
        QStringList found;
        for (const QString &name : entries(c.context.folders.versions))
            if (name != u"0;x;notes.txt")
                found << name + u'=' + QString::fromUtf8(contentOf(c.context.folders.versions + name));
        QCOMPARE(found, versions);
        QCOMPARE(contentOf(other), QByteArray("other item"));
    }

    void sameNameFromTwoFolders_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::newRow("plain") << false;
        QTest::newRow("zipped") << true;
    }
    void sameNameFromTwoFolders()
    {
        QFETCH(bool, zipped);
        Capture c;
        c.seed();
        c.set("ZipFolder", zipped ? "1" : "0");
        c.set("FileVersionsToKeep", QStringLiteral("2"));
        const auto kept = [&](const QString &name) {
            return zipped ? entryOf(c, c.working(name + QStringLiteral("-File.zip")), name)
                          : contentOf(c.working(name));
        };
        const QString a = fileIn(c, QStringLiteral("a"), QStringLiteral("report.txt"), "from a");
        const QString b = fileIn(c, QStringLiteral("b"), QStringLiteral("report.txt"), QByteArray(2048, 'b'));
        c.copyFiles({a, b});
        QCOMPARE(captions(c), (QStringList{"seed", "report.txt", "report1.txt"}));
        const ItemRecord second = c.items().last();
        // The number goes before the extension and into the recorded path, although the source is
        // still b/report.txt. The origin folder keeps the real place, and size and bytes must come
        // from the real file.
        QCOMPARE(second.theContent, c.tmp.path(QStringLiteral("b/report1.txt")));
        QCOMPARE(second.copiedFrom, c.tmp.path(QStringLiteral("b/")));
        QCOMPARE(second.itemSize, 2.0); // the real source is measured
        QCOMPARE(kept(QStringLiteral("report1.txt")), QByteArray(2048, 'b'));

        // The source is named report.txt but its item is report1.txt. The capture has to find that
        // item again by where it came from, count a second use and move the old 2048 bytes to a
        // version under the numbered name, leaving the item from a alone.
        fileIn(c, QStringLiteral("b"), QStringLiteral("report.txt"), "b again");
        c.copyFiles({b});
        QCOMPARE(c.items().size(), 3);
        QCOMPARE(c.items().last().timesUsed, 2);
        QCOMPARE(kept(QStringLiteral("report1.txt")), QByteArray("b again"));
        QCOMPARE(contentOf(c.context.folders.versions + QStringLiteral("0;report1.txt")), QByteArray(2048, 'b'));
        QCOMPARE(kept(QStringLiteral("report.txt")), QByteArray("from a"));

        // report.txt and report1.txt are both taken by now, so a third folder gets the next free
        // number.
        c.copyFiles({fileIn(c, QStringLiteral("c"), QStringLiteral("report.txt"), "from c")});
        QCOMPARE(c.items().last().caption, QStringLiteral("report2.txt"));
    }

    // A new copy never takes a name that another item's file holds in its other form (left so by
    // a conversion that refused to convert it): it gets a numbered name, and both items keep
    // their bytes.
    void aNewCopyNeverTakesAnotherItemsFile_data()
    {
        QTest::addColumn<bool>("zippedFirst");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("numbered");
        // The first item is report.txt but its file on disk is report.txt-File.zip, which is the
        // very name the second, plain copy would take.
        QTest::newRow("option off, named as a zipped item's archive") << true << "report.txt"
                                                                      << "report.txt-File.zip"
                                                                      << "report.txt-File1.zip";
        // The reverse case: the archive for report.txt would be report.txt-File.zip, already a
        // plain item's file. The number goes to the item, giving report1.txt, and its archive
        // becomes report1.txt-File.zip.
        QTest::newRow("option on, its archive name a plain item's file") << false << "report.txt-File.zip"
                                                                         << "report.txt"
                                                                         << "report1.txt";
        QTest::newRow("option on, a folder's archive name a plain item's file") << false << "proj-Folder.zip"
                                                                                << "proj"
                                                                                << "proj1";
    }
    void aNewCopyNeverTakesAnotherItemsFile()
    {
        QFETCH(bool, zippedFirst);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, numbered);
        Capture c;
        c.set("ZipFolder", zippedFirst ? "1" : "0");
        c.copyFiles({fileIn(c, QStringLiteral("a"), first, "first")});
        c.set("ZipFolder", zippedFirst ? "0" : "1");
        // In these rows only the name without a dot, proj, stands for a folder.
        const bool folder = !second.contains(u'.');
        QString path = fileIn(c, QStringLiteral("b"), second, "second");
        if (folder) {
            // fileIn has just made a file called proj; it has to go before a folder of that name
            // can take its place. The path stays valid for both.
            QFile::remove(path);
            c.tmp.folder(QStringLiteral("b/") + second);
            c.tmp.write(QStringLiteral("b/") + second + QStringLiteral("/in.txt"), "second");
        }
        c.copyFiles({path});

        QCOMPARE(captions(c), (QStringList{first, numbered}));
        const QByteArray firstKept = zippedFirst ? entryOf(c, c.working(first + QStringLiteral("-File.zip")), first)
                                                 : contentOf(c.working(first));
        QCOMPARE(firstKept, QByteArray("first"));
        // For a single file the archive entry carries the numbered name, not the source's. Files
        // inside a folder keep their own names, and only the folder is numbered.
        const QString inside = folder ? QStringLiteral("in.txt") : numbered;
        const QByteArray secondKept =
            zippedFirst
                ? contentOf(c.working(numbered))
                : entryOf(c,
                          c.working(numbered + (folder ? QStringLiteral("-Folder.zip") : QStringLiteral("-File.zip"))),
                          inside);
        QCOMPARE(secondKept, QByteArray("second"));
    }

    // The file system tells these names apart: so must the history.
    void namesDifferingInCaseOnly_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::newRow("plain") << false;
        QTest::newRow("zipped") << true;
    }
    void namesDifferingInCaseOnly()
    {
        QFETCH(bool, zipped);
        Capture c;
        c.set("ZipFolder", zipped ? "1" : "0");
        c.set("FileVersionsToKeep", QStringLiteral("2"));
        const auto kept = [&](const QString &name) {
            return zipped ? entryOf(c, c.working(name + QStringLiteral("-File.zip")), name)
                          : contentOf(c.working(name));
        };
        // This needs a file system that tells case apart; otherwise the second write would replace
        // the first and there would be just one source file.
        const QString mixed = fileIn(c, QStringLiteral("docs"), QStringLiteral("Readme.txt"), "mixed case");
        const QString upper = fileIn(c, QStringLiteral("docs"), QStringLiteral("README.txt"), "upper case");
        c.copyFiles({mixed, upper});
        QCOMPARE(captions(c), (QStringList{"Readme.txt", "README.txt"}));
        QCOMPARE(kept(QStringLiteral("Readme.txt")), QByteArray("mixed case"));
        QCOMPARE(kept(QStringLiteral("README.txt")), QByteArray("upper case"));
        // A version here would mean that one name was taken for a new copy of the other.
        QCOMPARE(entries(c.context.folders.versions), QStringList{});

        fileIn(c, QStringLiteral("docs"), QStringLiteral("Readme.txt"), "mixed again");
        c.copyFiles({mixed});
        QCOMPARE(c.items().size(), 2);
        QCOMPARE(kept(QStringLiteral("Readme.txt")), QByteArray("mixed again"));
        QCOMPARE(kept(QStringLiteral("README.txt")), QByteArray("upper case"));
        QCOMPARE(entries(c.context.folders.versions), QStringList{"0;Readme.txt"});
    }

    void folderAgainIsCopiedOver_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::newRow("plain") << false;
        QTest::newRow("zipped") << true;
    }
    void folderAgainIsCopiedOver()
    {
        QFETCH(bool, zipped);
        Capture c;
        c.set("ZipFolder", zipped ? "1" : "0");
        const QString a = fileIn(c, QStringLiteral("docs"), QStringLiteral("a.txt"), "old a");
        const QString folder = c.tmp.path(QStringLiteral("docs"));
        QVERIFY(StoreFileItem(c.context, folder));
        // a.txt is now gone from the source, so finding it later can only come from the first
        // capture.
        QVERIFY(QFile::remove(a));
        fileIn(c, QStringLiteral("docs/sub"), QStringLiteral("b.txt"), "new b");
        QVERIFY(StoreFileItem(c.context, folder));
        QCOMPARE(c.context.history.items().rowCount(), 1);
        const auto kept = [&](const QString &entry) {
            return zipped ? entryOf(c, c.working(QStringLiteral("docs-Folder.zip")), entry)
                          : contentOf(c.working(QStringLiteral("docs/")) + entry);
        };
        // A folder captured again is laid over the kept copy instead of replacing it: new files
        // are added and those deleted at the source stay. This holds for the archive as well.
        QCOMPARE(kept(QStringLiteral("a.txt")), QByteArray("old a"));
        QCOMPARE(kept(QStringLiteral("sub/b.txt")), QByteArray("new b"));
    }

    void knownNameFromWithinOrFromTheWorkingFolder()
    {
        Capture c;
        c.set("FileVersionsToKeep", QStringLiteral("3"));
        const QString file = fileIn(c, QStringLiteral("a"), QStringLiteral("notes.txt"), "kept");
        QVERIFY(StoreFileItem(c.context, file));
        fileIn(c, QStringLiteral("a"), QStringLiteral("notes.txt"), "changed");
        // With this origin the known path is accepted, so the call returns true, but nothing is
        // copied: the source now reads "changed" while the kept file still reads "kept" and no
        // version appears.
        QVERIFY(StoreFileItem(c.context, file, {ItemOrigin::kOwnerNow, true, {}}));
        // Source and target would be the same file here, so the capture is refused and the item
        // stays as it was.
        QVERIFY(!StoreFileItem(c.context, c.working(QStringLiteral("notes.txt"))));
        QCOMPARE(c.context.history.items().rowCount(), 1);
        QCOMPARE(contentOf(c.working(QStringLiteral("notes.txt"))), QByteArray("kept"));
        QCOMPARE(entries(c.context.folders.versions), QStringList{});
    }

    void fileListFromTheClipboard()
    {
        Capture c;
        c.seed();
        c.set("PlaySound", QStringLiteral("1"));
        c.set("SoundFile", QStringLiteral("kept.wav"));
        QSignalSpy lastCopied(&c.context.history, &History::lastCopiedChanged);
        QSignalSpy cleared(&c.capture, &ClipboardCapture::lastCopiedCleared);
        const QString a = fileIn(c, QStringLiteral("f"), QStringLiteral("a.txt"), "a");
        const QString b = fileIn(c, QStringLiteral("f"), QStringLiteral("b.txt"), "b");
        const QString gone = c.tmp.path(QStringLiteral("f/gone.txt"));
        // The missing path sits in the middle to show that a failure does not stop the rest of the
        // list.
        c.copyFiles({a, gone, b});
        QCOMPARE(captions(c), (QStringList{"seed", "a.txt", "b.txt"}));
        QCOMPARE(lastCopied.last().at(0).toString(), QStringLiteral("b.txt"));
        // The message, its closing and the sound come once for the whole list, not once per path.
        QCOMPARE(c.alerts.shown, QStringList{"Wait while copying file/folder (According to your settings)..."});
        QCOMPARE(c.alerts.closed, 1);
        QCOMPARE(c.sound.played.size(), 1);

        // The last path not kept: the box is emptied, the rest is still kept; the sound plays.
        c.set("ShowProgressPopup", QStringLiteral("0"));
        c.copyFiles({fileIn(c, QStringLiteral("f"), QStringLiteral("c.txt"), "c"), gone});
        QCOMPARE(captions(c).last(), QStringLiteral("c.txt"));
        // The count covers both lists, so it also shows that the missing path in the middle of the
        // first one did not clear the box; only a missing last path does.
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(c.alerts.shown.size(), 1);
        QCOMPARE(c.sound.played.size(), 2);
    }

    void pseudoFileIsRefusedUnread()
    {
        Capture c;
        c.seed();
        // Readable by its attributes, but its content is the process itself: never read.
        c.copyFiles({QStringLiteral("/proc/self/mem")});
        // Refusing such a file is a quiet decision, not a failed copy, so no failure message is
        // due. The empty temp folder below shows that no partial copy was left.
        QVERIFY(!c.alerts.shown.contains(QStringLiteral("Stow.it failed to keep the last item")));
        QCOMPARE(c.items().size(), 1);
        QCOMPARE(entries(c.working()), QStringList{"kvScrapbookSettings"});
        QCOMPARE(entries(c.context.folders.temp), QStringList{});
    }

    void folderWithLinksAndSpecialFiles_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::newRow("plain") << false;
        QTest::newRow("zipped") << true;
    }
    void folderWithLinksAndSpecialFiles()
    {
        QFETCH(bool, zipped);
        Capture c;
        c.set("ZipFolder", zipped ? "1" : "0");
        fileIn(c, QStringLiteral("loop/inner"), QStringLiteral("x.txt"), "x");
        const QString folder = c.tmp.path(QStringLiteral("loop"));
        // The link points back to the folder that contains it, so a copy that followed it would
        // descend without end.
        QVERIFY(QFile::link(folder, folder + QStringLiteral("/inner/back")));
        QCOMPARE(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0600), 0);
        QVERIFY(StoreFileItem(c.context, folder));
        if (zipped) {
            QCOMPARE(entryOf(c, c.working(QStringLiteral("loop-Folder.zip")), QStringLiteral("inner/x.txt")),
                     QByteArray("x"));
        } else {
            // The listing would show links and FIFOs, so finding only inner and x.txt means that
            // both were skipped without failing the whole folder.
            QCOMPARE(entries(c.working(QStringLiteral("loop"))), QStringList{"inner"});
            QCOMPARE(entries(c.working(QStringLiteral("loop/inner"))), QStringList{"x.txt"});
        }
    }

    void folderOf100000Files()
    {
        Capture c;
        const QString folder = c.tmp.folder(QStringLiteral("many"));
        // The files are empty, so no size limit comes into play and only their number is tested.
        // Each QFile is a temporary that closes at once, which keeps the loop from running out of
        // file handles.
        for (int i = 0; i < 100000; ++i)
            QFile(folder + QString::number(i)).open(QIODevice::WriteOnly);
        QVERIFY(StoreFileItem(c.context, folder));
        QCOMPARE(entries(c.working(QStringLiteral("many"))).size(), 100000);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestFileCapture)
#include "tst_capture_files.moc"
