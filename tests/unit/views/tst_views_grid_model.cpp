/*
 * Checks a grid model that filters, sorts and groups the rows of an item table. Records go into a
 * FolderHistory, an ItemTableModel presents that history and a GridModel reads the table, so a
 * test changes the history and looks at what comes out at the far end. The central test compares
 * one long-lived model with a newly made one after each random change. The others look at group
 * rows and at how bidirectional controls are displayed.
 */
#include "core/ContentTypeIcons.h"
#include "support/FolderHistory.h"
#include "views/model/ColumnValues.h"
#include "views/model/GridModel.h"
#include "views/model/ItemTableModel.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Every row of a model with the group texts, nested by indentation.
QStringList dump(const GridModel &model, const QModelIndex &parent = {}, const QString &indent = {})
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (model.isGroupRow(index)) {
            lines << indent + index.data().toString();
            lines += dump(model, index, indent + QStringLiteral("  "));
        } else {
            // The source row number comes first, so two views that list equal captions in a
            // different order still give different dumps.
            lines << indent + QString::number(model.itemRow(index)) + u' '
                         + index.siblingAtColumn(int(ItemField::Caption)).data().toString();
        }
    }
    return lines;
}

// The small word list makes repeats and ties common: a caption is one of 5 words with one of 4
// numbers, 20 in all, and Beta and beta differ in case alone. bounded(5) leaves out the empty last
// word, so a caption has text, while bounded(6) lets group and notes be empty.
ItemRecord randomItem(QRandomGenerator &random)
{
    static const QStringList words = {"alpha", "Beta", "beta", "gamma", "delta", ""};
    ItemRecord r;
    r.theContent = r.caption = words[random.bounded(5)] + u' ' + QString::number(random.bounded(4));
    r.group = words[random.bounded(6)];
    r.favorite = random.bounded(2) == 1;
    r.notes = words[random.bounded(6)];
    r.itemSize = random.bounded(100) / 10.0;
    r.lastUsed = QDateTime::currentDateTime().addDays(-random.bounded(40));
    return r;
}

} // namespace

class TestViewsGridModel : public QObject
{
    Q_OBJECT
private slots:
    // Captures, edits and deletes change single rows in place; whatever the filter, sort and
    // grouping, the result must equal the same view made afresh.
    void singleRowChangesMatchAFreshView_data()
    {
        QTest::addColumn<std::vector<ColumnSort>>("sorting");
        QTest::addColumn<std::vector<ColumnSort>>("grouping");
        QTest::addColumn<bool>("filtered");
        const ColumnSort byCaption{int(ItemField::Caption), Qt::AscendingOrder};
        const ColumnSort byLastUsedDown{int(ItemField::LastUsed), Qt::DescendingOrder};
        const ColumnSort byGroup{int(ItemField::Group), Qt::AscendingOrder};
        const ColumnSort byFavoriteDown{int(ItemField::Favorite), Qt::DescendingOrder};
        const ColumnSort byLastUsed{int(ItemField::LastUsed), Qt::AscendingOrder};
        using Sorts = std::vector<ColumnSort>;
        QTest::newRow("table order") << Sorts{} << Sorts{} << false;
        QTest::newRow("newest first, searched") << Sorts{byLastUsedDown} << Sorts{} << true;
        QTest::newRow("grouped by group") << Sorts{byCaption} << Sorts{byGroup} << false;
        QTest::newRow("nested, searched") << Sorts{} << Sorts{byGroup, byFavoriteDown} << true;
        QTest::newRow("by last used") << Sorts{byCaption} << Sorts{byLastUsed} << false;
    }
    void singleRowChangesMatchAFreshView()
    {
        QFETCH(std::vector<ColumnSort>, sorting);
        QFETCH(std::vector<ColumnSort>, grouping);
        QFETCH(bool, filtered);
        FolderHistory f;
        ContentTypeIcons icons;
        ItemTableModel source(f.history, icons);
        // The fixed seed repeats the same sequence of draws in each run. Only the lastUsed dates
        // move, as they are counted back from the current time.
        QRandomGenerator random(7);
        for (int i = 0; i < 30; ++i)
            f.history.keep(randomItem(random));

        // All five non-empty words contain an "a", so a row is hidden only when its notes are
        // empty and its caption lacks "eta". With empty notes, "alpha 2" is hidden and "Beta 2"
        // stays.
        FilterGroup search;
        search.join = FilterJoin::Or;
        search.conditions = {{int(ItemField::Caption), FilterOperator::Like, QStringLiteral("%eta%"), {}},
                             {int(ItemField::Notes), FilterOperator::Like, QStringLiteral("%a%"), {}}};
        GridModel model(source);
        // The view is set once, before the loop. From here on this model has to keep up through
        // the changes of its source alone, while the fresh one below is built from the finished
        // state.
        model.setViewState(search, filtered, sorting, grouping);

        for (int step = 0; step < 200; ++step) {
            const int action = random.bounded(3);
            // With fewer than 5 rows the step adds a record instead, so the update and remove
            // branches below have a row to pick.
            if (action == 0 || f.history.items().rowCount() < 5) {
                f.history.keep(randomItem(random));
            } else if (action == 1) {
                const int row = random.bounded(f.history.items().rowCount());
                ItemRecord changed = randomItem(random);
                f.history.update(row, changed);
            } else {
                f.history.remove(random.bounded(f.history.items().rowCount()));
            }
            GridModel fresh(source);
            fresh.setViewState(search, filtered, sorting, grouping);
            QCOMPARE(dump(model), dump(fresh));
            QCOMPARE(model.visibleItemCount(), fresh.visibleItemCount());
            // Sizes are tenths, which a double mostly cannot hold exactly, and the two sums may be
            // reached by different additions, so they are compared with a tolerance.
            QVERIFY(qAbs(model.visibleSizeSum() - fresh.visibleSizeSum()) < 1e-9);
        }
    }

    void groupRowsCarryTheCountAndTheSummaryFormat()
    {
        FolderHistory f;
        ContentTypeIcons icons;
        ItemTableModel source(f.history, icons);
        {
            const History::SaveBatch once(f.history);
            for (int i = 0; i < 1234; ++i) {
                ItemRecord r;
                r.caption = QStringLiteral("x");
                // Only the first record is a favorite. It stays at row 0 of the table, which the
                // last two checks rely on.
                r.favorite = i == 0;
                f.history.keep(r);
            }
        }
        GridModel model(source);
        model.setGroupSummaryFormat(QStringLiteral(",0 Items"));
        model.setGrouping({{int(ItemField::Favorite), Qt::AscendingOrder}});
        // False sorts before true, so the first group holds the other 1,233 records. The comma in
        // the format asks for thousands separators and the word after the 0 is kept as it is,
        // hence "1 Items" for a single one.
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Favorite: No (1,233 Items)"));
        QCOMPARE(model.index(1, 0).data(GridModel::GroupSummaryRole).toString(), QStringLiteral("1 Items"));
        // The mapping is checked both ways: from the only child of the second group to its table
        // row, and from that table row back to its group.
        QCOMPARE(model.itemRow(model.index(0, 0, model.index(1, 0))), 0);
        QCOMPARE(model.indexOfItemRow(0).parent(), model.index(1, 0));
    }

    // Bidirectional controls in a caption would reorder what a cell shows ("\u202Egnp.exe" reads
    // "exe.png"): cells, group rows and the filter's list show them as codes; the stored value
    // and what is edited stay as they are.
    void bidiControlsAreShownNotObeyed_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("override") << "\u202Egnp.exe"
                                  << "[U+202E]gnp.exe";
        QTest::newRow("embedding and its end") << "a\u202Bb\u202Cc"
                                               << "a[U+202B]b[U+202C]c";
        QTest::newRow("isolates") << "\u2066x\u2069 \u2067y\u2069 \u2068z\u2069"
                                  << "[U+2066]x[U+2069] [U+2067]y[U+2069] [U+2068]z[U+2069]";
        QTest::newRow("right-to-left text as it is") << "\u05E9\u05DC\u05D5\u05DD.txt"
                                                     << "\u05E9\u05DC\u05D5\u05DD.txt";
        QTest::newRow("marks as they are") << "a\u200Fb"
                                           << "a\u200Fb";
    }
    void bidiControlsAreShownNotObeyed()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        FolderHistory f;
        ContentTypeIcons icons;
        ItemTableModel source(f.history, icons);
        ItemRecord r;
        r.caption = r.group = caption;
        f.history.keep(r);
        GridModel model(source);
        const QModelIndex cell = model.index(0, int(ItemField::Caption));
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), shown);
        QCOMPARE(cell.data(Qt::EditRole).toString(), caption);

        // With grouping on, row 0 at the top level is the group row and no longer the item whose
        // cell was read above.
        model.setGrouping({{int(ItemField::Group), Qt::AscendingOrder}});
        QCOMPARE(model.index(0, 0).data(GridModel::GroupTextRole).toString(), "Group: " + shown);
        // A listed value carries both forms: the text with codes for display, and the stored
        // caption, which is the one that equals the data in the table.
        const std::vector<ColumnValue> values = DistinctColumnValues(source, int(ItemField::Caption));
        QCOMPARE(values.size(), size_t(1));
        QCOMPARE(values[0].text, shown);
        QCOMPARE(values[0].value.toString(), caption);
    }
};

QTEST_MAIN(TestViewsGridModel)
#include "tst_views_grid_model.moc"
