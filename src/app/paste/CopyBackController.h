#pragma once

#include <QObject>

#include <functional>

class Dialogs;
class History;
class ItemGrid;
class LastCopiedBox;
class NavigationBar;
class PreviewContent;
class PreviewController;
class PreviewPane;
struct ItemRecord;

// "Copy To Clipboard" from the main window: the focused item (the link, the copy key, the item
// menu) or an item its caller made current (the "Last copied:" box, Add Image Item, the quick
// menu), copied back as the preview pane shows it and then counted as used.
class CopyBackController : public QObject
{
    Q_OBJECT
public:
    // Puts the item on the clipboard, reading what the pane shows; false when nothing was
    // copied. directPaste: the copy is pasted at once. Throws StorageError.
    using CopyItem = std::function<bool(const ItemRecord &item, PreviewContent &shown, bool directPaste)>;

    CopyBackController(History &history, Dialogs &dialogs, ItemGrid &grid, NavigationBar &bar, PreviewPane &pane,
                       LastCopiedBox &lastCopied, PreviewController &preview, CopyItem copy, QObject *parent = nullptr);

    // The record the grid focuses; nothing when it focuses none.
    void dxNavBar1CopyClipboardClick();
    // The history's current item.
    void copyCurrentItem(bool directPaste = false);

private:
    void copyLastCopiedBack(qint32 id);

    History &m_history;
    Dialogs &m_dialogs;
    ItemGrid &m_grid;
    PreviewPane &m_pane;
    PreviewController &m_preview;
    CopyItem m_copy;
};
