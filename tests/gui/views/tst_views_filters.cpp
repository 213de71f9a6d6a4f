/*
 * Sets column filters in the table header and compares the captions of the rows that remain, in
 * their stored order. Most tests write the same four items, start the program, click a column's
 * filter button and then click an entry of the drop-down. The entry "(Custom...)" opens a modal
 * dialog, so the code that fills it in is queued before the click. The last tests combine column
 * filters with the search and check that either can change or go without disturbing the other.
 */
#include "ViewsProgram.h"

#include "views/CustomFilterDialog.h"
#include "views/FilterDropDown.h"
#include "views/GridHeaderView.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

namespace {

// Goes back whole days from the present moment, so 0 falls on today and 1 on yesterday, whatever
// the hour.
TestItem usedDaysAgo(const QString &caption, int days)
{
    TestItem item = Item(caption);
    item.lastUsed = QDateTime::currentDateTime().addDays(-days);
    return item;
}

// The times are taken once, when the list is built before the tests run. "beta" and "Beta" differ
// only in letter case and were used on different days, so a test can tell filtering by value from
// filtering by date. The 400 days of "alpha" are more than any year, so it falls in an earlier
// calendar year.
const QList<TestItem> kHistory = {usedDaysAgo("alpha", 400), usedDaysAgo("beta", 1), usedDaysAgo("gamma", 0),
                                  usedDaysAgo("Beta", 0)};

// Opens the header drop-down of a column as a click on its filter button does.
FilterDropDown *openDropDown(ViewsProgram &p, int column)
{
    GridHeaderView *header = p.table()->gridHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->filterButtonRect(column).center());
    // Gives the first drop-down found below the table, or null. A test that opens a second one
    // needs the first to be gone or reused by then.
    return p.table()->findChild<FilterDropDown *>();
}

QStringList entries(FilterDropDown *dropDown)
{
    QStringList texts;
    for (int row = 0; row < dropDown->list()->count(); ++row)
        texts << dropDown->list()->item(row)->text();
    return texts;
}

// Returns nothing because QVERIFY2 leaves its function with a bare return. A failure therefore
// ends only this helper, and the calling test runs on to its next check.
void choose(FilterDropDown *dropDown, const QString &text)
{
    // An exact match heeds letter case, so "beta" does not click the entry "Beta".
    const QList<QListWidgetItem *> found = dropDown->list()->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QRect rect = dropDown->list()->visualItemRect(found.first());
    QTest::mouseClick(dropDown->list()->viewport(), Qt::LeftButton, {}, rect.center());
}

ViewsProgram *researchOn(ViewsProgram &p)
{
    p.writeItems(kHistory);
    // With this setting the table can be used right after start(), without triggering the link
    // dxNavBar1Research. It has to be written before the start.
    p.writeSettings({"ActiveLevel=1"});
    return &p;
}

} // namespace

class TestViewsFilters : public QObject
{
    Q_OBJECT
private slots:
    void dropDownListsTheSpecialEntriesThenTheValues()
    {
        ViewsProgram p;
        researchOn(p);
        QVERIFY(p.start());
        FilterDropDown *dropDown = openDropDown(p, int(ItemField::Caption));
        QVERIFY(dropDown);
        // Values are sorted without regard to case, yet "Beta" and "beta" stay two entries,
        // although choosing either one filters for both.
        QCOMPARE(entries(dropDown),
                 (QStringList{"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)", "alpha", "Beta", "beta", "gamma"}));
        dropDown->close();
        // Columns without filtering have no button.
        QVERIFY(p.table()->gridHeader()->filterButtonRect(int(ItemField::Protected)).isEmpty());
    }

    // "Last Used" offers the ranges of the past and the present, never those of the future.
    void lastUsedOffersNoFutureRanges()
    {
        ViewsProgram p;
        researchOn(p);
        QVERIFY(p.start());
        const QStringList texts = entries(openDropDown(p, int(ItemField::LastUsed)));
        for (const char *present :
             {"Yesterday", "Today", "Last 30 days", "Last 14 days", "Last 7 days", "Last two weeks", "Last week",
              "This week", "Last month", "This month", "Last year", "This year", "Past"})
            QVERIFY2(texts.contains(QString::fromLatin1(present)), present);
        for (const char *future : {"Tomorrow", "Next 7 days", "Next week", "Next 14 days", "Next two weeks",
                                   "Next 30 days", "Next month", "Next year", "Future"})
            QVERIFY2(!texts.contains(QString::fromLatin1(future)), future);
        // Besides the named ranges the list offers years; the one checked is that of "alpha", used
        // 400 days ago.
        QVERIFY(texts.contains(QString::number(QDate::currentDate().addDays(-400).year())));
    }

    void choosingAnEntryFiltersTheColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("shown");
        const int caption = int(ItemField::Caption);
        const int lastUsed = int(ItemField::LastUsed);
        // Both spellings pass, and they come in the order of the history, not in that of the
        // drop-down.
        QTest::newRow("a value, letter case aside") << caption << "beta" << QStringList{"beta", "Beta"};
        QTest::newRow("today") << lastUsed << "Today" << QStringList{"gamma", "Beta"};
        QTest::newRow("yesterday") << lastUsed << "Yesterday" << QStringList{"beta"};
        // "Past" ends before today: "alpha" (400 days) and "beta" (1 day) pass, while "gamma" and
        // "Beta", used earlier today, do not. Yesterday counts as past here although it also has
        // an entry of its own.
        QTest::newRow("past") << lastUsed << "Past" << QStringList{"alpha", "beta"};
        QTest::newRow("non-blanks") << caption << "(NonBlanks)" << QStringList{"alpha", "beta", "gamma", "Beta"};
    }
    void choosingAnEntryFiltersTheColumn()
    {
        QFETCH(int, column);
        QFETCH(QString, entry);
        QFETCH(QStringList, shown);
        ViewsProgram p;
        researchOn(p);
        QVERIFY(p.start());
        choose(openDropDown(p, column), entry);
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), shown);
        // The focus must go to the first row that is left, whichever row had it before.
        QCOMPARE(p.grid()->focusedRowIndex(), 0);

        // Opens the drop-down a second time, now on a filtered column; "(All)" must bring back all
        // the rows.
        choose(openDropDown(p, column), QStringLiteral("(All)"));
        QCOMPARE(p.grid()->tableModel().rowCount(), kHistory.size());
    }

    // A filter that leaves no rows: nothing is focused and the preview is emptied.
    void filterThatLeavesNoRowsClearsThePreview()
    {
        ViewsProgram p;
        researchOn(p);
        QVERIFY(p.start());
        // Makes sure that the preview shows a row at first, so that the -1 below is the work of
        // the filter.
        QVERIFY(p.preview()->shownRow() != -1);
        // None of the four items has notes, so this entry matches nothing.
        choose(openDropDown(p, int(ItemField::Notes)), QStringLiteral("(NonBlanks)"));
        QCOMPARE(p.grid()->tableModel().rowCount(), 0);
        QCOMPARE(p.preview()->shownRow(), -1);
        QVERIFY(!p.table()->currentIndex().isValid());
        // The button must outlast the rows, as it is the way back to "(All)" in this column.
        QVERIFY(!p.table()->gridHeader()->filterButtonRect(int(ItemField::Notes)).isEmpty());
    }

    // Fills in "ends with PHA" or "like _eta". The first matches "alpha", letter case aside; the
    // second wants one character before "eta" and so matches "beta" and "Beta". "gamma" meets
    // neither and is left out.
    void customFilterJoinsTwoConditions()
    {
        ViewsProgram p;
        researchOn(p);
        QVERIFY(p.start());
        QStringList texts;
        // Queued before the click because the modal dialog runs its own event loop inside
        // choose(), and that loop fires the timer. choose() returns only after accept(), so the
        // locals captured by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CustomFilterDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            texts << dialog->windowTitle();
            // The texts are only collected here and are checked once the dialog has closed: a
            // failed check inside the lambda would return before accept() and leave the dialog
            // open.
            for (QLabel *label : dialog->findChildren<QLabel *>())
                texts << label->text();
            auto *firstOp = dialog->findChild<QComboBox *>(QStringLiteral("cbFirstOperator"));
            firstOp->setCurrentIndex(firstOp->findText(QStringLiteral("ends with")));
            dialog->findChild<QComboBox *>(QStringLiteral("cbFirstValue"))->setEditText(QStringLiteral("PHA"));
            dialog->findChild<QRadioButton *>(QStringLiteral("rbOr"))->setChecked(true);
            auto *secondOp = dialog->findChild<QComboBox *>(QStringLiteral("cbSecondOperator"));
            secondOp->setCurrentIndex(secondOp->findText(QStringLiteral("like")));
            dialog->findChild<QComboBox *>(QStringLiteral("cbSecondValue"))->setEditText(QStringLiteral("_eta"));
            dialog->accept();
        });
        choose(openDropDown(p, int(ItemField::Caption)), QStringLiteral("(Custom...)"));
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), (QStringList{"alpha", "beta", "Beta"}));
        QVERIFY(texts.contains(QStringLiteral("Custom Filter")));
        QVERIFY(texts.contains(QStringLiteral("Show rows where:")));
        QVERIFY(texts.contains(QStringLiteral("Use _ to represent any single character")));
        QVERIFY(texts.contains(QStringLiteral("Use % to represent any series of characters")));
    }

    // Sizes show rounded to two places: each shown size is offered once, in the list and in the
    // custom filter, and stands for every row that shows it.
    void numbersShownAlikeAreOneValue_data()
    {
        QTest::addColumn<QString>("op"); // empty: the entry of the drop-down
        QTest::addColumn<QStringList>("shown");
        // Taking 1024 characters to the KB, 17 gives 0.0166, 20 gives 0.0195 and 25 gives 0.0244,
        // all shown as 0.02, while 31 gives 0.0303 and shows as 0.03.
        const QStringList small{QString(17, u'a'), QString(20, u'b'), QString(25, u'c')};
        const QString large(31, u'd');
        QTest::newRow("the entry") << "" << small;
        QTest::newRow("equals") << "equals" << small;
        QTest::newRow("does not equal") << "does not equal" << QStringList{large};
        // The comparison goes by the shown size. The item of 25 characters is a little above 0.02
        // when unrounded, but it shows as 0.02 and so is not greater.
        QTest::newRow("is greater than") << "is greater than" << QStringList{large};
        // The counterpart of the row above: the item of 25 characters must pass here, as it shows
        // exactly the limit.
        QTest::newRow("is less than or equal to") << "is less than or equal to" << small;
    }
    void numbersShownAlikeAreOneValue()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, shown);
        ViewsProgram p;
        // Sizes of 17, 20 and 25 characters all show as 0.02 KB; 31 as 0.03.
        p.writeItems(
            {Item(QString(17, u'a')), Item(QString(20, u'b')), Item(QString(25, u'c')), Item(QString(31, u'd'))});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        const int size = int(ItemField::ItemSize);
        FilterDropDown *dropDown = openDropDown(p, size);
        // Skips the four special entries that stand before the values.
        QCOMPARE(entries(dropDown).mid(4), (QStringList{"0.02", "0.03"}));
        if (op.isEmpty()) {
            choose(dropDown, QStringLiteral("0.02"));
        } else {
            // As in the test of two conditions, the timer must be set before the click that opens
            // the modal dialog.
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<CustomFilterDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto *firstOp = dialog->findChild<QComboBox *>(QStringLiteral("cbFirstOperator"));
                firstOp->setCurrentIndex(firstOp->findText(op));
                auto *value = dialog->findChild<QComboBox *>(QStringLiteral("cbFirstValue"));
                // The values of the dialog come without the special entries, so 0.02 is first, and
                // a count of 2 shows that the three small sizes gave one entry.
                QCOMPARE(value->findText(QStringLiteral("0.02")), 0);
                QCOMPARE(value->count(), 2);
                value->setCurrentIndex(0);
                dialog->accept();
            });
            choose(dropDown, QStringLiteral("(Custom...)"));
        }
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), shown);
    }

    // A column filter and a search after it both apply; a new search keeps the column filter.
    void columnFiltersAndTheSearch()
    {
        ViewsProgram p;
        researchOn(p);
        QVERIFY(p.start());
        // Leaves "beta" and "Beta"; of these only "Beta" was used today, so the filter below keeps
        // one row.
        p.search(QStringLiteral("eta"));
        choose(openDropDown(p, int(ItemField::LastUsed)), QStringLiteral("Today"));
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), QStringList{"Beta"});
        // All four captions contain an "a", so only the filter for today, still in force, can hold
        // back "alpha" and "beta".
        p.search(QStringLiteral("a"));
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), (QStringList{"gamma", "Beta"}));
    }

    // The search and a column filter apply together, whichever came first; clearing the search
    // leaves the filter on, and the other way round.
    void searchAndColumnFilterApplyTogether_data()
    {
        QTest::addColumn<bool>("searchFirst");
        QTest::newRow("filter, then search") << false;
        QTest::newRow("search, then filter") << true;
    }
    void searchAndColumnFilterApplyTogether()
    {
        QFETCH(bool, searchFirst);
        ViewsProgram p;
        p.writeItems({Item("mail server"), Item("mail client"), Item("web server"), Item("web client")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        // Set directly on the table, without the drop-down. The pattern lets through the captions
        // that end in "server", and with the search for "mail" only "mail server" meets both.
        FilterGroup servers;
        servers.conditions.push_back({int(ItemField::Caption), FilterOperator::Like, QStringLiteral("%server"), {}});
        if (searchFirst)
            p.search(QStringLiteral("mail"));
        p.table()->setColumnFilter(int(ItemField::Caption), servers);
        if (!searchFirst)
            p.search(QStringLiteral("mail"));
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), QStringList{"mail server"});

        // An empty text ends the search. The column filter stays and leaves both servers.
        p.search(QString());
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), (QStringList{"mail server", "web server"}));
        // The column filter belongs to the table alone: once the search is cleared, the cards show
        // all four items again.
        QCOMPARE(p.grid()->cardModel().visibleItemCount(), 4);
        // No caption contains "client" and ends in "server", so the rows appear only when the
        // empty group on the next line takes the filter off. They also show that the search
        // outlived it.
        p.search(QStringLiteral("client"));
        p.table()->setColumnFilter(int(ItemField::Caption), FilterGroup());
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), (QStringList{"mail client", "web client"}));
    }
};

QTEST_MAIN(TestViewsFilters)
#include "tst_views_filters.moc"
