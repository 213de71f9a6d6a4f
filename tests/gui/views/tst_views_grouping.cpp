/*
 * Groups the rows of the table by one or two columns and checks the resulting tree. A grouping is
 * made by dropping a column on the panel or by calling groupBy(); then the sort order, the current
 * day or single items are changed and the tree is read again. dump() writes the tree as indented
 * lines, so a whole grouping can be compared at once. A spy on rebuilt() tells a regrouping from a
 * tree that was left alone.
 */
#include "ViewsProgram.h"

#include "app/DayClock.h"
#include "views/GridFooter.h"
#include "views/GridHeaderView.h"
#include "views/GroupByPanel.h"

#include <QMimeData>
#include <QSignalSpy>

namespace {

TestItem favorite(const QString &caption, bool isFavorite, const QString &group = {})
{
    TestItem item = Item(caption);
    item.favorite = isFavorite;
    item.group = group;
    return item;
}

// Noon lies well away from both ends of the day, so the item clearly belongs to the given date.
TestItem usedOn(const QString &caption, QDate day)
{
    TestItem item = Item(caption);
    item.lastUsed = QDateTime(day, QTime(12, 0));
    return item;
}

// Drops a column on a widget as a drag from a header or the group-by panel would.
void dropColumn(QWidget *target, int column, QPoint position = {10, 10})
{
    // The dragged column travels as its number in decimal text under the header's own type. Both
    // events are delivered before sendEvent() returns, so the data can live on the stack.
    QMimeData mime;
    mime.setData(QString::fromLatin1(GridHeaderView::kColumnMimeType), QByteArray::number(column));
    // A drop follows an enter event, in which the target can accept the drag, so both are sent in
    // that order.
    QDragEnterEvent enter(position, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(position, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Every row of a view, groups with their texts, nested by indentation.
QStringList dump(const GridModel &model, const QModelIndex &parent = {}, const QString &indent = {})
{
    // Walks the model and not the view, so the items of folded groups are listed too. A group
    // gives the text of its first column; an item gives its caption, two spaces deeper than its
    // group.
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (model.isGroupRow(index)) {
            lines << indent + index.data().toString();
            lines += dump(model, index, indent + QStringLiteral("  "));
        } else {
            lines << indent + index.siblingAtColumn(int(ItemField::Caption)).data().toString();
        }
    }
    return lines;
}

} // namespace

class TestViewsGrouping : public QObject
{
    Q_OBJECT
private slots:
    void groupingByFavoriteNamesTheFlag()
    {
        ViewsProgram p;
        p.writeItems({favorite("one", false), favorite("two", true), favorite("three", false)});
        QVERIFY(p.start());
        // These tests write no settings and switch to the table with this link before they group.
        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        auto *panel = p.find<GroupByPanel>(QStringLiteral("cxGrid1DBTableView1GroupByBox"));
        dropColumn(panel, int(ItemField::Favorite));

        const GridModel &model = p.grid()->tableModel();
        // "No" comes before "Yes" in the first order, and the items keep their stored order within
        // a group. The wording is the same for a single item, hence "1 Items".
        QCOMPARE(ViewsProgram::groupTexts(model), (QStringList{"Favorite: No (2 Items)", "Favorite: Yes (1 Items)"}));
        // This role gives the group's text without the count.
        QCOMPARE(model.index(1, 0).data(GridModel::GroupTextRole).toString(), QStringLiteral("Favorite: Yes"));
        QCOMPARE(dump(model),
                 (QStringList{"Favorite: No (2 Items)", "  one", "  three", "Favorite: Yes (1 Items)", "  two"}));
        // The grouped column leaves the headers; groups start folded, the first row focused.
        QVERIFY(p.table()->isColumnHidden(int(ItemField::Favorite)));
        QVERIFY(!p.table()->isExpanded(model.index(0, 0)));
        QVERIFY(p.grid()->isGroupRowFocused());
        QCOMPARE(p.grid()->focusedRowIndex(), 0);
        // The card view is not grouped.
        QCOMPARE(p.grid()->cardModel().rowCount(), 3);

        // A click on the group button turns the group order round; dropped on the headers, the
        // column is ungrouped and shown again.
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->buttonRect(int(ItemField::Favorite)).center());
        QCOMPARE(ViewsProgram::groupTexts(model), (QStringList{"Favorite: Yes (1 Items)", "Favorite: No (2 Items)"}));
        dropColumn(p.table()->gridHeader()->viewport(), int(ItemField::Favorite));
        QVERIFY(model.grouping().empty());
        QVERIFY(!p.table()->isColumnHidden(int(ItemField::Favorite)));
        QCOMPARE(ViewsProgram::captions(model), (QStringList{"one", "two", "three"}));
    }

    void lastUsedGroupsMoveOnWhenTheDayChanges()
    {
        const QDate today = QDate::currentDate();
        ViewsProgram p;
        // Three years back lies before last year too, so this item is in "Past" on any day of the
        // year.
        p.writeItems({usedOn("long ago", today.addYears(-3)), usedOn("yesterday's", today.addDays(-1)),
                      usedOn("today's", today)});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        // The second argument is the level of the grouping; 0 is the outermost.
        p.table()->groupBy(int(ItemField::LastUsed), 0);
        const GridModel &model = p.grid()->tableModel();
        QCOMPARE(
            ViewsProgram::groupTexts(model),
            (QStringList{"Last Used: Past (1 Items)", "Last Used: Yesterday (1 Items)", "Last Used: Today (1 Items)"}));

        // Past midnight the same items are a day older.
        p.grid()->setToday(today.addDays(1));
        // Only the ends are compared: the oldest item stays in "Past", and today's item has become
        // yesterday's. The group of the item between them, now two days old, is left open.
        const QStringList nextDay = ViewsProgram::groupTexts(model);
        QCOMPARE(nextDay.first(), QStringLiteral("Last Used: Past (1 Items)"));
        QCOMPARE(nextDay.last(), QStringLiteral("Last Used: Yesterday (1 Items)"));
        QVERIFY(!nextDay.join(u'|').contains(QStringLiteral("Today")));
        // The item must turn up exactly once, moved to its new group and not left in the old one
        // as well.
        QCOMPARE(dump(model).filter(QStringLiteral("today's")).size(), 1);

        // The hourly timer notices the real day again and regroups.
        QSignalSpy rebuilt(&model, &GridModel::rebuilt);
        // The signal is sent by hand instead of waiting for the clock; the handler takes the real
        // date and so undoes the day set above.
        emit p.find<DayClock>(QStringLiteral("dayClock"))->dayChanged();
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(ViewsProgram::groupTexts(model).last(), QStringLiteral("Last Used: Today (1 Items)"));
    }

    void aNewDayLeavesOtherGroupingsAlone()
    {
        ViewsProgram p;
        p.writeItems({favorite("one", false), favorite("two", true)});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        p.table()->groupBy(int(ItemField::Favorite), 0);
        p.table()->expand(p.grid()->tableModel().index(0, 0));
        // Made after the grouping, whose own rebuild must not be counted. An opened group serves
        // as a second witness, as it must still be open at the end.
        QSignalSpy rebuilt(&p.grid()->tableModel(), &GridModel::rebuilt);
        p.grid()->setToday(QDate::currentDate().addDays(1));
        QCOMPARE(rebuilt.size(), 0);
        QVERIFY(p.table()->isExpanded(p.grid()->tableModel().index(0, 0)));
    }

    // Captures, edits and deletes move single rows between nested groups; the result is what a
    // grouping made afresh shows, and the counts follow.
    void nestedGroupsFollowChangesOfSingleRows()
    {
        ViewsProgram p;
        p.writeItems({favorite("a", false, "work"), favorite("b", true, "work"), favorite("c", false, "home"),
                      favorite("d", true, "")});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        p.table()->groupBy(int(ItemField::Group), 0);
        p.table()->groupBy(int(ItemField::Favorite), 1);
        GridModel &model = p.grid()->tableModel();
        p.table()->expandAll();

        History &history = p.context.history;
        ItemRecord e;
        e.theContent = e.caption = QStringLiteral("e");
        e.group = QStringLiteral("garden");
        e.lastUsed = QDateTime::currentDateTime();
        // The new item goes behind the others, so rows 1, 2 and 3 are still "b", "c" and "d"
        // below.
        history.keep(e);
        ItemRecord b = history.items().row(1);
        // Moves "b" from the inner group "Yes" to "No" while it stays in "work".
        b.favorite = false;
        history.update(1, b);
        ItemRecord c = history.items().row(2);
        // Differs from "work" in letter case only, so "c" must join that group and not open one of
        // its own; "home" is then empty and must vanish.
        c.group = QStringLiteral("WORK");
        history.update(2, c);
        // Removes "d", the only item without a group name, and its outer group with it.
        history.remove(3);

        // A second model over the same source, grouped in one go, serves as the yardstick. It
        // needs the same summary format, or the texts of the groups would differ.
        GridModel fresh(model.source());
        fresh.setGroupSummaryFormat(model.groupSummaryFormat());
        fresh.setGrouping(model.grouping());
        QCOMPARE(dump(model), dump(fresh));
        // "e" stands alone in "garden", while "a", "b" and "c" now share "work" and its inner
        // group "No". The comparison with fixed lines guards against both models being wrong in
        // the same way.
        QCOMPARE(dump(model),
                 (QStringList{"Group: garden (1 Items)", "  Favorite: No (1 Items)", "    e", "Group: work (3 Items)",
                              "  Favorite: No (3 Items)", "    a", "    b", "    c"}));
        auto *footer = p.find<GridFooter>(QStringLiteral("cxGrid1DBTableView1Footer"));
        // The footer counts items, not groups or rows of the tree.
        QCOMPARE(footer->summaryText(int(ItemField::Caption)), QStringLiteral("4 Items"));
        // The rows opened before stay open.
        QVERIFY(p.table()->isExpanded(model.index(1, 0)));
    }

    // A press on a group row empties the preview and disables the item commands.
    void pressOnAGroupRowDisablesTheItemCommands()
    {
        ViewsProgram p;
        p.writeItems({favorite("one", false), favorite("two", true)});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        p.table()->groupBy(int(ItemField::Favorite), 0);
        // Puts a text there first, so that the empty label below shows that the press cleared it.
        p.statusLabel()->setText(QStringLiteral("something"));
        // Row 1 at the top level is the second group; both groups are still folded.
        const QRect groupRow = p.table()->visualRect(p.grid()->tableModel().index(1, 0));
        QTest::mouseClick(p.table()->viewport(), Qt::RightButton, {}, groupRow.center() + QPoint(100, 0));
        QCOMPARE(p.preview()->shownRow(), -1);
        QVERIFY(p.statusLabel()->text().isEmpty());
        for (const char *name :
             {"dxNavBar1Delete", "dxNavBar1CopyClipboard", "dxNavBar1OpenEdit", "dxNavBar1SaveItem", "dxNavBar1Detach"})
            QVERIFY2(!p.link(QString::fromLatin1(name))->isEnabled(), name);
        // Adding a text needs no focused item, so this command must stay enabled.
        QVERIFY(p.link(QStringLiteral("dxNavBar1AddText"))->isEnabled());
    }
};

QTEST_MAIN(TestViewsGrouping)
#include "tst_views_grouping.moc"
