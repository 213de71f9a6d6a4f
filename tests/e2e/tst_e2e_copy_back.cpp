/*
 * Puts one stored item back on the clipboard with a double-click in the running program, then
 * checks what other programs can paste from it. Each test builds a CopyBackSession, which writes
 * the settings and a history of one item to disk; files that the item refers to are added next,
 * and then start() and copyBack() follow in that order, since clicking needs the window found by
 * start(). The results are read from outside through xclip, one target at a time. checkUsedOnce()
 * then reads the history again to see that the copy raised the item's count and was not captured
 * as a new item.
 */
#include "core/ScrambledFile.h"
#include "core/items/ItemTable.h"
#include "formats/html/HtmlFormat.h"
#include "storage/ItemTableFile.h"
#include "support/ProgramUnderTest.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

namespace {

const QString kTitle = QStringLiteral("Stow.It 2.3.2");

// What another program reads from the clipboard: xclip asks for one target at a time.
QByteArray clipboard(const QString &target)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-t", target});
    xclip.waitForFinished(10000);
    // xclip exits with an error when nobody owns the clipboard or the target is not offered. Both
    // end up here as an empty array, which targets() turns into an empty list.
    return xclip.exitCode() == 0 ? xclip.readAllStandardOutput() : QByteArray();
}

QStringList targets()
{
    // xclip prints one target per line. Skipping empty parts makes an empty answer an empty list
    // instead of a list holding one empty string, and copyBack() relies on that to tell that there
    // is no owner yet.
    return QString::fromLatin1(clipboard(QStringLiteral("TARGETS"))).split(u'\n', Qt::SkipEmptyParts);
}

// The program with a history of one item, started on the test's display.
class CopyBackSession
{
public:
    CopyBackSession(qint32 contentType, const QString &caption, const QString &content,
                    const QStringList &settings = {})
    {
        // Names are appended straight to dataFolder(), so it has to end in a slash, as
        // settingsFolder does.
        const QString settingsFolder = m_program.dataFolder() + QStringLiteral("kvScrapbookSettings/");
        QDir().mkpath(settingsFolder);
        SaveScrambledText(QStringList{"[General Settings]"} + settings,
                          settingsFolder + QStringLiteral("kvScrapbookSettings.stm"));
        // The fields not set here keep the defaults of ItemRecord. checkUsedOnce() expects a count
        // of 1 after one copy, so the item has to begin unused.
        ItemTable items;
        ItemRecord item;
        item.contentType = contentType;
        item.caption = caption;
        item.theContent = content;
        items.append(item);
        SaveItemTable(items, settingsFolder);
    }
    ~CopyBackSession()
    {
        // The owners run until they are killed. Waiting for the end of each lets its QProcess be
        // deleted without a running child, and m_program is destroyed only after this loop.
        for (QProcess *owner : m_owners) {
            owner->kill();
            owner->waitForFinished();
            delete owner;
        }
    }

    QString dataFolder() const { return m_program.dataFolder(); }
    // Needs a name relative to the data folder. Parent folders are made on the way, so
    // "photos/a.jpg" also creates "photos". A failed QVERIFY leaves only this method, not the test
    // that called it.
    void writeSideFile(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(dataFolder() + name).absolutePath());
        QFile file(dataFolder() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QList<QJsonObject> items() const { return m_program.items(); }

    bool start()
    {
        m_program.start();
        m_window = ProgramUnderTest::waitForWindow(kTitle);
        return !m_window.isEmpty();
    }

    // Double-clicks the one card of the card view (the start view), which copies it: the card's
    // place is found by trying down the grid until the clipboard has an owner.
    bool copyBack()
    {
        // Tries 46 heights, from 40 to 490, and waits up to 400 ms after each, so a miss all the
        // way down takes at least 18 seconds. The clipboard must have no owner beforehand, or the
        // first try would count as a hit. Stopping at the first hit matters too: another
        // double-click on the card could raise the count that checkUsedOnce() compares with 1.
        for (int y = 40; y < 500; y += 10) {
            ProgramUnderTest::run(QStringLiteral("xdotool"),
                                  {"mousemove", "--window", m_window, "320", QString::number(y), "click", "--repeat",
                                   "2", "--delay", "60", "1"});
            QElapsedTimer clock;
            clock.start();
            // The program handles the clicks after xdotool has sent them, so the clipboard is
            // polled instead of being read once.
            while (clock.elapsed() < 400) {
                if (!targets().isEmpty())
                    return true;
                QTest::qWait(50);
            }
        }
        return false;
    }

    // Another program copies several types at once.
    void copyWithOwner(const QStringList &typesAndValues)
    {
        auto *owner = new QProcess;
        owner->start(ProgramUnderTest::binDir() + QStringLiteral("/clipboard-owner"),
                     QStringList{QStringLiteral("Another Program")} + typesAndValues);
        // Waits for the first output of the owner before going on. The process then has to stay
        // alive, because an X selection is served by its owner on request; m_owners keeps it until
        // the session ends.
        owner->waitForReadyRead(10000);
        m_owners << owner;
    }

    // The copy was counted once and not kept again as an item.
    void checkUsedOnce() const
    {
        // The history holds one item from the beginning, so without this pause the size check
        // could pass before a wrongly captured second item had time to appear.
        QTest::qWait(1000);
        const QList<QJsonObject> found = items();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value("TimesUsed").toInt(), 1);
    }

private:
    ProgramUnderTest m_program;
    QString m_window;
    QList<QProcess *> m_owners;
};

} // namespace

class TestCopyBackEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void text()
    {
        CopyBackSession session(0, QStringLiteral("plain words"),
                                QStringLiteral("plain words\r\nsecond caf\u00e9 line\r\n"));
        QVERIFY(session.start());
        QVERIFY(session.copyBack());
        QVERIFY(targets().contains(QStringLiteral("UTF8_STRING")));
        // The stored "\r\n" becomes "\n" on the clipboard, and the line break that ends the stored
        // text is left out.
        QCOMPARE(clipboard(QStringLiteral("UTF8_STRING")), QByteArray("plain words\nsecond caf\xC3\xA9 line"));
        QCOMPARE(clipboard(QStringLiteral("text/plain")), QByteArray("plain words\nsecond caf\xC3\xA9 line"));
        session.checkUsedOnce();
    }

    void html()
    {
        // The item is stored in the form HtmlFormatFromMime() builds, with the source address,
        // while the clipboard must offer just the markup inside the body: the html and body tags
        // are not pasted.
        const QString stored = QString::fromUtf8(HtmlFormatFromMime(
            "<html><body><p>caf\xC3\xA9 <b>bold</b></p></body></html>", QStringLiteral("https://example.org/")));
        CopyBackSession session(5, QStringLiteral("caf\u00e9 bold"), stored);
        QVERIFY(session.start());
        QVERIFY(session.copyBack());
        QVERIFY(targets().contains(QStringLiteral("text/html")));
        QCOMPARE(clipboard(QStringLiteral("text/html")), QByteArray("<p>caf\xC3\xA9 <b>bold</b></p>"));
        QCOMPARE(clipboard(QStringLiteral("UTF8_STRING")), QByteArray("caf\xC3\xA9 bold"));
        session.checkUsedOnce();
        // The program's own copy leaves nothing behind that would keep the next real one out.
        session.copyWithOwner({"text/html=<p>from elsewhere</p>", "text/plain=from elsewhere"});
        QTRY_COMPARE_WITH_TIMEOUT(session.items().size(), 2, 10000);
    }

    void richText()
    {
        CopyBackSession session(6, QStringLiteral("Dear reader"),
                                QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Dear} reader\\par}"));
        QVERIFY(session.start());
        QVERIFY(session.copyBack());
        QVERIFY(targets().contains(QStringLiteral("text/rtf")));
        const QByteArray rtf = clipboard(QStringLiteral("text/rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("\\b Dear}"));
        // The closing \par of the RTF must not turn into a line break at the end of the plain
        // text.
        QCOMPARE(clipboard(QStringLiteral("UTF8_STRING")), QByteArray("Dear reader"));
        session.checkUsedOnce();
    }

    // The RTF goes back byte for byte as it was kept: its picture too, which the text box shows
    // but could not write again.
    void richTextWithPicture()
    {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The picture is written as hexadecimal digits, two for each byte of the PNG. The "\r\n"
        // after the last brace belongs to the kept text as well, so the comparison below also
        // covers what follows the RTF group.
        const QString kept =
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Chart{\\*\\shppict{\\pict\\pngblip\\picwgoal900 ")
            + QString::fromLatin1(png.toHex()) + QStringLiteral("}}\\~below\\par}\r\n");
        CopyBackSession session(6, QStringLiteral("Chart below"), kept);
        QVERIFY(session.start());
        QVERIFY(session.copyBack());
        QCOMPARE(clipboard(QStringLiteral("text/rtf")), kept.toLatin1());
        // \~ is a non-breaking space in RTF, C2 A0 in UTF-8. The literal is split because "b" and
        // "e" are hexadecimal digits and would otherwise be read as part of the \xA0 escape.
        QCOMPARE(clipboard(QStringLiteral("UTF8_STRING")), QByteArray("Chart\xC2\xA0"
                                                                      "below"));
        session.checkUsedOnce();
    }

    void picture()
    {
        CopyBackSession session(3, QStringLiteral("image1.png"), QStringLiteral("image1.png"), {"GraphicsStore=1"});
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        // The item holds a bare file name, which refers to the data folder, so the picture has to
        // lie there before the program starts.
        QVERIFY(image.save(session.dataFolder() + QStringLiteral("image1.png")));
        QVERIFY(session.start());
        QVERIFY(session.copyBack());
        QVERIFY(targets().contains(QStringLiteral("image/png")));
        // Size and a pixel are compared instead of bytes, since the same picture can be encoded as
        // PNG in different ways. The picture has one colour, so any pixel inside it would do.
        const QImage pasted = QImage::fromData(clipboard(QStringLiteral("image/png")), "PNG");
        QCOMPARE(pasted.size(), image.size());
        QCOMPARE(pasted.pixel(5, 5), image.pixel(5, 5));
        session.checkUsedOnce();
    }

    void fileAndFolder_data()
    {
        QTest::addColumn<qint32>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::newRow("file") << 7 << "notes.txt";
        QTest::newRow("folder") << 2 << "photos";
    }
    void fileAndFolder()
    {
        QFETCH(qint32, contentType);
        QFETCH(QString, caption);
        CopyBackSession session(contentType, caption, caption);
        // The folder row gets a file inside, "photos/a.jpg", which creates the folder itself; the
        // file row writes "notes.txt" directly.
        session.writeSideFile(contentType == 2 ? caption + QStringLiteral("/a.jpg") : caption, "side file");
        QVERIFY(session.start());
        QVERIFY(session.copyBack());
        const QByteArray address = QUrl::fromLocalFile(session.dataFolder() + caption).toEncoded();
        QVERIFY(targets().contains(QStringLiteral("text/uri-list")));
        // Lines of text/uri-list end in a line break, which is trimmed here. The GNOME type below
        // is compared exactly: the word "copy", a line feed and the address, with nothing after
        // it.
        QCOMPARE(clipboard(QStringLiteral("text/uri-list")).trimmed(), address);
        QCOMPARE(clipboard(QStringLiteral("x-special/gnome-copied-files")), "copy\n" + address);
        session.checkUsedOnce();
    }
};

QTEST_GUILESS_MAIN(TestCopyBackEndToEnd)
#include "tst_e2e_copy_back.moc"
