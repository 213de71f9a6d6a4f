#pragma once

#include <QByteArray>
#include <QString>

// "HTML Format" data: ASCII header lines ("Version:0.9", "StartHTML:", "EndHTML:",
// "StartFragment:", "EndFragment:", optionally "SourceURL:"), each ended by CR LF, then the
// markup in UTF-8. The numbers are byte offsets from the first byte of the data.

// The parts of "HTML Format" data. Offsets that the header gave wrong, or not at all, are
// replaced by ones that fit the data.
struct HtmlFormatParts
{
    qsizetype startHtml = 0;
    qsizetype endHtml = 0;
    qsizetype startFragment = 0;
    qsizetype endFragment = 0;
    QString sourceUrl;
    QString html; // the markup from StartHTML to EndHTML
};

// "HTML Format" data from the text/html an application offers, in UTF-8 (with or without
// byte-order mark) or UTF-16 with a byte-order mark. A bare fragment is wrapped in a minimal
// document; a whole document is kept, with the fragment markers around its body. The
// "SourceURL:" line is written only when sourceUrl is not empty.
QByteArray HtmlFormatFromMime(const QByteArray &textHtml, const QString &sourceUrl);

// Reads "HTML Format" data back. Without a usable StartHTML the markup starts at the first "<";
// without a usable fragment range the fragment markers, or else the whole markup, give it.
HtmlFormatParts ParseHtmlFormat(const QByteArray &data);

// The data of an HTML item copied back: the 97-byte header, the HTML text in UTF-8 and CR LF,
// all of it counted as the fragment. The terminating zero byte is not part of the result.
QByteArray BuildHtmlClipboardData(const QString &html);
