#include "storage/ScrambledFile.h"
#include "support/ProgramUnderTest.h"

#include <QJsonObject>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("Stow.It 2.3.2");

void seedPosition(const ProgramUnderTest &program, int left, int top)
{
    const QString folder = program.dataFolder() + QStringLiteral("kvScrapbookSettings/");
    QDir().mkpath(folder);
    SaveScrambledText({QStringLiteral("[General Settings]"), QStringLiteral("StartWizard=0"),
                       QStringLiteral("[Application Position]"), QStringLiteral("Left=%1").arg(left),
                       QStringLiteral("Top=%1").arg(top), QStringLiteral("Width=900"), QStringLiteral("Height=640")},
                      folder + QStringLiteral("kvScrapbookSettings.stm"));
}

QJsonObject savedPosition(const ProgramUnderTest &program)
{
    const QString out = ProgramUnderTest::run(ProgramUnderTest::binDir() + QStringLiteral("/stowit-dump"),
                                              {QStringLiteral("--settings"), program.dataFolder()});
    return QJsonDocument::fromJson(out.toUtf8()).object().value("Application Position").toObject();
}

// The outer corner of the window with its frame, as the window manager placed it.
QPoint framePosition(const QString &window)
{
    const QString out = ProgramUnderTest::run(QStringLiteral("xwininfo"), {"-id", window});
    const auto value = [&out](const char *label) {
        const qsizetype at = out.indexOf(QLatin1String(label));
        return at < 0 ? -1 : out.mid(at + qsizetype(strlen(label))).section(u'\n', 0, 0).trimmed().toInt();
    };
    const int left = value("Absolute upper-left X:"), top = value("Absolute upper-left Y:");
    const QString extents = ProgramUnderTest::run(QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"});
    const QStringList sizes = extents.section(u'=', 1).split(u',');
    if (sizes.size() != 4)
        return {left, top};
    return {left - sizes[0].trimmed().toInt(), top - sizes[2].trimmed().toInt()};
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
        seedPosition(program, saved.x(), saved.y());
        for (int start = 1; start <= 2; ++start) {
            program.start();
            const QString window = ProgramUnderTest::waitForWindow(kTitle);
            QVERIFY(!window.isEmpty());
            QTRY_COMPARE(framePosition(window), shown);
            program.process().terminate();
            QVERIFY(program.process().waitForFinished(10000));
            const QJsonObject position = savedPosition(program);
            QCOMPARE(QPoint(position.value("Left").toString().toInt(), position.value("Top").toString().toInt()), shown);
            QCOMPARE(position.value("Width").toString(), QStringLiteral("900"));
        }
    }
};

QTEST_MAIN(TestWindowPlacementEndToEnd)
#include "tst_e2e_window_placement.moc"
