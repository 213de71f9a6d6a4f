/*
 * Tests the clipboard's HTML format, in which a text header gives the byte offsets of the markup
 * and of the fragment in it. HtmlFormatFromMime and BuildHtmlClipboardData write such data;
 * ParseHtmlFormat reads it, also when the header's numbers are missing or wrong. To check
 * HtmlFormatFromMime independently of that parser, writtenHeader and headerNumber read the header
 * strictly, and the data is cut at the offsets they find. Offsets count bytes of UTF-8, not
 * characters, so cuts are made in the QByteArray and never in decoded text.
 */
#include "formats/html/HtmlFormat.h"
#include "formats/html/HtmlText.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>

namespace {

// What a bare fragment must turn into: a whole document with the markers tight around the
// fragment, so that StartFragment points right behind the first marker.
QByteArray wrapped(const QByteArray &fragment)
{
    return "<html><body>\r\n<!--StartFragment-->" + fragment + "<!--EndFragment-->\r\n</body>\r\n</html>";
}

QByteArray utf16WithBom(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// Ends each line with CR LF, which the offsets must count: StartHTML:00000020 takes 18 + 2 = 20
// bytes, so markup behind that line alone starts at 20.
QByteArray withHeader(const QByteArrayList &lines, const QByteArray &markup)
{
    QByteArray data;
    for (const QByteArray &line : lines)
        data += line + "\r\n";
    return data + markup;
}

// The header lines as written, read strictly: "Key:Value" and CR LF each.
struct WrittenHeader
{
    // The read position while the lines are read, and afterwards the offset of the first byte
    // behind the header.
    qsizetype size = 0;
    // Kept beside the hash because it preserves the order and would show a key written twice.
    QByteArrayList keys;
    QHash<QByteArray, QByteArray> values;
};

// Stops without an error at the first opening angle bracket or at a line that is not Key:Value.
// The size then stays where the good lines end, and the comparisons in fromMime fail if the header
// should have gone on.
WrittenHeader writtenHeader(const QByteArray &data)
{
    WrittenHeader header;
    while (header.size < data.size() && data[header.size] != '<') {
        const qsizetype lineEnd = data.indexOf("\r\n", header.size);
        const qsizetype colon = data.indexOf(':', header.size);
        // The search for the colon runs on past the line, so a colon behind lineEnd belongs to
        // later text.
        if (lineEnd < 0 || colon < 0 || colon > lineEnd)
            break;
        const QByteArray key = data.sliced(header.size, colon - header.size);
        header.keys << key;
        // Splits at the first colon only, so the colon inside a URL stays in its value.
        header.values.insert(key, data.sliced(colon + 1, lineEnd - colon - 1));
        header.size = lineEnd + 2;
    }
    return header;
}

qsizetype headerNumber(const WrittenHeader &header, const QByteArray &key)
{
    const QByteArray text = header.values.value(key);
    bool ok = false;
    const qsizetype number = text.toLongLong(&ok);
    // Only eight characters will do: 00000097 gives 97, while 97 alone gives -1, which is no valid
    // offset.
    return ok && text.size() == 8 ? number : -1;
}

} // namespace

class TestHtmlFormat : public QObject
{
    Q_OBJECT

private slots:
    void fromMime_data();
    void fromMime();
    void fromMimeGivesCaptionAndSource_data();
    void fromMimeGivesCaptionAndSource();
    void parse_data();
    void parse();
    void buildClipboardData_data();
    void buildClipboardData();
};

void TestHtmlFormat::fromMime_data()
{
    QTest::addColumn<QByteArray>("textHtml");
    QTest::addColumn<QString>("sourceUrl");
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("fragment");
    QTest::addColumn<QByteArray>("headerUrl"); // empty: no SourceURL line

    // These are 15 characters but 20 bytes, since the accented letter takes two bytes and the last
    // two symbols three each. Offsets counted in characters would end five bytes short.
    const QByteArray cafe = "<b>caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5</b>";
    QTest::newRow("bare fragment") << QByteArray("<b>Hi</b>") << "" << wrapped("<b>Hi</b>") << QByteArray("<b>Hi</b>")
                                   << QByteArray();
    QTest::newRow("non-ASCII counted in bytes") << cafe << "" << wrapped(cafe) << cafe << QByteArray();
    // The charset declaration is dropped, for the output is UTF-8 whatever the input was; a meta
    // tag for something else stays, as a row below shows.
    QTest::newRow("behind a charset declaration") << QByteArray("<meta charset='utf-8'><b>Hi</b>") << ""
                                                  << wrapped("<b>Hi</b>") << QByteArray("<b>Hi</b>") << QByteArray();
    QTest::newRow("behind a content-type declaration")
        << QByteArray("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"><i>x</i>") << ""
        << wrapped("<i>x</i>") << QByteArray("<i>x</i>") << QByteArray();
    QTest::newRow("other meta kept") << QByteArray("<meta name=\"x\"><b>Hi</b>") << ""
                                     << wrapped("<meta name=\"x\"><b>Hi</b>")
                                     << QByteArray("<meta name=\"x\"><b>Hi</b>") << QByteArray();
    QTest::newRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF" + cafe << "" << wrapped(cafe) << cafe << QByteArray();
    QTest::newRow("UTF-16 little-endian") << utf16WithBom(QString::fromUtf8(cafe), QStringConverter::Utf16LE) << ""
                                          << wrapped(cafe) << cafe << QByteArray();
    QTest::newRow("UTF-16 big-endian") << utf16WithBom(QString::fromUtf8(cafe), QStringConverter::Utf16BE) << ""
                                       << wrapped(cafe) << cafe << QByteArray();
    // The length is given because a QByteArray made from a literal alone would end at the first
    // zero: 9 bytes of markup and 2 zeros.
    QTest::newRow("terminating zero dropped")
        << QByteArray("<b>Hi</b>\0\0", 11) << "" << wrapped("<b>Hi</b>") << QByteArray("<b>Hi</b>") << QByteArray();
    // The name only begins like the html tag, so the text is wrapped like a bare fragment.
    QTest::newRow("tag that only begins with html")
        << QByteArray("<htmlish>x") << "" << wrapped("<htmlish>x") << QByteArray("<htmlish>x") << QByteArray();
    // With nothing to wrap, the two markers touch and StartFragment equals EndFragment.
    QTest::newRow("empty") << QByteArray() << "" << wrapped("") << QByteArray() << QByteArray();

    // A whole document is not wrapped again; the markers go just inside its body.
    QTest::newRow("document")
        << QByteArray("<html>\n<head><title>T</title></head>\n<body class=\"x\"><p>Hi</p></body>\n</html>") << ""
        << QByteArray("<html>\n<head><title>T</title></head>\n<body class=\"x\"><!--StartFragment--><p>Hi</p>"
                      "<!--EndFragment--></body>\n</html>")
        << QByteArray("<p>Hi</p>") << QByteArray();
    QTest::newRow("document in capitals")
        << QByteArray("<HTML><BODY>Hi</BODY></HTML>") << ""
        << QByteArray("<HTML><BODY><!--StartFragment-->Hi<!--EndFragment--></BODY></HTML>") << QByteArray("Hi")
        << QByteArray();
    QTest::newRow("document type on the same line")
        << QByteArray("<!DOCTYPE html><html lang=\"en\"><body>Hi</body></html>") << ""
        << QByteArray(
               "<!DOCTYPE html>\r\n<html lang=\"en\"><body><!--StartFragment-->Hi<!--EndFragment--></body></html>")
        << QByteArray("Hi") << QByteArray();
    // Without a body the markers go just inside the html element; in the next row, which has no
    // closing tags, the end marker goes last.
    QTest::newRow("document without body") << QByteArray("<html><p>Hi</p></html>") << ""
                                           << QByteArray("<html><!--StartFragment--><p>Hi</p><!--EndFragment--></html>")
                                           << QByteArray("<p>Hi</p>") << QByteArray();
    QTest::newRow("document cut short") << QByteArray("<html><body><p>Hi") << ""
                                        << QByteArray("<html><body><!--StartFragment--><p>Hi<!--EndFragment-->")
                                        << QByteArray("<p>Hi") << QByteArray();
    // Markers that are there already are used: no second pair is added, and a and b stay outside
    // the fragment.
    QTest::newRow("document with fragment markers")
        << QByteArray("<html><body>a<!--StartFragment-->Hi<!--EndFragment-->b</body></html>") << ""
        << QByteArray("<html><body>a<!--StartFragment-->Hi<!--EndFragment-->b</body></html>") << QByteArray("Hi")
        << QByteArray();

    QTest::newRow("source URL") << QByteArray("<b>Hi</b>") << "https://example.org/p?q=1" << wrapped("<b>Hi</b>")
                                << QByteArray("<b>Hi</b>") << QByteArray("https://example.org/p?q=1");
    // The URL goes into the header as UTF-8. The expected literal is split because the c that
    // follows is a hex digit and would be read as part of the escape before it.
    QTest::newRow("non-ASCII source URL") << QByteArray("<b>Hi</b>") << QString::fromUtf8("https://b\u00fccher.de/")
                                          << wrapped("<b>Hi</b>") << QByteArray("<b>Hi</b>")
                                          << QByteArray("https://b\xC3\xBC"
                                                        "cher.de/");
    // The URL ends at its line break; otherwise the rest of it would form a header line of its
    // own, a second StartHTML.
    QTest::newRow("source URL with a line break")
        << QByteArray("<b>Hi</b>") << "https://example.org/\r\nStartHTML:0" << wrapped("<b>Hi</b>")
        << QByteArray("<b>Hi</b>") << QByteArray("https://example.org/");
}

void TestHtmlFormat::fromMime()
{
    QFETCH(QByteArray, textHtml);
    QFETCH(QString, sourceUrl);
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, fragment);
    QFETCH(QByteArray, headerUrl);

    const QByteArray data = HtmlFormatFromMime(textHtml, sourceUrl);
    const WrittenHeader header = writtenHeader(data);
    // Comparing the lists fixes the order too; SourceURL comes last and must be absent when there
    // is no URL.
    QByteArrayList keys{"Version", "StartHTML", "EndHTML", "StartFragment", "EndFragment"};
    if (!headerUrl.isEmpty())
        keys << "SourceURL";
    QCOMPARE(header.keys, keys);
    QCOMPARE(header.values.value("Version"), QByteArray("0.9"));
    QCOMPARE(header.values.value("SourceURL"), headerUrl);

    const qsizetype startHtml = headerNumber(header, "StartHTML");
    const qsizetype endHtml = headerNumber(header, "EndHTML");
    const qsizetype startFragment = headerNumber(header, "StartFragment");
    const qsizetype endFragment = headerNumber(header, "EndFragment");
    // The markup starts right behind the header and runs to the last byte, with nothing left over
    // on either side.
    QCOMPARE(startHtml, header.size);
    QCOMPARE(endHtml, data.size());
    // sliced needs positions inside the array, so order and bounds are checked before the cuts. A
    // fragment number that could not be read is -1 and fails here.
    QVERIFY(startFragment >= startHtml && endFragment >= startFragment && endFragment <= endHtml);
    QCOMPARE(data.sliced(startHtml, endHtml - startHtml), html);
    QCOMPARE(data.sliced(startFragment, endFragment - startFragment), fragment);
}

// What the store routines read from the data: the caption from the document, the source
// from the header.
void TestHtmlFormat::fromMimeGivesCaptionAndSource_data()
{
    QTest::addColumn<QByteArray>("textHtml");
    QTest::addColumn<QString>("sourceUrl");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("source");

    QTest::newRow("fragment") << QByteArray("<meta charset='utf-8'><span>Copied &amp; kept</span>")
                              << "https://example.org/"
                              << "Copied & kept"
                              << "https://example.org/";
    // No source URL is given, so the window title passed in by the test is the answer.
    QTest::newRow("UTF-16 fragment") << utf16WithBom(QString::fromUtf8("<p>caf\u00e9</p>"), QStringConverter::Utf16LE)
                                     << "" << QString::fromUtf8("caf\u00e9") << "Window title";
    QTest::newRow("one-line document") << QByteArray("<!DOCTYPE html><html><head><title>T</title></head>"
                                                     "<body><p>Body text</p></body></html>")
                                       << "https://example.org/"
                                       << "Body text"
                                       << "https://example.org/";
}

void TestHtmlFormat::fromMimeGivesCaptionAndSource()
{
    QFETCH(QByteArray, textHtml);
    QFETCH(QString, sourceUrl);
    QFETCH(QString, caption);
    QFETCH(QString, source);

    const QString data = QString::fromUtf8(HtmlFormatFromMime(textHtml, sourceUrl));
    // CR LF stands first in the pattern, or it would match as two breaks with an empty line
    // between.
    const QStringList lines = data.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QCOMPARE(HtmlCaption(lines), caption);
    QCOMPARE(HtmlSourceUrl(lines, QStringLiteral("Window title")), source);
}

void TestHtmlFormat::parse_data()
{
    QTest::addColumn<QByteArray>("data");
    // QTest wants a value of exactly the column's type, hence the qsizetype casts on plain numbers
    // below.
    QTest::addColumn<qsizetype>("startHtml");
    QTest::addColumn<qsizetype>("endHtml");
    QTest::addColumn<qsizetype>("startFragment");
    QTest::addColumn<qsizetype>("endFragment");
    QTest::addColumn<QString>("sourceUrl");

    // The header's 97 bytes, 9 of markup and a CR LF give 108. This data has no markers, and its
    // header names the same range for markup and fragment.
    const QByteArray copied = BuildHtmlClipboardData(QStringLiteral("<b>Hi</b>"));
    QTest::newRow("copied back") << copied << qsizetype(97) << qsizetype(108) << qsizetype(97) << qsizetype(108) << "";

    const QByteArray fromMime = HtmlFormatFromMime("<b>caf\xC3\xA9</b>", QStringLiteral("https://example.org/"));
    QTest::newRow("from text/html") << fromMime << fromMime.indexOf("<html>") << fromMime.size()
                                    << fromMime.indexOf("<b>") << fromMime.indexOf("<!--EndFragment-->")
                                    << "https://example.org/";

    // Rows below have the same document; only their headers differ.
    const QByteArray document = "<html><body>a<!--StartFragment-->caf\xC3\xA9<!--EndFragment-->b</body></html>";
    // At least the fragment's numbers are unusable in the headers passed here, so the expected
    // offsets are found from the html tag, the markers and the end of the data.
    const auto addRow = [&](const char *name, const QByteArrayList &header) {
        const QByteArray data = withHeader(header, document);
        const qsizetype start = data.indexOf("<html>");
        QTest::newRow(name) << data << start << data.size() << data.indexOf("caf") << data.indexOf("<!--EndFragment")
                            << "";
    };
    addRow("start inside the header",
           {"Version:0.9", "StartHTML:00000005", "EndHTML:00000004", "StartFragment:00000005", "EndFragment:00000004"});
    // The header takes 97 bytes, so 107 points at the y of the body tag, and the fragment's 50 and
    // 60 lie inside the header. EndHTML is right: 97 + 71 = 168.
    addRow("start not at a tag",
           {"Version:0.9", "StartHTML:00000107", "EndHTML:00000168", "StartFragment:00000050", "EndFragment:00000060"});
    addRow("negative numbers", {"Version:0.9", "StartHTML:-1", "EndHTML:-1", "StartFragment:-1", "EndFragment:-1"});
    addRow("beyond the end",
           {"Version:0.9", "StartHTML:99999999", "EndHTML:99999999", "StartFragment:99999999", "EndFragment:99999999"});
    addRow("unreadable numbers", {"Version:0.9", "StartHTML:abc", "EndHTML:", "StartFragment:1e3", "EndFragment:0x10"});
    addRow("missing numbers", {"Version:0.9"});
    addRow("no header", {});
    // StartHTML and EndHTML are right here; only the fragment, 150 to 140, runs backwards and has
    // to be taken from the markers.
    addRow("fragment reversed",
           {"Version:0.9", "StartHTML:00000097", "EndHTML:00000168", "StartFragment:00000150", "EndFragment:00000140"});

    // Header lines of 13 and 20 bytes put the markup at 33. It has 11 bytes and so ends at 44; the
    // zero behind it is not counted in.
    QByteArray withZero = withHeader({"Version:0.9", "StartHTML:00000033"}, "<p>Hi</p>\r\n");
    withZero += '\0';
    QTest::newRow("end missing, terminating zero")
        << withZero << qsizetype(33) << withZero.size() - 1 << qsizetype(33) << withZero.size() - 1 << "";

    // Without markers the fragment is the whole markup, from 20 to 29.
    const QByteArray noMarkers = withHeader({"StartHTML:00000020"}, "<p>Hi</p>");
    QTest::newRow("fragment missing, no markers")
        << noMarkers << qsizetype(20) << noMarkers.size() << qsizetype(20) << noMarkers.size() << "";
    // With neither header nor tags the data is taken whole, from 0 to 9.
    QTest::newRow("plain text") << QByteArray("just text") << qsizetype(0) << qsizetype(9) << qsizetype(0)
                                << qsizetype(9) << "";
    QTest::newRow("empty") << QByteArray() << qsizetype(0) << qsizetype(0) << qsizetype(0) << qsizetype(0) << "";
}

void TestHtmlFormat::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(qsizetype, startHtml);
    QFETCH(qsizetype, endHtml);
    QFETCH(qsizetype, startFragment);
    QFETCH(qsizetype, endFragment);
    QFETCH(QString, sourceUrl);

    const HtmlFormatParts parts = ParseHtmlFormat(data);
    QCOMPARE(parts.startHtml, startHtml);
    QCOMPARE(parts.endHtml, endHtml);
    QCOMPARE(parts.startFragment, startFragment);
    QCOMPARE(parts.endFragment, endFragment);
    QCOMPARE(parts.sourceUrl, sourceUrl);
    QCOMPARE(parts.html, QString::fromUtf8(data.sliced(startHtml, endHtml - startHtml)));
}

void TestHtmlFormat::buildClipboardData_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<qsizetype>("end");

    QTest::newRow("ASCII") << "<b>Hi</b>" << qsizetype(97 + 9 + 2);
    // The markup has 13 characters but 16 bytes, so the end is 97 + 16 + 2 = 115; the 2 is the
    // closing CR LF.
    QTest::newRow("non-ASCII counted in bytes")
        << QString::fromUtf8("<b>caf\u00e9 \u20ac</b>") << qsizetype(97 + 16 + 2);
    QTest::newRow("empty") << "" << qsizetype(97 + 2);
}

void TestHtmlFormat::buildClipboardData()
{
    QFETCH(QString, html);
    QFETCH(qsizetype, end);

    const QByteArray data = BuildHtmlClipboardData(html);
    // Padding to eight digits keeps the header at 13 + 20 + 18 + 24 + 22 = 97 bytes whatever the
    // end is, which is why both starts can be the constant 97.
    const QByteArray endText = QByteArray::number(end).rightJustified(8, '0');
    QCOMPARE(data.first(97), "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:" + endText
                                 + "\r\nStartFragment:00000097\r\nEndFragment:" + endText + "\r\n");
    QCOMPARE(data.size(), end);
    QCOMPARE(data.sliced(97), html.toUtf8() + "\r\n");
}

// Runs without an application object; the tests work on byte arrays and strings alone.
QTEST_APPLESS_MAIN(TestHtmlFormat)
#include "tst_formats_html_format.moc"
