// The preview's edit mode: a new text typed in by hand ("Add Text Item") or the focused text or
// rich-text item edited in place, saved by "Save changes" and dropped by Escape or a press in
// the grid.
#include "TfrmMain.h"
#include "preview/PreviewController.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "formats/rtf/RtfWriter.h"
#include "formats/text/LineEnds.h"
#include "platform/ClipboardPort.h"
#include "views/ItemGrid.h"
#include "views/preview/PreviewPane.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>

namespace {

constexpr double kCharactersPerKB = 1024.0;

// White space and control characters off both ends.
QString trimmedText(const QString &text)
{
    const auto blank = [](QChar c) { return c.unicode() <= u' ' || c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && blank(text.at(first)))
        ++first;
    while (end > first && blank(text.at(end - 1)))
        --end;
    return text.mid(first, end - first);
}

} // namespace

void TfrmMain::connectEditMode()
{
    connect(pnlPreview->findChild<QPushButton *>(QStringLiteral("btnSaveChanges")), &QPushButton::clicked, this,
            &TfrmMain::btnSaveChangesClick);
    auto *escape = new QShortcut(Qt::Key_Escape, pnlPreview->textBox(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (leaveEditMode())
            m_preview->RefreshPreview();
    });
    // Another item focused while one is edited (the arrow keys): the edit is dropped, so that no
    // text lands in the wrong item.
    connect(cxGrid1, &ItemGrid::focusedItemChanged, this, [this](int row) {
        if (m_editMode == EditMode::EditingContent
            && (row < 0 || m_context.history.items().row(row).id != m_editedId))
            leaveEditMode();
    });
}

void TfrmMain::dxNavBar1AddTextClick()
{
    QTextBrowser *box = pnlPreview->textBox();
    if (!box->isReadOnly())
        return;
    m_preview->ClearPreview();
    box->setAcceptRichText(false);
    box->clear();
    enterEditMode(EditMode::AddingText);
}

void TfrmMain::enterEditMode(EditMode mode)
{
    QTextBrowser *box = pnlPreview->textBox();
    box->setReadOnly(false);
    box->document()->setModified(false);
    box->show();
    box->setFocus();
    pnlPreview->findChild<QPushButton *>(QStringLiteral("btnSaveChanges"))->show();
    m_editMode = mode;
    const ItemRecord *item = m_context.history.items().current();
    m_editedId = mode == EditMode::EditingContent && item ? item->id : 0;
}

bool TfrmMain::leaveEditMode()
{
    QTextBrowser *box = pnlPreview->textBox();
    if (box->isReadOnly() && m_editMode == EditMode::None)
        return false;
    box->setReadOnly(true);
    m_preview->forgetShownRow();
    pnlPreview->findChild<QPushButton *>(QStringLiteral("btnSaveChanges"))->hide();
    m_editMode = EditMode::None;
    return true;
}

void TfrmMain::btnSaveChangesClick()
{
    QTextBrowser *box = pnlPreview->textBox();
    const EditMode mode = std::exchange(m_editMode, EditMode::None);
    if (mode == EditMode::AddingText) {
        box->setReadOnly(true);
        const QString text = trimmedText(box->toPlainText());
        if (text.isEmpty()) {
            m_preview->RefreshPreview();
        } else {
            box->setPlainText(text);
            // The capture keeps it, under all its settings, as any copied text.
            m_context.ports.clipboard().setNewText(text);
        }
    } else if (mode == EditMode::EditingContent) {
        SaveEditedContent();
    }
    pnlPreview->findChild<QPushButton *>(QStringLiteral("btnSaveChanges"))->hide();
}

void TfrmMain::SaveEditedContent()
{
    cxLabel1->clear();
    QTextBrowser *box = pnlPreview->textBox();
    if (box->isReadOnly())
        return;
    box->setReadOnly(true);
    const int row = m_context.history.items().rowOfId(m_editedId);
    if (row < 0 || !box->document()->isModified())
        return;
    ItemRecord item = m_context.history.items().row(row);
    if (item.contentType == ContentCode::RichText) {
        const QString rtf = QString::fromLatin1(WriteRtf(*box->document()));
        item.theContent = rtf;
        item.itemSize = rtf.size() / kCharactersPerKB;
    } else if (item.contentType == ContentCode::Text) {
        // In the form a copied text is kept in, so that copying the same text again finds it.
        const QString kept = KeptText(box->toPlainText());
        // Emptied: the item keeps what it had.
        if (kept.isEmpty() || kept == item.theContent.toString())
            return;
        box->setPlainText(trimmedText(kept));
        item.theContent = kept;
        item.itemSize = kept.size() / kCharactersPerKB;
        item.caption = TextCaption(kept);
    } else {
        return;
    }
    m_context.history.update(row, item);
}
