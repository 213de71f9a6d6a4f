/*
 * Turns the pair of texts into a single clipboard write, chosen by the markup alone.
 */
#include "ClipboardHtml.h"

#include "platform/ClipboardPort.h"

void SetClipboardHtml(ClipboardPort &clipboard, const QString &plainText, const QString &html)
{
    if (html.isEmpty())
        clipboard.setText(plainText);
    else
        clipboard.setHtml(html, plainText);
}
