#include "ClipboardHtml.h"
#include "platform/ClipboardPort.h"
#include "storage/AppContext.h"

void SetClipboardHtml(AppContext &context, const QString &plainText, const QString &html)
{
    if (html.isEmpty())
        context.clipboard->setText(plainText);
    else
        context.clipboard->setHtml(html, plainText);
}
