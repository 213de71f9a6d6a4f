/*
 * Shows the current picture of a gallery model above a one-row strip to choose it from. The
 * strip's current index is the sole record of which picture is current: keys, clicks and callers
 * change that index, its change signal runs showPicture, and that reads the file and hands the
 * image to the picture view.
 */
#include "ImageSlider.h"

#include "GalleryModel.h"

#include "core/Texts.h"
#include "views/preview/PictureView.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr QSize kThumbnailCell(108, 84);

} // namespace

ImageSlider::ImageSlider(GalleryModel &pictures, QWidget *parent)
    : QWidget(parent),
      m_pictures(pictures),
      m_picture(new PictureView(this)),
      m_strip(new QListView(this))
{
    setObjectName(QStringLiteral("isGallery"));
    setAccessibleName(TranslateText(QStringLiteral("Images")));
    setFocusPolicy(Qt::StrongFocus);
    m_picture->setObjectName(QStringLiteral("isGalleryPicture"));
    m_picture->setAccessibleName(TranslateText(QStringLiteral("Picture")));
    m_strip->setObjectName(QStringLiteral("isGalleryStrip"));
    m_strip->setAccessibleName(TranslateText(QStringLiteral("Previews")));
    m_strip->setViewMode(QListView::IconMode);
    m_strip->setFlow(QListView::LeftToRight);
    m_strip->setWrapping(false);
    m_strip->setMovement(QListView::Static);
    m_strip->setUniformItemSizes(true);
    m_strip->setGridSize(kThumbnailCell);
    m_strip->setIconSize(kThumbnailCell - QSize(12, 12));
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the horizontal scroll bar is reserved from the start, so that the bar takes nothing
    // from the thumbnails when it appears.
    m_strip->setFixedHeight(kThumbnailCell.height() + m_strip->horizontalScrollBar()->sizeHint().height() + 6);
    m_strip->setModel(&pictures);
    // Keys move between the pictures wherever the focus is in the slider.
    m_strip->setFocusProxy(this);
    m_strip->setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_picture, 1);
    column->addWidget(m_strip);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would miss it.
    connect(m_strip->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { showPicture(current.row()); });
}

int ImageSlider::currentIndex() const
{
    // An invalid index has row -1, so -1 means that no picture is current.
    return m_strip->currentIndex().row();
}

void ImageSlider::setCurrentIndex(int row)
{
    // Lets callers ask for row 0 of an empty gallery, and stops Right at the last picture.
    if (row < 0 || row >= m_pictures.rowCount())
        return;
    const QModelIndex index = m_pictures.index(row);
    m_strip->setCurrentIndex(index);
    m_strip->scrollTo(index);
}

void ImageSlider::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Without a current picture both keys lead to row 0: Left clamps -2, Right steps on from -1.
    case Qt::Key_Left: setCurrentIndex(std::max(0, currentIndex() - 1)); break;
    case Qt::Key_Right: setCurrentIndex(currentIndex() + 1); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

void ImageSlider::showPicture(int row)
{
    QImageReader reader(m_pictures.file(row));
    // Has to be set before read(), which then applies the orientation stored in the file.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    m_picture->setImage(picture.isNull() ? m_pictures.brokenPicture().toImage() : picture);
}
