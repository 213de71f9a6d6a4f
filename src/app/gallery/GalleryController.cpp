/*
 * Shows a picture gallery as a child of the window, laid exactly over one area of it. An event
 * filter on that area moves the gallery along when the area moves or is resized. The other view
 * commands and a cleared preview delete it, which resets the QPointer to null.
 */
#include "GalleryController.h"

#include "app/preview/PreviewController.h"
#include "core/DataFolders.h"
#include "views/NavigationBar.h"
#include "views/gallery/ImageSlider.h"
#include "views/gallery/TfrmImageSlider.h"

#include <QAction>
#include <QEvent>

GalleryController::GalleryController(const DataFolders &folders, NavigationBar &bar, PreviewController &preview,
                                     QWidget &window, QWidget &area, QObject *parent)
    : QObject(parent),
      m_folders(folders),
      m_window(window),
      m_area(area)
{
    setObjectName(QStringLiteral("galleryController"));
    connect(bar.dxNavBar1Images, &QAction::triggered, this, &GalleryController::dxNavBar1ImagesClick);
    for (QAction *view : {bar.dxNavBar1Default, bar.dxNavBar1Research, bar.dxNavBar1Logbook, bar.dxNavBar1Wizard})
        connect(view, &QAction::triggered, this, &GalleryController::freeGallery);
    connect(&preview, &PreviewController::previewCleared, this, &GalleryController::freeGallery);
    area.installEventFilter(this);
}

void GalleryController::dxNavBar1ImagesClick()
{
    // A repeated click builds a new gallery in place of the open one.
    freeGallery();
    m_gallery = CreateImageSlider(m_folders.working, &m_window);
    placeGallery();
    m_gallery->show();
    m_gallery->raise();
    m_gallery->isGallery->setFocus();
}

TfrmImageSlider *GalleryController::frmImageSlider() const
{
    return m_gallery;
}

void GalleryController::freeGallery()
{
    delete m_gallery;
}

void GalleryController::placeGallery()
{
    // The gallery's coordinates are the window's, not the area's: an area of 800 x 600 whose
    // corner lies at (200, 80) in the window gives (200, 80, 800 x 600).
    if (m_gallery)
        m_gallery->setGeometry(QRect(m_area.mapTo(&m_window, QPoint()), m_area.size()));
}

bool GalleryController::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on afterwards, so the area still handles its own move or resize.
    if (watched == &m_area && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeGallery();
    return QObject::eventFilter(watched, event);
}
