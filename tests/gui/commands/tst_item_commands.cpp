#include "ItemsProgram.h"

#include "app/preview/EditController.h"
#include "core/ItemKinds.h"
#include "formats/rtf/RtfReader.h"
#include "views/preview/PreviewPane.h"

#include <QBuffer>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextBrowser *textBox(const ItemsProgram &p)
{
    return p.find<QTextBrowser>(QStringLiteral("mClipboardItemContent"));
}

QPushButton *saveChanges(const ItemsProgram &p)
{
    return p.find<QPushButton>(QStringLiteral("btnSaveChanges"));
}

} // namespace

class TestItemCommands : public QObject
{
    Q_OBJECT
private slots:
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
        QTest::mouseClick(p.table()->viewport(), Qt::LeftButton, {},
                          p.table()->visualRect(p.table()->currentIndex()).center());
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
        QTest::newRow("trimmed, kept") << "  hello there \n"
                                       << "1" << 1 << "hello there" << QStringList{"existing", "hello there", "other"};
        QTest::newRow("text not captured") << "hello there"
                                           << "0" << 1 << "hello there" << QStringList{"existing", "other"};
        QTest::newRow("blank") << " \t \n"
                               << "1" << 0 << "" << QStringList{"existing", "other"};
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
