#pragma once

#include <QWidget>

class GalleryModel;
class PictureView;
class QListView;

// The gallery's slider (`isGallery`): the current picture above a strip of thumbnails of fixed
// height. Left and Right, or a click on the strip, move between the pictures.
class ImageSlider : public QWidget
{
    Q_OBJECT
public:
    ImageSlider(GalleryModel &pictures, QWidget *parent = nullptr);

    int currentIndex() const;
    void setCurrentIndex(int row);
    PictureView *pictureView() const { return m_picture; }
    QListView *strip() const { return m_strip; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPicture(int row);

    GalleryModel &m_pictures;
    PictureView *m_picture;
    QListView *m_strip;
};
