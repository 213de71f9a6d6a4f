/*
 * Tests the text form of a hot key, two modifiers and a key joined by pluses: splitting it into
 * three parts, joining them again and showing it without the empty ones. It also fixes what the
 * selection boxes offer.
 */
#include "core/HotKeyText.h"

#include <QTest>

class TestHotKeyText : public QObject
{
    Q_OBJECT
private slots:
    void splitTakesTheTextBeforeEachPlus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("three parts") << "CTRL+ALT+V" << QStringList{"CTRL", "ALT", "V"};
        QTest::newRow("empty middle") << "CTRL++F9" << QStringList{"CTRL", "", "F9"};
        // Missing parts are filled with empty text, so callers can rely on three parts.
        QTest::newRow("no plus") << "CTRL" << QStringList{"CTRL", "", ""};
        // Parts are filled from the left: the single "V" lands in the second modifier's place and
        // not in the key's.
        QTest::newRow("one plus") << "CTRL+V" << QStringList{"CTRL", "V", ""};
        QTest::newRow("more pluses stay with the key") << "A+B+C+D" << QStringList{"A", "B", "C+D"};
    }
    void splitTakesTheTextBeforeEachPlus()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QCOMPARE(HotKeyText::split(text), parts);
        // Only text with exactly two pluses is joined again; with fewer, split has added empty
        // parts, and joining them would add pluses.
        if (text.count(u'+') == 2)
            QCOMPARE(HotKeyText::join(parts[0], parts[1], parts[2]), text);
    }

    void readableLeavesEmptyPartsOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readable");
        QTest::newRow("three parts") << "CTRL+ALT+V"
                                     << "CTRL+ALT+V";
        QTest::newRow("empty middle") << "CTRL++F9"
                                      << "CTRL+F9";
        QTest::newRow("empty first") << "+SHIFT+A"
                                     << "SHIFT+A";
        QTest::newRow("none") << "++"
                              << "";
    }
    void readableLeavesEmptyPartsOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, readable);
        QCOMPARE(HotKeyText::readable(text), readable);
    }

    void theKeyBoxOffersFortyNineEntries()
    {
        QCOMPARE(HotKeyText::keyEntries().size(), 49);
        QCOMPARE(HotKeyText::modifierEntries(), QStringList({"", "CTRL", "ALT", "SHIFT"}));
    }
};

QTEST_GUILESS_MAIN(TestHotKeyText)
#include "tst_hot_key_text.moc"
