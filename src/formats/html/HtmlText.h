#pragma once

#include <QString>
#include <QStringList>

// The text of an HTML text as a browser lays it out, in one linear pass over the markup:
// - runs of white space (source line breaks too) are one space, none at a line's start or end;
// - block elements (p, div, h1, li, tr, ...) begin a new line, <br> ends one, table cells are
//   separated by a space; lines end with CR LF;
// - script and style contents, comments and tags are dropped; an unclosed tag, comment or script
//   hides the rest, and a ">" outside a tag discards all text gathered before it;
// - the entities &quot; &apos; &gt; &lt; &amp; (exact case) are decoded;
// - control characters are dropped; the result is trimmed.
QString HtmlToText(const QString &html);

// The caption of an HTML item from the lines of its stored content: the first line (at most 255
// characters) of the text from the first "<body" on, after the first line that begins with
// "<html". Empty when there is no such line or no text: such an item is not kept.
QString HtmlCaption(const QStringList &lines);

// The value of the "SourceURL:" header line of an HTML item; the header ends at the first line
// that begins with "<". Without a non-empty value, fallbackTitle (the foreground window's title).
QString HtmlSourceUrl(const QStringList &lines, const QString &fallbackTitle);
