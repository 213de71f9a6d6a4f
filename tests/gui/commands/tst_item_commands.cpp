#include "ItemsProgram.h"
#include "app/preview/EditController.h"
#include "app/ItemMenu.h"
#include "core/ItemKinds.h"
#include "formats/rtf/RtfReader.h"
#include "support/ImmutableFile.h"
#include "views/model/GroupNameList.h"
#include "views/preview/PreviewPane.h"

#include <QBuffer>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kConfirm = QStringLiteral("Are you sure?\r\nProtected items will remain\r\nGroups cannot be deleted");

ItemMenu *itemMenu(const ItemsProgram &p)
{
    return p.find<ItemMenu>(QStringLiteral("pmItem"));
}

QTextBrowser *textBox(const ItemsProgram &p)
{
    return p.find<QTextBrowser>(QStringLiteral("mClipboardItemContent"));
}

QPushButton *saveChanges(const ItemsProgram &p)
{
    return p.find<QPushButton>(QStringLiteral("btnSaveChanges"));
}

// The item menu opened over the focused record of the active view, as a right press does.
void openItemMenu(ItemsProgram &p)
{
    QAbstractItemView *view = p.grid()->activeView();
    const QRect cell = view->visualRect(view->currentIndex());
    p.views()->cxGrid1DBTableView1MouseDown(Qt::RightButton, view->viewport()->mapToGlobal(cell.center()));
    itemMenu(p)->hide();
}

} // namespace

class TestItemCommands : public QObject
{
    Q_OBJECT
private slots:
    // The items "plain", "kept" (protected) and "file.txt" (with a side file).
    void deleteSelection_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("confirmDelete");
        QTest::addColumn<QList<Dialogs::Answer>>("answers");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("questions");
        const QStringList all{"file.txt", "kept", "plain"};
        const QList<Dialogs::Answer> yes{Dialogs::Answer::Yes};
        const QList<Dialogs::Answer> no{Dialogs::Answer::No};
        QTest::newRow("table: protected stays") << "1" << "1" << yes << all << QStringList{"kept"} << 1;
        QTest::newRow("cards: protected stays") << "2" << "1" << yes << all << QStringList{"kept"} << 1;
        QTest::newRow("answered no") << "1" << "1" << no << all << all << 1;
        QTest::newRow("no question when off") << "1" << "0" << QList<Dialogs::Answer>{} << QStringList{"plain"}
                                              << QStringList{"file.txt", "kept"} << 0;
        QTest::newRow("only protected: asked, nothing goes") << "2" << "1" << yes << QStringList{"kept"} << all << 1;
    }
    void deleteSelection()
    {
        QFETCH(QString, level);
        QFETCH(QString, confirmDelete);
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, remaining);
        QFETCH(int, questions);
        ItemsProgram p;
        p.writeRecords({p.text("plain"), p.text("kept", true), p.record(ContentCode::GenericFile, "file.txt")});
        const QString side = p.sideFile("file.txt");
        p.writeSettings({"ActiveLevel=" + level, "ConfirmDelete=" + confirmDelete});
        QVERIFY(p.start());
        p.select(selected);
        QSignalSpy quickLists(p.window.get(), &TfrmMain::quickListsChanged);
        p.dialogs.answers = answers;
        p.link(QStringLiteral("dxNavBar1Delete"))->trigger();

        QCOMPARE(p.dialogs.shown.count(kConfirm), questions);
        QCOMPARE(p.captionsInMemory(), remaining);
        QCOMPARE(p.storedCaptions(), remaining);
        QCOMPARE(QFileInfo::exists(side), remaining.contains("file.txt"));
        // After a delete the first remaining record alone is selected; with nothing deleted the
        // protected item drops out of the selection.
        if (remaining.size() < 3)
            QCOMPARE(p.selectedCaptions().size(), 1);
        else if (answers.value(0) == Dialogs::Answer::Yes)
            QVERIFY(!p.selectedCaptions().contains("kept"));
        QCOMPARE(quickLists.count(), remaining.size() < 3 ? 1 : 0);
    }

    // A grouped table view: a group row and two of its rows selected; the group's third row and
    // the other group stay.
    void deleteWithGroupRowSelected()
    {
        ItemsProgram p;
        p.writeRecords({p.text("a1", false, "A"), p.text("a2", false, "A"), p.text("a3", false, "A"),
                        p.text("b1", false, "B")});
        p.writeSettings({"ActiveLevel=1", "ConfirmDelete=0"});
        QVERIFY(p.start());
        p.table()->groupBy(int(ItemField::Group), 0);
        p.table()->expandAll();
        GridModel &model = p.grid()->tableModel();
        p.select({"a1", "a2"});
        QModelIndex groupA;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString().contains(u'A'))
                groupA = model.index(row, 0);
        QVERIFY(model.isGroupRow(groupA));
        p.table()->selectionModel()->select(groupA, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // A focused group row turns the navigation link off; the key deletes all the same.
        QTest::keyClick(p.table(), Qt::Key_Delete);
        QCOMPARE(p.captionsInMemory(), (QStringList{"a3", "b1"}));
    }

    // Only the item whose side file cannot go keeps its row; the user hears of it once.
    void deleteKeepsTheItemWhoseSideFileCannotGo()
    {
        ItemsProgram p;
        p.writeRecords({p.record(ContentCode::GenericFile, "stuck.txt"), p.record(ContentCode::GenericFile, "free.txt"),
                        p.text("plain")});
        const QString stuck = p.sideFile("stuck.txt");
        const QString free = p.sideFile("free.txt");
        p.writeSettings({"ActiveLevel=1", "ConfirmDelete=0"});
        QVERIFY(p.start());
        const ImmutableFile immutable(stuck);
        if (!immutable.isSet())
            QSKIP("this file system or process cannot make a file undeletable");
        p.select({"stuck.txt", "free.txt", "plain"});
        p.link(QStringLiteral("dxNavBar1Delete"))->trigger();
        QCOMPARE(p.captionsInMemory(), QStringList{"stuck.txt"});
        QCOMPARE(p.storedCaptions(), QStringList{"stuck.txt"});
        QVERIFY(QFileInfo::exists(stuck));
        QVERIFY(!QFileInfo::exists(free));
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(p.dialogs.shown.first().contains(QStringLiteral("stuck.txt")));
    }

    void deleteKeyDeletesInBothViews_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("table") << "1";
        QTest::newRow("cards") << "2";
    }
    void deleteKeyDeletesInBothViews()
    {
        QFETCH(QString, level);
        ItemsProgram p;
        p.writeRecords({p.text("one"), p.text("two")});
        p.writeSettings({"ActiveLevel=" + level});
        QVERIFY(p.start());
        p.select({"one"});
        p.dialogs.answers = {Dialogs::Answer::Yes};
        QTest::keyClick(p.grid()->activeView(), Qt::Key_Delete);
        QCOMPARE(p.dialogs.shown.count(kConfirm), 1);
        QCOMPARE(p.captionsInMemory(), QStringList{"two"});
        QCOMPARE(p.selectedCaptions(), QStringList{"two"});
    }

    void deletingTheLastItemClearsThePreview()
    {
        ItemsProgram p;
        p.writeRecords({p.text("only one")});
        p.writeSettings({"ActiveLevel=1", "ConfirmDelete=0"});
        QVERIFY(p.start());
        QCOMPARE(textBox(p)->toPlainText(), QStringLiteral("only one"));
        p.select({"only one"});
        p.link(QStringLiteral("dxNavBar1Delete"))->trigger();
        QVERIFY(p.context.history.items().isEmpty());
        QVERIFY(!textBox(p)->isVisible());
    }

    // Protect and Favorite set the data rows of the selection and skip group rows; only
    // Favorite tells the quick lists, once.
    void marksOnTheSelection_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("value");
        QTest::addColumn<int>("quickLists");
        QTest::newRow("protect") << "Protect1" << false << true << 0;
        QTest::newRow("favorite") << "Favorite1" << true << true << 1;
        QTest::newRow("unfavorite") << "Unfavorite1" << true << false << 1;
    }
    void marksOnTheSelection()
    {
        QFETCH(QString, entry);
        QFETCH(bool, favorite);
        QFETCH(bool, value);
        QFETCH(int, quickLists);
        ItemsProgram p;
        std::vector<ItemRecord> records{p.text("a"), p.text("b"), p.text("c"), p.text("d")};
        for (ItemRecord &r : records)
            r.favorite = !value;
        p.writeRecords(records);
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.select({"a", "b", "c"});
        QSignalSpy told(p.window.get(), &TfrmMain::quickListsChanged);
        openItemMenu(p);
        p.find<QAction>(entry)->trigger();
        for (const char *caption : {"a", "b", "c"}) {
            const ItemRecord &r = p.item(caption);
            QCOMPARE(favorite ? r.favorite : r.isProtected, value);
        }
        QCOMPARE(p.item("d").favorite, !value);
        QCOMPARE(told.count(), quickLists);
        ItemTable stored;
        LoadItemTable(stored, p.settingsFolder());
        QCOMPARE(favorite ? stored.row(0).favorite : stored.row(0).isProtected, value);
    }

    // With a group row among the selection the entries for one item, and the marks that skip
    // group rows in the table, are off.
    void groupRowSelectedTurnsEntriesOff()
    {
        ItemsProgram p;
        p.writeRecords({p.text("a1", false, "A"), p.text("a2", false, "A")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.table()->groupBy(int(ItemField::Group), 0);
        p.table()->expandAll();
        p.select({"a1"});
        p.table()->selectionModel()->select(p.grid()->tableModel().index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        openItemMenu(p);
        ItemMenu *menu = itemMenu(p);
        for (QAction *off : {menu->SetAsReminder1, menu->ShareonFacebook1, menu->Versions1->menuAction(),
                             menu->SetGroupName1->menuAction(), menu->Protect1, menu->Unprotect1})
            QVERIFY2(!off->isEnabled(), qPrintable(off->text()));
        QVERIFY(menu->Favorite1->isEnabled());
        QVERIFY(menu->Unfavorite1->isEnabled());
    }

    void newGroupNamesTheSelectionAndJoinsTheList()
    {
        ItemsProgram p;
        p.writeRecords({p.text("a"), p.text("b"), p.text("c")});
        p.writeSettings({"ActiveLevel=2", "Groups=home,work"});
        QVERIFY(p.start());
        p.select({"a", "b"});
        p.dialogs.texts = {QStringLiteral("work")};
        openItemMenu(p);
        itemMenu(p)->NewGroup1->trigger();
        QCOMPARE(p.item("a").group, QStringLiteral("work"));
        QCOMPARE(p.item("b").group, QStringLiteral("work"));
        QCOMPARE(p.item("c").group, QString());
        QCOMPARE(p.grid()->groupNames().names(), (QStringList{"work", "home"}));
        QCOMPARE(p.storedSettings().general(QStringLiteral("Groups")), QStringLiteral("work,home"));
        openItemMenu(p);
        QStringList listed;
        for (QAction *entry : itemMenu(p)->SetGroupName1->actions())
            listed << entry->text();
        QCOMPARE(listed.mid(3), (QStringList{"work", "home"}));

        // Picking a known name, then clearing: the list keeps its names.
        p.select({"c"});
        openItemMenu(p);
        itemMenu(p)->SetGroupName1->actions().at(4)->trigger();
        QCOMPARE(p.item("c").group, QStringLiteral("home"));
        itemMenu(p)->ClearGroup1->trigger();
        QCOMPARE(p.item("c").group, QString());
        QCOMPARE(p.grid()->groupNames().names(), (QStringList{"work", "home"}));
    }

    void newGroupCancelledChangesNothing()
    {
        ItemsProgram p;
        p.writeRecords({p.text("a", false, "old")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.select({"a"});
        openItemMenu(p);
        itemMenu(p)->NewGroup1->trigger();
        QCOMPARE(p.item("a").group, QStringLiteral("old"));
    }

    // From a cell that cannot be edited F2 goes to the group.
    void f2EditsTheGroupCell()
    {
        ItemsProgram p;
        p.writeRecords({p.text("a")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        TableView *table = p.table();
        table->setCurrentIndex(p.grid()->tableModel().index(0, int(ItemField::Caption)));
        QTest::keyClick(table, Qt::Key_F2);
        QVERIFY(table->indexWidget(p.grid()->tableModel().index(0, int(ItemField::Group))));
    }

    // Open/Edit makes the text item editable; a press in the grid drops the edit. (What an edit
    // keeps, and the other ways out, are the edit controller's tests.)
    void pressInTheGridDropsAnEdit()
    {
        const QString typed = QStringLiteral("changed");
        const QString content = QStringLiteral("old line\nmore");
        const QString caption = QStringLiteral("old line");
        ItemsProgram p;
        ItemRecord r = p.text("old line");
        r.theContent = QStringLiteral("old line\nmore");
        p.writeRecords({r});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1OpenEdit"))->trigger();
        QVERIFY(!textBox(p)->isReadOnly());
        QVERIFY(saveChanges(p)->isVisible());
        textBox(p)->selectAll();
        textBox(p)->insertPlainText(typed);
        QTest::mouseClick(p.table()->viewport(), Qt::LeftButton, {}, p.table()->visualRect(p.table()->currentIndex()).center());
        QVERIFY(textBox(p)->isReadOnly());
        QVERIFY(!saveChanges(p)->isVisible());
        QCOMPARE(p.context.history.items().row(0).theContent, content);
        QCOMPARE(p.context.history.items().row(0).caption, caption);
        ItemTable stored;
        LoadItemTable(stored, p.settingsFolder());
        QCOMPARE(stored.row(0).theContent, content);
    }

    // An edited text is kept as a copied one is: copying the same text later counts a use of it.
    void editedTextCopiedAgainIsUsed()
    {
        ItemsProgram p;
        // Two rows, so that no welcome item follows the copy.
        p.writeRecords({p.text("old line"), p.text("other")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.focus(QStringLiteral("old line"));
        const auto capture = p.startCapture();
        p.link(QStringLiteral("dxNavBar1OpenEdit"))->trigger();
        textBox(p)->selectAll();
        textBox(p)->insertPlainText(QStringLiteral("first\nsecond"));
        QTest::mouseClick(saveChanges(p), Qt::LeftButton);
        const int usesBefore = p.item(QStringLiteral("first")).timesUsed;
        p.clipboard.copy(ClipboardPort::Text, QStringLiteral("first\r\nsecond"));
        QCOMPARE(p.context.history.items().rowCount(), 2);
        QCOMPARE(p.item(QStringLiteral("first")).timesUsed, usesBefore + 1);
    }

    // A rich-text item edited keeps its formatting and its caption; saved unchanged, it is not
    // written at all.
    void editRichTextItem()
    {
        ItemsProgram p;
        p.writeRecords({p.record(ContentCode::RichText, "rich", "{\\rtf1\\ansi {\\b bold} plain\\par}")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        QSignalSpy saved(&p.context.history, &History::changed);
        p.link(QStringLiteral("dxNavBar1OpenEdit"))->trigger();
        QTest::mouseClick(saveChanges(p), Qt::LeftButton);
        QCOMPARE(saved.count(), 0);

        p.link(QStringLiteral("dxNavBar1OpenEdit"))->trigger();
        QTextCursor end(textBox(p)->document());
        end.movePosition(QTextCursor::End);
        textBox(p)->setTextCursor(end);
        QTest::keyClicks(textBox(p), QStringLiteral(" more"));
        QTest::mouseClick(saveChanges(p), Qt::LeftButton);
        const ItemRecord &item = p.context.history.items().row(0);
        QCOMPARE(item.caption, QStringLiteral("rich"));
        QTextDocument reread;
        ReadRtf(item.theContent.toString(), reread);
        QCOMPARE(reread.toPlainText().trimmed(), QStringLiteral("bold plain more"));
        QTextCursor bold(&reread);
        bold.setPosition(1);
        QVERIFY(bold.charFormat().fontWeight() >= QFont::Bold);
        QTextCursor plain(&reread);
        plain.setPosition(7);
        QVERIFY(plain.charFormat().fontWeight() < QFont::Bold);
    }

    // An edit keeps the pictures the editor shows; a rich text with parts it cannot show (here a
    // metafile picture) is not opened for editing, and the user is told why.
    void editRichTextKeepsItsPictures_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("editable");
        QImage red(8, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        QTest::newRow("PNG") << "{\\pict\\pngblip " + QString::fromLatin1(png.toHex()) + u'}' << true;
        QTest::newRow("metafile") << "{\\pict\\wmetafile8\\picw8\\pich4 0100090000033a00}" << false;
    }
    void editRichTextKeepsItsPictures()
    {
        QFETCH(QString, picture);
        QFETCH(bool, editable);
        const QString rtf = "{\\rtf1\\ansi text " + picture + " after\\par}";
        ItemsProgram p;
        p.writeRecords({p.record(ContentCode::RichText, "rich", rtf)});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1OpenEdit"))->trigger();
        QCOMPARE(!textBox(p)->isReadOnly(), editable);
        QCOMPARE(saveChanges(p)->isVisible(), editable);
        QCOMPARE(p.dialogs.shown.size(), editable ? 0 : 1);
        if (!editable) {
            QCOMPARE(p.window->findChild<EditController *>()->editMode(), EditController::EditMode::None);
            return;
        }
        QTextCursor end(textBox(p)->document());
        end.movePosition(QTextCursor::End);
        textBox(p)->setTextCursor(end);
        QTest::keyClicks(textBox(p), QStringLiteral(" more"));
        QTest::mouseClick(saveChanges(p), Qt::LeftButton);
        QTextDocument reread;
        ReadRtf(p.context.history.items().row(0).theContent.toString(), reread);
        QCOMPARE(reread.toPlainText().trimmed(), QStringLiteral("text \uFFFC after more"));
        QTextCursor atPicture(&reread);
        atPicture.setPosition(6);
        QVERIFY(atPicture.charFormat().isImageFormat());
    }

    // Ctrl+C in the "Last copied:" box copies that item back, whole, as in the grid: never the
    // caption the box shows cut short, whichever row the grid focuses meanwhile.
    void copyKeyInTheLastCopiedBoxCopiesTheItem()
    {
        const QString longText = QStringLiteral("a caption far too long for the narrow box ") + QString(80, u'x');
        ItemsProgram p;
        p.writeRecords({p.text(longText), p.text("other")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.focus(longText);
        p.link(QStringLiteral("dxNavBar1CopyClipboard"))->trigger();
        auto *box = p.find<QListWidget>(QStringLiteral("lvSelected"));
        QCOMPARE(box->count(), 1);
        QVERIFY(box->item(0)->text() != longText);
        p.focus(QStringLiteral("other"));
        p.clipboard.plainText.clear();

        box->setFocus();
        box->setCurrentRow(0);
        QTest::keySequence(box, QKeySequence::Copy);
        QCOMPARE(p.clipboard.plainText, longText);
        QCOMPARE(p.item(longText).timesUsed, 2);
        QCOMPARE(p.item(QStringLiteral("other")).timesUsed, 0);
        QCOMPARE(p.context.history.items().rowCount(), 2);
    }

    // A typed text goes onto the clipboard trimmed, where the capture keeps it under its
    // settings as any copy; blank text goes nowhere.
    void addTextItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("copyText");
        QTest::addColumn<int>("writes");
        QTest::addColumn<QString>("onClipboard");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("trimmed, kept") << "  hello there \n" << "1" << 1 << "hello there"
                                       << QStringList{"existing", "hello there", "other"};
        QTest::newRow("text not captured") << "hello there" << "0" << 1 << "hello there"
                                           << QStringList{"existing", "other"};
        QTest::newRow("blank") << " \t \n" << "1" << 0 << "" << QStringList{"existing", "other"};
    }
    void addTextItem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, copyText);
        QFETCH(int, writes);
        QFETCH(QString, onClipboard);
        QFETCH(QStringList, captions);
        ItemsProgram p;
        // Two rows, so that no welcome item follows the copy.
        p.writeRecords({p.text("existing"), p.text("other")});
        p.writeSettings({"ActiveLevel=1", "CopyText=" + copyText});
        QVERIFY(p.start());
        p.focus(QStringLiteral("existing"));
        const auto capture = p.startCapture();
        p.link(QStringLiteral("dxNavBar1AddText"))->trigger();
        QVERIFY(!textBox(p)->isReadOnly());
        QCOMPARE(textBox(p)->toPlainText(), QString());
        textBox(p)->insertPlainText(typed);
        QTest::mouseClick(saveChanges(p), Qt::LeftButton);
        QCOMPARE(p.clipboard.writes, writes);
        QCOMPARE(p.clipboard.plainText, onClipboard);
        QCOMPARE(textBox(p)->toPlainText(), writes ? onClipboard : QStringLiteral("existing"));
        QVERIFY(textBox(p)->isReadOnly());
        QCOMPARE(p.storedCaptions(), captions);
    }

    // An item captured while the user types is kept, but does not replace the typed text.
    void captureWhileTypingKeepsTheText()
    {
        ItemsProgram p;
        p.writeRecords({p.text("item")});
        p.writeSettings({"ActiveLevel=1"});
        QVERIFY(p.start());
        p.link(QStringLiteral("dxNavBar1AddText"))->trigger();
        textBox(p)->insertPlainText(QStringLiteral("half a sentence"));
        p.context.history.keep(p.text("copied meanwhile"), true);
        QCOMPARE(p.window->findChild<EditController *>()->editMode(), EditController::EditMode::AddingText);
        QCOMPARE(textBox(p)->toPlainText(), QStringLiteral("half a sentence"));
        QTest::mouseClick(saveChanges(p), Qt::LeftButton);
        QCOMPARE(p.clipboard.plainText, QStringLiteral("half a sentence"));
    }
};

QTEST_MAIN(TestItemCommands)
#include "tst_item_commands.moc"
