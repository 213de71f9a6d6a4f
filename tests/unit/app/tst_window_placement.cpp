/*
 * Checks how a saved window position becomes a geometry on the screens at hand, that a stored
 * position reads back the same, and how the date and time patterns of the settings are shown. The
 * placement rows feed lines of the settings section to PlacementFromSettings together with the
 * available screen areas and the window frame's margins. Their expected rectangles fix the order
 * of events: the size is settled first, then the window is moved until it lies whole on a screen.
 */
#include "app/WindowPlacement.h"
#include "core/SettingsDocument.h"
#include "views/model/DisplayFormat.h"

#include <QTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void placement_data()
    {
        const QList<QRect> wide{QRect(0, 0, 1920, 1080)};
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("maximized");
        // Centred: (1920 - 1000) / 2 = 460 and (1080 - 720) / 2 = 180.
        QTest::newRow("nothing saved: centred 1000 x 720")
            << QStringList{} << wide << QMargins() << QRect(460, 180, 1000, 720) << false;
        QTest::newRow("saved place") << QStringList{"Left=10", "Top=20", "Width=800", "Height=600"} << wide
                                     << QMargins() << QRect(10, 20, 800, 600) << false;
        // A width that does not fit discards the whole saved size, so the height of 600 is lost as
        // well; the position stays.
        QTest::newRow("larger than the screen") << QStringList{"Left=5", "Top=5", "Width=3000", "Height=600"} << wide
                                                << QMargins() << QRect(5, 5, 1000, 720) << false;
        QTest::newRow("negative left and top")
            << QStringList{"Left=-40", "Top=-8"} << wide << QMargins() << QRect(0, 0, 1000, 720) << false;
        QTest::newRow("small screen: the default size fits it")
            << QStringList{} << QList<QRect>{QRect(0, 0, 800, 600)} << QMargins() << QRect(0, 0, 800, 600) << false;
        QTest::newRow("maximized") << QStringList{"Maximized=1"} << wide << QMargins() << QRect(460, 180, 1000, 720)
                                   << true;
        // The height is cut from 720 to 700, which leaves only 0 for the top, and the left edge
        // moves back to 1024 - 1000 = 24.
        QTest::newRow("saved on a larger screen, shown whole on a smaller one")
            << QStringList{"Left=800", "Top=300", "Width=1000", "Height=720"} << QList<QRect>{QRect(0, 0, 1024, 700)}
            << QMargins() << QRect(24, 0, 1000, 700) << false;
        // The position is that of the frame's corner while the size is the inside alone: 20 + 2 +
        // 1000 + 2 = 1024 across and 0 + 24 + 674 + 2 = 700 down.
        QTest::newRow("the frame fits too")
            << QStringList{"Left=800", "Top=300", "Width=1000", "Height=720"} << QList<QRect>{QRect(0, 0, 1024, 700)}
            << QMargins(2, 24, 2, 2) << QRect(20, 0, 1000, 674) << false;
        // Moved back by just enough: 1920 - 800 = 1120 and 1080 - 600 = 480.
        QTest::newRow("partly off the bottom right corner")
            << QStringList{"Left=1500", "Top=900", "Width=800", "Height=600"} << wide << QMargins()
            << QRect(1120, 480, 800, 600) << false;
        QTest::newRow("on the second screen it stays there")
            << QStringList{"Left=2000", "Top=100", "Width=900", "Height=600"}
            << QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)} << QMargins()
            << QRect(2000, 100, 900, 600) << false;
        // Only the left edge has to change, to 1920 - 900 = 1020; the top of 100 is still on the
        // first screen.
        QTest::newRow("on a screen that is gone: onto the first")
            << QStringList{"Left=2500", "Top=100", "Width=900", "Height=600"} << wide << QMargins()
            << QRect(1020, 100, 900, 600) << false;
        QTest::newRow("below a panel: the available area only")
            << QStringList{"Left=0", "Top=0", "Width=900", "Height=600"} << QList<QRect>{QRect(0, 30, 1920, 1050)}
            << QMargins() << QRect(0, 30, 900, 600) << false;
    }
    void placement()
    {
        QFETCH(QStringList, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QMargins, frame);
        QFETCH(QRect, expected);
        QFETCH(bool, maximized);
        SettingsDocument settings;
        // The section line has to come first, since the saved lines count only as keys of that
        // section.
        settings.setLines(QStringList{QStringLiteral("[Application Position]")} + saved);
        const WindowPlacement placement = PlacementFromSettings(settings, screens, frame);
        QCOMPARE(placement.geometry, expected);
        QCOMPARE(placement.maximized, maximized);
    }

    void storedPlacementReadsBack()
    {
        SettingsDocument settings;
        // This rectangle fits the screen used for reading, so no adjustment can hide a value that
        // was stored wrongly.
        StorePlacement(settings, {true, QRect(3, 4, 900, 700)});
        const WindowPlacement back = PlacementFromSettings(settings, {QRect(0, 0, 1920, 1080)});
        QCOMPARE(back.geometry, QRect(3, 4, 900, 700));
        QVERIFY(back.maximized);
    }

    // In these patterns mm is the month and nn the minutes, whereas Qt writes MM and mm, so the
    // letters have to be translated.
    void lastUsedDisplayFormat_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default") << "dd/mm/yyyy"
                                 << "hh:nn"
                                 << "05/03/2026 14:07";
        QTest::newRow("month first") << "mm/dd/yyyy"
                                     << "hh:nn"
                                     << "03/05/2026 14:07";
        QTest::newRow("ISO, 12-hour") << "yyyy-mm-dd"
                                      << "h:nn ampm"
                                      << "2026-03-05 2:07 PM";
        QTest::newRow("single letters") << "d/m/yyyy"
                                        << "h:nn"
                                        << "5/3/2026 14:07";
    }
    void lastUsedDisplayFormat()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, shown);
        // Day 5 and month 3 differ, so swapping them shows, and an hour after noon tells 14 from 2
        // PM.
        const QDateTime when(QDate(2026, 3, 5), QTime(14, 7));
        // The C locale keeps the AM and PM texts the same on every machine.
        QCOMPARE(QLocale::c().toString(when, LastUsedDisplayFormat(date, time)), shown);
    }
};

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
