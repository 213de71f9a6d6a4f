/*
 * Tests which saved files are worth keeping and what the capture stores for them.
 * FileVersionFilter and IsEditorScratchFile are checked on path text alone, while the capture
 * tests save real files and pass each path to CaptureFileVersion by hand. A capture leaves its
 * result in three places that the tests read back: the item list, the copy in the working folder
 * and the numbered older copies in the versions folder. Settings are written before the filter is
 * built or the capture is called, because both depend on them.
 */
#include "core/SettingKeys.h"
#include "platform/fake/FakeFileChanges.h"
#include "support/CaptureFixture.h"
#include "versions/FileVersionCapture.h"
#include "versions/FileVersionFilter.h"

#include <QTest>

namespace {

// A file that cannot be opened gives "(missing)", so it cannot be mistaken for an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList versionsIn(const Capture &c)
{
    QStringList out;
    for (const QString &name : QDir(c.context.folders.versions).entryList(QDir::Files, QDir::Name))
        out << name + u'=' + QString::fromUtf8(contentOf(c.context.folders.versions + name));
    return out;
}

// The capture of saved files of one program, watching nothing: the tests hand it the saves.
struct Versions : Capture
{
    // port must be declared before fileVersions, which is constructed with it. context comes from
    // the base class and exists by then.
    FakeFileChanges port;
    FileVersionCapture fileVersions{context, port};

    // Capturing from files depends on this setting; nothingIsKept turns it back to "0" to show
    // that.
    Versions() { set("ShellAsSource", QStringLiteral("1")); }
    // Saving under the same name again overwrites the file and gives the same path, which is how
    // the tests make repeated saves of one file.
    QString save(const QString &name, const QByteArray &bytes)
    {
        tmp.folder(QStringLiteral("home"));
        return tmp.write(QStringLiteral("home/") + name, bytes);
    }
};

} // namespace

class TestFileVersionCapture : public QObject
{
    Q_OBJECT
private slots:
    void filter_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("selectedFolders");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<bool>("accepted");
        // An empty folder list accepts files from any folder, and an empty extension list stands
        // for the built-in extensions, which include .txt and .pas.
        const QStringList everywhere;
        const QStringList byDefault;
        // The data folder lies below the executable folder that the test passes in, /home/u/stow,
        // so these rows fall inside the program's own folders.
        const QString w = QStringLiteral("/home/u/stow/data/");
        // This path is asked for at run time because it depends on the user running the tests.
        const QString trash = HomeTrashFolder();
        QTest::newRow("a text file") << "/home/u/notes.txt" << everywhere << byDefault << true;
        QTest::newRow("extension in capitals") << "/home/u/NOTES.TXT" << everywhere << byDefault << true;
        QTest::newRow("listed by default") << "/home/u/unit.pas" << everywhere << byDefault << true;
        QTest::newRow("not listed") << "/home/u/tool.exe" << everywhere << byDefault << false;
        QTest::newRow("blank") << "   " << everywhere << byDefault << false;
        // Extensions and folders match whole entries, not parts of them.
        QTest::newRow("no extension") << "/home/u/Makefile" << everywhere << byDefault << false;
        // With .html chosen, .htm is refused, and in the next row .c is refused although .cpp
        // begins with it.
        QTest::newRow("start of a listed extension")
            << "/home/u/page.htm" << everywhere << QStringList{".html"} << false;
        QTest::newRow("listed extension's start") << "/home/u/x.c" << everywhere << QStringList{".cpp"} << false;
        QTest::newRow("chosen extension") << "/home/u/x.cpp" << everywhere << QStringList{".cpp"} << true;
        QTest::newRow("in a chosen folder")
            << "/home/u/docs/a.txt" << QStringList{"/home/u/docs/"} << byDefault << true;
        // Choosing a folder covers the files directly in it, so docs/old/a.txt is refused when
        // docs is chosen.
        QTest::newRow("below a chosen folder")
            << "/home/u/docs/old/a.txt" << QStringList{"/home/u/docs/"} << byDefault << false;
        QTest::newRow("above a chosen folder") << "/home/u/a.txt" << QStringList{"/home/u/docs/"} << byDefault << false;
        // The program's own writes.
        QTest::newRow("working folder") << w + "a.txt" << everywhere << byDefault << false;
        QTest::newRow("settings folder") << w + "kvScrapbookSettings/a.txt" << everywhere << byDefault << false;
        QTest::newRow("versions folder") << w + "kvScrapbookSettings/Versions/0;a.txt" << everywhere << byDefault
                                         << false;
        QTest::newRow("unpacked in Temp") << w + "kvScrapbookSettings/Temp/d/a.txt" << everywhere << byDefault << false;
        QTest::newRow("copy of a folder item") << w + "project/src/a.cpp" << everywhere << byDefault << false;
        QTest::newRow("home trash") << trash + "files/a.txt" << everywhere << byDefault << false;
        QTest::newRow("trash of a disk") << "/mnt/d/.Trash-1000/files/a.txt" << everywhere << byDefault << false;
        // Editors' temporary and backup files, whatever the extensions chosen.
        QTest::newRow("GTK's temporary") << "/home/u/.goutputstream-8FJ2K1" << everywhere << byDefault << false;
        // .tmp is chosen here so that the extension check would let the file pass and the refusal
        // has to come from the scratch file rule. The swap file and backup rows do the same with
        // .swp and .txt~.
        QTest::newRow("LibreOffice's temporary")
            << "/home/u/lu84931x2.tmp" << everywhere << QStringList{".tmp"} << false;
        QTest::newRow("vim's probe") << "/home/u/4913" << everywhere << byDefault << false;
        QTest::newRow("vim's swap file") << "/home/u/.notes.txt.swp" << everywhere << QStringList{".swp"} << false;
        QTest::newRow("a backup") << "/home/u/notes.txt~" << everywhere << QStringList{".txt~"} << false;
    }
    void filter()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, selectedFolders);
        QFETCH(QStringList, extensions);
        QFETCH(bool, accepted);
        SettingsDocument settings;
        Preferences::SelectedFolders.write(settings, selectedFolders);
        Preferences::SelectedExtensions.write(settings, extensions);
        // The filter is built from the settings as they stand, so both writes have to come first.
        const FileVersionFilter filter =
            FileVersionFilter::of(settings, DataFolders::forExecutableFolder(QStringLiteral("/home/u/stow")));
        QCOMPARE(filter.accepts(path), accepted);
    }

    void editorScratchFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("scratch");
        // Vim probes with the name 4913 and adds 123 while the name is taken, so 4913 + 123 = 5036
        // is also a scratch name.
        for (const char *name : {".goutputstream-XYZ123", "lu1234abc.tmp", "4913", "5036", ".notes.txt.swp",
                                 ".notes.txt.swo", "notes.txt~"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // Near misses: 4914 is one past the probe, lunch.txt merely begins with lu, notes~.txt has
        // its tilde before the end, and goutputstream.txt lacks the leading dot.
        for (const char *name : {"notes.txt", "4914", "1234", "lunch.txt", "notes~.txt", "goutputstream.txt"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void editorScratchFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, scratch);
        QCOMPARE(IsEditorScratchFile(name), scratch);
    }

    void savesOfOneFileMakeVersions_data()
    {
        QTest::addColumn<int>("toKeep");
        QTest::addColumn<QStringList>("versions");
        // The number to keep includes the current copy in the working folder, so 1 leaves no older
        // versions and 3 leaves two.
        QTest::newRow("default: no version") << 1 << QStringList{};
        QTest::newRow("two copies") << 2 << QStringList{"0;notes.txt=third"};
        // After four saves the working folder holds "fourth", number 0 is the newest older copy,
        // "third", number 1 is "second", and "first" has been dropped.
        QTest::newRow("three copies") << 3 << QStringList{"0;notes.txt=third", "1;notes.txt=second"};
    }
    void savesOfOneFileMakeVersions()
    {
        QFETCH(int, toKeep);
        QFETCH(QStringList, versions);
        Versions v;
        v.set("FileVersionsToKeep", QString::number(toKeep));
        for (const char *content : {"first", "second", "third", "fourth"})
            QVERIFY(v.fileVersions.CaptureFileVersion(v.save(QStringLiteral("notes.txt"), content)));
        const QList<ItemRecord> items = v.items();
        // The four saves share one item, whose use count rises with each save instead of new items
        // being added.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].caption, QStringLiteral("notes.txt"));
        QCOMPARE(items[0].timesUsed, 4);
        QCOMPARE(contentOf(v.working(QStringLiteral("notes.txt"))), QByteArray("fourth"));
        QCOMPARE(versionsIn(v), versions);
    }

    void aSaveIsKeptFromItsCopy()
    {
        Versions v;
        const QString file = v.save(QStringLiteral("notes.txt"), "written since");
        const QString copy = v.tmp.write(QStringLiteral("copy"), "as saved");
        // With a second path the bytes are taken from that copy, while the caption and the
        // recorded path still come from the saved file. Later writes to the file therefore do not
        // change what is kept.
        QVERIFY(v.fileVersions.CaptureFileVersion(file, copy));
        QCOMPARE(contentOf(v.working(QStringLiteral("notes.txt"))), QByteArray("as saved"));
        QCOMPARE(v.items()[0].theContent, file);
    }

    void nothingIsKept_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("capture switched off") << "inactive";
        QTest::newRow("file watching off") << "ShellAsSource";
        QTest::newRow("file gone") << "gone";
        QTest::newRow("a folder") << "folder";
    }
    void nothingIsKept()
    {
        QFETCH(QString, why);
        Versions v;
        QString path = v.save(QStringLiteral("notes.txt"), "text");
        // Each row spoils one condition of a save that would otherwise be kept.
        if (why == u"inactive")
            v.fileVersions.setActive(false);
        if (why == u"ShellAsSource")
            v.set("ShellAsSource", QStringLiteral("0"));
        if (why == u"gone")
            QFile::remove(path);
        // The folder is named like a listed text file and loses its trailing slash, so its path
        // looks like a file's and the refusal has to come from what is on disk.
        if (why == u"folder")
            path = v.tmp.folder(QStringLiteral("home/folder.txt")).chopped(1);
        QVERIFY(!v.fileVersions.CaptureFileVersion(path));
        QCOMPARE(v.items().size(), 0);
    }
};

QTEST_MAIN(TestFileVersionCapture)
#include "tst_file_version_capture.moc"
