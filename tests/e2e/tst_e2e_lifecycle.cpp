#include "support/ProgramUnderTest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("Stow.It 2.3.2");

QJsonObject dumpedSettings(const QString &workingFolder)
{
    const QString out = ProgramUnderTest::run(ProgramUnderTest::binDir() + QStringLiteral("/stowit-dump"),
                                              {QStringLiteral("--settings"), workingFolder});
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

} // namespace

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
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        const QJsonObject position = dumpedSettings(program.dataFolder()).value("Application Position").toObject();
        QCOMPARE(position.value("Width").toString(), QStringLiteral("1000"));
        QCOMPARE(position.value("Maximized").toString(), QStringLiteral("0"));
    }

    void secondStartBringsTheFirstUpAndWritesNothing()
    {
        ProgramUnderTest program;
        program.start();
        const QString window = ProgramUnderTest::waitForWindow(kTitle);
        QVERIFY(!window.isEmpty());
        ProgramUnderTest::run(QStringLiteral("xdotool"), {"windowminimize", "--sync", window});
        QVERIFY(ProgramUnderTest::run(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"}).contains("HIDDEN"));
        const QStringList before = program.snapshot();

        QCOMPARE(program.runAgain(), 0);
        QCOMPARE(program.snapshot(), before);
        QTRY_VERIFY_WITH_TIMEOUT(
            !ProgramUnderTest::run(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"}).contains("HIDDEN"), 5000);
        QCOMPARE(program.process().state(), QProcess::Running);
    }

    void updaterCopyOnlyWaits()
    {
        ProgramUnderTest updater(QStringLiteral("acu"));
        updater.start();
        QVERIFY(updater.process().waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(updater.process().state(), QProcess::Running);
        QVERIFY(!QFileInfo::exists(updater.dataFolder()));
    }
};

QTEST_GUILESS_MAIN(TestLifecycleEndToEnd)
#include "tst_e2e_lifecycle.moc"
