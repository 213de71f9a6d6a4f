/*
 * Opens preview windows and keeps track of them through guarded pointers, which turn null when a
 * window is destroyed. Detaching makes a new window from the row the pane shows, while a sidebar
 * entry first looks for its own open window. Both paths end in open, which stores the window and
 * shows it.
 */
#include "DetachedPreviewController.h"

#include "PreviewController.h"

#include "app/tray/TrayController.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "files/StorageError.h"
#include "platform/Dialogs.h"
#include "views/NavigationBar.h"
#include "views/model/BidiControls.h"
#include "views/preview/PreviewPane.h"
#include "views/preview/TfrmPreview.h"

#include <QAction>

DetachedPreviewController::DetachedPreviewController(AppContext &context, NavigationBar &bar, PreviewPane &pane,
                                                     PreviewController &preview, QObject *parent)
    : QObject(parent),
      m_context(context),
      m_pane(pane),
      m_preview(preview)
{
    setObjectName(QStringLiteral("detachedPreviewController"));
    connect(bar.dxNavBar1Detach, &QAction::triggered, this, &DetachedPreviewController::dxNavBar1DetachClick);
}

// The windows have no parent, so that they stay when the main window is hidden; their panes
// use the program's context, which outlives this controller.
DetachedPreviewController::~DetachedPreviewController()
{
    // Deleting through a pointer that has already turned null does nothing, so windows closed
    // earlier need no check.
    for (const QPointer<TfrmPreview> &window : std::as_const(m_windows))
        delete window.data();
}

QList<TfrmPreview *> DetachedPreviewController::windows() const
{
    QList<TfrmPreview *> open;
    for (const QPointer<TfrmPreview> &window : m_windows)
        if (window)
            open.append(window);
    return open;
}

void DetachedPreviewController::dxNavBar1DetachClick()
{
    const int row = m_preview.shownRow();
    // The shown row can be negative or lie past the end if the history shrank: row 5 of 5 rows is
    // refused, as the last one is 4.
    if (row < 0 || row >= m_context.history.items().rowCount())
        return;
    const ItemRecord item = m_context.history.items().row(row);
    try {
        open(TfrmPreview::CreatePreview(m_context, WithBidiControlsShown(item.caption), m_pane, item));
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
}

void DetachedPreviewController::showSidebarEntry(qint32 id, const QString &caption)
{
    const int row = m_context.history.items().rowOfId(id);
    // An ID the history doesn't hold gives a null item; the entry's caption then serves for the
    // e-mail check, and the window is made without a record.
    const ItemRecord *item = row < 0 ? nullptr : &m_context.history.items().row(row);
    if (IsEmailAddress(item ? item->caption : caption))
        return;
    for (TfrmPreview *window : windows()) {
        // The tag tells sidebar windows from detached ones: a detached preview of the same item
        // doesn't count as already open.
        if (window->Tag == TfrmPreview::kSidebarTag && window->itemId() == id) {
            BringToFront(*window);
            return;
        }
    }
    try {
        open(TfrmPreview::CreatePreview(m_context, caption, item));
    } catch (const StorageError &error) {
        m_context.ports.dialogs().showError(error.message());
    }
}

void DetachedPreviewController::open(TfrmPreview *window)
{
    // Entries of destroyed windows are dropped here, so the list doesn't grow with closed ones.
    // Appending keeps it oldest first, as windows() promises.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->show();
}
