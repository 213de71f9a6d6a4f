/*
 * Checks where WriteSecret puts a password and whether ReadSecret finds it again. When the service
 * answers, the document keeps only a reference under PassSecret and the store holds the password
 * under that reference; when it does not, the password stands in plain under Pass. The first three
 * tests use MemorySecrets, whose availability they control; the last two use KeychainSecretStore
 * and run only if the environment names the matching kind of service. Document and store together
 * carry the state from a write to the next read, so a test must keep using the same pair.
 */
#include "core/SecretSettings.h"
#include "platform/linux/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// Secrets in memory, for the rules of where a secret goes; the real service is tested below.
class MemorySecrets : public SecretStore
{
public:
    // Tests switch this off to let the service vanish; the entries stay in secrets, so switching
    // it on again brings them back.
    bool available = true;
    QMap<QString, QString> secrets;

    bool isAvailable() override { return available; }
    Reading read(const QString &key) override
    {
        if (!available)
            return {};
        return secrets.contains(key) ? Reading{Status::Done, secrets[key]} : Reading{Status::NotFound, {}};
    }
    Status write(const QString &key, const QString &value) override
    {
        if (!available)
            return Status::Unavailable;
        secrets[key] = value;
        return Status::Done;
    }
    Status remove(const QString &key) override
    {
        // Availability comes first, so a service that is gone keeps its entry. QMap::remove
        // returns how many entries went, so 0 becomes NotFound.
        return !available ? Status::Unavailable : secrets.remove(key) ? Status::Done : Status::NotFound;
    }
};

const SecretSetting &kPass = Preferences::MailPassword;

SettingsDocument documentWith(const QStringList &lines)
{
    SettingsDocument document;
    document.setLines(lines);
    return document;
}

// Which service the process was started with (see tests/support/run-with-keyring.sh).
QString secretService()
{
    // An unset variable gives an empty string, which is neither "running" nor "none", so a plain
    // run skips both tests of the real service.
    return qEnvironmentVariable("STOWIT_SECRET_SERVICE");
}

} // namespace

class TestSecretSettings : public QObject
{
    Q_OBJECT
private slots:
    void whereAPasswordGoes_data()
    {
        QTest::addColumn<bool>("serviceAnswers");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("plainInDocument");
        QTest::addColumn<bool>("inService");
        QTest::newRow("new, service") << true << QStringList{} << "s3cret" << false << true;
        QTest::newRow("new, no service") << false << QStringList{} << "s3cret" << true << false;
        QTest::newRow("older document moves into the service")
            << true << QStringList{"[Email]", "Pass=old"} << "s3cret" << false << true;
        QTest::newRow("older document, no service")
            << false << QStringList{"[Email]", "Pass=old"} << "s3cret" << true << false;
        // An empty password needs no secret: Pass is there with an empty value, PassSecret is
        // absent and the store holds nothing, although the service answers.
        QTest::newRow("emptied") << true << QStringList{"[Email]", "Pass=old"} << "" << true << false;
    }
    void whereAPasswordGoes()
    {
        QFETCH(bool, serviceAnswers);
        QFETCH(QStringList, before);
        QFETCH(QString, password);
        QFETCH(bool, plainInDocument);
        QFETCH(bool, inService);
        MemorySecrets store;
        store.available = serviceAnswers;
        SettingsDocument document = documentWith(before);

        const SecretKept kept = WriteSecret(document, kPass, password, store);
        // The result depends on whether the service answers, even in the row "emptied", where it
        // is InSecretService though nothing is stored.
        QCOMPARE(kept, serviceAnswers ? SecretKept::InSecretService : SecretKept::InDocument);
        QCOMPARE(document.hasKey("Email", "Pass"), plainInDocument);
        if (plainInDocument)
            QCOMPARE(document.readString("Email", "Pass"), password);
        QCOMPARE(document.hasKey("Email", "PassSecret"), inService);
        QCOMPARE(store.secrets.size(), inService ? 1 : 0);
        // Searches the whole document, not just Pass, for the password in plain, but only in rows
        // where the service holds it.
        QVERIFY(!document.lines().join(u'\n').contains(QStringLiteral("s3cret")) || !inService);
        QCOMPARE(ReadSecret(document, kPass, store), password);
    }

    // A second write keeps the key; emptying the password removes the secret.
    void rewritingKeepsOneSecret()
    {
        MemorySecrets store;
        SettingsDocument document;
        WriteSecret(document, kPass, QStringLiteral("one"), store);
        const QString reference = document.readString("Email", "PassSecret");
        WriteSecret(document, kPass, QStringLiteral("two"), store);
        QCOMPARE(document.readString("Email", "PassSecret"), reference);
        // The reference in the document is the key in the store; a second entry here would be a
        // secret nothing refers to. The extra parentheses keep the commas inside the braces from
        // splitting the macro's arguments.
        QCOMPARE(store.secrets, (QMap<QString, QString>{{reference, "two"}}));
        WriteSecret(document, kPass, {}, store);
        QVERIFY(store.secrets.isEmpty());
        QCOMPARE(ReadSecret(document, kPass, store), QString());
    }

    // The document refers to the service, but the service is gone (another session, another
    // machine): the password reads as empty, never as the reference.
    void aReferenceWithoutItsServiceReadsAsEmpty()
    {
        MemorySecrets store;
        SettingsDocument document;
        WriteSecret(document, kPass, QStringLiteral("s3cret"), store);
        store.available = false;
        QCOMPARE(ReadSecret(document, kPass, store), QString());
        store.available = true;
        // Now the service answers but has no entry for the reference, so the read is NotFound
        // instead of unavailable.
        store.secrets.clear();
        QCOMPARE(ReadSecret(document, kPass, store), QString());
    }

    void theRealServiceKeepsTheSecret()
    {
        if (secretService() != u"running")
            QSKIP("needs tests/support/run-with-keyring.sh with gnome-keyring and dbus-run-session installed");
        KeychainSecretStore store(QStringLiteral("Stow.it test"));
        QVERIFY(store.isAvailable());
        // The write must take the old Pass out, or that password would stay readable beside the
        // new reference.
        SettingsDocument document = documentWith({"[Email]", "Name=Me", "Pass=from an older version"});
        QCOMPARE(WriteSecret(document, kPass, QStringLiteral("pä$$ wörd"), store), SecretKept::InSecretService);
        QVERIFY(!document.hasKey("Email", "Pass"));
        QCOMPARE(ReadSecret(document, kPass, store), QStringLiteral("pä$$ wörd"));
        // Read back through a store of its own, as the next start of the program would.
        KeychainSecretStore again(QStringLiteral("Stow.it test"));
        QCOMPARE(again.read(document.readString("Email", "PassSecret")).value, QStringLiteral("pä$$ wörd"));

        WriteSecret(document, kPass, {}, store);
        QCOMPARE(again.read(document.readString("Email", "PassSecret")).status, SecretStore::Status::NotFound);
    }

    void withoutAServiceThePasswordStaysInTheDocument()
    {
        if (secretService() != u"none")
            QSKIP("run with no session bus only");
        KeychainSecretStore store(QStringLiteral("Stow.it test"));
        QVERIFY(!store.isAvailable());
        SettingsDocument document;
        QCOMPARE(WriteSecret(document, kPass, QStringLiteral("s3cret"), store), SecretKept::InDocument);
        QCOMPARE(document.readString("Email", "Pass"), QStringLiteral("s3cret"));
        QCOMPARE(ReadSecret(document, kPass, store), QStringLiteral("s3cret"));
    }
};

QTEST_GUILESS_MAIN(TestSecretSettings)
#include "tst_secret_settings.moc"
