// "Copy To Clipboard": the focused item goes back on the clipboard in the form that suits it,
// taken from what the preview pane shows.
#include "TfrmMain.h"
#include "capture/ClipboardTextKinds.h"
#include "paste/ClipboardHtml.h"
#include "paste/FileDrop.h"
#include "paste/PictureCopy.h"
#include "platform/ClipboardPort.h"
#include "platform/Dialogs.h"
#include "storage/AppContext.h"
#include "storage/FileKinds.h"
#include "storage/StorageError.h"
#include "storage/Texts.h"
#include "views/preview/PictureView.h"
#include "views/preview/PreviewBrowser.h"
#include "views/preview/PreviewPane.h"
#include "formats/rtf/RtfWriter.h"

#include <QFileInfo>
#include <QTextBrowser>

namespace {

constexpr int kPageWaitMs = 10000;

// A stored text as the text box shows it, whose display may be shortened: line breaks as "\n",
// without the one that ends every stored text.
QString storedText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

void TfrmMain::dxNavBar1CopyClipboardClick(QObject *sender)
{
    const bool addImage = sender && sender->objectName() == u"dxNavBar1AddImage";
    if (!addImage && !m_context.items.current())
        return;
    RefreshPreview();
    const ItemRecord *focused = m_context.items.current();
    if (!focused || !m_context.clipboard)
        return;
    const ItemRecord item = *focused;
    try {
        // Nothing copied (no side file, or the question cancelled): the item stays unused.
        if (!copyBack(item))
            return;
    } catch (const StorageError &error) {
        m_context.dialogs.showError(error.message());
        return;
    }
    MarkItemUsed(m_context, true);
}

bool TfrmMain::copyBack(const ItemRecord &item)
{
    switch (item.contentType) {
    case ContentCode::Text:
    case ContentCode::Url:
        copyText(item);
        return true;
    case ContentCode::Folder:
        return CopyItemAsFileDrop(m_context, item, false);
    case ContentCode::Html: {
        const PreviewBrowser::Body body = pnlPreview->browser()->body(kPageWaitMs);
        SetClipboardHtml(m_context, body.text, body.html);
        return true;
    }
    case ContentCode::RichText:
        copyRichText();
        return true;
    default:
        return copyPictureOrFile(item);
    }
}

void TfrmMain::copyText(const ItemRecord &item)
{
    QTextBrowser *box = pnlPreview->textBox();
    // The caption holds the whole address or path; the content may hold more.
    const QFileInfo folder(item.caption);
    const bool captionIsTheText = IsUrl(item.caption.toLower()) || IsEmailAddress(item.caption)
        || (folder.isAbsolute() && folder.isDir());
    if (captionIsTheText) {
        pnlPreview->finishLoading();
        box->setPlainText(item.caption);
    }
    box->show();
    pnlPreview->picture()->hide();
    m_context.clipboard->setText(captionIsTheText ? item.caption : storedText(item.theContent));
}

void TfrmMain::copyRichText()
{
    pnlPreview->finishLoading();
    const QTextBrowser *box = pnlPreview->textBox();
    m_context.clipboard->setRichText(WriteRtf(*box->document()), box->toPlainText());
}

bool TfrmMain::copyPictureOrFile(const ItemRecord &item)
{
    if (!IsImageExtension(LowerExtension(item.caption)))
        return CopyItemAsFileDrop(m_context, item, false);
    switch (ChoosePictureCopy(m_context, dxNavBar1CopyClipboardTag != 0)) {
    case PictureCopy::Cancelled:
        return false;
    case PictureCopy::AsFile:
        return CopyItemAsFileDrop(m_context, item, true);
    case PictureCopy::AsPicture:
        break;
    }
    PictureView *picture = pnlPreview->picture();
    if (!picture->load(pnlPreview->baseFolder() + item.caption))
        throw StorageError(TranslateText(QStringLiteral("Cannot read the picture")) + QStringLiteral(": ") + item.caption);
    picture->show();
    pnlPreview->textBox()->hide();
    m_context.clipboard->setPicture(picture->image());
    return true;
}
