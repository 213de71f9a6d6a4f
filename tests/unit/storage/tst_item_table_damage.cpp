// Faults that must never lose the history: a full disk, damage the row index hides, a table
// changed underneath by another program, damage near the end.
#include "core/DataFolders.h"
#include "core/History.h"
#include "core/Ports.h"
#include "core/ScrambledFile.h"
#include "platform/fake/RecordingSound.h"
#include "platform/fake/ScriptedDialogs.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableIndex.h"
#include "storage/ItemTableStream.h"
#include "storage/TableStamp.h"
#include "support/TempFolder.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

ItemRecord textItem(const QString &caption, int contentLength, QChar fill = u'x')
{
    ItemRecord r;
    r.caption = caption;
    r.theContent = caption + QStringLiteral("\r\n") + QString(contentLength, fill);
    r.lastUsed = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
    return r;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void overwriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

void flipByte(const QString &path, qint64 at)
{
    QByteArray bytes = fileBytes(path);
    bytes[at] = char(bytes[at] ^ 0x20);
    overwriteInPlace(path, bytes);
}

QStringList captions(const std::vector<ItemRecord> &rows)
{
    QStringList out;
    for (const ItemRecord &r : rows)
        out << r.caption;
    return out;
}

QStringList filesLike(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

// Writes beyond `bytes` into any file fail as on a full disk (EFBIG instead of ENOSPC).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

// A working folder whose history can be started, stopped and started again.
struct Workspace
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    RecordingAlerts alerts;
    Ports ports{dialogs};
    DataFolders folders = DataFolders::forExecutableFolder(tmp.path());
    std::optional<History> history;

    Workspace()
    {
        QDir().mkpath(folders.settings);
        ports.setAlerts(alerts);
        start();
    }
    ~Workspace() { WaitForItemTableIndex(); }
    void start()
    {
        WaitForItemTableIndex();
        history.reset();
        history.emplace(folders, ports);
        const QString damaged = history->load();
        if (!damaged.isEmpty())
            dialogs.showError(damaged);
    }
    QString table() const { return folders.itemTableFile(); }
};

} // namespace

class TestItemTableDamage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { WaitForItemTableIndex(); }

    // A small history and a full disk: neither the failed append nor the whole write of the
    // retry may replace the table, and the user hears "saves again" only when it is true.
    void fullDiskNeverReplacesTheTable()
    {
        Workspace ws;
        for (int i = 0; i < 7; ++i)
            ws.history->keep(textItem(QStringLiteral("item %1").arg(i), 700));
        WaitForItemTableIndex();
        const QByteArray before = fileBytes(ws.table());
        {
            // Room for a few bytes of the next record only.
            FileSizeLimit full(rlim_t(before.size() + 10));
            ws.history->keep(textItem(QStringLiteral("copied while the disk is full"), 700));
            QVERIFY(ws.history->hasUnsavedItems());
            QVERIFY(!ws.history->save());
            QVERIFY(!ws.history->saveWhole());
            QCOMPARE(fileBytes(ws.table()), before);
            QCOMPARE(ws.alerts.shown.size(), 1);
            QVERIFY(ws.alerts.shown.first().contains(QStringLiteral("cannot save")));
        }
        QVERIFY(ws.history->save());
        QCOMPARE(ws.alerts.shown.size(), 2);
        QVERIFY(ws.alerts.shown.last().contains(QStringLiteral("saves the history again")));
        ws.start();
        QCOMPARE(ws.history->items().rowCount(), 8);
        QVERIFY(ws.dialogs.shown.isEmpty());
    }

    // A byte spoilt on the disk under a valid row index (the file's times unchanged): the start
    // takes the rows from the index, but the first read of the spoilt bytes is damage, handled as
    // a whole load handles it.
    void damageUnderTheIndexIsFoundWhenRead_data()
    {
        QTest::addColumn<QString>("spoilt");
        QTest::newRow("in a long content") << QStringLiteral("content");
        QTest::newRow("in a caption") << QStringLiteral("caption");
    }
    void damageUnderTheIndexIsFoundWhenRead()
    {
        QFETCH(QString, spoilt);
        // Damage in the table's last 64 KB is seen by the index's own check: the hit is before.
        constexpr int kRows = 200;
        constexpr int kHit = 20;
        Workspace ws;
        for (int i = 0; i < kRows; ++i)
            ws.history->keep(textItem(QStringLiteral("item %1").arg(i, 2, 10, QChar(u'0')), 600 + i));
        const std::vector<ItemRecord> kept = ws.history->items().rows();
        QVERIFY(ws.history->saveWhole());
        ws.start();
        QVERIFY(ws.history->items().row(kHit).theContent.isInFile());
        const QByteArray plain = LoadScrambledBytes(ws.table());
        const qint64 at = spoilt == u"content" ? ws.history->items().row(kHit).theContent.fileOffset() + 300
                                               : plain.indexOf(QStringLiteral("item %1").arg(kHit).toUtf8()) + 2;
        flipByte(ws.table(), at);
        const QByteArray damagedBytes = fileBytes(ws.table());
        NoteTableAsLeft(ws.table(), *StampOf(ws.table()));

        ws.start();
        QVERIFY(ws.dialogs.shown.isEmpty()); // the index was used: nothing was read yet
        QCOMPARE(ws.history->items().rowCount(), kRows);
        QVERIFY(ws.history->items().row(kHit).theContent.toString().isEmpty());
        QTRY_COMPARE(ws.dialogs.shown.size(), 1);

        const QStringList aside = filesLike(ws.folders.settings, QStringLiteral("*.damaged-*"));
        QCOMPARE(aside.size(), 1);
        QVERIFY(ws.dialogs.shown.first().contains(aside.first()));
        QCOMPARE(fileBytes(ws.folders.settings + aside.first()), damagedBytes);
        // Only the spoilt item is lost; every other one is whole, in memory and after a restart.
        std::vector<ItemRecord> expected = kept;
        expected.erase(expected.begin() + kHit);
        QCOMPARE(captions(ws.history->items().rows()), captions(expected));
        for (size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(ws.history->items().rows()[i].theContent.toString(), expected[i].theContent.toString());
        ws.start();
        QCOMPARE(ws.dialogs.shown.size(), 1);
        QCOMPARE(WriteItemTableStream(ws.history->items().rows()), WriteItemTableStream(expected));
    }

    // Another version of the table of the same length written over it in place, its time of
    // change set back (a restore with rsync --inplace): the start must read what the file holds.
    void sameLengthRewriteInPlaceIsSeen()
    {
        TempFolder tmp;
        const QString folder = tmp.folder(QStringLiteral("settings"));
        const QString otherFolder = tmp.folder(QStringLiteral("other"));
        ItemTable table;
        for (int i = 0; i < 300; ++i)
            table.append(textItem(QStringLiteral("item %1").arg(i, 3, 10, QChar(u'0')), 600));
        QVERIFY(SaveItemTable(table, folder));
        ItemTable other;
        for (int i = 0; i < 300; ++i)
            other.append(i == 2 ? textItem(QStringLiteral("ITEM 002"), 600, u'y') : table.row(i));
        QVERIFY(SaveItemTable(other, otherFolder));
        WaitForItemTableIndex();
        const QString path = folder + ItemTableFileName();
        const QByteArray otherBytes = fileBytes(otherFolder + ItemTableFileName());
        QCOMPARE(otherBytes.size(), fileBytes(path).size());
        // The last 64 KB hold the same records in both.
        QCOMPARE(LoadScrambledBytes(otherFolder + ItemTableFileName()).right(64 << 10),
                 LoadScrambledBytes(path).right(64 << 10));

        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        overwriteInPlace(path, otherBytes);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

        ItemTable loaded;
        QVERIFY(LoadItemTable(loaded, folder).damagedCopy.isEmpty());
        QCOMPARE(loaded.row(2).caption, QStringLiteral("ITEM 002"));
        QCOMPARE(WriteItemTableStream(loaded.rows()), WriteItemTableStream(other.rows()));
        WaitForItemTableIndex();
    }

    // Another program writes an older, shorter copy over the open table: the contents still
    // kept in it cannot be read. The save that wants the table whole stops, keeps the rows in
    // memory and the file as it is, and says so; nothing is stored empty.
    void tableOverwrittenWhileRunningIsNeverStoredEmpty()
    {
        Workspace ws;
        for (int i = 0; i < 30; ++i)
            ws.history->keep(textItem(QStringLiteral("early %1").arg(i), 600));
        QVERIFY(ws.history->saveWhole());
        WaitForItemTableIndex();
        const QByteArray older = fileBytes(ws.table());
        for (int i = 0; i < 10; ++i)
            ws.history->keep(textItem(QStringLiteral("later %1").arg(i), 600));
        QVERIFY(ws.history->saveWhole());
        WaitForItemTableIndex();
        const std::vector<ItemRecord> kept = ws.history->items().rows();
        QVERIFY(kept.back().theContent.isInFile());

        overwriteInPlace(ws.table(), older);
        ws.history->keep(textItem(QStringLiteral("copied after the overwrite"), 20));
        QVERIFY(!ws.history->saveWhole());
        QCOMPARE(fileBytes(ws.table()), older);
        QCOMPARE(ws.history->items().rowCount(), 41);
        QVERIFY(ws.alerts.shown.first().contains(QStringLiteral("cannot save")));
        QTRY_COMPARE(ws.dialogs.shown.size(), 1);
        QVERIFY(ws.dialogs.shown.first().contains(QStringLiteral("changed by another program")));

        ItemTable onDisk;
        QVERIFY(LoadItemTable(onDisk, ws.folders.settings).damagedCopy.isEmpty());
        QCOMPARE(onDisk.rowCount(), 30);
        for (int i = 0; i < 30; ++i)
            QCOMPARE(onDisk.row(i).theContent.toString(), kept[size_t(i)].theContent.toString());
    }

    // A history of appended saves: twenty items, then each used once, so that every item has an
    // older record too. One byte is spoilt near the end, in the last records, their lengths
    // included. A crash can only cut the last record short; this is damage: kept aside, reported,
    // and every item still there (the damaged record's item in its older form).
    void flipsNearTheEndAreDamage_data()
    {
        QTest::addColumn<qint64>("fromEnd");
        for (qint64 fromEnd = 1; fromEnd <= 2048; ++fromEnd)
            QTest::addRow("%lld from the end", fromEnd) << fromEnd;
    }
    void flipsNearTheEndAreDamage()
    {
        QFETCH(qint64, fromEnd);
        static const FlipFixture fixture = flipFixture();
        // Each case saves twice with flushes: on a memory file system where there is one.
        const QTemporaryDir tmp(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/stowit-XXXXXX")
                                                                          : QString());
        const QString folder = tmp.path() + QStringLiteral("/");
        const QString path = folder + ItemTableFileName();
        QVERIFY(QFile::copy(fixture.path, path));
        flipByte(path, fileBytes(path).size() - fromEnd);
        const QByteArray spoilt = fileBytes(path);

        ItemTable loaded;
        const QString message = LoadItemTableKeepingDamaged(loaded, folder);
        const QStringList aside = filesLike(folder, QStringLiteral("*.damaged-*"));
        QCOMPARE(aside.size(), 1);
        QVERIFY(filesLike(folder, QStringLiteral("*.cut-*")).isEmpty());
        QVERIFY(message.contains(aside.first()));
        QCOMPARE(fileBytes(folder + aside.first()), spoilt);
        // Every item, each as one of its two records.
        QCOMPARE(captions(loaded.rows()), captions(fixture.latest));
        for (int i = 0; i < loaded.rowCount(); ++i) {
            const QByteArray row = WriteItemTableStream({loaded.row(i)});
            QVERIFY2(row == WriteItemTableStream({fixture.latest[size_t(i)]})
                         || row == WriteItemTableStream({fixture.older[size_t(i)]}),
                     qPrintable(loaded.row(i).caption));
        }
        // What was written anew holds the same, with no garbage under valid checksums.
        WaitForItemTableIndex();
        ItemTable restarted;
        QVERIFY(LoadItemTable(restarted, folder).damagedCopy.isEmpty());
        QCOMPARE(WriteItemTableStream(restarted.rows()), WriteItemTableStream(loaded.rows()));
        WaitForItemTableIndex();
    }

private:
    struct FlipFixture
    {
        std::shared_ptr<TempFolder> tmp;
        QString path;
        std::vector<ItemRecord> older;
        std::vector<ItemRecord> latest;
    };
    static FlipFixture flipFixture()
    {
        FlipFixture f;
        f.tmp = std::make_shared<TempFolder>();
        const QString folder = f.tmp->folder(QStringLiteral("settings"));
        ItemTable table;
        for (int i = 0; i < 20; ++i) {
            table.append(textItem(QStringLiteral("item %1").arg(i), 40 + 7 * i));
            if (!SaveItemTable(table, folder))
                qFatal("cannot save the fixture");
        }
        f.older = table.rows();
        for (int i = 0; i < 20; ++i) {
            ItemRecord used = table.row(i);
            used.timesUsed += 1;
            table.post(i, used);
            if (!SaveItemTable(table, folder))
                qFatal("cannot save the fixture");
        }
        f.latest = table.rows();
        WaitForItemTableIndex();
        f.path = folder + ItemTableFileName();
        return f;
    }
};

QTEST_GUILESS_MAIN(TestItemTableDamage)
#include "tst_item_table_damage.moc"
