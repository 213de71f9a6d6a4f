/*
 * Tests that History finds items by type and content, and that this lookup stays right through
 * keep, remove, update and load. Most tests start from the five rows of keepFive and ask
 * rowOfContent, where -1 means not found. To check what was written, a second history is pointed
 * at the first one's folders and loaded, or the table file is read directly. The last two tests
 * count the saved signals, with and without a SaveBatch.
 */
#include "core/ItemKinds.h"
#include "storage/ItemTableFile.h"
#include "support/FolderHistory.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The caption is only the first 20 characters; lookups compare the full content.
ItemRecord item(qint32 contentType, const QString &content)
{
    ItemRecord r;
    r.caption = content.left(20);
    r.theContent = content;
    r.contentType = contentType;
    return r;
}

struct Fixture : FolderHistory
{
    // Rows: "a" (text), "b" (text), "http://a" (address), "b" (HTML), "a" (text, a second time).
    void keepFive()
    {
        // The order of these calls fixes the row numbers the tests use. Equal items are not
        // merged, so the last "a" becomes row 4.
        history.keep(item(ContentCode::Text, QStringLiteral("a")));
        history.keep(item(ContentCode::Text, QStringLiteral("b")));
        history.keep(item(ContentCode::Url, QStringLiteral("http://a")));
        history.keep(item(ContentCode::Html, QStringLiteral("b")));
        history.keep(item(ContentCode::Text, QStringLiteral("a")));
    }
};

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void findsByTypeAndContent_data()
    {
        QTest::addColumn<qint32>("contentType");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("row");
        // Row 4 is equal, but the lowest row must win.
        QTest::newRow("first of two equal rows") << ContentCode::Text << "a" << 0;
        QTest::newRow("text") << ContentCode::Text << "b" << 1;
        QTest::newRow("address") << ContentCode::Url << "http://a" << 2;
        QTest::newRow("same content, other type") << ContentCode::Html << "b" << 3;
        // Type and content have to match in the same row: "a" exists and so does an address, but
        // no row is both.
        QTest::newRow("type of another row's content") << ContentCode::Url << "a" << -1;
        QTest::newRow("content of no row") << ContentCode::Text << "c" << -1;
        QTest::newRow("case differs") << ContentCode::Text << "A" << -1;
    }
    void findsByTypeAndContent()
    {
        QFETCH(qint32, contentType);
        QFETCH(QString, content);
        QFETCH(int, row);
        Fixture f;
        f.keepFive();
        QCOMPARE(f.history.rowOfContent(contentType, content), row);

        // The same answers from the file, read by another history.
        Fixture loaded;
        // The folders must be switched before load, so that this history reads the file the first
        // one wrote.
        loaded.folders = f.folders;
        QCOMPARE(loaded.history.load(), QString());
        QCOMPARE(loaded.history.items().rowCount(), 5);
        QCOMPARE(loaded.history.rowOfContent(contentType, content), row);
    }

    void deletedRowsAreNotFoundAndLaterRowsMove()
    {
        Fixture f;
        f.keepFive();
        f.history.remove(0);
        // Removing row 0 moves the later rows up by one: the second "a" goes from 4 to 3 and the
        // HTML "b" from 3 to 2.
        QCOMPARE(f.history.rowOfContent(ContentCode::Text, QStringLiteral("a")), 3); // the second "a"
        QCOMPARE(f.history.rowOfContent(ContentCode::Html, QStringLiteral("b")), 2);
        // Both numbers refer to the table before the call. Removed one after the other from the
        // front, 2 would leave three rows and 3 would no longer exist. What remains is "b" and the
        // address, so the address is at row 1.
        f.history.removeRows({2, 3});
        QCOMPARE(f.history.rowOfContent(ContentCode::Text, QStringLiteral("a")), -1);
        QCOMPARE(f.history.rowOfContent(ContentCode::Html, QStringLiteral("b")), -1);
        QCOMPARE(f.history.rowOfContent(ContentCode::Url, QStringLiteral("http://a")), 1);
    }

    void anUpdatedRowIsFoundUnderItsNewContentOnly()
    {
        Fixture f;
        f.keepFive();
        // This is a copy; the table and the lookup change only through update.
        ItemRecord changed = f.history.items().row(1);
        changed.theContent = QStringLiteral("b2");
        f.history.update(1, changed);
        // The HTML row still holds "b", but its type differs, so the text lookup must find
        // nothing.
        QCOMPARE(f.history.rowOfContent(ContentCode::Text, QStringLiteral("b")), -1);
        QCOMPARE(f.history.rowOfContent(ContentCode::Text, QStringLiteral("b2")), 1);
    }

    void aLoadReplacesWhatWasFound()
    {
        Fixture f;
        f.history.keep(item(ContentCode::Text, QStringLiteral("saved")));
        Fixture other;
        other.history.keep(item(ContentCode::Text, QStringLiteral("only in memory")));
        // The item above was kept while this history still had its own folders, so it never
        // reached the file loaded next.
        other.folders = f.folders;
        other.history.load();
        QCOMPARE(other.history.rowOfContent(ContentCode::Text, QStringLiteral("only in memory")), -1);
        QCOMPARE(other.history.rowOfContent(ContentCode::Text, QStringLiteral("saved")), 0);
    }

    void everyEventIsOneWrite()
    {
        Fixture f;
        QSignalSpy saved(&f.history, &History::saved);
        f.keepFive();
        QCOMPARE(saved.size(), 5);
        saved.clear();
        // Three rows removed in one call are one event and so one write.
        f.history.removeRows({0, 1, 2});
        QCOMPARE(saved.size(), 1);
    }

    void aBatchWritesItsEventsOnceAtItsEnd()
    {
        Fixture f;
        QSignalSpy saved(&f.history, &History::saved);
        QSignalSpy used(&f.history, &History::itemUsed);
        {
            // The batch holds back the save until it is destroyed at the closing brace, so the
            // inner block is needed to see the state before and after. It must have a name, as an
            // unnamed temporary would end on the same line.
            const History::SaveBatch once(f.history);
            f.history.keep(item(ContentCode::Text, QStringLiteral("kept")));
            f.history.markUsed(true);
            QCOMPARE(saved.size(), 0);
        }
        QCOMPARE(saved.size(), 1);
        QCOMPARE(used.size(), 1);

        // The one write holds the row already marked used.
        ItemTable stored;
        // Read straight from the file, so the check is of what was stored and not of what the
        // history holds in memory.
        LoadItemTable(stored, f.folders.settings);
        QCOMPARE(stored.rowCount(), 1);
        QCOMPARE(stored.row(0).timesUsed, 1);
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
