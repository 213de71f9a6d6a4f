#include "support/CaptureSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The program watching a home folder of the test's own, with three copies of each file kept.
struct Watching
{
    QTemporaryDir home;
    CaptureSession session{{"ShellAsSource=1", "FileVersionsToKeep=3", "StartWizard=0"}, CaptureSession::Start::Later};

    Watching()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        session.program().process().setProcessEnvironment(environment);
        session.program().start();
        session.waitForWindow();
    }
    // Runs a shell script in the home folder, as an editor would save.
    void run(const QString &script) const
    {
        QProcess sh;
        sh.setWorkingDirectory(home.path());
        sh.start(QStringLiteral("sh"), {QStringLiteral("-ec"), script});
        QVERIFY(sh.waitForFinished(10000));
        QCOMPARE(sh.exitCode(), 0);
    }
    QStringList captions() const
    {
        QStringList out;
        for (const QJsonObject &item : session.items())
            out << item.value("Caption").toString();
        out.sort();
        return out;
    }
    // The watch is set up once a file saved in the home is kept.
    bool waitUntilWatching()
    {
        for (int n = 0; n < 60; ++n) {
            run(QStringLiteral("printf %1 > probe.txt").arg(n));
            QTest::qWait(250);
            if (captions().contains(QStringLiteral("probe.txt")))
                return true;
        }
        return false;
    }
    QString versions() const { return session.dataFolder() + QStringLiteral("kvScrapbookSettings/Versions/"); }
    QStringList versionNames() const { return QDir(versions()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

class TestE2eFileVersions : public QObject
{
    Q_OBJECT
private slots:
    void savedFilesAreKeptWithTheirVersions()
    {
        Watching w;
        QVERIFY(w.session.ready());
        QVERIFY(w.waitUntilWatching());

        // Saved as GTK editors save: a temporary file renamed over the original.
        for (const char *content : {"first", "second", "third"}) {
            w.run(QStringLiteral("mkdir -p docs; printf %1 > docs/.goutputstream-AB12; "
                                 "mv docs/.goutputstream-AB12 docs/notes.txt")
                      .arg(QLatin1String(content)));
            QTest::qWait(400);
        }
        QTRY_COMPARE_WITH_TIMEOUT(w.versionNames(), (QStringList{"0;notes.txt", "1;notes.txt"}), 10000);
        QCOMPARE(contentOf(w.session.dataFolder() + QStringLiteral("notes.txt")), QByteArray("third"));
        QCOMPARE(contentOf(w.versions() + QStringLiteral("0;notes.txt")), QByteArray("second"));
        QCOMPARE(contentOf(w.versions() + QStringLiteral("1;notes.txt")), QByteArray("first"));

        // Saved as vim saves: the original kept aside as a backup, written anew, the backup gone.
        // One save, one version; the backup never becomes an item.
        w.run(QStringLiteral("cd docs; mv notes.txt notes.txt~; printf fourth > notes.txt; rm notes.txt~"));
        QTRY_COMPARE_WITH_TIMEOUT(contentOf(w.session.dataFolder() + QStringLiteral("notes.txt")), QByteArray("fourth"),
                                  10000);
        QTest::qWait(500);
        QCOMPARE(contentOf(w.versions() + QStringLiteral("0;notes.txt")), QByteArray("third"));
        QCOMPARE(contentOf(w.versions() + QStringLiteral("1;notes.txt")), QByteArray("second"));

        // A rename is a save of the new name; the trash and files the filter refuses are not kept.
        w.run(QStringLiteral("printf plan > docs/plan.txt; mkdir -p .local/share/Trash/files; "
                             "printf gone > .local/share/Trash/files/old.txt; printf bin > tool.exe"));
        QTest::qWait(400);
        w.run(QStringLiteral("mv docs/plan.txt docs/final.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(w.captions().contains(QStringLiteral("final.txt")), 10000);
        QTest::qWait(500);
        QCOMPARE(w.captions(), (QStringList{"final.txt", "notes.txt", "plan.txt", "probe.txt"}));
        for (const QJsonObject &item : w.session.items())
            if (item.value("Caption").toString() == u"notes.txt")
                QCOMPARE(item.value("TheContent").toString(), w.home.path() + QStringLiteral("/docs/notes.txt"));
    }
};

QTEST_MAIN(TestE2eFileVersions)
#include "tst_e2e_file_versions.moc"
