/*
 * Drives picture capture from end to end through the Capture fixture: a picture is put on the
 * clipboard, and the tests then look at the item rows, the side files in the working folder, the
 * icon list and the alerts. Settings have to be in place before the copy, as the copy itself
 * triggers the storing. Plain and zipped storage differ in one point: an equal picture is found
 * again among plain files, while zipped storage gives it a new item each time.
 */
#include "capture/FileCapture.h"
#include "capture/ImageCapture.h"
#include "files/FileSystem.h"
#include "files/ZipArchive.h"
#include "support/CaptureFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One flat colour, so equal arguments give equal pixels and a second call stands for the same
// picture copied again.
QImage picture(QColor colour, int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QStringList sideFiles(const Capture &c)
{
    return QDir(c.working()).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestImageCapture : public QObject
{
    Q_OBJECT
private slots:
    void sameScreenshotTwice_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("plain: found again") << false << QStringList{"image1.png"} << QStringList{"image1.png"};
        QTest::newRow("zipped: never compared") << true << QStringList{"image1.png", "image2.png"}
                                                << QStringList{"image1.png-File.zip", "image2.png-File.zip"};
    }
    void sameScreenshotTwice()
    {
        QFETCH(bool, zipped);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, files);
        Capture c;
        c.seed();
        c.set("ZipFolder", zipped ? "1" : "0");
        // Icons are numbered from 0, so the count before the copy is the code that the first new
        // thumbnail gets.
        const int iconsBefore = c.context.icons.count();
        QSignalSpy lastCopied(&c.context.history, &History::lastCopiedChanged);
        c.copyPicture(picture(Qt::red));
        c.copyPicture(picture(Qt::red));

        QStringList kept;
        // Row 0 comes from seed(), so the copied pictures start at row 1.
        for (const ItemRecord &r : c.items().mid(1))
            kept << r.caption;
        QCOMPARE(kept, captions);
        QCOMPARE(sideFiles(c), files);
        // Both copies signal, also the one that only raises the use count of a row already there.
        QCOMPARE(lastCopied.size(), 2);
        const ItemRecord first = c.items().at(1);
        QCOMPARE(first.theContent, QStringLiteral("image1.png"));
        QCOMPARE(first.copiedFrom, QStringLiteral("Some Window"));
        // Two copies of one picture: plain gives one row used twice, zipped gives two rows used
        // once each.
        QCOMPARE(first.timesUsed, zipped ? 1 : 2);
        // Each new picture appends its thumbnail, which is its code, and the cache is written.
        QCOMPARE(first.contentType, iconsBefore);
        QCOMPARE(c.context.icons.count(), iconsBefore + captions.size());
        ContentTypeIcons cached;
        cached.load(c.context.folders.iconsFile());
        QCOMPARE(cached.count(), c.context.icons.count());
        if (zipped) {
            // Measured on the plain copy, which the archive's entry equals.
            const QString entry = c.context.folders.temp + QStringLiteral("entry.png");
            ExtractZipEntry(c.working(files[0]), QStringLiteral("image1.png"), entry);
            QCOMPARE(first.itemSize, double(FileSizeKB(entry)));
            // QImage compares unequal when the formats differ, and a PNG may load in another
            // format than ARGB32, so the expected picture is converted first.
            QVERIFY(QImage(entry) == picture(Qt::red).convertToFormat(QImage(entry).format()));
        } else {
            QCOMPARE(first.itemSize, double(FileSizeKB(c.working(files[0]))));
        }
    }

    void freedNumberIsTakenAgain_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::newRow("plain") << false;
        QTest::newRow("zipped") << true;
    }
    void freedNumberIsTakenAgain()
    {
        QFETCH(bool, zipped);
        Capture c;
        c.seed();
        c.set("ZipFolder", zipped ? "1" : "0");
        const QString suffix = zipped ? QStringLiteral("-File.zip") : QString();
        for (QColor colour : {Qt::red, Qt::green, Qt::blue})
            c.copyPicture(picture(colour));
        // Only the file is removed, not the item's row. Files 1 and 3 remain, so yellow fills the
        // gap at 2; then 1 to 3 are taken and black gets 4.
        QVERIFY(QFile::remove(c.working(QStringLiteral("image2.png") + suffix)));
        c.copyPicture(picture(Qt::yellow));
        QCOMPARE(c.items().last().caption, QStringLiteral("image2.png"));
        c.copyPicture(picture(Qt::black));
        QCOMPARE(c.items().last().caption, QStringLiteral("image4.png"));
    }

    // Both ways of storing share one numbering. An archive named image1.png-File.zip would not
    // clash with the plain image1.png, yet green still has to take 2, and the red file has to stay
    // as it was.
    void plainSideFileHoldsItsNumberWhenZipping()
    {
        Capture c;
        c.seed();
        c.copyPicture(picture(Qt::red));
        c.set("ZipFolder", "1");
        c.copyPicture(picture(Qt::green));
        QCOMPARE(c.items().last().caption, QStringLiteral("image2.png"));
        QCOMPARE(QImage(c.working(QStringLiteral("image1.png"))).pixelColor(0, 0), QColor(Qt::red));
    }

    // The picture is stored as a file item first and then copied as pixels. The copy has to lead
    // to that row, so there are two rows, the seeded one and shot.png, and no image1.png.
    void pngFileKeptAsFileItemIsFound()
    {
        Capture c;
        c.seed();
        const QImage shot = picture(Qt::magenta);
        const QString file = c.tmp.path(QStringLiteral("shot.png"));
        QVERIFY(shot.save(file, "PNG"));
        QVERIFY(StoreFileItem(c.context, file));
        c.copyPicture(shot);
        QCOMPARE(c.items().size(), 2);
        QCOMPARE(c.items().last().caption, QStringLiteral("shot.png"));
        QCOMPARE(c.items().last().timesUsed, 1); // only the picture's copy marked it
    }

    void nothingKept_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fromWithin");
        QTest::newRow("pictures off") << "CopyGraphics"
                                      << "0" << false;
        QTest::newRow("refused application") << "AppsNotToStore"
                                             << "browser" << false;
        QTest::newRow("written by the program itself") << "PlaySound"
                                                       << "1" << true;
    }
    void nothingKept()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, fromWithin);
        Capture c;
        c.seed();
        c.set(key.toLatin1().constData(), value);
        c.set("SoundFile", QStringLiteral("kept.wav"));
        QSignalSpy cleared(&c.capture, &ClipboardCapture::lastCopiedCleared);
        if (fromWithin)
            c.writeFromWithin([](ClipboardPort &clipboard) { clipboard.setPicture(picture(Qt::red)); });
        else
            c.copyPicture(picture(Qt::red));
        QCOMPARE(c.items().size(), 1);
        QCOMPARE(sideFiles(c), QStringList{});
        // A picture from within counts as kept: the row that copy-back wrote is marked.
        QCOMPARE(cleared.size(), fromWithin ? 0 : 1);
        QCOMPARE(c.sound.played.size(), fromWithin ? 1 : 0);
    }

    void unreadablePictureEndsInTheFailureAlert()
    {
        Capture c;
        c.seed();
        c.copyPicture(QImage()); // what the clipboard gives for a picture too large to hold
        // The alert comes later, through the event loop, so it is polled for up to five seconds;
        // rows and files are checked once it has appeared.
        QTRY_COMPARE_WITH_TIMEOUT(c.alerts.shown, QStringList{QStringLiteral("Stow.it failed to keep the last item")},
                                  5000);
        QCOMPARE(c.items().size(), 1);
        QCOMPARE(sideFiles(c), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestImageCapture)
#include "tst_capture_images.moc"
