#include "ClipboardHtml.h"
#include "platform/ClipboardPort.h"
#include "core/AppContext.h"

void SetClipboardHtml(AppContext &context, const QString &plainText, const QString &html)
{
    if (html.isEmpty())
        context.ports.clipboard().setText(plainText);
    else
        context.ports.clipboard().setHtml(html, plainText);
}
