/*
 * Runs editing in the preview's text box, either for a new text or for the content of an item.
 * enterEditMode unlocks the box, holds the preview and remembers the mode and the item's ID;
 * saving or leaving undoes this. A new text goes to the clipboard to be captured, while an edited
 * item is written to the history. The box's read-only flag and m_editMode are separate states:
 * stopTyping locks the box without ending the mode.
 */
#include "EditController.h"

#include "PreviewController.h"

#include "commands/OpenItem.h"
#include "core/History.h"
#include "core/ItemKinds.h"
#include "core/Texts.h"
#include "formats/rtf/RtfWriter.h"
#include "formats/text/LineEnds.h"
#include "platform/ClipboardPort.h"
#include "platform/Dialogs.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/preview/PreviewPane.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>

namespace {

// A double, so that sizes keep their fraction: 1536 characters give 1.5.
constexpr double kCharactersPerKB = 1024.0;

// White space and control characters off both ends.
QString trimmedText(const QString &text)
{
    // The three tests overlap on purpose: the first takes the space and the low control
    // characters, isSpace adds wider ones such as the no-break space, and the category adds
    // controls from U+007F to U+009F.
    const auto blank = [](QChar c) {
        return c.unicode() <= u' ' || c.isSpace() || c.category() == QChar::Other_Control;
    };
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && blank(text.at(first)))
        ++first;
    while (end > first && blank(text.at(end - 1)))
        --end;
    // Blanks inside stay: for space, tab, "ab c" and a line feed, first is 2 and end is 6, which
    // leaves "ab c". In an all-blank text first meets end, and the result is empty.
    return text.mid(first, end - first);
}

} // namespace

EditController::EditController(History &history, ClipboardPort &clipboard, Dialogs &dialogs, ItemGrid &grid,
                               NavigationBar &bar, PreviewPane &pane, QLabel &status, PreviewController &preview,
                               QObject *parent)
    : QObject(parent),
      m_history(history),
      m_clipboard(clipboard),
      m_dialogs(dialogs),
      m_pane(pane),
      m_status(status),
      m_preview(preview)
{
    setObjectName(QStringLiteral("editController"));
    connect(bar.dxNavBar1AddText, &QAction::triggered, this, &EditController::dxNavBar1AddTextClick);
    connect(pane.findChild<QPushButton *>(QStringLiteral("btnSaveChanges")), &QPushButton::clicked, this,
            &EditController::btnSaveChangesClick);
    // The widget context limits Escape to the moments when the text box itself has the focus. With
    // no edit under way leaveEditMode returns false, and the preview isn't refreshed.
    auto *escape = new QShortcut(Qt::Key_Escape, pane.textBox(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (leaveEditMode())
            m_preview.RefreshPreview();
    });
    // Another item focused while one is edited (the arrow keys): the edit is dropped, so that no
    // text lands in the wrong item.
    connect(&grid, &ItemGrid::focusedItemChanged, this, [this](int row) {
        // The negative row is tested first, so that row() isn't asked for it. Comparing IDs rather
        // than rows keeps the edit when the same item merely moved. A new text being typed isn't
        // dropped.
        if (m_editMode == EditMode::EditingContent && (row < 0 || m_history.items().row(row).id != m_editedId))
            leaveEditMode();
    });
}

void EditController::dxNavBar1AddTextClick()
{
    QTextBrowser *box = m_pane.textBox();
    // A writable box means that typing is already under way; starting again would wipe it.
    if (!box->isReadOnly())
        return;
    m_preview.ClearPreview();
    box->setAcceptRichText(false);
    box->clear();
    enterEditMode(EditMode::AddingText);
}

void EditController::editItem(const ItemRecord &item)
{
    QTextBrowser *box = m_pane.textBox();
    if (!box->isReadOnly())
        return;
    // Refreshed before the check, so that the pane shows the item even when editing is refused.
    m_preview.RefreshPreview();
    if (!EditableInPlace(item)) {
        m_dialogs.showMessage(TranslateText(QStringLiteral(
            "This rich text holds parts that cannot be shown here (such as pictures of other kinds, objects, "
            "headers, footers, notes or drawings). It is not opened for editing, so that none of them is lost.")));
        return;
    }
    m_pane.finishLoading();
    // The box may show a long text shortened; the edit starts from the whole of it.
    if (item.contentType == ContentCode::Text) {
        box->setAcceptRichText(false);
        box->setPlainText(item.theContent.toString());
    }
    enterEditMode(EditMode::EditingContent);
}

void EditController::stopTyping()
{
    m_pane.textBox()->setReadOnly(true);
}

void EditController::enterEditMode(EditMode mode)
{
    QTextBrowser *box = m_pane.textBox();
    box->setReadOnly(false);
    // Filling the box isn't an edit: SaveEditedContent skips an unmodified document, so the flag
    // must start out false.
    box->document()->setModified(false);
    box->show();
    box->setFocus();
    showSaveButton(true);
    m_editMode = mode;
    m_preview.setHeld(true);
    // The ID is taken from the history's current item, not from the record passed to editItem, so
    // the two must agree when editing starts. A new text gets 0.
    const ItemRecord *item = m_history.items().current();
    m_editedId = mode == EditMode::EditingContent && item ? item->id : 0;
}

bool EditController::leaveEditMode()
{
    QTextBrowser *box = m_pane.textBox();
    // Both states are asked because stopTyping may have locked the box while the mode still
    // stands.
    if (box->isReadOnly() && m_editMode == EditMode::None)
        return false;
    box->setReadOnly(true);
    // The box may hold edited text that belongs to no row, so the row shown before no longer
    // describes it.
    m_preview.forgetShownRow();
    showSaveButton(false);
    m_editMode = EditMode::None;
    m_preview.setHeld(false);
    return true;
}

void EditController::btnSaveChangesClick()
{
    QTextBrowser *box = m_pane.textBox();
    // The mode is cleared before anything is saved. If the update below moves the grid's focus,
    // the focus handler then finds no edit to drop.
    const EditMode mode = std::exchange(m_editMode, EditMode::None);
    m_preview.setHeld(false);
    if (mode == EditMode::AddingText) {
        box->setReadOnly(true);
        const QString text = trimmedText(box->toPlainText());
        // Nothing but blanks was typed: no item is made, and the pane returns to the current item.
        if (text.isEmpty()) {
            m_preview.RefreshPreview();
        } else {
            box->setPlainText(text);
            // The capture keeps it, under all its settings, as any copied text.
            m_clipboard.setNewText(text);
        }
    } else if (mode == EditMode::EditingContent) {
        SaveEditedContent();
    }
    showSaveButton(false);
}

void EditController::SaveEditedContent()
{
    m_status.clear();
    QTextBrowser *box = m_pane.textBox();
    if (box->isReadOnly())
        return;
    box->setReadOnly(true);
    // Found by ID, since rows may have shifted during the edit; a negative row means the item is
    // gone, and the edit ends without saving.
    const int row = m_history.items().rowOfId(m_editedId);
    if (row < 0 || !box->document()->isModified())
        return;
    ItemRecord item = m_history.items().row(row);
    if (item.contentType == ContentCode::RichText) {
        // Latin-1 maps one byte to one character, so the size below counts the bytes of the RTF.
        // The caption stays as it was, unlike for a plain text.
        const QString rtf = QString::fromLatin1(WriteRtf(*box->document()));
        item.theContent = rtf;
        item.itemSize = rtf.size() / kCharactersPerKB;
    } else if (item.contentType == ContentCode::Text) {
        // In the form a copied text is kept in, so that copying the same text again finds it.
        const QString kept = KeptText(box->toPlainText());
        // Emptied: the item keeps what it had.
        if (kept.isEmpty() || kept == item.theContent.toString())
            return;
        // The trimming is for display: the item stores the untrimmed kept text, and its size and
        // caption come from that too.
        box->setPlainText(trimmedText(kept));
        item.theContent = kept;
        item.itemSize = kept.size() / kCharactersPerKB;
        item.caption = TextCaption(kept);
    } else {
        return;
    }
    m_history.update(row, item);
}

void EditController::showSaveButton(bool shown)
{
    m_pane.findChild<QPushButton *>(QStringLiteral("btnSaveChanges"))->setVisible(shown);
}
