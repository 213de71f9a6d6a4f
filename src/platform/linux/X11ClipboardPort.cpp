/*
 * Reports clipboard changes read on a worker thread and writes content through Qt's clipboard on
 * the caller's side. Starting creates a thread that runs the reader's loop; finished snapshots
 * come back as queued signals and are passed on unless they stem from the program's own copy back.
 * That origin is known by a marker which put() adds while such a copy is being written.
 */
#include "X11ClipboardPort.h"

#include "ClipboardTargets.h"
#include "X11Session.h"
#include "XcbClipboardReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QUrl>

X11ClipboardPort::X11ClipboardPort(QObject *parent)
    : ClipboardPort(parent),
      m_reader(std::make_unique<XcbClipboardReader>())
{
    // The reader works on the worker thread, so the queued connection brings the snapshot to this
    // object's thread before report() runs.
    connect(
        m_reader.get(), &XcbClipboardReader::changed, this,
        [this](const ClipboardSnapshot &snapshot) {
            // The program's own copy back was counted when it was made: it is no change to
            // capture. Everything else is, copies made in the program's own windows included.
            if (!snapshot.fromWithin)
                report(snapshot);
        },
        Qt::QueuedConnection);
}

X11ClipboardPort::~X11ClipboardPort()
{
    // The thread uses the reader through a plain pointer, and destroying a running QThread is
    // fatal, so it must end before the members go.
    stopWatching();
}

void X11ClipboardPort::startWatching()
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([reader = m_reader.get()] { reader->run(); }));
    // Named for debuggers and process lists.
    m_thread->setObjectName(QStringLiteral("ClipboardWatch"));
    m_thread->start();
}

void X11ClipboardPort::stopWatching()
{
    if (!m_thread)
        return;
    // The loop is told to end first; waiting without that would block for as long as the loop
    // runs.
    m_reader->stop();
    m_thread->wait();
    m_thread.reset();
}

qint64 X11ClipboardPort::ownerProcessId()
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

} // namespace

void X11ClipboardPort::put(QMimeData *data)
{
    // The marker must be in the data before the clipboard takes it, since the change is announced
    // from then on.
    if (writingOwnCopy())
        data->setData(QString::fromLatin1(ClipboardTargets::kOwnCopy), QByteArray("1"));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void X11ClipboardPort::writeText(const QString &text)
{
    put(withText(text));
}

void X11ClipboardPort::writeHtml(const QString &html, const QString &text)
{
    QMimeData *data = withText(text);
    data->setData(QStringLiteral("text/html"), html.toUtf8());
    put(data);
}

void X11ClipboardPort::writeRichText(const QByteArray &rtf, const QString &text)
{
    QMimeData *data = withText(text);
    data->setData(QStringLiteral("text/rtf"), rtf);
    put(data);
}

void X11ClipboardPort::writePicture(const QImage &picture)
{
    auto *data = new QMimeData;
    data->setImageData(picture);
    put(data);
}

void X11ClipboardPort::writeFile(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    auto *data = new QMimeData;
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    put(data);
}
