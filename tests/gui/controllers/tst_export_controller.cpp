/*
 * Exports the item grid through the navigation bar and reads the written files back with a
 * separate Python script, so the exporter is not checked by its own code. The fixture keeps five
 * items, four of them matching "apple", and supplies the path that the file chooser returns. An
 * export runs on after the link is triggered, so the tests wait for its finishing signal before
 * looking at the file and at the messages shown. Further tests cover a missing choice, a file
 * already there and a folder that refuses writing.
 */
#include "app/export/ExportController.h"
#include "support/ImmutableFile.h"
#include "support/ItemWidgets.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>

#include <optional>

namespace {

// The exporter works on the grid, bar, dialogs and window of the base, which are built before it.
struct Fixture : ItemWidgets
{
    ExportController exporter{*grid, *bar, dialogs, window};

    Fixture()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // The items cover the cases the tests need: two groups, an item with no group, a caption
        // that reads as a formula, and "banana" as the one that a search for "apple" drops.
        const struct
        {
            const char *caption, *group;
            bool favorite;
        } items[] = {{"apple pie", "food", true},
                     {"apple juice", "drink", false},
                     {"=apple()", "", false},
                     {"banana", "food", false},
                     {"apple tart", "food", false}};
        int age = 0;
        for (const auto &item : items) {
            ItemRecord r;
            r.theContent = r.caption = QString::fromUtf8(item.caption);
            r.group = QString::fromUtf8(item.group);
            r.favorite = item.favorite;
            // Each item is a minute older than the one before: 0, 60, 120, 180 and 240 seconds
            // back. No two share a time.
            r.lastUsed = now.addSecs(-60 * age++);
            context.history.keep(r);
        }
        show();
    }
    // Chooses the path in the export's chooser and waits for the export to end.
    bool exportTo(const QString &path)
    {
        dialogs.paths = {path};
        // The wait runs the event loop until the signal arrives, or gives false after 60 seconds.
        // It counts signals that come during the wait, so the export has to end after the trigger
        // has returned. The signal tells of the end, not of success: a failed export gives true
        // here as well.
        QSignalSpy finished(&exporter, &ExportController::exportFinished);
        bar->dxNavBar1ExporToExcel->trigger();
        return finished.wait(60000);
    }
};

// The rows of the file's first sheet as read by another program's reader, one list of cell texts each.
QList<QStringList> readBack(const QString &path)
{
    // The script prints JSON: a list of sheets, each a list of rows, each a list of cells. A cell
    // is either null or an array whose second element is the value. Text files are read by the
    // same script, so one comparison serves all three formats.
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_SHEETS_SCRIPT), path});
    // Without the script's output no comparison has a meaning, so a failure here ends the whole
    // test program and prints what the script wrote to its error output.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        qFatal("read_sheets.py failed: %s", reader.readAllStandardError().constData());
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(reader.readAllStandardOutput()).array()[0].toArray()) {
        QStringList cells;
        // A null cell becomes an empty string and is not skipped, since dropping it would shift
        // the later cells under the wrong headers.
        for (const QJsonValue &cell : row.toArray())
            cells << (cell.isNull() ? QString() : cell.toArray()[1].toVariant().toString());
        rows << cells;
    }
    return rows;
}

// Needs at least the header row. A row too short to reach the column gives an empty string, as
// does a header that is not found, because value() accepts an index out of range.
QStringList column(const QList<QStringList> &rows, const QString &header)
{
    const qsizetype at = rows[0].indexOf(header);
    QStringList values;
    for (const QStringList &row : rows.sliced(1))
        values << row.value(at);
    return values;
}

} // namespace

class TestExportController : public QObject
{
    Q_OBJECT
private slots:
    // A grouped, searched table view exports every row that passes, whatever groups are open, in
    // its shown columns (the grouped one too); the card view its own rows.
    void exportsTheActiveViewWhole_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("headers");
        const QStringList tableColumns = {"Caption", "Last Used", "Application Name", "Copied From", "Protected",
                                          "Group",   "Size (KB)", "Reminder",         "Favorite",    "Times Copied",
                                          "Notes"};
        const QStringList cardRows = {"Favorite", "Protected", "Size (KB)", "Caption", "From",
                                      "Appl'",    "When",      "Group",     "Notes"};
        QTest::newRow("table, xlsx") << true << "xlsx" << tableColumns;
        QTest::newRow("table, xls") << true << "xls" << tableColumns;
        QTest::newRow("cards, text") << false << "txt" << cardRows;
    }
    void exportsTheActiveViewWhole()
    {
        QFETCH(bool, table);
        QFETCH(QString, extension);
        QFETCH(QStringList, headers);
        Fixture f;
        if (table) {
            // Collapsing the groups hides the item rows on screen, so an export limited to what is
            // visible would come out short.
            f.grid->tableView()->groupBy(int(ItemField::Group), 0);
            f.grid->collapseAllGroups();
        } else {
            f.grid->activateLevel(ItemGrid::Level::Card);
        }
        // The search leaves four of the five items; "banana" has to be missing from the file
        // although its group "food" is exported.
        f.grid->applySearch(QStringLiteral("apple"));
        const QString path = f.tmp.path("export." + extension);
        QVERIFY(f.exportTo(path));
        QCOMPARE(f.dialogs.shown, QStringList{"Export succeeded"});
        QCOMPARE(f.dialogs.proposals, QStringList{"xlsx|Excel|*.xlsx|Excel|*.xls|Text|*.txt"});
        const QList<QStringList> rows = readBack(path);
        QCOMPARE(rows[0], headers);
        QStringList captions = column(rows, "Caption");
        // Sorting makes the comparison independent of the view's order. Both forms of the formula
        // caption sort before the letters, since the apostrophe and the equals sign have lower
        // character codes.
        captions.sort();
        // A caption that reads as a formula stays text; the text file marks it so.
        const QString formula = extension == u"txt" ? "'=apple()" : "=apple()";
        QCOMPARE(captions, (QStringList{formula, "apple juice", "apple pie", "apple tart"}));
        if (table) {
            // Grouped rows come group by group.
            QCOMPARE(column(rows, "Group"), (QStringList{"", "drink", "food", "food"}));
        }
    }

    // The dialogs are given no path, which stands for a cancelled chooser. The export must not
    // start, and no message may appear.
    void nothingWithoutAChosenFile()
    {
        Fixture f;
        f.bar->dxNavBar1ExporToExcel->trigger();
        QVERIFY(!f.exporter.isExporting());
        QCOMPARE(f.dialogs.shown, QStringList{});
    }

    // A text export goes under ".txt": replacing a file of that name is asked first.
    void textFileReplacedOnlyAfterAsking()
    {
        Fixture f;
        const QString kept = f.tmp.write("list.txt", "mine");
        // The chosen name is "list.csv", yet the question has to name "list.txt", the file that
        // would really be replaced. No answer is prepared, and the export must not start without a
        // Yes.
        f.dialogs.paths = {f.tmp.path("list.csv")};
        f.bar->dxNavBar1ExporToExcel->trigger();
        QVERIFY(!f.exporter.isExporting());
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY2(f.dialogs.shown[0].contains("list.txt"), qPrintable(f.dialogs.shown[0]));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
        file.close();

        f.dialogs.shown.clear();
        f.dialogs.answers = {Dialogs::Answer::Yes};
        QVERIFY(f.exportTo(f.tmp.path("list.csv")));
        // Only the last message is compared, as the question is recorded in the same list.
        QCOMPARE(f.dialogs.shown.last(), "Export succeeded");
        // One header row and all five items, since no search is active here.
        QCOMPARE(readBack(kept).size(), 1 + 5);
        QVERIFY(!QFileInfo::exists(f.tmp.path("list.csv")));
    }

    void folderThatCannotBeWrittenFails()
    {
        Fixture f;
        const QString folder = f.tmp.folder("locked");
        // Held in an optional so that the lock can be lifted before the test ends, for the folder
        // to be listed.
        std::optional<ImmutableFile> lock(folder);
        if (!lock->isSet())
            QSKIP("this file system or process cannot lock a folder");
        // The file name is appended directly, so the folder's path has to end with a separator.
        QVERIFY(f.exportTo(folder + "items.xlsx"));
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY2(f.dialogs.shown[0].startsWith("Cannot write") && f.dialogs.shown[0].contains("items.xlsx"),
                 qPrintable(f.dialogs.shown[0]));
        lock.reset();
        // Hidden files are listed too, so a partly written temporary file would show up here.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }
};

QTEST_MAIN(TestExportController)
#include "tst_export_controller.moc"
