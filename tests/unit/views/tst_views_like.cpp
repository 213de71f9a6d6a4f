/*
 * Checks LikePattern, which compares a whole text with a pattern in the manner of SQL's LIKE: "%"
 * stands for any run of characters, even none, and "_" for exactly one. Each row gives a pattern,
 * a text and the expected answer, and one test function runs them all. The rows cover letter case,
 * anchoring at either end, the order of parts and empty input.
 */
#include "views/model/LikePattern.h"

#include <QTest>

class TestViewsLike : public QObject
{
    Q_OBJECT
private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        QTest::newRow("contains") << "%port%"
                                  << "Quarterly Report" << true;
        QTest::newRow("letter case aside") << "%REPORT%"
                                           << "report" << true;
        QTest::newRow("non-ASCII case") << "%ÄRGER%"
                                        << "viel ärger hier" << true;
        QTest::newRow("not contained") << "%zebra%"
                                       << "report" << false;
        // The last two "%" act like one, as each may stand for nothing. "50" is found inside
        // "1500", with "cost 1" before it and "0" after it.
        QTest::newRow("50% means 50 anywhere") << "%50%%"
                                               << "cost 1500" << true;
        QTest::newRow("50% needs 50") << "%50%%"
                                      << "5 0" << false;
        QTest::newRow("_ is one character") << "%a_c%"
                                            << "xabcx" << true;
        QTest::newRow("_ is not none") << "%a_c%"
                                       << "ac" << false;
        QTest::newRow("_ at the end") << "ab_"
                                      << "abc" << true;
        QTest::newRow("_ at the end needs one") << "ab_"
                                                << "ab" << false;
        // Without a "%" both ends are anchored, so the extra "d" is enough to fail.
        QTest::newRow("no % is the whole text") << "abc"
                                                << "abcd" << false;
        QTest::newRow("whole text, case aside") << "ABC"
                                                << "abc" << true;
        QTest::newRow("anchored start") << "ab%"
                                        << "xab" << false;
        QTest::newRow("anchored end") << "%ab"
                                      << "abx" << false;
        // The fixed parts need two characters each, four in all. "aba" has three, and its middle
        // "b" may not serve both the start and the end.
        QTest::newRow("start and end do not overlap") << "ab%ba"
                                                      << "aba" << false;
        QTest::newRow("start and end") << "ab%ba"
                                       << "abba" << true;
        QTest::newRow("parts in order") << "%one%two%"
                                        << "one then two" << true;
        // Once "one" is matched at the end of the text, nothing is left in which "two" could
        // follow.
        QTest::newRow("parts out of order") << "%one%two%"
                                            << "two then one" << false;
        // "a_c" fits both "axc" and "abc". Whichever is taken, the second "%" covers what lies
        // between it and the final "b".
        QTest::newRow("a later place of a part") << "%a_c%b"
                                                 << "axc abc b" << true;
        QTest::newRow("only %") << "%"
                                << "" << true;
        QTest::newRow("empty pattern, empty text") << ""
                                                   << "" << true;
        // An empty pattern matches only an empty text; it does not mean "no condition".
        QTest::newRow("empty pattern, some text") << ""
                                                  << "x" << false;
        QTest::newRow("%% around a blank") << "% %"
                                           << "a b" << true;
    }
    void matches()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, match);
        QCOMPARE(LikePattern(pattern).matches(text), match);
    }
};

QTEST_MAIN(TestViewsLike)
#include "tst_views_like.moc"
