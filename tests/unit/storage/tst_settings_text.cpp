/*
 * Checks the settings text from the bottom up: the bytes of a saved file, the rules for sections,
 * keys and values, the decoding of bytes into lines, and the comma-separated lists. Two further
 * tests go higher, to the choice of the working folder and to a save through AppContext that
 * fails. Where a file is involved, SaveScrambledText writes it, and it is read back either by
 * unscrambling the raw bytes or by the code that normally consumes it. Each test builds its own
 * documents and temporary folder, so they can run in any order.
 */
#include "core/AppContext.h"
#include "core/DataFolders.h"
#include "core/ScrambledFile.h"
#include "core/SettingsDocument.h"
#include "platform/fake/ScriptedDialogs.h"
#include "storage/Scrambler.h"
#include "support/TempFolder.h"

#include <QTest>

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table of rows for the slot of the same name, which then runs once per row.
class TestSettingsText : public QObject
{
    Q_OBJECT
private slots:
    void writtenFileHasExactBytes()
    {
        // Sections and keys match without regard to case, and the first spelling stays. So
        // "general settings" adds ZipFolder to the existing first section, although another
        // section was started in between, and "copytext" overwrites CopyText in its old place,
        // turning its value into 0.
        SettingsDocument doc;
        doc.writeBool(QStringLiteral("General Settings"), QStringLiteral("CopyText"), true);
        doc.writeInteger(QStringLiteral("Application Position"), QStringLiteral("Left"), -5);
        doc.writeBool(QStringLiteral("general settings"), QStringLiteral("ZipFolder"), false);
        doc.writeString(QStringLiteral("General Settings"), QStringLiteral("copytext"), QStringLiteral("0"));
        TempFolder tmp;
        const QString path = tmp.path(QStringLiteral("s.stm"));
        SaveScrambledText(doc.lines(), path);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // Source and destination are the same buffer, so the unscrambling has to work in place and
        // keep the length.
        UnscrambleBuffer(bytes.constData(), bytes.size(), bytes.data(), bytes.size(), kFileKey);
        const QString text = QStringLiteral("[General Settings]\r\nCopyText=0\r\nZipFolder=0\r\n\r\n"
                                            "[Application Position]\r\nLeft=-5\r\n\r\n");
        // The expected bytes are the mark FF FE and then each UTF-16 unit with its low byte first:
        // "[" becomes 5B 00. Building them by shifts keeps the result independent of the byte
        // order of the machine.
        QByteArray expected("\xFF\xFE", 2);
        for (QChar c : text)
            expected.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QCOMPARE(bytes, expected);
    }

    void readingRules()
    {
        SettingsDocument doc;
        // Each line stands for one reading rule: a key ahead of any section, blanks around and
        // inside the brackets, a comment, an empty line, blanks around "=", and values that
        // contain "=" themselves.
        doc.setLines({QStringLiteral("Orphan=before any section"), QStringLiteral("  [ General Settings ]  "),
                      QStringLiteral("; a comment"), QString(), QStringLiteral("  LimitItems =  25 "),
                      QStringLiteral("NoEqualsSign"), QStringLiteral("Url=http://a/b?x=1"), QStringLiteral("Flag=7"),
                      QStringLiteral("Hex=$1F"), QStringLiteral("Bad=twelve")});
        QCOMPARE(doc.sectionNames(), QStringList{QStringLiteral("General Settings")});
        QCOMPARE(doc.readInteger(QStringLiteral("GENERAL SETTINGS"), QStringLiteral("limititems"), 0), 25);
        // Only the first "=" separates key from value, so the one in the query part stays in the
        // value.
        QCOMPARE(doc.general(QStringLiteral("Url")), QStringLiteral("http://a/b?x=1"));
        QCOMPARE(doc.generalBool(QStringLiteral("Flag"), false), true);
        // A leading "$" marks hexadecimal: 1F is 1 * 16 + 15 = 31.
        QCOMPARE(doc.generalInt(QStringLiteral("Hex"), 0), 31);
        // Text that is no number gives the caller's default; 9 is used so that a plain 0 would not
        // pass.
        QCOMPARE(doc.generalInt(QStringLiteral("Bad"), 9), 9);
        QCOMPARE(doc.general(QStringLiteral("Orphan"), QStringLiteral("none")), QStringLiteral("none"));
        // A line without "=" is kept as it is.
        QVERIFY(doc.lines().contains(QStringLiteral("NoEqualsSign")));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList cafe{QStringLiteral("[a]"), QStringLiteral("k=café")};
        // The length must be given, because the array would otherwise end at the first zero byte:
        // 2 bytes of mark plus 13 units of 2 bytes make 28.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0c\0a\0f\0\xE9\0\r\0\n\0", 28) << cafe;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[a]\r\nk=caf\xC3\xA9\r\n") << cafe;
        QTest::newRow("no mark: valid UTF-8") << QByteArray("[a]\r\nk=caf\xC3\xA9\r\n") << cafe;
        // E9 opens a three-byte sequence in UTF-8, and a line end cannot continue it. The bytes
        // are therefore not valid UTF-8 and are read as Windows-1252, where E9 is é.
        QTest::newRow("no mark: Windows-1252") << QByteArray("[a]\r\nk=caf\xE9\r\n") << cafe;
        QTest::newRow("no mark: Windows-1252 beyond Latin-1")
            << QByteArray("k=\x80\x93") << QStringList{QStringLiteral("k=\u20AC\u201C")};
        QTest::newRow("CR only") << QByteArray("[a]\rk=caf\xC3\xA9\r") << cafe;
        // CR LF counts as one line end, but LF CR as two, which is where the empty line between
        // "d" and "e" comes from.
        QTest::newRow("CR LF, LF and CR mixed")
            << QByteArray("a\r\nb\nc\rd\n\re") << QStringList{"a", "b", "c", "d", "", "e"};
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(DecodeSettingsText(bytes), lines);
    }

    void commaText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("commas") << "a.exe,b.exe" << QStringList{"a.exe", "b.exe"};
        QTest::newRow("blanks separate") << "a.exe b.exe" << QStringList{"a.exe", "b.exe"};
        QTest::newRow("quoted") << "\"my app.exe\",\"x,y\"" << QStringList{"my app.exe", "x,y"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void commaText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QCOMPARE(SplitCommaText(text), entries);
        // The round trip compares entries, not text, since different texts such as "a.exe,b.exe"
        // and "a.exe b.exe" stand for the same list.
        QCOMPARE(SplitCommaText(JoinCommaText(entries)), entries);
    }

    void workingFolderResolution()
    {
        TempFolder tmp;
        const DataFolders folders = DataFolders::forExecutableFolder(tmp.path());
        QDir().mkpath(folders.localDataFolder() + QStringLiteral("kvScrapbookSettings"));
        QCOMPARE(ResolveWorkingFolder(folders), folders.localDataFolder()); // no bootstrap file

        const QString elsewhere = tmp.folder(QStringLiteral("elsewhere"));
        SettingsDocument bootstrap;
        bootstrap.writeString(QStringLiteral("General Settings"), QStringLiteral("CurrentWorkingFolder"), elsewhere);
        SaveScrambledText(bootstrap.lines(), folders.bootstrapSettingsFile());
        QCOMPARE(ResolveWorkingFolder(folders), elsewhere);

        // A deleted folder: the local data folder, and nothing is created at the old place.
        QDir(elsewhere).removeRecursively();
        // The bootstrap file still names the old folder, so the fallback here comes from the
        // folder being gone, not from a missing setting as in the first check.
        QCOMPARE(ResolveWorkingFolder(folders), folders.localDataFolder());
        QVERIFY(!QFileInfo::exists(elsewhere));
    }

    void saveSettingsFailureTellsTheUser()
    {
        ScriptedDialogs dialogs;
        AppContext context(dialogs);
        TempFolder tmp;
        context.settings.writeBool(QStringLiteral("General Settings"), QStringLiteral("CopyText"), true);
        // The target folder is a file: the save must fail and say so.
        const QString notAFolder = tmp.write(QStringLiteral("file"), "x") + u'/';
        QVERIFY(!context.saveSettings(notAFolder));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(
            dialogs.shown.first().startsWith(QStringLiteral("Failed. Try running Stow.it \"as administrator\"\r\n")));
        // The failed save leaves the settings in memory unchanged.
        QCOMPARE(context.settings.generalBool(QStringLiteral("CopyText"), false), true);
    }
};

QTEST_APPLESS_MAIN(TestSettingsText)
#include "tst_settings_text.moc"
