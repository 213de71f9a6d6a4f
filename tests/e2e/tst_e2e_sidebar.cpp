#include "core/ScrambledFile.h"
#include "support/PrivateXServer.h"
#include "support/ProgramUnderTest.h"

#include <QTest>

namespace {

const QSize kScreen(1920, 1080);
constexpr int kTabOffset = 14; // from the sidebar's left edge to the middle of its tab
constexpr int kOpenTabY = 330;
constexpr int kClosedTabY = 12;

// The real program with the sidebar on, on a 1920 x 1080 screen of its own under openbox.
struct Desktop
{
    PrivateXServer server{kScreen};
    ProgramUnderTest program;

    Desktop()
    {
        const QString folder = program.dataFolder() + QStringLiteral("kvScrapbookSettings/");
        QDir().mkpath(folder);
        SaveScrambledText(
            {QStringLiteral("[General Settings]"), QStringLiteral("StartWizard=0"), QStringLiteral("ShowSidebar=1")},
            folder + QStringLiteral("kvScrapbookSettings.stm"));
        program.process().setProcessEnvironment(server.environment());
    }

    QString run(const QStringList &args) const { return server.run(args.first(), args.mid(1)); }
    QString waitForWindow(const QString &title) const
    {
        QString window;
        QTest::qWaitFor(
            [&] {
                window = run({"xdotool", "search", "--onlyvisible", "--name", title}).section(u'\n', 0, 0).trimmed();
                return !window.isEmpty();
            },
            15000);
        return window;
    }
    // Started, with its sidebar's X window.
    QString start()
    {
        program.start();
        return waitForWindow(QStringLiteral("^Sidebar$"));
    }
    void stop()
    {
        program.process().terminate();
        program.process().waitForFinished(10000);
    }
    QPoint position(const QString &window) const
    {
        const QString info = run({"xwininfo", "-id", window});
        const auto value = [&info](const char *label) {
            return info.section(QLatin1String(label), 1).section(u'\n', 0, 0).trimmed().toInt();
        };
        return {value("Absolute upper-left X:"), value("Absolute upper-left Y:")};
    }
    // The children of the root window, topmost first.
    QStringList stacking() const
    {
        QStringList ids;
        for (const QString &line : run({"xwininfo", "-root", "-children"}).split(u'\n'))
            if (line.startsWith(QLatin1String("     0x")))
                ids << line.trimmed().section(u' ', 0, 0);
        return ids;
    }
    // The frame openbox put around a client window: the client's child of the root.
    QString frameOf(const QString &client) const
    {
        return run({"xwininfo", "-id", client, "-tree"})
            .section(QLatin1String("Parent window id: "), 1)
            .section(u' ', 0, 0);
    }
    void click(QPoint at) const
    {
        run({"xdotool", "mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    void drag(QPoint from, int toX) const
    {
        run({"xdotool", "mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
        for (int x = from.x(); x != toX; x += (toX > x ? 1 : -1) * std::min(120, std::abs(toX - x)))
            run({"xdotool", "mousemove", QString::number(x), QString::number(from.y())});
        run({"xdotool", "mousemove", QString::number(toX), QString::number(from.y()), "mouseup", "1"});
    }
};

QString hex(const QString &decimalWindow)
{
    return QStringLiteral("0x") + QString::number(decimalWindow.toULongLong(), 16);
}

} // namespace

// The sidebar under a real window manager: it hangs where it was put, above other windows, slides
// and is dragged with the real pointer.
class TestSidebarEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QFile::exists(ProgramUnderTest::binDir() + QStringLiteral("/paste-target"))); }

    // Closed at the top right with only its tab on the screen, the window manager leaving it there;
    // open and closed by its tab; above a window raised over it.
    void hangsSlidesAndStaysAbove()
    {
        Desktop d;
        QVERIFY(d.server.isRunning());
        const QString sidebar = d.start();
        QVERIFY(!sidebar.isEmpty());
        QTRY_COMPARE(d.position(sidebar), QPoint(1550, -320));
        QTest::qWait(500);
        QCOMPARE(d.position(sidebar), QPoint(1550, -320));

        QProcess other;
        other.setProcessEnvironment(d.server.environment());
        other.start(ProgramUnderTest::binDir() + QStringLiteral("/paste-target"), {});
        const QString window = d.waitForWindow(QStringLiteral("paste target"));
        QVERIFY(!window.isEmpty());
        d.run({"xdotool", "windowmove", window, "1400", "0"});
        d.run({"xdotool", "windowactivate", "--sync", window});
        const QString sidebarId = hex(sidebar);
        const QString frame = d.frameOf(hex(window));
        QTRY_VERIFY(d.stacking().contains(frame));
        QVERIFY2(d.stacking().indexOf(sidebarId) < d.stacking().indexOf(frame), qPrintable(d.stacking().join(u' ')));

        d.click({1550 + kTabOffset, kClosedTabY});
        QTRY_COMPARE(d.position(sidebar), QPoint(1550, 0));
        d.run({"xdotool", "windowactivate", "--sync", window});
        d.run({"xdotool", "windowraise", window});
        QTest::qWait(300);
        QVERIFY2(d.stacking().indexOf(sidebarId) < d.stacking().indexOf(frame), qPrintable(d.stacking().join(u' ')));

        d.click({1550 + kTabOffset, kOpenTabY});
        QTRY_COMPARE(d.position(sidebar), QPoint(1550, -320));
        other.kill();
        other.waitForFinished();
    }

    // The screen made smaller (xrandr) keeps the sidebar at its top edge and on the screen; made
    // larger again, it is back where it was.
    void followsAScreenSizeChange()
    {
        Desktop d;
        QVERIFY(d.server.isRunning());
        const QString sidebar = d.start();
        QVERIFY(!sidebar.isEmpty());
        QTRY_COMPARE(d.position(sidebar), QPoint(1550, -320));
        d.run({"xrandr", "--newmode", "1280x800", "83.50", "1280", "1352", "1480", "1680", "800", "803", "809", "831"});
        d.run({"xrandr", "--addmode", "screen", "1280x800"});
        d.run({"xrandr", "--output", "screen", "--mode", "1280x800"});
        QTRY_COMPARE(d.position(sidebar), QPoint(1280 - 30 - 270, -320));
        d.run({"xrandr", "--output", "screen", "--mode", "1920x1080"});
        QTRY_COMPARE(d.position(sidebar), QPoint(1550, -320));
    }

    // Dragged to either edge it stops 30 pixels inside; the next start puts it where it was left.
    void dragLimitsSurviveARestart_data()
    {
        QTest::addColumn<int>("pointerX");
        QTest::addColumn<int>("left");
        QTest::newRow("right edge") << kScreen.width() - 1 << kScreen.width() - 30 - 270;
        QTest::newRow("left edge") << 0 << 31;
    }
    void dragLimitsSurviveARestart()
    {
        QFETCH(int, pointerX);
        QFETCH(int, left);
        Desktop d;
        QVERIFY(d.server.isRunning());
        QString sidebar = d.start();
        QVERIFY(!sidebar.isEmpty());
        QTRY_COMPARE(d.position(sidebar), QPoint(1550, -320));
        d.drag({1550 + kTabOffset, kClosedTabY}, pointerX);
        QTRY_COMPARE(d.position(sidebar), QPoint(left, -320));
        d.stop();

        sidebar = d.start();
        QVERIFY(!sidebar.isEmpty());
        QTRY_COMPARE(d.position(sidebar), QPoint(left, -320));
    }
};

QTEST_GUILESS_MAIN(TestSidebarEndToEnd)
#include "tst_e2e_sidebar.moc"
