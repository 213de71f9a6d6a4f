/*
 * Checks how PreviewController keeps the pane, the item links and the status line in step with the
 * current item of the history. A test moves the focus, changes the history or clicks a cell, then
 * compares the text in the pane. Focus moves reach the pane through the event loop, so those
 * checks retry or wait, while RefreshPreview() is checked directly after the call.
 */
#include "app/preview/PreviewController.h"
#include "core/ItemKinds.h"
#include "support/ItemWidgets.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTextBrowser>

namespace {

// Three text items are kept and shown before a test begins. Rows are looked up by caption with
// rowOf(), so the tests need not know the order of the items.
struct Fixture : ItemWidgets
{
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};

    Fixture()
    {
        keep({"alpha", "beta", "gamma"});
        show();
    }
    QString shownText() const { return pane->textBox()->toPlainText(); }
    // The four actions that need an item: enabled while one is shown, disabled when none is
    // current.
    QList<QAction *> itemLinks() const
    {
        return {bar->dxNavBar1Delete, bar->dxNavBar1CopyClipboard, bar->dxNavBar1SaveItem, bar->dxNavBar1OpenEdit};
    }
};

} // namespace

class TestPreviewController : public QObject
{
    Q_OBJECT
private slots:
    // However the focus moves, the pane shows the item once the move is over, and the links
    // that act on an item come on.
    void followsTheFocus()
    {
        Fixture f;
        f.grid->focusItemRow(f.rowOf(QStringLiteral("beta")));
        QTRY_COMPARE(f.shownText(), QStringLiteral("beta"));
        QCOMPARE(f.preview.shownRow(), f.rowOf(QStringLiteral("beta")));
        for (QAction *link : f.itemLinks())
            QVERIFY2(link->isEnabled(), qPrintable(link->objectName()));
    }

    void focusFirstRecordShowsTheTopRow()
    {
        Fixture f;
        f.grid->focusItemRow(f.rowOf(QStringLiteral("gamma")));
        QTRY_COMPARE(f.shownText(), QStringLiteral("gamma"));
        f.preview.FocusFirstRecord();
        QCOMPARE(f.grid->focusedRowIndex(), 0);
        // Taken from the history after the call, so the test also covers that the current item
        // moved along with the focus.
        const QString top = f.context.history.items().current()->caption;
        QTRY_COMPARE(f.shownText(), top);
    }

    // A file saved again keeps its row: shown anew all the same, not as it was first shown.
    void theFocusedItemIsShownAnewWhenAskedAgain()
    {
        Fixture f;
        const QString side = f.context.folders.working + QStringLiteral("notes.txt");
        // A QVERIFY that fails in here leaves only the lambda: the failure is recorded, but the
        // test runs on. The file closes on return, so the preview can read the new text.
        const auto writeSide = [&side](const char *text) {
            QFile file(side);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        writeSide("first draft");
        ItemRecord file;
        file.caption = QStringLiteral("notes.txt");
        file.contentType = ContentCode::GenericFile;
        f.context.history.keep(file, true);
        f.preview.focusCurrentItem();
        QTRY_VERIFY2(f.shownText().contains(QStringLiteral("first draft")), qPrintable(f.shownText()));
        // Only the bytes on disk change; row and caption stay the same, so a comparison of rows
        // would miss it.
        writeSide("second draft");
        f.preview.focusCurrentItem();
        QTRY_VERIFY2(f.shownText().contains(QStringLiteral("second draft")), qPrintable(f.shownText()));
    }

    // With no current item the pane shows nothing, the item links go off and the status line
    // is cleared.
    void nothingCurrentShowsNothing()
    {
        Fixture f;
        f.grid->focusItemRow(f.rowOf(QStringLiteral("alpha")));
        // Waits until an item is really shown; otherwise the -1 below could be the starting state.
        QTRY_VERIFY(f.preview.shownRow() >= 0);
        // Any text will do: it must be there beforehand for the clearing to show.
        f.status->setText(QStringLiteral("Data layout was saved"));
        f.context.history.setCurrentRow(-1);
        f.preview.RefreshPreview();
        QCOMPARE(f.preview.shownRow(), -1);
        QVERIFY(f.status->text().isEmpty());
        for (QAction *link : f.itemLinks())
            QVERIFY2(!link->isEnabled(), qPrintable(link->objectName()));
    }

    // What is typed into a held pane stays, whatever asks for the preview meanwhile.
    void aHeldPaneKeepsItsText()
    {
        Fixture f;
        f.grid->focusItemRow(f.rowOf(QStringLiteral("alpha")));
        QTRY_COMPARE(f.shownText(), QStringLiteral("alpha"));
        f.preview.setHeld(true);
        f.pane->textBox()->setPlainText(QStringLiteral("half a sentence"));
        ItemRecord copied;
        // One assignment fills both fields, so the pane's text can be compared with the caption.
        copied.theContent = copied.caption = QStringLiteral("copied meanwhile");
        f.context.history.keep(copied, true);
        f.preview.RefreshPreview();
        // Lets queued work run, since a preview still pending could overwrite the typed text after
        // an immediate check.
        QTest::qWait(20);
        QCOMPARE(f.shownText(), QStringLiteral("half a sentence"));
        // Releasing the pane is followed by a refresh, which shows the item that became current
        // during the hold.
        f.preview.setHeld(false);
        f.preview.RefreshPreview();
        QCOMPARE(f.shownText(), QStringLiteral("copied meanwhile"));
    }

    // A click on a mark's cell turns the mark; Favorite tells the quick lists, Reminder asks for
    // the reminder of that item.
    void cellClicksTurnTheMarks_data()
    {
        // The last two columns count signals: 1 if the click must send one, 0 if it must not.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("isProtected");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<int>("quickLists");
        QTest::addColumn<int>("reminders");
        QTest::newRow("protected") << int(ItemField::Protected) << true << false << 0 << 0;
        QTest::newRow("favorite") << int(ItemField::Favorite) << false << true << 1 << 0;
        QTest::newRow("reminder") << int(ItemField::WithReminder) << false << false << 0 << 1;
        QTest::newRow("caption") << int(ItemField::Caption) << false << false << 0 << 0;
    }
    void cellClicksTurnTheMarks()
    {
        QFETCH(int, column);
        QFETCH(bool, isProtected);
        QFETCH(bool, favorite);
        QFETCH(int, quickLists);
        QFETCH(int, reminders);
        Fixture f;
        QSignalSpy told(&f.preview, &PreviewController::quickListsChanged);
        QSignalSpy reminder(&f.preview, &PreviewController::reminderToggleRequested);
        f.preview.cxGrid1DBTableView1CellClick(f.cell(QStringLiteral("beta"), ItemField(column)));
        // A fixed wait, because a retrying check for a count of 0 would pass at once and miss a
        // late signal.
        QTest::qWait(20);
        QCOMPARE(f.item(QStringLiteral("beta")).isProtected, isProtected);
        QCOMPARE(f.item(QStringLiteral("beta")).favorite, favorite);
        QCOMPARE(told.count(), quickLists);
        QCOMPARE(reminder.count(), reminders);
        // The spy's list is empty in the other rows, so first() is valid only here. The signal
        // carries the id of the item, not its row.
        if (reminders)
            QCOMPARE(reminder.first().first().toInt(), f.item(QStringLiteral("beta")).id);
        QCOMPARE(f.shownText(), QStringLiteral("beta"));
        // The neighbour must stay unmarked, which proves that the click changed the item under it.
        QCOMPARE(f.item(QStringLiteral("alpha")).isProtected || f.item(QStringLiteral("alpha")).favorite, false);
    }
};

QTEST_MAIN(TestPreviewController)
#include "tst_preview_controller.moc"
