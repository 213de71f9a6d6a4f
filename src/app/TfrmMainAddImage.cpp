// "Add Image Item": a region of the screen, chosen over a frozen picture of the whole desktop,
// kept as a picture item and put back on the clipboard.
#include "TfrmCaptureForm.h"
#include "TfrmMain.h"
#include "app/paste/CopyBackController.h"
#include "app/preview/PreviewController.h"
#include "capture/ImageCapture.h"
#include "capture/ItemAdmission.h"
#include "core/AppContext.h"
#include "platform/Dialogs.h"
#include "files/StorageError.h"
#include "core/Texts.h"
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

void TfrmMain::dxNavBar1AddImageClick()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Taken before the message box shows, so the box is not in it.
    const QImage picture = desktopPicture(desktop);
    m_context.ports.dialogs().showMessage(TranslateText(QStringLiteral(
        "Click \"OK\" to start. 1) Drag the mouse to define the borders or 2) Press the \"ESC\" key to cancel.")));
    QRect region;
    if (!TfrmCaptureForm::Execute(region, picture, desktop) || region.width() == 0 || region.height() == 0)
        return;
    try {
        if (!StoreImageItem(m_context, picture.copy(region), ItemOrigin{}))
            return;
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
        return;
    }
    // Focused and selected in the grid, as a captured picture is.
    m_preview->focusCurrentItem();
    m_copyBack->copyCurrentItem();
    m_preview->RefreshPreview();
}
