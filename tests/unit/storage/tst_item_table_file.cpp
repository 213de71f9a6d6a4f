#include "capture/PurgeOldItems.h"
#include "platform/fake/ScriptedDialogs.h"
#include "storage/AppContext.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableStream.h"
#include "storage/ScrambledFile.h"
#include "storage/StorageError.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

ItemRecord textItem(const QString &text, const QDateTime &lastUsed = QDateTime::currentDateTime())
{
    ItemRecord r;
    r.caption = text.section(u'\n', 0, 0);
    r.theContent = text;
    r.lastUsed = lastUsed;
    return r;
}

// A working folder with its settings folder, and a context whose saves go there.
struct Workspace
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    AppContext context{dialogs};
    Workspace()
    {
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        QDir().mkpath(context.folders.settings);
    }
};

} // namespace

class TestItemTableFile : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldSurvivesSaveAndLoad()
    {
        Workspace ws;
        ItemRecord r;
        r.caption = QStringLiteral("Ünïcode ✓ caption");
        r.theContent = QStringLiteral("line 1\r\nline 2 \U0001F600\r\n") + QString(70000, u'x');
        r.lastUsed = QDateTime(QDate(2026, 3, 29), QTime(2, 30, 15, 123));
        r.copiedFrom = QStringLiteral("Window title");
        r.group = QStringLiteral("Work");
        r.contentType = 9;
        r.isProtected = true;
        r.favorite = true;
        r.timesUsed = 5'000'000'000LL;
        r.applicationName = QStringLiteral("editor");
        r.reminderDate = QDateTime(QDate(2027, 1, 1), QTime(9, 0));
        r.itemSize = 68.5;
        r.withReminder = 4;
        r.eventType = 2;
        r.notes = QStringLiteral("a note");
        ws.context.items.append(r);
        ws.context.items.append(textItem(QStringLiteral("second")));

        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), 2);
        const ItemRecord &back = loaded.row(0);
        for (int f = 0; f < kItemFieldCount; ++f)
            QCOMPARE(back.value(ItemField(f)), ws.context.items.row(0).value(ItemField(f)));
        QVERIFY(!loaded.row(1).reminderDate.isValid()); // zero stays zero
        QCOMPARE(loaded.nextId(), 3);
    }

    void rowsAcrossReadChunksLoadWhole()
    {
        Workspace ws;
        ItemTable &items = ws.context.items;
        items.afterPost = nullptr;
        for (int i = 0; i < 400; ++i)
            items.append(textItem(QString(i == 150 ? 5'000'000 : 20'000 + i, QChar(u'a' + i % 26))));
        QVERIFY(SaveItemTable(items, ws.context.folders.settings));
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), 400);
        for (int i = 0; i < 400; ++i)
            QCOMPARE(loaded.row(i).theContent, items.row(i).theContent);
    }

    void missingFileGivesEmptyTable()
    {
        Workspace ws;
        ws.context.items.append(textItem(QStringLiteral("stale")));
        QFile::remove(ws.context.folders.itemTableFile());
        LoadItemTable(ws.context.items, ws.context.folders.settings);
        QCOMPARE(ws.context.items.rowCount(), 0);
    }

    void tableWithoutNotesIsConvertedAndRewritten()
    {
        Workspace ws;
        StoredTable old;
        for (const FieldDescriptor &f : DesignedItemFields())
            if (f.name != u"Notes")
                old.fields.push_back(f);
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
        SaveScrambledBytes(path, WriteStoredTable(old));

        ItemTable table;
        LoadItemTable(table, ws.context.folders.settings);
        QCOMPARE(table.rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(table.row(i).id, i + 1);
            QCOMPARE(table.row(i).caption, QStringLiteral("caption %1").arg(i));
            QCOMPARE(table.row(i).contentType, 4);
            QVERIFY(table.row(i).notes.isEmpty());
        }
        // Rewritten at once with all sixteen fields.
        const StoredTable rewritten = ReadStoredTable(LoadScrambledBytes(path));
        QCOMPARE(rewritten.fields.size(), size_t(kItemFieldCount));
        QCOMPARE(rewritten.rows.size(), size_t(3));
    }

    void damagedTableIsKeptAsideNeverOverwritten_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("foreign bytes") << QByteArray("this is not an item table at all");
        QTest::newRow("empty file") << QByteArray();
        const QByteArray whole = WriteItemTableStream({textItem(QStringLiteral("a")), textItem(QStringLiteral("b"))});
        QTest::newRow("header cut short") << whole.left(9);
        QByteArray unknownVersion = whole;
        unknownVersion[4] = 9;
        QTest::newRow("unknown version") << unknownVersion;
        QByteArray unknownKind = whole;
        unknownKind[unknownKind.indexOf("b") - 40] = 0x77;
        QTest::newRow("record damaged before the last") << unknownKind;
    }
    void damagedTableIsKeptAsideNeverOverwritten()
    {
        QFETCH(QByteArray, plain);
        Workspace ws;
        const QString path = ws.context.folders.itemTableFile();
        SaveScrambledBytes(path, plain);
        const QByteArray damagedBytes = ReadWholeFileForTest(path);

        const QString message = LoadItemTableKeepingDamaged(ws.context.items, ws.context.folders.settings);
        QVERIFY(!message.isEmpty());
        QCOMPARE(ws.context.items.rowCount(), 0);
        const QStringList aside = QDir(ws.context.folders.settings).entryList({QStringLiteral("*.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(message.contains(aside.first()));
        QCOMPARE(ReadWholeFileForTest(ws.context.folders.settings + aside.first()), damagedBytes);

        ws.context.items.append(textItem(QStringLiteral("new life")));
        QCOMPARE(ReadWholeFileForTest(ws.context.folders.settings + aside.first()), damagedBytes);
    }

    void saveRetriesThenGivesUp()
    {
        Workspace ws;
        ws.context.items.append(textItem(QStringLiteral("kept in memory")));
        // The settings folder replaced by a file: every try fails.
        QDir(ws.context.folders.settings).removeRecursively();
        QFile blocker(ws.context.folders.settings.chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!SaveItemTable(ws.context.items, ws.context.folders.settings));
        QVERIFY(clock.elapsed() >= 900); // two waits of 500 ms between three tries
        QCOMPARE(ws.context.items.rowCount(), 1);
    }

    void killedInTheMiddleOfSavesLeavesALoadableTable()
    {
        TempFolder tmp;
        const QString settings = tmp.folder(QStringLiteral("kvScrapbookSettings"));
        const QString saver = QString::fromLocal8Bit(qgetenv("STOWIT_BIN_DIR")) + QStringLiteral("/save-loop");
        for (int round = 0; round < 8; ++round) {
            QProcess process;
            process.start(saver, {settings});
            QVERIFY2(process.waitForReadyRead(10000), "the saver did not start saving");
            QTest::qWait(20 + round * 37);
            process.kill();
            process.waitForFinished();
            ItemTable table;
            try {
                LoadItemTable(table, settings);
            } catch (const StorageError &torn) {
                QFAIL(qPrintable(torn.message()));
            }
            QVERIFY(table.rowCount() > 0);
            for (int i = 0; i < table.rowCount(); ++i)
                QCOMPARE(table.row(i).theContent.size(), 20000);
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
        ItemTable &items = ws.context.items;
        for (int i = 0; i < 50; ++i)
            items.append(textItem(QStringLiteral("item %1 ").arg(i) + QString(1000, u'x')));
        const QString path = ws.context.folders.itemTableFile();
        const qint64 before = QFileInfo(path).size();
        items.setCurrentRow(10);
        MarkItemUsed(ws.context, false);
        items.remove(20);
        const qint64 grown = QFileInfo(path).size() - before;
        // One row and one deletion were added, not the table.
        QVERIFY2(grown < 2 * before / 50, qPrintable(QString::number(grown)));

        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), 49);
        QCOMPARE(loaded.row(10).timesUsed, 1);
        QCOMPARE(loaded.row(20).caption, QStringLiteral("item 21 ") + QString(1000, u'x'));
        QCOMPARE(ReadStoredTable(LoadScrambledBytes(path)).rows.size(), size_t(49));
    }

    void fileChangedBySomeoneElseIsWrittenWhole()
    {
        Workspace ws;
        ws.context.items.append(textItem(QStringLiteral("mine")));
        const QString path = ws.context.folders.itemTableFile();
        ItemTable other;
        ItemRecord theirs = textItem(QStringLiteral("theirs"));
        other.append(theirs);
        other.append(theirs);
        QTest::qWait(5); // a different modification time
        SaveItemTable(other, ws.context.folders.settings);
        ws.context.items.append(textItem(QStringLiteral("mine again")));
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.rowCount(), 2);
        QCOMPARE(loaded.row(0).caption, QStringLiteral("mine"));
    }

    void manySavesCompactTheFile()
    {
        Workspace ws;
        ws.context.items.append(textItem(QString(10000, u'c')));
        const qint64 compact = QFileInfo(ws.context.folders.itemTableFile()).size();
        for (int i = 0; i < 400; ++i)
            MarkItemUsed(ws.context, false);
        QVERIFY(QFileInfo(ws.context.folders.itemTableFile()).size() < 300 * compact);
        ItemTable loaded;
        LoadItemTable(loaded, ws.context.folders.settings);
        QCOMPARE(loaded.row(0).timesUsed, 400);
    }

    void cutEndLoadsTheCompletePartAndKeepsACopy()
    {
        Workspace ws;
        ws.context.items.append(textItem(QStringLiteral("first")));
        ws.context.items.append(textItem(QStringLiteral("second") + QString(500, u's')));
        const QString path = ws.context.folders.itemTableFile();
        QFile file(path);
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

    void damageBeforeTheEndIsNotMistakenForACutEnd()
    {
        Workspace ws;
        for (int i = 0; i < 3; ++i)
            ws.context.items.append(textItem(QStringLiteral("row %1").arg(i)));
        const QString path = ws.context.folders.itemTableFile();
        QByteArray plain = LoadScrambledBytes(path);
        const qsizetype at = plain.indexOf("row 1");
        plain[at] = 'R';
        SaveScrambledBytes(path, plain);
        ItemTable loaded;
        QVERIFY_THROWS_EXCEPTION(StorageError, LoadItemTable(loaded, ws.context.folders.settings));
    }

    void markItemUsed()
    {
        Workspace ws;
        QSignalSpy shown(&ws.context, &AppContext::lastCopiedChanged);
        MarkItemUsed(ws.context, true); // empty table: nothing
        QCOMPARE(shown.size(), 0);

        ItemRecord r = textItem(QStringLiteral("used"), QDateTime::currentDateTime().addDays(-3));
        r.contentType = 9;
        ws.context.items.append(r);
        const QDateTime before = QDateTime::currentDateTime();
        MarkItemUsed(ws.context, true);
        MarkItemUsed(ws.context, false);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("used"));
        QCOMPARE(shown.first().at(1).toInt(), 9);
        ItemTable saved;
        LoadItemTable(saved, ws.context.folders.settings);
        QCOMPARE(saved.row(0).timesUsed, 2);
        QVERIFY(saved.row(0).lastUsed >= before.addMSecs(-1));
    }

    void indexesOrderRows()
    {
        ItemTable table;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 4; ++i) {
            ItemRecord r = textItem(QString::number(i), now.addSecs(i == 2 ? -100 : i));
            r.timesUsed = (i * 3) % 4;
            table.append(r);
        }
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
        ws.context.items.append(textItem(QStringLiteral("just before the cutoff"), QDateTime(cutoffDay.addDays(-1), QTime(23, 59))));
        ws.context.items.append(textItem(QStringLiteral("at the cutoff"), QDateTime(cutoffDay, QTime(0, 0))));
        ItemRecord kept = textItem(QStringLiteral("old but protected"), QDateTime(cutoffDay.addYears(-1), QTime(8, 0)));
        kept.isProtected = true;
        ws.context.items.append(kept);
        ItemRecord file = textItem(QStringLiteral("old.txt"), QDateTime(cutoffDay.addDays(-40), QTime(8, 0)));
        file.contentType = ContentCode::GenericFile;
        ws.context.items.append(file);
        const QString sideFile = ws.tmp.write(QStringLiteral("data/old.txt"), "side");
        QVERIFY(QFileInfo::exists(sideFile));

        int saves = 0;
        ws.context.items.afterDelete = [&] { ++saves; };
        PurgeOldItems(ws.context);
        QCOMPARE(saves, 0); // the after-delete save is detached; one save at the end
        QCOMPARE(ws.context.items.rowCount(), 2);
        QCOMPARE(ws.context.items.row(0).caption, QStringLiteral("at the cutoff"));
        QCOMPARE(ws.context.items.row(1).caption, QStringLiteral("old but protected"));
        QVERIFY(!QFileInfo::exists(sideFile));
        ItemTable saved;
        LoadItemTable(saved, ws.context.folders.settings);
        QCOMPARE(saved.rowCount(), 2);
    }

private:
    static QByteArray ReadWholeFileForTest(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

QTEST_GUILESS_MAIN(TestItemTableFile)
#include "tst_item_table_file.moc"
