/*
 * Picks from the targets a clipboard owner offers those to read, then joins the bytes into one
 * snapshot. Wanted() and SnapshotOf() choose through the same helpers, so with the same offered
 * list the snapshot looks up the targets that were asked for. Text goes its own way: a
 * TextReceiver collects the pieces as they come, and what its take() returns is handed to
 * SnapshotOf() as the finished text.
 */
#include "ClipboardTargets.h"

#include "MimeText.h"

#include "formats/html/HtmlFormat.h"
#include "formats/text/LineEnds.h"
#include "platform/LocalFiles.h"

#include <QImage>
#include <QImageReader>
#include <QMimeData>

namespace ClipboardTargets {

namespace {

struct TextTarget
{
    QByteArray name;
    TextEncoding encoding;
};

// The order is the preference: an earlier entry wins even when the owner lists a later one first.
const QList<TextTarget> kTextTargets{
    {"text/plain;charset=utf-8", TextEncoding::Utf8},
    {"UTF8_STRING", TextEncoding::Utf8},
    {"text/plain", TextEncoding::Guessed},
    {"text/plain;charset=utf-16", TextEncoding::Utf16},
    {"STRING", TextEncoding::Latin1},
};
const QList<QByteArray> kRichTextTargets{"text/rtf", "application/rtf", "text/richtext"};
const QByteArray kHtml = "text/html";
// The page's address, as Firefox and as Chromium offer it beside the page.
const QList<QByteArray> kHtmlSourceTargets{"text/x-moz-url-priv", "chromium/x-source-url"};
const QByteArray kUriList = "text/uri-list";
const QByteArray kPng = "image/png";

// MIME parameters are case-insensitive: "text/plain;charset=UTF-8" is the same target.
const QByteArray *find(const QList<QByteArray> &offered, const QByteArray &name)
{
    // The pointer leads into the offered list, keeping the owner's spelling, and is valid only as
    // long as that list.
    for (const QByteArray &target : offered)
        if (target.compare(name, Qt::CaseInsensitive) == 0)
            return &target;
    return nullptr;
}

const TextTarget *textTarget(const QList<QByteArray> &offered, const QByteArray **offeredName)
{
    // offeredName is written on each try, so it ends as null when no text target is offered.
    for (const TextTarget &text : kTextTargets)
        if ((*offeredName = find(offered, text.name)))
            return &text;
    return nullptr;
}

const QByteArray *firstOf(const QList<QByteArray> &offered, const QList<QByteArray> &names)
{
    for (const QByteArray &name : names)
        if (const QByteArray *target = find(offered, name))
            return target;
    return nullptr;
}

const QByteArray *richTextTarget(const QList<QByteArray> &offered)
{
    return firstOf(offered, kRichTextTargets);
}

const QByteArray *htmlSourceTarget(const QList<QByteArray> &offered)
{
    return firstOf(offered, kHtmlSourceTargets);
}

// PNG when offered, since it loses nothing; otherwise the first picture type that can be read.
const QByteArray *pictureTarget(const QList<QByteArray> &offered)
{
    if (const QByteArray *png = find(offered, kPng))
        return png;
    QList<QByteArray> readable;
    for (const QByteArray &target : offered) {
        if (!target.startsWith("image/"))
            continue;
        // Filled at the first picture type met, so an offer without pictures does not ask Qt for
        // its image formats.
        if (readable.isEmpty())
            readable = QImageReader::supportedMimeTypes();
        if (readable.contains(target.toLower()))
            return &target;
    }
    return nullptr;
}

QString decoded(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QString::fromUtf8(bytes);
    case TextEncoding::Guessed: return DecodeMimeText(bytes);
    case TextEncoding::Utf16: return DecodeUtf16Text(bytes);
    case TextEncoding::Latin1: return QString::fromLatin1(bytes);
    }
    return {};
}

QStringList localFiles(const QByteArray &uriList)
{
    QMimeData data;
    data.setData(QString::fromLatin1(kUriList), uriList);
    return LocalFilesOf(&data);
}

} // namespace

bool IsSecret(const QByteArray &passwordHint)
{
    // Case counts, surrounding white space does not: "secret" with a line break matches, "Secret"
    // does not.
    return passwordHint.trimmed() == "secret";
}

QList<QByteArray> Wanted(const QList<QByteArray> &offered)
{
    QList<QByteArray> wanted;
    const QByteArray *text = nullptr;
    textTarget(offered, &text);
    const QByteArray *html = find(offered, kHtml);
    // The result follows this fixed order, whatever order was offered: image/png, text/html,
    // UTF8_STRING come out as UTF8_STRING, text/html, image/png. A page's address is wanted only
    // beside the page itself.
    for (const QByteArray *target : {text, html, html ? htmlSourceTarget(offered) : nullptr, richTextTarget(offered),
                                     pictureTarget(offered), find(offered, kUriList)})
        if (target)
            wanted << *target;
    return wanted;
}

TextReceiver::TextReceiver(const QList<QByteArray> &offered)
{
    const QByteArray *name = nullptr;
    // With no text offered the target stays empty and the encoding UTF-8, so take() goes to the
    // unused builder.
    if (const TextTarget *text = textTarget(offered, &name)) {
        m_target = *name;
        m_encoding = text->encoding;
    }
}

void TextReceiver::add(QByteArrayView piece)
{
    // Other encodings wait for take(), since a piece may end in the middle of a UTF-16 unit.
    if (m_encoding == TextEncoding::Utf8)
        m_utf8.append(piece);
    else
        m_other.append(piece);
}

QByteArray TextReceiver::take()
{
    if (m_encoding == TextEncoding::Utf8)
        return m_utf8.take();
    const QByteArray kept = KeptText(decoded(m_other, m_encoding)).toUtf8();
    m_other.clear();
    return kept;
}

ClipboardSnapshot SnapshotOf(const QList<QByteArray> &offered, const QHash<QByteArray, QByteArray> &read,
                             QByteArray keptText)
{
    ClipboardSnapshot snapshot;
    snapshot.fromWithin = find(offered, kOwnCopy) != nullptr;
    // A refused target has no entry in read; value() then gives empty bytes, which make no files.
    if (const QByteArray *uriList = find(offered, kUriList))
        snapshot.files = localFiles(read.value(*uriList));
    if (!snapshot.files.isEmpty())
        snapshot.formats |= ClipboardPort::FileList;

    const QByteArray *textName = nullptr;
    if (textTarget(offered, &textName)) {
        snapshot.text = std::move(keptText);
        snapshot.textKept = true;
        // File managers add the paths as text too; the file list stands for them.
        if (snapshot.files.isEmpty())
            snapshot.formats |= ClipboardPort::Text;
    }
    if (const QByteArray *html = find(offered, kHtml)) {
        const QByteArray *source = htmlSourceTarget(offered);
        // Only the first line counts as the address; a title on a second line is cut off.
        const QString address = source ? DecodeMimeText(read.value(*source)).section(u'\n', 0, 0).trimmed() : QString();
        snapshot.formats |= ClipboardPort::Html;
        snapshot.html = HtmlFormatFromMime(read.value(*html), address);
    }
    if (const QByteArray *richText = richTextTarget(offered)) {
        snapshot.formats |= ClipboardPort::RichText;
        snapshot.richText = read.value(*richText);
    }
    if (const QByteArray *picture = pictureTarget(offered)) {
        // The flag follows the offer, not the reading: a refused picture sets Picture with a null
        // image.
        snapshot.formats |= ClipboardPort::Picture;
        snapshot.picture = QImage::fromData(read.value(*picture));
    }
    return snapshot;
}

} // namespace ClipboardTargets
