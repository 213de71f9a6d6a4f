/*
 * Tests how PendingSaves turns a stream of file events into copies, using invented times so that
 * no test has to wait. Saves go in through saved, paths ready to be copied come out of takeDue,
 * and kept reports that a copy has been dealt with. Until kept is called for a path, further saves
 * of it are held back and later give one more copy. The first test replays short scripts, the
 * second a dense run of saves.
 */
#include "versions/PendingSaves.h"

#include <QTest>

namespace {

// The scripts mix these constants with fixed times such as 10, 30 and 100. Their steps stay in
// time order as long as settle lies between 10 and 30.
constexpr qint64 settle = PendingSaves::kSettleMs;
constexpr qint64 created = PendingSaves::kCreatedMs;

// One step of a run: at a time, a save ("c" created, "s" closed or renamed into place) of a
// path, the window done keeping a path ("k"), or a look at what is due to be copied ("?").
struct Step
{
    // Times are milliseconds from an arbitrary start and must not go backwards within a script. A
    // "?" step leaves path empty.
    qint64 at;
    char what;
    QString path;
};

} // namespace

// Needed to use the list as a test data column. It has to stand outside the namespace and after
// Step is complete.
Q_DECLARE_METATYPE(QList<Step>)

class TestPendingSaves : public QObject
{
    Q_OBJECT
private slots:
    void oneCopyForEachSaveThatIsOver_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("copies");
        QTest::newRow("a save is copied once it settles")
            << QList<Step>{{0, 's', "a"}, {settle - 1, '?', {}}, {settle, '?', {}}} << QStringList{"a"};
        QTest::newRow("created, written and closed: one copy")
            << QList<Step>{{0, 'c', "a"}, {5, 's', "a"}, {5 + settle, '?', {}}, {created, '?', {}}} << QStringList{"a"};
        QTest::newRow("created and never closed: copied after a while")
            << QList<Step>{{0, 'c', "a"}, {created - 1, '?', {}}, {created, '?', {}}} << QStringList{"a"};
        QTest::newRow("saves while it settles are one")
            << QList<Step>{{0, 's', "a"}, {5, 's', "a"}, {10, 's', "a"}, {settle, '?', {}}, {100, '?', {}}}
            << QStringList{"a"};
        // The first copy is taken at settle. The saves at 30 and 31 arrive before kept at 100, so
        // together they add one copy, found at the look at 100 + settle.
        QTest::newRow("saves while its copy is kept: one more copy after")
            << QList<Step>{{0, 's', "a"},  {settle, '?', {}}, {30, 's', "a"},          {31, 's', "a"},
                           {100, '?', {}}, {100, 'k', "a"},   {100 + settle, '?', {}}, {500, '?', {}}}
            << QStringList{"a", "a"};
        QTest::newRow("kept with no save since: nothing more")
            << QList<Step>{{0, 's', "a"}, {settle, '?', {}}, {50, 'k', "a"}, {500, '?', {}}} << QStringList{"a"};
        // b is created first, at 0, but closes at 2, after a has closed at 1, so a comes out
        // first.
        QTest::newRow("two files, in the order they settle")
            << QList<Step>{{0, 'c', "b"}, {1, 's', "a"}, {2, 's', "b"}, {100, '?', {}}} << QStringList{"a", "b"};
    }
    void oneCopyForEachSaveThatIsOver()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QStringList, copies);
        PendingSaves pending;
        QStringList made;
        for (const Step &step : steps) {
            switch (step.what) {
            case 'c': pending.saved(step.path, false, step.at); break;
            case 's': pending.saved(step.path, true, step.at); break;
            case 'k': pending.kept(step.path, step.at); break;
            // The results of all looks go into one list, so copies states how many copies are made
            // and in what order.
            case '?': made += pending.takeDue(step.at); break;
            }
        }
        QCOMPARE(made, copies);
    }

    void aStormOfSavesMakesFewCopiesAndTheLastSaveIsCopied()
    {
        PendingSaves pending;
        int copies = 0;
        qint64 keptAt = -1;
        // A thousand saves in one second; the window takes 10 ms to keep each copy.
        for (qint64 now = 0; now < 1000 || pending.nextDue(); ++now) {
            if (now < 1000)
                pending.saved(QStringLiteral("a"), true, now);
            if (now == keptAt)
                pending.kept(QStringLiteral("a"), now);
            // kept is handled before this look, so a path released at this tick can come due again
            // from here on.
            if (!pending.takeDue(now).isEmpty()) {
                ++copies;
                keptAt = now + 10;
            }
            // Stops the test if a path stays due forever, as the loop otherwise runs until nextDue
            // is empty.
            QVERIFY(now < 5000);
        }
        QVERIFY(copies > 1);
        // A round takes at least settle plus the 10 ms of keeping. A settle of 20, for instance,
        // would allow 1000 / 30 + 2 = 35 copies.
        QVERIFY(copies <= 1000 / (settle + 10) + 2);
        QVERIFY(keptAt > 1000); // the last copy was taken after the last save
    }
};

QTEST_GUILESS_MAIN(TestPendingSaves)
#include "tst_pending_saves.moc"
