/*
 * Checks which item a copy command picks and what follows from the copy's outcome. The fixture
 * gives the controller a function in place of the real copy; it records each request and then
 * answers or throws as the test has set. The tests start a copy by link, key, box or direct call,
 * then compare the recorded requests with the use counts, the focused row and the dialogs.
 */
#include "app/LastCopiedBox.h"
#include "app/paste/CopyBackController.h"
#include "app/preview/PreviewController.h"
#include "files/StorageError.h"
#include "support/ItemWidgets.h"

#include <QAction>

namespace {

struct Fixture : ItemWidgets
{
    struct Copy
    {
        QString caption;
        bool directPaste;
    };
    QList<Copy> copies;
    bool copied = true; // what the copy answers
    // When set, the copy throws instead of answering, whatever the flag above says.
    bool fails = false;

    // The window is its parent and deletes it. It is declared ahead of the controller, which takes
    // a reference to it.
    LastCopiedBox *lastCopied = new LastCopiedBox(&window);
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    CopyBackController copyBack{context.history,
                                context.ports.dialogs(),
                                *grid,
                                *bar,
                                *pane,
                                *lastCopied,
                                preview,
                                [this](const ItemRecord &item, PreviewContent &, bool directPaste) {
                                    // Recorded before the throw, so a failed attempt counts as a
                                    // request too.
                                    copies.append({item.caption, directPaste});
                                    if (fails)
                                        throw StorageError(QStringLiteral("Cannot read the picture: ") + item.caption);
                                    return copied;
                                }};

    Fixture()
    {
        // The focused "beta" is neither the first nor the last item kept, so a command that took
        // an end of the list would copy the wrong one.
        keep({"alpha", "beta", "gamma"});
        show();
        grid->focusItemRow(rowOf(QStringLiteral("beta")));
    }
    QStringList copiedCaptions() const
    {
        QStringList captions;
        for (const Copy &copy : copies)
            captions << copy.caption;
        return captions;
    }
};

} // namespace

class TestCopyBackController : public QObject
{
    Q_OBJECT
private slots:
    // The link and the copy key copy the focused record; the "Last copied:" box its own item,
    // which the grid then focuses. What is copied is used once more.
    void copiesTheItemAsked_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("caption");
        QTest::newRow("link") << "link"
                              << "beta";
        QTest::newRow("copy key") << "copy key"
                                  << "beta";
        QTest::newRow("last copied box") << "last copied box"
                                         << "gamma";
    }
    void copiesTheItemAsked()
    {
        QFETCH(QString, by);
        QFETCH(QString, caption);
        Fixture f;
        const ItemRecord gamma = f.item(QStringLiteral("gamma"));
        // The box holds "gamma" while the grid focuses "beta", so the caption copied shows which
        // of the two was asked.
        f.lastCopied->showItem(gamma.id, gamma.caption, QIcon());
        if (by == u"link") {
            f.bar->dxNavBar1CopyClipboard->trigger();
        } else if (by == u"copy key") {
            QTest::keyClick(f.grid->tableView(), Qt::Key_C, Qt::ControlModifier);
        } else {
            // The key press needs a current row in the box to act on.
            f.lastCopied->setCurrentRow(0);
            QTest::keySequence(f.lastCopied, QKeySequence::Copy);
        }
        // Comparing the whole list also proves that one command makes one copy.
        QCOMPARE(f.copiedCaptions(), QStringList{caption});
        QVERIFY(!f.copies.first().directPaste);
        QCOMPARE(f.item(caption).timesUsed, 1);
        // For the box this means a move: both the current item and the grid's focus go from "beta"
        // to "gamma".
        QCOMPARE(f.context.history.items().current()->caption, caption);
        QCOMPARE(f.grid->focusedItemRow(), f.rowOf(caption));
    }

    // Nothing copied, or a copy that fails, leaves the item unused; a failure is told.
    void aCopyThatDoesNotHappenIsNoUse_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("told");
        QTest::newRow("nothing copied") << false << 0;
        QTest::newRow("copy failed") << true << 1;
    }
    void aCopyThatDoesNotHappenIsNoUse()
    {
        QFETCH(bool, fails);
        QFETCH(int, told);
        Fixture f;
        // False in both rows; in the failing one the throw comes before the answer is given.
        f.copied = false;
        f.fails = fails;
        // The controller has to catch the error itself: if it escaped, the checks below would not
        // be reached.
        f.copyBack.dxNavBar1CopyClipboardClick();
        // Shows that the copy was tried, so the use count of 0 is due to its outcome and not to a
        // command that did nothing.
        QCOMPARE(f.copies.size(), 1);
        QCOMPARE(f.item(QStringLiteral("beta")).timesUsed, 0);
        QCOMPARE(f.dialogs.shown.size(), told);
    }

    // With the search leaving no record, nothing is copied, though the history has a current item.
    void noFocusedRecordNoCopy()
    {
        Fixture f;
        f.grid->applySearch(QStringLiteral("nowhere"));
        // Without a current item the test would pass trivially; the controller must go by the
        // grid's focused record instead.
        QVERIFY(f.context.history.items().current());
        f.copyBack.dxNavBar1CopyClipboardClick();
        QVERIFY(f.copies.isEmpty());
    }

    // The quick menu's copy is pasted at once.
    void directPasteIsPassedOn()
    {
        Fixture f;
        // The link and the key ask with false, as checked above; here true must reach the copy
        // unchanged, for the same focused item.
        f.copyBack.copyCurrentItem(true);
        QCOMPARE(f.copiedCaptions(), QStringList{"beta"});
        QVERIFY(f.copies.first().directPaste);
    }
};

QTEST_MAIN(TestCopyBackController)
#include "tst_copy_back_controller.moc"
