#include "storage/FileNames.h"
#include "storage/StorageError.h"
#include "storage/SideFileConversion.h"
#include "storage/ZipArchive.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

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

// A working folder as capture leaves it: a picture, files, a folder with sub-folders, and the
// settings folder, which a conversion never touches.
struct WorkingFolder
{
    TempFolder tmp;
    QString working = tmp.folder(QStringLiteral("w"));

    WorkingFolder()
    {
        tmp.write(QStringLiteral("w/Picture 1.png"), pngBytes());
        tmp.write(QStringLiteral("w/notes.txt"), "a note\n");
        tmp.write(QStringLiteral("w/empty.bin"), "");
        tmp.folder(QStringLiteral("w/project/src/deep"));
        tmp.folder(QStringLiteral("w/project/empty"));
        tmp.write(QStringLiteral("w/project/readme.md"), "# project\n");
        tmp.write(QStringLiteral("w/project/src/deep/main.c"), QByteArray(200000, 'x'));
        tmp.folder(QStringLiteral("w/") + kSettings + QStringLiteral("Temp"));
        tmp.write(QStringLiteral("w/") + kSettings + QStringLiteral("kvScrapbookSettings.stm"), "settings");
        tmp.write(QStringLiteral("w/") + kSettings + QStringLiteral("loose.txt"), "stays plain");
    }
    SideFileConversion conversion() const
    {
        return {working, working + kSettings, working + kSettings + QStringLiteral("Temp/"), {}};
    }
    QMap<QString, QByteArray> settingsTree() const { return treeOf(working + kSettings); }
    // Side entries only: the working folder's top level without the settings folder.
    QStringList sideEntries() const
    {
        QStringList names = QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(FileNames::SettingsFolder);
        names.sort();
        return names;
    }
};

// What an item reads back, whichever form it is in: the plain file or folder, else what its
// archive unpacks to. Empty when neither form is whole.
QMap<QString, QByteArray> readBack(const QString &working, const QString &name, const QString &scratch)
{
    const QString plain = working + name;
    if (QFileInfo(plain).isDir() && !QFileInfo::exists(plain + FileNames::ZippedFolderSuffix))
        return treeOf(plain);
    if (QFileInfo(plain).isFile() && !QFileInfo::exists(plain + FileNames::ZippedFileSuffix))
        return {{name, treeOf(working).value(name)}};
    const bool folder = QFileInfo::exists(plain + FileNames::ZippedFolderSuffix);
    const QString unpacked = scratch + name;
    QDir(unpacked).removeRecursively();
    QFile::remove(unpacked);
    try {
        if (folder) {
            ExtractZip(plain + FileNames::ZippedFolderSuffix, unpacked);
            return treeOf(unpacked);
        }
        ExtractZip(plain + FileNames::ZippedFileSuffix, scratch);
        QFile file(unpacked);
        file.open(QIODevice::ReadOnly);
        return {{name, file.readAll()}};
    } catch (const StorageError &) {
        return {};
    }
}

} // namespace

class TestSideFileConversion : public QObject
{
    Q_OBJECT
private slots:
    void zipsEverySideEntryAndBackAgain()
    {
        WorkingFolder folder;
        const QMap<QString, QByteArray> before = treeOf(folder.working);
        const QMap<QString, QByteArray> settingsBefore = folder.settingsTree();

        QVERIFY(folder.conversion().run(true).isEmpty());
        QCOMPARE(folder.sideEntries(),
                 QStringList({"Picture 1.png-File.zip", "empty.bin-File.zip", "notes.txt-File.zip", "project-Folder.zip"}));
        QCOMPARE(ZipEntryNames(folder.working + QStringLiteral("notes.txt-File.zip")), QStringList{"notes.txt"});
        QCOMPARE(folder.settingsTree().value(QStringLiteral("loose.txt")), settingsBefore.value(QStringLiteral("loose.txt")));
        // The scratch space holds nothing afterwards.
        QCOMPARE(QDir(folder.working + kSettings + QStringLiteral("Temp")).isEmpty(), true);

        QVERIFY(folder.conversion().run(false).isEmpty());
        QCOMPARE(treeOf(folder.working), before);
        QCOMPARE(QFileInfo(folder.working + QStringLiteral("project")).permissions() & QFileDevice::ReadOther,
                 QFileDevice::Permissions());
    }

    // A second run, or a run toward the form the folder is in, converts nothing.
    void leavesEntriesInTheTargetFormAlone()
    {
        WorkingFolder folder;
        QVERIFY(folder.conversion().run(true).isEmpty());
        const QMap<QString, QByteArray> zipped = treeOf(folder.working);
        QVERIFY(folder.conversion().pendingEntries(true).isEmpty());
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
        QTest::newRow("file archive that is no archive") << "broken.txt-File.zip" << QByteArray("PK not really");
        QTest::newRow("folder archive that is no archive") << "broken-Folder.zip" << QByteArray("");
        QTest::newRow("file archive without its file") << "other.txt-File.zip" << QByteArray();
    }
    void reportsBadArchivesAndConvertsTheRest()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        WorkingFolder folder;
        QVERIFY(folder.conversion().run(true).isEmpty());
        if (bytes.isNull()) // an archive that holds some other file
            QFile::copy(folder.working + QStringLiteral("notes.txt-File.zip"), folder.working + name);
        else
            folder.tmp.write(QStringLiteral("w/") + name, bytes);
        const QByteArray badBefore = treeOf(folder.working).value(name);

        const QList<SideFileConversion::Failure> failures = folder.conversion().run(false);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().name, name);
        QVERIFY(!failures.first().reason.isEmpty());
        QCOMPARE(treeOf(folder.working).value(name), badBefore);
        QStringList expected({"Picture 1.png", "empty.bin", "notes.txt", "project", name});
        expected.sort();
        QCOMPARE(folder.sideEntries(), expected);
    }

    // The archive's name would be longer than the file system allows: that file stays as it
    // was, the others are converted.
    void aFileThatCannotBeZippedStaysAsItWas()
    {
        WorkingFolder folder;
        const QString longName = QString(250, u'n');
        folder.tmp.write(QStringLiteral("w/") + longName, "kept");
        const QList<SideFileConversion::Failure> failures = folder.conversion().run(true);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().name, longName);
        QCOMPARE(treeOf(folder.working).value(longName), QByteArray("kept"));
        QCOMPARE(folder.sideEntries().size(), 5);
        QVERIFY(QFileInfo::exists(folder.working + QStringLiteral("project-Folder.zip")));
    }

    void progressCountsEveryEntryAndCanStop()
    {
        WorkingFolder folder;
        QList<int> seen;
        SideFileConversion conversion = folder.conversion();
        conversion.progress = [&seen](int done, int total) {
            seen << done;
            return total == 4 && done < 2;
        };
        conversion.run(true);
        QCOMPARE(seen, QList<int>({1, 2}));
        QCOMPARE(conversion.pendingEntries(true).size(), 2);
    }

    // Killed between two entries, every item still reads back whole from one of its forms, and
    // a second run finishes the conversion.
    void anInterruptedConversionLosesNothing_data()
    {
        QTest::addColumn<bool>("toZipped");
        QTest::addColumn<int>("after");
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
        const QStringList names = folder.sideEntries();
        QMap<QString, QMap<QString, QByteArray>> expected;
        const QString scratch = folder.tmp.folder(QStringLiteral("scratch"));
        for (const QString &name : names)
            expected[name] = readBack(folder.working, name, scratch);
        if (!toZipped)
            QVERIFY(folder.conversion().run(true).isEmpty());

        const int code = QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/convert-and-die"),
                                           {folder.working, toZipped ? "zip" : "unzip", QString::number(after), kSettings});
        QCOMPARE(code, 9);
        for (const QString &name : names)
            QCOMPARE(readBack(folder.working, name, scratch), expected[name]);

        QVERIFY(folder.conversion().run(toZipped).isEmpty());
        QVERIFY(folder.conversion().pendingEntries(toZipped).isEmpty());
        for (const QString &name : names)
            QCOMPARE(readBack(folder.working, name, scratch), expected[name]);
    }
};

QTEST_GUILESS_MAIN(TestSideFileConversion)
#include "tst_side_file_conversion.moc"
