// The mail password and the desktop's keyring, through the real program. Run by
// run-with-keyring.sh: a GNOME keyring answers on a session bus that the program shares.
#include "core/ScrambledFile.h"
#include "core/SettingsDocument.h"
#include "platform/linux/KeychainSecretStore.h"
#include "support/ProgramUnderTest.h"

#include <QTest>

namespace {

const QString kTitle = QStringLiteral("Stow.It 2.3.2");

QString xdotool(const QStringList &args)
{
    return ProgramUnderTest::run(QStringLiteral("xdotool"), args).trimmed();
}

QString settingsFile(const ProgramUnderTest &program)
{
    return program.dataFolder() + QStringLiteral("kvScrapbookSettings/kvScrapbookSettings.stm");
}

// The settings dialog, opened from the main menu under the window's "Stow.it" button.
bool openSettingsDialog(const QString &mainWindow)
{
    xdotool({"mousemove", "--window", mainWindow, "40", "12", "click", "1"});
    // Active, Show sidebar, Show Stow.It window, Settings.
    xdotool({"key", "--delay", "150", "Down", "Down", "Down", "Down", "Return"});
    return QTest::qWaitFor(
        [] {
            return !xdotool({"search", "--onlyvisible", "--name", "^Settings$"}).isEmpty();
        },
        15000);
}

} // namespace

class TestE2eSecrets : public QObject
{
    Q_OBJECT
private slots:
    // A password kept in the clear by an older version goes into the keyring at OK; the settings
    // file keeps only its key.
    void aPlainPasswordMovesIntoTheKeyringOnOk()
    {
        if (qgetenv("STOWIT_SECRET_SERVICE") != "running")
            QSKIP("needs tests/support/run-with-keyring.sh with gnome-keyring and dbus-run-session installed");
        ProgramUnderTest program;
        QDir().mkpath(program.dataFolder() + QStringLiteral("kvScrapbookSettings"));
        SaveScrambledText({"[General Settings]", "[Email]", "Name=Me", "Pass=kept by an older version"},
                          settingsFile(program));
        program.start();
        const QString window = ProgramUnderTest::waitForWindow(kTitle);
        QVERIFY(!window.isEmpty());
        QVERIFY(openSettingsDialog(window));
        xdotool({"key", "Return"}); // OK
        QVERIFY(QTest::qWaitFor(
            [] {
                return xdotool({"search", "--onlyvisible", "--name", "^Settings$"}).isEmpty();
            },
            15000));

        SettingsDocument saved;
        QTRY_VERIFY_WITH_TIMEOUT(
            (LoadSettingsFile(saved, settingsFile(program)), !saved.readString("Email", "PassSecret").isEmpty()),
            10000);
        QVERIFY(!saved.hasKey("Email", "Pass"));
        KeychainSecretStore keyring;
        const SecretStore::Reading reading = keyring.read(saved.readString("Email", "PassSecret"));
        QCOMPARE(reading.status, SecretStore::Status::Done);
        QCOMPARE(reading.value, QStringLiteral("kept by an older version"));
    }
};

QTEST_MAIN(TestE2eSecrets)
#include "tst_e2e_secrets.moc"
