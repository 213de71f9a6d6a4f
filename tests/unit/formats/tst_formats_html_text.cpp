/*
 * Checks the conversion of HTML, such as the clipboard holds, into plain text, a caption and a
 * source address. Apart from the large-input test, each test slot runs once per row of the slot
 * that has its name plus _data, and fetches the row's values by column name. The rows compare
 * exact strings, so they settle the details: CR LF at line ends, one space for a run of white
 * space, nothing for markup. HtmlToText takes the markup whole, while HtmlCaption and
 * HtmlSourceUrl take it already split into lines.
 */
#include "formats/html/HtmlText.h"

#include <QTest>

// QTest finds the private slots by name through the meta-object and runs them in the order
// declared, so a test and its _data slot must be renamed together.
class TestHtmlText : public QObject
{
    Q_OBJECT

private slots:
    void htmlToText_data();
    void htmlToText();
    void htmlToTextOfLargeInput();
    void htmlCaption_data();
    void htmlCaption();
    void htmlSourceUrl_data();
    void htmlSourceUrl();
};

// A row streams its values in the order the columns are added, html first and then expected.
void TestHtmlText::htmlToText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tags dropped") << "<p class=\"a\"><b>bold</b> text</p>"
                                  << "bold text";
    QTest::newRow("comment dropped") << "<!--StartFragment-->text<!--EndFragment-->"
                                     << "text";
    QTest::newRow("line breaks") << "a<br>b<br/>c<br />d"
                                 << "a\r\nb\r\nc\r\nd";
    QTest::newRow("line break in capitals") << "a<BR>b"
                                            << "a\r\nb";
    QTest::newRow("line break with other spacing") << "a<br  />b"
                                                   << "a\r\nb";
    // Line breaks do not collapse as white space does: each <br> gives its own CR LF, so two of
    // them leave an empty line between a and b.
    QTest::newRow("two line breaks leave an empty line") << "a<br><br>b"
                                                         << "a\r\n\r\nb";
    QTest::newRow("white space around a line break dropped") << "a \t<br>\r\n b"
                                                             << "a\r\nb";
    // A > with no tag open is taken as the end of a tag whose start was cut off, so the text in
    // front of it goes too.
    QTest::newRow("stray > discards what came before") << "first > second"
                                                       << "second";
    QTest::newRow("only the last stray > counts") << "a > b > c"
                                                  << "c";
    // The first > closes <b>, the next closes </b>, and the third has no tag left to close. It is
    // therefore stray and takes the x with it.
    QTest::newRow("> after a tag closes it") << "<b>x</b>>y"
                                             << "y";
    // The text in front of the open tag stays, but its trailing blank is trimmed.
    QTest::newRow("unclosed tag hides the rest") << "text <b unclosed"
                                                 << "text";
    QTest::newRow("entities") << "&lt;b&gt; &amp; &quot;q&quot; &apos;s&apos;"
                              << "<b> & \"q\" 's'";
    // One pass turns &amp;lt; into &lt; and must stop there; decoding the result again would give
    // a bare <.
    QTest::newRow("entity decoded once") << "&amp;lt; &amp;amp;"
                                         << "&lt; &amp;";
    // Tags have to be recognised before entities are decoded, or apart from them. Otherwise the
    // decoded <b> would be dropped as a tag and only x would remain.
    QTest::newRow("decoded < starts no tag") << "&lt;b&gt;x"
                                             << "<b>x";
    // Entity names are matched by exact case, unlike tag names.
    QTest::newRow("entity in capitals") << "&LT;&Amp;"
                                        << "&LT;&Amp;";
    // A named entity outside the decoded set, a numeric one and a bare & pass through unchanged.
    QTest::newRow("other entities kept") << "a&nbsp;b &#39; &"
                                         << "a&nbsp;b &#39; &";

    // White space as a browser lays it out.
    QTest::newRow("source line break is a space") << "Quarterly\r\nReport"
                                                  << "Quarterly Report";
    QTest::newRow("white space runs are one space") << "a \t\t\r\n  b\tc"
                                                    << "a b c";
    // The blanks on both sides of an inline tag count as one run, so "a " followed by " b" gives a
    // single space.
    QTest::newRow("white space across tags") << "a <b> b </b> c"
                                             << "a b c";
    // A block boundary asks for a new line but does not add one where a line has just begun. The
    // end of h1, the CR LF in the source and the start of p thus give one line end together, and
    // the two closing div tags leave nothing behind.
    QTest::newRow("blocks start new lines") << "<h1>Title</h1>\r\n<p>one</p><div>two<div>three</div></div>"
                                            << "Title\r\none\r\ntwo\r\nthree";
    QTest::newRow("block tags in capitals") << "<P>one</P><LI>two"
                                            << "one\r\ntwo";
    // The <br> has already begun a new line, so the paragraph boundary after it adds none.
    QTest::newRow("block after a line break adds no line") << "<p>a<br></p><p>b</p>"
                                                           << "a\r\nb";
    // Cells are parted by a space and rows by a line end; the CR LF between the rows in the source
    // adds nothing.
    QTest::newRow("table cells side by side") << "<table><tr><td>a</td><td>b</td></tr>\r\n<tr><th>c</th></tr></table>"
                                              << "a b\r\nc";
    QTest::newRow("inline tags keep the line") << "<span>one</span><a href=x>two</a>"
                                               << "onetwo";

    // What is not text.
    QTest::newRow("script") << "a<script>if (n > 0) { s = '<p class=\"e\">ERR ' + e; }</script>b"
                            << "ab";
    // The > of the selector is part of the skipped content, so it neither closes a tag nor counts
    // as stray.
    QTest::newRow("style") << "<style>p > b { color: red; }</style>text"
                           << "text";
    // The closing tag is recognised in capitals and with a blank before its >. If it were missed,
    // the text after it would be lost as script.
    QTest::newRow("script in capitals with attributes") << "<SCRIPT type=\"text/javascript\">x = 1;</SCRIPT >text"
                                                        << "text";
    QTest::newRow("unclosed script hides the rest") << "text<script>var a = '<b>';"
                                                    << "text";
    // A comment ends at --> and not at the first >, or " y" would show up as text.
    QTest::newRow("comment holding >") << "a<!-- x > y -->b"
                                       << "ab";
    QTest::newRow("unclosed comment hides the rest") << "a<!-- x"
                                                     << "a";
    QTest::newRow("control characters") << QString::fromUtf8("a\u0002b\u007fc\u0085d") << "abcd";
    QTest::newRow("trimmed") << "  <p>\r\n hi \t</p>\r\n "
                             << "hi";
    QTest::newRow("non-ASCII") << QString::fromUtf8("<i>caf\u00e9 \u20ac</i>") << QString::fromUtf8("caf\u00e9 \u20ac");
    QTest::newRow("empty") << ""
                           << "";
}

void TestHtmlText::htmlToText()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(HtmlToText(html), expected);
}

// Hundreds of thousands of line breaks, entities and stray ">": quadratic work would not finish.
void TestHtmlText::htmlToTextOfLargeInput()
{
    // The unit is 23 characters long, which makes 217391 repeats for about five million
    // characters. Each holds an entity, a line break, a block and white space between blocks.
    const QString unit = QStringLiteral("<p>x &amp; y<br>z</p>\t\t");
    const qsizetype repeats = 5'000'000 / unit.size();
    const QString html = unit.repeated(repeats);
    // The tabs between the paragraphs disappear, and line ends stand between the units but not
    // after the last one.
    QCOMPARE(HtmlToText(html), QStringList(repeats, QStringLiteral("x & y\r\nz")).join(u"\r\n"));
    // The script holds both a > and a quoted tag, and neither may affect the text around it.
    const QString script = QStringLiteral("<script>if (a > b) x = '<p>';</script>t ");
    QCOMPARE(HtmlToText(script.repeated(repeats / 4)), QString(QStringLiteral("t ").repeated(repeats / 4)).trimmed());
    // Each > discards the text collected so far, so this run is slow if discarding costs time in
    // proportion to the length of the whole input.
    QCOMPARE(HtmlToText(QStringLiteral(">lost").repeated(repeats) + QStringLiteral(">kept")), QStringLiteral("kept"));
}

void TestHtmlText::htmlCaption_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");

    // The header lines stand in front of the markup and must not become the caption.
    const QStringList header{"Version:0.9", "StartHTML:00000097", "EndHTML:00000200", "StartFragment:00000130",
                             "EndFragment:00000180"};
    QTest::newRow("stored clipboard data")
        << header
               + QStringList{"<html>", "<body>", "<!--StartFragment--><b>Hello</b> world<!--EndFragment-->", "</body>",
                             "</html>"}
        << "Hello world";
    // The header gives a StartHTML offset, yet nothing is expected: the markup starts at a line
    // that begins with <html, not at the offset.
    QTest::newRow("no line begins with <html") << header + QStringList{"<body>text</body>"} << "";
    // Even one blank before <html keeps the line from starting the markup. The key of
    // HtmlSourceUrl is less strict and may follow blanks.
    QTest::newRow("<html after a blank") << QStringList{" <html><body>text</body></html>"} << "";
    QTest::newRow("<HTML in capitals") << QStringList{"<HTML><BODY>text</BODY></HTML>"} << "text";
    // The title is text in the head, so without this rule it would come first and win over the
    // body.
    QTest::newRow("head left out") << QStringList{"<html><head><title>Title</title></head>", "<body>Body</body></html>"}
                                   << "Body";
    QTest::newRow("without body") << QStringList{"<html>", "<p>Only</p>", "</html>"} << "Only";
    QTest::newRow("text before <html ignored") << QStringList{"stray text", "<html><body>x</body></html>"} << "x";
    // The empty line and the leading blanks are skipped, and the <br> ends the caption.
    QTest::newRow("first line of the text")
        << QStringList{"<html><body>", "", "  first<br>second", "</body></html>"} << "first";
    QTest::newRow("entities decoded") << QStringList{"<html><body>&lt;tag&gt; &amp; more</body></html>"}
                                      << "<tag> & more";
    // 300 characters go in and the first 255 come out, with no mark for the cut.
    QTest::newRow("at most 255 characters")
        << QStringList{"<html><body>" + QString(300, u'w') + "</body></html>"} << QString(255, u'w');
    QTest::newRow("only markup") << QStringList{"<html><body><img src=\"a.png\"></body></html>"} << "";
    // The heading runs over two source lines, so the lines have to be joined before conversion.
    // The line end inside the heading then becomes a space, and the start of the paragraph ends
    // the caption.
    QTest::newRow("heading wrapped in the source")
        << QStringList{"<html><body>", "<h1 class=Title>Quarterly",
                       QString::fromUtf8("Report \u00dcn\u00efc\u00f6d\u00e9 2024</h1>"), "<p>Sales rose.</p>",
                       "</body></html>"}
        << QString::fromUtf8("Quarterly Report \u00dcn\u00efc\u00f6d\u00e9 2024");
    // The script spans several lines. Converted one by one, the line with the quoted <p> would
    // look like markup followed by the text ERR.
    QTest::newRow("script before the text")
        << QStringList{"<html><body>",       "<script>",
                       "function show(e) {", "  return '<p class=\"err\">ERR ' + e; }",
                       "</script>",          "<style>h1 { color: red }</style>",
                       "<h1>Title</h1>",     "</body></html>"}
        << "Title";
    QTest::newRow("only a script") << QStringList{"<html><body><script>go();</script></body></html>"} << "";
    QTest::newRow("no lines") << QStringList{} << "";
}

void TestHtmlText::htmlCaption()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    QCOMPARE(HtmlCaption(lines), expected);
}

void TestHtmlText::htmlSourceUrl_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");

    // This must stay the same text that htmlSourceUrl() passes as the fallback.
    const QString fallback = QStringLiteral("Window title");
    // The value runs from the key's own colon to the end of the line, so the colon in https: does
    // not cut it.
    QTest::newRow("header value") << QStringList{"Version:0.9", "StartHTML:00000097",
                                                 "SourceURL:https://example.org/page?q=1", "<html>"}
                                  << "https://example.org/page?q=1";
    QTest::newRow("key in another case") << QStringList{"sourceurl:https://example.org/"} << "https://example.org/";
    QTest::newRow("no key") << QStringList{"Version:0.9", "<html>"} << fallback;
    QTest::newRow("empty value") << QStringList{"SourceURL:", "<html>"} << fallback;
    // The search stops at the first line with the key, even when its value is empty; the second
    // address is not tried.
    QTest::newRow("first key line decides") << QStringList{"SourceURL:", "SourceURL:https://second/"} << fallback;
    // A line beginning with <html ends the header, so the same key inside the page's own text is
    // not taken for the source.
    QTest::newRow("after the markup begins")
        << QStringList{"Version:0.9", "<html>", "SourceURL:https://x/"} << fallback;
    QTest::newRow("key not at the line start")
        << QStringList{"  SourceURL:https://example.org/"} << "https://example.org/";
    QTest::newRow("no lines") << QStringList{} << fallback;
}

void TestHtmlText::htmlSourceUrl()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    QCOMPARE(HtmlSourceUrl(lines, QStringLiteral("Window title")), expected);
}

// These tests run without an application object. The .moc file is included because the Q_OBJECT
// class is defined in a .cpp file and its meta-object code needs that definition.
QTEST_APPLESS_MAIN(TestHtmlText)
#include "tst_formats_html_text.moc"
