/*
 * Checks the search box against both grid models: which rows a text leaves visible, how the search
 * is cleared, where the focus lands and what happens to rows added meanwhile. Each test writes the
 * same seven items, starts the program and types through the search box. The visible rows are then
 * read from the table model and the card model, which share the filter but order their rows
 * differently.
 */
#include "ViewsProgram.h"

namespace {

// Fields are caption, application, source and notes, in order of capture with the newest last.
// Several rows are near misses for one another, such as "abc", "a-c" and "ac", so changing a text
// here can alter the expected results of several searches.
const QList<TestItem> kHistory = {
    Item("Quarterly Report draft", "Writer", "report.odt - Writer", ""),
    Item("buy 50 apples", "Notes", "Shopping", ""),
    Item("invoice 1500 EUR", "Mail", "Inbox", "paid 2/3"),
    Item("abc", "Terminal", "shell", ""),
    Item("a-c", "Terminal", "shell", ""),
    Item("ac", "Terminal", "shell", "needs REVIEW"),
    Item("plain text", "Browser", "Weather - 5 0 degrees", ""),
};

} // namespace

class TestViewsSearch : public QObject
{
    Q_OBJECT
private slots:
    // Both views show the rows where any of Caption, ApplicationName, CopiedFrom or Notes is
    // like "%text%": letter case aside, "%" and "_" typed are wildcards too.
    void searchMatchesAnyOfFourFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("caption, other case") << "REPORT" << QStringList{"Quarterly Report draft"};
        QTest::newRow("application name") << "mail" << QStringList{"invoice 1500 EUR"};
        QTest::newRow("copied from") << "shopping" << QStringList{"buy 50 apples"};
        QTest::newRow("notes") << "review" << QStringList{"ac"};
        // The pattern becomes "%50%%", which finds 50 inside 1500 as well; "5 0" in the last item
        // does not match.
        QTest::newRow("50% is 50 anywhere") << "50%" << QStringList{"buy 50 apples", "invoice 1500 EUR"};
        // "ac" is left out because the underscore needs exactly one character between the letters.
        QTest::newRow("_ is one character") << "a_c" << QStringList{"abc", "a-c"};
        QTest::newRow("% inside") << "q%draft" << QStringList{"Quarterly Report draft"};
        // If the blank were dropped, the search would be for "50" and find two other rows instead.
        QTest::newRow("blank inside is kept") << "5 0" << QStringList{"plain text"};
        QTest::newRow("untrimmed text") << " apples" << QStringList{"buy 50 apples"};
        QTest::newRow("nothing matches") << "zebra" << QStringList{};
    }
    void searchMatchesAnyOfFourFields()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        p.search(text);

        QStringList inTable = ViewsProgram::captions(p.grid()->tableModel());
        QStringList inCards = ViewsProgram::captions(p.grid()->cardModel());
        // Only the set of rows matters here, so all three lists are sorted; the expected "abc",
        // "a-c" becomes "a-c", "abc".
        inTable.sort();
        inCards.sort();
        shown.sort();
        QCOMPARE(inTable, shown);
        QCOMPARE(inCards, shown);
        // The box keeps the text exactly as typed, including the leading blank of " apples".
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
        // Narrowing to one row first makes the later return to all seven meaningful.
        p.search(QStringLiteral("apples"));
        QCOMPARE(p.grid()->cardModel().visibleItemCount(), 1);

        if (clearButton) {
            // The text is put straight into the box, so the button has to both empty it and lift
            // the "apples" search.
            p.searchBox()->setText(text);
            p.searchBox()->button(1)->trigger();
        } else {
            p.search(text);
        }
        QCOMPARE(p.grid()->tableModel().visibleItemCount(), kHistory.size());
        QCOMPARE(p.grid()->cardModel().visibleItemCount(), kHistory.size());
        // The row counts alone would also fit a filter that happens to match everything.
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
        // Three items match by application: "abc", "a-c" and "ac".
        p.search(QStringLiteral("terminal"));
        // Newest first: "ac" was captured last.
        QCOMPARE(p.grid()->focusedRowIndex(), 0);
        QCOMPARE(p.context.items.current()->caption, QStringLiteral("ac"));

        p.search(QStringLiteral("zebra"));
        QCOMPARE(p.grid()->focusedRowIndex(), -1);
        // The main window keeps its own row number, which has to be reset along with the grid's
        // focus.
        QCOMPARE(p.window->fCurrentSelectedRow, -1);
    }

    // A row captured while a search is active shows only when it matches.
    void newItemsFollowTheSearch()
    {
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        p.search(QStringLiteral("apples"));
        ItemRecord pears;
        pears.caption = pears.theContent = QStringLiteral("pears");
        // Later than the stored items, so a matching new row belongs at the top of the cards.
        pears.lastUsed = QDateTime::currentDateTime();
        p.context.items.append(pears);
        // A copy, so both records share the same time and differ only in caption and content.
        ItemRecord apples = pears;
        apples.caption = apples.theContent = QStringLiteral("green apples");
        p.context.items.append(apples);
        QCOMPARE(ViewsProgram::captions(p.grid()->cardModel()), (QStringList{"green apples", "buy 50 apples"}));
        // The table lists the new row last, while the cards put it first.
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), (QStringList{"buy 50 apples", "green apples"}));
    }
};

QTEST_MAIN(TestViewsSearch)
#include "tst_views_search.moc"
