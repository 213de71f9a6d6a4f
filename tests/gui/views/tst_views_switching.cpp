/*
 * Switches between the table and card views through the navigation bar's links and checks what is
 * selected, previewed and stored, and in which order each view lists its items. Each test builds
 * its own ViewsProgram and writes any items before start(). Results are read from the grid, the
 * preview and the stored settings.
 */
#include "ViewsProgram.h"

class TestViewsSwitching : public QObject
{
    Q_OBJECT
private slots:
    // With no items the views switch but select nothing.
    void switchingWithAnEmptyTable()
    {
        ViewsProgram p;
        QVERIFY(p.start());
        // Ends on the table, which the level check after the loop expects. The link in the middle
        // makes the last trigger a real switch.
        for (const char *view : {"dxNavBar1Research", "dxNavBar1Default", "dxNavBar1Research"}) {
            p.link(QString::fromLatin1(view))->trigger();
            QVERIFY(!p.grid()->activeView()->currentIndex().isValid());
            QVERIFY(!p.grid()->hasSelection());
            QCOMPARE(p.preview()->shownRow(), -1);
        }
        QCOMPARE(p.grid()->activeLevel(), ItemGrid::Level::Table);
        p.preview()->FocusFirstRecord();
        QCOMPARE(p.preview()->shownRow(), -1);
    }

    // Default while the card view is shown only makes the item commands available again.
    void defaultTwiceReenablesTheActionsOnly()
    {
        ViewsProgram p;
        p.writeItems({Item("one"), Item("two")});
        QVERIFY(p.start());
        auto *actions = p.find<NavBarGroup>(QStringLiteral("dxNavBar1Group1"));
        // Disabled first, so that the trigger below has something to restore: the tag goes from 0
        // back to 1.
        p.views()->SetGroupLinksEnabled(actions, false);
        QCOMPARE(actions->tag(), 0);
        QVERIFY(!p.link(QStringLiteral("dxNavBar1Delete"))->isEnabled());
        // The second card is made current, so a trigger that moved the view back to the first
        // would be noticed.
        p.cards()->setCurrentIndex(p.grid()->cardModel().index(1, 0));

        p.link(QStringLiteral("dxNavBar1Default"))->trigger();
        QCOMPARE(actions->tag(), 1);
        for (QAction *link : actions->links())
            QVERIFY(link->isEnabled());
        QCOMPARE(p.cards()->currentIndex().row(), 1);
        QVERIFY(
            !p.storedSettings().hasKey(QString::fromLatin1(SettingsDocument::kGeneral), QStringLiteral("ActiveLevel")));
    }

    // The cards show the newest item first.
    void cardsAreNewestFirst()
    {
        ViewsProgram p;
        TestItem old = Item("old");
        old.lastUsed = QDateTime::currentDateTime().addDays(-2);
        TestItem recent = Item("recent");
        recent.lastUsed = QDateTime::currentDateTime();
        TestItem middle = Item("middle");
        middle.lastUsed = QDateTime::currentDateTime().addDays(-1);
        // This order is neither by age nor by caption, so the checks can tell the cards' sorting
        // from the table, which keeps the order written here.
        p.writeItems({recent, old, middle});
        QVERIFY(p.start());
        QCOMPARE(ViewsProgram::captions(p.grid()->cardModel()), (QStringList{"recent", "middle", "old"}));
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), (QStringList{"recent", "old", "middle"}));
        QVERIFY(p.cards()->visualRect(p.grid()->cardModel().index(0, 0)).width() >= CardView::kCardWidth);
    }
};

QTEST_MAIN(TestViewsSwitching)
#include "tst_views_switching.moc"
