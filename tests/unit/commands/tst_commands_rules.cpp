/*
 * Tests three rules that depend only on their input: the name and extension proposed when an item
 * is saved, the menu commands available for a selection, and whether the calendar opens an item.
 * Each test has a data function whose rows supply the input and the expected answer. The body
 * fills a small record, or passes the content type alone, and compares the result. No history,
 * settings or window takes part, so a new case needs only a new row.
 */
#include "commands/ItemMenuRules.h"
#include "commands/SaveNames.h"
#include "core/ItemKinds.h"
#include "core/items/ItemRecord.h"

#include <QTest>

class TestCommandsRules : public QObject
{
    Q_OBJECT
private slots:
    void proposedNames_data()
    {
        QTest::addColumn<int>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        // For the three text kinds the name is fixed by the type; the caption "whatever" must
        // leave no trace in it.
        QTest::newRow("text") << ContentCode::Text << "whatever"
                              << "Clipboard.txt"
                              << "txt";
        QTest::newRow("rich text") << ContentCode::RichText << "whatever"
                                   << "RichText.rtf"
                                   << "rtf";
        QTest::newRow("html") << ContentCode::Html << "whatever"
                              << "Clipboard.html"
                              << "html";
        QTest::newRow("bare e-mail") << ContentCode::Url << "ann@example.com"
                                     << "ann@example.com"
                                     << "";
        QTest::newRow("e-mail with a name") << ContentCode::Url << "Ann Lee <ann@example.com>"
                                            << "ann@example.com"
                                            << "";
        QTest::newRow("host of three labels") << ContentCode::Url << "https://www.example.com/a/b"
                                              << "example.com"
                                              << "";
        QTest::newRow("host of two labels") << ContentCode::Url << "https://example.com/a"
                                            << "com"
                                            << "";
        QTest::newRow("no slash after the dot") << ContentCode::Url << "www.example.com"
                                                << ""
                                                << "";
        QTest::newRow("no dot at all") << ContentCode::Url << "http://localhost/x"
                                       << "localhost"
                                       << "";
        // A file proposes its whole caption as the name. The extension is what follows the last
        // dot, cut to five characters: "a.torrents" keeps its name but gives "torre", and
        // "a.tar.gz" gives "gz".
        QTest::newRow("file") << ContentCode::FirstOwnIcon << "photo.jpeg"
                              << "photo.jpeg"
                              << "jpeg";
        QTest::newRow("long extension cut to 5") << ContentCode::GenericFile << "a.torrents"
                                                 << "a.torrents"
                                                 << "torre";
        QTest::newRow("last extension only") << ContentCode::PictureFile << "a.tar.gz"
                                             << "a.tar.gz"
                                             << "gz";
        QTest::newRow("file without extension") << ContentCode::GenericFile << "README"
                                                << "README"
                                                << "";
    }
    void proposedNames()
    {
        QFETCH(int, contentType);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(QString, extension);
        // The proposal is tested on type and caption alone; the record's other fields keep their
        // defaults.
        ItemRecord item;
        item.contentType = contentType;
        item.caption = caption;
        const SaveProposal proposal = ProposedSaveName(item);
        QCOMPARE(proposal.name, name);
        QCOMPARE(proposal.extension, extension);
    }

    void menuAvailability_data()
    {
        QTest::addColumn<bool>("tableView");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("groupRow");
        QTest::addColumn<int>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("secure");
        // reminder, share, versions, set group / protect / unprotect
        QTest::addColumn<QList<bool>>("enabled");
        const int text = ContentCode::Text;
        const int file = ContentCode::GenericFile;
        // This row is the base case. The three rows after it each change one condition, so the
        // flag that flips shows what that condition controls.
        QTest::newRow("one text, table") << true << 1 << false << text << "t" << true
                                         << QList<bool>{true, true, false, true};
        // Outside the table view the reminder is lost, while share and set group stay.
        QTest::newRow("one text, cards") << false << 1 << false << text << "t" << true
                                         << QList<bool>{false, true, false, true};
        // Without a secure connection only share is lost.
        QTest::newRow("no secure connection")
            << true << 1 << false << text << "t" << false << QList<bool>{true, false, false, true};
        // Reminder and share need exactly one selected row; set group also works on several.
        QTest::newRow("two rows") << true << 2 << false << text << "t" << true
                                  << QList<bool>{false, false, false, true};
        // One group row in the selection turns off all four commands, whether it is selected alone
        // or with others.
        QTest::newRow("group row among them")
            << true << 2 << true << file << "a.txt" << true << QList<bool>{false, false, false, false};
        QTest::newRow("only a group row")
            << true << 1 << true << file << "a.txt" << true << QList<bool>{false, false, false, false};
        // Here versions appear and share goes: a plain file has versions, but being a single item
        // is not enough to share it.
        QTest::newRow("one file") << true << 1 << false << file << "a.txt" << true
                                  << QList<bool>{true, false, true, true};
        // This type with a ".PNG" caption is expected to have both share and versions, where the
        // text row has only share and the "a.txt" row only versions. The capitals in the extension
        // must not matter.
        QTest::newRow("one picture file") << true << 1 << false << ContentCode::FirstOwnIcon << "a.PNG" << true
                                          << QList<bool>{true, true, true, true};
        // A folder is no file in this respect: it has neither versions nor share.
        QTest::newRow("one folder") << true << 1 << false << ContentCode::Folder << "f" << true
                                    << QList<bool>{true, false, false, true};
        QTest::newRow("one link") << true << 1 << false << ContentCode::Url << "www.a.com" << true
                                  << QList<bool>{true, true, false, true};
        QTest::newRow("html") << true << 1 << false << ContentCode::Html << "page" << true
                              << QList<bool>{true, false, false, true};
    }
    void menuAvailability()
    {
        QFETCH(bool, tableView);
        QFETCH(int, selected);
        QFETCH(bool, groupRow);
        QFETCH(int, contentType);
        QFETCH(QString, caption);
        QFETCH(bool, secure);
        QFETCH(QList<bool>, enabled);
        ItemMenuInput input;
        input.tableView = tableView;
        input.selectedCount = selected;
        input.groupRowSelected = groupRow;
        input.contentType = contentType;
        input.caption = caption;
        input.secureConnection = secure;
        input.copyLink = true;
        const ItemMenuAvailability result = ItemMenuRules(input);
        // The list must name the results in the same order as the "enabled" column, since a
        // failure reports only the index that differs.
        QCOMPARE((QList<bool>{result.reminder, result.share, result.versions, result.setGroup}), enabled);
        // Protect and unprotect have no column of their own because they must follow set group in
        // every row.
        QCOMPARE(result.protect, result.setGroup);
        QCOMPARE(result.unprotect, result.setGroup);
        // Both favorite commands stay on in every row, even with a group row selected.
        QVERIFY(result.favorite && result.unfavorite);
        QVERIFY(result.copy && !result.open && !result.remove); // the navigation bar's twins
    }

    void calendarOpensOnlyWhatItsCaptionNames_data()
    {
        QTest::addColumn<int>("contentType");
        QTest::addColumn<bool>("opens");
        QTest::newRow("text") << ContentCode::Text << false;
        QTest::newRow("file") << ContentCode::GenericFile << true;
        QTest::newRow("folder") << ContentCode::Folder << true;
        QTest::newRow("picture") << ContentCode::PictureFile << true;
        QTest::newRow("address") << ContentCode::Url << true;
        QTest::newRow("html") << ContentCode::Html << false;
        QTest::newRow("rich text") << ContentCode::RichText << false;
        // A file with its own icon does not open from the calendar, although the generic file type
        // does. The next row takes a code 40 higher to show that the answer is not special to the
        // first code of that range.
        QTest::newRow("file with its own icon") << ContentCode::FirstOwnIcon << false;
        QTest::newRow("a later icon") << ContentCode::FirstOwnIcon + 40 << false;
    }
    void calendarOpensOnlyWhatItsCaptionNames()
    {
        QFETCH(int, contentType);
        QFETCH(bool, opens);
        QCOMPARE(OpensFromCalendar(contentType), opens);
    }
};

// No application object is created, so a rule tested here must not come to need one, for example
// for an event loop.
QTEST_APPLESS_MAIN(TestCommandsRules)
#include "tst_commands_rules.moc"
