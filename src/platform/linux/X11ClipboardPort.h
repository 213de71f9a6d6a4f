#pragma once

#include "platform/ClipboardPort.h"

#include <memory>

class QMimeData;
class QThread;
class XcbClipboardReader;

// The CLIPBOARD selection of X11. Changes are read through a connection of its own on a worker
// thread (XcbClipboardReader) and handed over finished; the window never waits on another
// program. MIME types map to the formats the capture knows: text/html (with the page address
// from text/x-moz-url-priv or chromium/x-source-url) becomes the "HTML Format" layout, text/rtf
// and application/rtf are rich text, any image type Qt reads is a picture, local files of
// text/uri-list are a file list.
// Writing goes through Qt's clipboard, which serves the content while the program owns it.
class X11ClipboardPort : public ClipboardPort
{
    Q_OBJECT
public:
    explicit X11ClipboardPort(QObject *parent = nullptr);
    ~X11ClipboardPort() override;

    void startWatching() override;
    void stopWatching() override;
    qint64 ownerProcessId() override;

protected:
    // HTML goes as text/html, rich text as text/rtf, each with text/plain; a file as
    // text/uri-list and x-special/gnome-copied-files, which file managers paste. A copy back
    // also offers a target of its own, by which the change it causes is told apart and skipped.
    void writeText(const QString &text) override;
    void writeHtml(const QString &html, const QString &text) override;
    void writeRichText(const QByteArray &rtf, const QString &text) override;
    void writePicture(const QImage &picture) override;
    void writeFile(const QString &path) override;

private:
    // Takes the clipboard with the content (and Qt owns it from then on).
    void put(QMimeData *data);

    std::unique_ptr<XcbClipboardReader> m_reader;
    std::unique_ptr<QThread> m_thread;
};
