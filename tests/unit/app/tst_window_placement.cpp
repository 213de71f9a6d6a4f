#include "app/WindowPlacement.h"
#include "storage/SettingsDocument.h"
#include "views/model/DisplayFormat.h"

#include <QTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void placement_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("nothing saved: centred 1000 x 720") << QStringList{} << QSize(1920, 1080) << QRect(460, 180, 1000, 720) << false;
        QTest::newRow("saved place") << QStringList{"Left=10", "Top=20", "Width=800", "Height=600"} << QSize(1920, 1080)
                                     << QRect(10, 20, 800, 600) << false;
        QTest::newRow("larger than the screen") << QStringList{"Left=5", "Top=5", "Width=3000", "Height=600"} << QSize(1920, 1080)
                                                << QRect(5, 5, 1000, 720) << false;
        QTest::newRow("negative left and top") << QStringList{"Left=-40", "Top=-8"} << QSize(1920, 1080) << QRect(0, 0, 1000, 720) << false;
        QTest::newRow("small screen centres to negative") << QStringList{} << QSize(800, 600) << QRect(0, 0, 1000, 720) << false;
        QTest::newRow("maximized") << QStringList{"Maximized=1"} << QSize(1920, 1080) << QRect(460, 180, 1000, 720) << true;
    }
    void placement()
    {
        QFETCH(QStringList, saved);
        QFETCH(QSize, screen);
        QFETCH(QRect, expected);
        QFETCH(bool, maximized);
        SettingsDocument settings;
        settings.setLines(QStringList{QStringLiteral("[Application Position]")} + saved);
        const WindowPlacement placement = PlacementFromSettings(settings, screen);
        QCOMPARE(placement.geometry, expected);
        QCOMPARE(placement.maximized, maximized);
    }

    void storedPlacementReadsBack()
    {
        SettingsDocument settings;
        StorePlacement(settings, {true, QRect(3, 4, 900, 700)});
        const WindowPlacement back = PlacementFromSettings(settings, QSize(1920, 1080));
        QCOMPARE(back.geometry, QRect(3, 4, 900, 700));
        QVERIFY(back.maximized);
    }

    void lastUsedDisplayFormat_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default") << "dd/mm/yyyy" << "hh:nn" << "05/03/2026 14:07";
        QTest::newRow("month first") << "mm/dd/yyyy" << "hh:nn" << "03/05/2026 14:07";
        QTest::newRow("ISO, 12-hour") << "yyyy-mm-dd" << "h:nn ampm" << "2026-03-05 2:07 PM";
        QTest::newRow("single letters") << "d/m/yyyy" << "h:nn" << "5/3/2026 14:07";
    }
    void lastUsedDisplayFormat()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, shown);
        const QDateTime when(QDate(2026, 3, 5), QTime(14, 7));
        QCOMPARE(QLocale::c().toString(when, LastUsedDisplayFormat(date, time)), shown);
    }
};

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
