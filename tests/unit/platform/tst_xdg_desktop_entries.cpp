/*
 * Checks the desktop entry files by which the program starts at login and from the desktop.
 * DesktopEntryFile turns a program path into an Exec value and back; XdgAutostart and
 * DesktopLauncher write entries, and the tests read them again through the same classes or as raw
 * bytes. The folders come from HOME, XDG_CONFIG_HOME and PATH, which are shared by the whole
 * process, so a ScratchHome must be in place before those folders are asked for.
 */
#include "platform/linux/DesktopEntryFile.h"
#include "platform/linux/DesktopLauncher.h"
#include "platform/linux/XdgAutostart.h"
#include "support/TempFolder.h"

#include <QTest>

namespace {

// Points HOME and XDG_CONFIG_HOME at a scratch folder for the life of one test.
struct ScratchHome
{
    TempFolder tmp;
    // These initializers run before the constructor's body, so they catch the values from before
    // any change.
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The constructor leaves PATH alone, but a test may replace it, and the destructor then puts
    // it back.
    QByteArray oldPath = qgetenv("PATH");

    // A null config removes the variable, while an empty one would set it to nothing; that is why
    // the tests pass QByteArray{}.
    explicit ScratchHome(const QByteArray &config)
    {
        qputenv("HOME", tmp.path(QStringLiteral("home")).toLocal8Bit());
        tmp.folder(QStringLiteral("home"));
        if (config.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config);
    }
    ~ScratchHome()
    {
        qputenv("HOME", oldHome);
        qputenv("PATH", oldPath);
        // qgetenv() gives a null array for a variable that was not set, so it is removed again
        // here and not left behind empty.
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString home() const { return tmp.path(QStringLiteral("home")); }
};

// A file that cannot be opened reads as empty, so a missing entry shows up as a failed comparison
// in the caller.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class TestXdgDesktopEntries : public QObject
{
    Q_OBJECT
private slots:
    void execValueNamesTheProgramBack_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("execValue");
        QTest::newRow("plain") << "/opt/stowit/StowIt"
                               << "/opt/stowit/StowIt";
        QTest::newRow("blank") << "/home/me/My Apps/StowIt"
                               << "\"/home/me/My Apps/StowIt\"";
        // Two layers of escaping meet here. Quoting puts a backslash before the quote and the
        // dollar sign, and the rules for strings in the file then double that backslash, so the
        // file holds two before each.
        QTest::newRow("quote and dollar") << "/a\"b$c/StowIt"
                                          << "\"/a\\\\\"b\\\\$c/StowIt\"";
        // By the same two layers one backslash becomes two and then four.
        QTest::newRow("backslash") << "/a\\b/StowIt"
                                   << "\"/a\\\\\\\\b/StowIt\"";
        // A single % would begin a field code such as %f in an Exec value, so it is doubled.
        QTest::newRow("percent") << "/100%/StowIt"
                                 << "\"/100%%/StowIt\"";
        QTest::newRow("backtick and equals") << "/x`y=z/StowIt"
                                             << "\"/x\\\\`y=z/StowIt\"";
        QTest::newRow("not ASCII") << "/home/jörg/Ünïcode/StowIt"
                                   << "/home/jörg/Ünïcode/StowIt";
    }
    void execValueNamesTheProgramBack()
    {
        QFETCH(QString, program);
        QFETCH(QString, execValue);
        QCOMPARE(DesktopEntryFile::execValue(program), execValue);
        // The way back must undo each step, or isSet() could not recognise an entry that add()
        // wrote.
        QCOMPARE(DesktopEntryFile::programOf(execValue), program);
    }

    void autostartEntryFollowsXdgConfigHome_data()
    {
        QTest::addColumn<bool>("setConfigHome");
        QTest::addColumn<QString>("configRelativeToScratch");
        QTest::newRow("XDG_CONFIG_HOME set") << true << "config";
        QTest::newRow("unset: ~/.config") << false << "home/.config";
    }
    void autostartEntryFollowsXdgConfigHome()
    {
        QFETCH(bool, setConfigHome);
        QFETCH(QString, configRelativeToScratch);
        ScratchHome scratch(QByteArray{});
        if (setConfigHome)
            qputenv("XDG_CONFIG_HOME", scratch.tmp.path(QStringLiteral("config")).toLocal8Bit());
        const QString program = QStringLiteral("/opt/My Apps/StowIt");
        XdgAutostart autostart;
        const QString expectedPath =
            scratch.tmp.path(configRelativeToScratch) + QStringLiteral("/autostart/StowIt.desktop");
        QCOMPARE(autostart.entryPath(), expectedPath);

        // Nothing has been written yet, so a missing file must count as not set.
        QVERIFY(!autostart.isSet(program));
        QString error;
        // The test makes no autostart folder; that is left to add().
        QVERIFY(autostart.add(program, &error));
        QVERIFY(QFileInfo::exists(expectedPath));
        QVERIFY(autostart.isSet(program));
        QVERIFY(contentOf(expectedPath).startsWith("[Desktop Entry]\n"));

        QVERIFY(autostart.remove(&error));
        QVERIFY(!QFileInfo::exists(expectedPath));
        QVERIFY(!autostart.isSet(program));
        // A second remove() finds no entry and says so by returning false.
        QVERIFY(!autostart.remove(&error));
    }

    // Only an entry that starts exactly this program counts as set: another path, or the same
    // path in other letter case, shows the box unchecked.
    void anEntryForAnotherProgramIsNotSet_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("letter case") << "/opt/stowit/stowit";
        QTest::newRow("other folder") << "/usr/bin/StowIt";
        // Guards against comparing just the beginning of the path.
        QTest::newRow("prefix") << "/opt/stowit/StowIt-old";
    }
    void anEntryForAnotherProgramIsNotSet()
    {
        QFETCH(QString, stored);
        ScratchHome scratch(QByteArray{});
        XdgAutostart autostart;
        QVERIFY(autostart.add(stored, nullptr));
        QVERIFY(!autostart.isSet(QStringLiteral("/opt/stowit/StowIt")));
        // Proves that the entry was really written, so the check above did not pass merely for
        // want of a file.
        QVERIFY(autostart.isSet(stored));
    }

    void anUnwritableConfigFolderIsAnError()
    {
        ScratchHome scratch(QByteArray{});
        // A plain file where the folder should be makes the write fail even for root, whom folder
        // permissions would not stop.
        const QString blocker = scratch.tmp.write(QStringLiteral("not-a-folder"), "file");
        qputenv("XDG_CONFIG_HOME", blocker.toLocal8Bit());
        QString error;
        QVERIFY(!XdgAutostart().add(QStringLiteral("/opt/StowIt"), &error));
        QVERIFY(!error.isEmpty());
    }

    void desktopFolderComesFromUserDirs()
    {
        ScratchHome scratch(QByteArray{});
        qputenv("XDG_CONFIG_HOME", scratch.tmp.path(QStringLiteral("config")).toLocal8Bit());
        scratch.tmp.folder(QStringLiteral("config"));
        scratch.tmp.write(QStringLiteral("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        // $HOME inside the file must be replaced by the scratch home.
        QCOMPARE(DesktopLauncher::desktopFolder(), scratch.home() + QStringLiteral("/Schreibtisch"));

        // With no commands to be found on PATH, the folder named in user-dirs.dirs can no longer
        // be looked up, and ~/Desktop is the answer although the file is still there.
        qputenv("PATH", scratch.tmp.path(QStringLiteral("no-commands-here")).toLocal8Bit());
        QCOMPARE(DesktopLauncher::desktopFolder(), scratch.home() + QStringLiteral("/Desktop"));
    }

    void aLauncherIsWrittenOnceAndThenLeftAlone()
    {
        TempFolder tmp;
        const QString desktop = tmp.folder(QStringLiteral("Desktop"));
        const QString program = QStringLiteral("/opt/stow it/StowIt");
        QVERIFY(DesktopLauncher::create(program, desktop));
        const QString launcher = desktop + QStringLiteral("StowIt.desktop");
        QCOMPARE(DesktopEntryFile::programInFile(launcher), program);
        // Unlike Exec, the Path value takes the blank as it is, without quotes.
        QVERIFY(contentOf(launcher).contains("\nPath=/opt/stow it\n"));
        QVERIFY(QFileInfo(launcher).permissions() & QFileDevice::ExeOwner);

        QFile::remove(launcher);
        // This content is not even a desktop entry; that a file of this name exists is enough for
        // create() to return false and leave it untouched.
        tmp.write(QStringLiteral("Desktop/StowIt.desktop"), "the user's own");
        QVERIFY(!DesktopLauncher::create(program, desktop));
        QCOMPARE(contentOf(launcher), QByteArray("the user's own"));
    }
};

QTEST_GUILESS_MAIN(TestXdgDesktopEntries)
#include "tst_xdg_desktop_entries.moc"
