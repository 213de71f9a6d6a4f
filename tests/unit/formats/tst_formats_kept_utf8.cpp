/*
 * Compares the UTF-8 route to kept text, KeptUtf8 and KeptUtf8Builder, with the UTF-16 route
 * through KeptText. The expected bytes are computed from each input, not written down, so a change
 * to KeptText moves both sides of the comparison. The builder gets every input in three pieces,
 * cut at each possible pair of places, and is then tested for reuse after take().
 */
#include "formats/text/KeptUtf8.h"
#include "formats/text/LineEnds.h"

#include <QTest>

// The UTF-8 builder must give what decoding the whole text (without its mark) and making it
// kept in UTF-16 gives, wherever the pieces it arrives in are cut.
class TestFormatsKeptUtf8 : public QObject
{
    Q_OBJECT
private slots:
    // The rows hold input alone; sameAsThroughUtf16() works out what each should give.
    void sameAsThroughUtf16_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("plain lines") << QByteArray("first line\nsecond line\n");
        QTest::newRow("CR LF, lone CR, lone LF") << QByteArray("a\r\nb\rc\nd\r\r\n\n");
        QTest::newRow("long lines past the eight-byte steps")
            << QByteArray("a line of some length here\nanother line that goes on for a while\r\n");
        QTest::newRow("white space at either end") << QByteArray(" \t\n a b \t\r\n\n ");
        // These are white-space characters of two and three bytes, so a cut can fall inside one
        // that has yet to be trimmed.
        QTest::newRow("white space beyond ASCII at either end")
            << QByteArray("\xC2\xA0\xE3\x80\x80 text\xE2\x80\xA8\xC2\x85\xE2\x80\x89");
        // The literal is split because a \x escape takes in every hexadecimal digit after it, and
        // the b is one.
        QTest::newRow("no-break space inside stays") << QByteArray("a\xC2\xA0"
                                                                   "b");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF  Gr\xC3\xBC\xC3\x9F\ne\r\n\n");
        QTest::newRow("four-byte character at the end") << QByteArray("smile \xF0\x9F\x98\x80");
        QTest::newRow("every length of sequence, past the eight-byte steps") << QByteArray(
            "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80 b\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80\xF0\x9F\x98\x80xyz");
        QTest::newRow("control characters are not trimmed away") << QByteArray("\x01 a \x7F");
        // The length is given because a QByteArray made from a plain literal ends at the first
        // NUL.
        QTest::newRow("NUL and tab inside") << QByteArray("a\0b\tc", 5);
        QTest::newRow("not valid UTF-8") << QByteArray("a\xFF"
                                                       "b\n\xC3");
        QTest::newRow("not valid, with a mark") << QByteArray("\xEF\xBB\xBF \xFE\n");
        QTest::newRow("only white space") << QByteArray(" \r\n\t\xC2\xA0 ");
        QTest::newRow("only a mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("empty") << QByteArray();
    }
    void sameAsThroughUtf16()
    {
        QFETCH(QByteArray, utf8);
        const qsizetype mark = utf8.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const QByteArray expected = KeptText(QString::fromUtf8(QByteArrayView(utf8).sliced(mark))).toUtf8();
        QCOMPARE(KeptUtf8(utf8), expected);
        // The length counts UTF-16 units: a four-byte character counts as two, a three-byte one as
        // one.
        QCOMPARE(Utf16Length(expected), QString::fromUtf8(expected).size());
        // Empty pieces are included, as both cuts may fall at either end. The 5-byte row gives 6 +
        // 5 + 4 + 3 + 2 + 1 = 21 divisions.
        for (qsizetype cut = 0; cut <= utf8.size(); ++cut) {
            for (qsizetype second = cut; second <= utf8.size(); ++second) {
                KeptUtf8Builder builder;
                builder.append(QByteArrayView(utf8).first(cut));
                builder.append(QByteArrayView(utf8).sliced(cut, second - cut));
                builder.append(QByteArrayView(utf8).sliced(second));
                QVERIFY2(builder.take() == expected,
                         qPrintable(QStringLiteral("cut at %1 and %2").arg(cut).arg(second)));
            }
        }
    }

    // A builder starts afresh after take(): a CR at the end of one text does not swallow the
    // LF that starts the next.
    void takeStartsAfresh()
    {
        KeptUtf8Builder builder;
        builder.append("one\r");
        QCOMPARE(builder.take(), QByteArray("one\r\n"));
        // The LF is now white space at the start of a new text, so it is trimmed and "two" gains
        // its own line end.
        builder.append("\ntwo");
        QCOMPARE(builder.take(), QByteArray("two\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestFormatsKeptUtf8)
#include "tst_formats_kept_utf8.moc"
