#include "capture/ItemAdmission.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableStream.h"
#include "support/CaptureFixture.h"

#include <QProcess>
#include <QTest>

namespace {

qint64 tableFileSize(const Capture &c)
{
    return QFileInfo(c.context.folders.itemTableFile()).size();
}

QStringList storedCaptions(const Capture &c)
{
    ItemTable stored;
    LoadItemTable(stored, c.context.folders.settings);
    QStringList captions;
    for (const ItemRecord &r : stored.rows())
        captions << QStringLiteral("%1 x%2").arg(r.caption).arg(r.timesUsed);
    return captions;
}

QStringList memoryCaptions(const Capture &c)
{
    QStringList captions;
    for (const ItemRecord &r : c.context.history.items().rows())
        captions << QStringLiteral("%1 x%2").arg(r.caption).arg(r.timesUsed);
    return captions;
}

// A way for saves to fail until unblock(): the settings folder replaced by a file (the table
// file goes with it, so the first save that works writes the table whole), or a full disk (the
// file stays, and the save that works adds to it). A full disk needs a small file system of its
// own, which only an administrator can mount.
class SaveBlocker
{
public:
    SaveBlocker(const QString &how, Capture &c)
        : m_folder(c.context.folders.settings)
    {
        if (how == u"folder") {
            // A whole write of the table may still be running in the background and put its
            // file back into the folder while it goes.
            QTest::qWaitFor([this] {
                QDir(m_folder).removeRecursively();
                return QFile(m_folder.chopped(1)).open(QIODevice::WriteOnly);
            });
            return;
        }
        m_mount = c.context.folders.working;
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=512k", "tmpfs", m_mount}) != 0) {
            m_mount.clear();
            return;
        }
        QDir().mkpath(m_folder);
        c.seed(); // the file is there before the disk fills
        QFile filler(m_folder + QStringLiteral("filler"));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {}
    }
    ~SaveBlocker()
    {
        if (!m_mount.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {"-l", m_mount});
    }
    bool failedToStart(const QString &how) const { return how == u"disk" && m_mount.isEmpty(); }
    void unblock() const
    {
        if (!m_mount.isEmpty()) {
            QFile::remove(m_folder + QStringLiteral("filler"));
            return;
        }
        QFile::remove(m_folder.chopped(1));
        QDir().mkpath(m_folder);
    }

private:
    QString m_folder;
    QString m_mount;
};

} // namespace

class TestCaptureSaving : public QObject
{
    Q_OBJECT
private slots:
    void captureWritesOneRecordPerEvent()
    {
        Capture c;
        c.seed();
        for (const QString &text : {QStringLiteral("new item"), QStringLiteral("new item"), QStringLiteral("other")}) {
            const qint64 before = tableFileSize(c);
            c.clipboard.copy(F::Text, text);
            const int row = c.context.history.items().currentRow();
            const qint64 oneRecord =
                WriteRowRecords(c.context.history.items().rows(), size_t(row), size_t(row) + 1).size();
            QCOMPARE(tableFileSize(c) - before, oneRecord);
        }
        QCOMPARE(storedCaptions(c), memoryCaptions(c));
        QVERIFY(memoryCaptions(c).contains(QStringLiteral("new item x2")));
    }

    // The first copy is on disk before the welcome item that follows it is kept.
    void firstCopyIsSavedBeforeTheWelcomeItem()
    {
        Capture c;
        QStringList storedWhenWelcomed;
        connect(&c.context.history, &History::rowAppended, this, [&] {
            if (c.context.history.items().rowCount() == 2)
                storedWhenWelcomed = storedCaptions(c);
        });
        c.clipboard.copy(F::Text, QStringLiteral("first copy"));
        QCOMPARE(storedWhenWelcomed, QStringList{QStringLiteral("first copy x1")});
        QCOMPARE(storedCaptions(c), memoryCaptions(c));
    }

    void failedSavesKeepEveryItemUntilSavingWorksAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("settings folder unusable") << "folder";
        QTest::newRow("disk full") << "disk";
    }
    void failedSavesKeepEveryItemUntilSavingWorksAgain()
    {
        QFETCH(QString, how);
        Capture c;
        c.seed();
        const SaveBlocker blocked(how, c);
        if (blocked.failedToStart(how))
            QSKIP("no small file system of its own can be mounted here");
        for (const char *text : {"first while failing", "second while failing", "first while failing"})
            c.clipboard.copy(F::Text, QLatin1String(text) + QStringLiteral("\n") + QString(20000, u'w'));
        // Shown and kept in memory; the user is told once, not per copy, also while the retries
        // in the background keep failing.
        QCOMPARE(c.items().size(), 3);
        QTest::qWait(2500);
        QCOMPARE(c.alerts.shown.size(), 1);
        QVERIFY(c.alerts.shown.first().contains(QStringLiteral("cannot save")));

        // No new copy is needed: the retry in the background writes all that is pending.
        blocked.unblock();
        QTRY_COMPARE_WITH_TIMEOUT(storedCaptions(c), memoryCaptions(c), 10000);
        QCOMPARE(c.alerts.shown.size(), 2);
        QVERIFY(memoryCaptions(c).contains(QStringLiteral("first while failing x2")));

        // Saving goes on as usual, and a whole rewrite later keeps every item.
        c.clipboard.copy(F::Text, QStringLiteral("after the failure"));
        QCOMPARE(storedCaptions(c), memoryCaptions(c));
        QVERIFY(c.context.history.saveWhole());
        QCOMPARE(storedCaptions(c), memoryCaptions(c));
        QCOMPARE(c.alerts.shown.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCaptureSaving)
#include "tst_capture_saving.moc"
