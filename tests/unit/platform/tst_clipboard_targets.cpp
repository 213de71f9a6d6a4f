/*
 * Checks the two steps that turn another program's clipboard offer into a ClipboardSnapshot.
 * ClipboardTargets::Wanted() picks which offered targets to read and in what order; the bytes read
 * then go to SnapshotOf(), with the text passed apart after a TextReceiver has gathered it piece
 * by piece. No real clipboard is touched: a Targets list stands for the offer and a Read hash for
 * the bytes its owner gave. Page addresses are checked by reading them back from the snapshot's
 * HTML with ParseHtmlFormat().
 */
#include "formats/html/HtmlFormat.h"
#include "platform/linux/ClipboardTargets.h"

#include <QStringEncoder>
#include <QTest>

using Targets = QList<QByteArray>;
using Read = QHash<QByteArray, QByteArray>;

// Qt Test runs each test slot once for every row that its _data twin adds. The values streamed
// into a row must match the addColumn() calls in number, order and type, because QFETCH finds them
// by column name at run time.
class TestClipboardTargets : public QObject
{
    Q_OBJECT
private slots:
    void wanted_data()
    {
        QTest::addColumn<Targets>("offered");
        QTest::addColumn<Targets>("wanted");
        // Only the best text target is read, so the UTF-16 and Latin-1 forms offered earlier in
        // the list are dropped. TARGETS is part of the offer but carries no content to read.
        QTest::newRow("UTF-8 text before UTF-16 and Latin-1")
            << Targets{"TARGETS", "STRING", "text/plain;charset=utf-16", "UTF8_STRING"} << Targets{"UTF8_STRING"};
        QTest::newRow("UTF-16 text alone")
            << Targets{"TARGETS", "text/plain;charset=utf-16"} << Targets{"text/plain;charset=utf-16"};
        // The charset is matched whatever its letter case, yet the name comes back exactly as
        // offered.
        QTest::newRow("parameter in capitals")
            << Targets{"text/plain;charset=UTF-8", "text/plain"} << Targets{"text/plain;charset=UTF-8"};
        // The result has an order of its own: UTF8_STRING is offered last but read first, then the
        // page, then its address.
        QTest::newRow("browser page") << Targets{"text/x-moz-url-priv", "text/html", "text/plain", "UTF8_STRING"}
                                      << Targets{"UTF8_STRING", "text/html", "text/x-moz-url-priv"};
        QTest::newRow("Chromium page") << Targets{"text/html", "chromium/x-source-url", "text/plain", "UTF8_STRING"}
                                       << Targets{"UTF8_STRING", "text/html", "chromium/x-source-url"};
        // An address is of use only together with HTML, so without text/html it is not asked for.
        QTest::newRow("page address without a page")
            << Targets{"text/x-moz-url-priv", "UTF8_STRING"} << Targets{"UTF8_STRING"};
        QTest::newRow("one picture type, PNG first")
            << Targets{"image/bmp", "image/jpeg", "image/png"} << Targets{"image/png"};
        // Being first in the offer does not help a picture type the program does not know; BMP is
        // taken instead.
        QTest::newRow("picture without PNG") << Targets{"image/x-unknown", "image/bmp"} << Targets{"image/bmp"};
        QTest::newRow("rich text with its text")
            << Targets{"application/rtf", "text/rtf", "UTF8_STRING"} << Targets{"UTF8_STRING", "text/rtf"};
        QTest::newRow("file manager") << Targets{"x-special/gnome-copied-files", "text/uri-list", "UTF8_STRING"}
                                      << Targets{"UTF8_STRING", "text/uri-list"};
        QTest::newRow("private formats only") << Targets{"TARGETS", "application/x-private"} << Targets{};
    }
    void wanted()
    {
        QFETCH(Targets, offered);
        QFETCH(Targets, wanted);
        // Comparing whole lists checks the reading order as well as the choice.
        QCOMPARE(ClipboardTargets::Wanted(offered), wanted);
    }

    void snapshot_data()
    {
        QTest::addColumn<Targets>("offered");
        QTest::addColumn<Read>("read");
        QTest::addColumn<ClipboardPort::Formats>("formats");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("fromWithin");
        const QString words = QStringLiteral("Gr\u00fc\u00dfe \U0001F600");
        // The encoder writes no byte order mark by default, so these bytes are bare UTF-16 and the
        // big-endian row has to put FE FF in front itself.
        const QByteArray le = QStringEncoder(QStringEncoder::Utf16LE)(words);
        const QByteArray be = QStringEncoder(QStringEncoder::Utf16BE)(words);
        const QByteArray utf16 = "text/plain;charset=utf-16";
        QTest::newRow("UTF-16 without a mark is little-endian")
            << Targets{utf16} << Read{{utf16, le}} << ClipboardPort::Formats(ClipboardPort::Text)
            << words + QStringLiteral("\r\n") << QStringList{} << false;
        QTest::newRow("UTF-16 big-endian by its mark")
            << Targets{utf16} << Read{{utf16, "\xFE\xFF" + be}} << ClipboardPort::Formats(ClipboardPort::Text)
            << words + QStringLiteral("\r\n") << QStringList{} << false;
        // Made as the history keeps it, so that the window has nothing left to convert.
        QTest::newRow("UTF-8 as kept: trimmed, each line ended by CR LF, without the mark")
            << Targets{"UTF8_STRING"} << Read{{"UTF8_STRING", "\xEF\xBB\xBF  Gr\xC3\xBC\xC3\x9F\ne\r\n\n"}}
            << ClipboardPort::Formats(ClipboardPort::Text) << QStringLiteral("Gr\u00fc\u00df\r\ne\r\n") << QStringList{}
            << false;
        // The literal is cut after \xFF because a following b would be read as one more hex digit.
        // The bad byte becomes U+FFFD and the text around it survives.
        QTest::newRow("UTF-8 that is not valid")
            << Targets{"UTF8_STRING"}
            << Read{{"UTF8_STRING", "a\xFF"
                                    "b"}}
            << ClipboardPort::Formats(ClipboardPort::Text) << QStringLiteral("a\uFFFDb\r\n") << QStringList{} << false;
        QTest::newRow("Latin-1 STRING") << Targets{"STRING"} << Read{{"STRING", "caf\xE9"}}
                                        << ClipboardPort::Formats(ClipboardPort::Text)
                                        << QStringLiteral("caf\u00e9\r\n") << QStringList{} << false;
        // The snapshot is a file list and not text, although text was offered too. %20 is decoded
        // to a blank, and the http line is left out because it names no local file.
        QTest::newRow("files stand for their paths as text")
            << Targets{"UTF8_STRING", "text/uri-list"}
            << Read{{"UTF8_STRING", "/tmp/a b"}, {"text/uri-list", "file:///tmp/a%20b\r\nhttp://example.com/\r\n"}}
            << ClipboardPort::Formats(ClipboardPort::FileList) << QStringLiteral("/tmp/a b\r\n")
            << QStringList{"/tmp/a b"} << false;
        // The format is still listed when the read brought nothing, since it comes from the offer;
        // just the text stays empty.
        QTest::newRow("text refused by its owner")
            << Targets{"UTF8_STRING"} << Read{} << ClipboardPort::Formats(ClipboardPort::Text) << QString()
            << QStringList{} << false;
        // The marker has no entry in the hash, so its presence in the offer is enough to set
        // fromWithin.
        QTest::newRow("the program's own copy back")
            << Targets{"UTF8_STRING", ClipboardTargets::kOwnCopy} << Read{{"UTF8_STRING", "back again"}}
            << ClipboardPort::Formats(ClipboardPort::Text) << QStringLiteral("back again\r\n") << QStringList{} << true;
    }
    void snapshot()
    {
        QFETCH(Targets, offered);
        QFETCH(Read, read);
        QFETCH(ClipboardPort::Formats, formats);
        QFETCH(QString, text);
        QFETCH(QStringList, files);
        QFETCH(bool, fromWithin);
        // The text target in two pieces, as a transfer in chunks brings it.
        ClipboardTargets::TextReceiver receiver(offered);
        if (read.contains(receiver.target())) {
            // take() also removes the entry from the hash, so SnapshotOf() can get the text solely
            // from the receiver.
            const QByteArray bytes = read.take(receiver.target());
            // The cut may fall inside a character, which the receiver has to bridge. The 16 bytes
            // of the "as kept" row split 8 and 8, between the C3 and BC of its u umlaut; the 18
            // bytes of the big-endian row split 9 and 9, in the middle of a UTF-16 unit.
            receiver.add(QByteArrayView(bytes).first(bytes.size() / 2));
            receiver.add(QByteArrayView(bytes).sliced(bytes.size() / 2));
        }
        const ClipboardSnapshot snapshot = ClipboardTargets::SnapshotOf(offered, read, receiver.take());
        QCOMPARE(snapshot.formats, formats);
        QCOMPARE(QString::fromUtf8(snapshot.text), text);
        QCOMPARE(snapshot.files, files);
        QCOMPARE(snapshot.fromWithin, fromWithin);
    }

    // A browser's page keeps its address, whichever browser's form gives it.
    void pageAddress_data()
    {
        QTest::addColumn<Targets>("offered");
        QTest::addColumn<Read>("read");
        QTest::addColumn<QString>("address");
        const QByteArray page = "<b>page</b>";
        // Only the first line is the address; the title after the line feed must not end up in it.
        QTest::newRow("Firefox: UTF-16, the title on a second line")
            << Targets{"text/html", "text/x-moz-url-priv"}
            << Read{{"text/html", page},
                    {"text/x-moz-url-priv", QStringEncoder(QStringEncoder::Utf16LE)(u"https://example.org/a\nA page")}}
            << "https://example.org/a";
        QTest::newRow("Chromium: UTF-8") << Targets{"text/html", "chromium/x-source-url"}
                                         << Read{{"text/html", page},
                                                 {"chromium/x-source-url", "https://example.org/b"}}
                                         << "https://example.org/b";
        QTest::newRow("no address") << Targets{"text/html"} << Read{{"text/html", page}} << "";
    }
    void pageAddress()
    {
        QFETCH(Targets, offered);
        QFETCH(Read, read);
        QFETCH(QString, address);
        const ClipboardSnapshot snapshot = ClipboardTargets::SnapshotOf(offered, read, {});
        QVERIFY(snapshot.formats.testFlag(ClipboardPort::Html));
        // The address has no field of its own in this check: it must have been written into the
        // HTML in the form that ParseHtmlFormat() understands.
        QCOMPARE(ParseHtmlFormat(snapshot.html).sourceUrl, address);
    }
};

QTEST_GUILESS_MAIN(TestClipboardTargets)
#include "tst_clipboard_targets.moc"
