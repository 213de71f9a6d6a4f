/*
 * Checks the search over the two views of the grid, a table and cards, which share one source
 * model. A history is filled with test items, a text is applied once through GridModels, and the
 * captions shown by both views are compared with the expected ones. A second test adds records
 * while the search is active.
 */
#include "core/ContentTypeIcons.h"
#include "support/FolderHistory.h"
#include "support/ViewItems.h"
#include "views/model/GridModels.h"
#include "views/model/ItemTableModel.h"

#include <QTest>

namespace {

// The models of the grid's two views over a history.
struct SearchedViews : FolderHistory
{
    ContentTypeIcons icons;
    ItemTableModel source{history, icons};
    GridModels models{source};

    // The models already exist when the items are kept, so the rows reach them as additions.
    explicit SearchedViews(const QList<TestItem> &items) { KeepTestItems(history, items); }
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
        QTest::newRow("50% is 50 anywhere") << "50%" << QStringList{"buy 50 apples", "invoice 1500 EUR"};
        // "ac" is an item too, but it has nothing between the two letters for "_" to stand for.
        QTest::newRow("_ is one character") << "a_c" << QStringList{"abc", "a-c"};
        QTest::newRow("% inside") << "q%draft" << QStringList{"Quarterly Report draft"};
        // The blank has to match as typed, so "buy 50 apples" is not found. The caption shown does
        // not hold "5 0" either; the match comes from another field.
        QTest::newRow("blank inside is kept") << "5 0" << QStringList{"plain text"};
        QTest::newRow("untrimmed text") << " apples" << QStringList{"buy 50 apples"};
        QTest::newRow("nothing matches") << "zebra" << QStringList{};
    }
    void searchMatchesAnyOfFourFields()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        SearchedViews views(SearchHistory());
        views.models.applySearch(text);

        QStringList inTable = ShownCaptions(views.models.tableModel());
        QStringList inCards = ShownCaptions(views.models.cardModel());
        // The two views order their rows differently, so sorting leaves only the question of which
        // rows are shown.
        inTable.sort();
        inCards.sort();
        shown.sort();
        QCOMPARE(inTable, shown);
        QCOMPARE(inCards, shown);
    }

    // A row captured while a search is active shows only when it matches.
    void newItemsFollowTheSearch()
    {
        SearchedViews views(SearchHistory());
        views.models.applySearch(QStringLiteral("apples"));
        ItemRecord pears;
        pears.theContent = pears.caption = QStringLiteral("pears");
        pears.lastUsed = QDateTime::currentDateTime();
        views.history.keep(pears);
        ItemRecord apples = pears;
        apples.theContent = apples.caption = QStringLiteral("green apples");
        views.history.keep(apples);
        // The new match comes first among the cards and last in the table. "pears" was kept under
        // the same search and appears in neither.
        QCOMPARE(ShownCaptions(views.models.cardModel()), (QStringList{"green apples", "buy 50 apples"}));
        QCOMPARE(ShownCaptions(views.models.tableModel()), (QStringList{"buy 50 apples", "green apples"}));
    }
};

QTEST_MAIN(TestViewsSearch)
#include "tst_views_search.moc"
