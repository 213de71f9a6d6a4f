/*
 * Tests the notifier that sits between a source of file changes and the program's event handlers.
 * A fake port records what the notifier asks it to watch and lets a test emit changes itself,
 * while the handlers write each call down as a line of text. Properties and handlers are set
 * first, then Execute starts the watch, and after that changes are sent and the lines compared.
 * The notifier also thins out repeats of one change, so the order and timing of the sends matter
 * in several tests.
 */
#include "platform/fake/FakeFileChanges.h"
#include "versions/TSHChangeNotify.h"

#include <QDir>
#include <QTest>

namespace {

using Calls = QStringList;

// The notifier over a fake port, its events writing down what they get.
struct Notifier
{
    // port comes first because cn is constructed with it. The handlers capture this, so a Notifier
    // must stay where it was created.
    FakeFileChanges port;
    TSHChangeNotify cn{port};
    Calls calls;

    void assignAll()
    {
        // Sets the watch to the home folder, so a test that wants all disks must change this after
        // calling assignAll.
        cn.HardDriveOnly = false;
        const auto one = [this](const char *name) {
            return [this, name](TSHChangeNotify &, quint32 flags, const QString &path1) {
                // Flags are written in hexadecimal without a prefix, so an update reads "update
                // 2000 /h/a.txt".
                calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(flags, 0, 16).arg(path1);
            };
        };
        const auto two = [this](const char *name) {
            return [this, name](TSHChangeNotify &, quint32 flags, const QString &path1, const QString &path2) {
                calls << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(name)).arg(flags, 0, 16).arg(path1, path2);
            };
        };
        // MkDir gets no handler here, and eachCodeReachesItsEvent relies on that.
        cn.OnCreate = one("create");
        cn.OnUpdateItem = one("update");
        cn.OnDelete = one("delete");
        cn.OnRenameItem = two("rename");
        cn.OnRenameFolder = two("renamefolder");
    }
    void send(quint32 code, const QString &path1, const QString &path2 = {}) { emit port.changed(code, path1, path2); }
};

} // namespace

class TestShChangeNotify : public QObject
{
    Q_OBJECT
private slots:
    void noEventAssignedNeverRegisters()
    {
        Notifier n;
        // With no handler set there is nobody to tell, so the port is never asked to start.
        n.cn.Execute();
        QVERIFY(n.port.started.isEmpty());
        QCOMPARE(n.cn.notifyCount(), 0);
    }

    void rootsOfTheWatch_data()
    {
        QTest::addColumn<bool>("hardDriveOnly");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<bool>("recursive");
        QTest::newRow("home") << false << QStringList{} << QStringList{QDir::homePath() + u'/'} << true;
        QTest::newRow("every local disk") << true << QStringList{} << QStringList{"/", "/home/"} << true;
        // Chosen folders take the place of the home folder and are watched without their
        // subfolders, unlike the other two rows.
        QTest::newRow("chosen folders alone") << false << QStringList{"/home/u/docs/", "/srv/notes/"}
                                              << QStringList{"/home/u/docs/", "/srv/notes/"} << false;
    }
    void rootsOfTheWatch()
    {
        QFETCH(bool, hardDriveOnly);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, roots);
        QFETCH(bool, recursive);
        Notifier n;
        n.assignAll();
        n.port.drives = {"/", "/home/"};
        n.cn.HardDriveOnly = hardDriveOnly;
        n.cn.Folders = folders;
        n.cn.ExcludedFolders = {"/home/u/data/"};
        // The roots are worked out from the properties at this call, so all of them are set
        // beforehand.
        n.cn.Execute();
        QCOMPARE(n.port.started.size(), 1);
        QCOMPARE(n.port.started[0].roots, roots);
        QCOMPARE(n.port.started[0].recursive, recursive);
        QCOMPARE(n.port.started[0].excluded, QStringList{"/home/u/data/"});
        // The count is one for each root: two for the disks row and one for home.
        QCOMPARE(n.cn.notifyCount(), roots.size());
    }

    void aRefusedRegistrationRaisesAndLeavesNothingWatched()
    {
        Notifier n;
        n.assignAll();
        n.port.refuses = true;
        QVERIFY_THROWS_EXCEPTION(ChangeNotifyRefused, n.cn.Execute());
        QCOMPARE(n.cn.notifyCount(), 0);
        // The fake port can still emit after refusing, which shows that the notifier no longer
        // listens.
        n.send(FileChange::Create, "/home/u/a.txt");
        // Gives anything queued or delayed a chance to arrive before the list is checked for being
        // empty.
        QCoreApplication::processEvents();
        QCOMPARE(n.calls, Calls{});
    }

    void eachCodeReachesItsEvent()
    {
        Notifier n;
        n.assignAll();
        n.cn.Execute();
        n.send(FileChange::Create, "/h/a.txt");
        // The path is the same as in the line before but the code differs, so this is no repeat
        // and passes at once.
        n.send(FileChange::UpdateItem, "/h/a.txt");
        n.send(FileChange::RenameItem, "/h/a.txt", "/h/b.txt");
        n.send(FileChange::RenameFolder, "/h/d", "/h/e");
        n.send(FileChange::Delete, "/h/b.txt");
        // Two codes at once, and an event nobody assigned, call nothing.
        n.send(FileChange::Create | FileChange::UpdateItem, "/h/c.txt");
        n.send(FileChange::MkDir, "/h/f");
        QCOMPARE(n.calls, (Calls{"create 2 /h/a.txt", "update 2000 /h/a.txt", "rename 1 /h/a.txt /h/b.txt",
                                 "renamefolder 20000 /h/d /h/e", "delete 4 /h/b.txt"}));
    }

    void repeatsArePassedOnOnceMoreWhenTheyStop()
    {
        Notifier n;
        n.assignAll();
        n.cn.Execute();
        for (int i = 0; i < 100; ++i)
            n.send(FileChange::UpdateItem, "/h/a.txt");
        // The first update passes at once and the other 99 are held. No events are processed in
        // the loop, so a delayed call cannot have arrived yet.
        QCOMPARE(n.calls, Calls{"update 2000 /h/a.txt"});
        // The last save is never lost: it follows once the repeats stop.
        QTRY_COMPARE(n.calls, (Calls{"update 2000 /h/a.txt", "update 2000 /h/a.txt"}));
        // The extra wait shows that no third call follows, and it leaves enough quiet time for the
        // next send to count as new.
        QTest::qWait(150);
        QCOMPARE(n.calls.size(), 2);
        // A save long after the last is passed on at once.
        n.send(FileChange::UpdateItem, "/h/a.txt");
        QCOMPARE(n.calls.size(), 3);
    }

    void aHeldRepeatGoesBeforeTheNextNotification()
    {
        Notifier n;
        n.assignAll();
        n.cn.Execute();
        n.send(FileChange::UpdateItem, "/h/a.txt");
        n.send(FileChange::UpdateItem, "/h/a.txt");
        // The second a.txt is still held when b.txt arrives. It has to be passed on first, or the
        // handlers would see the changes out of order.
        n.send(FileChange::UpdateItem, "/h/b.txt");
        // Another path between two saves lets the second through; names differing in case are
        // two files.
        n.send(FileChange::UpdateItem, "/h/a.txt");
        n.send(FileChange::UpdateItem, "/h/A.txt");
        // All five sends get through in the order sent, without the event loop running.
        QCOMPARE(n.calls, (Calls{"update 2000 /h/a.txt", "update 2000 /h/a.txt", "update 2000 /h/b.txt",
                                 "update 2000 /h/a.txt", "update 2000 /h/A.txt"}));
    }

    void theTextCaseAppliesToBothPaths_data()
    {
        // The enum travels as an int, which Qt Test can store without registration, and is cast
        // back in the test.
        QTest::addColumn<int>("textCase");
        QTest::addColumn<QString>("call");
        QTest::newRow("as is") << int(tcAsIs) << "rename 1 /h/Old.txt /h/New.TXT";
        // The conversion covers the whole path, folders included, so /h becomes /H.
        QTest::newRow("upper") << int(tcUppercase) << "rename 1 /H/OLD.TXT /H/NEW.TXT";
        QTest::newRow("lower") << int(tcLowercase) << "rename 1 /h/old.txt /h/new.txt";
    }
    void theTextCaseAppliesToBothPaths()
    {
        QFETCH(int, textCase);
        QFETCH(QString, call);
        Notifier n;
        n.assignAll();
        n.cn.TextCase = TTextCase(textCase);
        n.cn.Execute();
        n.send(FileChange::RenameItem, "/h/Old.txt", "/h/New.TXT");
        QCOMPARE(n.calls, Calls{call});
    }

    void stopTwiceIsHarmlessAndEndsTheEvents()
    {
        Notifier n;
        n.assignAll();
        n.cn.Execute();
        n.cn.Stop();
        n.cn.Stop();
        // The second Stop finds nothing running and does not reach the port.
        QCOMPARE(n.port.stops, 1);
        n.send(FileChange::Create, "/h/a.txt");
        QCOMPARE(n.calls, Calls{});
    }

    void theSessionEndsUnlessTheQueryRefuses()
    {
        Notifier n;
        n.assignAll();
        n.cn.Execute();
        // With no query handler set the answer is yes, and agreeing also ends the watch.
        QVERIFY(n.cn.QueryEndSession());
        QCOMPARE(n.cn.notifyCount(), 0);
        // The watch can be started again after it has ended, which the second half of the test
        // needs.
        n.cn.Execute();
        n.cn.OnEndSessionQuery = [](TSHChangeNotify &, bool &canEnd) { canEnd = false; };
        QVERIFY(!n.cn.QueryEndSession());
        // A refusal leaves the watch running, so the one root for home is still counted.
        QCOMPARE(n.cn.notifyCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestShChangeNotify)
#include "tst_sh_change_notify.moc"
