#include "ClipboardHtml.h"
#include "CopyFromWithin.h"
#include "platform/ClipboardPort.h"

void SetClipboardHtml(AppContext &context, const QString &plainText, const QString &html)
{
    const CopyFromWithin mark(context);
    if (html.isEmpty())
        context.ports.clipboard().setText(plainText);
    else
        context.ports.clipboard().setHtml(html, plainText);
}
