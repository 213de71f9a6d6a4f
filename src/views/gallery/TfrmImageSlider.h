#pragma once

#include <QWidget>

class GalleryModel;
class ImageSlider;

// The gallery window: borderless, over the part of the main window it is placed on, showing the
// picture files of the working folder.
class TfrmImageSlider : public QWidget
{
    Q_OBJECT
public:
    TfrmImageSlider(const QString &workingFolder, QWidget *parent);

    ImageSlider *isGallery;
    GalleryModel *icGallery;
};

// The gallery over the pictures lying directly in the working folder, read once, now; their
// thumbnails are read when they come into sight.
TfrmImageSlider *CreateImageSlider(const QString &workingFolder, QWidget *parent);
