/*
 * Opens the gallery from the navigation bar and checks that it covers the grid, follows a resize,
 * and is destroyed by a second "Images", by another view's link or by a reset of the preview. The
 * fixture puts one picture into the working folder, and the tests hold the gallery widget through
 * guarded pointers, which turn null once it is deleted.
 */
#include "app/gallery/GalleryController.h"
#include "app/preview/PreviewController.h"
#include "support/ItemWidgets.h"
#include "views/gallery/GalleryModel.h"
#include "views/gallery/TfrmImageSlider.h"

#include <QAction>
#include <QImage>

namespace {

struct Fixture : ItemWidgets
{
    // The gallery controller takes the preview by reference, so the preview is declared first and
    // outlives it.
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    GalleryController gallery{context.folders, *bar, preview, window, *grid};

    Fixture()
    {
        QDir().mkpath(context.folders.working);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(context.folders.working + "/side.png");
        show();
    }
};

} // namespace

class TestGalleryController : public QObject
{
    Q_OBJECT
private slots:
    // "Images" puts the gallery over the grid; every other view and a reset of the preview free it.
    void shownUntilAnotherViewOrAPreviewReset_data()
    {
        QTest::addColumn<QString>("freedBy");
        for (const char *link : {"dxNavBar1Default", "dxNavBar1Research", "dxNavBar1Logbook", "dxNavBar1Wizard"})
            QTest::newRow(link) << link;
        QTest::newRow("ClearPreview") << "ClearPreview";
    }
    void shownUntilAnotherViewOrAPreviewReset()
    {
        QFETCH(QString, freedBy);
        Fixture f;
        f.bar->dxNavBar1Images->trigger();
        QPointer<TfrmImageSlider> first = f.gallery.frmImageSlider();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->parentWidget(), &f.window);
        QCOMPARE(first->geometry(), f.grid->geometry());
        // The one row is "side.png", the picture the fixture saved.
        QCOMPARE(first->icGallery->rowCount(), 1);
        f.window.resize(1000, 500);
        // The layout may move the grid only once events are handled, so the comparison is retried.
        QTRY_COMPARE(first->geometry(), f.grid->geometry());

        // A second "Images" shows the folder anew in place of the first.
        f.bar->dxNavBar1Images->trigger();
        // There is no waiting here, so the old widget must be gone by the time the trigger
        // returns; a deletion deferred to the event loop would fail.
        QVERIFY(!first);
        QPointer<TfrmImageSlider> second = f.gallery.frmImageSlider();
        QVERIFY(second);

        if (freedBy == u"ClearPreview")
            f.preview.ClearPreview();
        else
            f.bar->findChild<QAction *>(freedBy)->trigger();
        QVERIFY(!second);
        QVERIFY(!f.gallery.frmImageSlider());
    }
};

QTEST_MAIN(TestGalleryController)
#include "tst_gallery_controller.moc"
