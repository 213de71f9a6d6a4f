/*
 * Runs the capture from a clipboard change to the rows of the history. Each test builds a Capture
 * fixture, sets the settings it is about, offers a change through the fixture's clipboard and
 * compares the items, the signals and sometimes the files that result. Most tests call seed()
 * first, which leaves one known item in front, so their counts start at 1 and mid(1) gives what
 * the test itself added. The later tests call StoreItem or FindItemByContent directly, without the
 * clipboard. Failed attempts are repeated by timer, so tests of those have to let the event loop
 * run.
 */
#include "capture/ClipboardCapture.h"
#include "capture/ItemAdmission.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "files/StorageError.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableStream.h"
#include "support/CaptureFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Makes clipboard HTML: a header, then a document with the fragment between its markers. The
// header's offsets are left at zero, so a test that expects an item from this data also shows that
// the document is found without them.
QByteArray htmlFormat(const QString &fragment, const QString &source = {})
{
    QString text = QStringLiteral("Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\n");
    if (!source.isEmpty())
        text += QStringLiteral("SourceURL:") + source + QStringLiteral("\r\n");
    text += QStringLiteral("<html><body>\r\n<!--StartFragment-->") + fragment
            + QStringLiteral("<!--EndFragment-->\r\n</body>\r\n</html>");
    return text.toUtf8();
}

// Two paragraphs behind a font table; the font's name is not text of the document and must not
// turn up in a caption.
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 First line\\par Second line\\par}";

} // namespace

class TestClipboardCapture : public QObject
{
    Q_OBJECT
private slots:
    void textKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        // Outer blanks are cut from the text as a whole before its first line is taken, so the
        // caption has none in front.
        QTest::newRow("plain text") << "  two\nlines  " << 0 << "two";
        QTest::newRow("https address") << "https://example.com/a" << 4 << "https://example.com/a";
        QTest::newRow("www address") << "www.example.com" << 4 << "www.example.com";
        QTest::newRow("ftp address") << "ftp://files.example.com" << 4 << "ftp://files.example.com";
        // The prefix is compared with its case, so capitals do not make an address.
        QTest::newRow("capital prefix is text") << "HTTPS://EXAMPLE.COM" << 0 << "HTTPS://EXAMPLE.COM";
        // An address has to begin the text; one further in leaves it plain text.
        QTest::newRow("address after a word is text") << "see http://example.com" << 0 << "see http://example.com";
        QTest::newRow("e-mail with name") << "Ann <ann@example.org>" << 4 << "Ann <ann@example.org>";
        // The U+0002 and the tab between a and b leave a single blank, and so does each of the two
        // separators after them.
        QTest::newRow("controls in the first line") << "a\u0002\tb\u2028c\u0085d\nline 2" << 0 << "a b c d";
        QTest::newRow("only controls on the first line") << "\u0002\u0007\r\nsecond line" << 0 << "second line";
        // A line with nothing visible is passed over, and a lone CR ends a line as LF does, so the
        // caption comes from the third line.
        QTest::newRow("controls and separators on the first lines")
            << "\u0002 \u0085\n\u2028\u0003\rthird line" << 0 << "third line";
        // The control disappears without leaving a blank, which would break the address in two.
        QTest::newRow("controls in an address") << "https://example.com/\u0002a" << 4 << "https://example.com/a";
        // The limit of 255 applies to what is left after the controls are dropped; counted before,
        // only 245 letters would remain.
        QTest::newRow("long line: 255 characters after the controls")
            << QString(10, QChar(2)) + QString(300, u'x') << 0 << QString(255, u'x');
        // The caption is read from the text's first part and only as much more as it takes.
        QTest::newRow("caption after thousands of controls on the first line")
            << QString(5000, QChar(2)) + QStringLiteral("far in\nnext") << 0 << "far in";
        // 3000 lines of two characters put 6000 characters in front of the first one that can be
        // shown.
        QTest::newRow("caption after thousands of lines of controls")
            << QStringLiteral("\u0002\n").repeated(3000) + QStringLiteral("found") << 0 << "found";
        QTest::newRow("one line longer than the first part") << QString(10000, u'y') << 0 << QString(255, u'y');
        // The size counts UTF-16 units, two for each of these characters: with its two CR LF ends
        // the kept text has 6 + 2 + 2 + 2 + 2 = 14 units, so its size is 14 / 1024.
        QTest::newRow("four-byte characters count twice in the size")
            << QStringLiteral("smile \U0001F600\n\U0001F600") << 0 << QStringLiteral("smile \U0001F600");
    }
    void textKinds()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, caption);
        Capture c;
        c.clipboard.copy(F::Text, text);
        const QList<ItemRecord> items = c.items();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].contentType, code);
        QCOMPARE(items[0].caption, caption);
        // The outer blanks go from the content too, so this is not the clipboard's text unchanged;
        // keptLineEnds spells out the exact result.
        QCOMPARE(items[0].theContent, JoinLines(SplitLines(text.trimmed())));
        QCOMPARE(items[0].applicationName, QStringLiteral("browser"));
        QCOMPARE(items[0].copiedFrom, QStringLiteral("Some Window"));
        QCOMPARE(items[0].timesUsed, 1);
        QCOMPARE(items[0].itemSize, double(items[0].theContent.toString().size()) / 1024.0);
    }

    // Every line is kept ending in CR LF, whatever ended it on the clipboard.
    void keptLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one line") << "one"
                                  << "one\r\n";
        QTest::newRow("LF") << "a\nb"
                            << "a\r\nb\r\n";
        QTest::newRow("CR") << "a\rb"
                            << "a\r\nb\r\n";
        QTest::newRow("CR LF kept as it is") << "a\r\nb"
                                             << "a\r\nb\r\n";
        // Only CR followed by LF is a pair. Here LF ends the first line and CR an empty second
        // one.
        QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                             << "a\r\n\r\nb\r\n";
        // The first CR stands alone and the second belongs to the LF, which makes two breaks and
        // not three.
        QTest::newRow("CR before CR LF") << "a\r\r\nb"
                                         << "a\r\n\r\nb\r\n";
        QTest::newRow("mixed, blank lines inside") << "a\r\n\nb\r\rc"
                                                   << "a\r\n\r\nb\r\n\r\nc\r\n";
        // A line end that is already there does not add an empty last line.
        QTest::newRow("ending in CR LF") << "a\nb\r\n"
                                         << "a\r\nb\r\n";
    }
    void keptLineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        Capture c;
        c.clipboard.copy(F::Text, text);
        const QList<ItemRecord> items = c.items();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].theContent, kept);
    }

    // No seed() here, because the test needs a history that starts empty. The first copy brings
    // two rows, the copied item and then the welcome item; the second copy brings one.
    void firstItemBringsTheWelcomeItem()
    {
        Capture c;
        QSignalSpy focus(&c.capture, &ClipboardCapture::focusRequested);
        c.clipboard.copy(F::Text, QStringLiteral("first"));
        QCOMPARE(c.context.history.items().rowCount(), 2);
        QCOMPARE(c.context.history.items().row(1).theContent, FaqAddress(c.context));
        QCOMPARE(c.context.history.items().row(1).contentType, ContentCode::Url);
        QVERIFY(focus.size() >= 2);
        c.clipboard.copy(F::Text, QStringLiteral("second"));
        QCOMPARE(c.context.history.items().rowCount(), 3);
    }

    void repeatedCopyIsMarkedUsed()
    {
        Capture c;
        c.seed();
        QSignalSpy lastCopied(&c.context.history, &History::lastCopiedChanged);
        c.clipboard.copy(F::Text, QStringLiteral("https://example.com"));
        // Taken before the second copy, which changes the time on this same row.
        const QDateTime first = c.items().last().lastUsed;
        // The times are compared with a strict greater-than, so the second copy must not fall into
        // the same millisecond.
        QTest::qWait(5);
        c.clipboard.copy(F::Text, QStringLiteral("https://example.com"));
        QCOMPARE(c.items().size(), 2);
        QCOMPARE(c.items().last().timesUsed, 2);
        QVERIFY(c.items().last().lastUsed > first);
        // Both copies announce the item, the one that added it and the one that only found it
        // again.
        QCOMPARE(lastCopied.size(), 2);
        QCOMPARE(lastCopied.last().at(0).toString(), QStringLiteral("https://example.com"));
    }

    // HTMLStore chooses what a browser copy leaves behind: 0 the HTML, 1 the text, 2 both.
    // CopyHTML set to 0 removes the HTML part but does not change that choice, so with HTMLStore
    // at 0 nothing remains. The codes are 5 for HTML and 0 for text.
    void browserCopy_data()
    {
        QTest::addColumn<QString>("copyHtml");
        QTest::addColumn<QString>("htmlStore");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("HTML only") << "1"
                                   << "0" << QList<int>{5};
        QTest::newRow("text only") << "1"
                                   << "1" << QList<int>{0};
        QTest::newRow("both") << "1"
                              << "2" << QList<int>{5, 0};
        QTest::newRow("no HTML, text rule still applies") << "0"
                                                          << "1" << QList<int>{0};
        QTest::newRow("no HTML, nothing") << "0"
                                          << "0" << QList<int>{};
    }
    void browserCopy()
    {
        QFETCH(QString, copyHtml);
        QFETCH(QString, htmlStore);
        QFETCH(QList<int>, codes);
        Capture c;
        c.seed();
        c.set("CopyHTML", copyHtml);
        c.set("HTMLStore", htmlStore);
        c.clipboard.copy(F::Html | F::Text, QStringLiteral("Hello page"),
                         htmlFormat(QStringLiteral("<b>Hello</b> page"), QStringLiteral("https://example.com/p")));
        QList<int> kept;
        for (const ItemRecord &r : c.items().mid(1))
            kept << r.contentType;
        // Compares the order as well: with both kept, the HTML comes before its text.
        QCOMPARE(kept, codes);
        for (const ItemRecord &r : c.items().mid(1)) {
            if (r.contentType == ContentCode::Html) {
                QCOMPARE(r.caption, QStringLiteral("Hello page"));
                // The address in the HTML header takes the place of the window title that a plain
                // text gets.
                QCOMPARE(r.copiedFrom, QStringLiteral("https://example.com/p"));
                // The clipboard's header is kept in front of the document, and the content stops
                // at the closing tag.
                QVERIFY(r.theContent.toString().startsWith(QStringLiteral("Version:0.9\r\n")));
                QVERIFY(r.theContent.toString().endsWith(QStringLiteral("</html>")));
            }
        }
    }

    void htmlWithoutDocumentKeepsNothing()
    {
        Capture c;
        c.seed();
        // A valid header alone is not enough: without a document behind it no row is added and
        // only the seed is left.
        c.clipboard.copy(F::Html, QString(), QByteArray("Version:0.9\r\nno markup here"));
        QCOMPARE(c.items().size(), 1);
    }

    void wordProcessorCopy_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("caption");
        // With several lines of plain text the caption is taken from there and the document is not
        // needed for it.
        QTest::newRow("the plain text's first line") << "First line\nSecond line" << kRtf << "First line";
        // One line of plain text: the caption comes from the document itself.
        QTest::newRow("one line of plain text")
            << "ignored" << QByteArray("{\\rtf1\\ansi\\par\\par Caption from RTF\\par}") << "Caption from RTF";
        QTest::newRow("controls in the plain text") << "First\u0002\tline\nSecond line" << kRtf << "First line";
        // The plain text's first line shows nothing, so the caption comes from the document and
        // not from the plain text's second line.
        QTest::newRow("only controls on the first line") << "\u0002\nSecond line" << kRtf << "First line";
        // The byte E9 is read through the document's code page and becomes U+00E9; taken as UTF-8
        // it would not be a valid character.
        QTest::newRow("code page bytes in the document")
            << "one line" << QByteArray("{\\rtf1\\ansi caf\xe9 au lait\\par}") << "caf\u00e9 au lait";
    }
    void wordProcessorCopy()
    {
        QFETCH(QString, plain);
        QFETCH(QByteArray, rtf);
        QFETCH(QString, caption);
        Capture c;
        c.seed();
        // The owner of the clipboard decides the application name on the item, here "writer" where
        // other tests get "browser".
        c.clipboard.owner = kWordProcessor;
        c.clipboard.copy(F::RichText | F::Text, plain, {}, rtf);
        QCOMPARE(c.items().size(), 2);
        const ItemRecord &rich = c.items().last();
        QCOMPARE(rich.contentType, ContentCode::RichText);
        QCOMPARE(rich.caption, caption);
        QCOMPARE(rich.applicationName, QStringLiteral("writer"));
    }

    // A rich text with no text to read keeps the plain text beside it, under the text's settings.
    void unreadableRichTextKeepsThePlainText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("copyText");
        QTest::addColumn<QString>("kept"); // empty: nothing
        // The control word claims far more binary bytes than the data has, so the words after it
        // count as binary and no text is left to read.
        QTest::newRow("binary of a huge size") << QByteArray("{\\rtf1\\ansi\\bin999999999 words}") << "One line"
                                               << "1"
                                               << "One line\r\n";
        QTest::newRow("binary, several lines of plain text")
            << QByteArray("{\\rtf1\\ansi\\bin999999999 words}") << "First\nSecond"
            << "1"
            << "First\r\nSecond\r\n";
        // The data ends inside the font table, before any text of the document.
        QTest::newRow("cut short before its text") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}") << "One line"
                                                   << "1"
                                                   << "One line\r\n";
        // The plain text stands in for the rich text only if plain text is wanted at all.
        QTest::newRow("text not wanted") << QByteArray("{\\rtf1\\ansi\\bin999999999 words}") << "One line"
                                         << "0"
                                         << "";
    }
    void unreadableRichTextKeepsThePlainText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, plain);
        QFETCH(QString, copyText);
        QFETCH(QString, kept);
        Capture c;
        c.seed();
        c.set("CopyText", copyText);
        c.clipboard.copy(F::RichText | F::Text, plain, {}, rtf);
        QCOMPARE(c.items().size(), kept.isEmpty() ? 1 : 2);
        if (kept.isEmpty())
            return;
        QCOMPARE(c.items().last().contentType, ContentCode::Text);
        QCOMPARE(c.items().last().theContent.toString(), kept);
    }

    void nothingKept_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("formats");
        QTest::addColumn<QString>("text");
        const QString address = QStringLiteral("https://kept.example.com");
        // A rich text that is switched off does not fall back to the plain text beside it, unlike
        // one that cannot be read.
        QTest::newRow("rich text off") << "CopyRTF"
                                       << "0" << int(F::RichText | F::Text) << address;
        QTest::newRow("text off") << "CopyText"
                                  << "0" << int(F::Text) << "words";
        QTest::newRow("addresses off") << "CopyURLs"
                                       << "0" << int(F::Text) << address;
        QTest::newRow("e-mail addresses off") << "CopyEmails"
                                              << "0" << int(F::Text) << "a.b@example.org";
        // The fixture's application is "browser", so an entry in capitals shows that case does not
        // matter.
        QTest::newRow("refused application") << "AppsNotToStore"
                                             << "BROWSER" << int(F::Text) << address;
        // Entries are regular expressions, not plain names, so the dot here stands for the "s" of
        // "browser".
        QTest::newRow("a dot in the entry matches any character") << "AppsNotToStore"
                                                                  << "brow.er" << int(F::Text) << address;
    }
    void nothingKept()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, formats);
        QFETCH(QString, text);
        Capture c;
        c.seed();
        const ItemRecord before = c.items().first();
        c.set(key.toLatin1().constData(), value);
        QSignalSpy cleared(&c.capture, &ClipboardCapture::lastCopiedCleared);
        c.clipboard.copy(F::Formats(formats), text, {}, kRtf);
        QCOMPARE(c.items().size(), 1);
        // A change that was looked at and refused clears the last copied item, and does so once.
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(c.items().first().timesUsed, before.timesUsed); // no other row is marked
    }

    // After one change, the item shown as last copied and marked used is the one this change
    // kept or found; a part refused on the way does not hide it, and keeping nothing marks nothing.
    void lastCopiedIsWhatThisChangeKept_data()
    {
        QTest::addColumn<int>("formats");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("htmlStore");
        QTest::addColumn<QString>("marked"); // "new", "seed" or "none"
        // A picture with an empty alternative text: a complete HTML fragment that holds no words.
        const QString image = QStringLiteral("<img src=\"https://example.com/cat.png\" alt=\"\">");
        // One new row is expected for the two formats. The last row of this table shows that such
        // an HTML is refused, so the item kept here is the picture.
        QTest::newRow("browser picture: HTML without text, and the picture")
            << int(F::Html | F::Picture) << QString() << image << "0"
            << "new";
        // The HTML is not wanted here and no text is offered, yet the picture is still kept.
        QTest::newRow("browser picture with HTMLStore 1") << int(F::Html | F::Picture) << QString() << image << "1"
                                                          << "new";
        QTest::newRow("HTMLStore 1: the text is kept") << int(F::Html | F::Text) << "Hello page"
                                                       << "<b>Hello</b> page"
                                                       << "1"
                                                       << "new";
        // The text equals the seeded item, so no row is added and the seed's count goes up by one.
        QTest::newRow("HTMLStore 1: the text is found") << int(F::Html | F::Text) << "seed"
                                                        << "<b>seed</b>"
                                                        << "1"
                                                        << "seed";
        // Nothing is left after trimming, so there is neither an item to keep nor one to find.
        QTest::newRow("only blanks") << int(F::Text) << " \t\n  " << QString() << "0"
                                     << "none";
        QTest::newRow("blanks beside an HTML without text") << int(F::Html | F::Text) << "  " << image << "0"
                                                            << "none";
    }
    void lastCopiedIsWhatThisChangeKept()
    {
        QFETCH(int, formats);
        QFETCH(QString, text);
        QFETCH(QString, fragment);
        QFETCH(QString, htmlStore);
        QFETCH(QString, marked);
        Capture c;
        c.seed();
        c.set("HTMLStore", htmlStore);
        const int seedUses = c.items().first().timesUsed;
        const int rowsBefore = c.items().size();
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        // Set for every row of the table, but it counts only where the formats include the
        // picture.
        c.clipboard.image = picture;
        QSignalSpy cleared(&c.capture, &ClipboardCapture::lastCopiedCleared);
        QSignalSpy shown(&c.context.history, &History::lastCopiedChanged);
        c.clipboard.copy(F::Formats(formats), text, fragment.isEmpty() ? QByteArray() : htmlFormat(fragment));

        const QList<ItemRecord> items = c.items();
        QCOMPARE(items.size(), rowsBefore + (marked == u"new" ? 1 : 0));
        QCOMPARE(items.first().timesUsed, seedUses + (marked == u"seed" ? 1 : 0));
        // Nothing kept: the display is cleared once and no item is announced. In the other cases
        // it is the reverse, one announcement and no clearing.
        if (marked == u"none") {
            QCOMPARE(shown.size(), 0);
            QCOMPARE(cleared.size(), 1);
            return;
        }
        const ItemRecord &item = marked == u"new" ? items.last() : items.first();
        QCOMPARE(cleared.size(), 0);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), item.caption);
        // A new item starts at one use; a second mark in the same change would show here as 2.
        QCOMPARE(item.timesUsed, marked == u"new" ? 1 : seedUses + 1);
    }

    // These changes are ignored, not refused. nothingKept expects the last copied item to be
    // cleared; here neither signal may come, so what was shown before stays.
    void ignoredChanges_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("clipboardAsSource");
        QTest::addColumn<int>("formats");
        QTest::newRow("capture switched off") << false << "1" << int(F::Text);
        QTest::newRow("clipboard not a source") << true << "0" << int(F::Text);
        // Stands for such a change by offering no format at all, a value of 0.
        QTest::newRow("private or secret format") << true << "1" << 0;
    }
    void ignoredChanges()
    {
        QFETCH(bool, switchOn);
        QFETCH(QString, clipboardAsSource);
        QFETCH(int, formats);
        Capture c;
        c.seed();
        c.set("ClipboardAsSource", clipboardAsSource);
        c.capture.setActive(switchOn);
        QSignalSpy cleared(&c.capture, &ClipboardCapture::lastCopiedCleared);
        QSignalSpy shown(&c.context.history, &History::lastCopiedChanged);
        c.clipboard.copy(F::Formats(formats), QStringLiteral("not kept"));
        QCOMPARE(c.items().size(), 1);
        QCOMPARE(cleared.size(), 0);
        QCOMPARE(shown.size(), 0);
    }

    // Whatever the change holds and however often a failed attempt runs again, the clipboard's
    // content is taken once: a second reading could see the next copy.
    void oneReadPerChange_data()
    {
        QTest::addColumn<int>("formats");
        QTest::addColumn<QString>("appsNotToStore");
        QTest::newRow("text") << int(F::Text) << "";
        QTest::newRow("HTML with its text") << int(F::Html | F::Text) << "";
        QTest::newRow("rich text with its text") << int(F::RichText | F::Text) << "";
        // The expression has an open bracket and an open group, so it cannot be compiled and the
        // attempt fails.
        QTest::newRow("every attempt failing") << int(F::Html | F::Text) << "\"bad([\"";
    }
    void oneReadPerChange()
    {
        QFETCH(int, formats);
        QFETCH(QString, appsNotToStore);
        Capture c;
        c.seed();
        c.set("AppsNotToStore", appsNotToStore);
        // Only the difference counts, whatever was read while the fixture was set up.
        const int before = c.clipboard.reads;
        c.clipboard.copy(F::Formats(formats), QStringLiteral("First line\nSecond line"),
                         htmlFormat(QStringLiteral("<b>bold</b>")), kRtf);
        QCOMPARE(c.clipboard.reads - before, 1);
        // The seed and one item, also where two formats were offered; the failing row adds
        // nothing.
        QCOMPARE(c.items().size(), appsNotToStore.isEmpty() ? 2 : 1);
    }

    // The program's own write is not kept again; the same content copied by the user right after is.
    void ownWriteSkippedNextCopyKept_data()
    {
        QTest::addColumn<int>("formats");
        QTest::newRow("HTML") << int(F::Html | F::Text);
        QTest::newRow("rich text") << int(F::RichText | F::Text);
        QTest::newRow("picture") << int(F::Picture);
    }
    void ownWriteSkippedNextCopyKept()
    {
        QFETCH(int, formats);
        const QString text = QStringLiteral("First line\nSecond line");
        // The document without a clipboard header; BuildHtmlClipboardData puts it into clipboard
        // form for the user's copy below, so both copies carry the same document.
        const QString html = QStringLiteral("<html><body><b>bold words</b></body></html>");
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        Capture c;
        c.seed();
        c.set("HTMLStore", QStringLiteral("0")); // the HTML alone, not its text
        c.writeFromWithin([&](ClipboardPort &clipboard) {
            // The picture is offered alone and is compared as a whole; the other two cases come
            // with text, so one bit decides.
            if (formats == F::Picture)
                clipboard.setPicture(picture);
            else if (formats & F::Html)
                clipboard.setHtml(html, text);
            else
                clipboard.setRichText(kRtf, text);
        });
        // Still the seed alone: the program's write came back as a change and was passed over.
        QCOMPARE(c.items().size(), 1);
        if (formats == F::Picture)
            c.copyPicture(picture);
        else
            c.clipboard.copy(F::Formats(formats), text, BuildHtmlClipboardData(html), kRtf);
        // The skip covers one change and is not tied to the content, or this identical copy would
        // be lost too.
        QCOMPARE(c.items().size(), 2);
    }

    void invalidExpressionEndsInTheFailureAlert()
    {
        Capture c;
        c.seed();
        // The first entry is a good one; a single entry that cannot be compiled is enough to make
        // the attempt fail.
        c.set("AppsNotToStore", QStringLiteral("good.exe,\"bad([\""));
        QElapsedTimer clock;
        clock.start();
        c.clipboard.copy(F::Text, QStringLiteral("an event that must not vanish silently"));
        QVERIFY(c.alerts.shown.isEmpty()); // the tries go on while the window does
        // Lets the event loop run while it waits, which the timers of the further attempts need.
        QTRY_COMPARE_WITH_TIMEOUT(c.alerts.shown, QStringList{QStringLiteral("Stow.it failed to keep the last item")},
                                  5000);
        // The third attempt is due about 1000 ms after the first; 900 leaves room for timers that
        // fire a little early.
        QVERIFY(clock.elapsed() >= 900); // three attempts, 500 ms apart
        QCOMPARE(c.items().size(), 1);
    }

    // A copy made while an earlier one waits for its next try is kept after it, in order.
    void laterCopiesWaitForARetry()
    {
        Capture c;
        c.seed();
        c.set("AppsNotToStore", QStringLiteral("\"bad([\""));
        c.clipboard.copy(F::Text, QStringLiteral("first, failing"));
        // The setting is mended before the retry is due. The first copy can then succeed, which
        // shows that each attempt reads the settings anew.
        c.set("AppsNotToStore", QString());
        c.clipboard.copy(F::Text, QStringLiteral("second"));
        c.clipboard.copy(F::Text, QStringLiteral("third"));
        // The second and third copies could be kept at once by now, but going ahead of the first
        // would change the order.
        QCOMPARE(c.items().size(), 1);
        // The seed and the three copies.
        QTRY_COMPARE_WITH_TIMEOUT(c.items().size(), 4, 5000);
        QStringList kept;
        for (const ItemRecord &r : c.items())
            kept << r.theContent.toString();
        QCOMPARE(kept.mid(1), (QStringList{QStringLiteral("first, failing\r\n"), QStringLiteral("second\r\n"),
                                           QStringLiteral("third\r\n")}));
    }

    void soundAfterKeeping()
    {
        Capture c;
        c.set("PlaySound", QStringLiteral("1"));
        c.set("SoundFile", QStringLiteral("kept.wav"));
        c.clipboard.copy(F::Text, QStringLiteral("with sound"));
        // Only one sound, although the first copy into an empty history also brings the welcome
        // item.
        QCOMPARE(c.sound.played, QStringList{c.context.folders.settings + QStringLiteral("kept.wav")});
        c.set("CopyText", QStringLiteral("0"));
        c.clipboard.copy(F::Text, QStringLiteral("not kept, no sound"));
        // The count stays at 1, because a refused copy makes no sound.
        QCOMPARE(c.sound.played.size(), 1);
    }

    void itemLimit_data()
    {
        QTest::addColumn<bool>("protectedItems");
        QTest::addColumn<QStringList>("captions");
        // With room for three, the fourth item pushes one out. Item 1 goes although item 0 stands
        // before it, so the last use decides and not the place in the table.
        QTest::newRow("the oldest goes") << false << QStringList{"item 0", "item 2", "newest"};
        // With no other item free to go, the history grows to four rows, past its limit of three.
        QTest::newRow("protected items stay") << true << QStringList{"item 0", "item 1", "item 2", "newest"};
    }
    void itemLimit()
    {
        QFETCH(bool, protectedItems);
        QFETCH(QStringList, captions);
        Capture c;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 3; ++i) {
            ItemRecord r;
            r.theContent = r.caption = QStringLiteral("item %1").arg(i);
            // The offsets are -100, -300 and -98 seconds for items 0, 1 and 2.
            r.lastUsed = now.addSecs(i == 1 ? -300 : -100 + i); // item 1 was used longest ago
            r.isProtected = protectedItems;
            c.context.history.keep(r);
        }
        c.set("LimitItems", QStringLiteral("3"));
        QVERIFY(StoreItem(c.context, QStringLiteral("newest"), ContentCode::Text, false));
        QStringList kept;
        for (const ItemRecord &r : c.context.history.items().rows())
            kept << r.caption;
        QCOMPARE(kept, captions);
    }

    // The limit of 1 KB is below the size of any of the 4000-character items, so it can never be
    // met. Pruning has to stop all the same, with the protected item and the one just stored left.
    void sizeLimitSmallerThanTheSettingsFolder()
    {
        Capture c;
        for (int i = 0; i < 3; ++i) {
            ItemRecord r;
            r.theContent = r.caption = QString(4000, QChar(u'a' + i));
            r.isProtected = i == 1;
            c.context.history.keep(r);
        }
        c.set("LimitKB", QStringLiteral("1"));
        QVERIFY(StoreItem(c.context, QStringLiteral("newest"), ContentCode::Text, false));
        QCOMPARE(c.context.history.items().rowCount(), 2);
        // The protected item was the second of three and is now the first row, so the one before
        // it was removed.
        QVERIFY(c.context.history.items().row(0).isProtected);
    }

    // Five items of 100 KB each, copied one after the other; then item 5 copied again a few
    // times, then a new short text.
    void sizeLimitMeasuresWhatTheHistoryHolds_data()
    {
        QTest::addColumn<QString>("limitKB");
        QTest::addColumn<int>("reuses");
        QTest::addColumn<int>("scratchKB");
        QTest::addColumn<QStringList>("kept");
        const QStringList all{"item 1", "item 2", "item 3", "item 4", "item 5", "new"};
        // The five items take about 500 KB. Five more records of 100 KB for the repeated copies
        // would make 1000 KB and pass the limit of 900 if they counted.
        QTest::newRow("added records do not count") << "900" << 5 << 0 << all;
        // The scratch file alone is more than twice the limit, so counting it would remove items.
        QTest::newRow("scratch files do not count") << "900" << 0 << 2048 << all;
        // Three items of 100 KB and the short text fit into 350 KB, four would not, so items 1 and
        // 2 go.
        QTest::newRow("the oldest go until it fits")
            << "350" << 5 << 0 << QStringList{"item 3", "item 4", "item 5", "new"};
    }
    void sizeLimitMeasuresWhatTheHistoryHolds()
    {
        QFETCH(QString, limitKB);
        QFETCH(int, reuses);
        QFETCH(int, scratchKB);
        QFETCH(QStringList, kept);
        Capture c;
        c.set("LimitKB", limitKB);
        c.tmp.write(QStringLiteral("data/kvScrapbookSettings/Temp/scratch"), QByteArray(scratchKB * 1024, 's'));
        // The short first line gives each item its caption, and the long second line its 100 KB.
        auto itemText = [](int i) { return QStringLiteral("item %1\n").arg(i) + QString(100 * 1024, u'x'); };
        for (int i = 1; i <= 5; ++i)
            c.clipboard.copy(F::Text, itemText(i));
        for (int i = 0; i < reuses; ++i)
            c.clipboard.copy(F::Text, itemText(5));
        c.clipboard.copy(F::Text, QStringLiteral("new"));
        for (int later = 0; later < 2; ++later) { // and every copy after it leaves them too
            QStringList captions;
            for (const ItemRecord &r : c.items())
                captions << r.caption;
            QCOMPARE(captions, kept);
            c.clipboard.copy(F::Text, QStringLiteral("new"));
        }
        // Reads the table from disk as a new start would: the removed rows must not come back, and
        // no kept row may be missing.
        ItemTable restarted;
        LoadItemTable(restarted, c.context.folders.settings);
        QCOMPARE(restarted.rowCount(), c.context.history.items().rowCount());
    }

    void sizeLimitCountsSideFiles()
    {
        Capture c;
        c.seed();
        // The item holds only the file's path. The limit of 200 KB is passed by the 300 KB of the
        // file itself, so its size has to be counted.
        const QString side = c.tmp.write(QStringLiteral("data/report.txt"), QByteArray(300 * 1024, 'r'));
        QVERIFY(StoreItem(c.context, side, ContentCode::GenericFile, false));
        c.set("LimitKB", QStringLiteral("200"));
        c.clipboard.copy(F::Text, QStringLiteral("new"));
        // Removing the item removes its file in the data folder as well, which is what frees the
        // space.
        QVERIFY(!QFileInfo::exists(side));
        QCOMPARE(c.items().last().caption, QStringLiteral("new"));
    }

    void itemJustKeptIsNeverPruned()
    {
        Capture c;
        c.set("LimitKB", QStringLiteral("50"));
        // Twice the limit on its own, so no amount of pruning could make it fit.
        const QString large = QStringLiteral("large\n") + QString(100 * 1024, u'l');
        // The first item brings the welcome item, which must not make room by deleting it.
        c.clipboard.copy(F::Text, large);
        QCOMPARE(c.items().size(), 1);
        QCOMPARE(c.items().first().caption, QStringLiteral("large"));
        // The copied item and the welcome item, which items() leaves out of its list.
        QCOMPARE(c.context.history.items().rowCount(), 2);
        // The next item makes room as usual.
        c.clipboard.copy(F::Text, QStringLiteral("small"));
        // The large item is no longer the newest and loses its protection from pruning.
        QCOMPARE(c.items().size(), 1);
        QCOMPARE(c.items().first().caption, QStringLiteral("small"));
    }

    void fileItemFields()
    {
        Capture c;
        const QString file = c.tmp.write(QStringLiteral("report.txt"), QByteArray(101 * 1024, 'x'));
        QVERIFY(StoreItem(c.context, file, ContentCode::GenericFile, false));
        const ItemRecord &row = c.context.history.items().row(0);
        QCOMPARE(row.caption, QStringLiteral("report.txt"));
        // The folder is recorded with its closing slash, as path() without a name returns it.
        QCOMPARE(row.copiedFrom, c.tmp.path());
        // The size of the file in KB, 101 * 1024 / 1024, and not the length of the path that is
        // the item's content.
        QCOMPARE(row.itemSize, 101.0);
    }

    void blankFirstLineStoresNothing()
    {
        Capture c;
        // StoreItem takes the caption from the first line alone and reports false if that is
        // blank. A copy through the clipboard is trimmed first, so there a later line can supply
        // the caption.
        QVERIFY(!StoreItem(c.context, QStringLiteral("   \r\nsecond"), ContentCode::Text, false));
        QCOMPARE(c.context.history.items().rowCount(), 0);
    }

    void findItemByContentKeepsTheCurrentRowWhenMissing()
    {
        Capture c;
        for (const char *text : {"a", "b", "c"}) {
            ItemRecord r;
            r.theContent = r.caption = QLatin1String(text);
            c.context.history.keep(r);
        }
        c.context.history.setCurrentRow(1);
        // The search tells "A" from "a", so this is a miss, and a miss must leave the current row
        // at 1.
        QVERIFY(!FindItemByContent(c.context, QStringLiteral("A"), {ContentCode::Text}));
        QCOMPARE(c.context.history.items().currentRow(), 1);
        // A hit does move the current row, here to the last one.
        QVERIFY(FindItemByContent(c.context, QStringLiteral("c"), {ContentCode::Text}));
        QCOMPARE(c.context.history.items().currentRow(), 2);
    }
};

QTEST_GUILESS_MAIN(TestClipboardCapture)
#include "tst_capture_clipboard.moc"
