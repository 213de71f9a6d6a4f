#include "AddImageController.h"

#include "app/TfrmCaptureForm.h"
#include "app/paste/CopyBackController.h"
#include "app/preview/PreviewController.h"
#include "core/Texts.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "views/NavigationBar.h"

#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

// Every screen of the display in one picture, laid out as the desktop places them.
QImage desktopPicture(const QRect &desktop)
{
    QImage picture(desktop.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (QScreen *screen : QGuiApplication::screens())
        painter.drawPixmap(screen->geometry().topLeft() - desktop.topLeft(), screen->grabWindow(0));
    return picture;
}

} // namespace

AddImageController::AddImageController(Dialogs &dialogs, NavigationBar &bar, PreviewController &preview,
                                       CopyBackController &copyBack, StoreImage storeImage, QObject *parent)
    : QObject(parent),
      m_dialogs(dialogs),
      m_preview(preview),
      m_copyBack(copyBack),
      m_storeImage(std::move(storeImage))
{
    setObjectName(QStringLiteral("addImageController"));
    connect(bar.dxNavBar1AddImage, &QAction::triggered, this, &AddImageController::dxNavBar1AddImageClick);
}

void AddImageController::dxNavBar1AddImageClick()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Taken before the message box shows, so the box is not in it.
    const QImage picture = desktopPicture(desktop);
    m_dialogs.showMessage(TranslateText(QStringLiteral(
        "Click \"OK\" to start. 1) Drag the mouse to define the borders or 2) Press the \"ESC\" key to cancel.")));
    QRect region;
    if (!TfrmCaptureForm::Execute(region, picture, desktop) || region.width() == 0 || region.height() == 0)
        return;
    try {
        if (!m_storeImage(picture.copy(region)))
            return;
    } catch (const StorageError &error) {
        m_dialogs.showError(error.message());
        return;
    }
    // Focused and selected in the grid, as a captured picture is.
    m_preview.focusCurrentItem();
    m_copyBack.copyCurrentItem();
    m_preview.RefreshPreview();
}
