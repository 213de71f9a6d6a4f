#pragma once

#include <QString>

class ClipboardPort;

// Puts an HTML text and its plain-text twin on the clipboard in one write; only the plain text
// when the HTML text is empty.
void SetClipboardHtml(ClipboardPort &clipboard, const QString &plainText, const QString &html);
