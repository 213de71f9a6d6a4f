#include "support/CaptureSession.h"

#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

namespace {

QString xdotool(const QStringList &args)
{
    return ProgramUnderTest::run(QStringLiteral("xdotool"), args).trimmed();
}

QSet<QString> visibleProgramWindows()
{
    const QStringList ids =
        xdotool({"search", "--onlyvisible", "--classname", "StowIt"}).split(u'\n', Qt::SkipEmptyParts);
    return QSet<QString>(ids.begin(), ids.end());
}

QString mainWindow()
{
    return xdotool({"search", "--onlyvisible", "--name", "^Stow\\.It 2\\.3\\.2$"}).section(u'\n', 0, 0);
}

// A window of the program that was not there before; empty when none comes.
QString waitForNewWindow(const QSet<QString> &before)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        const QSet<QString> now = visibleProgramWindows() - before;
        if (!now.isEmpty())
            return *now.begin();
        QTest::qWait(50);
    }
    return {};
}

QPoint windowPosition(const QString &id)
{
    const QString geometry = xdotool({"getwindowgeometry", id});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(geometry);
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-1, -1);
}

// The middle of the program's icon in the notification area (a small window of the program
// inside the tray's panel); (-1, -1) when there is none.
QPoint trayIconCentre()
{
    const QString tree = ProgramUnderTest::run(QStringLiteral("xwininfo"), {"-root", "-tree"});
    static const QRegularExpression line(
        QStringLiteral("\\(\"StowIt\" \"Stow.it\"\\)\\s+(\\d+)x(\\d+)\\S*\\s+\\+(-?\\d+)\\+(-?\\d+)"));
    for (auto it = line.globalMatch(tree); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int width = m.captured(1).toInt();
        const int height = m.captured(2).toInt();
        if (width > 1 && width <= 64 && height > 1 && height <= 64)
            return QPoint(m.captured(3).toInt() + width / 2, m.captured(4).toInt() + height / 2);
    }
    return {-1, -1};
}

// Apart from the click before by more than a double click's time: a double click is no press.
void clickAt(const QPoint &point)
{
    QTest::qWait(600);
    xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
}

bool waitForMainWindow(bool shown)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (mainWindow().isEmpty() != shown)
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Our small program with one text field, in front with the keyboard focus.
class PasteTarget
{
public:
    PasteTarget()
    {
        m_process.start(ProgramUnderTest::binDir() + QStringLiteral("/paste-target"), {});
        m_id = ProgramUnderTest::waitForWindow(QStringLiteral("paste target"));
        xdotool({"windowactivate", "--sync", m_id});
    }
    ~PasteTarget()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString id() const { return m_id; }
    // The field's text once it reads as expected, or as it is after a while.
    QString waitForText(const QString &expected)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000 && m_text != expected) {
            m_process.waitForReadyRead(100);
            const QStringList lines =
                QString::fromUtf8(m_process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            if (!lines.isEmpty())
                m_text = lines.last();
        }
        return m_text;
    }

private:
    QProcess m_process;
    QString m_id;
    QString m_text;
};

} // namespace

class TestQuickAccessEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    // The hot key pops the quick menu up at the mouse whichever lock key is on; the oldest entry
    // of Last Used (not the one on the clipboard, nor the welcome item kept after it) lands in
    // the field in front.
    void hotKeyMenuPastesIntoTheFieldInFront_data()
    {
        QTest::addColumn<QString>("lockKey");
        QTest::newRow("no lock key") << QString();
        QTest::newRow("Num Lock on") << QStringLiteral("Num_Lock");
        QTest::newRow("Caps Lock on") << QStringLiteral("Caps_Lock");
    }
    void hotKeyMenuPastesIntoTheFieldInFront()
    {
        QFETCH(QString, lockKey);
        CaptureSession session({QStringLiteral("HotKey=CTRL+ALT+V")});
        QVERIFY(session.ready());
        session.copyWithXclip("first words");
        QCOMPARE(session.waitForItems(1).size(), 1);
        session.copyWithXclip("second words");
        QCOMPARE(session.waitForItems(2).size(), 2);

        PasteTarget target;
        QVERIFY(!target.id().isEmpty());
        if (!lockKey.isEmpty())
            xdotool({"key", lockKey});
        const auto unlock = qScopeGuard([&] {
            if (!lockKey.isEmpty())
                xdotool({"key", lockKey});
        });
        xdotool({"mousemove", "400", "500"});
        const QSet<QString> before = visibleProgramWindows();
        xdotool({"key", "ctrl+alt+v"});
        const QString menu = waitForNewWindow(before);
        QVERIFY2(!menu.isEmpty(), "the quick menu did not open");
        QCOMPARE(windowPosition(menu), QPoint(400, 500));

        // Last Used, its third entry.
        xdotool({"key", "--delay", "150", "Down", "Right", "Down", "Down", "Return"});
        QCOMPARE(target.waitForText(QStringLiteral("first words")), QStringLiteral("first words"));
        QCOMPARE(xdotool({"getactivewindow"}), target.id());
    }

    // Visible and uncovered, a click minimises into the tray; hidden or covered, it brings the
    // window up in front.
    void trayLeftClickShowsAndHides()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        const QPoint icon = trayIconCentre();
        QVERIFY2(icon.x() >= 0, "no tray icon");
        const QString window = mainWindow();

        clickAt(icon);
        QVERIFY(waitForMainWindow(false));
        clickAt(icon);
        QVERIFY(waitForMainWindow(true));
        QTRY_COMPARE(xdotool({"getactivewindow"}), window);

        // Behind a window as large as the screen the main window counts as covered.
        PasteTarget cover;
        xdotool({"windowsize", "--sync", cover.id(), "1280", "1024"});
        xdotool({"windowmove", "--sync", cover.id(), "0", "0"});
        xdotool({"windowactivate", "--sync", cover.id()});
        clickAt(icon);
        QTRY_COMPARE(xdotool({"getactivewindow"}), window);
        QVERIFY(!mainWindow().isEmpty());
        clickAt(icon);
        QVERIFY(waitForMainWindow(false));
    }

    // Brought up from the tray the window has a taskbar button only with ShowTaskbarEntry.
    void taskbarEntry_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("skipsTaskbar");
        QTest::newRow("default: no taskbar button") << "ShowTaskbarEntry=0" << true;
        QTest::newRow("ShowTaskbarEntry: a taskbar button") << "ShowTaskbarEntry=1" << false;
    }
    void taskbarEntry()
    {
        QFETCH(QString, setting);
        QFETCH(bool, skipsTaskbar);
        CaptureSession session({setting});
        QVERIFY(session.ready());
        const QPoint icon = trayIconCentre();
        clickAt(icon);
        QVERIFY(waitForMainWindow(false));
        clickAt(icon);
        QVERIFY(waitForMainWindow(true));
        const auto state = [] {
            return ProgramUnderTest::run(QStringLiteral("xprop"), {"-id", mainWindow(), "_NET_WM_STATE"});
        };
        if (skipsTaskbar) {
            QTRY_VERIFY(state().contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
        } else {
            QTest::qWait(500);
            QVERIFY(!state().contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
        }
    }

    // With MinimizeX the close button only hides the window into the tray; "Exit" in the
    // tray's menu ends the program.
    void closeButtonMinimisesExitCloses()
    {
        CaptureSession session({QStringLiteral("MinimizeX=1")});
        QVERIFY(session.ready());
        xdotool({"windowactivate", "--sync", mainWindow()});
        xdotool({"key", "alt+F4"});
        QVERIFY(waitForMainWindow(false));
        QTest::qWait(500);
        QCOMPARE(session.program().process().state(), QProcess::Running);

        const QPoint icon = trayIconCentre();
        const QSet<QString> before = visibleProgramWindows();
        xdotool({"mousemove", QString::number(icon.x()), QString::number(icon.y()), "click", "3"});
        QVERIFY2(!waitForNewWindow(before).isEmpty(), "the main menu did not open");
        xdotool({"key", "--delay", "150", "Up", "Return"}); // the last entry
        QVERIFY(session.program().process().waitForFinished(10000));
        QCOMPARE(session.program().process().exitCode(), 0);
    }

    // Switched off with the check box, capture keeps nothing, also after a restart.
    void captureSwitchOffSurvivesRestart()
    {
        CaptureSession session;
        QVERIFY(session.ready());
        const QString window = mainWindow();
        const QString geometry = xdotool({"getwindowgeometry", window});
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
        QVERIFY(size.hasMatch());
        // The check box sits 80 pixels left of the right edge, 38 pixels from the top.
        xdotool(
            {"mousemove", "--window", window, QString::number(size.captured(1).toInt() - 80 + 7), "46", "click", "1"});
        session.copyWithXclip("not to be kept");
        session.settle();
        QCOMPARE(session.items().size(), 0);

        ProgramUnderTest &program = session.program();
        program.process().terminate();
        QVERIFY(program.process().waitForFinished(10000));
        program.start();
        QVERIFY(!ProgramUnderTest::waitForWindow(kTitle).isEmpty());
        session.copyWithXclip("still not kept");
        session.settle();
        QCOMPARE(session.items().size(), 0);
    }
};

QTEST_MAIN(TestQuickAccessEndToEnd)
#include "tst_e2e_quick_access.moc"
