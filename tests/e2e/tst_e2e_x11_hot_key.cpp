/*
 * Tests the hot key port with real key presses sent by xdotool and counts its activated signals.
 * The executable plays two parts: run plainly it is the test, and run with --hold it is a second X
 * client that grabs a combination until it is killed.
 */
#include "platform/linux/X11HotKey.h"
#include "support/ProgramUnderTest.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// Shared by the tests and the --hold process, so both compete for the same combination.
const HotKeyCombination kCtrlAltB{HotKeyCombination::kControl + HotKeyCombination::kAlt, 'B'};
// F7, counted from F1: 1 + 6.
const HotKeyCombination kCtrlF7{HotKeyCombination::kControl, HotKeyCombination::kF1 + 6};

void press(const QString &keys)
{
    ProgramUnderTest::run(QStringLiteral("xdotool"), {"key", keys});
}

// Another X client holding a combination: this test program run with --hold.
class OtherProgram
{
public:
    // Returns once the child reports its grab, or after 10 seconds. A child that fails to register
    // exits without printing, which leaves m_holding false.
    OtherProgram()
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold")});
        m_process.waitForReadyRead(10000);
        m_holding = m_process.readAllStandardOutput().startsWith("holding");
    }
    ~OtherProgram()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool holding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};

} // namespace

// The hot key port against a real X server: grabs, lock keys, release, and a combination
// another client holds.
class TestX11HotKey : public QObject
{
    Q_OBJECT
private slots:
    void firesWithModifiersOnlyAndStopsWhenReleased()
    {
        X11HotKey port;
        QSignalSpy fired(&port, &HotKeyPort::activated);
        QVERIFY(port.registerHotKey(kCtrlF7));
        press(QStringLiteral("ctrl+F7"));
        QTRY_COMPARE(fired.count(), 1);
        press(QStringLiteral("F7"));
        press(QStringLiteral("ctrl+shift+F7"));
        // The count is already 1, so a retrying comparison would pass at once; the pause gives a
        // wrong activation time to arrive.
        QTest::qWait(300);
        QCOMPARE(fired.count(), 1);

        // A new combination replaces the old one.
        QVERIFY(port.registerHotKey(kCtrlAltB));
        // Pressed before the new combination: if the old grab were still there, the count would
        // end at 3 instead of 2.
        press(QStringLiteral("ctrl+F7"));
        press(QStringLiteral("ctrl+alt+b"));
        QTRY_COMPARE(fired.count(), 2);
        QTest::qWait(300);
        QCOMPARE(fired.count(), 2);

        port.unregisterHotKey();
        press(QStringLiteral("ctrl+alt+b"));
        QTest::qWait(300);
        QCOMPARE(fired.count(), 2);
    }

    void combinationHeldByAnotherProgram()
    {
        X11HotKey port;
        {
            OtherProgram other;
            QVERIFY(other.holding());
            QVERIFY(!port.registerHotKey(kCtrlAltB));
            QVERIFY(port.isTaken());
            // Success with a free combination must also clear the taken state left by the refusal.
            QVERIFY(port.registerHotKey(kCtrlF7));
            QVERIFY(!port.isTaken());
        }
        // The other program ended: its grabs went with it.
        QVERIFY(port.registerHotKey(kCtrlAltB));
        QVERIFY(!port.isTaken());
        QSignalSpy fired(&port, &HotKeyPort::activated);
        press(QStringLiteral("ctrl+alt+b"));
        QTRY_COMPARE(fired.count(), 1);
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Handled before any test runs, which is why the file has its own main.
    if (argc > 1 && qstrcmp(argv[1], "--hold") == 0) {
        X11HotKey holder;
        if (!holder.registerHotKey(kCtrlAltB))
            return 1;
        std::fputs("holding\n", stdout);
        // Output to a pipe is buffered; unflushed, the line would not reach the waiting parent
        // while this process runs on.
        std::fflush(stdout);
        // Keeps the X connection, and with it the grab, alive until the parent kills the process.
        return app.exec();
    }
    TestX11HotKey test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_e2e_x11_hot_key.moc"
