#include "core/QuickLists.h"
#include "support/FolderHistory.h"

#include <QTest>

namespace {

const QDateTime kBase(QDate(2026, 1, 1), QTime(8, 0));

// Runs one step of a script over the history: "k<minute>:<times>" keeps an item last used that
// many minutes after the base ("kx:<times>": with no valid date), "u<row>" uses a row now,
// "t<row>=<times>" sets a use count, "f<row>" flips the favorite mark, "d<row>" deletes a row,
// "D<row>,<row>" deletes several at once, "L" loads the table again from its file.
void runStep(History &history, const QString &step)
{
    const QChar op = step.at(0);
    const QString arg = step.mid(1);
    if (op == u'k') {
        ItemRecord r;
        r.theContent = r.caption = step;
        const QString minute = arg.section(u':', 0, 0);
        r.lastUsed = minute == u"x" ? QDateTime() : kBase.addSecs(60 * minute.toInt());
        r.timesUsed = arg.section(u':', 1).toInt();
        history.keep(r);
    } else if (op == u'u') {
        history.setCurrentRow(arg.toInt());
        history.markUsed(false);
    } else if (op == u't' || op == u'f') {
        const int row = arg.section(u'=', 0, 0).toInt();
        ItemRecord r = history.items().row(row);
        if (op == u't')
            r.timesUsed = arg.section(u'=', 1).toInt();
        else
            r.favorite = !r.favorite;
        history.update(row, r);
    } else if (op == u'd') {
        history.remove(arg.toInt());
    } else if (op == u'D') {
        std::vector<int> rows;
        for (const QString &n : arg.split(u','))
            rows.push_back(n.toInt());
        history.removeRows(rows);
    } else if (op == u'L') {
        history.load();
    }
}

QList<qint32> idsInOrder(const ItemTable &table, const QString &index, int count)
{
    QList<qint32> ids;
    for (int row : table.indexOrder(index)) {
        if (ids.size() == count)
            break;
        ids << table.row(row).id;
    }
    return ids;
}

QList<qint32> favoritesInTableOrder(const ItemTable &table)
{
    QList<qint32> ids;
    for (const ItemRecord &r : table.rows()) {
        if (r.favorite)
            ids << r.id;
    }
    return ids;
}

} // namespace

// The kept lists must always read as the table's own indexes and favorite filter would give them.
class TestQuickLists : public QObject
{
    Q_OBJECT
private slots:
    void followTheTableThroughEveryChange_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("equal dates and counts keep table order") << "k10:1 k10:1 k10:1 k10:1";
        QTest::newRow("a use moves an item to the front of both") << "k1:0 k2:0 k3:0 u0 u2 u0";
        QTest::newRow("a changed count moves an item") << "k1:5 k2:1 k3:3 t1=9 t0=0";
        QTest::newRow("favorites in table order, not marking order") << "k1:0 k2:0 k3:0 f2 f0 f2 f1 f2";
        QTest::newRow("a deleted row leaves every list") << "k1:1 k2:2 k3:3 f1 f2 d1 d0";
        QTest::newRow("several rows deleted at once") << "k1:1 k2:2 k3:3 k4:4 f0 f3 D0,2";
        QTest::newRow("rows kept after deletions go last in table order") << "k5:1 k5:1 d0 k5:1 f1 f0 k5:1 f2";
        QTest::newRow("the table loaded again") << "k3:1 k1:7 k2:2 f1 u0 L t2=8";
        QTest::newRow("no valid date sorts below every date") << "kx:1 k1:1 kx:2 u1";
        QTest::newRow("dates before 1970") << "k-1000000:0 k-2000000:0 k0:0";
    }
    void followTheTableThroughEveryChange()
    {
        QFETCH(QString, script);
        FolderHistory f;
        f.history.addIndex(QStringLiteral("lastused"), ItemField::LastUsed, true);
        f.history.addIndex(QStringLiteral("mostused"), ItemField::TimesUsed, true);
        QuickLists lists(f.history);
        for (const QString &step : script.split(u' ')) {
            runStep(f.history, step);
            const ItemTable &table = f.history.items();
            for (int count : {1, 2, 100}) {
                QCOMPARE(lists.lastUsed(count), idsInOrder(table, QStringLiteral("lastused"), count));
                QCOMPARE(lists.mostUsed(count), idsInOrder(table, QStringLiteral("mostused"), count));
            }
            QCOMPARE(lists.favorites(), favoritesInTableOrder(table));
        }
    }

    // Lists made over a history that already holds items.
    void startFromTheTableAsItIs()
    {
        FolderHistory f;
        f.history.addIndex(QStringLiteral("lastused"), ItemField::LastUsed, true);
        for (const char *step : {"k1:0", "k3:0", "k2:0", "f0"})
            runStep(f.history, QString::fromLatin1(step));
        QuickLists lists(f.history);
        QCOMPARE(lists.lastUsed(10), idsInOrder(f.history.items(), QStringLiteral("lastused"), 10));
        QCOMPARE(lists.favorites(), QList<qint32>{f.history.items().row(0).id});
    }
};

QTEST_GUILESS_MAIN(TestQuickLists)
#include "tst_quick_lists.moc"
