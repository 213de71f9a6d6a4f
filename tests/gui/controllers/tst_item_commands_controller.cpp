/*
 * Runs the item commands (delete, protect, favorite, group, F2 and double click) over real item
 * widgets, with a history and settings prepared per test. A test hands its records and settings to
 * the fixture first; start() then fills the history and shows the view, after which items are
 * selected and a command is given by link, menu entry or key. Questions are answered from lists
 * set beforehand on the dialogs. The outcome is checked in memory, often in the stored item table
 * as well, and in the selection, the messages shown and the signals that tell others to refresh.
 */
#include "app/items/ItemCommandsController.h"
#include "app/items/ItemMenu.h"
#include "app/preview/PreviewController.h"
#include "core/ItemKinds.h"
#include "core/SettingKeys.h"
#include "storage/ItemTableFile.h"
#include "support/GridItems.h"
#include "support/ImmutableFile.h"
#include "support/ItemWidgets.h"
#include "views/model/GroupNameList.h"

#include <QAction>
#include <QSignalSpy>
#include <QTextBrowser>

namespace {

// The tests count messages equal to this whole text, line breaks included, so the question's
// wording in the program and here have to change together.
const QString kConfirm = QStringLiteral("Are you sure?\r\nProtected items will remain\r\nGroups cannot be deleted");

// The item commands over the item widgets: records and settings are given before the start,
// which shows the view ActiveLevel names with its first record focused.
struct Fixture : ItemWidgets
{
    // The commands controller is given the preview by reference, so the preview has to be declared
    // before it.
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    ItemCommandsController items{context.history,
                                 context.settingsStore,
                                 context.folders,
                                 context.ports.dialogs(),
                                 context.ports.shell(),
                                 *grid,
                                 *bar,
                                 preview};
    // Collected here and put into the history by start(), not at once.
    std::vector<ItemRecord> records;

    static ItemRecord text(const QString &caption, bool isProtected = false, const QString &group = {})
    {
        return TextRecord(caption, isProtected, group);
    }
    static ItemRecord record(qint32 contentType, const QString &caption) { return RecordOf(contentType, caption); }
    void writeRecords(const std::vector<ItemRecord> &given) { records = given; }
    // Callers give bare "key=value" lines; the section heading they belong under is added here.
    void writeSettings(const QStringList &lines)
    {
        context.settings.setLines(QStringList{"[General Settings]"} + lines);
    }
    // A side file belongs to its item by name, so the name given here has to equal the caption of
    // the record that is to own it. The file is closed when the local object goes out of scope.
    QString sideFile(const QString &name) const
    {
        QFile file(context.folders.working + name);
        file.open(QIODevice::WriteOnly);
        file.write("side");
        return file.fileName();
    }
    // Records and settings must be in place before this call, because the level and the group
    // names are read once here. ActiveLevel 1 gives the table, any other value the cards. The
    // first record is focused last, when the view is filled and visible; false means that the
    // window could not be shown.
    bool start()
    {
        for (const ItemRecord &r : records)
            context.history.keep(r);
        grid->activateLevel(Preferences::ActiveLevel.read(context.settings) == 1 ? ItemGrid::Level::Table
                                                                                 : ItemGrid::Level::Card);
        grid->groupNames().setNames(Preferences::Groups.read(context.settings));
        if (!show())
            return false;
        preview.FocusFirstRecord();
        return true;
    }

    QAction *link(const QString &name) const { return bar->findChild<QAction *>(name); }
    // Searches the window's children by object name and type, and gives null when there is none.
    template<typename T>
    T *find(const QString &name) const
    {
        return window.findChild<T *>(name);
    }
    TableView *table() const { return grid->tableView(); }
    void select(const QStringList &captions) const { SelectCaptions(*grid, context.history.items(), captions); }
    QStringList selectedCaptions() const { return SelectedCaptions(*grid, context.history.items()); }
    QStringList captionsInMemory() const { return CaptionsOf(context.history.items()); }
    // Loads the table from the settings folder into a new object, so it shows what was written and
    // not what the history holds in memory.
    QStringList storedCaptions() const
    {
        ItemTable stored;
        LoadItemTable(stored, context.folders.settings);
        return CaptionsOf(stored);
    }
    // Goes from the caption to the id and from there to the row on each call, so the right row is
    // found after deletions have moved the others. Captions have to be unique within a test.
    const ItemRecord &item(const QString &caption) const
    {
        return context.history.items().row(context.history.items().rowOfId(IdOf(context.history.items(), caption)));
    }
    QString settingsFolder() const { return context.folders.settings; }
};

ItemMenu *itemMenu(const Fixture &p)
{
    return p.find<ItemMenu>(QStringLiteral("pmItem"));
}

// The item menu opened over the focused record of the active view, as a right press does.
void openItemMenu(Fixture &p)
{
    // The cell's rectangle is in viewport coordinates, so its center is mapped through the
    // viewport and not through the view, whose frame and headers would shift the point.
    QAbstractItemView *view = p.grid->activeView();
    const QRect cell = view->visualRect(view->currentIndex());
    p.items.popUpItemMenu(view->viewport()->mapToGlobal(cell.center()));
    // The menu is wanted for its entries, not on screen. Once hidden, they keep the state set when
    // it opened, so tests can read and trigger them. A change of selection calls for opening it
    // again.
    itemMenu(p)->hide();
}

} // namespace

// The item commands, the controller built alone.
class TestItemCommandsController : public QObject
{
    Q_OBJECT
private slots:
    // The items "plain", "kept" (protected) and "file.txt" (with a side file).
    void deleteSelection_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("confirmDelete");
        QTest::addColumn<QList<Dialogs::Answer>>("answers");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("questions");
        const QStringList all{"file.txt", "kept", "plain"};
        const QList<Dialogs::Answer> yes{Dialogs::Answer::Yes};
        const QList<Dialogs::Answer> no{Dialogs::Answer::No};
        // All three items are selected and one question covers them. "plain" and "file.txt" go,
        // "kept" stays because it is protected.
        QTest::newRow("table: protected stays") << "1"
                                                << "1" << yes << all << QStringList{"kept"} << 1;
        QTest::newRow("cards: protected stays") << "2"
                                                << "1" << yes << all << QStringList{"kept"} << 1;
        QTest::newRow("answered no") << "1"
                                     << "1" << no << all << all << 1;
        QTest::newRow("no question when off")
            << "1"
            << "0" << QList<Dialogs::Answer>{} << QStringList{"plain"} << QStringList{"file.txt", "kept"} << 0;
        // The question comes even though nothing can be deleted. All three items remain after a
        // Yes, so this is the row that reaches the check that "kept" has left the selection.
        QTest::newRow("only protected: asked, nothing goes") << "2"
                                                             << "1" << yes << QStringList{"kept"} << all << 1;
    }
    void deleteSelection()
    {
        QFETCH(QString, level);
        QFETCH(QString, confirmDelete);
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, remaining);
        QFETCH(int, questions);
        Fixture p;
        p.writeRecords({p.text("plain"), p.text("kept", true), p.record(ContentCode::GenericFile, "file.txt")});
        const QString side = p.sideFile("file.txt");
        p.writeSettings({"ActiveLevel=" + level, "ConfirmDelete=" + confirmDelete});
        QVERIFY(p.start());
        p.select(selected);
        // Created after the start and the selection, so that it counts signals from the delete
        // alone.
        QSignalSpy quickLists(&p.items, &ItemCommandsController::quickListsChanged);
        p.dialogs.answers = answers;
        p.link(QStringLiteral("dxNavBar1Delete"))->trigger();

        QCOMPARE(p.dialogs.shown.count(kConfirm), questions);
        QCOMPARE(p.captionsInMemory(), remaining);
        QCOMPARE(p.storedCaptions(), remaining);
        // The side file shares the fate of its item: it must exist exactly when "file.txt" is
        // among the remaining captions, as after a No.
        QCOMPARE(QFileInfo::exists(side), remaining.contains("file.txt"));
        // After a delete the first remaining record alone is selected; with nothing deleted the
        // protected item drops out of the selection.
        if (remaining.size() < 3)
            QCOMPARE(p.selectedCaptions().size(), 1);
        else if (answers.value(0) == Dialogs::Answer::Yes)
            QVERIFY(!p.selectedCaptions().contains("kept"));
        // Fewer than three items left means that something was deleted. The signal then comes once
        // for the whole command, even where two items go; with nothing deleted it does not come.
        QCOMPARE(quickLists.count(), remaining.size() < 3 ? 1 : 0);
    }

    // A grouped table view: a group row and two of its rows selected; the group's third row and
    // the other group stay.
    void deleteWithGroupRowSelected()
    {
        Fixture p;
        p.writeRecords(
            {p.text("a1", false, "A"), p.text("a2", false, "A"), p.text("a3", false, "A"), p.text("b1", false, "B")});
        p.writeSettings({"ActiveLevel=1", "ConfirmDelete=0"});
        QVERIFY(p.start());
        p.table()->groupBy(int(ItemField::Group), 0);
        // The groups are opened so that the items "a1" and "a2" have rows that can be selected.
        p.table()->expandAll();
        GridModel &model = p.grid->tableModel();
        p.select({"a1", "a2"});
        QModelIndex groupA;
        // The group row is recognized by the capital "A" in its text, as the captions are in lower
        // case. The loop keeps the last match, and the check after it makes sure that this is a
        // group row and not an item.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString().contains(u'A'))
                groupA = model.index(row, 0);
        QVERIFY(model.isGroupRow(groupA));
        // Adds the group row to the two items already selected, since the flags do not include
        // clearing.
        p.table()->selectionModel()->select(groupA, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // A focused group row turns the navigation link off; the key deletes all the same.
        QTest::keyClick(p.table(), Qt::Key_Delete);
        // "a3" survives although its group row was selected: a selected group row does not stand
        // for the items under it.
        QCOMPARE(p.captionsInMemory(), (QStringList{"a3", "b1"}));
    }

    // Only the item whose side file cannot go keeps its row; the user hears of it once.
    void deleteKeepsTheItemWhoseSideFileCannotGo()
    {
        Fixture p;
        p.writeRecords({p.record(ContentCode::GenericFile, "stuck.txt"), p.record(ContentCode::GenericFile, "free.txt"),
                        p.text("plain")});
        const QString stuck = p.sideFile("stuck.txt");
        const QString free = p.sideFile("free.txt");
        p.writeSettings({"ActiveLevel=1", "ConfirmDelete=0"});
        QVERIFY(p.start());
        // Set after the start and held to the end of the test. Being declared after the fixture,
        // it is destroyed first, so the file can be removed again when the fixture cleans up.
        const ImmutableFile immutable(stuck);
        if (!immutable.isSet())
            QSKIP("this file system or process cannot make a file undeletable");
        p.select({"stuck.txt", "free.txt", "plain"});
        p.link(QStringLiteral("dxNavBar1Delete"))->trigger();
        // One failure does not stop the rest: "free.txt" and "plain" are gone from memory and from
        // the stored table.
        QCOMPARE(p.captionsInMemory(), QStringList{"stuck.txt"});
        QCOMPARE(p.storedCaptions(), QStringList{"stuck.txt"});
        QVERIFY(QFileInfo::exists(stuck));
        QVERIFY(!QFileInfo::exists(free));
        // With ConfirmDelete off no question is asked, so the one message is the report of the
        // failure, and it has to name the item.
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(p.dialogs.shown.first().contains(QStringLiteral("stuck.txt")));
    }

    void deleteKeyDeletesInBothViews_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("table") << "1";
        QTest::newRow("cards") << "2";
    }
    void deleteKeyDeletesInBothViews()
    {
        QFETCH(QString, level);
        Fixture p;
        p.writeRecords({p.text("one"), p.text("two")});
        // ConfirmDelete is left out, so its default applies, and the check for one question below
        // relies on that default being on.
        p.writeSettings({"ActiveLevel=" + level});
        QVERIFY(p.start());
        p.select({"one"});
        p.dialogs.answers = {Dialogs::Answer::Yes};
        QTest::keyClick(p.grid->activeView(), Qt::Key_Delete);
        QCOMPARE(p.dialogs.shown.count(kConfirm), 1);
        QCOMPARE(p.captionsInMemory(), QStringList{"two"});
        QCOMPARE(p.selectedCaptions(), QStringList{"two"});
    }

    void deletingTheLastItemClearsThePreview()
    {
        Fixture p;
        p.writeRecords({p.text("only one")});
        p.writeSettings({"ActiveLevel=1", "ConfirmDelete=0"});
        QVERIFY(p.start());
        // Makes sure that the text was on show before the delete; otherwise the hidden box at the
        // end would prove nothing.
        QCOMPARE(p.pane->textBox()->toPlainText(), QStringLiteral("only one"));
        p.select({"only one"});
        p.link(QStringLiteral("dxNavBar1Delete"))->trigger();
        QVERIFY(p.context.history.items().isEmpty());
        QVERIFY(!p.pane->textBox()->isVisible());
    }

    // Protect and Favorite set the data rows of the selection and skip group rows; only
    // Favorite tells the quick lists, once.
    void marksOnTheSelection_data()
    {
        // The entry is the object name of the menu action, by which the test finds it in the
        // window.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("value");
        QTest::addColumn<int>("quickLists");
        QTest::newRow("protect") << "Protect1" << false << true << 0;
        QTest::newRow("favorite") << "Favorite1" << true << true << 1;
        QTest::newRow("unfavorite") << "Unfavorite1" << true << false << 1;
    }
    void marksOnTheSelection()
    {
        QFETCH(QString, entry);
        QFETCH(bool, favorite);
        QFETCH(bool, value);
        QFETCH(int, quickLists);
        Fixture p;
        std::vector<ItemRecord> records{p.text("a"), p.text("b"), p.text("c"), p.text("d")};
        // The favorite mark starts as the opposite of the expected value, so the command has to
        // change it. For "unfavorite" the items start as favorites and must end without the mark.
        for (ItemRecord &r : records)
            r.favorite = !value;
        p.writeRecords(records);
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.select({"a", "b", "c"});
        QSignalSpy told(&p.items, &ItemCommandsController::quickListsChanged);
        openItemMenu(p);
        p.find<QAction>(entry)->trigger();
        for (const char *caption : {"a", "b", "c"}) {
            const ItemRecord &r = p.item(caption);
            QCOMPARE(favorite ? r.favorite : r.isProtected, value);
        }
        // "d" was not selected and must keep its starting mark.
        QCOMPARE(p.item("d").favorite, !value);
        QCOMPARE(told.count(), quickLists);
        ItemTable stored;
        LoadItemTable(stored, p.settingsFolder());
        // Row 0 of the stored table has to be one of the three marked items. In the favorite cases
        // "d" holds the opposite value and would fail here.
        QCOMPARE(favorite ? stored.row(0).favorite : stored.row(0).isProtected, value);
    }

    // With a group row among the selection the entries for one item, and the marks that skip
    // group rows in the table, are off.
    void groupRowSelectedTurnsEntriesOff()
    {
        Fixture p;
        p.writeRecords({p.text("a1", false, "A"), p.text("a2", false, "A")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.table()->groupBy(int(ItemField::Group), 0);
        p.table()->expandAll();
        p.select({"a1"});
        // With the single group "A" opened, row 0 is the group row and the items follow it. It is
        // added to the selected "a1".
        p.table()->selectionModel()->select(p.grid->tableModel().index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        openItemMenu(p);
        ItemMenu *menu = itemMenu(p);
        for (QAction *off : {menu->SetAsReminder1, menu->ShareonFacebook1, menu->Versions1->menuAction(),
                             menu->SetGroupName1->menuAction(), menu->Protect1, menu->Unprotect1})
            QVERIFY2(!off->isEnabled(), qPrintable(off->text()));
        // The favorite entries stay on for the same selection that turns the protect entries off.
        QVERIFY(menu->Favorite1->isEnabled());
        QVERIFY(menu->Unfavorite1->isEnabled());
    }

    void newGroupNamesTheSelectionAndJoinsTheList()
    {
        Fixture p;
        p.writeRecords({p.text("a"), p.text("b"), p.text("c")});
        p.writeSettings({"ActiveLevel=2", "Groups=home,work"});
        QVERIFY(p.start());
        p.select({"a", "b"});
        // The answer to the question for a name. "work" is already second in the list "home,work",
        // so it must move to the front and not appear twice.
        p.dialogs.texts = {QStringLiteral("work")};
        QSignalSpy listChanged(&p.items, &ItemCommandsController::groupListChanged);
        openItemMenu(p);
        itemMenu(p)->NewGroup1->trigger();
        QCOMPARE(p.item("a").group, QStringLiteral("work"));
        QCOMPARE(p.item("b").group, QStringLiteral("work"));
        QCOMPARE(p.item("c").group, QString());
        QCOMPARE(p.grid->groupNames().names(), (QStringList{"work", "home"}));
        QCOMPARE(listChanged.count(), 1);
        // Opened again because the submenu's names have to reflect the new order.
        openItemMenu(p);
        QStringList listed;
        for (QAction *entry : itemMenu(p)->SetGroupName1->actions())
            listed << entry->text();
        // The first three actions of the submenu are not group names, so the names start at index
        // 3.
        QCOMPARE(listed.mid(3), (QStringList{"work", "home"}));

        // Picking a known name, then clearing: the list keeps its names.
        p.select({"c"});
        openItemMenu(p);
        // Index 4 is the second name: three entries come first, then "work" at 3 and "home" at 4.
        itemMenu(p)->SetGroupName1->actions().at(4)->trigger();
        QCOMPARE(p.item("c").group, QStringLiteral("home"));
        itemMenu(p)->ClearGroup1->trigger();
        QCOMPARE(p.item("c").group, QString());
        QCOMPARE(p.grid->groupNames().names(), (QStringList{"work", "home"}));
    }

    // No text is prepared for the question, which stands for cancelling it. The group must stay
    // "old" and not become empty.
    void newGroupCancelledChangesNothing()
    {
        Fixture p;
        p.writeRecords({p.text("a", false, "old")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.select({"a"});
        openItemMenu(p);
        itemMenu(p)->NewGroup1->trigger();
        QCOMPARE(p.item("a").group, QStringLiteral("old"));
    }

    // From a cell that cannot be edited F2 goes to the group.
    void f2EditsTheGroupCell()
    {
        Fixture p;
        p.writeRecords({p.text("a")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        TableView *table = p.table();
        // The caption cell is made current so that F2 has to move to another column by itself.
        table->setCurrentIndex(p.grid->tableModel().index(0, int(ItemField::Caption)));
        QTest::keyClick(table, Qt::Key_F2);
        // An open editor is the widget of its cell, so a result other than null means that the
        // group cell is being edited.
        QVERIFY(table->indexWidget(p.grid->tableModel().index(0, int(ItemField::Group))));
    }

    // A double click copies or opens the focused item, as DoubleClickOption says.
    void doubleClick_data()
    {
        // The option is written into the settings as text: "0" copies, "1" opens and "2" does
        // neither.
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("opens");
        QTest::newRow("copy") << "0" << 1 << 0;
        QTest::newRow("open") << "1" << 0 << 1;
        QTest::newRow("neither") << "2" << 0 << 0;
    }
    void doubleClick()
    {
        QFETCH(QString, option);
        QFETCH(int, copies);
        QFETCH(int, opens);
        Fixture p;
        p.writeRecords({p.text("a")});
        p.writeSettings({"ActiveLevel=1", "DoubleClickOption=" + option});
        QVERIFY(p.start());
        QSignalSpy copy(&p.items, &ItemCommandsController::copyRequested);
        QSignalSpy open(&p.items, &ItemCommandsController::openRequested);
        // The grid's signal is emitted directly, so the test covers what the controller makes of a
        // double click and not how the grid detects one.
        emit p.grid->recordDoubleClicked();
        // The controller only asks for a copy or an opening through its signals, so counting them
        // is enough and neither the clipboard nor another program is involved.
        QCOMPARE(copy.count(), copies);
        QCOMPARE(open.count(), opens);
    }
};

QTEST_MAIN(TestItemCommandsController)
#include "tst_item_commands_controller.moc"
