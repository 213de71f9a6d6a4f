#include "ViewsProgram.h"

#include "views/GridHeaderView.h"
#include "views/model/GridColumns.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

namespace {

const QList<TestItem> kHistory = {Item("alpha", "Writer"), Item("beta", "Mail"), Item("gamma", "Writer")};

int caption()
{
    return int(ItemField::Caption);
}

// Columns of numbers and dates widen to what their rows show: once found no narrower than
// designed, they count as designed. Any other column is as designed when it is as wide as
// designed or, where its caption needs more, as its caption needs.
GridLayout asDesignedWhenFitted(GridLayout layout, const GridHeaderView &header)
{
    for (ColumnLayout &column : layout.columns) {
        const GridColumnSpec *spec = FindColumn(TableViewColumns(), column.name);
        if (!spec)
            continue;
        const int fitted = std::max(spec->width, header.leastSectionWidth(spec->modelColumn));
        if (spec->has(FitsContent) ? column.width >= spec->width : column.width == fitted)
            column.width = spec->width;
    }
    return layout;
}

} // namespace

class TestViewsLayout : public QObject
{
    Q_OBJECT
private slots:
    // What the user made of the table view comes back after a restart: column order, widths,
    // hidden columns, sort, grouping and filter.
    void savedLayoutComesBackAfterARestart()
    {
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        TableView *table = p.table();
        table->header()->moveSection(table->header()->visualIndex(int(ItemField::Notes)), 1);
        table->header()->resizeSection(caption(), 222);
        table->setColumnVisible(int(ItemField::CopiedFrom), false);
        table->setColumnVisible(int(ItemField::ContentType), true);
        table->groupBy(int(ItemField::ApplicationName), 0);
        table->gridModel().setSorting({{caption(), Qt::DescendingOrder}});
        FilterGroup notBeta;
        notBeta.conditions.push_back({caption(), FilterOperator::NotEqual, QStringLiteral("beta"), {}});
        table->setColumnFilter(caption(), notBeta);
        const GridLayout before = table->currentLayout();

        p.link(QStringLiteral("dxNavBar1SaveLayout"))->trigger();
        QCOMPARE(p.statusLabel()->text(), QStringLiteral("Data layout was saved"));
        // The file is scrambled, not our plain text.
        QFile file(p.layoutFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("cxGrid1DBTableView1"));

        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        table = p.table();
        QCOMPARE(table->currentLayout(), before);
        QCOMPARE(table->header()->visualIndex(int(ItemField::Notes)), 1);
        QCOMPARE(table->header()->sectionSize(caption()), 222);
        QVERIFY(table->isColumnHidden(int(ItemField::CopiedFrom)));
        QVERIFY(!table->isColumnHidden(int(ItemField::ContentType)));
        QCOMPARE(ViewsProgram::groupTexts(p.grid()->tableModel()), (QStringList{"Application Name: Writer (2 Items)"}));
        QCOMPARE(ViewsProgram::captions(p.grid()->tableModel()), (QStringList{"gamma", "alpha"}));
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    // The column chooser on the headers' menu shows and hides columns; ID and ReminderDate are
    // never offered.
    void columnChooserOffersTheDesignedColumns()
    {
        ViewsProgram p;
        p.writeItems(kHistory);
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        QStringList offered;
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *action : menu->actions()) {
                offered << action->text();
                if (action->text() == u"Copied From")
                    action->trigger();
            }
            menu->close();
        });
        QWidget *headers = p.table()->gridHeader()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), headers->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(headers, &event);
        QCOMPARE(offered, (QStringList{"*", "Caption", "Last Used", "Application Name", "Copied From", "Protected",
                                       "Group", "Size (KB)", "Reminder", "Favorite", "Times Copied", "Notes"}));
        QVERIFY(p.table()->isColumnHidden(int(ItemField::CopiedFrom)));
        QVERIFY(!p.table()->currentLayout().columns[6].visible);
    }

    // "Default Layout" returns to the designed layout and stores it.
    void defaultLayoutOverwritesTheSavedOne()
    {
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        const GridLayout designed = p.table()->currentLayout();
        p.table()->groupBy(int(ItemField::ApplicationName), 0);
        p.table()->setColumnVisible(caption(), false);
        p.link(QStringLiteral("dxNavBar1SaveLayout"))->trigger();

        p.link(QStringLiteral("dxNavBar1DefaultLayout"))->trigger();
        QCOMPARE(p.table()->currentLayout(), designed);
        QCOMPARE(ReadGridLayout(LoadScrambledBytes(p.layoutFile())), designed);
        QCOMPARE(asDesignedWhenFitted(designed, *p.table()->gridHeader()), DesignedTableLayout());
        QCOMPARE(p.grid()->tableModel().rowCount(), kHistory.size());
    }

    // In the card view "Save Layout" is off and, called all the same, saves and says nothing.
    void saveLayoutInTheCardViewDoesNothing()
    {
        ViewsProgram p;
        p.writeItems(kHistory);
        QVERIFY(p.start());
        QCOMPARE(p.grid()->activeLevel(), ItemGrid::Level::Card);
        QVERIFY(!p.link(QStringLiteral("dxNavBar1SaveLayout"))->isEnabled());
        QVERIFY(!p.link(QStringLiteral("dxNavBar1DefaultLayout"))->isEnabled());
        p.views()->dxNavBar1SaveLayoutClick();
        QVERIFY(!QFileInfo::exists(p.layoutFile()));
        QVERIFY(p.statusLabel()->text().isEmpty());
    }

    // A layout file that cannot be read leaves the designed layout; the program starts and says
    // so once. The file stays as it was.
    void unreadableLayoutFileDoesNotStopTheStart_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a layout") << QByteArray("{\"something\": 1}");
        QTest::newRow("not text") << QByteArray("\x01\x02\x03garbage", 10);
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableLayoutFileDoesNotStopTheStart()
    {
        QFETCH(QByteArray, content);
        ViewsProgram p;
        p.writeItems(kHistory);
        p.writeSettings({"ActiveLevel=1"});
        SaveScrambledBytes(p.layoutFile(), content);
        QVERIFY(p.start());
        QCOMPARE(p.dialogs.shown.size(), 1);
        QCOMPARE(p.dialogs.shown.first(),
                 QStringLiteral("The saved data layout could not be read, the default layout is used"));
        QCOMPARE(asDesignedWhenFitted(p.table()->currentLayout(), *p.table()->gridHeader()), DesignedTableLayout());
        QCOMPARE(p.grid()->tableModel().rowCount(), kHistory.size());
        QCOMPARE(LoadScrambledBytes(p.layoutFile()), content);
    }

    // A layout written by a later version with columns this one lacks keeps what it knows.
    void unknownColumnsInTheLayoutAreLeftOut()
    {
        GridLayout layout = DesignedTableLayout();
        layout.columns.insert(layout.columns.begin(), {QStringLiteral("cxGrid1DBTableView1Future"), 80, true});
        layout.columns.back().width = 321; // Notes
        QByteArray bytes = WriteGridLayout(layout);
        bytes.replace("\"grouping\":[]",
                      "\"grouping\":[{\"column\":\"cxGrid1DBTableView1Future\",\"descending\":false}]");

        ViewsProgram p;
        p.writeItems(kHistory);
        p.writeSettings({"ActiveLevel=1"});
        SaveScrambledBytes(p.layoutFile(), bytes);
        QVERIFY(p.start());
        QVERIFY(p.dialogs.shown.isEmpty());
        QCOMPARE(p.table()->header()->sectionSize(int(ItemField::Notes)), 321);
        QVERIFY(p.grid()->tableModel().grouping().empty());
    }

    // The grid keeps the width saved for it when the window changes size, and a width the user
    // drags it to comes back after a restart.
    void gridKeepsItsSavedWidth()
    {
        ViewsProgram p;
        p.writeItems(kHistory);
        p.writeSettings({"Main Splitter Horizontal=450"});
        QVERIFY(p.start());
        p.window->resize(1000, 720);
        auto *splitter = p.find<QSplitter>(QStringLiteral("cxSplitter1"));
        QTRY_COMPARE(splitter->sizes().constFirst(), 450);
        p.window->resize(1300, 800);
        QTRY_COMPARE(splitter->sizes().constFirst(), 450);

        QSplitterHandle *handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QMouseEvent drag(QEvent::MouseMove, grip - QPoint(70, 0), handle->mapToGlobal(grip - QPoint(70, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drag);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(70, 0));
        QCOMPARE(splitter->sizes().constFirst(), 380);

        QVERIFY(p.start());
        splitter = p.find<QSplitter>(QStringLiteral("cxSplitter1"));
        QTRY_COMPARE(splitter->sizes().constFirst(), 380);
    }
};

QTEST_MAIN(TestViewsLayout)
#include "tst_views_layout.moc"
