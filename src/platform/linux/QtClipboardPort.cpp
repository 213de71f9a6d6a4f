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

} // namespace

QtClipboardPort::QtClipboardPort(QObject *parent)
    : ClipboardPort(parent)
{
    connect(&m_watch, &ClipboardOwnerWatch::changed, this, [this] {
        takeSnapshot();
        m_watch.markRead();
        emit changed();
        m_snapshot.reset();
    });
}

void QtClipboardPort::takeSnapshot()
{
    m_snapshot = std::make_unique<QMimeData>();
    m_snapshotOwner = X11Session::clientProcessId(X11Session::clipboardOwner());
    const QMimeData *source = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!source)
        return;
    const QString image = QStringLiteral("application/x-qt-image");
    for (const QString &format : source->formats())
        if (format != image)
            m_snapshot->setData(format, source->data(format));
    if (source->hasImage())
        m_snapshot->setImageData(source->imageData());
}

void QtClipboardPort::startWatching()
{
    m_watch.start();
}

void QtClipboardPort::stopWatching()
{
    m_watch.stop();
}

const QMimeData *QtClipboardPort::content() const
{
    if (m_snapshot)
        return m_snapshot.get();
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

ClipboardPort::Formats QtClipboardPort::formats()
{
    const QMimeData *data = content();
    if (!data || isSecret(data))
        return {};
    Formats found;
    const bool files = !LocalFilesOf(data).isEmpty();
    if (files)
        found |= FileList;
    // File managers add the paths as text too; the file list stands for them.
    if (data->hasText() && !files)
        found |= Text;
    if (data->hasFormat(QStringLiteral("text/html")))
        found |= Html;
    if (!firstPresent(data, kRichTextTypes).isEmpty())
        found |= RichText;
    if (data->hasImage())
        found |= Picture;
    return found;
}

QString QtClipboardPort::text()
{
    const QMimeData *data = content();
    if (!data)
        return {};
    for (const QString &type : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")})
        if (data->hasFormat(type))
            return DecodeMimeText(data->data(type));
    return data->text();
}

QByteArray QtClipboardPort::html()
{
    const QMimeData *data = content();
    if (!data)
        return {};
    const QString source =
        DecodeMimeText(data->data(QStringLiteral("text/x-moz-url-priv"))).section(u'\n', 0, 0).trimmed();
    return HtmlFormatFromMime(data->data(QStringLiteral("text/html")), source);
}

QByteArray QtClipboardPort::richText()
{
    const QMimeData *data = content();
    const QString type = data ? firstPresent(data, kRichTextTypes) : QString();
    return type.isEmpty() ? QByteArray() : data->data(type);
}

QImage QtClipboardPort::picture()
{
    const QMimeData *data = content();
    return data ? qvariant_cast<QImage>(data->imageData()) : QImage();
}

QStringList QtClipboardPort::fileList()
{
    return LocalFilesOf(content());
}

qint64 QtClipboardPort::ownerProcessId()
{
    if (m_snapshot)
        return m_snapshotOwner;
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

void QtClipboardPort::setText(const QString &text)
{
    put(withText(text));
}

void QtClipboardPort::setHtml(const QString &html, const QString &text)
{
    QMimeData *data = withText(text);
    data->setData(QStringLiteral("text/html"), html.toUtf8());
    put(data);
}

void QtClipboardPort::setRichText(const QByteArray &rtf, const QString &text)
{
    QMimeData *data = withText(text);
    data->setData(QStringLiteral("text/rtf"), rtf);
    put(data);
}

void QtClipboardPort::setPicture(const QImage &picture)
{
    auto *data = new QMimeData;
    data->setImageData(picture);
    put(data);
}

void QtClipboardPort::setFile(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    auto *data = new QMimeData;
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    put(data);
}
