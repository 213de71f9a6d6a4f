#pragma once

#include "ClipboardOwnerWatch.h"
#include "platform/ClipboardPort.h"


// The CLIPBOARD selection through Qt, whose X11 backend is told of changes by XFixes. MIME types
// map to the formats the capture knows: text/html (with the page address from
// text/x-moz-url-priv) becomes the "HTML Format" layout, text/rtf and application/rtf are rich
// text, any image type Qt reads is a picture, local files of text/uri-list are a file list.
class QtClipboardPort : public ClipboardPort
{
    Q_OBJECT
public:
    explicit QtClipboardPort(QObject *parent = nullptr);

    void startWatching() override;
    void stopWatching() override;
    qint64 ownerProcessId() override;

protected:
    // HTML goes as text/html, rich text as text/rtf, each with text/plain; a file as
    // text/uri-list and x-special/gnome-copied-files, which file managers paste.
    void writeText(const QString &text) override;
    void writeHtml(const QString &html, const QString &text) override;
    void writeRichText(const QByteArray &rtf, const QString &text) override;
    void writePicture(const QImage &picture) override;
    void writeFile(const QString &path) override;

private:
    ClipboardOwnerWatch m_watch;
};

