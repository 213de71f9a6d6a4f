/*
 * Checks RtfToPlainText, which turns the bytes of an RTF document into the text a reader would
 * see. The test table pairs small inputs with expected strings, going from ordinary markup through
 * code pages and Unicode fallbacks to input that is damaged, cut short or not RTF at all. Two
 * further tests build their input in code, because they are about depth and size. The tests share
 * no state, so their order does not matter.
 */
#include "formats/rtf/RtfText.h"

#include <QTest>

class TestRtfText : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data();
    void plainText();
    void deepNesting();
    void largeDocument();
};

void TestRtfText::plainText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // The mark that ends the last paragraph leaves no line end in the result, so two \par give one
    // \n. The next row shows that just one is dropped: a\par\par becomes "a\n", not "a".
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1\\ansi\\deff0 Hello\\par World\\par}") << "Hello\nWorld";
    QTest::newRow("only the last paragraph mark dropped") << QByteArray("{\\rtf1 a\\par\\par}") << "a\n";
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << "a\nb\tc";
    QTest::newRow("escaped line end is a paragraph") << QByteArray("{\\rtf1 a\\\r\nb}") << "a\nb";
    QTest::newRow("raw line ends ignored") << QByteArray("{\\rtf1 Hel\r\nlo}") << "Hello";
    // One blank after a control word belongs to the word. Of the two blanks after \b0, the first
    // is consumed and the second is text.
    QTest::newRow("delimiting blank consumed") << QByteArray("{\\rtf1 \\b bold\\b0  two}") << "bold two";
    QTest::newRow("formatting groups") << QByteArray("{\\rtf1 {\\i it}{\\b bo}ld}") << "itbold";
    // \cell gives a tab and \row a line end, so the last cell keeps its tab before the \n.
    QTest::newRow("table cells and rows") << QByteArray("{\\rtf1 \\trowd a\\cell b\\cell\\row c}") << "a\tb\t\nc";

    QTest::newRow("font, colour and style tables")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
                      "{\\stylesheet{\\s0 Normal;}}\\f0 Text}")
        << "Text";
    QTest::newRow("document information") << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}Text}") << "Text";
    QTest::newRow("starred destinations")
        << QByteArray("{\\rtf1{\\*\\generator Writer;}{\\*\\unknown x{y}}Text}") << "Text";
    QTest::newRow("picture") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e470d0a}b}") << "ab";
    QTest::newRow("object with its result")
        << QByteArray("{\\rtf1 a{\\object{\\*\\objdata 0102}{\\result r}}b}") << "ab";
    QTest::newRow("headers and footers") << QByteArray("{\\rtf1{\\header Head}{\\footerl Foot}{\\footnote Note}Text}")
                                         << "Text";
    QTest::newRow("field shows its result")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"https://x/\"}{\\fldrslt link}}}") << "link";
    QTest::newRow("list text kept") << QByteArray("{\\rtf1{\\listtext\\'95\\tab}Item}")
                                    << QString::fromUtf8("\u2022\tItem");
    // The first group is the plain alternative and is kept; the starred one repeats the same text
    // in Unicode and would double it.
    QTest::newRow("ANSI and Unicode alternatives") << QByteArray("{\\rtf1{\\upr{a}{\\*\\ud{b}}}}") << "a";

    QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 \\{x\\} \\\\ y}") << "{x} \\ y";
    // \~ is a no-break space and \_ a non-breaking hyphen, while \- only marks a possible break
    // and leaves nothing.
    QTest::newRow("special symbols") << QByteArray("{\\rtf1 a\\~b\\-c\\_d}") << QString::fromUtf8("a\u00a0bc\u2011d");
    QTest::newRow("symbol words") << QByteArray(
        "{\\rtf1\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
                                  << QString::fromUtf8("\u2014\u2013\u2022\u2018\u2019\u201c\u201d");

    QTest::newRow("cp1252 by default") << QByteArray("{\\rtf1\\ansi caf\\'e9 \\'80}")
                                       << QString::fromUtf8("caf\u00e9 \u20ac");
    QTest::newRow("raw high bytes in cp1252") << QByteArray("{\\rtf1 caf\xe9}") << QString::fromUtf8("caf\u00e9");
    QTest::newRow("cp1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
                            << QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442");
    // A character here spans two escapes: 82 and a0 together make U+3042. Decoding each \' byte on
    // its own would fail.
    QTest::newRow("double-byte cp932") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}")
                                       << QString::fromUtf8("\u3042\u3044");
    QTest::newRow("unknown code page read as cp1252")
        << QByteArray("{\\rtf1\\ansicpg1 \\'e9\\'80}") << QString::fromUtf8("\u00e9\u20ac");

    QTest::newRow("unicode with one fallback") << QByteArray("{\\rtf1 caf\\u233?}") << QString::fromUtf8("caf\u00e9");
    // A whole \'80 counts as one fallback character, so the blank after it is text and stays.
    QTest::newRow("fallback written as hex") << QByteArray("{\\rtf1 \\u8364\\'80 x}") << QString::fromUtf8("\u20ac x");
    QTest::newRow("two fallback bytes") << QByteArray("{\\rtf1\\uc2 \\u8364\\'80\\'80 x}")
                                        << QString::fromUtf8("\u20ac x");
    QTest::newRow("no fallback") << QByteArray("{\\rtf1\\uc0 \\u8364 x}") << QString::fromUtf8("\u20acx");
    QTest::newRow("fallback count ends with its group")
        << QByteArray("{\\rtf1{\\uc3 \\u8364 abc}\\u8364?x}") << QString::fromUtf8("\u20ac\u20acx");
    // Two fallback characters are due but the group ends after one. The remaining one must not be
    // taken from the x outside.
    QTest::newRow("fallback cut short by a closing brace")
        << QByteArray("{\\rtf1\\uc2 {\\u8364?}x}") << QString::fromUtf8("\u20acx");
    QTest::newRow("fallback cut short by an opening brace")
        << QByteArray("{\\rtf1\\uc2 \\u8364?{x}y}") << QString::fromUtf8("\u20acxy");
    // Negative numbers stand for the value plus 65536: -10179 is 0xD83D and -8694 is 0xDE0A, the
    // two halves of U+1F60A. The fallback between them must not split the pair.
    QTest::newRow("negative unicode, surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8694?}") << QString::fromUtf8("\U0001F60A");
    QTest::newRow("unicode out of range")
        << QByteArray("{\\rtf1 x\\u99999999999999999999?y}") << QString::fromUtf8("x\ufffdy");

    QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 before{\\pict\\bin5 }}}{\\}after}") << "beforeafter";
    QTest::newRow("binary longer than the rest") << QByteArray("{\\rtf1 text\\bin99999999999 abc") << "text";
    QTest::newRow("huge parameter") << QByteArray("{\\rtf1\\fs999999999999999999999999 text}") << "text";
    // A minus sign belongs to the control word only if digits follow, so here both it and the
    // blank are text.
    QTest::newRow("negative sign without digits") << QByteArray("{\\rtf1 \\b- x}") << "- x";
    QTest::newRow("very long control word") << QByteArray("{\\rtf1 \\" + QByteArray(1000, 'x') + " text}") << "text";

    QTest::newRow("cut short in text") << QByteArray("{\\rtf1\\ansi Hello\\par Wor") << "Hello\nWor";
    QTest::newRow("cut short in a control word") << QByteArray("{\\rtf1 Hi\\pa") << "Hi";
    QTest::newRow("cut short after a backslash") << QByteArray("{\\rtf1 Hi\\") << "Hi";
    QTest::newRow("cut short in a hex byte") << QByteArray("{\\rtf1 Hi\\'e") << "Hi";
    QTest::newRow("cut short in a skipped group") << QByteArray("{\\rtf1 Hi{\\fonttbl{\\f0 Ari") << "Hi";
    QTest::newRow("extra closing braces") << QByteArray("}}{\\rtf1 Hi}}}") << "Hi";
    // The surplus brace must not upset the group depth, or the end of the starred group would go
    // unnoticed and c would be lost.
    QTest::newRow("closing brace does not keep skipping") << QByteArray("{\\rtf1 a}}{\\*\\x b}c") << "ac";
    QTest::newRow("cut short in a unicode number") << QByteArray("{\\rtf1 Quarterly\\u2") << "Quarterly";
    // Control characters vanish along with their fallback, including U+0085. -32767 is 0x8001
    // after adding 65536, an ordinary character, so it stays.
    QTest::newRow("control characters written as unicode")
        << QByteArray("{\\rtf1 a\\u1?b\\u27?c\\u127?d\\u-32767?e\\u133?f}") << QString::fromUtf8("abcd\u8001ef");
    // A hex escape takes exactly two digits, so the b after \'81 is text. 81 and 8d have no
    // printable character in cp1252.
    QTest::newRow("control characters from the code page") << QByteArray("{\\rtf1 a\\'81b\\'8dc\\'7f\\'1bd}") << "abcd";
    QTest::newRow("line breaks and tabs stay") << QByteArray("{\\rtf1 a\\u9?b\\u10?c\\'09d}") << "a\tb\nc\td";
    QTest::newRow("list numbers of the older lists kept")
        << QByteArray("{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}Item}") << "1.\tItem";
    QTest::newRow("not RTF") << QByteArray("just text") << "just text";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestRtfText::plainText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(RtfToPlainText(rtf), expected);
}

void TestRtfText::deepNesting()
{
    // Nesting that changes the fallback count at every level must restore each level's count.
    const int levels = 10'000;
    // The innermost group has count 1, so "a" is the fallback and "b" stays. After 10,000 closing
    // braces the count is again the default 1, which drops "c" and keeps "d".
    const QByteArray rtf = "{\\rtf1" + QByteArray("{\\uc0 {\\uc1 ").repeated(levels / 2) + "\\u8364 ab"
                           + QByteArray(levels, '}') + "\\u8364 cd}";
    QCOMPARE(RtfToPlainText(rtf), QString::fromUtf8("\u20acb\u20acd"));

    // A million groups that are never closed: one nested call per group could exhaust the stack,
    // and the text must come out without any closing brace.
    const QByteArray unclosed = "{\\rtf1" + QByteArray(1'000'000, '{') + "deep";
    QCOMPARE(RtfToPlainText(unclosed), QStringLiteral("deep"));
}

// Hundreds of thousands of paragraphs: quadratic work would not finish.
void TestRtfText::largeDocument()
{
    const QByteArray paragraph = "{\\b bold}\\b0  caf\\'e9 \\u8364?{\\*\\x skipped}\\par\r\n";
    // The paragraph is 49 bytes long, so the division gives 102,040 repeats.
    const qsizetype repeats = 5'000'000 / paragraph.size();
    const QByteArray rtf = "{\\rtf1\\ansi " + paragraph.repeated(repeats) + "}";
    const QString line = QString::fromUtf8("bold caf\u00e9 \u20ac\n");
    // The raw \r\n after \par adds nothing, and the final paragraph mark is dropped, hence
    // chopped(1).
    QCOMPARE(RtfToPlainText(rtf), line.repeated(repeats).chopped(1));
}

QTEST_APPLESS_MAIN(TestRtfText)
#include "tst_formats_rtf_text.moc"
