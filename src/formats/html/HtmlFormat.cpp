/*
 * Converts between text/html and "HTML Format" data, whose header gives byte offsets into the data
 * itself. On the way out the input becomes UTF-8, then markDocument() or wrapFragment() places the
 * fragment markers and compose() puts the header in front. On the way in readHeader() collects the
 * offsets as written, and ParseHtmlFormat() replaces those that do not fit. Offsets count bytes,
 * so text has to be UTF-8 before one is measured.
 */
#include "HtmlFormat.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr QByteArrayView kStartMarker = "<!--StartFragment-->";
constexpr QByteArrayView kEndMarker = "<!--EndFragment-->";
// The header's numbers are this wide on Windows; wider only when the data needs it.
constexpr qsizetype kMinDigits = 8;

// ---- Writing

// Markup with the fragment's offsets inside it.
struct Markup
{
    QByteArray bytes;
    // Both offsets count from the start of bytes; compose() adds the header's size to them.
    qsizetype fragmentStart = 0;
    qsizetype fragmentEnd = 0;
};

QByteArray header(qsizetype digits, qsizetype startHtml, qsizetype endHtml, qsizetype startFragment,
                  qsizetype endFragment, const QByteArray &sourceUrl)
{
    // Zero padding keeps the header's length the same for any numbers that fit the width, so
    // compose() can measure it with zeros.
    const auto number = [digits](qsizetype n) { return QByteArray::number(n).rightJustified(digits, '0'); };
    QByteArray out = "Version:0.9\r\nStartHTML:" + number(startHtml) + "\r\nEndHTML:" + number(endHtml)
                     + "\r\nStartFragment:" + number(startFragment) + "\r\nEndFragment:" + number(endFragment) + "\r\n";
    if (!sourceUrl.isEmpty())
        out += "SourceURL:" + sourceUrl + "\r\n";
    return out;
}

QByteArray compose(const Markup &markup, const QByteArray &sourceUrl)
{
    // The offsets depend on the header's length, which depends on their width, so the width is
    // settled first. With 8 digits and no source URL the header has 97 bytes; 50 bytes of markup
    // then give StartHTML 00000097 and EndHTML 00000147.
    qsizetype digits = kMinDigits;
    qsizetype headerSize = header(digits, 0, 0, 0, 0, sourceUrl).size();
    // The end of the data is the largest offset, so it decides the width. One more digit makes the
    // header four bytes longer, hence the new measurement on each turn.
    while (QByteArray::number(headerSize + markup.bytes.size()).size() > digits)
        headerSize = header(++digits, 0, 0, 0, 0, sourceUrl).size();
    QByteArray data = header(digits, headerSize, headerSize + markup.bytes.size(), headerSize + markup.fragmentStart,
                             headerSize + markup.fragmentEnd, sourceUrl);
    data += markup.bytes;
    return data;
}

// A line break would end the header line early.
QByteArray headerValue(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.first(end).trimmed().toUtf8();
}

QByteArray utf16ToUtf8(QByteArrayView utf16, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    return QString(decoder(utf16)).toUtf8();
}

QByteArray toUtf8(const QByteArray &textHtml)
{
    QByteArray out;
    // The byte-order mark selects the decoding and is cut off; without one the bytes are taken as
    // they are. Zeros at the end may be cut only after decoding, since in UTF-16LE the last byte
    // of a final ">" is itself zero.
    if (textHtml.startsWith("\xEF\xBB\xBF"))
        out = textHtml.sliced(3);
    else if (textHtml.startsWith("\xFF\xFE"))
        out = utf16ToUtf8(QByteArrayView(textHtml).sliced(2), QStringConverter::Utf16LE);
    else if (textHtml.startsWith("\xFE\xFF"))
        out = utf16ToUtf8(QByteArrayView(textHtml).sliced(2), QStringConverter::Utf16BE);
    else
        out = textHtml;
    // Some applications count the terminating zero as part of the data.
    while (out.endsWith('\0'))
        out.chop(1);
    return out;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The position of the first tag "<" + name at or after from, name matched in any case, or -1.
qsizetype findTag(QByteArrayView text, QByteArrayView name, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf('<', from); at >= 0; at = text.indexOf('<', at + 1)) {
        const qsizetype after = at + 1 + name.size();
        if (after > text.size() || text.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The name has to end here, or "head" would also match "<header>". A tag cut off by the
        // end of the text counts as found.
        if (after == text.size() || isAsciiSpace(text[after]) || text[after] == '>' || text[after] == '/')
            return at;
    }
    return -1;
}

qsizetype findLastTag(QByteArrayView text, QByteArrayView name, qsizetype from)
{
    qsizetype last = -1;
    for (qsizetype at = findTag(text, name, from); at >= 0; at = findTag(text, name, at + 1))
        last = at;
    return last;
}

// The charset declaration in front of a fragment no longer holds once the text is UTF-8.
QByteArray withoutCharsetMeta(const QByteArray &fragment)
{
    qsizetype start = 0;
    while (start < fragment.size() && isAsciiSpace(fragment[start]))
        ++start;
    // Only a meta tag that comes first, after white space at most, is considered; one further in
    // leaves the fragment unchanged.
    if (findTag(fragment, "meta", start) != start)
        return fragment;
    const qsizetype end = fragment.indexOf('>', start);
    if (end < 0 || !fragment.sliced(start, end - start).toLower().contains("charset"))
        return fragment;
    return fragment.sliced(end + 1);
}

Markup wrapFragment(const QByteArray &fragment)
{
    Markup markup;
    markup.bytes = "<html><body>\r\n" + kStartMarker.toByteArray();
    // The offsets are taken while the pieces are joined. The opening has 14 bytes and the marker
    // 20, so "<b>x</b>" runs from 34 to 42.
    markup.fragmentStart = markup.bytes.size();
    markup.bytes += fragment;
    markup.fragmentEnd = markup.bytes.size();
    markup.bytes += kEndMarker.toByteArray() + "\r\n</body>\r\n</html>";
    return markup;
}

// A whole document keeps its markup; only the fragment markers are added around the body's
// content, and a line break in front of "<html" when something else precedes it on its line,
// so that readers of the data find the document by the line that begins with "<html".
Markup markDocument(QByteArray document, qsizetype htmlTag)
{
    if (htmlTag > 0 && document[htmlTag - 1] != '\n') {
        document.insert(htmlTag, "\r\n");
        // The tag has moved by the two inserted bytes, and the searches below start from it.
        htmlTag += 2;
    }
    Markup markup;
    const qsizetype startMarker = document.indexOf(kStartMarker, htmlTag);
    const qsizetype endMarker = startMarker >= 0 ? document.indexOf(kEndMarker, startMarker) : -1;
    // A document that already has both markers in order keeps them and gets no second pair.
    if (endMarker >= 0) {
        markup.bytes = document;
        markup.fragmentStart = startMarker + kStartMarker.size();
        markup.fragmentEnd = endMarker;
        return markup;
    }
    const qsizetype body = findTag(document, "body", htmlTag);
    // The content starts after the body tag, or after the html tag when there is no body. If that
    // tag is never closed, it starts at the document's end and the fragment is empty.
    const qsizetype tagEnd = document.indexOf('>', body >= 0 ? body : htmlTag);
    const qsizetype start = tagEnd >= 0 ? tagEnd + 1 : document.size();
    // The last closing tag counts, so an earlier "</body" inside the content does not cut it
    // short. Searching from start keeps end from falling before it, which the slice below needs.
    qsizetype end = findLastTag(document, "/body", start);
    if (end < 0)
        end = findLastTag(document, "/html", start);
    if (end < 0)
        end = document.size();
    markup.bytes = document.first(start) + kStartMarker.toByteArray() + document.sliced(start, end - start)
                   + kEndMarker.toByteArray() + document.sliced(end);
    // Both offsets move by the start marker alone, as the end marker goes in behind the fragment.
    // In "<html><body>Hi</body></html>" the content at 12 to 14 ends up at 32 to 34.
    markup.fragmentStart = start + kStartMarker.size();
    markup.fragmentEnd = end + kStartMarker.size();
    return markup;
}

// ---- Reading

// The header as written, numbers -1 when missing or unreadable.
struct Header
{
    // Bytes taken up by the header lines, and so the earliest place where the markup can start.
    qsizetype size = 0;
    qsizetype startHtml = -1;
    qsizetype endHtml = -1;
    qsizetype startFragment = -1;
    qsizetype endFragment = -1;
    QString sourceUrl;
};

bool isHeaderKey(QByteArrayView key)
{
    return !key.isEmpty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

qsizetype headerNumber(QByteArrayView value)
{
    bool ok = false;
    const qsizetype number = value.trimmed().toLongLong(&ok);
    return ok ? number : -1;
}

Header readHeader(QByteArrayView data)
{
    Header header;
    while (header.size < data.size()) {
        const QByteArrayView rest = data.sliced(header.size);
        const qsizetype colon = rest.indexOf(':');
        // The header ends at the first line that has no key of letters. This also ensures that the
        // colon lies within the current line: a line feed before it would be part of the key and
        // fail the test.
        if (colon < 0 || !isHeaderKey(rest.first(colon)))
            break;
        const qsizetype lineEnd = rest.indexOf('\n');
        const QByteArrayView line = lineEnd >= 0 ? rest.first(lineEnd) : rest;
        const QByteArray key = rest.first(colon).toByteArray().toLower();
        const QByteArrayView value = line.sliced(colon + 1);
        if (key == "starthtml")
            header.startHtml = headerNumber(value);
        else if (key == "endhtml")
            header.endHtml = headerNumber(value);
        else if (key == "startfragment")
            header.startFragment = headerNumber(value);
        else if (key == "endfragment")
            header.endFragment = headerNumber(value);
        else if (key == "sourceurl")
            header.sourceUrl = QString::fromUtf8(value.trimmed());
        // Lines with unknown keys, such as "Version", are counted too; the last line may lack its
        // line feed.
        header.size += line.size() + (lineEnd >= 0 ? 1 : 0);
    }
    return header;
}

} // namespace

QByteArray HtmlFormatFromMime(const QByteArray &textHtml, const QString &sourceUrl)
{
    const QByteArray utf8 = toUtf8(textHtml);
    // An html tag anywhere makes the input a whole document; what stands before the tag is kept.
    const qsizetype htmlTag = findTag(utf8, "html");
    const Markup markup = htmlTag >= 0 ? markDocument(utf8, htmlTag) : wrapFragment(withoutCharsetMeta(utf8));
    return compose(markup, headerValue(sourceUrl));
}

HtmlFormatParts ParseHtmlFormat(const QByteArray &data)
{
    const QByteArrayView bytes(data);
    const Header header = readHeader(bytes);
    // Zeros at the end are not markup. In 150 bytes that end with one zero, size is 149, so an
    // EndHTML of 150 does not fit and 149 is used instead.
    qsizetype size = bytes.size();
    while (size > 0 && bytes[size - 1] == '\0')
        --size;

    HtmlFormatParts parts;
    parts.sourceUrl = header.sourceUrl;
    // A start is accepted only behind the header and on a "<"; a missing one is -1 and fails the
    // first test.
    const bool startFits = header.startHtml >= header.size && header.startHtml < size && bytes[header.startHtml] == '<';
    if (startFits) {
        parts.startHtml = header.startHtml;
    } else {
        const qsizetype firstTag = bytes.first(size).indexOf('<', header.size);
        // The header may have run into the zeros at the end, so its size is limited to keep the
        // slice below valid.
        parts.startHtml = firstTag >= 0 ? firstTag : qMin(header.size, size);
    }
    const bool endFits = header.endHtml > parts.startHtml && header.endHtml <= size;
    parts.endHtml = endFits ? header.endHtml : size;
    const QByteArrayView html = bytes.sliced(parts.startHtml, parts.endHtml - parts.startHtml);

    // One chain of comparisons puts the fragment inside the markup and rejects -1 as well; an
    // empty fragment passes.
    const bool fragmentFits = parts.startHtml <= header.startFragment && header.startFragment <= header.endFragment
                              && header.endFragment <= parts.endHtml;
    if (fragmentFits) {
        parts.startFragment = header.startFragment;
        parts.endFragment = header.endFragment;
    } else {
        const qsizetype startMarker = html.indexOf(kStartMarker);
        const qsizetype endMarker = startMarker >= 0 ? html.indexOf(kEndMarker, startMarker) : -1;
        // Marker positions count from the start of the markup, so startHtml is added to turn them
        // into offsets in the data.
        parts.startFragment = parts.startHtml + (endMarker >= 0 ? startMarker + kStartMarker.size() : 0);
        parts.endFragment = endMarker >= 0 ? parts.startHtml + endMarker : parts.endHtml;
    }
    // The offsets remain byte offsets in the data and do not index this string: "é" is two bytes
    // there but one character here.
    parts.html = QString::fromUtf8(html);
    return parts;
}

QByteArray BuildHtmlClipboardData(const QString &html)
{
    // fragmentStart stays 0, so StartHTML and StartFragment are equal. For "<b>x</b>" both are 97,
    // and both ends are 107.
    Markup markup;
    markup.bytes = html.toUtf8() + "\r\n";
    markup.fragmentEnd = markup.bytes.size();
    return compose(markup, {});
}
