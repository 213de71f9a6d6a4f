#include "app/tray/TrayController.h"
#include "app/tray/TrayIcon.h"
#include "core/DataFolders.h"
#include "core/ScrambledFile.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The tray over a plain window, its capture switch and application button, with the settings
// saved in a folder of its own.
struct Fixture
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    FakeDesktop desktop;
    FakeShell shell;
    SettingsDocument settings;
    DataFolders folders;
    SettingsStore store{settings, folders, dialogs};
    QWidget window;
    QCheckBox *captureSwitch = new QCheckBox(&window);
    QPushButton *applicationButton = new QPushButton(&window);
    TrayController tray{store, desktop, shell, window, *captureSwitch, *applicationButton};

    explicit Fixture(const QStringList &lines = {})
    {
        folders.settings = tmp.folder(QStringLiteral("settings"));
        settings.setLines(QStringList{"[General Settings]"} + lines);
        tray.addTrayIcon();
    }
    QAction *entry(const char *name) const { return window.findChild<QAction *>(QString::fromLatin1(name)); }
    QString tip() const { return tray.findChild<TrayIcon *>()->toolTip(); }
    SettingsDocument saved() const
    {
        SettingsDocument document;
        LoadSettingsFile(document, folders.settingsFile());
        return document;
    }
};

} // namespace

class TestTrayController : public QObject
{
    Q_OBJECT
private slots:
    // The check box and the menu entry are two faces of one switch: both, the tray tip and the
    // stored setting follow whichever is used.
    void captureSwitchFaces_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("check box") << false;
        QTest::newRow("menu entry Active") << true;
    }
    void captureSwitchFaces()
    {
        QFETCH(bool, byMenu);
        Fixture f;
        QVERIFY(f.captureSwitch->isChecked());
        QVERIFY(f.entry("Active1")->isChecked());
        QCOMPARE(f.tip(), QStringLiteral("Stow.it - Active"));
        for (bool expected : {false, true}) {
            if (byMenu)
                f.entry("Active1")->trigger();
            else
                f.captureSwitch->click();
            QCOMPARE(f.captureSwitch->isChecked(), expected);
            QCOMPARE(f.entry("Active1")->isChecked(), expected);
            QCOMPARE(f.tip(), expected ? QStringLiteral("Stow.it - Active") : QStringLiteral("Stow.it - Inactive"));
            QCOMPARE(Preferences::kvScrapbookActive.read(f.settings), expected);
            QCOMPARE(Preferences::kvScrapbookActive.read(f.saved()), expected);
        }
    }

    void theStoredSwitchIsShownAtStart()
    {
        Fixture f({"kvScrapbookActive=0"});
        QVERIFY(!f.captureSwitch->isChecked());
        QVERIFY(!f.entry("Active1")->isChecked());
        QCOMPARE(f.tip(), QStringLiteral("Stow.it - Inactive"));
    }

    // Each entry of the main menu does what it names, and nothing the others name.
    void mainMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        for (const char *entry :
             {"Active1", "Showsidebar1", "ShowStowItWindow1", "Settings1", "Site1", "FAQ1", "Exit1"})
            QTest::newRow(entry) << QString::fromLatin1(entry);
    }
    void mainMenuEntries()
    {
        QFETCH(QString, entry);
        Fixture f({QStringLiteral("FaqAddress=https://help.example.org/stow/faq.html")});
        const bool windowShown = entry == u"Exit1";
        if (windowShown)
            f.window.show();
        QSignalSpy settingsWanted(&f.tray, &TrayController::settingsRequested);
        bool sidebarFollows = false; // the sidebar's owner is told at once
        QObject::connect(&f.store, &SettingsStore::changed, [&](const SettingChanges &changes) {
            sidebarFollows = changes.contains(Preferences::ShowSidebar);
        });
        f.entry(entry.toLatin1().constData())->trigger();

        QCOMPARE(f.captureSwitch->isChecked(), entry != u"Active1");
        QCOMPARE(Preferences::ShowSidebar.read(f.settings), entry == u"Showsidebar1");
        QCOMPARE(f.entry("Showsidebar1")->isChecked(), entry == u"Showsidebar1");
        QCOMPARE(sidebarFollows, entry == u"Showsidebar1");
        QCOMPARE(f.window.isVisible(), entry == u"ShowStowItWindow1");
        QCOMPARE(settingsWanted.count(), entry == u"Settings1" ? 1 : 0);
        QList<QUrl> opened;
        if (entry == u"Site1")
            opened << QUrl(QStringLiteral("https://help.example.org/"));
        if (entry == u"FAQ1")
            opened << QUrl(QStringLiteral("https://help.example.org/stow/faq.html"));
        QCOMPARE(f.shell.opened, opened);
    }

    // The update and the comments mail are not built: their entries are off, the others on.
    void entriesNotBuiltAreOff()
    {
        Fixture f;
        for (QAction *entry : f.window.findChild<QMenu *>(QStringLiteral("pmMain"))->actions()) {
            if (entry->isSeparator())
                continue;
            const bool later = entry->objectName() == u"Update1" || entry->objectName() == u"C1";
            QVERIFY2(entry->isEnabled() != later, qPrintable(entry->objectName()));
        }
    }

    // Without a notification area the tray cannot bring the window back: minimised it keeps its
    // place in the taskbar, and the close button closes whatever MinimizeX says.
    void withoutATrayTheWindowStaysReachable()
    {
        QVERIFY(!TrayIcon::hostAvailable());
        Fixture f({"MinimizeX=1"});
        f.window.show();
        f.tray.minimizeToTray();
        QVERIFY(f.window.isVisible());
        QVERIFY(f.window.isMinimized());
        QVERIFY(!f.tray.closeButtonMinimizes());
    }
};

QTEST_MAIN(TestTrayController)
#include "tst_tray_controller.moc"
