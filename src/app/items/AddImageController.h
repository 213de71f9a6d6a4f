#pragma once

#include <QObject>

#include <functional>

class CopyBackController;
class Dialogs;
class NavigationBar;
class PreviewController;
class QImage;

// "Add Image Item": a region of the screen, chosen over a frozen picture of the whole desktop,
// kept as a picture item, focused and put back on the clipboard.
class AddImageController : public QObject
{
    Q_OBJECT
public:
    // Keeps the picture as an item made current; false when it was refused. Throws StorageError.
    using StoreImage = std::function<bool(const QImage &picture)>;

    AddImageController(Dialogs &dialogs, NavigationBar &bar, PreviewController &preview, CopyBackController &copyBack,
                       StoreImage storeImage, QObject *parent = nullptr);

    void dxNavBar1AddImageClick();

private:
    Dialogs &m_dialogs;
    PreviewController &m_preview;
    CopyBackController &m_copyBack;
    StoreImage m_storeImage;
};
