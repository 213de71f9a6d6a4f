/*
 * Builds a preview window around a pane that fills it, centred on the screen under the pointer.
 * Both CreatePreview functions hold the new window in a unique_ptr while the pane is filled, so
 * that an exception deletes it; after release() it has no parent and is deleted when closed.
 */
#include "TfrmPreview.h"

#include "PreviewPane.h"

#include "core/Texts.h"
#include "core/items/ItemRecord.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr QSize kClientSize(561, 463);

} // namespace

TfrmPreview::TfrmPreview(AppContext &context, const QString &caption, qint32 itemId)
    : QWidget(nullptr, Qt::Tool),
      m_pane(new PreviewPane(context, this, PreviewPane::Role::Detached)),
      m_itemId(itemId)
{
    setObjectName(QStringLiteral("frmPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setAccessibleName(caption);
    m_pane->setAccessibleName(TranslateText(QStringLiteral("Preview")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    resize(kClientSize);
    // Centred on the screen the user works on.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // The pointer may lie on no screen; with no primary screen either, the window is not moved.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // The rectangle has the client size: title bar and borders are not counted in.
        QRect frame(QPoint(), kClientSize);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// A window whose display cannot be had is not left open.
TfrmPreview *TfrmPreview::CreatePreview(AppContext &context, const QString &caption, const ItemRecord *entry)
{
    std::unique_ptr<TfrmPreview> window(new TfrmPreview(context, caption, entry ? entry->id : 0));
    window->Tag = kSidebarTag;
    if (entry)
        window->m_pane->showItem(*entry);
    return window.release();
}

TfrmPreview *TfrmPreview::CreatePreview(AppContext &context, const QString &caption, const PreviewPane &shown,
                                        const ItemRecord &item)
{
    // Tag keeps its 0 here, so this window is not marked as one of the sidebar's.
    std::unique_ptr<TfrmPreview> window(new TfrmPreview(context, caption, item.id));
    window->m_pane->showCopyOf(shown, item);
    return window.release();
}
