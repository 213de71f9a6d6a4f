#pragma once

#include <QObject>

class ClipboardPort;
class Dialogs;
class History;
class ItemGrid;
class NavigationBar;
class PreviewController;
class PreviewPane;
class QLabel;
struct ItemRecord;

// The preview's edit mode: a new text typed in by hand ("Add Text Item") or the focused text or
// rich-text item edited in place, saved by "Save changes" and dropped by Escape, by a press in
// the grid or by another item focused meanwhile.
class EditController : public QObject
{
    Q_OBJECT
public:
    enum class EditMode { None, AddingText, EditingContent };

    EditController(History &history, ClipboardPort &clipboard, Dialogs &dialogs, ItemGrid &grid, NavigationBar &bar,
                   PreviewPane &pane, QLabel &status, PreviewController &preview, QObject *parent = nullptr);

    EditMode editMode() const { return m_editMode; }
    void dxNavBar1AddTextClick();
    // "Open/Edit" of a text or rich-text item, the history's current one: the whole of it in the
    // text box, writable, unless a rich text holds parts the box cannot show (the user is told).
    void editItem(const ItemRecord &item);
    // The text box writable for the mode; EditingContent edits the history's current item.
    void enterEditMode(EditMode mode);
    // The text box takes no more typing (an item was handed to another program).
    void stopTyping();
    // Back to read-only without saving; false when no edit was open.
    bool leaveEditMode();
    void btnSaveChangesClick();
    void SaveEditedContent();

private:
    void showSaveButton(bool shown);

    History &m_history;
    ClipboardPort &m_clipboard;
    Dialogs &m_dialogs;
    PreviewPane &m_pane;
    QLabel &m_status;
    PreviewController &m_preview;
    EditMode m_editMode = EditMode::None;
    qint32 m_editedId = 0; // the item whose content is being edited
};
