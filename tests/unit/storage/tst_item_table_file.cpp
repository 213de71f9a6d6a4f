/*
 * Saves item tables to a temporary folder, loads them back into fresh tables and compares the two,
 * both in normal use and after interrupted, failed or damaged writes. Rows built by textItem()
 * reach the disk through History::keep(), which saves at once, or through the free save functions
 * that take an ItemTable. Tests of damage instead build the plain stream with
 * WriteItemTableStream(), alter it and store it with SaveScrambledBytes(). Comparing the streams
 * of the loaded rows and the rows in memory checks them as a whole. Each test has its own folder,
 * so tests share no state on disk.
 */
#include "capture/PurgeOldItems.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "core/ScrambledFile.h"
#include "files/StorageError.h"
#include "platform/fake/ScriptedDialogs.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableIndex.h"
#include "storage/ItemTableRewrite.h"
#include "storage/ItemTableStream.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

namespace {

// The caption is the text up to the first line feed, so "row 3\nxxx" gives "row 3". A text without
// a line feed becomes its own caption in full, which makes a row with a long text long twice over.
ItemRecord textItem(const QString &text, const QDateTime &lastUsed = QDateTime::currentDateTime())
{
    ItemRecord r;
    r.caption = text.section(u'\n', 0, 0);
    r.theContent = text;
    r.lastUsed = lastUsed;
    return r;
}

// What marking a row used does to it.
void markUsed(ItemTable &items, int row)
{
    // The row is changed as a copy and handed back through post(), so the table learns of the
    // change and the next save can add it to the file.
    ItemRecord used = items.row(row);
    used.lastUsed = QDateTime::currentDateTime();
    used.timesUsed += 1;
    items.post(row, used);
}

// A working folder with its settings folder, and a context whose saves go there.
struct Workspace
{
    // Members are built in this order and destroyed in reverse: the dialogs must exist before the
    // context that is given them, and the folder must outlive the context that saves into it.
    TempFolder tmp;
    ScriptedDialogs dialogs;
    AppContext context{dialogs};
    Workspace()
    {
        // The folders have to be in place before the first keep() or load(), and the settings
        // folder must exist on disk as well, because the tests write the table file straight into
        // it.
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        QDir().mkpath(context.folders.settings);
    }
};

// Files this process holds open that were removed or replaced meanwhile.
int deletedFilesOpen()
{
    // Counts the links in /proc/self/fd whose target Linux marks with " (deleted)". QDir::System
    // is needed because such a link leads to no existing file, and QDir leaves broken links out
    // without it. Where there is no /proc the count is 0, so the checks that use it pass without
    // proving anything.
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System))
        n += fd.symLinkTarget().endsWith(QStringLiteral(" (deleted)")) ? 1 : 0;
    return n;
}

} // namespace

// Qt Test runs the private slots as tests and takes a slot named like another plus "_data" as the
// source of its QFETCH values. The helpers at the end stand under plain "private:" so that they
// are not run as tests themselves.
class TestItemTableFile : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldSurvivesSaveAndLoad()
    {
        Workspace ws;
        ItemRecord r;
        r.caption = QStringLiteral("Ünïcode ✓ caption");
        // Covers CRLF line ends, a character outside the basic plane (two UTF-16 units) and a
        // length above 65,535 in a single value.
        r.theContent = QStringLiteral("line 1\r\nline 2 \U0001F600\r\n") + QString(70000, u'x');
        // In Central European time the clocks go from 2:00 to 3:00 on this night, so this local
        // time does not exist there. The milliseconds have to survive too.
        r.lastUsed = QDateTime(QDate(2026, 3, 29), QTime(2, 30, 15, 123));
        r.copiedFrom = QStringLiteral("Window title");
        r.group = QStringLiteral("Work");
        r.contentType = 9;
        r.isProtected = true;
        r.favorite = true;
        // More than 32 bits can hold (the unsigned limit is 4,294,967,295), so a count narrowed
        // anywhere on the way to the file and back would show.
        r.timesUsed = 5'000'000'000LL;
        r.applicationName = QStringLiteral("editor");
        r.reminderDate = QDateTime(QDate(2027, 1, 1), QTime(9, 0));
        r.itemSize = 68.5;
        r.withReminder = 4;
        r.eventType = 2;
        r.notes = QStringLiteral("a note");
        ws.context.history.keep(r);
        ws.context.history.keep(textItem(QStringLiteral("second")));

        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), 2);
        const ItemRecord &back = loaded.row(0);
        // Goes through the fields by number, so a field added to ItemField and counted in
        // kItemFieldCount is compared without a change here, though it also needs a value above
        // that differs from its default.
        for (int f = 0; f < kItemFieldCount; ++f)
            QCOMPARE(back.value(ItemField(f)), ws.context.history.items().row(0).value(ItemField(f)));
        QVERIFY(!loaded.row(1).reminderDate.isValid()); // zero stays zero
        // The two rows have the ids 1 and 2. The counter has to continue after them when a table
        // is loaded, or a new row would share an id with an old one.
        QCOMPARE(loaded.nextId(), 3);
    }

    void rowsAcrossReadChunksLoadWhole()
    {
        Workspace ws;
        ItemTable items;
        // Row 150 has five million characters, the others 20,000 to 20,399. Each length differs
        // from its neighbours' and the letter changes from row to row, so a piece lost or taken
        // from the next row at a chunk border cannot go unnoticed.
        for (int i = 0; i < 400; ++i)
            items.append(textItem(QString(i == 150 ? 5'000'000 : 20'000 + i, QChar(u'a' + i % 26))));
        QVERIFY(SaveItemTable(items, ws.context.folders.settings));
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), 400);
        for (int i = 0; i < 400; ++i)
            QCOMPARE(loaded.row(i).theContent, items.row(i).theContent);
    }

    // Long contents stay in the file after a load and are read when asked for; they must read
    // right from anywhere in it, match the same text copied anew, and outlive the file's
    // replacement by a whole write or its removal.
    void contentsLeftInTheFileReadBackWhole()
    {
        Workspace ws;
        const QString settings = ws.context.folders.settings;
        ItemTable items;
        QStringList texts;
        // The lengths grow with the square of i: row 0 has 7 characters, row 59 has 8 * 24,368 + 4
        // = 194,948. The repeated part mixes characters of one to four UTF-8 bytes, so borders in
        // the file also fall inside characters.
        for (int i = 0; i < 60; ++i) // lengths around the scrambler's checkpoints and read chunks
            texts << QStringLiteral("%1 ü€𝄞 ").arg(i).repeated(1 + i * i * 7) + QString(i % 5, u'\n');
        texts << QString(3'000'000, u'é') << QStringLiteral("short");
        for (const QString &text : texts)
            items.append(textItem(text));
        QVERIFY(SaveItemTable(items, settings));
        items.clear(); // its contents moved to the file it wrote
        ItemTable loaded;
        LoadItemTable(loaded, settings);
        QCOMPARE(loaded.rowCount(), int(texts.size()));
        // Row 59 is long enough to be left in the file, while the last text, "short", is held in
        // memory. Both kinds are needed for the comparisons further down.
        QVERIFY(loaded.row(59).theContent.isInFile());
        QVERIFY(!loaded.row(int(texts.size()) - 1).theContent.isInFile());

        // Whole writes put new files in place; contents move to them, new ones too, and no
        // replaced file stays open.
        loaded.append(textItem(texts[3]));
        // Keeps the list in step with the table, which now holds the text of row 3 twice: once
        // read from the file and once copied anew.
        texts << texts[3];
        // With every row marked as changed the save writes the whole table into a new file instead
        // of adding one record to the old one.
        loaded.markAllChanged();
        QVERIFY(SaveItemTable(loaded, settings));
        QVERIFY(loaded.row(int(texts.size()) - 1).theContent.isInFile());
        // The row index written meanwhile holds the file it describes until it is written.
        WaitForItemTableIndex();
        QCOMPARE(deletedFilesOpen(), 0);
        // Replaces the file a second time, now through the rewrite object. The contents must move
        // to this new file as well, which the next count of open deleted files shows.
        ItemTableRewrite rewrite(loaded, settings);
        rewrite.finish();
        WaitForItemTableIndex();
        QCOMPARE(deletedFilesOpen(), 0);
        // Linux keeps the data of a removed file for as long as it is open, so the contents can
        // still be read. This has to come after the last deletedFilesOpen() check, as the table
        // now holds a deleted file on purpose.
        QFile::remove(settings + ItemTableFileName());
        for (int i = 0; i < texts.size(); ++i) {
            const ItemContent &content = loaded.row(i).theContent;
            QCOMPARE(content.toString(), texts[i]);
            // The right side is held in memory and the left side may be in the file. Equality and
            // hash must not depend on where a content is kept, or a text copied again would not be
            // recognised.
            QVERIFY(content == ItemContent(texts[i]));
            QCOMPARE(content.hash(), ItemContent(texts[i]).hash());
            // The 7 counts UTF-16 units, not bytes: for row 10 it is "10 ü€𝄞", which takes 12
            // bytes in UTF-8.
            QCOMPARE(content.leading(7), texts[i].left(7));
        }
    }

    void missingFileGivesEmptyTable()
    {
        Workspace ws;
        ws.context.history.keep(textItem(QStringLiteral("stale")));
        QFile::remove(ws.context.folders.itemTableFile());
        // The history still has "stale" in memory, so loading must empty the table when there is
        // no file, not just leave it alone.
        ws.context.history.load();
        QCOMPARE(ws.context.history.items().rowCount(), 0);
    }

    void tableWithoutNotesIsConvertedAndRewritten()
    {
        Workspace ws;
        StoredTable old;
        for (const FieldDescriptor &f : DesignedItemFields())
            if (f.name != u"Notes")
                old.fields.push_back(f);
        // Positions in old.fields, the field list without Notes, and not ItemField values. The
        // columns that are not set below stay null.
        const int idColumn = 0, captionColumn = 1, contentColumn = 2, typeColumn = 6;
        for (int i = 0; i < 3; ++i) {
            std::vector<QVariant> row(old.fields.size());
            row[idColumn] = 100 + i * 7; // gaps, as after deletions
            row[captionColumn] = QStringLiteral("caption %1").arg(i);
            row[contentColumn] = QStringLiteral("content %1").arg(i);
            row[typeColumn] = 4;
            old.rows.push_back(row);
        }
        const QString path = ws.context.folders.itemTableFile();
        // Stores the table in the form that WriteStoredTable() gives, not as the record stream
        // that a normal save writes, so the load has to recognise and convert it.
        SaveScrambledBytes(path, WriteStoredTable(old));

        ItemTable table;
        LoadItemTable(table, ws.context.folders.settings);
        QCOMPARE(table.rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // The stored ids 100, 107 and 114 are not kept: conversion numbers the rows from 1 in
            // their order.
            QCOMPARE(table.row(i).id, i + 1);
            QCOMPARE(table.row(i).caption, QStringLiteral("caption %1").arg(i));
            QCOMPARE(table.row(i).contentType, 4);
            QVERIFY(table.row(i).notes.isEmpty());
        }
        // Rewritten at once with all sixteen fields.
        const StoredTable rewritten = ReadStoredTable(LoadScrambledBytes(path));
        // The load itself has written the file again, before any save was asked for. Code that
        // loads a table must therefore expect the file to change.
        QCOMPARE(rewritten.fields.size(), size_t(kItemFieldCount));
        QCOMPARE(rewritten.rows.size(), size_t(3));
    }

    void damagedTableIsKeptAsideNeverOverwritten_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("foreign bytes") << QByteArray("this is not an item table at all");
        // An existing file of no bytes counts as damage and is reported, unlike a missing file,
        // which merely means an empty history.
        QTest::newRow("empty file") << QByteArray();
        const QByteArray whole = WriteItemTableStream({textItem(QStringLiteral("a")), textItem(QStringLiteral("b"))});
        QTest::newRow("header cut short") << whole.left(9);
        QByteArray unknownVersion = whole;
        unknownVersion[4] = 9;
        QTest::newRow("unknown version") << unknownVersion;
    }
    void damagedTableIsKeptAsideNeverOverwritten()
    {
        QFETCH(QByteArray, plain);
        Workspace ws;
        const QString path = ws.context.folders.itemTableFile();
        SaveScrambledBytes(path, plain);
        // Taken as it is on disk, still scrambled, because the copy kept aside must match the
        // damaged file byte for byte.
        const QByteArray damagedBytes = ReadWholeFileForTest(path);

        const QString message = ws.context.history.load();
        QVERIFY(!message.isEmpty());
        QCOMPARE(ws.context.history.items().rowCount(), 0);
        const QStringList aside = QDir(ws.context.folders.settings).entryList({QStringLiteral("*.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(message.contains(aside.first()));
        QCOMPARE(ReadWholeFileForTest(ws.context.folders.settings + aside.first()), damagedBytes);

        // keep() saves, and this first save after the damage creates a new table. It must go to
        // the table's own path and leave the copy aside untouched.
        ws.context.history.keep(textItem(QStringLiteral("new life")));
        QCOMPARE(ReadWholeFileForTest(ws.context.folders.settings + aside.first()), damagedBytes);
    }

    void failedSavesKeepTheChangesForTheNextOne()
    {
        Workspace ws;
        const QString settings = ws.context.folders.settings;
        ItemTable items;
        items.append(textItem(QStringLiteral("saved")));
        items.append(textItem(QStringLiteral("used, then deleted")));
        QVERIFY(SaveItemTable(items, settings));
        // The settings folder replaced by a file: nothing can be written there.
        QVERIFY(QDir(settings).removeRecursively());
        // The path ends in a slash, and chopped(1) removes it so that a plain file can take the
        // folder's name. The temporary QFile creates the file and closes it at the end of the
        // statement. Writing below it then fails even for root, whom folder permissions would not
        // stop.
        QVERIFY(QFile(settings.chopped(1)).open(QIODevice::WriteOnly));
        items.append(textItem(QStringLiteral("kept in memory")));
        // This row is changed and then deleted before any save succeeds, so the pending changes
        // speak of a row that is gone by the time they are written.
        markUsed(items, 1);
        items.remove(1);
        QString error;
        QVERIFY(!SaveItemTable(items, settings, &error));
        QVERIFY(error.contains(ItemTableFileName()));
        items.append(textItem(QStringLiteral("also in memory")));
        // A second failure on top of the first: the changes from both attempts must stay pending.
        QVERIFY(!SaveItemTable(items, settings));

        QVERIFY(QFile::remove(settings.chopped(1)));
        QVERIFY(QDir().mkpath(settings));
        // The new folder is empty, so adding the pending changes would not be enough. "saved" was
        // in the file that was deleted and has to be written again from memory.
        QVERIFY(SaveItemTable(items, settings));
        ItemTable loaded;
        LoadItemTable(loaded, settings);
        QCOMPARE(captions(loaded), (QStringList{"saved", "kept in memory", "also in memory"}));
    }

    void killedInTheMiddleOfSavesLeavesALoadableTable_data()
    {
        QTest::addColumn<QStringList>("saverArguments");
        QTest::newRow("whole and added saves") << QStringList{};
        QTest::newRow("rewrites on a second thread") << QStringList{QStringLiteral("rewrite")};
    }
    void killedInTheMiddleOfSavesLeavesALoadableTable()
    {
        QFETCH(QStringList, saverArguments);
        TempFolder tmp;
        const QString settings = tmp.folder(QStringLiteral("kvScrapbookSettings"));
        // The test runner must set STOWIT_BIN_DIR. Without it the path becomes "/save-loop" and
        // the test fails at the wait for the first output.
        const QString saver = QString::fromLocal8Bit(qgetenv("STOWIT_BIN_DIR")) + QStringLiteral("/save-loop");
        // The eight rounds share one folder, so each saver starts over what the last kill left.
        // The delay grows from 20 ms to 20 + 7 * 37 = 279 ms, which spreads the kills over
        // different moments of a save.
        for (int round = 0; round < 8; ++round) {
            QProcess process;
            process.start(saver, QStringList{settings} + saverArguments);
            // The first output is the sign that saving has begun. A kill before that could leave
            // no table at all and would test nothing.
            QVERIFY2(process.waitForReadyRead(10000), "the saver did not start saving");
            QTest::qWait(20 + round * 37);
            // On Unix this is SIGKILL: the saver gets no chance to flush, clean up or finish a
            // record.
            process.kill();
            process.waitForFinished();
            ItemTable table;
            try {
                // A table that cannot be read at all is thrown as StorageError. Catching it here
                // turns it into an ordinary failure with its message.
                LoadItemTable(table, settings);
            } catch (const StorageError &torn) {
                QFAIL(qPrintable(torn.message()));
            }
            QVERIFY(table.rowCount() > 0);
            // Checks the contents and not only the row count, since a torn or unreadable content
            // would come back with another length.
            for (int i = 0; i < table.rowCount(); ++i)
                QCOMPARE(table.row(i).theContent.toString().size(), 20000);
            // Life goes on after the crash: the next save is readable too.
            table.append(textItem(QStringLiteral("after the crash")));
            QVERIFY(SaveItemTable(table, settings));
            ItemTable reloaded;
            LoadItemTable(reloaded, settings);
            QCOMPARE(reloaded.rowCount(), table.rowCount());
        }
    }

    void savesAddOnlyWhatChanged()
    {
        Workspace ws;
        History &history = ws.context.history;
        for (int i = 0; i < 50; ++i)
            history.keep(textItem(QStringLiteral("item %1 ").arg(i) + QString(1000, u'x')));
        const QString path = ws.context.folders.itemTableFile();
        const qint64 before = QFileInfo(path).size();
        // markUsed() works on the current row, so the row has to be chosen first. Row 10 lies
        // before the deleted row 20 and keeps its number.
        history.setCurrentRow(10);
        history.markUsed(false);
        history.remove(20);
        const qint64 grown = QFileInfo(path).size() - before;
        // One row and one deletion were added, not the table.
        QVERIFY2(grown < 2 * before / 50, qPrintable(QString::number(grown)));

        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), 49);
        QCOMPARE(loaded.row(10).timesUsed, 1);
        QCOMPARE(loaded.row(20).caption, QStringLiteral("item 21 ") + QString(1000, u'x'));
        // The file now has fifty first records, one for the use and one for the deletion.
        // ReadStoredTable() has to apply them in order to arrive at 49 rows.
        QCOMPARE(ReadStoredTable(LoadScrambledBytes(path)).rows.size(), size_t(49));
    }

    // Long contents go into the records without a copy, shared with their items: saved one by
    // one, across the writer's buffers, they must load as they were and stay intact in memory.
    void longContentsAddedOneByOneLoadAsKept()
    {
        Workspace ws;
        History &history = ws.context.history;
        QStringList texts;
        // 65,535 and 65,536 lie on the two sides of 64 KiB, and 1,048,579 is three above 1 MiB.
        // Short texts between the long ones make records of both kinds follow each other. The
        // non-ASCII characters make the byte lengths differ from these character counts.
        for (const qsizetype length : {qsizetype(65'535), qsizetype(65'536), qsizetype(10), qsizetype(1'048'579),
                                       qsizetype(2'500'000), qsizetype(300)})
            texts << QStringLiteral("%1 ü€ ").arg(length).repeated(length / 8 + 1).left(length);
        for (const QString &text : texts)
            history.keep(textItem(text));
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), int(texts.size()));
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(loaded.row(i).theContent.toString(), texts[i]);
            // The history's own items are checked too, because they share their text with the
            // records that were written: a change made to it while writing would damage the copy
            // in memory.
            QCOMPARE(history.items().row(i).theContent.toString(), texts[i]);
        }
    }

    void rowsAddedBetweenSavesKeepTheirOrder()
    {
        Workspace ws;
        ItemTable items;
        items.append(textItem(QStringLiteral("saved")));
        QVERIFY(SaveItemTable(items, ws.context.folders.settings));
        // As while saves fail: the changes pile up.
        items.append(textItem(QStringLiteral("first")));
        items.append(textItem(QStringLiteral("second")));
        // Row 1 is "first", which has no record in the file yet. Its addition and its use are both
        // pending, and the save has to get both right without moving it behind "second".
        markUsed(items, 1);
        QVERIFY(SaveItemTable(items, ws.context.folders.settings));
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(captions(loaded), (QStringList{"saved", "first", "second"}));
        QCOMPARE(loaded.row(1).timesUsed, 1);
    }

    void storedBytesAreTheWholeFilesLength()
    {
        ItemTable table;
        // The third text holds half of a surrogate pair, which has no valid UTF-8 form. The byte
        // count must agree with whatever the writer puts in its place.
        const QString texts[] = {QStringLiteral("plain"), QStringLiteral("Ünïcode ✓ \U0001F600"),
                                 QString(QChar(0xD800)) + QStringLiteral("lone surrogate"), QString(5000, u'é')};
        for (const QString &text : texts) {
            ItemRecord r = textItem(text);
            r.notes = text;
            table.append(r);
        }
        // StoredTableBytes() has to give the exact length of a whole write, so it must count
        // encoded bytes and everything around the texts, not characters.
        QCOMPARE(StoredTableBytes(table), WriteItemTableStream(table.rows()).size());
        // Kept up to date as rows change and go.
        ItemRecord longer = table.row(0);
        // Replaces the 5 characters of "plain" with 305, so the old size of the row must be taken
        // off before the new one is added. The removal below takes the lone surrogate row out of
        // the total.
        longer.theContent = longer.theContent.toString() + QString(300, u'ß');
        table.post(0, longer);
        table.remove(2);
        table.append(textItem(QStringLiteral("added")));
        QCOMPARE(StoredTableBytes(table), WriteItemTableStream(table.rows()).size());
    }

    void fileChangedBySomeoneElseIsWrittenWhole()
    {
        Workspace ws;
        ws.context.history.keep(textItem(QStringLiteral("mine")));
        const QString path = ws.context.folders.itemTableFile();
        ItemTable other;
        ItemRecord theirs = textItem(QStringLiteral("theirs"));
        other.append(theirs);
        other.append(theirs);
        QTest::qWait(5); // a different modification time
        // Saves another table over the history's file without the history knowing, just as a
        // second program would.
        SaveItemTable(other, ws.context.folders.settings);
        ws.context.history.keep(textItem(QStringLiteral("mine again")));
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        // The history's two rows win. Adding only the new record to the foreign file would have
        // given three rows: "theirs" twice, then "mine again".
        QCOMPARE(loaded.rowCount(), 2);
        QCOMPARE(loaded.row(0).caption, QStringLiteral("mine"));
    }

    void manySavesCompactTheFile()
    {
        Workspace ws;
        ws.context.history.keep(textItem(QString(10000, u'c')));
        const qint64 compact = QFileInfo(ws.context.folders.itemTableFile()).size();
        for (int i = 0; i < 400; ++i)
            ws.context.history.markUsed(false);
        // If each use adds the whole row again, 400 uses without compaction would take about 401
        // times the first size. Staying below 300 times shows that the file was written whole at
        // least once on the way, and the count below shows that no use was lost in it.
        QVERIFY(QFileInfo(ws.context.folders.itemTableFile()).size() < 300 * compact);
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.row(0).timesUsed, 400);
    }

    void rewriteKeepsEverySaveMadeMeanwhile_data()
    {
        // Steps while the file is rewritten from a snapshot: "add", "use N", "edit N", "delete N"
        // (N a row of the table at that moment).
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("nothing changes") << QStringList{};
        // The snapshot has rows 0 to 4, so the first "add" becomes row 5 and the second row 6.
        QTest::newRow("captures") << QStringList{"add", "use 5", "add", "use 6"};
        QTest::newRow("a snapshot row used and edited") << QStringList{"use 0", "edit 0", "use 0"};
        // Rows move up after a deletion: once row 0 is gone, "delete 3" removes what was row 4 in
        // the snapshot.
        QTest::newRow("snapshot rows deleted") << QStringList{"delete 0", "delete 3"};
        // The row is added and deleted while the rewrite runs, so the snapshot never had it. The
        // second "add" takes row number 5 again but is a different item.
        QTest::newRow("a new row deleted again") << QStringList{"add", "delete 5", "add"};
        QTest::newRow("a used row deleted") << QStringList{"use 2", "delete 2", "add", "use 0"};
    }
    void rewriteKeepsEverySaveMadeMeanwhile()
    {
        QFETCH(QStringList, steps);
        Workspace ws;
        const QString settings = ws.context.folders.settings;
        ItemTable items;
        for (int i = 0; i < 5; ++i)
            items.append(textItem(QStringLiteral("snapshot row %1\r\n").arg(i) + QString(3000, QChar(u'a' + i))));
        QVERIFY(SaveItemTable(items, settings));
        // The rewrite starts from the rows as they are now, while the loop goes on saving changes
        // to the old file. It is held by pointer so that it can be destroyed before the later
        // saves.
        auto rewrite = std::make_unique<ItemTableRewrite>(items, settings);
        for (const QString &step : steps) {
            applyStep(items, step);
            bool due = false;
            QVERIFY(SaveItemTableChanges(items, settings, &due));
            // Killed now, the file holds every save.
            QCOMPARE(storedStream(settings), WriteItemTableStream(items.rows()));
        }
        // Until here the old file is the valid one. finish() puts the new file in its place, and
        // this must include the steps saved since the snapshot.
        rewrite->finish();
        rewrite.reset();
        QVERIFY(!QFileInfo::exists(ItemTableRewrite::temporaryPath(settings)));
        QCOMPARE(storedStream(settings), WriteItemTableStream(items.rows()));
        // Saves go on adding to the new file.
        applyStep(items, QStringLiteral("add"));
        applyStep(items, QStringLiteral("use 0"));
        bool due = false;
        QVERIFY(SaveItemTableChanges(items, settings, &due));
        // A changes-only save must work on the replaced file without setting due, which shows that
        // the table has taken the new file as its own.
        QVERIFY(!due);
        QCOMPARE(storedStream(settings), WriteItemTableStream(items.rows()));
    }

    void rewriteThatCannotFinishLeavesTheSavedFile_data()
    {
        QTest::addColumn<bool>("temporaryPathTaken");
        QTest::newRow("stopped by the program's end") << false;
        QTest::newRow("temporary file cannot be written") << true;
    }
    void rewriteThatCannotFinishLeavesTheSavedFile()
    {
        QFETCH(bool, temporaryPathTaken);
        Workspace ws;
        const QString settings = ws.context.folders.settings;
        ItemTable items;
        for (int i = 0; i < 3; ++i)
            items.append(textItem(QStringLiteral("row %1").arg(i)));
        QVERIFY(SaveItemTable(items, settings));
        // A folder at the temporary file's path cannot be opened as a file for writing, so the
        // rewrite has to fail.
        if (temporaryPathTaken)
            QVERIFY(QDir().mkpath(ItemTableRewrite::temporaryPath(settings)));
        {
            // The inner block ends the rewrite's life. In the first case it is destroyed without
            // finish(), as when the program ends; in the second finish() throws before that.
            ItemTableRewrite rewrite(items, settings);
            applyStep(items, QStringLiteral("add"));
            bool due = false;
            QVERIFY(SaveItemTableChanges(items, settings, &due));
            if (temporaryPathTaken)
                QVERIFY_THROWS_EXCEPTION(StorageError, rewrite.finish());
        }
        // A log left in the table would go on serving a rewrite that no longer exists. It must be
        // gone whichever way the rewrite ended, and later saves must still reach the old file.
        QVERIFY(!items.hasSnapshotLog());
        applyStep(items, QStringLiteral("use 1"));
        bool due = false;
        QVERIFY(SaveItemTableChanges(items, settings, &due));
        QCOMPARE(storedStream(settings), WriteItemTableStream(items.rows()));
    }

    void touchedFileIsRewrittenWhileSavesGoOn()
    {
        Workspace ws;
        History &history = ws.context.history;
        for (int i = 0; i < 20; ++i)
            history.keep(textItem(QStringLiteral("item %1 ").arg(i) + QString(2000, u'x')));
        history.setCurrentRow(3);
        history.markUsed(false);
        const QString path = ws.context.folders.itemTableFile();
        // A backup or sync tool touches the file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Only the time changes, not the bytes, but the history can no longer take the file for
        // the one it wrote last.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        file.close();

        // This keep() does two things: it saves the new item at once and sets off the whole write
        // in the background.
        history.keep(textItem(QStringLiteral("captured after the touch")));
        // Already in the file, whatever the rewrite is doing.
        QCOMPARE(storedStream(ws.context.folders.settings), WriteItemTableStream(history.items().rows()));
        QTRY_VERIFY(!history.isRewriting());
        QCOMPARE(storedStream(ws.context.folders.settings), WriteItemTableStream(history.items().rows()));
        // Written whole: one record per row, the earlier use folded in.
        QCOMPARE(QFileInfo(path).size(), history.storedBytes());
    }

    void cutEndLoadsTheCompletePartAndKeepsACopy()
    {
        Workspace ws;
        ws.context.history.keep(textItem(QStringLiteral("first")));
        ws.context.history.keep(textItem(QStringLiteral("second") + QString(500, u's')));
        const QString path = ws.context.folders.itemTableFile();
        QFile file(path);
        // The second content alone has over 500 characters, so removing 100 bytes ends the file
        // inside that record and leaves the first one complete.
        QVERIFY(file.resize(file.size() - 100)); // the second save was cut short
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), 1);
        QCOMPARE(loaded.row(0).caption, QStringLiteral("first"));
        QCOMPARE(QDir(ws.context.folders.settings).entryList({QStringLiteral("*.cut-*")}).size(), 1);
        // The next save writes the file whole: nothing is added after the cut end.
        loaded.append(textItem(QStringLiteral("third")));
        SaveItemTable(loaded, ws.context.folders.settings);
        ItemTable again;
        LoadItemTable(again, ws.context.folders.settings);
        QCOMPARE(again.rowCount(), 2);
    }

    // Sixty rows written whole, one record each; one record is spoilt on disk.
    void damageKeepsEveryReadableRecord_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("spoilt");
        QTest::addColumn<bool>("damaged");
        const QByteArray whole = WriteItemTableStream(sixtyRows());
        const std::vector<qsizetype> at = recordOffsets(whole);
        const qsizetype middle = at[30];
        // Flips the given bits of one byte in a fresh copy of the stream, so each case has exactly
        // one fault.
        auto changed = [&](qsizetype offset, char mask) {
            QByteArray plain = whole;
            plain[offset] = char(plain[offset] ^ mask);
            return plain;
        };
        // The length follows the kind byte in little-endian order, so offset 3 is its third byte
        // and 0x40 there adds 0x400000, or 4,194,304. The whole stream is far shorter than that.
        QTest::newRow("length runs past the end") << changed(middle + 3, 0x40) << 30 << true;
        // Here the wrong length still ends inside the stream, 16 bytes away from the true end. The
        // reader would land in the middle of a record, so a check against the file's size is not
        // enough to notice it.
        QTest::newRow("length off by sixteen") << changed(middle + 1, 0x10) << 30 << true;
        QTest::newRow("unknown kind") << changed(middle, 0x70) << 30 << true;
        QTest::newRow("flipped content byte") << changed(middle + 40, 0x01) << 30 << true;
        // The byte before record 31 is the last of record 30's checksum. The payload is intact,
        // but the record must still be dropped because nothing confirms it.
        QTest::newRow("flipped checksum") << changed(at[31] - 1, 0x01) << 30 << true;
        QTest::newRow("first record") << changed(at[0] + 3, 0x40) << 0 << true;
        // The last record ends with 690 equal characters, so 100 bytes less cut it short. This is
        // what a crash leaves behind and is not reported as damage; the next case has the full
        // length with a wrong byte, and that is.
        QTest::newRow("final record cut short by a crash") << whole.chopped(100) << 59 << false;
        QTest::newRow("final record spoilt, its length whole") << changed(at[59] + 40, 0x01) << 59 << true;
    }
    void damageKeepsEveryReadableRecord()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, spoilt);
        QFETCH(bool, damaged);
        Workspace ws;
        const QString settings = ws.context.folders.settings;
        SaveScrambledBytes(ws.context.folders.itemTableFile(), plain);
        const QByteArray onDisk = ReadWholeFileForTest(ws.context.folders.itemTableFile());

        const QString message = ws.context.history.load();
        QStringList expected;
        for (int i = 0; i < 60; ++i)
            if (i != spoilt)
                expected << rowCaption(i);
        // Only the spoilt row is missing. The rows after it must be found even when its length is
        // wrong and does not tell where the next record begins.
        QCOMPARE(captions(ws.context.history.items()), expected);

        const QStringList aside = QDir(settings).entryList({QStringLiteral("*.damaged-*")});
        const QStringList cut = QDir(settings).entryList({QStringLiteral("*.cut-*")});
        QCOMPARE(aside.size(), damaged ? 1 : 0);
        QCOMPARE(cut.size(), damaged ? 0 : 1);
        QCOMPARE(ReadWholeFileForTest(settings + (damaged ? aside : cut).first()), onDisk);
        // Exactly one copy is kept, under one of the two names, but the user gets a message only
        // for damage. After a cut end the history loads without a word.
        QCOMPARE(message.isEmpty(), !damaged);
        if (damaged) {
            QVERIFY(message.contains(aside.first()));
            QVERIFY(message.contains(QStringLiteral("59 items")));
            // The rows read were written anew: a restart finds them all, and so does the dump.
            ItemTable restarted;
            QVERIFY(LoadItemTable(restarted, settings).damagedCopy.isEmpty());
            QCOMPARE(captions(restarted), expected);
            QCOMPARE(ReadStoredTable(LoadScrambledBytes(ws.context.folders.itemTableFile())).rows.size(), size_t(59));
        }
    }

    void dumpRefusesDamageInTheMiddle()
    {
        QByteArray plain = WriteItemTableStream(sixtyRows());
        // Sets the third length byte of record 30, as in the case of a length past the end.
        // Loading would skip the record and go on, but the dump must throw instead of giving an
        // incomplete table.
        plain[recordOffsets(plain)[30] + 3] = 0x40;
        QVERIFY_THROWS_EXCEPTION(StorageError, ReadStoredTable(plain));
    }

    void markItemUsed()
    {
        Workspace ws;
        QSignalSpy shown(&ws.context.history, &History::lastCopiedChanged);
        // With no current row there is nothing to count or announce, and the call must simply
        // return.
        ws.context.history.markUsed(true); // empty table: nothing
        QCOMPARE(shown.size(), 0);

        ItemRecord r = textItem(QStringLiteral("used"), QDateTime::currentDateTime().addDays(-3));
        r.contentType = 9;
        ws.context.history.keep(r);
        const QDateTime before = QDateTime::currentDateTime();
        ws.context.history.markUsed(true);
        // The argument decides only whether the signal is sent. Both calls count as a use, hence
        // one signal but timesUsed 2.
        ws.context.history.markUsed(false);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("used"));
        QCOMPARE(shown.first().at(1).toInt(), 9);
        ItemTable saved;
        LoadItemTable(saved, ws.context.folders.settings);
        QCOMPARE(saved.row(0).timesUsed, 2);
        // The item came in three days old, so this shows that lastUsed was renewed. The stored
        // time may be one millisecond earlier than the clock read before.
        QVERIFY(saved.row(0).lastUsed >= before.addMSecs(-1));
    }

    void indexesOrderRows()
    {
        ItemTable table;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 4; ++i) {
            ItemRecord r = textItem(QString::number(i), now.addSecs(i == 2 ? -100 : i));
            // Rows 0 to 3 get the counts 0, 3, 2 and 1, and last uses of 0, 1, -100 and 3 seconds
            // from now. The two orders therefore differ from each other and from the row order.
            r.timesUsed = (i * 3) % 4;
            table.append(r);
        }
        // The last argument asks for descending order. Going up by last use gives row 2 first
        // (-100 s), then 0, 1 and 3; going down by use count gives 1, 2, 3, 0.
        table.addIndex(QStringLiteral("checklimits"), ItemField::LastUsed, false);
        table.addIndex(QStringLiteral("lastused"), ItemField::LastUsed, true);
        table.addIndex(QStringLiteral("mostused"), ItemField::TimesUsed, true);
        QCOMPARE(table.indexOrder(QStringLiteral("checklimits")), (std::vector<int>{2, 0, 1, 3}));
        QCOMPARE(table.indexOrder(QStringLiteral("lastused")), (std::vector<int>{3, 1, 0, 2}));
        QCOMPARE(table.indexOrder(QStringLiteral("mostused")), (std::vector<int>{1, 2, 3, 0}));
    }

    void purgeOldItems()
    {
        Workspace ws;
        ws.context.settings.writeInteger(QStringLiteral("General Settings"), QStringLiteral("OlderThanDays"), 30);
        const QDate cutoffDay = QDate::currentDate().addDays(-30);
        // The limit is midnight at the start of the day 30 days ago. This item is one minute older
        // and must go, while the next one lies exactly on the limit and stays.
        ws.context.history.keep(
            textItem(QStringLiteral("just before the cutoff"), QDateTime(cutoffDay.addDays(-1), QTime(23, 59))));
        ws.context.history.keep(textItem(QStringLiteral("at the cutoff"), QDateTime(cutoffDay, QTime(0, 0))));
        ItemRecord kept = textItem(QStringLiteral("old but protected"), QDateTime(cutoffDay.addYears(-1), QTime(8, 0)));
        kept.isProtected = true;
        ws.context.history.keep(kept);
        ItemRecord file = textItem(QStringLiteral("old.txt"), QDateTime(cutoffDay.addDays(-40), QTime(8, 0)));
        file.contentType = ContentCode::GenericFile;
        ws.context.history.keep(file);
        // The file carries the item's caption as its name, which is how it belongs to the item.
        // Purging the item must delete it as well.
        const QString sideFile = ws.tmp.write(QStringLiteral("data/old.txt"), "side");
        QVERIFY(QFileInfo::exists(sideFile));

        // Created after the items are kept, so the saves made by keep() are not counted.
        QSignalSpy saves(&ws.context.history, &History::saved);
        PurgeOldItems(ws.context);
        QCOMPARE(saves.size(), 1); // one save for all the deletions
        QCOMPARE(ws.context.history.items().rowCount(), 2);
        QCOMPARE(ws.context.history.items().row(0).caption, QStringLiteral("at the cutoff"));
        QCOMPARE(ws.context.history.items().row(1).caption, QStringLiteral("old but protected"));
        QVERIFY(!QFileInfo::exists(sideFile));
        ItemTable saved;
        LoadItemTable(saved, ws.context.folders.settings);
        QCOMPARE(saved.rowCount(), 2);
    }

    void purgeWithoutAPositiveAgeKeepsEverything_data()
    {
        QTest::addColumn<QString>("days");
        QTest::newRow("off") << QStringLiteral("0");
        // Taken as a number of days, -5 would put the cutoff five days into the future and delete
        // even the item used now.
        QTest::newRow("negative") << QStringLiteral("-5");
    }
    void purgeWithoutAPositiveAgeKeepsEverything()
    {
        QFETCH(QString, days);
        Workspace ws;
        ws.context.settings.writeString(QStringLiteral("General Settings"), QStringLiteral("OlderThanDays"), days);
        ws.context.history.keep(textItem(QStringLiteral("last year"), QDateTime::currentDateTime().addYears(-1)));
        ws.context.history.keep(textItem(QStringLiteral("now"), QDateTime::currentDateTime()));
        PurgeOldItems(ws.context);
        QCOMPARE(ws.context.history.items().rowCount(), 2);
    }

private:
    static QString rowCaption(int i) { return QStringLiteral("row %1").arg(i); }
    static std::vector<ItemRecord> sixtyRows()
    {
        std::vector<ItemRecord> rows;
        for (int i = 0; i < 60; ++i) {
            // The texts run from 100 to 690 filler characters, so the records differ in length.
            // That also keeps the changed offsets of up to 40 and the cut of 100 bytes inside the
            // record they are meant for.
            ItemRecord r = textItem(rowCaption(i) + QStringLiteral("\n") + QString(100 + 10 * i, u'x'));
            // These rows go to the stream without passing through a table, which would otherwise
            // number them.
            r.id = i + 1;
            rows.push_back(r);
        }
        return rows;
    }
    // Where each record of a plain stream starts: after the header, each record is a kind byte,
    // its payload's length, the payload and a checksum.
    static std::vector<qsizetype> recordOffsets(const QByteArray &plain)
    {
        std::vector<qsizetype> offsets;
        // Follows the length fields, so it only works on an undamaged stream: the offsets must be
        // taken before a byte is changed. A payload of 500 bytes puts the next record 1 + 4 + 500
        // + 4 = 509 bytes further on.
        for (qsizetype at = WriteItemTableHeader().size(); at < plain.size();) {
            offsets.push_back(at);
            at += 1 + 4 + qFromLittleEndian<quint32>(plain.constData() + at + 1) + 4;
        }
        return offsets;
    }
    // One step of a test script on a table: see rewriteKeepsEverySaveMadeMeanwhile_data.
    static void applyStep(ItemTable &items, const QString &step)
    {
        const QString verb = step.section(u' ', 0, 0);
        // "add" has no second word, so row becomes 0 and is not used.
        const int row = step.section(u' ', 1, 1).toInt();
        if (verb == u"add") {
            items.append(textItem(QStringLiteral("added as row %1").arg(items.rowCount())));
        } else if (verb == u"use") {
            markUsed(items, row);
        } else if (verb == u"edit") {
            ItemRecord edited = items.row(row);
            edited.theContent = QStringLiteral("edited ") + edited.theContent.toString();
            edited.notes = QStringLiteral("a note");
            items.post(row, edited);
        } else {
            // On an unknown verb QCOMPARE records the failure and returns from this helper, so a
            // mistyped step deletes nothing.
            QCOMPARE(verb, QStringLiteral("delete"));
            items.remove(row);
        }
    }
    // The file's rows as the table would write them whole.
    static QByteArray storedStream(const QString &settings)
    {
        // Loads from disk each time, so the result shows what a start of the program would find at
        // that moment, with added records already applied.
        ItemTable loaded;
        LoadItemTable(loaded, settings);
        return WriteItemTableStream(loaded.rows());
    }
    static QStringList captions(const ItemTable &table)
    {
        QStringList out;
        for (const ItemRecord &r : table.rows())
            out << r.caption;
        return out;
    }
    static QByteArray ReadWholeFileForTest(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

// Runs the tests with a QCoreApplication, which gives the event loop that QTRY_VERIFY and qWait
// need without requiring a display.
QTEST_GUILESS_MAIN(TestItemTableFile)
#include "tst_item_table_file.moc"
