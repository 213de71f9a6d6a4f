#pragma once

#include <QWidget>

class AppContext;
class PreviewPane;
struct ItemRecord;

// An item previewed in a window of its own that stays open while the user works on. It shows a
// snapshot, not updated when the item changes or goes, in a preview pane of its own (its own
// browser, office viewer and player); closed, it frees itself and everything it used.
class TfrmPreview : public QWidget
{
    Q_OBJECT
public:
    // The mark of a window opened from the sidebar, which a later press on the same entry reuses.
    static constexpr int kSidebarTag = 99;

    // Opened from the sidebar: the item as the history holds it; an empty window when there is
    // none. Throws StorageError when the item cannot be read.
    static TfrmPreview *CreatePreview(AppContext &context, const QString &caption, const ItemRecord *entry);
    // "Detach Preview": a copy of what the pane shows; item: the item it shows.
    static TfrmPreview *CreatePreview(AppContext &context, const QString &caption, const PreviewPane &shown,
                                      const ItemRecord &item);

    PreviewPane *pane() const { return m_pane; }
    // kSidebarTag for a window opened from the sidebar, else 0.
    int Tag = 0;
    // The item shown; 0 for none.
    qint32 itemId() const { return m_itemId; }

private:
    TfrmPreview(AppContext &context, const QString &caption, qint32 itemId);

    PreviewPane *m_pane;
    const qint32 m_itemId;
};
