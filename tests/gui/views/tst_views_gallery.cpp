/*
 * Checks which files of a folder the gallery takes and how its window moves between them. Each
 * test builds a temporary folder of pictures and odd names; GalleryFiles() picks the paths, and
 * CreateImageSlider() builds a widget with a model of thumbnails, a large picture view and a
 * strip. Thumbnails become ready some time after the window opens, so the browsing test waits for
 * all of them before it checks their states and sends keys and clicks.
 */
#include "support/TempFolder.h"
#include "views/gallery/GalleryFiles.h"
#include "views/gallery/GalleryModel.h"
#include "views/gallery/ImageSlider.h"
#include "views/gallery/TfrmImageSlider.h"
#include "views/preview/PictureView.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QTest>

namespace {

// Encodes a plain picture in memory, so the tests need no picture files of their own.
QByteArray picture(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Sorted, so that comparisons do not depend on the order in which the folder was read.
QStringList names(const QStringList &files)
{
    QStringList result;
    for (const QString &file : files)
        result << QFileInfo(file).fileName();
    result.sort();
    return result;
}

// A working folder with pictures of every kind of name, one of them damaged.
struct Pictures
{
    TempFolder folder;
    Pictures()
    {
        folder.write("small.png", picture({40, 30}, "PNG"));
        // Far larger than the window of 900 by 700, so it can be shown whole only when scaled
        // down.
        folder.write("large.jpg", picture({3000, 2000}, "JPG"));
        folder.write("item.bmp", picture({20, 20}, "BMP"));
        // The first 60 bytes keep the PNG signature and header but not the whole picture data: the
        // file has a valid name and start, yet cannot be read in full.
        folder.write("damaged.png", picture({40, 30}, "PNG").left(60));
        folder.write("UPPER.PNG", picture({40, 30}, "PNG"));
        folder.write("Mixed.Jpg", picture({40, 30}, "JPG"));
        folder.write("notes.txt", "not a picture");
        // A name that equals an extension but has no dot; it must not count as a picture.
        folder.write("png", picture({40, 30}, "PNG"));
        folder.folder("inner");
        folder.write("inner/deeper.png", picture({40, 30}, "PNG"));
    }
};

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT
private slots:
    // Only lower-case picture extensions, only directly in the folder.
    void filesOfTheGallery()
    {
        Pictures p;
        QCOMPARE(names(GalleryFiles(p.folder.path())),
                 (QStringList{"damaged.png", "item.bmp", "large.jpg", "small.png"}));
        TempFolder empty;
        QCOMPARE(GalleryFiles(empty.path()), QStringList{});
    }

    // Thumbnails come as they are seen; a damaged picture shows the broken picture and keeps the
    // others; keys and clicks move between the pictures, each shown whole at most at its size.
    void browsing()
    {
        Pictures p;
        QWidget window;
        window.resize(900, 700);
        TfrmImageSlider *gallery = CreateImageSlider(p.folder.path(), &window);
        // The window has no layout, so the gallery must be given its size by hand.
        gallery->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        GalleryModel &model = *gallery->icGallery;
        ImageSlider &slider = *gallery->isGallery;
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(slider.currentIndex(), 0);
        // Read and Broken are the two final states; a thumbnail in any other state is still
        // awaited.
        const auto allRead = [&] {
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.thumbnail(row) != GalleryModel::Thumbnail::Read
                    && model.thumbnail(row) != GalleryModel::Thumbnail::Broken)
                    return false;
            return true;
        };
        QTRY_VERIFY(allRead());
        for (int row = 0; row < 4; ++row) {
            const bool damaged = QFileInfo(model.file(row)).fileName() == u"damaged.png";
            QCOMPARE(model.thumbnail(row) == GalleryModel::Thumbnail::Broken, damaged);
        }

        slider.setFocus();
        QStringList shown;
        // Four rounds look at four pictures. The fourth Right is pressed on the last one and must
        // stay at index 3 rather than go round to 0.
        for (int step = 0; step < 4; ++step) {
            const QString name = QFileInfo(model.file(slider.currentIndex())).fileName();
            const QRect rect = slider.pictureView()->pictureRect();
            const QRect area = slider.pictureView()->rect();
            QVERIFY2(area.contains(rect), qPrintable(name));
            // A picture smaller than the view keeps its own size and is not enlarged.
            if (name == u"small.png")
                QCOMPARE(rect.size(), QSize(40, 30));
            // The sides must stay at 3 to 2, rounded down: a width of 600 asks for a height of
            // 400.
            if (name == u"large.jpg")
                QCOMPARE(rect.width() * 2000 / 3000, rect.height());
            if (name == u"damaged.png")
                QCOMPARE(slider.pictureView()->image(), model.brokenPicture().toImage());
            shown << name;
            QTest::keyClick(&slider, Qt::Key_Right);
        }
        QCOMPARE(slider.currentIndex(), 3);
        shown.sort();
        QCOMPARE(shown, names(GalleryFiles(p.folder.path())));
        QTest::keyClick(&slider, Qt::Key_Left);
        QCOMPARE(slider.currentIndex(), 2);

        QListView *strip = slider.strip();
        const QRect first = strip->visualRect(model.index(0));
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(slider.currentIndex(), 0);
        // Equal limits mean that the strip has a fixed height.
        QCOMPARE(strip->height(), strip->minimumHeight());
        QCOMPARE(strip->height(), strip->maximumHeight());
    }
};

QTEST_MAIN(TestGallery)
#include "tst_views_gallery.moc"
