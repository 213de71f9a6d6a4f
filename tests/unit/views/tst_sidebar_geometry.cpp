/*
 * Checks the arithmetic behind a sidebar that hangs on a screen: which left edges are allowed,
 * which tops a slide passes through and which pixels its outline covers. Wanted places go through
 * AllowedLeft, with DefaultLeft filling in where none is given, and a small helper follows
 * NextSlideTop to its end. No window is made, so a main without a GUI is enough.
 */
#include "views/sidebar/SidebarGeometry.h"

#include <QTest>

using namespace SidebarGeometry;

namespace {

const QRect kWide(0, 0, 1920, 1080);
const QRect kSecond(1920, 0, 1280, 1024); // right of the first

// The starting top is left out of the list. The loop ends only when NextSlideTop returns no value,
// so it has to do that at both ends of the slide.
QList<int> slide(int from, bool opening)
{
    QList<int> tops;
    for (std::optional<int> top = NextSlideTop(from, opening); top; top = NextSlideTop(*top, opening))
        tops << *top;
    return tops;
}

} // namespace

// Where the sidebar may hang on a screen, and the steps of its slides.
class TestSidebarGeometry : public QObject
{
    Q_OBJECT
private slots:
    void leftEdge_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<std::optional<int>>("wanted"); // none: the default place
        QTest::addColumn<int>("left");
        QTest::newRow("default, 1920 wide") << kWide << std::optional<int>() << 1550;
        QTest::newRow("default, second screen") << kSecond << std::optional<int>() << 1920 + 1280 - 370;
        QTest::newRow("30 from the left edge") << kWide << std::optional(30) << 31;
        QTest::newRow("past the left edge") << kWide << std::optional(-500) << 31;
        QTest::newRow("30 from the right edge") << kWide << std::optional(1620) << 1620;
        QTest::newRow("past the right edge") << kWide << std::optional(1621) << 1620;
        QTest::newRow("left of the second screen") << kSecond << std::optional(1900) << 1920 + 31;
        // On the 1920 screen the right limit is 1920 - 300 = 1620. Here the same sum gives -100,
        // which lies below the left limit of 31, and the left limit wins.
        QTest::newRow("narrower than the sidebar") << QRect(0, 0, 200, 200) << std::optional(50) << 31;
    }
    void leftEdge()
    {
        QFETCH(QRect, screen);
        QFETCH(std::optional<int>, wanted);
        QFETCH(int, left);
        QCOMPARE(AllowedLeft(screen, wanted.value_or(DefaultLeft(screen))), left);
    }

    void slides()
    {
        const QList<int> opening = slide(kClosedTop, true);
        // The way is 320 pixels, so 40 steps make 8 pixels each: -320 + 8 = -312 comes first.
        QCOMPARE(opening.size(), 40);
        QCOMPARE(opening.first(), -312);
        QCOMPARE(opening.last(), kOpenTop);
        // Closing goes up a pixel at a time from wherever the sidebar is, half-way included.
        QCOMPARE(slide(kOpenTop, false).size(), 320);
        const QList<int> fromHalfWay = slide(-150, false);
        QCOMPARE(fromHalfWay.size(), 170);
        QCOMPARE(fromHalfWay.last(), kClosedTop);
        QVERIFY(slide(kClosedTop, false).isEmpty());
    }

    // The panel and, under its left end, the tab.
    void shape()
    {
        const QRegion shape = Shape();
        // These corners make the panel 270 by 315 pixels and the tab 30 by 30, in rows 315 to 344.
        for (const QPoint inside : {QPoint(0, 0), QPoint(269, 314), QPoint(0, 344), QPoint(29, 344)})
            QVERIFY2(shape.contains(inside), qPrintable(QStringLiteral("%1,%2").arg(inside.x()).arg(inside.y())));
        for (const QPoint outside : {QPoint(30, 315), QPoint(269, 344), QPoint(270, 0), QPoint(0, 345)})
            QVERIFY2(!shape.contains(outside), qPrintable(QStringLiteral("%1,%2").arg(outside.x()).arg(outside.y())));
    }
};

QTEST_GUILESS_MAIN(TestSidebarGeometry)
#include "tst_sidebar_geometry.moc"
