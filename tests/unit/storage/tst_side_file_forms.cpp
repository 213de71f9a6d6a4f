/*
 * Checks which name on disk an item's content is read from, and that deleting the item takes away
 * that same name. Each data row lays out a temporary working folder and describes the items
 * through a lookup function, since the choice depends on both. The test asks FindSideFileForms
 * first, lists the folder, runs DeleteSideFiles and lists the folder again. The deletion has to
 * come last because it changes the layout that the lookup reads.
 */
#include "core/SideFileForms.h"
#include "core/SideFiles.h"
#include "support/TempFolder.h"

#include <QTest>

namespace {

// A working folder from names: "NAME" a file, "NAME/" a folder.
struct Folder
{
    // tmp stands before working because members are initialised in declaration order and working
    // is created inside it. The path in working ends in a slash, which the prefix cut in the test
    // counts on.
    TempFolder tmp;
    QString working = tmp.folder(QStringLiteral("w"));

    explicit Folder(const QStringList &names)
    {
        for (const QString &name : names) {
            if (name.endsWith(u'/'))
                tmp.folder(QStringLiteral("w/") + name);
            else
                tmp.write(QStringLiteral("w/") + name, name.toUtf8());
        }
    }
    // Folders are listed without a trailing slash, so "proj/" given to the constructor comes back
    // as "proj", the spelling used in the read column.
    QStringList entries() const { return QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name); }
};

// Items as "f:caption" (a file) or "d:caption" (a folder).
SideFileFolder sideFiles(const QString &working, bool zipped, const QStringList &items)
{
    // The lambda keeps its own copy of items because it lives on in the returned value. The prefix
    // is part of the match: with "d:proj" in the list, asking for a file "proj" gives false.
    return {working, zipped, [items](const QString &caption, SideKind kind) {
                return items.contains((kind == SideKind::Folder ? "d:" : "f:") + caption);
            }};
}

} // namespace

class TestSideFileForms : public QObject
{
    Q_OBJECT
private slots:
    // The name an item reads (and deletion removes): its own form, the one ZipFolder asks for
    // first, and never a file that is another item's. "" when it has none.
    void findsTheItemsOwnForm_data()
    {
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("read");
        // In both lists the second item's caption equals the archive name of the first, so one
        // name on disk could belong to either item.
        const QStringList fileAndItsName{"f:report.txt", "f:report.txt-File.zip"};
        const QStringList folderAndItsName{"d:proj", "f:proj-Folder.zip"};
        QTest::newRow("plain file, option off") << QStringList{"a.txt"} << QStringList{"f:a.txt"} << false << "f:a.txt"
                                                << "a.txt";
        QTest::newRow("zipped file, option on")
            << QStringList{"a.txt-File.zip"} << QStringList{"f:a.txt"} << true << "f:a.txt"
            << "a.txt-File.zip";
        QTest::newRow("zipped file, option off: left by a conversion")
            << QStringList{"a.txt-File.zip"} << QStringList{"f:a.txt"} << false << "f:a.txt"
            << "a.txt-File.zip";
        QTest::newRow("both forms, option off")
            << QStringList{"a.txt", "a.txt-File.zip"} << QStringList{"f:a.txt"} << false << "f:a.txt"
            << "a.txt";
        QTest::newRow("both forms, option on")
            << QStringList{"a.txt", "a.txt-File.zip"} << QStringList{"f:a.txt"} << true << "f:a.txt"
            << "a.txt-File.zip";
        // The option favours the archive, but that name is the caption of a file item, so the
        // folder falls back to its plain form.
        QTest::newRow("folder, option on, its archive is a file item's")
            << QStringList{"proj/", "proj-Folder.zip"} << folderAndItsName << true << "d:proj"
            << "proj";
        QTest::newRow("folder, option off, its archive is a file item's")
            << QStringList{"proj/", "proj-Folder.zip"} << folderAndItsName << false << "d:proj"
            << "proj";
        QTest::newRow("folder gone, its archive name a file item's")
            << QStringList{"proj-Folder.zip"} << folderAndItsName << false << "d:proj"
            << "";
        QTest::newRow("the file item named as the archive")
            << QStringList{"proj/", "proj-Folder.zip"} << folderAndItsName << true << "f:proj-Folder.zip"
            << "proj-Folder.zip";
        QTest::newRow("file, option on, its archive name a plain file item's")
            << QStringList{"report.txt", "report.txt-File.zip"} << fileAndItsName << true << "f:report.txt"
            << "report.txt";
        // The second item has an archive of its own here, which leaves report.txt-File.zip to the
        // first item. In the row before there is no such archive and the name counts as the second
        // item's.
        QTest::newRow("both zipped: the archive name is the first item's")
            << QStringList{"report.txt-File.zip", "report.txt-File.zip-File.zip"} << fileAndItsName << false
            << "f:report.txt"
            << "report.txt-File.zip";
        QTest::newRow("both zipped: the second item reads its own archive")
            << QStringList{"report.txt-File.zip", "report.txt-File.zip-File.zip"} << fileAndItsName << false
            << "f:report.txt-File.zip"
            << "report.txt-File.zip-File.zip";
        QTest::newRow("a name no item shares")
            << QStringList{"proj/", "proj-Folder.zip"} << QStringList{"d:proj"} << true << "d:proj"
            << "proj-Folder.zip";
        QTest::newRow("a folder's name holds a file")
            << QStringList{"proj"} << QStringList{"d:proj"} << false << "d:proj"
            << "";
        // The caption leads back to the existing a.txt, yet it must find nothing, and the deletion
        // must leave a.txt in place.
        QTest::newRow("a caption that is a path")
            << QStringList{"a.txt"} << QStringList{"f:../w/a.txt"} << false << "f:../w/a.txt"
            << "";
    }
    void findsTheItemsOwnForm()
    {
        QFETCH(QStringList, onDisk);
        QFETCH(QStringList, items);
        QFETCH(bool, zipped);
        QFETCH(QString, item);
        QFETCH(QString, read);
        Folder folder(onDisk);
        const SideFileFolder side = sideFiles(folder.working, zipped, items);
        const SideKind kind = item.startsWith(u"d:") ? SideKind::Folder : SideKind::File;
        const QString found = FindSideFileForms(side, item.mid(2), kind).preferred(zipped);
        QCOMPARE(found.isEmpty() ? QString() : found.mid(folder.working.size()), read);

        // Deleting the item removes that name and nothing else.
        QStringList left = folder.entries();
        // With a.txt and a.txt-File.zip both on disk and the option off, a.txt goes and the
        // archive must stay. Where read is empty, the two listings have to be equal.
        DeleteSideFiles(side, kind, item.mid(2));
        if (!read.isEmpty())
            left.removeAll(read);
        QCOMPARE(folder.entries(), left);
    }
};

QTEST_GUILESS_MAIN(TestSideFileForms)
#include "tst_side_file_forms.moc"
