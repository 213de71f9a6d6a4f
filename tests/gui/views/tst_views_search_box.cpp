/*
 * Searches through the program's search box and checks which items the table and card views then
 * show, what stays in the box, and what is focused and previewed. Each test builds its own
 * ViewsProgram, writes the items before start(), then goes through p.search() or acts on the box
 * itself. The outcome is read back from the grid's two models rather than from painted cells.
 */
#include "ViewsProgram.h"

namespace {

// A cleared search is checked against the size of this list, so that check follows the list when
// it changes. The word "apples" must go on matching exactly one item.
const QList<TestItem> &kHistory = SearchHistory();

} // namespace

class TestViewsSearchBox : public QObject
{
    Q_OBJECT
private slots:
    // What is typed in the box is searched in both views as it stands, blanks and all, and stays
    // in the box. Which rows match is the models' business (tests/unit/views).
    void searchBoxSearchesBothViewsWithTheTypedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("caption, other case") << "REPORT" << QStringList{"Quarterly Report draft"};
        QTest::newRow("blank inside is kept") << "5 0" << QStringList{"plain text"};
        // The word without its blank finds this item too, so for this row it is the check of the
        // box's text that would notice trimming.
        QTest::newRow("untrimmed text") << " apples" << QStringList{"buy 50 apples"};
    }
    void searchBoxSearchesBothViewsWithTheTypedText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        p.search(text);

        QStringList inTable = ViewsProgram::captions(p.grid()->tableModel());
        QStringList inCards = ViewsProgram::captions(p.grid()->cardModel());
        // The two views list their items in different orders. Sorting all three lists leaves only
        // the question of which items match.
        inTable.sort();
        inCards.sort();
        shown.sort();
        QCOMPARE(inTable, shown);
        QCOMPARE(inCards, shown);
        QCOMPARE(p.searchBox()->text(), text);
    }

    void blanksOrTheClearButtonShowEverythingAndEmptyTheBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("clearButton");
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("clear button") << "abc" << true;
    }
    void blanksOrTheClearButtonShowEverythingAndEmptyTheBox()
    {
        QFETCH(QString, text);
        QFETCH(bool, clearButton);
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        p.search(QStringLiteral("apples"));
        // Shows that the filter is on before it is cleared. Without this the full counts below
        // could hold although nothing had been cleared.
        QCOMPARE(p.grid()->cardModel().visibleItemCount(), 1);

        if (clearButton) {
            // The box now holds "abc" while the last search was for "apples", and the button has
            // to drop both.
            p.searchBox()->setText(text);
            p.searchBox()->button(1)->trigger();
        } else {
            p.search(text);
        }
        QCOMPARE(p.grid()->tableModel().visibleItemCount(), kHistory.size());
        QCOMPARE(p.grid()->cardModel().visibleItemCount(), kHistory.size());
        // A filter that happens to match every item would give full counts as well, so it must
        // also be off.
        QVERIFY(!p.grid()->tableModel().isFilterActive());
        QVERIFY(p.searchBox()->text().isEmpty());
    }

    void escapeClearsTheSearch()
    {
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        p.search(QStringLiteral("apples"));
        QTest::keyClick(p.searchBox(), Qt::Key_Escape);
        QCOMPARE(p.grid()->cardModel().visibleItemCount(), kHistory.size());
        QVERIFY(p.searchBox()->text().isEmpty());
    }

    // The first match is focused and becomes the item table's current row; with no match
    // nothing is focused and the preview is emptied.
    void searchFocusesTheFirstMatch()
    {
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        p.search(QStringLiteral("terminal"));
        // Newest first: "ac" was captured last.
        QCOMPARE(p.grid()->focusedRowIndex(), 0);
        // The caption does not contain the searched word, so the match lies elsewhere in the item.
        QCOMPARE(p.context.history.items().current()->caption, QStringLiteral("ac"));

        // Searched after a hit, so -1 means that the earlier focus was dropped.
        p.search(QStringLiteral("zebra"));
        QCOMPARE(p.grid()->focusedRowIndex(), -1);
        QCOMPARE(p.preview()->shownRow(), -1);
    }
};

QTEST_MAIN(TestViewsSearchBox)
#include "tst_views_search_box.moc"
