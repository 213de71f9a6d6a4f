/*
 * Runs InotifyFileChangePort against real folders and compares the changes it reports with those a
 * shell script made. A Watch owns the scratch home, the port and the list of changes; its helpers
 * build a tree, start the port, wait for its settled signal, run the script and wait until no more
 * changes come. That order matters, because whatever happens before the port has settled may be
 * missed or reported differently. The watch limit is tested in a separate process, and the mount
 * table rows check the parsing and judging of single lines without any mount.
 */
#include "platform/linux/InotifyFileChangePort.h"
#include "platform/linux/MountTable.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Begins with a slash because it is appended to the folder of the test program, where the helper
// is expected.
const QString kHelper = QStringLiteral("/watch-probe");

// A watch of a temporary home over real inotify; each change written down as "code path1
// path2", with the paths relative to the temporary folder.
struct Watch
{
    QTemporaryDir tmp;
    InotifyFileChangePort port;
    QStringList changes;
    // Set by the port's signal, which start() waits for.
    bool settled = false;
    // The context of both connections. It is declared last and so destroyed first, which cuts the
    // connections before the list they write to is gone.
    QObject receiver;

    Watch()
    {
        QDir().mkpath(home());
        QDir().mkpath(tmp.path() + QStringLiteral("/outside"));
        // Connected before start() can be called, so that no early signal is lost. With a context
        // object the lambda runs in this thread even if the signal is emitted in another, so
        // changes needs no lock.
        QObject::connect(
            &port, &FileChangePort::changed, &receiver,
            [this](quint32 code, const QString &path1, const QString &path2) {
                // The code is written in hex without a prefix, so "10" is sixteen. A change with
                // one path leaves a blank at the end, which trimmed() removes: "4 home/a.txt".
                changes << QStringLiteral("%1 %2 %3").arg(code, 0, 16).arg(relative(path1), relative(path2)).trimmed();
            });
        QObject::connect(&port, &FileChangePort::settled, &receiver, [this] { settled = true; });
    }
    // Names that are not UTF-8 are beyond QTemporaryDir.
    ~Watch() { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), tmp.path()}); }
    QString home() const { return tmp.path() + QStringLiteral("/home"); }
    // The extra 1 drops the slash after the temporary folder. An empty second path is passed
    // through as it is.
    QString relative(const QString &path) const { return path.isEmpty() ? path : path.mid(tmp.path().size() + 1); }
    bool start(bool recursive = true, const QStringList &excluded = {})
    {
        // Roots and excluded folders are both given as absolute paths with a slash at the end:
        // "data" becomes ".../home/data/".
        WatchedFolders folders{{home() + u'/'}, recursive, {}};
        for (const QString &folder : excluded)
            folders.excluded << home() + u'/' + folder + u'/';
        // A refused start returns at once. Otherwise the wait runs the event loop, without which
        // the settled signal could not be delivered, for five seconds at most.
        return port.start(folders) && QTest::qWaitFor([this] { return settled; }, 5000);
    }
    // The tree as `before` leaves it watched, then the changes `script` makes; false when the
    // watch could not be set up.
    bool watchWhile(const QString &before, const QString &script)
    {
        // Runs before the port starts, so that building the tree is not itself reported.
        if (!before.isEmpty())
            run(before);
        if (!start())
            return false;
        run(script);
        settle();
        return true;
    }
    // Starts a new shell in home() each time, so a cd in one script does not carry over to the
    // next. It returns void because QVERIFY and QCOMPARE leave the function with a bare return.
    void run(const QString &script) const
    {
        QProcess sh;
        sh.setWorkingDirectory(home());
        // With -e the script stops at its first failing command, and the exit code checked below
        // shows it.
        sh.start(QStringLiteral("sh"), {QStringLiteral("-ec"), script});
        QVERIFY(sh.waitForFinished(10000));
        QCOMPARE(sh.exitCode(), 0);
    }
    // Waits until no change has come for a while.
    void settle()
    {
        // No list has a size of -1, so there is at least one wait. If three changes come during
        // the first 150 ms, seen goes from 0 to 3 and a second wait follows; the loop ends once a
        // whole wait brings nothing new.
        qsizetype seen = -1;
        while (seen != changes.size()) {
            seen = changes.size();
            QTest::qWait(150);
        }
    }
};

} // namespace

class TestInotifyFileChanges : public QObject
{
    Q_OBJECT
private slots:
    // The rows show the codes in use: 2 for a file that appears and 2000 for its content written,
    // 1 for a file renamed, 4 for one gone, 8 and 10 for a folder that appears and goes, 20000 for
    // a folder renamed. The lists are compared whole, so an extra or repeated change fails as
    // well.
    void changesAsTheyHappen_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("a new file") << ""
                                    << "printf x > a.txt" << QStringList{"2 home/a.txt", "2000 home/a.txt"};
        QTest::newRow("a rename") << "printf x > a.txt"
                                  << "mv a.txt b.txt" << QStringList{"1 home/a.txt home/b.txt"};
        QTest::newRow("a delete") << "printf x > a.txt"
                                  << "rm a.txt" << QStringList{"4 home/a.txt"};
        // GTK's save: a temporary file renamed over the original.
        QTest::newRow("save by rename") << "printf old > notes.txt"
                                        << "printf new > .goutputstream-QX12; mv .goutputstream-QX12 notes.txt"
                                        << QStringList{"2 home/.goutputstream-QX12", "2000 home/.goutputstream-QX12",
                                                       "1 home/.goutputstream-QX12 home/notes.txt"};
        // vim's save: the original kept aside as a backup, written anew, the backup removed.
        QTest::newRow("save through a backup") << "printf old > notes.txt"
                                               << "mv notes.txt notes.txt~; printf new > notes.txt; rm notes.txt~"
                                               << QStringList{"1 home/notes.txt home/notes.txt~", "2 home/notes.txt",
                                                              "2000 home/notes.txt", "4 home/notes.txt~"};
        // The pause gives the port time to watch d before the file comes. Without it the walk
        // through the new folder could find the file too, and the list would depend on the race.
        QTest::newRow("a new folder is watched") << ""
                                                 << "mkdir d; sleep 0.3; printf x > d/a.txt"
                                                 << QStringList{"8 home/d", "2 home/d/a.txt", "2000 home/d/a.txt"};
        // An inotify watch belongs to the folder itself and not to its path, so it goes on after
        // the rename. The port has to change the path it keeps for d and also for e below it, or
        // the file would be reported under home/d. No pause is needed, as both folders are watched
        // already.
        QTest::newRow("a renamed folder is followed")
            << "mkdir -p d/e"
            << "mv d f; printf x > f/e/a.txt"
            << QStringList{"20000 home/d home/f", "2 home/f/e/a.txt", "2000 home/f/e/a.txt"};
        // The kernel's watch would move along with the folder, so the port must drop it; otherwise
        // the file written outside would be reported.
        QTest::newRow("a folder moved out is no longer watched")
            << "mkdir d"
            << "mv d ../outside/d; printf x > ../outside/d/a.txt" << QStringList{"10 home/d"};
        QTest::newRow("a folder moved in is watched") << "mkdir ../outside/d"
                                                      << "mv ../outside/d d; sleep 0.3; printf x > d/a.txt"
                                                      << QStringList{"8 home/d", "2 home/d/a.txt", "2000 home/d/a.txt"};
        // A move with one end outside is no rename here. Coming in counts as a new file, without a
        // 2000 since nothing was written, and going out counts as a delete.
        QTest::newRow("a file moved in and out")
            << "printf x > ../outside/a.txt"
            << "mv ../outside/a.txt a.txt; mv a.txt ../outside/b.txt" << QStringList{"2 home/a.txt", "4 home/a.txt"};
        // Contents are reported before the folder that held them. Each folder is told once,
        // although inotify can report its removal through both its own watch and its parent's.
        QTest::newRow("a removed tree") << "mkdir -p d/e; printf x > d/e/a.txt"
                                        << "rm -r d" << QStringList{"4 home/d/e/a.txt", "10 home/d/e", "10 home/d"};
        // A name that is not UTF-8 cannot be named to the program; its neighbours still are.
        QTest::newRow("a name that is not UTF-8") << ""
                                                  << "printf x > \"$(printf 'caf\\351.txt')\"; printf y > ok.txt"
                                                  << QStringList{"2 home/ok.txt", "2000 home/ok.txt"};
        // d/up leads back to home and loop leads to d, so a walk that followed links could go
        // round without end or report the file under a second path.
        QTest::newRow("a link loop") << "mkdir d; ln -s .. d/up; ln -s d loop"
                                     << "printf x > d/a.txt" << QStringList{"2 home/d/a.txt", "2000 home/d/a.txt"};
    }
    void changesAsTheyHappen()
    {
        QFETCH(QString, before);
        QFETCH(QString, script);
        QFETCH(QStringList, changes);
        Watch w;
        QVERIFY(w.watchWhile(before, script));
        QCOMPARE(w.changes, changes);
    }

    // Written before the folder's watch was in place: the walk finds the file, once or twice
    // depending on the race, but never a file that was there before the folder came.
    void filesWrittenIntoAFolderBeforeItsWatchCount_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("script");
        // No pause here, on purpose: the file is meant to arrive while the port is still catching
        // up with the new folders.
        QTest::newRow("a new folder") << ""
                                      << "mkdir -p d/e; printf x > d/e/a.txt";
        // Many sibling folders keep the walk busy, so that the file usually comes first.
        QTest::newRow("a folder moved in")
            << "mkdir -p ../outside/d/e; cd ../outside/d; mkdir $(seq -f s%g 3000); printf x > e/old.txt"
            << "mv ../outside/d d; printf x > d/e/a.txt";
    }
    void filesWrittenIntoAFolderBeforeItsWatchCount()
    {
        QFETCH(QString, before);
        QFETCH(QString, script);
        Watch w;
        QVERIFY(w.watchWhile(before, script));
        // Looks for one entry instead of comparing the list, as the number of reports is not
        // fixed.
        QVERIFY2(w.changes.contains(QStringLiteral("2 home/d/e/a.txt")), qPrintable(w.changes.join(u',')));
        // The folder must be told before anything inside it.
        QCOMPARE(w.changes.first(), QStringLiteral("8 home/d"));
        // Joined into one string so that old.txt is found under whatever code and path it might be
        // reported.
        QVERIFY2(!w.changes.join(u',').contains(QStringLiteral("old.txt")), qPrintable(w.changes.join(u',')));
    }

    void excludedTreesAndSubFoldersOfALoneFolderAreNotWatched_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("changes");
        // data/kept is not named in the exclusion but lies below data, so it must be silent too.
        QTest::newRow("tree, data excluded")
            << true << QStringList{"2 home/a.txt", "2000 home/a.txt", "2 home/sub/a.txt", "2000 home/sub/a.txt"};
        QTest::newRow("the folder alone") << false << QStringList{"2 home/a.txt", "2000 home/a.txt"};
    }
    void excludedTreesAndSubFoldersOfALoneFolderAreNotWatched()
    {
        QFETCH(bool, recursive);
        QFETCH(QStringList, changes);
        Watch w;
        // Made before the start, so that the new folders do not count as changes.
        w.run(QStringLiteral("mkdir -p sub data/kept"));
        QVERIFY(w.start(recursive, {QStringLiteral("data")}));
        w.run(QStringLiteral(
            "printf x > a.txt; printf x > sub/a.txt; printf x > data/a.txt; printf x > data/kept/a.txt"));
        w.settle();
        QCOMPARE(w.changes, changes);
    }

    void aWatchedRootRemovedIsReportedOnce()
    {
        Watch w;
        QVERIFY(w.start());
        // The shell starts inside home and has to step out first, so that it can name the folder
        // to rm. The parent is not watched, so the news can come only from the watch on home
        // itself.
        w.run(QStringLiteral("cd ..; rm -r home"));
        w.settle();
        QCOMPARE(w.changes, QStringList{"10 home"});
    }

    void aRootThatCannotBeWatchedIsRefused()
    {
        Watch w;
        // Asks the port directly: Watch::start() would also return false when settled did not come
        // in time, which would hide whether the port refused.
        QVERIFY(!w.port.start({{w.tmp.path() + QStringLiteral("/missing/")}, true, {}}));
    }

    // The kernel's limit, lowered in a user namespace of the test's own: the folders past it are
    // counted and told once, the others still watched.
    void theWatchLimitIsToldAndTheRestWatched()
    {
        QTemporaryDir tmp;
        // With home itself this makes 31 folders to watch.
        for (int i = 0; i < 30; ++i)
            QDir().mkpath(tmp.path() + QStringLiteral("/home/d%1").arg(i));
        QProcess probe;
        // The separate process is needed because the limit holds for a user namespace. unshare -U
        // -r makes the caller root inside a new one, which lets it write the limit there without
        // touching the rest of the system.
        probe.start(QStringLiteral("unshare"),
                    {"-U", "-r", "sh", "-c",
                     QStringLiteral("echo 20 > /proc/sys/user/max_inotify_watches && exec %1 %2/home")
                         .arg(QCoreApplication::applicationDirPath() + kHelper, tmp.path())});
        QVERIFY(probe.waitForFinished(20000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        // When the limit cannot be written, && keeps the helper from starting, so there is an
        // error code and no output. A helper that printed something and then failed still goes on
        // to the comparison.
        if (probe.exitCode() != 0 && out.isEmpty())
            QSKIP("no user namespace to lower the watch limit in");
        // Of the 31 folders 20 get a watch and 11 do not. home is among those watched, as the
        // change to a.txt shows.
        QCOMPARE(out.split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{"settled 20", "limit 11 fs.inotify.max_user_watches", "changed 2000 a.txt"}));
    }

    void localDisks_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<QByteArray>("mountPoint");
        QTest::addColumn<bool>("local");
        // The one row with an optional field, shared:1, before the lone dash. The file system type
        // has to be found by that dash and not by counting fields.
        QTest::newRow("ext4 root") << QByteArray("22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw") << false
                                   << QByteArray("/") << true;
        // The kernel writes a blank in a mount point as the octal escape \040, since blanks
        // separate the fields; the parser must turn it back.
        QTest::newRow("blank in the name") << QByteArray("40 22 8:3 / /mnt/my\\040disk rw - xfs /dev/sda3 rw") << false
                                           << QByteArray("/mnt/my disk") << true;
        QTest::newRow("container root") << QByteArray("1 0 0:30 / / rw - overlay overlay rw") << false
                                        << QByteArray("/") << true;
        QTest::newRow("proc") << QByteArray("23 22 0:5 / /proc rw - proc proc rw") << false << QByteArray("/proc")
                              << false;
        QTest::newRow("sys") << QByteArray("24 22 0:6 / /sys rw - sysfs sysfs rw") << false << QByteArray("/sys")
                             << false;
        QTest::newRow("tmpfs") << QByteArray("25 22 0:7 / /tmp rw - tmpfs tmpfs rw") << false << QByteArray("/tmp")
                               << false;
        QTest::newRow("network") << QByteArray("26 22 0:8 / /home/u/nas rw - nfs4 srv:/x rw") << false
                                 << QByteArray("/home/u/nas") << false;
        QTest::newRow("ssh") << QByteArray("27 22 0:9 / /home/u/ssh rw - fuse.sshfs u@h: rw") << false
                             << QByteArray("/home/u/ssh") << false;
        // vfat on a disk would do by itself; here the removable flag, passed in by the caller,
        // rules it out.
        QTest::newRow("removable disk") << QByteArray("28 22 8:17 / /mnt/stick rw - vfat /dev/sdb1 rw") << true
                                        << QByteArray("/mnt/stick") << false;
        // The flag is false and ext4 is accepted elsewhere, so the place under /media alone
        // decides.
        QTest::newRow("mounted as removable media") << QByteArray("29 22 8:33 / /media/u/BACKUP rw - ext4 /dev/sdc1 rw")
                                                    << false << QByteArray("/media/u/BACKUP") << false;
    }
    void localDisks()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, removable);
        QFETCH(QByteArray, mountPoint);
        QFETCH(bool, local);
        const QList<MountEntry> entries = ParseMountInfo(line + "\n");
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].mountPoint, mountPoint);
        QCOMPARE(IsLocalDiskMount(entries[0], removable), local);
    }
};

QTEST_GUILESS_MAIN(TestInotifyFileChanges)
#include "tst_inotify_file_changes.moc"
