/*
 * Runs OfficeConverter against a shell script that stands in for soffice, and checks the arguments
 * it passes, the result it reports and that no process outlives it. FakeConverter puts the script
 * on PATH for one test; the script records its arguments, then does what the test asked. convert()
 * runs one conversion to its end, while processFolder() leads from the pid a hanging script wrote
 * to its folder under /proc. PATH belongs to the whole process, so each test has to put it back.
 */
#include "support/TempFolder.h"
#include "views/preview/OfficeConversion.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// A converter on PATH that records its arguments one a line and writes a PDF (or sleeps).
struct FakeConverter
{
    TempFolder tmp;
    // Read as the object is built, before the constructor's body changes PATH, so the destructor
    // has the earlier value to restore.
    QByteArray oldPath = qgetenv("PATH");

    // The behaviour is shell text run after the arguments are recorded, so the record is there
    // even when the behaviour fails or hangs.
    explicit FakeConverter(const QByteArray &behaviour)
    {
        const QString bin = tmp.folder(QStringLiteral("bin"));
        const QString script = tmp.write(QStringLiteral("bin/soffice"),
                                         "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                                             + QFile::encodeName(tmp.path("args")) + "\"\n" + behaviour + "\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        // PATH is replaced, not extended: an installed soffice can't be picked up instead. The
        // script inherits this PATH and finds no outside command by name, hence the full path of
        // /bin/sleep in the hanging behaviours.
        qputenv("PATH", QFile::encodeName(bin));
    }
    // A failed QCOMPARE or QVERIFY returns from the test at once; restoring here covers that way
    // out too.
    ~FakeConverter() { qputenv("PATH", oldPath); }

    // The record has a line break after each argument; skipping empty parts drops the piece after
    // the last one. An empty argument would be lost the same way.
    QStringList arguments() const
    {
        QFile file(tmp.path(QStringLiteral("args")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

// Converts and waits for the result; null when none came.
QString convert(const QString &document, const QString &outputFolder, int timeoutMs)
{
    OfficeConverter converter;
    QSignalSpy finished(&converter, &OfficeConverter::finished);
    if (!converter.start(document, outputFolder, timeoutMs))
        return QStringLiteral("no converter");
    // Waits ten seconds longer than the converter's own limit, so that its timeout runs out first
    // and can still be reported.
    if (!finished.wait(timeoutMs + 10000))
        return {};
    return finished.first().first().toString();
}

// The hanging scripts write their pid to "$0.pid", which is bin/soffice.pid beside the script.
// Null as long as that file can't be opened, which lets a test poll until the script has started.
QString processFolder(const FakeConverter &converter)
{
    QFile pidFile(converter.tmp.path(QStringLiteral("bin/soffice.pid")));
    return pidFile.open(QIODevice::ReadOnly)
               ? QStringLiteral("/proc/") + QString::fromLatin1(pidFile.readAll().trimmed())
               : QString();
}

} // namespace

class TestOfficeConversion : public QObject
{
    Q_OBJECT
private slots:
    void convertsWithArgumentsAsAList()
    {
        // The output folder and name follow the converter's own rule: the document's base name.
        FakeConverter converter(
            "outdir=\"\"; prev=\"\"; for a in \"$@\"; do [ \"$prev\" = --outdir ] && outdir=$a; prev=$a; done\n"
            "printf '%%PDF-1.4' > \"$outdir/a; b \\$(touch x).pdf\"");
        // The name holds a semicolon, a space and a command substitution. Handed over as one
        // element of a list it must arrive unchanged, where a shell command line would split or
        // run it.
        const QString document = converter.tmp.write(QStringLiteral("a; b $(touch x).docx"), "document");
        const QString out = converter.tmp.folder(QStringLiteral("out"));
        const QString pdf = convert(document, out, 10000);
        QCOMPARE(pdf, out + QStringLiteral("a; b $(touch x).pdf"));
        const QStringList arguments = converter.arguments();
        // The first argument is checked on its own below. The output folder is expected without
        // the slash that folder() puts at its end, hence chopped(1).
        QCOMPARE(arguments.mid(1), QStringList({"--headless", "--norestore", "--nologo", "--convert-to", "pdf",
                                                "--outdir", out.chopped(1), document}));
        QVERIFY(arguments.first().startsWith(QStringLiteral("-env:UserInstallation=file://")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("x")));
    }

    void failureGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("behaviour");
        QTest::newRow("exit code") << QByteArray("exit 1");
        // A converter that ends with code 0 but leaves no PDF counts as failed too: the exit code
        // alone isn't enough.
        QTest::newRow("no PDF written") << QByteArray("exit 0");
    }
    void failureGivesNothing()
    {
        QFETCH(QByteArray, behaviour);
        FakeConverter converter(behaviour);
        const QString document = converter.tmp.write(QStringLiteral("a.xlsx"), "sheet");
        QCOMPARE(convert(document, converter.tmp.folder(QStringLiteral("out")), 10000), QStringLiteral(""));
    }

    void aConverterThatHangsIsKilled()
    {
        // exec puts sleep in the shell's place under the same pid, so the pid written is that of
        // the process that hangs, and no child is left when it is killed.
        FakeConverter converter("echo $$ > \"$0.pid\"; exec /bin/sleep 30");
        const QString document = converter.tmp.write(QStringLiteral("a.doc"), "document");
        QCOMPARE(convert(document, converter.tmp.folder(QStringLiteral("out")), 300), QStringLiteral(""));
        const QString process = processFolder(converter);
        QVERIFY(!process.isEmpty());
        // A killed process keeps its folder under /proc until its parent has waited for it, so
        // this checks that it was reaped as well as ended.
        QVERIFY(!QFileInfo::exists(process));
    }

    // Cancelled, started again or let go of, a conversion is killed and reports nothing.
    void aConversionLetGoOfIsKilled_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancelled") << 0;
        QTest::newRow("another started") << 1;
        QTest::newRow("converter destroyed") << 2;
    }
    void aConversionLetGoOfIsKilled()
    {
        QFETCH(int, how);
        FakeConverter converter("echo $$ > \"$0.pid\"; exec /bin/sleep 30");
        const QString document = converter.tmp.write(QStringLiteral("a.doc"), "document");
        auto office = std::make_unique<OfficeConverter>();
        QSignalSpy finished(office.get(), &OfficeConverter::finished);
        // With a limit of 60 seconds the timeout can't be what ends the process in this test.
        QVERIFY(office->start(document, converter.tmp.folder(QStringLiteral("out")), 60000));
        // The script needs a moment to start; letting go before the pid is written would leave
        // nothing to check.
        QTRY_VERIFY(!processFolder(converter).isEmpty());
        // Read once and kept, because with "another started" the second script writes its own pid
        // to the same file.
        const QString process = processFolder(converter);
        QVERIFY(QFileInfo::exists(process));
        if (how == 0)
            office->cancel();
        else if (how == 1)
            QVERIFY(office->start(converter.tmp.write(QStringLiteral("b.doc"), "other"), converter.tmp.path(), 60000));
        else
            office.reset();
        // Checked without waiting: the process must be gone by the time cancel(), start() or the
        // destructor returns.
        QVERIFY(!QFileInfo::exists(process));
        // Gives a signal still on its way time to arrive. The second conversion of "another
        // started" sleeps for 30 seconds, so it has nothing to report yet either.
        QTest::qWait(100);
        QCOMPARE(finished.size(), 0);
    }

    void withoutConverterNothing()
    {
        TempFolder tmp;
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tmp.folder(QStringLiteral("empty"))));
        const QString result = convert(tmp.write(QStringLiteral("a.doc"), "x"), tmp.path(), 1000);
        // Restored before the comparison, which returns from the test when it fails; no
        // FakeConverter does it here.
        qputenv("PATH", oldPath);
        QCOMPARE(result, QStringLiteral("no converter"));
    }
};

QTEST_GUILESS_MAIN(TestOfficeConversion)
#include "tst_office_conversion.moc"
