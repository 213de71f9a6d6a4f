/*
 * Tests reading RTF into a QTextDocument, writing it back, and telling whether RTF holds content
 * that reading leaves out. The reading tests look up a word in the document and check the format,
 * list, table or picture found there. The round-trip tests write a document that was read, read
 * the result again, and compare the two as HTML. Helpers wrap short RTF bodies in a common header,
 * and one large sample serves the list, table and writing tests.
 */
#include "formats/rtf/RtfParser.h"
#include "formats/rtf/RtfReader.h"
#include "formats/rtf/RtfWriter.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

// The fonts and colours that bodies refer to come from this header: \f0 is Arial and the default,
// \f1 is Times New Roman with a Cyrillic charset, \cf1 is red and \cf2 is blue. Colour 0 is the
// empty entry before the first semicolon and stands for the automatic colour. The body is read as
// Latin-1, so other characters must be written as RTF escapes.
QString rtf(const char *body)
{
    return QStringLiteral(
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset204 Times New Roman;}}"
               "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}")
           + QString::fromLatin1(body) + u'}';
}

// The character format at the first occurrence of word.
QTextCharFormat formatOf(const QTextDocument &document, const QString &word)
{
    const QTextCursor found = document.find(word);
    // A word that is not found gives an empty format, just as unset properties do, so a row's word
    // must occur in its text.
    if (found.isNull())
        return {};
    // A QTextCursor takes a non-const document even for reading; nothing is changed through it.
    QTextCursor inside(const_cast<QTextDocument *>(&document));
    // charFormat() gives the format of the character in front of the cursor. At the start of the
    // word that would be the character before it, so the cursor goes one further.
    inside.setPosition(found.selectionStart() + 1);
    return inside.charFormat();
}

// A picture of one colour, as the hexadecimal digits of a \pict.
QString pictureHex(const char *format, QSize size, QColor colour)
{
    // The format has no alpha channel, so PNG and JPEG both get plain opaque pixels.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // toHex() gives lower-case digits, and picturesAreWrittenAsTheyCame() later looks for them in
    // just that form.
    return QString::fromLatin1(bytes.toHex());
}

// The search ignores case and also matches inside longer words, and the first match counts. Words
// used here must therefore not occur earlier in the document.
QTextBlock blockOf(const QTextDocument &document, const QString &word)
{
    return document.find(word).block();
}

// A document with everything the text box shows, as a word processor writes it.
const char *const kEverything =
    "\\pard\\qc\\sb120\\sa240{\\f0\\fs32\\b Title}\\par"
    "\\pard\\li720\\ri360\\fi-360 {\\f1\\fs20\\i italic} {\\ul under} {\\strike struck} {\\cf1 red} "
    "{\\highlight2 marked} x{\\super 2} H{\\sub 2}O caf\\'e9 \\u8364? \\u-10179\\u-8704?? tab\\tab end\\line next\\par"
    "\\pard\\qr right\\par\\pard\\qj justified\\par"
    "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a?b=1\"}}{\\fldrslt{\\ul\\cf2 a link}}}\\par"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23}{\\listlevel\\levelnfc23}\\listid1}"
    "{\\list\\listtemplateid2{\\listlevel\\levelnfc0}\\listid2}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid2\\listoverridecount0\\ls2}}"
    "\\pard\\ls1\\ilvl0 {\\listtext\\'b7\\tab}first\\par\\pard\\ls1\\ilvl1 {\\listtext o\\tab}inner\\par"
    "\\pard\\ls1\\ilvl0 second\\par\\pard\\ls2 one\\par\\pard\\ls2 two\\par"
    "\\trowd\\cellx1440\\cellx4320\\pard\\intbl a1\\cell\\pard\\intbl b1\\par more\\cell\\row"
    "\\trowd\\cellx1440\\cellx4320\\pard\\intbl a2\\cell\\pard\\intbl {\\b b2}\\cell\\row"
    "\\pard after the table\\par\\pard\\par";

} // namespace

class TestRtfDocument : public QObject
{
    Q_OBJECT
private slots:
    void readsText_data();
    void readsText();
    void readsCharacterFormats_data();
    void readsCharacterFormats();
    void readsParagraphFormats_data();
    void readsParagraphFormats();
    void readsLists();
    void listNumbersTakeTheTextsFont_data();
    void listNumbersTakeTheTextsFont();
    void readsTables();
    void readsPictures_data();
    void readsPictures();
    void tellsWhatIsLeftOut_data();
    void tellsWhatIsLeftOut();
    void roundTripIsLossless_data();
    void roundTripIsLossless();
    void picturesAreWrittenAsTheyCame_data();
    void picturesAreWrittenAsTheyCame();
    void editedDocumentRoundTrips();
    void writesSevenBitText();
};

void TestRtfDocument::readsText_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");

    // toPlainText() shows both a new paragraph and a line break within one as a line feed, so this
    // row does not tell the two apart.
    QTest::newRow("paragraphs and breaks") << rtf("one\\par two\\line three\\tab four") << "one\ntwo\nthree\tfour";
    QTest::newRow("escaped braces") << rtf("a\\{b\\}c\\\\d") << "a{b}c\\d";
    // In the Windows Western code page 80 is the euro sign, while in Latin-1 it is a control
    // character. The bytes must not be taken as Latin-1.
    QTest::newRow("code page of the document") << rtf("caf\\'e9 \\'80") << QString::fromUtf8("café €");
    // The charset of the font in force overrides the document's code page, so the same kind of
    // escape gives Cyrillic letters here.
    QTest::newRow("code page of the font's charset") << rtf("{\\f1 \\'cf\\'f0\\'e8}") << QString::fromUtf8("При");
    // Two escapes make one character, so bytes have to be collected before they are decoded. The
    // row has its own header because the common one has no such font.
    QTest::newRow("double-byte code page")
        << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'82\\'a0}")
        << QString::fromUtf8("あ");
    QTest::newRow("unicode with fallbacks")
        << rtf("\\uc2\\u26085??\\u-10179??\\u-8704??x") << QString::fromUtf8("日\U0001F600x");
    QTest::newRow("text beyond ASCII as it is") << QStringLiteral("{\\rtf1 na\u00efve}") << QString::fromUtf8("naïve");
    // Known destinations without text and unknown ones marked \* are skipped as whole groups,
    // nested groups included.
    QTest::newRow("skipped destinations")
        << rtf("{\\*\\generator Writer;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\pict\\pngblip 89504e}"
               "{\\*\\unknown hidden}{\\header head}shown")
        << "shown";
    QTest::newRow("font names are not text") << rtf("{\\*\\panose 0203}x") << "x";
    QTest::newRow("field result only") << rtf("{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}") << "7";
    // The three characters after the delimiting blank are raw data. Read as RTF, those braces
    // would end the document before the b.
    QTest::newRow("binary data skipped") << rtf("a\\bin3 {}}b") << "ab";
    // The input ends with two groups still open, and the text read so far is kept.
    QTest::newRow("cut short") << QStringLiteral("{\\rtf1 {\\b half") << "half";
    // Surplus closing braces do no harm, and text after the end goes into a paragraph of its own.
    QTest::newRow("text after the end of the document") << QStringLiteral("{\\rtf1 a}}}b}") << "a\nb";
    // The depth of 5000 groups guards against limits on nesting, such as a stack used up by one
    // call per group.
    QTest::newRow("deep nesting") << QStringLiteral("{\\rtf1 ") + QString(5000, u'{') + u'x' + QString(5000, u'}')
                                         + u'}'
                                  << "x";
}

void TestRtfDocument::readsText()
{
    // The fetched variable hides the function rtf() from here on. Test slots that call the
    // function therefore have no column of that name.
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    ReadRtf(rtf, document);
    QCOMPARE(document.toPlainText(), text);
}

// An invalid QVariant as the value means that the property must not be set at all, which differs
// from being set to its normal value.
void TestRtfDocument::readsCharacterFormats_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("bold") << rtf("{\\b bold} plain") << "bold" << int(QTextFormat::FontWeight)
                          << QVariant(int(QFont::Bold));
    // The first blank after \b0 ends the control word and the second is text.
    QTest::newRow("bold off") << rtf("\\b on\\b0  off") << "off" << int(QTextFormat::FontWeight) << QVariant();
    QTest::newRow("italic") << rtf("\\i slanted") << "slanted" << int(QTextFormat::FontItalic) << QVariant(true);
    QTest::newRow("underline kinds") << rtf("\\uldb twice") << "twice" << int(QTextFormat::TextUnderlineStyle)
                                     << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("underline off") << rtf("\\ul a\\ulnone  b") << "b" << int(QTextFormat::TextUnderlineStyle)
                                   << QVariant();
    QTest::newRow("strike-through") << rtf("\\strike gone") << "gone" << int(QTextFormat::FontStrikeOut)
                                    << QVariant(true);
    QTest::newRow("font") << rtf("\\f1 serif") << "serif" << int(QTextFormat::FontFamilies)
                          << QVariant(QStringList{"Times New Roman"});
    // The font named by \deff0 is set on the text even though the body does not choose one.
    QTest::newRow("default font") << rtf("plain") << "plain" << int(QTextFormat::FontFamilies)
                                  << QVariant(QStringList{"Arial"});
    // \fs counts half points, so 21 gives 10.5 points.
    QTest::newRow("size in half points") << rtf("\\fs21 small") << "small" << int(QTextFormat::FontPointSize)
                                         << QVariant(10.5);
    QTest::newRow("colour") << rtf("\\cf1 red") << "red" << int(QTextFormat::ForegroundBrush)
                            << QVariant(QBrush(QColor(255, 0, 0)));
    // The automatic colour sets no brush, which leaves the choice to whatever draws the text.
    QTest::newRow("automatic colour") << rtf("\\cf0 auto") << "auto" << int(QTextFormat::ForegroundBrush) << QVariant();
    QTest::newRow("background") << rtf("\\highlight2 blue") << "blue" << int(QTextFormat::BackgroundBrush)
                                << QVariant(QBrush(QColor(0, 0, 255)));
    QTest::newRow("superscript") << rtf("x\\super up") << "up" << int(QTextFormat::TextVerticalAlignment)
                                 << QVariant(int(QTextCharFormat::AlignSuperScript));
    // \plain clears bold, italic and font together; the weight stands for them here.
    QTest::newRow("plain resets") << rtf("\\b\\i\\f1 x\\plain  reset") << "reset" << int(QTextFormat::FontWeight)
                                  << QVariant();
    QTest::newRow("group ends a format") << rtf("{\\b in} out") << "out" << int(QTextFormat::FontWeight) << QVariant();
    QTest::newRow("hyperlink") << rtf("{\\field{\\*\\fldinst HYPERLINK \"https://x.org/\"}{\\fldrslt site}} after")
                               << "site" << int(QTextFormat::AnchorHref) << QVariant(QStringLiteral("https://x.org/"));
    // The link belongs to the field's result, so text after the field must not carry on the
    // address.
    QTest::newRow("hyperlink ends with its field")
        << rtf("{\\field{\\*\\fldinst HYPERLINK \"https://x.org/\"}{\\fldrslt site}} after") << "after"
        << int(QTextFormat::AnchorHref) << QVariant();
}

void TestRtfDocument::readsCharacterFormats()
{
    QFETCH(QString, rtf);
    QFETCH(QString, word);
    QFETCH(int, property);
    QFETCH(QVariant, value);
    QTextDocument document;
    ReadRtf(rtf, document);
    QCOMPARE(formatOf(document, word).property(property), value);
}

void TestRtfDocument::readsParagraphFormats_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("centred") << rtf("\\qc target") << int(QTextFormat::BlockAlignment)
                             << QVariant(int(Qt::AlignHCenter));
    QTest::newRow("justified") << rtf("\\qj target") << int(QTextFormat::BlockAlignment)
                               << QVariant(int(Qt::AlignJustify));
    // RTF measures in twips, 1440 to the inch, and the document in pixels, 96 to the inch. Fifteen
    // twips make a pixel, so 1440 / 15 = 96.
    QTest::newRow("left indent in pixels")
        << rtf("\\li1440 target") << int(QTextFormat::BlockLeftMargin) << QVariant(96.0);
    // -360 / 15 = -24: a negative first-line indent hangs to the left of the rest.
    QTest::newRow("first line") << rtf("\\fi-360 target") << int(QTextFormat::TextIndent) << QVariant(-24.0);
    QTest::newRow("space after") << rtf("\\sa300 target") << int(QTextFormat::BlockBottomMargin) << QVariant(20.0);
    QTest::newRow("pard resets") << rtf("\\qc a\\par\\pard target") << int(QTextFormat::BlockAlignment) << QVariant();
    // \par starts a new paragraph with the properties of the last one; \pard is what clears them.
    QTest::newRow("properties carry on without pard")
        << rtf("\\qr a\\par target") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignRight));
}

void TestRtfDocument::readsParagraphFormats()
{
    QFETCH(QString, rtf);
    QFETCH(int, property);
    QFETCH(QVariant, value);
    QTextDocument document;
    ReadRtf(rtf, document);
    QCOMPARE(blockOf(document, QStringLiteral("target")).blockFormat().property(property), value);
}

void TestRtfDocument::readsLists()
{
    QTextDocument document;
    ReadRtf(rtf(kEverything), document);
    QTextList *bullets = blockOf(document, QStringLiteral("first")).textList();
    QVERIFY(bullets);
    QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
    // After an item of the inner level, the outer list goes on as the same QTextList. A new one
    // would start its numbering again.
    QCOMPARE(blockOf(document, QStringLiteral("second")).textList(), bullets);
    QTextList *inner = blockOf(document, QStringLiteral("inner")).textList();
    QVERIFY(inner && inner != bullets);
    // RTF counts levels from 0 and Qt counts indents from 1, so \ilvl1 becomes 2.
    QCOMPARE(inner->format().indent(), 2);
    QTextList *numbers = blockOf(document, QStringLiteral("two")).textList();
    QVERIFY(numbers);
    QCOMPARE(numbers->format().style(), QTextListFormat::ListDecimal);
    // Qt works out the number from the item's place in its list, so "2." also shows that both
    // items share one list.
    QCOMPARE(numbers->itemText(blockOf(document, QStringLiteral("two"))), QStringLiteral("2."));
    QVERIFY(!blockOf(document, QStringLiteral("after the table")).textList());

    // The older \pn lists: a paragraph outside the list ends it.
    QTextDocument legacy;
    // b has no \pn group of its own and stays in the list because no \pard came between. c follows
    // a \pard and is outside.
    ReadRtf(rtf("{\\*\\pn\\pnlvlbody\\pndec}a\\par b\\par\\pard c\\par{\\*\\pn\\pnlvlbody\\pndec}d\\par"), legacy);
    QTextList *first = blockOf(legacy, QStringLiteral("a")).textList();
    QVERIFY(first);
    QCOMPARE(blockOf(legacy, QStringLiteral("b")).textList(), first);
    QVERIFY(!blockOf(legacy, QStringLiteral("c")).textList());
    // The second \pn group opens a new list and does not resume the one that c ended.
    QVERIFY(blockOf(legacy, QStringLiteral("d")).textList() != first);
}

void TestRtfDocument::listNumbersTakeTheTextsFont_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("word"); // a word of the list item
    QTest::addColumn<double>("points");

    // This is one decimal list, tied to \ls2 through the override table, for the rows that use the
    // newer kind of list.
    const QString numbered =
        QStringLiteral("{\\*\\listtable{\\list\\listtemplateid2{\\listlevel\\levelnfc0}\\listid2}}"
                       "{\\*\\listoverridetable{\\listoverride\\listid2\\listoverridecount0\\ls2}}");
    // The temporary Latin-1 bytes live until the end of the full expression, and rtf() has copied
    // them into its result by then.
    const auto doc = [](const QString &body) { return rtf(body.toLatin1().constData()); };
    // The number text is small and raised, 8 points and \super, but the marker must follow the
    // \fs28 of the item itself: 28 / 2 = 14 points.
    QTest::newRow("first item of the document")
        << doc(numbered + "\\pard\\ls2 {\\listtext\\fs16\\super 1.\\tab}\\fs28 one\\par") << "one" << 14.0;
    QTest::newRow("later item") << doc(numbered + "\\pard\\ls2\\fs28 one\\par\\pard\\ls2\\fs28 two\\par") << "two"
                                << 14.0;
    // The item's first character is raised, so copying its format to the marker unchanged would
    // raise the number too.
    QTest::newRow("item beginning raised") << doc(numbered + "\\pard\\ls2\\fs28 {\\super 1}st\\par") << "st" << 14.0;
    QTest::newRow("older list, number text before the item")
        << doc("x\\par{\\pntext\\f0\\fs16\\up6 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}\\fs28 one\\par") << "one" << 14.0;
    // The text of the item is a link, but its number must not become part of it.
    QTest::newRow("item in a link") << doc(
        numbered + "\\pard\\ls2{\\field{\\*\\fldinst HYPERLINK \"https://x.org/\"}{\\fldrslt\\fs28 site}}\\par")
                                    << "site" << 14.0;
}

// The number is drawn in the block's character format: it must be the item's size and sit on
// its baseline, whatever the number text or the item's first letters carry.
void TestRtfDocument::listNumbersTakeTheTextsFont()
{
    QFETCH(QString, rtf);
    QFETCH(QString, word);
    QFETCH(double, points);
    QTextDocument document;
    ReadRtf(rtf, document);
    const QTextBlock item = blockOf(document, word);
    QVERIFY(item.textList());
    // For a block, charFormat() is the format of the block itself, which draws the marker, and not
    // that of its text.
    const QTextCharFormat marker = item.charFormat();
    QCOMPARE(marker.fontPointSize(), points);
    QCOMPARE(marker.verticalAlignment(), QTextCharFormat::AlignNormal);
    QVERIFY(!marker.isAnchor());
    QCOMPARE(marker.fontFamilies(), QVariant(QStringList{"Arial"}));
}

void TestRtfDocument::readsTables()
{
    QTextDocument document;
    ReadRtf(rtf(kEverything), document);
    QTextCursor cursor = document.find(QStringLiteral("a1"));
    QTextTable *table = cursor.currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    // The constraints hold one width per column, as computed from the \cellx values.
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    // \cellx gives the right edge of a cell, measured from the left of the row, so the first
    // column is 1440 / 15 = 96 pixels wide.
    QCOMPARE(widths[0].rawValue(), 96.0);
    // The second width is the distance between two edges: (4320 - 1440) / 15 = 192.
    QCOMPARE(widths[1].rawValue(), 192.0);
    QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
    // Keeping the anchor at the first position selects the whole content of the cell.
    cell.setPosition(table->cellAt(0, 1).lastPosition(), QTextCursor::KeepAnchor);
    // A cell may hold several paragraphs. selectedText() parts them with U+2029, and \cell ends
    // the last one without adding an empty paragraph.
    QCOMPARE(cell.selectedText(), QStringLiteral("b1\u2029more"));
    QCOMPARE(formatOf(document, QStringLiteral("b2")).fontWeight(), int(QFont::Bold));
    QVERIFY(!document.find(QStringLiteral("after the table")).currentTable());
}

// PNG and JPEG pictures show at the size the RTF asks for; pictures Qt cannot read are left out
// and the text around them stays.
void TestRtfDocument::readsPictures_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QSize>("shown"); // empty: no picture
    QTest::addColumn<QColor>("colour");
    const QString png = pictureHex("PNG", {8, 4}, Qt::red);
    // A word processor's lines are 128 digits long.
    QString wrappedPng = png;
    // The step is 130 because each pass adds two characters: 128 digits, then the CR LF just
    // inserted.
    for (qsizetype at = 128; at < wrappedPng.size(); at += 130)
        wrappedPng.insert(at, QStringLiteral("\r\n"));
    const QString jpeg = pictureHex("JPEG", {20, 10}, QColor(0, 0, 255));
    const auto doc = [](const QString &picture) {
        return rtf((QStringLiteral("Before {") + picture + QStringLiteral("}after\\par")).toLatin1().constData());
    };

    // The goal size is in twips: 1500 / 15 = 100 and 750 / 15 = 50 pixels, whatever size the
    // picture itself has.
    QTest::newRow("PNG at its goal size")
        << doc("\\pict\\pngblip\\picw8\\pich4\\picwgoal1500\\pichgoal750 " + png) << QSize(100, 50) << QColor(Qt::red);
    QTest::newRow("PNG in lines, at its own size")
        << doc("\\pict\\pngblip " + wrappedPng) << QSize(8, 4) << QColor(Qt::red);
    // Without a goal size the percentages apply to the picture's own 20 by 10 pixels: 50 % of 20
    // is 10, and 200 % of 10 is 20.
    QTest::newRow("JPEG scaled") << doc("\\pict\\jpegblip\\picscalex50\\picscaley200 " + jpeg) << QSize(10, 20)
                                 << QColor(0, 0, 255);
    // Word processors write such a picture twice, as a PNG and as a metafile for older readers.
    // Just one may show, and the shape property's value must not be read as text or digits.
    QTest::newRow("shape picture beside its metafile twin")
        << doc("{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn shapeType}{\\sv 75}}}\\pngblip " + png
               + "}}{\\nonshppict{\\pict\\wmetafile8\\picw8\\pich4 0100090000033a00}")
        << QSize(8, 4) << QColor(Qt::red);
    QTest::newRow("metafile only") << doc("\\pict\\wmetafile8\\picw8\\pich4 0100090000033a00") << QSize() << QColor();
    // 60 digits are 30 bytes, so the data ends before any pixels.
    QTest::newRow("damaged PNG") << doc("\\pict\\pngblip " + png.left(60)) << QSize() << QColor();
}

void TestRtfDocument::readsPictures()
{
    QFETCH(QString, rtf);
    QFETCH(QSize, shown);
    QFETCH(QColor, colour);
    QTextDocument document;
    ReadRtf(rtf, document);
    // A picture is one object replacement character in the text. With those removed, the blank
    // before the picture must still be there, and the closing \par must not have added an empty
    // paragraph.
    QCOMPARE(document.toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("Before after"));
    QList<QTextImageFormat> pictures;
    // Pictures are found by the format of text fragments, so each fragment of each block is looked
    // at.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat();
    if (shown.isEmpty()) {
        QVERIFY(pictures.isEmpty());
        return;
    }
    QCOMPARE(pictures.size(), 1);
    // This is the size at which the picture is shown. The stored image may differ from it, so the
    // image is checked on its own below.
    QCOMPARE(QSizeF(pictures[0].width(), pictures[0].height()), QSizeF(shown));
    // The format holds just a name; the image is kept in the document's resources under that name.
    const QImage image = document.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
    QVERIFY(!image.isNull());
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    // JPEG does not keep colours exactly, so red and blue may each be off by up to 7.
    QVERIFY2(qAbs(centre.red() - colour.red()) < 8 && qAbs(centre.blue() - colour.blue()) < 8,
             qPrintable(centre.name()));
}

// What a reader of the document sees but the text box cannot show is told, so that an edit
// does not lose it; bookkeeping that nobody sees is not.
void TestRtfDocument::tellsWhatIsLeftOut_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<bool>("leftOut");
    const QString png = pictureHex("PNG", {8, 4}, Qt::red);
    const auto doc = [](const QString &body) { return rtf(body.toLatin1().constData()); };
    // The large sample must count as fully shown, or an edit of ordinary formatted text would
    // bring a needless notice.
    QTest::newRow("text and formatting") << rtf(kEverything) << false;
    QTest::newRow("bookkeeping") << rtf("{\\*\\generator W;}{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
                                        "{\\*\\rsidtbl \\rsid1}{\\*\\bkmkstart b}x{\\*\\bkmkend b}")
                                 << false;
    QTest::newRow("PNG picture") << doc("a{\\pict\\pngblip " + png + "}") << false;
    // The metafile is skipped, but the PNG beside it shows the same picture, so nothing is lost.
    QTest::newRow("shape picture beside its metafile twin")
        << doc("{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\wmetafile8 0100090000033a00}}")
        << false;
    QTest::newRow("metafile only") << doc("a{\\pict\\wmetafile8\\picw8\\pich4 0100090000033a00}") << true;
    // The kind of picture is a supported one, but its data cannot be read, so the decision needs
    // more than the control word.
    QTest::newRow("damaged picture") << doc("a{\\pict\\pngblip " + png.left(60) + "}") << true;
    // Picture data given through \bin, not as digits, counts as left out.
    QTest::newRow("binary picture") << doc("a{\\pict\\pngblip\\bin4 \x89PNG}") << true;
    QTest::newRow("object") << doc("{\\object\\objemb{\\*\\objdata 0102}}a") << true;
    QTest::newRow("header") << doc("{\\header \\pard page head\\par}a") << true;
    QTest::newRow("footer") << doc("{\\footerr \\pard page foot\\par}a") << true;
    QTest::newRow("footnote") << doc("a{\\super\\chftn}{\\footnote \\pard note\\par}") << true;
    // The group is marked \* and may be skipped by a reader, yet a comment is something people
    // see, so it is told.
    QTest::newRow("comment") << doc("a{\\*\\annotation \\pard said\\par}") << true;
    QTest::newRow("drawn shape") << doc("{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}}}a") << true;
}

void TestRtfDocument::tellsWhatIsLeftOut()
{
    QFETCH(QString, rtf);
    QFETCH(bool, leftOut);
    // The question is answered from the RTF alone, so it can be asked before any document is
    // filled.
    QCOMPARE(RtfLeavesOutContent(rtf), leftOut);
}

void TestRtfDocument::roundTripIsLossless_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::newRow("everything the box shows") << rtf(kEverything);
    // A QTextDocument has a block before and after a table, even where the RTF has no paragraph
    // there. These must not turn into extra paragraphs on the way.
    QTest::newRow("table first") << rtf("\\trowd\\cellx2000\\pard\\intbl x\\cell\\row");
    // The number of empty paragraphs must neither grow nor shrink, although the last \par merely
    // closes its paragraph.
    QTest::newRow("empty paragraphs at the end") << rtf("a\\par\\par\\par");
    QTest::newRow("empty") << rtf("");
    // Braces and backslashes must be escaped again on writing, and the no-break space \~ must not
    // become an ordinary one.
    QTest::newRow("control characters in text") << rtf("{\\f0 a\\{b\\}\\\\c \\~d}");
    QTest::newRow("older list") << rtf("{\\*\\pn\\pnlvlblt}a\\par b\\par");
    // One row holds both kinds of picture, the first with a goal size and the second without.
    QTest::newRow("pictures") << rtf(("a{\\pict\\pngblip\\picwgoal1500\\pichgoal750 "
                                      + pictureHex("PNG", {8, 4}, Qt::red) + "}b{\\pict\\jpegblip "
                                      + pictureHex("JPEG", {20, 10}, Qt::blue) + "}\\par")
                                         .toLatin1()
                                         .constData());
}

// Reading the RTF that the writer makes of a read document gives that document again.
void TestRtfDocument::roundTripIsLossless()
{
    QFETCH(QString, rtf);
    QTextDocument read;
    ReadRtf(rtf, read);
    const QByteArray written = WriteRtf(read);
    QTextDocument again;
    ReadRtf(QString::fromLatin1(written), again);
    // The HTML holds names of pictures, not their bytes, so equal HTML also needs names that come
    // out the same on each reading.
    QCOMPARE(again.toHtml(), read.toHtml());
    // Writing the second document must give the same bytes, so repeated saving does not change the
    // RTF. This comparison covers the picture data too.
    QCOMPARE(WriteRtf(again), written);
}

// A picture goes back in the bytes it came in (a JPEG is not encoded again), at the size shown.
void TestRtfDocument::picturesAreWrittenAsTheyCame_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("blip");
    QTest::newRow("PNG") << QByteArray("PNG") << QByteArray("\\pngblip");
    QTest::newRow("JPEG") << QByteArray("JPEG") << QByteArray("\\jpegblip");
}

void TestRtfDocument::picturesAreWrittenAsTheyCame()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, blip);
    // The picture is 20 by 10 pixels, and the goal size below is 600 / 15 = 40 by 300 / 15 = 20.
    // The size shown and the stored size thus differ, and scaling must not touch the bytes.
    const QString hex = pictureHex(format.constData(), {20, 10}, Qt::blue);
    QTextDocument document;
    ReadRtf(rtf(("Before {\\pict" + blip + "\\picwgoal600\\pichgoal300 " + hex.toLatin1() + "}after\\par").constData()),
            document);
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    // The edit is made beside the picture, to show that a changed document still writes the bytes
    // it came with.
    end.insertText(QStringLiteral(" typed"));
    const QByteArray written = WriteRtf(document);
    QVERIFY(written.contains(blip));
    // The digits are looked for as one run, so the writer may neither break them into lines nor
    // change their case.
    QVERIFY(written.contains(hex.toLatin1()));
    QTextDocument again;
    ReadRtf(QString::fromLatin1(written), again);
    QCOMPARE(again.toHtml(), document.toHtml());
}

// Text typed into the box takes the format at the caret; that survives the round trip too.
void TestRtfDocument::editedDocumentRoundTrips()
{
    QTextDocument document;
    ReadRtf(rtf(kEverything), document);
    QTextCursor cursor = document.find(QStringLiteral("italic"));
    // find() leaves the word selected, so this replaces "italic" and the new text takes over its
    // format.
    cursor.insertText(QStringLiteral(" more \u00e9 text"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The reader sets a font family even where the RTF names none. Text without one would
    // therefore come back with a family added, and the HTML would differ.
    bold.setFontFamilies({QStringLiteral("Arial")});
    bold.setFontPointSize(14);
    // The paragraph is split at the cursor, so the new text stands in front of the rest of the old
    // line and shares its paragraph format.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("new paragraph"), bold);
    QTextDocument again;
    ReadRtf(QString::fromLatin1(WriteRtf(document)), again);
    QCOMPARE(again.toHtml(), document.toHtml());
}

void TestRtfDocument::writesSevenBitText()
{
    QTextDocument document;
    ReadRtf(rtf(kEverything), document);
    const QByteArray written = WriteRtf(document);
    QVERIFY(written.startsWith("{\\rtf1"));
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast. The sample holds an accented letter, a euro sign and an emoji, so the writer has
    // to escape them.
    QVERIFY(std::all_of(written.begin(), written.end(), [](char c) { return uchar(c) < 0x80; }));
    // The writer's output must also be recognised as RTF by the check that input goes through.
    QVERIFY(IsRtf(QString::fromLatin1(written)));
}

// A QTextDocument needs the fonts of a GUI application, so this test gets an application object
// with GUI support, unlike the plain text tests.
QTEST_MAIN(TestRtfDocument)
#include "tst_formats_rtf_document.moc"
