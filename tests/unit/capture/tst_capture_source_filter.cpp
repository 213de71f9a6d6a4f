/*
 * Pins down how the list of refused applications is read: SplitCommaText() cuts the setting into
 * entries, and IsSourceAllowed() takes them as regular expressions for the source's name. An entry
 * that is a path counts by its last part alone, case is ignored, and a match anywhere in the name
 * refuses the source. An entry that is no valid expression ends in a StorageError whose message
 * contains it.
 */
#include "capture/SourceFilter.h"
#include "core/SettingsDocument.h"
#include "files/StorageError.h"

#include <QTest>

class TestSourceFilter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the _data slot first and then the slot of the same name once per row; the
    // column names and types have to match its QFETCH lines.
    void isSourceAllowed_data();
    void isSourceAllowed();
    void invalidEntry_data();
    void invalidEntry();
};

void TestSourceFilter::isSourceAllowed_data()
{
    QTest::addColumn<QString>("appsNotToStore");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("nothing listed") << ""
                                    << "notepad.exe" << true;
    QTest::newRow("listed") << "notepad.exe"
                            << "notepad.exe" << false;
    QTest::newRow("other application") << "notepad.exe"
                                       << "calc.exe" << true;
    QTest::newRow("name in capitals") << "notepad.exe"
                                      << "NOTEPAD.EXE" << false;
    QTest::newRow("dot is a wildcard") << "notepad.exe"
                                       << "notepad_exe" << false;
    QTest::newRow("matches anywhere") << "pad"
                                      << "notepad.exe" << false;
    // The name vscode contains code, but ^ ties the match to the start.
    QTest::newRow("anchored expression") << "^code$"
                                         << "vscode" << true;
    QTest::newRow("anchored expression matches") << "^code$"
                                                 << "Code" << false;
    // The path has to be cut before it becomes an expression: taken whole, its \W and \n would be
    // read as escapes.
    QTest::newRow("Windows path") << "C:\\Windows\\notepad.exe"
                                  << "notepad.exe" << false;
    QTest::newRow("folder of a path ignored") << "C:\\Tools\\x.exe"
                                              << "Tools.exe" << true;
    // The colon also ends the folder part, which leaves notepad.exe.
    QTest::newRow("drive without folder") << "C:notepad.exe"
                                          << "notepad.exe" << false;
    QTest::newRow("Unix path") << "/usr/bin/gedit"
                               << "gedit" << false;
    // Nothing is left after the last separator. An empty expression would match every name, so
    // such entries must not be tried.
    QTest::newRow("folder alone matches nothing") << "C:\\Tools\\, /usr/bin/"
                                                  << "anything" << true;
    QTest::newRow("second of comma list") << "calc.exe,notepad.exe"
                                          << "notepad.exe" << false;
    QTest::newRow("blank-separated list") << "calc.exe  mspaint.exe"
                                          << "mspaint.exe" << false;
    QTest::newRow("quoted entry with a blank") << "\"my app\""
                                               << "my app" << false;
    // If the entry were split at the blank, my alone would refuse my.exe.
    QTest::newRow("quoted entry is one expression") << "\"my app\""
                                                    << "my.exe" << true;
    QTest::newRow("empty entries skipped") << ",, ,"
                                           << "notepad.exe" << true;
}

void TestSourceFilter::isSourceAllowed()
{
    QFETCH(QString, appsNotToStore);
    QFETCH(QString, source);
    QFETCH(bool, allowed);
    QCOMPARE(IsSourceAllowed(SplitCommaText(appsNotToStore), source), allowed);
}

void TestSourceFilter::invalidEntry_data()
{
    QTest::addColumn<QString>("appsNotToStore");
    QTest::addColumn<QString>("badEntry");

    QTest::newRow("open bracket") << "[broken"
                                  << "[broken";
    QTest::newRow("open parenthesis") << "calc.exe, (x"
                                      << "(x";
    // A file mask is not a valid expression here: the star has nothing before it to repeat.
    QTest::newRow("nothing to repeat") << "*.exe"
                                       << "*.exe";
    // The refusal by the first entry does not hide the broken second one.
    QTest::newRow("after a matching entry") << "notepad.exe, note("
                                            << "note(";
}

void TestSourceFilter::invalidEntry()
{
    QFETCH(QString, appsNotToStore);
    QFETCH(QString, badEntry);
    try {
        // In the last row the first entry already matches notepad.exe, so the error comes only if
        // the entries after a match are still checked.
        IsSourceAllowed(SplitCommaText(appsNotToStore), QStringLiteral("notepad.exe"));
        QFAIL("no error for an invalid expression");
    } catch (const StorageError &error) {
        QVERIFY2(error.message().contains(badEntry), qPrintable(error.message()));
    }
}

QTEST_APPLESS_MAIN(TestSourceFilter)
#include "tst_capture_source_filter.moc"
