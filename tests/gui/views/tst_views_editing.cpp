/*
 * Edits cells through real key presses and clicks in a started program, then looks for the outcome
 * in the history in memory, the item table on disk and the stored settings. A test writes its
 * items and settings first, calls start(), opens an editor and types. The first-row helper hands
 * back whatever widget sits in the cell, and the test casts it to the editor class it expects.
 * Results that may come late are awaited with QTRY_COMPARE; those under a plain QCOMPARE must hold
 * at once.
 */
#include "ViewsProgram.h"

#include "views/CardDelegate.h"
#include "views/model/GroupNameList.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Opens the in-place editor of a cell of the first table row with F2.
QWidget *editFirstRow(ViewsProgram &p, ItemField field)
{
    TableView *table = p.table();
    // The value of the enum serves as the column number, so the order of ItemField and the model's
    // columns must agree.
    const QModelIndex first = p.grid()->tableModel().index(0, int(field));
    // F2 acts on the current cell, so the cell has to be made current first.
    table->setCurrentIndex(first);
    QTest::keyClick(table, Qt::Key_F2);
    // Null if the key opened no editor, which the test of read-only fields relies on.
    return table->indexWidget(first);
}

// Loads the table from the folder on each call, so it shows what was saved, not what the program
// holds in memory.
ItemRecord storedRow(const ViewsProgram &p, int row)
{
    ItemTable stored;
    LoadItemTable(stored, p.settingsFolder());
    return stored.row(row);
}

} // namespace

class TestViewsEditing : public QObject
{
    Q_OBJECT
private slots:
    // A group name typed in a cell is cut to 50 characters, posted (and so saved) and put at
    // the head of the known names, which are stored in the settings right after.
    void groupTypedInACellIsPostedAndRemembered()
    {
        ViewsProgram p;
        p.writeItems({Item("one"), Item("two")});
        p.writeSettings({"ActiveLevel=1", "Groups=home,work"});
        QVERIFY(p.start());
        auto *editor = qobject_cast<QComboBox *>(editFirstRow(p, ItemField::Group));
        QVERIFY(editor);
        QCOMPARE(editor->count(), 2);
        const QString longName = QString(60, u'g');
        QTest::keyClicks(editor->lineEdit(), longName);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);

        const QString name = longName.left(50);
        // The wait ends when the name is posted; by then the file must hold it too, so the next
        // check does not wait.
        QTRY_COMPARE(p.context.history.items().row(0).group, name);
        QCOMPARE(storedRow(p, 0).group, name);
        QCOMPARE(p.grid()->groupNames().names(), (QStringList{name, "home", "work"}));
        QTRY_COMPARE(p.storedSettings().general(QStringLiteral("Groups")), name + QStringLiteral(",home,work"));
    }

    void pickingAKnownNamePostsAtOnce()
    {
        ViewsProgram p;
        p.writeItems({Item("one")});
        p.writeSettings({"ActiveLevel=1", "Groups=home,work"});
        QVERIFY(p.start());
        auto *editor = qobject_cast<QComboBox *>(editFirstRow(p, ItemField::Group));
        QVERIFY(editor);
        // One press picks "work", the second name, and no Return follows: the choice itself must
        // post and close the editor.
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(p.context.history.items().row(0).group, QStringLiteral("work"));
        QVERIFY(!p.table()->indexWidget(p.grid()->tableModel().index(0, int(ItemField::Group))));
        QTRY_COMPARE(p.storedSettings().general(QStringLiteral("Groups")), QStringLiteral("work,home"));
    }

    // Notes are edited in place; the flag columns are not.
    void onlyGroupAndNotesAreEditedInPlace_data()
    {
        QTest::addColumn<ItemField>("field");
        QTest::addColumn<bool>("editable");
        QTest::newRow("notes") << ItemField::Notes << true;
        QTest::newRow("protected") << ItemField::Protected << false;
        QTest::newRow("favorite") << ItemField::Favorite << false;
        QTest::newRow("reminder") << ItemField::WithReminder << false;
        QTest::newRow("caption") << ItemField::Caption << false;
    }
    void onlyGroupAndNotesAreEditedInPlace()
    {
        QFETCH(ItemField, field);
        QFETCH(bool, editable);
        ViewsProgram p;
        p.writeItems({Item("one")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        // The cast also gives null for an editor of another class, so "editable" means a line edit
        // here.
        auto *editor = qobject_cast<QLineEdit *>(editFirstRow(p, field));
        QCOMPARE(editor != nullptr, editable);
        if (!editor)
            return;
        QTest::keyClicks(editor, QStringLiteral("call back"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Each try of QTRY_COMPARE loads the file again, so a late save is still seen.
        QTRY_COMPARE(storedRow(p, 0).notes, QStringLiteral("call back"));
    }

    // A name typed on a card joins the list that the table view's editor offers.
    void groupTypedOnACardIsOfferedInTheTable()
    {
        ViewsProgram p;
        // Cards run from the newest item back: the first card is "newer", row 1 of the history,
        // while the table starts with "older".
        p.writeItems({Item("older"), Item("newer")});
        QVERIFY(p.start());
        CardView *cards = p.cards();
        const QModelIndex first = p.grid()->cardModel().index(0, 0);
        QCOMPARE(cards->currentIndex(), first);
        const auto *delegate = static_cast<const CardDelegate *>(cards->itemDelegate());
        QPoint groupCell;
        // The delegate lays out the cells inside the card's rectangle, so the centre found is
        // already in viewport coordinates, as the click needs.
        for (const CardDelegate::Cell &cell : delegate->cells(cards->visualRect(first), first)) {
            if (cell.column == int(ItemField::Group))
                groupCell = cell.valueRect.center();
        }
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, groupCell);
        auto *editor = qobject_cast<QComboBox *>(cards->indexWidget(first.siblingAtColumn(int(ItemField::Group))));
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor->lineEdit(), QStringLiteral("garden"));
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(p.context.history.items().row(1).group, QStringLiteral("garden"));

        p.link(QStringLiteral("dxNavBar1Research"))->trigger();
        auto *tableEditor = qobject_cast<QComboBox *>(editFirstRow(p, ItemField::Group));
        QVERIFY(tableEditor);
        QCOMPARE(tableEditor->itemText(0), QStringLiteral("garden"));
    }

    // Closing the window while a name is typed keeps the name and stores the list.
    void closingWhileEditingKeepsTheEdit()
    {
        ViewsProgram p;
        p.writeItems({Item("one")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        auto *editor = qobject_cast<QComboBox *>(editFirstRow(p, ItemField::Group));
        QVERIFY(editor);
        QTest::keyClicks(editor->lineEdit(), QStringLiteral("late"));
        // No Return was pressed, so closing must commit the open editor. Both stores are read
        // without waiting: they must be written when close() returns.
        QVERIFY(p.window->close());
        QCOMPARE(storedRow(p, 0).group, QStringLiteral("late"));
        QCOMPARE(p.storedSettings().general(QStringLiteral("Groups")), QStringLiteral("late"));
    }
};

QTEST_MAIN(TestViewsEditing)
#include "tst_views_editing.moc"
