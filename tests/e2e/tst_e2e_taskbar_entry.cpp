// The taskbar button of the main window on a real desktop (a window manager and a tray): it
// follows ShowTaskbarEntry as soon as the settings dialog closes with OK.
#include "app/TfrmMain.h"
#include "app/settings/TfrmSettings.h"
#include "core/AppContext.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/linux/X11Desktop.h"
#include "support/ProgramUnderTest.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace {

bool skipsTaskbar(const QWidget &window)
{
    return ProgramUnderTest::run(QStringLiteral("xprop"), {"-id", QString::number(window.winId()), "_NET_WM_STATE"})
        .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
}

} // namespace

class TestE2eTaskbarEntry : public QObject
{
    Q_OBJECT
private slots:
    void theTaskbarButtonFollowsTheSettingAtOk_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("skips");
        QTest::newRow("switched on") << false << true << false;
        QTest::newRow("switched off") << true << true << true;
        QTest::newRow("switched on, cancelled") << false << false << true;
    }
    void theTaskbarButtonFollowsTheSettingAtOk()
    {
        QFETCH(bool, stored);
        QFETCH(bool, ok);
        QFETCH(bool, skips);
        TempFolder tmp;
        qputenv("XDG_CONFIG_HOME", tmp.path(QStringLiteral("config")).toLocal8Bit());
        ScriptedDialogs dialogs;
        X11Desktop desktop;
        AppContext context(dialogs);
        context.ports.setDesktop(desktop);
        TfrmMain window(context, tmp.path(QStringLiteral("StowIt")));
        QVERIFY(window.FormCreate());
        context.settings.writeString("General Settings", "ShowTaskbarEntry", stored ? "1" : "0");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(skipsTaskbar(window), !stored);

        // The dialog is modal: it is worked from the event loop once it is up.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&poll, ok] {
            if (auto *dialog = qobject_cast<TfrmSettings *>(QApplication::activeModalWidget())) {
                poll.stop();
                dialog->cbTaskbarEntry->toggle();
                (ok ? dialog->btnOK : dialog->btnCancel)->click();
            }
        });
        poll.start(10);
        window.findChild<QAction *>(QStringLiteral("Settings1"))->trigger();
        QTRY_COMPARE(skipsTaskbar(window), skips);
        // Still so a moment later: nothing else changes it back.
        QTest::qWait(300);
        QCOMPARE(skipsTaskbar(window), skips);
    }
};

QTEST_MAIN(TestE2eTaskbarEntry)
#include "tst_e2e_taskbar_entry.moc"
