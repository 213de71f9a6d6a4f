#pragma once

#include "ClipboardOwnerWatch.h"
#include "platform/ClipboardPort.h"

#include <QMimeData>

#include <memory>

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
    Formats formats() override;
    QString text() override;
    QByteArray html() override;
    QByteArray richText() override;
    QImage picture() override;
    QStringList fileList() override;
    qint64 ownerProcessId() override;

    // HTML goes as text/html, rich text as text/rtf, each with text/plain; a file as
    // text/uri-list and x-special/gnome-copied-files, which file managers paste.
    void setText(const QString &text) override;
    void setHtml(const QString &html, const QString &text) override;
    void setRichText(const QByteArray &rtf, const QString &text) override;
    void setPicture(const QImage &picture) override;
    void setFile(const QString &path) override;

private:
    // What a change put on the clipboard, taken at once: another copy may replace it while the
    // capture still reads.
    void takeSnapshot();
    const QMimeData *content() const;

    ClipboardOwnerWatch m_watch;
    std::unique_ptr<QMimeData> m_snapshot; // only while a change is handled
    qint64 m_snapshotOwner = 0;
};

