/*
 * Checks that loading an item table with the help of its index gives the same rows and file state
 * as reading the whole table file. The tests save a table with its index, change or damage one of
 * the two files or add rows, load the folder again and compare the result with a reference load or
 * with the rows in memory. Others read the index itself to see how much of the table it covers
 * after loads and rewrites. The index may be finished after a save or load has returned, so
 * WaitForItemTableIndex comes before steps that rely on it.
 */
#include "core/items/ItemTable.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableIndex.h"
#include "storage/ItemTableRewrite.h"
#include "storage/ItemTableStream.h"
#include "storage/TableStamp.h"
#include "support/TempFolder.h"

#include <QTest>

namespace {

// Rows with short contents (kept in the index) and long ones (left in the table file), enough of
// them that the table is longer than the part of it the index checks. The first shortFirst rows
// are all short.
void fill(ItemTable &table, int rows, const QString &tag, int shortFirst = 0)
{
    // Two rows in three are long: of 6 rows with shortFirst 0, rows 0 and 3 are short and 1, 2, 4
    // and 5 long. Counting starts at 0 in each call, whatever the table already holds, so a second
    // call on the same table needs another tag to give different texts.
    for (int i = 0; i < rows; ++i) {
        ItemRecord r;
        const QString text = i % 3 == 0 || i < shortFirst
                                 ? QStringLiteral("%1 short %2").arg(tag).arg(i)
                                 : QStringLiteral("%1 long %2 ").arg(tag).arg(i) + QString(3000 + i, u'ü');
        r.caption = text.left(40);
        r.theContent = text;
        r.lastUsed = QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(i);
        r.group = QStringLiteral("group %1").arg(i % 4);
        r.notes = i % 5 == 0 ? QStringLiteral("note") : QString();
        table.append(r);
    }
}

// Joined without a separator, so folder must already end in one.
QString tablePath(const QString &folder)
{
    return folder + ItemTableFileName();
}

// The table saved whole in folder, with its index written.
void saveIndexed(ItemTable &table, const QString &folder)
{
    // Marks the rows so that the save writes the table whole, even if it was saved here before and
    // little has changed since. A failed QVERIFY in a helper returns from the helper alone; the
    // calling test runs on.
    table.markAllChanged();
    QVERIFY(SaveItemTable(table, folder));
    WaitForItemTableIndex();
    QVERIFY(QFileInfo::exists(ItemTableIndexPath(tablePath(folder))));
}

void flipByte(const QString &path, qint64 at)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    char c = 0;
    QVERIFY(f.getChar(&c));
    // getChar moved the position on by one, so the byte is sought again before it is overwritten.
    // XOR with a value other than 0 guarantees a different byte: 0x00 becomes 0x5A.
    QVERIFY(f.seek(at));
    QVERIFY(f.putChar(char(c ^ 0x5A)));
}

void cutTo(const QString &path, qint64 length)
{
    QFile f(path);
    QVERIFY(f.resize(length));
}

// The same bytes written into the same file (same inode), not replacing it.
void overwriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ReadWrite does not truncate: bytes shorter than the file would leave its old tail in place.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table folder's table file alone, loaded whole in another folder: what a load must give.
void loadWhole(const QString &folder, const QString &reference, ItemTable &into)
{
    // Only the table file is copied, so the load finds no index beside it. QFile::copy does not
    // overwrite, so reference must not hold a table yet.
    QVERIFY(QFile::copy(tablePath(folder), tablePath(reference)));
    LoadItemTable(into, reference);
}

void compareLoads(const ItemTable &loaded, const ItemTable &whole)
{
    QCOMPARE(loaded.rowCount(), whole.rowCount());
    QCOMPARE(WriteItemTableStream(loaded.rows()), WriteItemTableStream(whole.rows()));
    const ItemTableFileState &a = loaded.fileState;
    const ItemTableFileState &b = whole.fileState;
    QCOMPARE(a.length, b.length);
    QCOMPARE(a.scramblerState, b.scramblerState);
    QCOMPARE(a.records, b.records);
    QCOMPARE(a.compactLength, b.compactLength);
    // The two tables lie in different folders, so their paths differ; what must agree is whether
    // the load kept a path at all.
    QCOMPARE(a.path.isEmpty(), b.path.isEmpty());
}

enum class Change {
    AppendedRecords,
    NoIndex,
    IndexByteFlipped,
    IndexCutShort,
    TableReplacedBySomeoneElse,
    RewrittenWithoutNewIndex,
    TableShorterThanIndexed,
    PrefixRewrittenInPlace,
};

} // namespace

class TestItemTableIndex : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each data row, even one that ended early at a failed check, so an index still
    // being written does not reach into the next row.
    void cleanup() { WaitForItemTableIndex(); }

    void loadEqualsWholeLoad_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("records appended after the index") << Change::AppendedRecords;
        QTest::newRow("no index") << Change::NoIndex;
        QTest::newRow("index with a flipped byte") << Change::IndexByteFlipped;
        QTest::newRow("index cut short") << Change::IndexCutShort;
        QTest::newRow("table replaced by someone else") << Change::TableReplacedBySomeoneElse;
        QTest::newRow("whole rewrite, old index left") << Change::RewrittenWithoutNewIndex;
        QTest::newRow("table shorter than indexed") << Change::TableShorterThanIndexed;
        QTest::newRow("prefix rewritten in place") << Change::PrefixRewrittenInPlace;
    }
    void loadEqualsWholeLoad()
    {
        QFETCH(Change, change);
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("settings"));
        const QString path = tablePath(folder);
        const QString index = ItemTableIndexPath(path);
        ItemTable table;
        fill(table, 60, QStringLiteral("first"));
        saveIndexed(table, folder);

        switch (change) {
        case Change::AppendedRecords: {
            // Re-puts of indexed rows, deletes of indexed and new rows, new rows, over several saves.
            ItemRecord changed = table.row(1);
            changed.theContent = QStringLiteral("changed ") + QString(5000, u'c');
            changed.favorite = true;
            table.post(1, changed);
            table.remove(4);
            QVERIFY(SaveItemTable(table, folder));
            fill(table, 5, QStringLiteral("later"));
            // 59 rows were left after the first delete and 5 were added, so this removes row 62 of
            // 0 to 63: a new row that has not been saved yet.
            table.remove(table.rowCount() - 2);
            changed = table.row(0);
            changed.timesUsed = 7;
            table.post(0, changed);
            QVERIFY(SaveItemTable(table, folder));
            break;
        }
        case Change::NoIndex: QVERIFY(QFile::remove(index)); break;
        case Change::IndexByteFlipped: flipByte(index, fileBytes(index).size() / 2); break;
        case Change::IndexCutShort: cutTo(index, fileBytes(index).size() - 100); break;
        case Change::TableReplacedBySomeoneElse: {
            TempFolder other;
            const QString otherFolder = other.folder(QStringLiteral("settings"));
            ItemTable another;
            fill(another, 70, QStringLiteral("other"));
            QVERIFY(SaveItemTable(another, otherFolder));
            // Waits while other still exists; it goes out of scope at the end of this case.
            WaitForItemTableIndex();
            // QFile::copy fails when its target exists, so the old table has to go first. The
            // index written for it stays.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::copy(tablePath(otherFolder), path));
            break;
        }
        case Change::RewrittenWithoutNewIndex: {
            // Read now, because saveIndexed puts a new index in its place.
            const QByteArray oldIndex = fileBytes(index);
            table.remove(0);
            saveIndexed(table, folder);
            QVERIFY(QFile::remove(index));
            // The name is spelled out here and has to agree with ItemTableIndexPath; otherwise the
            // load would find no index and this would repeat the NoIndex case.
            tmp.write(QStringLiteral("settings/") + ItemTableFileName() + QStringLiteral(".index"), oldIndex);
            break;
        }
        // The index still describes a table 10 bytes longer than the file now is.
        case Change::TableShorterThanIndexed: cutTo(path, fileBytes(path).size() - 10); break;
        case Change::PrefixRewrittenInPlace: {
            ItemTable another;
            fill(another, 70, QStringLiteral("other"));
            TempFolder other;
            const QString otherFolder = other.folder(QStringLiteral("settings"));
            QVERIFY(SaveItemTable(another, otherFolder));
            WaitForItemTableIndex();
            // 70 rows against 60, with tags of equal length, make the new table the longer one, so
            // nothing of the old one is left behind its end.
            overwriteInPlace(path, fileBytes(tablePath(otherFolder)));
            break;
        }
        }
        WaitForItemTableIndex();

        // The reference is copied and loaded first, so nothing the load under test does in folder
        // can affect it.
        TempFolder reference;
        ItemTable whole;
        loadWhole(folder, reference.folder(QStringLiteral("settings")), whole);
        ItemTable loaded;
        LoadItemTable(loaded, folder);
        compareLoads(loaded, whole);
        // The reference lies in another folder, so path and stamp are checked against the table
        // itself, and only if the whole load kept a path.
        if (!whole.fileState.path.isEmpty()) {
            QCOMPARE(loaded.fileState.path, path);
            QVERIFY(loaded.fileState.stamp == StampOf(path));
        }
        // Waits here as well as in cleanup(), which runs only after tmp is gone.
        WaitForItemTableIndex();
    }

    // The table's header cannot be read, yet the load gives every row: it came from the index,
    // and the long contents are read from the table where they stand. (Only short contents, which
    // the index holds, share the damaged first 4 KB.)
    void indexStandsInForTheTablesStart()
    {
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("settings"));
        const QString path = tablePath(folder);
        ItemTable table;
        fill(table, 160, QStringLiteral("first"), 100);
        saveIndexed(table, folder);
        // Taken before the damage, so the expected rows cannot depend on it.
        const QByteArray expected = WriteItemTableStream(table.rows());
        // Flips 28 bytes, at 4, 11, 18 and so on up to 193.
        for (qint64 at = 4; at < 200; at += 7)
            flipByte(path, at);
        // As a failing disk would leave it: the file's times say nobody wrote to it.
        NoteTableAsLeft(path, *StampOf(path));

        ItemTable loaded;
        const ItemTableLoad load = LoadItemTable(loaded, folder);
        QVERIFY(load.damagedCopy.isEmpty());
        QCOMPARE(WriteItemTableStream(loaded.rows()), expected);
        // Row 101 is long, being past the first 100 and not a multiple of 3, so its contents must
        // still stand in the file. Row 159 below is short, as 159 = 3 * 53, so both kinds are read
        // back.
        QVERIFY(loaded.row(101).theContent.isInFile());
        QCOMPARE(loaded.row(101).theContent.toString(), table.row(101).theContent.toString());
        QCOMPARE(loaded.row(159).theContent.leading(12), table.row(159).theContent.leading(12));
    }

    // A load that read many records added after the index writes it anew; a few are left to the
    // next loads to read.
    void indexIsRenewedWhenMuchWasAdded_data()
    {
        QTest::addColumn<int>("addedRows");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("a few records") << 5 << false;
        // 1000 of the 1500 rows are long and hold about 3.75 million filler characters together;
        // of the 5 rows above, three are long, with about 9000.
        QTest::newRow("megabytes of records") << 1500 << true;
    }
    void indexIsRenewedWhenMuchWasAdded()
    {
        QFETCH(int, addedRows);
        QFETCH(bool, renewed);
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("settings"));
        const QString path = tablePath(folder);
        ItemTable table;
        fill(table, 30, QStringLiteral("first"));
        saveIndexed(table, folder);
        // The table's length when the index was written. The next save adds rows behind it, and an
        // index that was not renewed must still give this length.
        const qint64 indexed = QFileInfo(path).size();
        fill(table, addedRows, QStringLiteral("added"));
        QVERIFY(SaveItemTable(table, folder));

        ItemTable loaded;
        LoadItemTable(loaded, folder);
        WaitForItemTableIndex();
        const std::optional<IndexedTable> index = ReadItemTableIndex(path);
        QVERIFY(index.has_value());
        QCOMPARE(index->length, renewed ? QFileInfo(path).size() : indexed);
        QCOMPARE(WriteItemTableStream(loaded.rows()), WriteItemTableStream(table.rows()));
    }

    // After a load that read the whole table, and after a rewrite, the next load finds an index
    // that fits.
    void loadsAndRewritesLeaveAFittingIndex()
    {
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("settings"));
        const QString path = tablePath(folder);
        ItemTable table;
        fill(table, 40, QStringLiteral("first"));
        saveIndexed(table, folder);
        QVERIFY(QFile::remove(ItemTableIndexPath(path)));
        ItemTable loaded;
        LoadItemTable(loaded, folder);
        WaitForItemTableIndex();
        QVERIFY(ReadItemTableIndex(path).has_value());

        fill(loaded, 3, QStringLiteral("meanwhile"));
        QVERIFY(SaveItemTable(loaded, folder));
        // The rewrite is begun before two more rows are saved and finished after, so the new table
        // and its index must also take in rows saved in between: 40 + 3 + 2 = 45.
        ItemTableRewrite rewrite(loaded, folder);
        fill(loaded, 2, QStringLiteral("during"));
        QVERIFY(SaveItemTable(loaded, folder));
        rewrite.finish();
        WaitForItemTableIndex();
        const std::optional<IndexedTable> indexed = ReadItemTableIndex(path);
        QVERIFY(indexed.has_value());
        // An index made from the rows at the start of the rewrite alone would fall short of the
        // file's length.
        QCOMPARE(indexed->length, QFileInfo(path).size());
        QCOMPARE(WriteItemTableStream(indexed->rows), WriteItemTableStream(loaded.rows()));
    }
};

QTEST_GUILESS_MAIN(TestItemTableIndex)
#include "tst_item_table_index.moc"
