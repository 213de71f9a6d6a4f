/*
 * Exercises the keyboard in the table and card views and checks what a key press does to the
 * copied item, the focus and the preview pane. Each test writes its items before starting a fresh
 * ViewsProgram, opens one view through the navigation bar and sends keys to that view. Results are
 * read back by caption, because a copy can move a record to another row. The caption therefore
 * serves as the record's identity throughout and has to be unique.
 */
#include "ViewsProgram.h"

#include "views/preview/PreviewPane.h"

#include <QTextBlock>
#include <QTextBrowser>

namespace {

// The number is padded to two digits, so 1 gives "item 01" and 60 gives "item 60"; up to 99 the
// captions sort as text in the order of their numbers.
QList<TestItem> numberedHistory(int count)
{
    QList<TestItem> items;
    for (int i = 1; i <= count; ++i)
        items << Item(QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0')));
    return items;
}

// Takes the first record with the caption. A missing record gives -1, which matches neither of the
// counts the tests expect, so a lost item fails the comparison.
int timesUsed(const ViewsProgram &p, const QString &caption)
{
    const ItemTable &items = p.context.history.items();
    for (int row = 0; row < items.rowCount(); ++row) {
        if (items.row(row).caption == caption)
            return items.row(row).timesUsed;
    }
    return -1;
}

// Any name other than "table" opens the cards.
QAbstractItemView *openView(ViewsProgram &p, const QString &view)
{
    p.link(view == u"table" ? QStringLiteral("dxNavBar1Research") : QStringLiteral("dxNavBar1Default"))->trigger();
    return p.grid()->activeView();
}

// Focuses the record shown at a position of the active view, as a click does.
QString focusRecord(ViewsProgram &p, int position)
{
    QAbstractItemView *view = p.grid()->activeView();
    const QModelIndex index = view->model()->index(position, 0);
    view->setFocus();
    // Current index and selection are set together, with the whole row selected and any earlier
    // selection dropped.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return index.siblingAtColumn(int(ItemField::Caption)).data().toString();
}

// Empty when nothing is focused, since an invalid index yields no data.
QString focusedCaption(ViewsProgram &p)
{
    return p.grid()->activeView()->currentIndex().siblingAtColumn(int(ItemField::Caption)).data().toString();
}

QString previewedText(ViewsProgram &p)
{
    auto *pane = p.find<PreviewPane>(QStringLiteral("pnlPreview"));
    // Loading has to be completed first, or the text box could still hold the previous item.
    pane->finishLoading();
    return pane->textBox()->document()->firstBlock().text();
}

} // namespace

class TestViewsKeys : public QObject
{
    Q_OBJECT
private slots:
    // Enter does what a double click does; the copy shortcut always copies the item back and
    // marks it used, in both views.
    void keysCopyTheFocusedItem_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("doubleClickOption");
        QTest::addColumn<bool>("copied");
        QTest::newRow("table, Enter") << "table" << QKeySequence(Qt::Key_Return) << 0 << true;
        QTest::newRow("cards, keypad Enter") << "cards" << QKeySequence(Qt::Key_Enter) << 0 << true;
        QTest::newRow("table, Enter, double click does nothing")
            << "table" << QKeySequence(Qt::Key_Return) << 2 << false;
        QTest::newRow("table, Ctrl+C") << "table" << QKeySequence(QKeySequence::Copy) << 2 << true;
        QTest::newRow("cards, Ctrl+C") << "cards" << QKeySequence(QKeySequence::Copy) << 0 << true;
    }
    void keysCopyTheFocusedItem()
    {
        QFETCH(QString, view);
        QFETCH(QKeySequence, keys);
        QFETCH(int, doubleClickOption);
        QFETCH(bool, copied);
        ViewsProgram p;
        p.writeItems(numberedHistory(4));
        p.writeSettings({QStringLiteral("DoubleClickOption=%1").arg(doubleClickOption)});
        QVERIFY(p.start());
        QAbstractItemView *shown = openView(p, view);
        const QString caption = focusRecord(p, 2);
        QTest::keySequence(shown, keys);
        // A test item starts with a count of 1, so 2 means exactly one copy and 1 means the key
        // left it alone.
        QCOMPARE(timesUsed(p, caption), copied ? 2 : 1);
    }

    // A copied item sorts elsewhere (the cards are newest first) but stays focused and selected.
    void copiedItemStaysFocused_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("cards") << "cards";
        QTest::newRow("table sorted by Last Used") << "table";
    }
    void copiedItemStaysFocused()
    {
        QFETCH(QString, view);
        ViewsProgram p;
        p.writeItems(numberedHistory(6));
        QVERIFY(p.start());
        openView(p, view);
        p.grid()->tableModel().setSorting({{int(ItemField::LastUsed), Qt::DescendingOrder}});
        // Of six rows with the newest on top, position 3 is "item 03". Copying makes it the
        // newest, so it has to turn up in row 0 below.
        const QString caption = focusRecord(p, 3);
        p.link(QStringLiteral("dxNavBar1CopyClipboard"))->trigger();
        QCOMPARE(timesUsed(p, caption), 2);
        QCOMPARE(focusedCaption(p), caption);
        QCOMPARE(p.grid()->activeView()->currentIndex().row(), 0);
        QVERIFY(p.grid()->activeView()->selectionModel()->isSelected(p.grid()->activeView()->currentIndex()));
        QCOMPARE(previewedText(p), caption);
    }

    // However the focus moves, the preview shows the focused row.
    void previewFollowsTheFocusedRow_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("key");
        QTest::newRow("table, Page Down") << "table" << int(Qt::Key_PageDown);
        QTest::newRow("table, End") << "table" << int(Qt::Key_End);
        QTest::newRow("cards, Page Down") << "cards" << int(Qt::Key_PageDown);
        QTest::newRow("cards, End") << "cards" << int(Qt::Key_End);
    }
    void previewFollowsTheFocusedRow()
    {
        QFETCH(QString, view);
        QFETCH(int, key);
        ViewsProgram p;
        p.writeItems(numberedHistory(60));
        QVERIFY(p.start());
        QAbstractItemView *shown = openView(p, view);
        shown->setFocus();
        QCOMPARE(previewedText(p), focusedCaption(p));
        const QString first = focusedCaption(p);
        QTest::keyClick(shown, Qt::Key(key));
        // Without this check a key that moved nothing would pass, as the preview already shows the
        // first row.
        QVERIFY(focusedCaption(p) != first);
        // Retried for a while, because the preview may catch up with the focus only after events
        // have run.
        QTRY_COMPARE(previewedText(p), focusedCaption(p));
        QTest::keyClick(shown, Qt::Key_Home);
        QTRY_COMPARE(previewedText(p), first);
    }
};

// The widgets need the QApplication this macro creates; the moc file is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestViewsKeys)
#include "tst_views_keys.moc"
