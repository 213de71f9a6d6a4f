/*
 * Checks the conversion of a working folder's side files and folders into zip archives and back,
 * judged by what is on disk afterwards. A test builds its folder with WorkingFolder, which is
 * fixed, or with Setup, which reads short text lines; it then takes a conversion from
 * conversion(), runs it toward one form and compares trees of paths and bytes, or what each item
 * reads back. Throughout, a failure has to be listed and leave its entry alone, and a second run
 * has to find pending only what failed or was not reached. The last test lets a separate program
 * die midway and then finishes its work.
 */
#include "core/SideFileConversion.h"
#include "core/SideFiles.h"
#include "core/items/FileNames.h"
#include "files/FolderArchive.h"
#include "files/StorageError.h"
#include "files/ZipArchive.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

// Ends in a slash, so it can be put between the working folder's path and a file name. Code that
// compares entry names uses FileNames::SettingsFolder without the slash.
const QString kSettings = FileNames::SettingsFolder + u'/';

// Relative path → content of every file under a folder; folders map to "<dir>".
QMap<QString, QByteArray> treeOf(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QString name = QDir(folder).relativeFilePath(path);
        // Folders get an entry of their own, so a comparison also notices a lost empty folder. A
        // file that cannot be opened gets no entry and shows up as missing, not as empty.
        if (it.fileInfo().isDir())
            tree[name] = "<dir>";
        else if (file.open(QIODevice::ReadOnly))
            tree[name] = file.readAll();
    }
    return tree;
}

QByteArray pngBytes()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

using Item = SideFileConversion::Item;

// A working folder as capture leaves it: a picture, files, a folder with sub-folders, and the
// settings folder, which a conversion never touches.
struct WorkingFolder
{
    TempFolder tmp;
    // Names are appended straight to this path, so it has to end in a slash. It is initialised
    // from tmp, which must therefore stay declared before it.
    QString working = tmp.folder(QStringLiteral("w"));
    // Has to match the files the constructor writes. The progress test also counts on there being
    // four items.
    QList<Item> items{{"Picture 1.png", SideKind::File},
                      {"notes.txt", SideKind::File},
                      {"empty.bin", SideKind::File},
                      {"project", SideKind::Folder}};

    WorkingFolder()
    {
        tmp.write(QStringLiteral("w/Picture 1.png"), pngBytes());
        tmp.write(QStringLiteral("w/notes.txt"), "a note\n");
        // An empty file here and an empty folder below are the edge cases of an archive: entries
        // without any content that still have to come back.
        tmp.write(QStringLiteral("w/empty.bin"), "");
        tmp.folder(QStringLiteral("w/project/src/deep"));
        tmp.folder(QStringLiteral("w/project/empty"));
        tmp.write(QStringLiteral("w/project/readme.md"), "# project\n");
        tmp.write(QStringLiteral("w/project/src/deep/main.c"), QByteArray(200000, 'x'));
        tmp.folder(QStringLiteral("w/") + kSettings + QStringLiteral("Temp"));
        tmp.write(QStringLiteral("w/") + kSettings + QStringLiteral("kvScrapbookSettings.stm"), "settings");
        // Lies in the settings folder and belongs to no item, so it must still be plain after a
        // run toward zip.
        tmp.write(QStringLiteral("w/") + kSettings + QStringLiteral("loose.txt"), "stays plain");
    }
    // Made afresh from the current items at each call, so an item that a test appends between two
    // runs takes part in the second. No progress callback is set here; the progress test assigns
    // its own.
    SideFileConversion conversion() const
    {
        return {working, working + kSettings, working + kSettings + QStringLiteral("Temp/"), items, {}};
    }
    QMap<QString, QByteArray> settingsTree() const { return treeOf(working + kSettings); }
    // Side entries only: the working folder's top level without the settings folder.
    QStringList sideEntries() const
    {
        QStringList names = QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(FileNames::SettingsFolder);
        // Sorts by character code, with capitals ahead of small letters: "Picture 1.png" comes
        // before "empty.bin". Expected lists have to be in the same order.
        names.sort();
        return names;
    }
};

// What an item reads back, whichever form it is in: the plain file or folder, else what its
// archive unpacks to. Empty when neither form is whole.
QMap<QString, QByteArray> readBack(const QString &working, const QString &name, const QString &scratch)
{
    const QString plain = working + name;
    // The plain form counts only when no archive stands beside it. If both "project" and
    // "project-Folder.zip" exist, the archive is the one read, so an interrupted run is judged by
    // the archive's content.
    if (QFileInfo(plain).isDir() && !QFileInfo::exists(plain + FileNames::ZippedFolderSuffix))
        return treeOf(plain);
    if (QFileInfo(plain).isFile() && !QFileInfo::exists(plain + FileNames::ZippedFileSuffix))
        return {{name, treeOf(working).value(name)}};
    const bool folder = QFileInfo::exists(plain + FileNames::ZippedFolderSuffix);
    const QString unpacked = scratch + name;
    // The scratch folder is used again for the same names, before and after an interruption. What
    // was unpacked earlier may be a folder or a file, and each of these two calls removes only one
    // kind; a leftover could pass for a fresh result.
    QDir(unpacked).removeRecursively();
    QFile::remove(unpacked);
    try {
        if (folder) {
            ExtractZip(plain + FileNames::ZippedFolderSuffix, unpacked);
            return treeOf(unpacked);
        }
        // A file's archive holds the file under its own name, so it is unpacked into the scratch
        // folder itself and lands at scratch + name. A folder's archive holds paths relative to
        // the folder and needs a target folder of its own.
        ExtractZip(plain + FileNames::ZippedFileSuffix, scratch);
        QFile file(unpacked);
        file.open(QIODevice::ReadOnly);
        return {{name, file.readAll()}};
    } catch (const StorageError &) {
        return {};
    }
}

// A working folder set up from lines: "f NAME=BYTES" a file item, "fz NAME=BYTES" the same
// zipped, "d NAME/FILE=BYTES" a folder item holding one file, "dz ..." the same zipped, and
// "x NAME=BYTES" a file that no item holds.
struct Setup
{
    TempFolder tmp;
    QString working = tmp.folder(QStringLiteral("w"));
    QString scratch = tmp.folder(QStringLiteral("scratch"));
    QList<Item> items;
    QMap<QString, QByteArray> contents;  // item ("f:" or "d:" and caption) → what it reads back
    QMap<QString, QByteArray> strangers; // file that no item holds → its bytes

    explicit Setup(const QStringList &lines)
    {
        tmp.folder(QStringLiteral("w/") + kSettings + QStringLiteral("Temp"));
        for (const QString &line : lines) {
            // "d proj/a.txt=alpha" gives the kind "d", the path "proj/a.txt" and the bytes
            // "alpha"; the caption is then "proj". The kind ends at the first blank and the path
            // at the first "=", so a path may contain blanks but no "=".
            const QString kind = line.section(u' ', 0, 0);
            const QString path = line.section(u' ', 1).section(u'=', 0, 0);
            const QByteArray bytes = line.section(u'=', 1).toUtf8();
            if (kind == u"x") {
                tmp.write(QStringLiteral("w/") + path, bytes);
                // Strangers get no item, so the conversion is never told about them and only meets
                // them on disk.
                strangers[path] = bytes;
                continue;
            }
            const bool isFolder = kind.startsWith(u'd');
            const QString caption = isFolder ? path.section(u'/', 0, 0) : path;
            items.append({caption, isFolder ? SideKind::Folder : SideKind::File});
            contents[key(items.last())] = bytes;
            // Made aside first: an archive may take the name another item's plain file will have.
            const QString made = tmp.folder(QStringLiteral("made")) + caption;
            if (isFolder)
                tmp.folder(QStringLiteral("made/") + caption);
            tmp.write(QStringLiteral("made/") + path, bytes);
            // A plain item is moved into the working folder under its caption, while a zipped one
            // appears there only as its archive.
            if (!kind.endsWith(u'z'))
                QDir().rename(made, working + caption);
            else if (isFolder)
                ZipFolderTree(made, working + caption + FileNames::ZippedFolderSuffix, ArchiveTarget::New);
            else
                ZipSideFile(made, working, ArchiveTarget::New);
        }
    }
    // A file and a folder may share one caption, as in the row with two items named x, so the kind
    // is part of the key. The helper program is given its items in the same notation.
    static QString key(const Item &item) { return (item.kind == SideKind::Folder ? "d:" : "f:") + item.caption; }
    SideFileConversion conversion() const
    {
        return {working, working + kSettings, working + kSettings + QStringLiteral("Temp/"), items, {}};
    }
    // What each item reads back through the form a reader finds for it.
    QMap<QString, QByteArray> readBack(bool zipped) const
    {
        // The callback tells whether an item of a given caption and kind exists. The name alone
        // cannot show whether "report.txt-File.zip" is the archive of report.txt or a file item
        // with that caption.
        const SideFileFolder folder{working, zipped, [this](const QString &caption, SideKind kind) {
                                        return contents.contains(key({caption, kind}));
                                    }};
        QMap<QString, QByteArray> found;
        for (const Item &item : items) {
            const SideFileForms forms = FindSideFileForms(folder, item.caption, item.kind);
            QString path = forms.preferred(zipped);
            const QString unpacked = scratch + QStringLiteral("unpacked");
            // The items share this one folder, so it is emptied for each of them; files of the
            // item before would otherwise end up in the tree read below.
            QDir(unpacked).removeRecursively();
            // Asks about the path that was found, not about the wanted form, since an item that
            // failed to convert may be found in its old form.
            if (forms.isArchive(path)) {
                try {
                    ExtractZip(path, unpacked);
                } catch (const StorageError &) {
                    // An item whose archive cannot be unpacked gets no entry, so the comparison
                    // with contents fails on it.
                    continue;
                }
                path = item.kind == SideKind::Folder ? unpacked : unpacked + u'/' + item.caption;
            }
            const QMap<QString, QByteArray> tree = treeOf(path);
            QFile file(path);
            // A folder item is reduced to the bytes of its one file: the tree {"a.txt": "alpha"}
            // gives "alpha". This works only while the file lies directly in the folder, as a
            // sub-folder would sort first and give "<dir>".
            found[key(item)] = item.kind == SideKind::Folder    ? tree.value(tree.firstKey())
                               : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                : QByteArray();
        }
        return found;
    }
    // A stranger that has disappeared keeps its key but gets empty bytes, so the loss shows up in
    // the comparison.
    QMap<QString, QByteArray> strangersNow() const
    {
        QMap<QString, QByteArray> now;
        for (auto it = strangers.cbegin(); it != strangers.cend(); ++it)
            now[it.key()] = treeOf(working).value(it.key());
        return now;
    }
};

} // namespace

class TestSideFileConversion : public QObject
{
    Q_OBJECT
private slots:
    void zipsEverySideEntryAndBackAgain()
    {
        WorkingFolder folder;
        // Taken before the first run and covering the settings folder as well; the tree after the
        // way back must equal it in names, bytes and empty folders.
        const QMap<QString, QByteArray> before = treeOf(folder.working);
        const QMap<QString, QByteArray> settingsBefore = folder.settingsTree();

        QVERIFY(folder.conversion().run(true).isEmpty());
        // The suffix goes after the whole name, extension included, so the way back can restore
        // "Picture 1.png" by cutting it off.
        QCOMPARE(folder.sideEntries(), QStringList({"Picture 1.png-File.zip", "empty.bin-File.zip",
                                                    "notes.txt-File.zip", "project-Folder.zip"}));
        QCOMPARE(ZipEntryNames(folder.working + QStringLiteral("notes.txt-File.zip")), QStringList{"notes.txt"});
        QCOMPARE(folder.settingsTree().value(QStringLiteral("loose.txt")),
                 settingsBefore.value(QStringLiteral("loose.txt")));
        // The scratch space holds nothing afterwards.
        QCOMPARE(QDir(folder.working + kSettings + QStringLiteral("Temp")).isEmpty(), true);

        QVERIFY(folder.conversion().run(false).isEmpty());
        QCOMPARE(treeOf(folder.working), before);
        // The tree comparison does not see permissions. The mask keeps the one bit that lets other
        // users read, and it must be off on the folder made by unpacking.
        QCOMPARE(QFileInfo(folder.working + QStringLiteral("project")).permissions() & QFileDevice::ReadOther,
                 QFileDevice::Permissions());
    }

    // A second run, or a run toward the form the folder is in, converts nothing.
    void leavesEntriesInTheTargetFormAlone()
    {
        WorkingFolder folder;
        QVERIFY(folder.conversion().run(true).isEmpty());
        const QMap<QString, QByteArray> zipped = treeOf(folder.working);
        // An empty list of failures would not show by itself that nothing was converted, so the
        // pending items and the bytes of the archives are compared too.
        QVERIFY(folder.conversion().pendingItems(true).isEmpty());
        QVERIFY(folder.conversion().run(true).isEmpty());
        QCOMPARE(treeOf(folder.working), zipped);

        WorkingFolder plain;
        const QMap<QString, QByteArray> before = treeOf(plain.working);
        QVERIFY(plain.conversion().run(false).isEmpty());
        QCOMPARE(treeOf(plain.working), before);
    }

    void reportsBadArchivesAndConvertsTheRest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isFolder");
        QTest::newRow("file archive that is no archive")
            << "broken.txt-File.zip" << QByteArray("PK not really") << false;
        // QByteArray("") is empty but not null and makes a file of zero bytes. The null
        // QByteArray() in the next row is the sign to copy a good archive that holds the wrong
        // file.
        QTest::newRow("folder archive that is no archive") << "broken-Folder.zip" << QByteArray("") << true;
        QTest::newRow("file archive without its file") << "other.txt-File.zip" << QByteArray() << false;
    }
    void reportsBadArchivesAndConvertsTheRest()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isFolder);
        WorkingFolder folder;
        // The good items are zipped first and the bad archive is added afterwards, so the run back
        // meets four archives it can unpack and one it cannot.
        QVERIFY(folder.conversion().run(true).isEmpty());
        // The caption is what stands before the first hyphen: "broken.txt-File.zip" gives
        // "broken.txt". Names in the table must have no earlier hyphen.
        folder.items.append({name.left(name.indexOf(u'-')), isFolder ? SideKind::Folder : SideKind::File});
        if (bytes.isNull()) // an archive that holds some other file
            QFile::copy(folder.working + QStringLiteral("notes.txt-File.zip"), folder.working + name);
        else
            folder.tmp.write(QStringLiteral("w/") + name, bytes);
        const QByteArray badBefore = treeOf(folder.working).value(name);

        const QList<SideFileConversion::Failure> failures = folder.conversion().run(false);
        QCOMPARE(failures.size(), 1);
        // A failure carries the name of the entry as it is on disk before the run, here the
        // archive's name and not the caption.
        QCOMPARE(failures.first().name, name);
        QVERIFY(!failures.first().reason.isEmpty());
        QCOMPARE(treeOf(folder.working).value(name), badBefore);
        // The four good items are plain again and the bad archive is still there. A partly
        // unpacked "broken.txt" would be an extra entry and fail the comparison.
        QStringList expected({"Picture 1.png", "empty.bin", "notes.txt", "project", name});
        expected.sort();
        QCOMPARE(folder.sideEntries(), expected);
    }

    // The archive's name would be longer than the file system allows: that file stays as it
    // was, the others are converted.
    void aFileThatCannotBeZippedStaysAsItWas()
    {
        WorkingFolder folder;
        // 250 characters still fit the usual limit of 255 for a file name, but the suffix
        // "-File.zip" adds 9 and makes 259.
        const QString longName = QString(250, u'n');
        folder.tmp.write(QStringLiteral("w/") + longName, "kept");
        folder.items.append({longName, SideKind::File});
        const QList<SideFileConversion::Failure> failures = folder.conversion().run(true);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().name, longName);
        QCOMPARE(treeOf(folder.working).value(longName), QByteArray("kept"));
        // Four archives and the one plain file: the failed attempt leaves no extra entry behind.
        QCOMPARE(folder.sideEntries().size(), 5);
        QVERIFY(QFileInfo::exists(folder.working + QStringLiteral("project-Folder.zip")));
    }

    // A conversion never writes over a file it did not make: an item whose new name is taken is
    // a failure, listed, and stays as it was; every item reads back what it held, and files that
    // no item holds keep their bytes.
    void neverWritesOverAnotherFile_data()
    {
        QTest::addColumn<bool>("toZipped");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("failures");
        // No failure is expected, although report.txt needs a name that is in use. The holder is
        // an item too and becomes "report.txt-File.zip-File.zip", which frees the name, so it has
        // to be converted first.
        QTest::newRow("zipping: a file named as another file's archive")
            << true << QStringList{"f report.txt=mine", "f report.txt-File.zip=the user's own archive"}
            << QStringList{};
        QTest::newRow("zipping: a folder and a file named as its archive")
            << true << QStringList{"d proj/a.txt=alpha", "f proj-Folder.zip=the user's own archive"} << QStringList{};
        // A stranger never moves, so its name is never freed and the item has to fail. Failures
        // are listed by caption when zipping and by archive name when unzipping.
        QTest::newRow("zipping: a file's archive name taken by a file of no item")
            << true << QStringList{"f report.txt=mine", "x report.txt-File.zip=stranger"} << QStringList{"report.txt"};
        QTest::newRow("zipping: a folder's archive name taken by a file of no item")
            << true << QStringList{"d proj/a.txt=alpha", "x proj-Folder.zip=stranger"} << QStringList{"proj"};
        QTest::newRow("unzipping: a file's name taken by a file of no item")
            << false << QStringList{"fz x=zipped x", "x x=stranger"} << QStringList{"x-File.zip"};
        QTest::newRow("unzipping: a folder's name taken by a file of no item")
            << false << QStringList{"dz proj/a.txt=alpha", "x proj=stranger"} << QStringList{"proj-Folder.zip"};
        // Both archives would unpack to "x", and only one can have the name. The file gets it, and
        // the folder stays zipped and is listed.
        QTest::newRow("unzipping: a file and a folder of one name")
            << false << QStringList{"fz x=file x", "dz x/a.txt=folder x"} << QStringList{"x-Folder.zip"};
        // The mirror image of the first row: "report.txt-File.zip-File.zip" unpacks to a name that
        // the archive of report.txt still holds, so report.txt has to be unpacked first.
        QTest::newRow("unzipping: a file named as another file's archive")
            << false << QStringList{"fz report.txt=mine", "fz report.txt-File.zip=the user's own archive"}
            << QStringList{};
        QTest::newRow("unzipping: a folder and a file named as its archive")
            << false << QStringList{"dz proj/a.txt=alpha", "fz proj-Folder.zip=the user's own archive"}
            << QStringList{};
    }
    void neverWritesOverAnotherFile()
    {
        QFETCH(bool, toZipped);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, failures);
        Setup folder(setup);
        const QMap<QString, QByteArray> before = folder.readBack(!toZipped);
        // Makes sure that the setup itself holds what its lines say before the conversion is
        // judged by it.
        QCOMPARE(before, folder.contents);

        QStringList failed;
        for (const SideFileConversion::Failure &failure : folder.conversion().run(toZipped))
            failed << failure.name;
        QCOMPARE(failed, failures);
        // A converted item reads back from its new form; one that failed, from the form it kept.
        QMap<QString, QByteArray> read = folder.readBack(toZipped);
        const QMap<QString, QByteArray> kept = folder.readBack(!toZipped);
        for (const Item &item : folder.items) {
            // Builds the name under which a failure would be listed. In the row with two items
            // named x, the folder gives "x-Folder.zip", which did fail, so its content is taken
            // from the old form while the file's comes from the new one.
            const QString name = toZipped ? item.caption : ArchiveNameOf(item.caption, item.kind);
            if (failures.contains(name))
                read[Setup::key(item)] = kept.value(Setup::key(item));
        }
        QCOMPARE(read, folder.contents);
        QCOMPARE(folder.strangersNow(), folder.strangers);
        // What is left is what failed: a second run converts nothing more.
        QCOMPARE(folder.conversion().pendingItems(toZipped).size(), failures.size());
    }

    // Both forms of an item on disk: a conversion cut short between writing the new form and
    // removing the old. The old one goes when the two hold the same, else both stay.
    void bothFormsOfAnItem_data()
    {
        QTest::addColumn<bool>("toZipped");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("same");
        QTest::newRow("zipping a file, same") << true << false << true;
        QTest::newRow("zipping a file, different") << true << false << false;
        QTest::newRow("zipping a folder, same") << true << true << true;
        QTest::newRow("zipping a folder, different") << true << true << false;
        QTest::newRow("unzipping a file, same") << false << false << true;
        QTest::newRow("unzipping a file, different") << false << false << false;
        QTest::newRow("unzipping a folder, same") << false << true << true;
        QTest::newRow("unzipping a folder, different") << false << true << false;
    }
    void bothFormsOfAnItem()
    {
        QFETCH(bool, toZipped);
        QFETCH(bool, folder);
        QFETCH(bool, same);
        // The archive is made by Setup, and the plain form is then written beside it by hand. Only
        // the bytes of the plain form vary, "kept" or "edited", so the archive always matches
        // contents.
        Setup zipped(QStringList{folder ? "dz a/in.txt=kept" : "fz a=kept"});
        if (folder)
            zipped.tmp.folder(QStringLiteral("w/a"));
        zipped.tmp.write(folder ? QStringLiteral("w/a/in.txt") : QStringLiteral("w/a"), same ? "kept" : "edited");
        const QMap<QString, QByteArray> before = treeOf(zipped.working);

        const QList<SideFileConversion::Failure> failures = zipped.conversion().run(toZipped);
        // The old form, which the run is expected to remove: "a" when zipping, and "a-File.zip" or
        // "a-Folder.zip" when unzipping.
        const QString from =
            toZipped ? QStringLiteral("a")
                     : QStringLiteral("a") + (folder ? FileNames::ZippedFolderSuffix : FileNames::ZippedFileSuffix);
        QCOMPARE(failures.size(), same ? 0 : 1);
        if (same) {
            QCOMPARE(zipped.readBack(toZipped), zipped.contents);
            QVERIFY(!QFileInfo::exists(zipped.working + from));
        } else {
            QCOMPARE(failures.first().name, from);
            // When the two forms differ, nothing shows which one is wanted, so neither may be
            // changed or removed.
            QCOMPARE(treeOf(zipped.working), before);
        }
    }

    void progressCountsEveryEntryAndCanStop()
    {
        WorkingFolder folder;
        QList<int> seen;
        SideFileConversion conversion = folder.conversion();
        // Returning false stops the run. After the first entry 1 < 2 lets it go on, after the
        // second it stops, and two of the four items stay pending. A wrong total would stop it at
        // the first call and leave only 1 in the list.
        conversion.progress = [&seen](int done, int total) {
            seen << done;
            return total == 4 && done < 2;
        };
        conversion.run(true);
        QCOMPARE(seen, QList<int>({1, 2}));
        QCOMPARE(conversion.pendingItems(true).size(), 2);
    }

    // Killed between two entries, every item still reads back whole from one of its forms, and
    // a second run finishes the conversion.
    void anInterruptedConversionLosesNothing_data()
    {
        QTest::addColumn<bool>("toZipped");
        QTest::addColumn<int>("after");
        // With four items, stopping after one or after three leaves both converted and unconverted
        // items behind.
        QTest::newRow("zipping, after one") << true << 1;
        QTest::newRow("zipping, after three") << true << 3;
        QTest::newRow("unzipping, after one") << false << 1;
        QTest::newRow("unzipping, after three") << false << 3;
    }
    void anInterruptedConversionLosesNothing()
    {
        QFETCH(bool, toZipped);
        QFETCH(int, after);
        WorkingFolder folder;
        // Read while everything is still plain, so these are the captions. After the zip run below
        // they would be archive names, which readBack() could not use.
        const QStringList names = folder.sideEntries();
        QMap<QString, QMap<QString, QByteArray>> expected;
        const QString scratch = folder.tmp.folder(QStringLiteral("scratch"));
        for (const QString &name : names)
            expected[name] = readBack(folder.working, name, scratch);
        if (!toZipped)
            QVERIFY(folder.conversion().run(true).isEmpty());

        // The helper gets the folder, the direction, the number of entries after which it dies,
        // the settings folder and then the items. It has to be a process of its own, because dying
        // inside this one would end the test run.
        QStringList arguments{folder.working, toZipped ? "zip" : "unzip", QString::number(after), kSettings};
        for (const Item &item : folder.items)
            arguments << (item.kind == SideKind::Folder ? "d:" : "f:") + item.caption;
        const int code =
            QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/convert-and-die"), arguments);
        // Exit code 9 stands for the planned death. A normal end would give 0, and
        // QProcess::execute() returns -2 if the program cannot be started and -1 if it crashes, so
        // a missing helper does not pass as an interruption.
        QCOMPARE(code, 9);
        for (const QString &name : names)
            QCOMPARE(readBack(folder.working, name, scratch), expected[name]);
        // The check gets only the settings folder, so the sign of an unfinished run has to be
        // found there and outlive the process. A completed run must clear it, as checked below.
        QVERIFY(SideFileConversion::WasCutShort(folder.working + kSettings));

        QVERIFY(folder.conversion().run(toZipped).isEmpty());
        QVERIFY(folder.conversion().pendingItems(toZipped).isEmpty());
        QVERIFY(!SideFileConversion::WasCutShort(folder.working + kSettings));
        for (const QString &name : names)
            QCOMPARE(readBack(folder.working, name, scratch), expected[name]);
    }
};

// applicationDirPath() needs an application object, which this macro creates without a graphical
// one.
QTEST_GUILESS_MAIN(TestSideFileConversion)
#include "tst_side_file_conversion.moc"
