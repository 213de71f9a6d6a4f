/*
 * Turns each clipboard change into one snapshot and puts content back through Qt's clipboard. The
 * changed signal of the watch drives the reading: the owner is looked up, the MIME data is copied
 * into a snapshot, the watch is told that the read is over, and the snapshot is reported. The
 * writing methods each build a new QMimeData and pass it to put(), after which it belongs to Qt.
 * Both directions work on the CLIPBOARD selection, not on the one made by marking text.
 */
#include "QtClipboardPort.h"
#include "MimeText.h"
#include "X11Session.h"
#include "formats/html/HtmlFormat.h"
#include "platform/LocalFiles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

const QStringList kRichTextTypes{QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                 QStringLiteral("text/richtext")};

// The order of the list is the order of preference: the first type on offer wins, and an empty
// string means none is there.
QString firstPresent(const QMimeData *data, const QStringList &types)
{
    for (const QString &type : types)
        if (data->hasFormat(type))
            return type;
    return {};
}

// Password managers mark what they copy so that clipboard histories leave it alone.
bool isSecret(const QMimeData *data)
{
    const QString hint = QStringLiteral("x-kde-passwordManagerHint");
    return data->hasFormat(hint) && data->data(hint).trimmed() == "secret";
}

// The type that names its charset is tried before the bare one; Qt's own conversion serves only
// when neither is offered.
QString plainText(const QMimeData *data)
{
    for (const QString &type : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")})
        if (data->hasFormat(type))
            return DecodeMimeText(data->data(type));
    return data->text();
}

QByteArray htmlFormat(const QMimeData *data)
{
    // The page address is the first line of this type; whatever follows the first line break is
    // dropped.
    const QString source =
        DecodeMimeText(data->data(QStringLiteral("text/x-moz-url-priv"))).section(u'\n', 0, 0).trimmed();
    return HtmlFormatFromMime(data->data(QStringLiteral("text/html")), source);
}

// Each format the capture knows, read once.
ClipboardSnapshot snapshotOf(const QMimeData *data)
{
    ClipboardSnapshot snapshot;
    if (!data)
        return snapshot;
    // Tested before any content is read, so a secret snapshot carries the flag and nothing of what
    // was copied.
    if (isSecret(data)) {
        snapshot.secret = true;
        return snapshot;
    }
    snapshot.files = LocalFilesOf(data);
    if (!snapshot.files.isEmpty())
        snapshot.formats |= ClipboardPort::FileList;
    // File managers add the paths as text too; the file list stands for them.
    if (data->hasText() && snapshot.files.isEmpty())
        snapshot.formats |= ClipboardPort::Text;
    // Filled even when a file list has kept the Text flag off, so formats, not a non-empty text,
    // tells whether text counts as a format.
    snapshot.text = plainText(data);
    if (data->hasFormat(QStringLiteral("text/html"))) {
        snapshot.formats |= ClipboardPort::Html;
        snapshot.html = htmlFormat(data);
    }
    const QString richText = firstPresent(data, kRichTextTypes);
    if (!richText.isEmpty()) {
        snapshot.formats |= ClipboardPort::RichText;
        snapshot.richText = data->data(richText);
    }
    if (data->hasImage()) {
        snapshot.formats |= ClipboardPort::Picture;
        snapshot.picture = qvariant_cast<QImage>(data->imageData());
    }
    return snapshot;
}

} // namespace

QtClipboardPort::QtClipboardPort(QObject *parent)
    : ClipboardPort(parent)
{
    connect(&m_watch, &ClipboardOwnerWatch::changed, this, [this] {
        // Taken at once: another copy may replace the content while the capture still works.
        const qint64 owner = ownerProcessId();
        // The MIME data belongs to the clipboard and can go with the next change; the snapshot
        // holds copies and outlives it.
        ClipboardSnapshot snapshot = snapshotOf(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
        snapshot.ownerProcessId = owner;
        m_watch.markRead();
        report(std::move(snapshot));
    });
}

void QtClipboardPort::startWatching()
{
    m_watch.start();
}

void QtClipboardPort::stopWatching()
{
    m_watch.stop();
}

qint64 QtClipboardPort::ownerProcessId()
{
    return X11Session::clientProcessId(X11Session::clipboardOwner());
}

namespace {

QMimeData *withText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

void put(QMimeData *data)
{
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace

void QtClipboardPort::writeText(const QString &text)
{
    put(withText(text));
}

void QtClipboardPort::writeHtml(const QString &html, const QString &text)
{
    QMimeData *data = withText(text);
    data->setData(QStringLiteral("text/html"), html.toUtf8());
    put(data);
}

void QtClipboardPort::writeRichText(const QByteArray &rtf, const QString &text)
{
    QMimeData *data = withText(text);
    data->setData(QStringLiteral("text/rtf"), rtf);
    put(data);
}

void QtClipboardPort::writePicture(const QImage &picture)
{
    auto *data = new QMimeData;
    data->setImageData(picture);
    put(data);
}

void QtClipboardPort::writeFile(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    auto *data = new QMimeData;
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    put(data);
}
