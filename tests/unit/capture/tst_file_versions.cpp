/*
 * Tests which numbered copies of a file count as versions of one item, and what one rotation does
 * to them. The listing test writes look-alike names into a folder and checks both selection and
 * order. The rotation test builds a data folder from a table row, stores the number of copies to
 * keep in the settings, calls RotateFileVersions once and reads the versions folder back. Names
 * and contents are compared together, so a version that got the wrong content fails as surely as a
 * missing one.
 */
#include "capture/FileVersions.h"
#include "core/AppContext.h"
#include "core/SettingKeys.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QTest>

// The versions a file item lists are its own: "n;name" with a plain number, newest first.
class TestFileVersions : public QObject
{
    Q_OBJECT
private slots:
    void listsOnlyTheItemsOwnVersions()
    {
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("Versions"));
        // Five of these names must be refused for report.txt: "0;x;report.txt" is a version of
        // "x;report.txt", "a" is no number, "01" has a leading zero, and the last two end in
        // another file name.
        for (const char *name : {"0;report.txt", "1;report.txt", "10;report.txt", "2;report.txt", "0;x;report.txt",
                                 "a;report.txt", "01;report.txt", "3;report.txt.bak", "0;other.txt"})
            tmp.write(QStringLiteral("Versions/") + QString::fromLatin1(name), "v");
        QStringList names;
        for (const QString &path : FileVersionPaths(folder, QStringLiteral("report.txt")))
            names << QFileInfo(path).fileName();
        // The order is by number: sorted as text, "10;" would come before "2;".
        QCOMPARE(names, (QStringList{"0;report.txt", "1;report.txt", "2;report.txt", "10;report.txt"}));
        QCOMPARE(FileVersionPaths(folder, QStringLiteral("x;report.txt")).size(), 1);
    }

    // One rotation before the kept copy ("current") is replaced: the versions present before
    // and after, each as "file=content".
    void rotation_data()
    {
        QTest::addColumn<int>("toKeep");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QString other = QStringLiteral("0;x;notes.txt=other item");
        // The number to keep counts the current file too, so 1 leaves no room for a version and 2
        // leaves room for version 0 alone.
        QTest::newRow("one copy: every version goes")
            << 1 << QStringList{"0;notes.txt=a", "1;notes.txt=b", "7;notes.txt=c", other} << QStringList{other};
        QTest::newRow("two copies: the kept one becomes version 0")
            << 2 << QStringList{"0;notes.txt=a"} << QStringList{"0;notes.txt=current"};
        QTest::newRow("first version") << 3 << QStringList{} << QStringList{"0;notes.txt=current"};
        QTest::newRow("three copies: the oldest goes") << 3 << QStringList{"0;notes.txt=a", "1;notes.txt=b"}
                                                       << QStringList{"0;notes.txt=current", "1;notes.txt=a"};
        QTest::newRow("gaps close up") << 4 << QStringList{"0;notes.txt=a", "2;notes.txt=c"}
                                       << QStringList{"0;notes.txt=current", "1;notes.txt=a"};
        QTest::newRow("fewer copies than before")
            << 2 << QStringList{"0;notes.txt=a", "1;notes.txt=b", "2;notes.txt=c", "3;notes.txt=d"}
            << QStringList{"0;notes.txt=current"};
        QTest::newRow("another item's versions stay")
            << 2 << QStringList{"0;notes.txt=a", other} << QStringList{"0;notes.txt=current", other};
    }
    void rotation()
    {
        QFETCH(int, toKeep);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        TempFolder tmp;
        ScriptedDialogs dialogs;
        AppContext context(dialogs);
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        QDir().mkpath(context.folders.versions);
        // The limit reaches the rotation through the context's settings, so it has to be written
        // before the call.
        Preferences::FileVersionsToKeep.write(context.settings, toKeep);
        tmp.write(QStringLiteral("data/notes.txt"), "current");
        // Each entry is cut at its first "=": "0;notes.txt=a" writes "a" into the file
        // "0;notes.txt". The literal folder has to be the one context.folders.versions names, or
        // the rotation would not see these files.
        for (const QString &version : before)
            tmp.write(QStringLiteral("data/kvScrapbookSettings/Versions/") + version.section(u'=', 0, 0),
                      version.section(u'=', 1).toUtf8());
        RotateFileVersions(context, QStringLiteral("notes.txt"));
        QStringList found;
        // Files are read back in name order, so the "after" lists must be written in that order:
        // "0;notes.txt" before "0;x;notes.txt".
        for (const QString &name : QDir(context.folders.versions).entryList(QDir::Files, QDir::Name)) {
            QFile file(context.folders.versions + name);
            file.open(QIODevice::ReadOnly);
            found << name + u'=' + QString::fromUtf8(file.readAll());
        }
        QCOMPARE(found, after);
    }
};

QTEST_GUILESS_MAIN(TestFileVersions)
#include "tst_file_versions.moc"
