#pragma once

#include <QString>
#include <QStringList>

// The text of an HTML text, in one linear pass over the markup:
// - "<br>", "<br/>" and "<br />" (exact case) become CR LF;
// - tags are dropped; a ">" outside a tag discards all text gathered before it;
// - a TAB followed by a TAB or by "<" is dropped;
// - the entities &quot; &apos; &gt; &lt; &amp; (exact case) are decoded;
// - the result is trimmed.
QString HtmlToText(const QString &html);

// The caption of an HTML item from the lines of its stored content: the first line (at most 255
// characters) of the text from the first "<body" on, after the first line that begins with
// "<html". Empty when there is no such line or no text: such an item is not kept.
QString HtmlCaption(const QStringList &lines);

// The value of the "SourceURL:" header line of an HTML item; the header ends at the first line
// that begins with "<". Without a non-empty value, fallbackTitle (the foreground window's title).
QString HtmlSourceUrl(const QStringList &lines, const QString &fallbackTitle);
