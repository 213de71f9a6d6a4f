/*
 * Runs the built program as a separate process and checks how it starts, ends and shares its data
 * folder. Most tests start it, wait for a window titled kTitle, act from outside with signals or X
 * tools, and then judge by the exit status, the windows, /proc or the settings read back from
 * disk. Each test makes its own ProgramUnderTest, so no state passes between tests. Seeded
 * settings and a changed environment must be in place before start(), and saved settings are read
 * after the process has ended. Tests that take the display away, or look for leftovers on it,
 * bring a PrivateXServer of their own.
 */
#include "core/ScrambledFile.h"
#include "support/PrivateXServer.h"
#include "support/ProgramUnderTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Also given to xdotool as a search pattern, so it matches any title that contains it. The
// program's boxes are searched for with ^Stow\.it$, whose end anchor keeps this longer title out.
// The version is part of the text and must follow the program's title.
const QString kTitle = QStringLiteral("Stow.It 2.3.2");

// Output that is no JSON object gives an empty object here, so a lookup in it yields an empty
// string instead of an error.
QJsonObject dumpedSettings(const QString &workingFolder)
{
    const QString out = ProgramUnderTest::run(ProgramUnderTest::binDir() + QStringLiteral("/stowit-dump"),
                                              {QStringLiteral("--settings"), workingFolder});
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

// Call it before start(), so that the program finds the file when it reads its settings. The paths
// are joined without a separator, so dataFolder() has to end in a slash.
void seedSettings(const ProgramUnderTest &program, const QStringList &general)
{
    QDir().mkpath(program.dataFolder() + QStringLiteral("kvScrapbookSettings"));
    SaveScrambledText(QStringList{QStringLiteral("[General Settings]")} + general,
                      program.dataFolder() + QStringLiteral("kvScrapbookSettings/kvScrapbookSettings.stm"));
}

// Makes a folder read-only for everyone, root included, for as long as it lives.
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString &folder)
        : m_folder(folder)
    {
        int code = -1;
        // Mounting the folder onto itself gives it a mount of its own. The read-only flag can then
        // be set on that mount alone, leaving the rest of the file system writable.
        ProgramUnderTest::run(QStringLiteral("mount"), {"--bind", folder, folder}, &code);
        if (code != 0)
            return;
        // Set before the second step, so that the destructor also unmounts when the remount fails.
        m_mounted = true;
        ProgramUnderTest::run(QStringLiteral("mount"), {"-o", "remount,ro,bind", folder}, &code);
        m_readOnly = code == 0;
    }
    ~ReadOnlyMount()
    {
        if (m_mounted)
            ProgramUnderTest::run(QStringLiteral("umount"), {m_folder});
    }
    // False when either mount command failed, as it does without the rights to mount; the caller
    // then skips its test.
    bool readOnly() const { return m_readOnly; }

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_readOnly = false;
};

// The command lines of the processes that run on the display: those whose environment names it.
QStringList processesOn(const QString &display)
{
    QStringList found;
    // Compared with whole entries of the environment, so display :1 does not also match
    // DISPLAY=:10.
    const QByteArray wanted = "DISPLAY=" + display.toLatin1();
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        // An environment that cannot be opened, of a process just ended or of another user, counts
        // as not on the display.
        if (pid.toLongLong() == QCoreApplication::applicationPid() || !environment.open(QIODevice::ReadOnly)
            || !environment.readAll().split('\0').contains(wanted))
            continue;
        // The arguments are separated by null bytes, which become spaces to make the line readable
        // in a failure message.
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly))
            found << QString::fromLocal8Bit(command.readAll().replace('\0', ' ')).trimmed();
    }
    found.removeAll(QString()); // ended, a zombie left
    return found;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies rows to its
// namesake. A failed check returns from the slot at once, so cleanup that must still happen then,
// such as unmounting, belongs in destructors.
class TestLifecycleEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void logoutSignalClosesAndSavesSettings()
    {
        ProgramUnderTest program;
        program.start();
        QVERIFY(!ProgramUnderTest::waitForWindow(kTitle).isEmpty());
        program.process().terminate(); // SIGTERM, as a desktop session at logout
        QVERIFY(program.process().waitForFinished(10000));
        // A SIGTERM left to its default action would be reported as CrashExit, so this shows that
        // the program handled the signal and closed by itself.
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        const QJsonObject position = dumpedSettings(program.dataFolder()).value("Application Position").toObject();
        QCOMPARE(position.value("Width").toString(), QStringLiteral("1000"));
        QCOMPARE(position.value("Maximized").toString(), QStringLiteral("0"));
    }

    // Logging out must end the program, saving what it can, whatever box is open: the exit
    // question, or the errors of a data folder that cannot be written.
    void logoutWhileABoxIsOpen_data()
    {
        QTest::addColumn<bool>("readOnlyData");
        QTest::newRow("exit question: the settings are saved") << false;
        QTest::newRow("read-only data folder after a copy") << true;
    }
    void logoutWhileABoxIsOpen()
    {
        QFETCH(bool, readOnlyData);
        ProgramUnderTest program;
        seedSettings(program, {QStringLiteral("ConfirmExit=1")});
        program.start();
        const QString window = ProgramUnderTest::waitForWindow(kTitle);
        QVERIFY(!window.isEmpty());
        // Declared after program, so an early return unmounts the folder before program is
        // destroyed.
        std::unique_ptr<ReadOnlyMount> frozen;
        QProcess xclip;
        if (readOnlyData) {
            // Frozen once the window is up, so that start-up itself still finds a writable folder.
            frozen = std::make_unique<ReadOnlyMount>(program.dataFolder());
            if (!frozen->readOnly())
                QSKIP("a read-only bind mount needs mount rights");
            // With -quiet xclip stays in the foreground, so this QProcess remains the clipboard's
            // owner and can be killed below.
            xclip.start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard"});
            xclip.write("cannot be kept");
            // xclip reads its input to the end before it offers the text, so the channel must be
            // closed.
            xclip.closeWriteChannel();
            QTest::qWait(3000); // the capture tries a few times, then tells
        } else {
            ProgramUnderTest::run(QStringLiteral("xdotool"), {"windowactivate", "--sync", window, "key", "alt+F4"});
            // The signal must arrive while the question is open, so its window is awaited first.
            QVERIFY(!ProgramUnderTest::waitForWindow(QStringLiteral("^Stow\\.it$")).isEmpty());
        }

        program.process().terminate();
        QVERIFY(program.process().waitForFinished(10000));
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        // After the program's end, since an unmount fails while a process still has files open in
        // the folder.
        frozen.reset();
        xclip.kill();
        xclip.waitForFinished();
        const QJsonObject position = dumpedSettings(program.dataFolder()).value("Application Position").toObject();
        // Nothing could be saved in the read-only folder, so the key is missing and reads as an
        // empty string.
        QCOMPARE(position.value("Width").toString(), readOnlyData ? QString() : QStringLiteral("1000"));
    }

    void secondStartBringsTheFirstUpAndWritesNothing()
    {
        ProgramUnderTest program;
        program.start();
        const QString window = ProgramUnderTest::waitForWindow(kTitle);
        QVERIFY(!window.isEmpty());
        ProgramUnderTest::run(QStringLiteral("xdotool"), {"windowminimize", "--sync", window});
        // Makes sure the window really is minimised; otherwise the check below that HIDDEN is gone
        // would pass without any raising.
        QVERIFY(ProgramUnderTest::run(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"}).contains("HIDDEN"));
        const QStringList before = program.snapshot();

        QCOMPARE(program.runAgain(), 0);
        QCOMPARE(program.snapshot(), before);
        // Polled, because the window manager may update the state only after the second process
        // has ended.
        QTRY_VERIFY_WITH_TIMEOUT(
            !ProgramUnderTest::run(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"}).contains("HIDDEN"), 5000);
        QCOMPARE(program.process().state(), QProcess::Running);
    }

    void otherRuntimeFolderStillFindsTheFolderTaken()
    {
        ProgramUnderTest program;
        program.start();
        QVERIFY(!ProgramUnderTest::waitForWindow(kTitle).isEmpty());

        // An empty runtime folder, so the second process finds nothing there that the first one
        // left.
        QTemporaryDir otherRuntime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program.executable(), {});
        // It cannot reach the first to raise it: it says so, and never opens the folder's data.
        QVERIFY(!ProgramUnderTest::waitForWindow(QStringLiteral("^Stow\\.it$")).isEmpty());
        const QString mainWindows =
            ProgramUnderTest::run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", kTitle});
        // xdotool prints one window id a line; a single id means that the second process opened no
        // main window.
        QCOMPARE(mainWindows.split(u'\n', Qt::SkipEmptyParts).size(), 1);
        second.kill();
        second.waitForFinished();
    }

    void killedInstanceLeavesNothingInTheWay()
    {
        ProgramUnderTest program;
        program.start();
        QVERIFY(!ProgramUnderTest::waitForWindow(kTitle).isEmpty());
        // SIGKILL cannot be caught, so the program gets no chance to clean up.
        program.process().kill(); // its socket file stays behind
        QVERIFY(program.process().waitForFinished());
        // The dead process's window must be gone before the restart, or the next wait could find
        // it instead of the new one.
        QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::waitForWindow(kTitle, 100).isEmpty(), 5000);

        program.start();
        QVERIFY(!ProgramUnderTest::waitForWindow(kTitle).isEmpty());
        // Beyond starting again, the new instance must also answer a further start, in spite of
        // what the killed one left.
        QCOMPARE(program.runAgain(), 0);
        QCOMPARE(program.process().state(), QProcess::Running);
    }

    // The web engine runs helper processes once started; nothing at start shows a web page, so
    // none may run beside a freshly shown window. Nor may the libraries that only previews need
    // be loaded: the web engine with Qt Quick, the PDF renderer, the media backend, and the
    // software OpenGL stack that an OpenGL context would bring.
    void startRunsNoWebEngine()
    {
        ProgramUnderTest program;
        program.start();
        QVERIFY(!ProgramUnderTest::waitForWindow(kTitle).isEmpty());
        const QString pid = QString::number(program.process().processId());
        const QString children = ProgramUnderTest::run(QStringLiteral("ps"), {"--ppid", pid, "-o", "args="});
        QVERIFY2(!children.contains(QStringLiteral("QtWebEngineProcess")), qPrintable(children));

        // The maps file names each library mapped into the process, including those loaded at run
        // time. Parts of names suffice: libQt6Pdf also finds libQt6PdfWidgets.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QString mapped = QString::fromLocal8Bit(maps.readAll());
        QStringList loaded;
        for (const char *library : {"stowit-preview", "libQt6WebEngine", "libQt6Quick", "libQt6Qml", "libQt6Pdf",
                                    "libgst", "libLLVM", "swrast_dri"})
            if (mapped.contains(QLatin1String(library)))
                loaded << QLatin1String(library);
        QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(u' ')));
    }

    // The display goes away (a logout, a display server that ends) while a large text is shown:
    // the program ends without a crash, whichever of its threads meets the broken connection
    // first. A crash came in about one run of three: each case runs three times.
    void losingTheDisplayEndsWithoutACrash_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("the window manager outlives the display") << true;
        QTest::newRow("no window manager") << false;
    }
    void losingTheDisplayEndsWithoutACrash()
    {
        QFETCH(bool, windowManager);
        QTemporaryDir scratch;
        QFile text(scratch.filePath(QStringLiteral("large.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The shift binds before the comparison: lines are added until the file holds at least 4 *
        // 1048576 = 4194304 bytes.
        for (int line = 0; text.size() < 4 << 20; ++line)
            text.write(QByteArray("line ") + QByteArray::number(line)
                       + " of a large text shown when the display goes\n");
        text.close();
        for (int round = 1; round <= 3; ++round) {
            // Each round stops its server, so each needs a new one. Made before program, it is
            // also destroyed after it.
            PrivateXServer server(QSize(1280, 1024), windowManager ? PrivateXServer::WithWindowManager
                                                                   : PrivateXServer::WithoutWindowManager);
            QVERIFY(server.isRunning());
            ProgramUnderTest program;
            program.process().setProcessEnvironment(server.environment());
            program.start();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // Searched through the server, as the window is on its display and not on the
                    // one the test runs on.
                    return !server.run("xdotool", {"search", "--onlyvisible", "--name", kTitle}).isEmpty();
                },
                15000));
            QProcess copier;
            copier.setProcessEnvironment(server.environment());
            copier.start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-i", text.fileName()});
            // Kept, and with it focused and shown.
            const auto kept = [&program] {
                const QList<QJsonObject> items = program.items();
                return std::any_of(items.begin(), items.end(), [](const QJsonObject &item) {
                    return item.value("Caption").toString().startsWith(QStringLiteral("line 0 of a large text"));
                });
            };
            // The display may go only once the text has been kept; stopped earlier, the server
            // would take the clipboard away before the case under test is reached.
            QTRY_VERIFY_WITH_TIMEOUT(kept(), 20000);
            server.stop();
            QVERIFY(program.process().waitForFinished(15000));
            const QString errors = QString::fromLocal8Bit(program.process().readAllStandardError());
            QVERIFY2(program.process().exitStatus() == QProcess::NormalExit, qPrintable(errors));
            QVERIFY2(!errors.contains(QStringLiteral("another thread")), qPrintable(errors));
            // xclip has lost its display too and ends without being killed.
            copier.waitForFinished();
        }
    }

    // Started where no session bus is named (a bare X session), the program starts no bus of its
    // own, which would outlive it.
    void startWithoutASessionBusLeavesNothingBehind()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty())
            QSKIP("the D-Bus libraries start a bus through X11 only with dbus-launch (dbus-x11)");
        PrivateXServer server(QSize(1280, 1024), PrivateXServer::WithoutWindowManager);
        QVERIFY(server.isRunning());
        ProgramUnderTest program;
        QProcessEnvironment environment = server.environment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        program.process().setProcessEnvironment(environment);
        program.start();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !server.run("xdotool", {"search", "--onlyvisible", "--name", kTitle}).isEmpty();
            },
            15000));
        program.process().terminate();
        QVERIFY(program.process().waitForFinished(10000));
        // Gives helpers that end along with the program a moment to go, so that only lasting ones
        // are counted.
        QTest::qWait(500);
        // A bus started by the program would inherit DISPLAY, so it is found even when it is no
        // longer a child of anything the test started.
        const QStringList left = processesOn(server.display());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
    }

    void updaterCopyOnlyWaits()
    {
        ProgramUnderTest updater(QStringLiteral("acu"));
        updater.start();
        QVERIFY(updater.process().waitForStarted());
        // There is no window to wait for, so a fixed time has to show that the process neither
        // ends nor creates its data folder.
        QTest::qWait(1500);
        QCOMPARE(updater.process().state(), QProcess::Running);
        QVERIFY(!QFileInfo::exists(updater.dataFolder()));
    }
};

// Without a GUI application the test holds no display connection of its own; windows are reached
// through external tools.
QTEST_GUILESS_MAIN(TestLifecycleEndToEnd)
#include "tst_e2e_lifecycle.moc"
