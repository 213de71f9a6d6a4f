/*
 * Starts the real program with a window position seeded in its settings file and measures where
 * the window manager really puts the window. The position goes in before the start; the frame is
 * then read back from the X server with xwininfo and xprop, on the session's display or on a
 * private one. The restart test also ends the program and reads what it saved through stowit-dump,
 * so each start feeds the next.
 */
#include "core/ScrambledFile.h"
#include "support/PrivateXServer.h"
#include "support/ProgramUnderTest.h"

#include <QJsonObject>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("Stow.It 2.3.2");

// Must run before the program starts. The default size, 900 x 640, is what the restart test
// expects to find saved again.
void seedPosition(const ProgramUnderTest &program, int left, int top, int width = 900, int height = 640)
{
    const QString folder = program.dataFolder() + QStringLiteral("kvScrapbookSettings/");
    QDir().mkpath(folder);
    SaveScrambledText({QStringLiteral("[General Settings]"), QStringLiteral("StartWizard=0"),
                       QStringLiteral("[Application Position]"), QStringLiteral("Left=%1").arg(left),
                       QStringLiteral("Top=%1").arg(top), QStringLiteral("Width=%1").arg(width),
                       QStringLiteral("Height=%1").arg(height)},
                      folder + QStringLiteral("kvScrapbookSettings.stm"));
}

// Values come back as strings, which callers convert. Output that is not JSON gives an empty
// object, not an error.
QJsonObject savedPosition(const ProgramUnderTest &program)
{
    const QString out = ProgramUnderTest::run(ProgramUnderTest::binDir() + QStringLiteral("/stowit-dump"),
                                              {QStringLiteral("--settings"), program.dataFolder()});
    return QJsonDocument::fromJson(out.toUtf8()).object().value("Application Position").toObject();
}

// The display is chosen by the environment passed in, so the same tool can look at the session's
// screen or a private server's. A tool that can't start gives an empty string.
QString runOn(const QProcessEnvironment &display, const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(display);
    p.start(program, args);
    p.waitForFinished(15000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The window with the frame the window manager put around it, as placed on the screen.
QRect frameRect(const QString &window, const QProcessEnvironment &display = QProcessEnvironment::systemEnvironment())
{
    // xwininfo reports the client area without the frame. For example, a client at 121,115 of 900
    // x 640 with extents 1, 1, 25, 1 gives a frame at 120,90 of 902 x 666.
    const QString out = runOn(display, QStringLiteral("xwininfo"), {"-id", window});
    const auto value = [&out](const char *label) {
        const qsizetype at = out.indexOf(QLatin1String(label));
        // A missing label gives -1 rather than 0, so a window that could not be read does not pass
        // for one at the corner 0,0.
        return at < 0 ? -1 : out.mid(at + qsizetype(strlen(label))).section(u'\n', 0, 0).trimmed().toInt();
    };
    QRect frame(value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:"));
    const QString extents = runOn(display, QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"});
    const QStringList sizes = extents.section(u'=', 1).split(u',');
    // Without the property xprop prints no equals sign, the split yields one empty part, and the
    // client area is returned unchanged.
    if (sizes.size() == 4) // left, right, top, bottom
        frame.adjust(-sizes[0].trimmed().toInt(), -sizes[2].trimmed().toInt(), sizes[1].trimmed().toInt(),
                     sizes[3].trimmed().toInt());
    return frame;
}

QPoint framePosition(const QString &window)
{
    return frameRect(window).topLeft();
}

} // namespace

class TestWindowPlacementEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    // The window comes back where it was left, frame included, start after start; a place off
    // the screen's top left corner comes back at that corner.
    void placeSurvivesRestarts_data()
    {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<QPoint>("shown");
        QTest::newRow("saved place") << QPoint(120, 90) << QPoint(120, 90);
        QTest::newRow("negative left and top") << QPoint(-40, -25) << QPoint(0, 0);
    }
    void placeSurvivesRestarts()
    {
        QFETCH(QPoint, saved);
        QFETCH(QPoint, shown);
        ProgramUnderTest program;
        // Seeded once, outside the loop: the second start uses what the first one saved, so a
        // shift by the frame's size at each restart would show.
        seedPosition(program, saved.x(), saved.y());
        for (int start = 1; start <= 2; ++start) {
            program.start();
            const QString window = ProgramUnderTest::waitForWindow(kTitle);
            QVERIFY(!window.isEmpty());
            // Retried, because the window manager places and frames the window some time after it
            // appears.
            QTRY_COMPARE(framePosition(window), shown);
            program.process().terminate();
            // The saved position is read only after the process has ended, so that whatever it
            // writes on the way out is included.
            QVERIFY(program.process().waitForFinished(10000));
            const QJsonObject position = savedPosition(program);
            QCOMPARE(QPoint(position.value("Left").toString().toInt(), position.value("Top").toString().toInt()),
                     shown);
            // Also catches an empty dump, which would read as 0,0, just what the second row
            // expects.
            QCOMPARE(position.value("Width").toString(), QStringLiteral("900"));
        }
    }

    // A place saved on a large screen (1920 x 1080) and a start on a small one: the window
    // shows whole on the screen that exists, frame included.
    void aPlaceOnALargerScreenIsShownWholeOnASmallerOne()
    {
        const QSize small(1024, 700);
        PrivateXServer server(small);
        QVERIFY(server.isRunning());
        ProgramUnderTest program;
        // Fits 1920 x 1080, ending at 1800,1020, but is 720 high on a screen of 700: moving the
        // window is not enough, it must shrink too.
        seedPosition(program, 800, 300, 1000, 720);
        // Has to come before start(), as a process takes its environment when it is launched.
        program.process().setProcessEnvironment(server.environment());
        program.start();
        QString window;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // xdotool prints one id per line; the first match is used.
                window =
                    server.run("xdotool", {"search", "--onlyvisible", "--name", kTitle}).section(u'\n', 0, 0).trimmed();
                return !window.isEmpty();
            },
            15000));
        const QRect screen(QPoint(0, 0), small);
        const auto shown = [&] { return frameRect(window, server.environment()); };
        QTRY_VERIFY_WITH_TIMEOUT(screen.contains(shown()), 5000);
        // Still so once the window manager is done with it.
        QTest::qWait(500);
        QVERIFY2(screen.contains(shown()), QTest::toString(shown()));
    }
};

QTEST_MAIN(TestWindowPlacementEndToEnd)
#include "tst_e2e_window_placement.moc"
