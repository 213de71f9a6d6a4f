/*
 * Runs the main window over small histories and checks the commands that find nothing to act on: a
 * record hidden by a search or a filter, and a file item whose file is not there. Effects are read
 * from the fake clipboard, the fake shell and the recorded dialogs.
 */
#include "ItemsProgram.h"

#include "app/preview/EditController.h"
#include "core/ItemKinds.h"
#include "views/model/GridFilter.h"
#include "views/preview/WebEngineSetup.h"

class TestItemSaveOpen : public QObject
{
    Q_OBJECT
private slots:
    // With the search or a column filter leaving no row, no command acts on the hidden item.
    void commandsNeedAVisibleRow_data()
    {
        QTest::addColumn<QString>("hiding"); // search, column filter
        QTest::addColumn<QString>("command");
        // Two ways of hiding times four commands make eight rows, named like "search, ctrl+c". The
        // command is the name of a link, except for "ctrl+c", which is pressed as a key.
        for (const char *hiding : {"search", "column filter"})
            for (const char *command : {"dxNavBar1CopyClipboard", "ctrl+c", "dxNavBar1SaveItem", "dxNavBar1OpenEdit"})
                QTest::addRow("%s, %s", hiding, command) << hiding << command;
    }
    void commandsNeedAVisibleRow()
    {
        QFETCH(QString, hiding);
        QFETCH(QString, command);
        ItemsProgram p;
        p.writeRecords({p.record(ContentCode::Url, "https://www.example.com/"), p.text("plain text")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        for (const QString &focused : {QStringLiteral("plain text"), QStringLiteral("https://www.example.com/")}) {
            // Focused before the rows are hidden, so that there is an item a command could wrongly
            // act on.
            p.focus(focused);
            if (hiding == u"search") {
                p.search(QStringLiteral("nowhere"));
            } else {
                // Both records have a caption, so asking for blank captions hides both.
                FilterGroup blanks;
                blanks.conditions.push_back({int(ItemField::Caption), FilterOperator::IsBlank, {}, {}});
                p.table()->setColumnFilter(int(ItemField::Caption), blanks);
            }
            // Makes sure the rows are really gone; otherwise the checks below would say nothing
            // about hidden items.
            QCOMPARE(p.grid()->tableModel().rowCount(), 0);
            if (command == u"ctrl+c")
                QTest::keyClick(p.table(), Qt::Key_C, Qt::ControlModifier);
            else
                p.link(command)->trigger();
            // The fakes are not reset between the two rounds, so these checks cover both focused
            // items together.
            QCOMPARE(p.clipboard.writes, 0);
            QVERIFY(p.dialogs.proposals.isEmpty());
            QVERIFY(p.shell.opened.isEmpty());
            QCOMPARE(p.window->findChild<EditController *>()->editMode(), EditController::EditMode::None);
            QCOMPARE(p.item(focused).timesUsed, 0);
            // Both kinds of hiding are lifted, whichever was used, so that the next round can
            // focus its record.
            p.search({});
            p.table()->clearFilter();
        }
    }

    void openingAFileThatIsGoneSaysSo()
    {
        ItemsProgram p;
        // Only the record is made, never a file, so opening it has to fail.
        p.writeRecords({p.record(ContentCode::GenericFile, "gone.pdf")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1OpenEdit"))->trigger();
        QVERIFY(p.shell.opened.isEmpty());
        QVERIFY(!p.dialogs.shown.isEmpty());
        QCOMPARE(p.dialogs.shown.last(), QStringLiteral("The file of this item is missing: gone.pdf"));
        // A missing file does not cost the user the item: it stays in the history.
        QCOMPARE(p.captionsInMemory(), QStringList{"gone.pdf"});
    }
};

// Web links preview in the embedded browser, which needs its set-up before the application.
int main(int argc, char *argv[])
{
    PrepareWebEngine();
    QApplication app(argc, argv);
    TestItemSaveOpen test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_item_save_open.moc"
