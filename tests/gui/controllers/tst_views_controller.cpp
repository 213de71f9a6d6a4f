/*
 * Checks the switching between table and card view, the search box, the layout commands, presses
 * in the grid and the storing of group names. The fixture goes through a start-up over three
 * items, and the tests then use the bar's actions or call the controller's handlers directly.
 * Results are read from the grid, the preview pane and the status line, and also from the settings
 * and layout files. A file that does not exist yet is itself a result: it shows that nothing has
 * been saved so far.
 */
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "app/views/ViewsController.h"
#include "core/ScrambledFile.h"
#include "core/SettingKeys.h"
#include "platform/fake/FakeClipboard.h"
#include "support/ItemWidgets.h"
#include "views/model/GridLayout.h"
#include "views/model/GroupNameList.h"

#include <QAction>
#include <QSignalSpy>
#include <QTextBrowser>

namespace {

struct Fixture : ItemWidgets
{
    FakeClipboard clipboard;
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    EditController edit{context.history, clipboard, context.ports.dialogs(), *grid, *bar, *pane, *status, preview};
    ViewsController views{context.history, context.settingsStore,
                          context.folders, context.ports.dialogs(),
                          *grid,           *bar,
                          *search,         *status,
                          preview,         edit};

    // Follows the order of a start-up: the settings must be in place before showStoredLevel()
    // picks the view, and the items before they are shown. No settings file is written on the way,
    // and tests rely on that to notice the first save.
    explicit Fixture(const QStringList &settings = {})
    {
        context.settings.setLines(QStringList{"[General Settings]"} + settings);
        keep({"apple pie", "banana bread", "apple juice"});
        views.showLoadedItems();
        views.showStoredLevel();
        show();
    }
    // Reads the file and not the settings in memory, so a choice that was set but not saved is
    // noticed.
    qint64 storedActiveLevel() const
    {
        SettingsDocument stored;
        LoadSettingsFile(stored, context.folders.settingsFile());
        return Preferences::ActiveLevel.read(stored);
    }
    // The captions the active view lets through. A visible row is mapped to its row in the
    // history, as a search makes them differ: with "banana" the one visible row is 0, while the
    // item is at 1. The result is sorted, so expected lists must be too.
    QStringList shownCaptions() const
    {
        QStringList captions;
        const GridModel &model = grid->activeModel();
        for (int row = 0; row < model.rowCount(); ++row)
            captions << context.history.items().row(model.itemRow(model.index(row, 0))).caption;
        captions.sort();
        return captions;
    }
};

} // namespace

class TestViewsController : public QObject
{
    Q_OBJECT
private slots:
    // ActiveLevel picks the view at start and is not written then; the user's choice is.
    void startLevelAndTheUsersChoice_data()
    {
        QTest::addColumn<QString>("activeLevel");
        QTest::addColumn<ItemGrid::Level>("startLevel");
        QTest::newRow("1: table view") << "1" << ItemGrid::Level::Table;
        QTest::newRow("2: card view") << "2" << ItemGrid::Level::Card;
        QTest::newRow("anything else: card view") << "7" << ItemGrid::Level::Card;
    }
    void startLevelAndTheUsersChoice()
    {
        QFETCH(QString, activeLevel);
        QFETCH(ItemGrid::Level, startLevel);
        Fixture f({"ActiveLevel=" + activeLevel});
        QCOMPARE(f.grid->activeLevel(), startLevel);
        // Taking the level from the settings must not count as a choice by the user.
        QVERIFY(!QFileInfo::exists(f.context.folders.settingsFile()));
        QCOMPARE(f.grid->focusedRowIndex(), 0);
        QVERIFY(f.preview.shownRow() != -1);
        // The layout commands belong to the table view and are off in the card view.
        QCOMPARE(f.bar->dxNavBar1SaveLayout->isEnabled(), startLevel == ItemGrid::Level::Table);

        // The other view, then back.
        const bool startsInTable = startLevel == ItemGrid::Level::Table;
        // Going to the other view and back covers both directions from either start. A start with
        // 7 shows the cards, then stores 1 for the table and 2 for the cards, so the odd value is
        // replaced.
        for (const bool toTable : {!startsInTable, startsInTable}) {
            (toTable ? f.bar->dxNavBar1Research : f.bar->dxNavBar1Default)->trigger();
            QCOMPARE(f.grid->activeLevel(), toTable ? ItemGrid::Level::Table : ItemGrid::Level::Card);
            QCOMPARE(f.storedActiveLevel(), toTable ? 1 : 2);
            QCOMPARE(f.bar->dxNavBar1SaveLayout->isEnabled(), toTable);
            QCOMPARE(f.bar->dxNavBar1DefaultLayout->isEnabled(), toTable);
        }
    }

    // The search button applies the typed text; the clear button, or blanks, show everything
    // and empty the box. Either way the first record is focused and shown anew.
    void searchButtons_data()
    {
        // The columns are the text typed, the index of the button in the search box (0 searches, 1
        // clears), the captions then shown in sorted order, and the text left in the box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("boxText");
        const QStringList all{"apple juice", "apple pie", "banana bread"};
        QTest::newRow("search") << "apple" << 0 << QStringList{"apple juice", "apple pie"} << "apple";
        QTest::newRow("blanks") << "   " << 0 << all << "";
        QTest::newRow("clear button") << "apple" << 1 << all << "";
    }
    void searchButtons()
    {
        QFETCH(QString, typed);
        QFETCH(int, button);
        QFETCH(QStringList, shown);
        QFETCH(QString, boxText);
        Fixture f({"ActiveLevel=1"});
        // A search is already in force, so each row has to replace it: showing everything cannot
        // be a leftover of the start.
        f.grid->applySearch(QStringLiteral("banana"));
        f.search->setText(typed);
        f.views.beFilterPropertiesButtonClick(button);
        QCOMPARE(f.shownCaptions(), shown);
        QCOMPARE(f.search->text(), boxText);
        QCOMPARE(f.grid->focusedRowIndex(), 0);
        const QString first = f.context.history.items().current()->caption;
        // Waited for, because the preview pane is filled after the handler has returned.
        QTRY_COMPARE(f.pane->textBox()->toPlainText(), first);
    }

    // Save Layout stores the table view's layout and says so; Default Layout returns to the
    // designed one and stores that. In the card view Save Layout does nothing.
    void layoutCommands()
    {
        Fixture f({"ActiveLevel=2"});
        // Called directly: the bar's action is disabled in the card view, and triggering a
        // disabled action does nothing, so the handler's own check would not be reached.
        f.views.dxNavBar1SaveLayoutClick();
        QVERIFY(!QFileInfo::exists(f.context.folders.layoutFile()));
        QVERIFY(f.status->text().isEmpty());

        f.bar->dxNavBar1Research->trigger();
        // Taken before any change, as the measure for Default Layout further down.
        const GridLayout designed = f.grid->tableView()->currentLayout();
        // Makes the layout differ from the designed one, so that saving and restoring have
        // something to show.
        f.grid->tableView()->setColumnVisible(int(ItemField::Caption), false);
        f.bar->dxNavBar1SaveLayout->trigger();
        QCOMPARE(f.status->text(), QStringLiteral("Data layout was saved"));
        // The file is unscrambled and parsed again, which tests the whole way out and back.
        QCOMPARE(ReadGridLayout(LoadScrambledBytes(f.context.folders.layoutFile())),
                 f.grid->tableView()->currentLayout());

        f.bar->dxNavBar1DefaultLayout->trigger();
        QCOMPARE(f.grid->tableView()->currentLayout(), designed);
        QCOMPARE(ReadGridLayout(LoadScrambledBytes(f.context.folders.layoutFile())), designed);
    }

    // A press drops an edit and clears the status line; a right press asks for the item menu
    // where it was.
    void pressesInTheGrid_data()
    {
        // Gives the button pressed and how many times the item menu is then asked for.
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("menus");
        QTest::newRow("left") << Qt::LeftButton << 0;
        QTest::newRow("right") << Qt::RightButton << 1;
    }
    void pressesInTheGrid()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, menus);
        Fixture f({"ActiveLevel=1"});
        QSignalSpy menu(&f.views, &ViewsController::itemMenuRequested);
        // Starts an edit, so that the press has one to drop; the status text below is there to be
        // cleared in the same way.
        f.bar->dxNavBar1AddText->trigger();
        f.status->setText(QStringLiteral("The item was saved successfully"));
        TableView *table = f.grid->tableView();
        // The middle of a cell in the first row, in screen coordinates, as the handler takes them
        // and the menu request passes them on.
        const QPoint at = table->viewport()->mapToGlobal(table->visualRect(table->model()->index(0, 1)).center());
        f.views.cxGrid1DBTableView1MouseDown(button, at);
        QCOMPARE(f.edit.editMode(), EditController::EditMode::None);
        QVERIFY(f.status->text().isEmpty());
        QCOMPARE(menu.count(), menus);
        // The guard is needed, as first() on an empty spy is invalid after a left press.
        if (menus)
            QCOMPARE(menu.first().first().toPoint(), at);
    }

    // A group name typed into a cell joins the stored list once the edit is over.
    void groupListIsStoredAfterAnEdit()
    {
        Fixture f({"Groups=home"});
        QCOMPARE(f.grid->groupNames().names(), QStringList{"home"});
        // Puts the new name at the front, which is why "work" comes before "home" in the stored
        // list.
        f.grid->groupNames().promote(QStringLiteral("work"));
        // Emitted by hand in place of a cell editor that hands over its value.
        emit f.grid->groupNames().editorValueTaken();
        // The save waits for the event loop. This check has to come before anything that runs
        // events, and the next line then waits for the file.
        QVERIFY(!QFileInfo::exists(f.context.folders.settingsFile()));
        QTRY_VERIFY(QFileInfo::exists(f.context.folders.settingsFile()));
        SettingsDocument stored;
        LoadSettingsFile(stored, f.context.folders.settingsFile());
        QCOMPARE(Preferences::Groups.read(stored), (QStringList{"work", "home"}));
    }
};

// Creates the application and runs the private slots as tests; a slot with a partner ending in
// _data runs once per row.
QTEST_MAIN(TestViewsController)
#include "tst_views_controller.moc"
