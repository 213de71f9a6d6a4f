#pragma once

#include <QObject>
#include <QPointer>

class NavigationBar;
class PreviewController;
class TfrmImageSlider;
class QWidget;
struct DataFolders;

// "Images": the gallery of the working folder's pictures over the grid and the preview. Every
// other view command and every reset of the preview frees it.
class GalleryController : public QObject
{
    Q_OBJECT
public:
    // area: the part of window the gallery covers, following its place and size.
    GalleryController(const DataFolders &folders, NavigationBar &bar, PreviewController &preview, QWidget &window,
                      QWidget &area, QObject *parent = nullptr);

    void dxNavBar1ImagesClick();
    void freeGallery();
    TfrmImageSlider *frmImageSlider() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeGallery();

    const DataFolders &m_folders;
    QWidget &m_window;
    QWidget &m_area;
    QPointer<TfrmImageSlider> m_gallery;
};
