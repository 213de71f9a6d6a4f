#include "ViewsProgram.h"

#include "views/FilterDropDown.h"
#include "views/GridHeaderView.h"
#include "views/GroupByPanel.h"
#include "views/model/GridColumns.h"

#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>

namespace {

const QList<TestItem> kHistory = {Item("beta", "Writer"), Item("alpha", "Mail"), Item("gamma", "Writer"),
                                  Item("delta", "Mail")};

int caption()
{
    return int(ItemField::Caption);
}

void clickHeader(ViewsProgram &p, int column, Qt::KeyboardModifiers modifiers = {})
{
    GridHeaderView *header = p.table()->gridHeader();
    const QPoint middle(header->sectionViewportPosition(column) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, middle);
}

// The pixels of a part of a widget clearly darker than the widget's background there, in the
// part's coordinates.
QList<QPoint> inkPoints(QWidget *widget, const QRect &area)
{
    const QImage image = widget->grab(area).toImage();
    const int background = qGray(image.pixel(0, 0));
    QList<QPoint> ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < background - 60)
                ink << QPoint(x, y);
    }
    return ink;
}

int inkIn(QWidget *widget, const QRect &area)
{
    return int(inkPoints(widget, area).size());
}

ViewsProgram *researchOn(ViewsProgram &p)
{
    p.writeItems(kHistory);
    p.writeSettings({"ActiveLevel=1"});
    return &p;
}

} // namespace

class TestViewsHeader : public QObject
{
    Q_OBJECT
private slots:
    // Number and date columns widen to what the rows in sight show: rows out of sight, or in the
    // table view while the card view shows, are measured once they come into sight.
    void numberColumnsWidenToTheRowsInSight()
    {
        ViewsProgram p;
        QList<TestItem> items;
        for (int i = 0; i < 300; ++i)
            items << Item(QStringLiteral("item %1").arg(i));
        std::vector<ItemRecord> records = TestRecords(items);
        // The newest two, at the bottom; sizes that make a wide cell but a narrow total.
        records[298].itemSize = 123456789.0;
        records[299].itemSize = -123456789.0;
        ItemTable table;
        for (ItemRecord &record : records)
            table.append(std::move(record));
        QDir().mkpath(p.settingsFolder());
        SaveItemTable(table, p.settingsFolder());
        QVERIFY(p.start());
        KeepTestItems(p.context.history, {Item(QStringLiteral("kept while the cards show"))});

        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        TableView *view = p.table();
        const int size = int(ItemField::ItemSize);
        const int fitted = view->header()->sectionSize(size);
        QCoreApplication::processEvents();
        view->scrollToBottom();
        QVERIFY(view->header()->sectionSize(size) > fitted);
    }

    // A click on a header sorts by it, a second click turns the order round, and the header
    // shows an arrow; grouped views sort the rows inside their groups the same way.
    void headerClickSorts_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        QTest::newRow("plain") << false << QStringList{"alpha", "beta", "delta", "gamma"}
                               << QStringList{"gamma", "delta", "beta", "alpha"};
        QTest::newRow("grouped by application")
            << true << QStringList{"alpha", "delta", "beta", "gamma"} << QStringList{"delta", "alpha", "gamma", "beta"};
    }
    void headerClickSorts()
    {
        QFETCH(bool, grouped);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        ViewsProgram p;
        QVERIFY(researchOn(p)->start());
        if (grouped) {
            p.table()->groupBy(int(ItemField::ApplicationName), 0);
            p.table()->expandAll();
        }
        GridHeaderView *header = p.table()->gridHeader();

        clickHeader(p, caption());
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), ascending);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), caption());
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

        clickHeader(p, caption());
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), descending);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

        // Ctrl+click takes the column out of the sort.
        clickHeader(p, caption(), Qt::ControlModifier);
        QVERIFY(p.grid()->tableModel().sorting().empty());
        QVERIFY(!header->isSortIndicatorShown());
    }

    // The designed width is the least a column gets: a caption is never cut, sorted or not, in
    // a larger font, or with the column narrowed by hand.
    void captionsAreNeverCut_data()
    {
        QTest::addColumn<int>("pointSize"); // 0: the font as it is
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<bool>("narrowed");
        QTest::newRow("designed layout") << 0 << false << false;
        QTest::newRow("sorted by the column") << 0 << true << false;
        QTest::newRow("larger font") << 16 << false << false;
        QTest::newRow("narrowed by hand") << 0 << false << true;
    }
    void captionsAreNeverCut()
    {
        QFETCH(int, pointSize);
        QFETCH(bool, sorted);
        QFETCH(bool, narrowed);
        const QFont oldFont = QApplication::font();
        if (pointSize) {
            QFont larger = oldFont;
            larger.setPointSize(pointSize);
            QApplication::setFont(larger);
        }
        const auto restoreFont = qScopeGuard([&oldFont] { QApplication::setFont(oldFont); });
        ViewsProgram p;
        QVERIFY(researchOn(p)->start());
        GridHeaderView *header = p.table()->gridHeader();
        for (const GridColumnSpec &spec : TableViewColumns()) {
            const int column = spec.modelColumn;
            const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
            if (caption.isEmpty() || header->isSectionHidden(column))
                continue;
            if (sorted)
                clickHeader(p, column);
            if (narrowed)
                header->resizeSection(column, 10);
            const int needed = header->fontMetrics().horizontalAdvance(caption);
            QVERIFY2(
                header->captionRect(column).width() >= needed,
                qPrintable(
                    QStringLiteral("%1: %2 < %3").arg(caption).arg(header->captionRect(column).width()).arg(needed)));
        }
    }

    // The sort arrow stands apart from the filter button, in a colour of its own, and points up
    // for ascending, down for descending.
    void sortArrowShowsTheDirection_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("up");
        QTest::newRow("ascending") << 1 << true;
        QTest::newRow("descending") << 2 << false;
    }
    void sortArrowShowsTheDirection()
    {
        QFETCH(int, clicks);
        QFETCH(bool, up);
        ViewsProgram p;
        QVERIFY(researchOn(p)->start());
        GridHeaderView *header = p.table()->gridHeader();
        QVERIFY(!header->sortArrowRect(caption()).isEmpty());
        QVERIFY(!header->sortArrowRect(caption()).intersects(header->filterButtonRect(caption())));
        // The section's own border lines left out.
        const QRect arrow = header->sortArrowRect(caption()).adjusted(0, 2, 0, -2);
        QCOMPARE(inkIn(header->viewport(), arrow), 0);
        for (int click = 0; click < clicks; ++click)
            clickHeader(p, caption());
        const QList<QPoint> ink = inkPoints(header->viewport(), arrow);
        QVERIFY2(ink.size() > 20, qPrintable(QString::number(ink.size())));
        // An arrow's head holds more ink than its shaft: most ink lies on the side it points to.
        const auto above = std::count_if(ink.begin(), ink.end(),
                                         [&arrow](const QPoint &point) { return point.y() < arrow.height() / 2; });
        const auto below = ink.size() - above;
        QVERIFY2(up ? above > below : below > above,
                 qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
        const QImage shown = header->viewport()->grab(arrow).toImage();
        const QColor arrowColour = shown.pixelColor(ink.first());
        QVERIFY(arrowColour != header->palette().color(QPalette::ButtonText));
    }

    // Every filterable header shows its drop-down button, and the button opens the drop-down;
    // a filtered column's button stands out.
    void filterButtonIsDrawnAndOpensTheDropDown()
    {
        ViewsProgram p;
        QVERIFY(researchOn(p)->start());
        GridHeaderView *header = p.table()->gridHeader();
        header->resizeSection(caption(), 150);
        const QRect button = header->filterButtonRect(caption());
        QVERIFY(!button.isEmpty());
        QVERIFY(header->viewport()->rect().contains(button));
        const int plainInk = inkIn(header->viewport(), button);
        QVERIFY2(plainInk > 5, qPrintable(QString::number(plainInk)));
        const QImage plain = header->viewport()->grab(button).toImage();

        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
        auto *dropDown = p.table()->findChild<FilterDropDown *>();
        QVERIFY(dropDown);
        QVERIFY(dropDown->isVisible());
        dropDown->close();

        FilterGroup onlyBeta;
        onlyBeta.conditions.push_back({caption(), FilterOperator::Equal, QStringLiteral("beta"), {}});
        p.table()->setColumnFilter(caption(), onlyBeta);
        QVERIFY(header->viewport()->grab(button).toImage() != plain);
    }

    // A filter that hides every row says so above the grid and is cleared from there.
    void activeFilterIsShownAndCleared()
    {
        ViewsProgram p;
        QVERIFY(researchOn(p)->start());
        auto *panel = p.find<GroupByPanel>(QStringLiteral("cxGrid1DBTableView1GroupByBox"));
        QToolButton *clear = panel->clearFilterButton();
        QVERIFY(!clear->isVisible());
        FilterGroup server;
        server.conditions.push_back({caption(), FilterOperator::Like, QStringLiteral("%server_"), {}});
        p.table()->setColumnFilter(caption(), server);
        QCOMPARE(p.grid()->tableModel().visibleItemCount(), 0);
        QVERIFY(clear->isVisible());
        QVERIFY(panel->rect().contains(clear->geometry()));

        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(p.grid()->tableModel().visibleItemCount(), kHistory.size());
        QVERIFY(!clear->isVisible());
        QVERIFY(!p.table()->gridHeader()->filterButtonRect(caption()).isEmpty());
    }

    // The buttons of the group-by panel carry their column's caption.
    void groupPanelButtonsShowTheirCaptions()
    {
        ViewsProgram p;
        QVERIFY(researchOn(p)->start());
        p.table()->groupBy(int(ItemField::ApplicationName), 0);
        auto *panel = p.find<GroupByPanel>(QStringLiteral("cxGrid1DBTableView1GroupByBox"));
        const QRect button = panel->buttonRect(int(ItemField::ApplicationName));
        QVERIFY(!button.isEmpty());
        // The caption's letters, not only the button's outline.
        const QRect inside = button.adjusted(4, 4, -24, -4);
        QVERIFY2(inkIn(panel, inside) > 30, qPrintable(QString::number(inkIn(panel, inside))));
    }
};

QTEST_MAIN(TestViewsHeader)
#include "tst_views_header.moc"
