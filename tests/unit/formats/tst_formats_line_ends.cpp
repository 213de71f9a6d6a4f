/*
 * Pins down what KeptText makes of a text: white space is trimmed at both ends, line ends become
 * CR LF, and text that is left ends in exactly one. The second test checks that a text already in
 * this form is handed back without a copy.
 */
#include "formats/text/LineEnds.h"

#include <QTest>

class TestFormatsLineEnds : public QObject
{
    Q_OBJECT
private slots:
    void keptText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one line gains its end") << QStringLiteral("abc") << QStringLiteral("abc\r\n");
        QTest::newRow("LF, CR and CR LF all end a line")
            << QStringLiteral("a\nb\rc\r\nd") << QStringLiteral("a\r\nb\r\nc\r\nd\r\n");
        // The trim touches the ends of the whole text, not of each line: the blank after a, the
        // empty line and the blank before b stay.
        QTest::newRow("white space at either end goes, inside it stays")
            << QStringLiteral(" \t a \n\n b\n\n") << QStringLiteral("a \r\n\r\n b\r\n");
        QTest::newRow("a lone CR before the end") << QStringLiteral("a\r") << QStringLiteral("a\r\n");
        QTest::newRow("kept already") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("CR LF at the end, a lone LF inside")
            << QStringLiteral("a\nb\r\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("CR LF at the end, a lone CR inside")
            << QStringLiteral("a\rb\r\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("two line ends at the end") << QStringLiteral("a\r\n\r\n") << QStringLiteral("a\r\n");
        // Nothing is left after trimming, so no line end is added either.
        QTest::newRow("only white space") << QStringLiteral(" \r\n\t ") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void keptText()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(KeptText(text), kept);
        // Kept text must be a fixed point, so a second pass changes nothing.
        QCOMPARE(KeptText(KeptText(text)), kept);
    }

    // A large copy made ready on the clipboard's reading thread is not copied again.
    void keptTextIsNotCopiedAgain()
    {
        const QString kept = QStringLiteral("first line\r\n\tsecond line\r\n");
        // A QString shares its data between copies, so equal pointers show that no new text was
        // allocated.
        QCOMPARE(KeptText(kept).constData(), kept.constData());
        // The text ends in CR LF but has a lone LF inside, so a look at the end alone does not
        // prove that a text is kept.
        const QString loneLf = QStringLiteral("first line\nsecond line\r\n");
        QVERIFY(KeptText(loneLf).constData() != loneLf.constData());
    }
};

QTEST_GUILESS_MAIN(TestFormatsLineEnds)
#include "tst_formats_line_ends.moc"
