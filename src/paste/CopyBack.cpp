#include "CopyBack.h"

#include "ClipboardHtml.h"
#include "FileDrop.h"
#include "PictureCopy.h"
#include "PreviewContent.h"

#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "core/Texts.h"
#include "files/FileKinds.h"
#include "files/StorageError.h"
#include "formats/rtf/RtfBytes.h"
#include "formats/rtf/RtfText.h"
#include "platform/ClipboardPort.h"

#include <QFileInfo>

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

void copyText(AppContext &context, const ItemRecord &item, PreviewContent &preview)
{
    // The caption holds the whole address or path; the content may hold more.
    const QFileInfo folder(item.caption);
    const bool captionIsTheText =
        IsUrl(item.caption.toLower()) || IsEmailAddress(item.caption) || (folder.isAbsolute() && folder.isDir());
    if (captionIsTheText)
        preview.showTextBox(item.caption);
    else
        preview.showTextBox();
    context.ports.clipboard().setText(captionIsTheText ? item.caption : storedText(item.theContent.toString()));
}

// The RTF as it was kept, pictures and all: the text box shows only what it can of it.
void copyRichText(AppContext &context, const ItemRecord &item)
{
    const QByteArray rtf = RtfToBytes(item.theContent.toString());
    context.ports.clipboard().setRichText(rtf, RtfToPlainText(rtf));
}

bool copyPictureOrFile(AppContext &context, const ItemRecord &item, PreviewContent &preview, bool directPaste)
{
    if (!IsImageExtension(LowerExtension(item.caption)))
        return CopyItemAsFileDrop(context, item, false);
    switch (ChoosePictureCopy(context.settings, context.ports.dialogs(), context.ports.desktop(), directPaste)) {
    case PictureCopy::Cancelled: return false;
    case PictureCopy::AsFile: return CopyItemAsFileDrop(context, item, true);
    case PictureCopy::AsPicture: break;
    }
    const QImage picture = preview.showPicture(preview.baseFolder() + item.caption);
    if (picture.isNull())
        throw StorageError(TranslateText(QStringLiteral("Cannot read the picture")) + QStringLiteral(": ")
                           + item.caption);
    context.ports.clipboard().setPicture(picture);
    return true;
}

} // namespace

bool CopyItemBack(AppContext &context, const ItemRecord &item, PreviewContent &preview, bool directPaste)
{
    switch (item.contentType) {
    case ContentCode::Text:
    case ContentCode::Url: copyText(context, item, preview); return true;
    case ContentCode::Folder: return CopyItemAsFileDrop(context, item, false);
    case ContentCode::Html: {
        const PreviewContent::Page page = preview.page(kPageWaitMs);
        SetClipboardHtml(context.ports.clipboard(), page.text, page.html);
        return true;
    }
    case ContentCode::RichText: copyRichText(context, item); return true;
    default: return copyPictureOrFile(context, item, preview, directPaste);
    }
}
