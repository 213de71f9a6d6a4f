// Files and folders dropped on the main window, and the window coming forward.
#include "TfrmMain.h"

#include "app/preview/PreviewController.h"
#include "app/tray/TrayController.h"
#include "capture/FileCapture.h"
#include "core/AppContext.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "platform/LocalFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!LocalFilesOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QStringList paths = LocalFilesOf(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Copied once the drop has ended, so that the dragging program does not wait for the copies.
    QMetaObject::invokeMethod(
        this, [this, paths] { storeDroppedFiles(paths); }, Qt::QueuedConnection);
}

void TfrmMain::storeDroppedFiles(const QStringList &paths)
{
    try {
        if (StoreFileItems(m_context, paths))
            m_context.history.markUsed(false);
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
    m_preview->focusCurrentItem();
}

void TfrmMain::bringToFront()
{
    BringToFront(*this);
}
