/*
 * Runs the edit controller over the item widgets with a fake clipboard, covering both of its
 * modes: changing the focused item's text and typing a new one. A test builds its own fixture,
 * which leaves the item "old line" focused and shown, then enters a mode by a direct call or
 * through the navigation bar. It types into the pane's text box and leaves by the save button, a
 * key or a change of focus. Results are read from the controller's mode, the pane, the history in
 * memory, the item table loaded again from the settings folder, and the clipboard's write count.
 */
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "core/ItemKinds.h"
#include "platform/fake/FakeClipboard.h"
#include "storage/ItemTableFile.h"
#include "support/ItemWidgets.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>

namespace {

using EditMode = EditController::EditMode;

// The edit controller holds on to the clipboard and the preview declared before it, so the member
// order matters: members are built from top to bottom and destroyed in reverse. The widgets and
// the context come from the base, which is complete before these members start.
struct Fixture : ItemWidgets
{
    FakeClipboard clipboard;
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    EditController edit{context.history, clipboard, context.ports.dialogs(), *grid, *bar, *pane, *status, preview};

    // The first item's content has a second line that its caption lacks, so a test can tell the
    // two apart in the pane. The item "other" exists to give the focus somewhere else to go.
    Fixture()
    {
        ItemRecord r;
        r.caption = QStringLiteral("old line");
        r.theContent = QStringLiteral("old line\nmore");
        context.history.keep(r);
        keep({"other"});
        show();
        focus(QStringLiteral("old line"));
    }
    QTextBrowser *box() const { return pane->textBox(); }
    QPushButton *saveChanges() const { return pane->findChild<QPushButton *>(QStringLiteral("btnSaveChanges")); }
    // The preview may follow the focus only after events have run, so this retries until it shows
    // the row. A timeout records a failure and returns from this helper alone; the calling test
    // carries on.
    void focus(const QString &caption)
    {
        grid->focusItemRow(rowOf(caption));
        QTRY_COMPARE(preview.shownRow(), rowOf(caption));
    }
    // Selecting everything first makes the insertion replace the old text. The text goes in
    // through the box's cursor, without key events.
    void type(const QString &text)
    {
        box()->selectAll();
        box()->insertPlainText(text);
    }
    // Loads the table afresh from the settings folder, so a change that reached memory alone does
    // not pass. The caption is turned into an id through the history in memory, hence after a
    // rename the new caption must be given. An id that the file lacks gives an empty string.
    QString stored(const QString &caption) const
    {
        ItemTable table;
        LoadItemTable(table, context.folders.settings);
        for (int row = 0; row < table.rowCount(); ++row)
            if (table.row(row).id == item(caption).id)
                return table.row(row).theContent.toString();
        return {};
    }
};

} // namespace

class TestEditController : public QObject
{
    Q_OBJECT
private slots:
    // Editing the focused text item: what is kept, and the ways out that keep nothing.
    void editTextItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave"); // save, escape, other item
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("caption");
        // Saving strips the outer spaces, turns the line break into "\r\n" and ends the text with
        // one more. The caption becomes the first line, "new first".
        QTest::newRow("saved as kept, caption follows") << "  new first\nsecond  "
                                                        << "save"
                                                        << "new first\r\nsecond\r\n"
                                                        << "new first";
        // Blank text does not replace the item. Its content keeps the bare "\n", where a saved
        // text would have "\r\n", which shows that it was not rewritten either.
        QTest::newRow("emptied: kept") << "   \n "
                                       << "save"
                                       << "old line\nmore"
                                       << "old line";
        QTest::newRow("escape drops") << "changed"
                                      << "escape"
                                      << "old line\nmore"
                                      << "old line";
        QTest::newRow("another item focused drops") << "changed"
                                                    << "other item"
                                                    << "old line\nmore"
                                                    << "old line";
    }
    void editTextItem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QString, content);
        QFETCH(QString, caption);
        Fixture f;
        // The id is taken before the edit because saving can change the caption; the row is found
        // by this id afterwards.
        const qint32 id = f.item(QStringLiteral("old line")).id;
        f.edit.enterEditMode(EditMode::EditingContent);
        QVERIFY(!f.box()->isReadOnly());
        QVERIFY(f.saveChanges()->isVisible());
        f.type(typed);
        if (leave == u"save")
            QTest::mouseClick(f.saveChanges(), Qt::LeftButton);
        else if (leave == u"escape")
            QTest::keyClick(f.box(), Qt::Key_Escape);
        else
            f.grid->focusItemRow(f.rowOf(QStringLiteral("other")));
        QVERIFY(f.box()->isReadOnly());
        QVERIFY(!f.saveChanges()->isVisible());
        QCOMPARE(f.edit.editMode(), EditMode::None);
        const ItemRecord &edited = f.context.history.items().row(f.context.history.items().rowOfId(id));
        QCOMPARE(edited.theContent.toString(), content);
        QCOMPARE(edited.caption, caption);
        QCOMPARE(f.stored(caption), content);
    }

    // A rich text saved unchanged is not written at all.
    void unchangedRichTextIsNotWritten()
    {
        Fixture f;
        ItemRecord rich;
        rich.caption = QStringLiteral("rich");
        rich.contentType = ContentCode::RichText;
        rich.theContent = QStringLiteral("{\\rtf1\\ansi {\\b bold} plain\\par}");
        f.context.history.keep(rich);
        f.focus(QStringLiteral("rich"));
        // The spy starts after the item is kept and focused, so signals from that preparation are
        // not counted.
        QSignalSpy saved(&f.context.history, &History::changed);
        f.edit.enterEditMode(EditMode::EditingContent);
        QTest::mouseClick(f.saveChanges(), Qt::LeftButton);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(f.edit.editMode(), EditMode::None);
    }

    // A typed text goes onto the clipboard trimmed, for the capture to keep; blank text goes
    // nowhere and the focused item shows again.
    void addTextItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("writes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("trimmed") << "  hello there \n" << 1 << "hello there";
        QTest::newRow("blank") << " \t \n" << 0 << "old line\nmore";
    }
    void addTextItem()
    {
        QFETCH(QString, typed);
        QFETCH(int, writes);
        QFETCH(QString, shown);
        Fixture f;
        f.bar->dxNavBar1AddText->trigger();
        QCOMPARE(f.edit.editMode(), EditMode::AddingText);
        QCOMPARE(f.box()->toPlainText(), QString());
        f.box()->insertPlainText(typed);
        // Meanwhile the pane is held: a refresh leaves the typed text.
        f.preview.RefreshPreview();
        QCOMPARE(f.box()->toPlainText(), typed);
        QTest::mouseClick(f.saveChanges(), Qt::LeftButton);
        QCOMPARE(f.clipboard.writes, writes);
        // The column "shown" serves twice. For "trimmed" both the clipboard and the box must hold
        // "hello there"; for "blank" the clipboard stays unwritten and empty while the box is back
        // at the focused item's content.
        QCOMPARE(f.clipboard.plainText, writes ? shown : QString());
        QCOMPARE(f.box()->toPlainText(), shown);
        QVERIFY(f.box()->isReadOnly());
    }

    void addTextWhileEditingDoesNothing()
    {
        Fixture f;
        f.edit.enterEditMode(EditMode::EditingContent);
        // Key clicks insert at the cursor and leave the old text in place, so the last check looks
        // for the typed part and not for the whole content.
        QTest::keyClicks(f.box(), QStringLiteral("typed "));
        f.bar->dxNavBar1AddText->trigger();
        QCOMPARE(f.edit.editMode(), EditMode::EditingContent);
        QVERIFY(f.box()->toPlainText().contains(QStringLiteral("typed ")));
    }
};

// The test class is declared in this source file, so its generated meta-object code has to be
// included below, after the class.
QTEST_MAIN(TestEditController)
#include "tst_edit_controller.moc"
