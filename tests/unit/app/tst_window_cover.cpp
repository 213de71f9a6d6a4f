/*
 * Checks IsCovered, which tells whether the frames above a window hide it completely. Each row
 * lays other frames over one fixed window of 400 x 300 at (100, 100), and a single column left
 * free is enough to make the answer false.
 */
#include "app/tray/WindowCover.h"

#include <QTest>

using Frames = QList<QRect>;

class TestWindowCover : public QObject
{
    Q_OBJECT
private slots:
    void coveredOnlyWhenNothingIsLeft_data()
    {
        QTest::addColumn<Frames>("above");
        QTest::addColumn<bool>("covered");
        const QRect window(100, 100, 400, 300);
        QTest::newRow("nothing above") << Frames{} << false;
        QTest::newRow("a maximised window") << Frames{{0, 0, 1280, 1024}} << true;
        QTest::newRow("exactly the same rectangle") << Frames{window} << true;
        // Rectangles are x, y, width, height. The frame starts at x 300, so columns 100 to 299
        // stay visible.
        QTest::newRow("beside it, overlapping half") << Frames{{300, 0, 900, 1024}} << false;
        QTest::newRow("one pixel column left") << Frames{{101, 0, 1000, 1000}} << false;
        // Neither frame covers the window alone; they meet at x 300 with no column between them.
        QTest::newRow("two halves together") << Frames{{0, 0, 300, 1024}, {300, 0, 900, 1024}} << true;
        // In the band from y 200 to 299 the pieces cover x 100 to 199 and 350 to 499, which leaves
        // 200 to 349 open.
        QTest::newRow("four pieces, one gap in the middle")
            << Frames{{100, 100, 400, 100}, {100, 300, 400, 100}, {100, 200, 100, 100}, {350, 200, 150, 100}} << false;
        QTest::newRow("four pieces closing every gap")
            << Frames{{100, 100, 400, 100}, {100, 300, 400, 100}, {100, 200, 200, 100}, {300, 200, 200, 100}} << true;
        QTest::newRow("windows elsewhere on the screen") << Frames{{600, 0, 100, 100}, {0, 500, 50, 50}} << false;
        // One frame without any area, unlike the empty list of the first row.
        QTest::newRow("an empty frame") << Frames{{}} << false;
    }
    void coveredOnlyWhenNothingIsLeft()
    {
        QFETCH(Frames, above);
        QFETCH(bool, covered);
        QCOMPARE(IsCovered(QRect(100, 100, 400, 300), above), covered);
    }
};

QTEST_GUILESS_MAIN(TestWindowCover)
#include "tst_window_cover.moc"
