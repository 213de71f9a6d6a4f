#pragma once

#include "platform/ClipboardPort.h"
#include "formats/html/HtmlFormat.h"

// A clipboard whose content a test sets; reading it counts, failing it can be scripted.
class FakeClipboard : public ClipboardPort
{
    Q_OBJECT
public:
    using ClipboardPort::ClipboardPort;

    Formats content;
    QString plainText;
    QByteArray htmlData;
    QByteArray rtfData;
    QImage image;
    QStringList files;
    qint64 owner = 0;
    bool watching = false;
    int writes = 0; // by the program

    // Puts new content on the clipboard and tells the watcher, as a real copy does.
    void copy(Formats formats, const QString &text, const QByteArray &html = {}, const QByteArray &rtf = {})
    {
        content = formats;
        plainText = text;
        htmlData = html;
        rtfData = rtf;
        if (watching)
            emit changed();
    }

    void startWatching() override { watching = true; }
    void stopWatching() override { watching = false; }
    Formats formats() override { return content; }
    QString text() override { return plainText; }
    QByteArray html() override { return htmlData; }
    QByteArray richText() override { return rtfData; }
    QImage picture() override { return image; }
    QStringList fileList() override { return files; }
    qint64 ownerProcessId() override { return owner; }

    // Writes change the content as the real clipboard does, without telling the watcher.
    void setText(const QString &text) override { write(Text, text); }
    void setHtml(const QString &html, const QString &text) override
    {
        write(Html | Text, text);
        htmlData = BuildHtmlClipboardData(html);
    }
    void setRichText(const QByteArray &rtf, const QString &text) override
    {
        write(RichText | Text, text);
        rtfData = rtf;
    }
    void setPicture(const QImage &picture) override
    {
        write(Picture, {});
        image = picture;
    }
    void setFile(const QString &path) override
    {
        write(FileList, {});
        files = QStringList{path};
    }

private:
    void write(Formats formats, const QString &text)
    {
        ++writes;
        content = formats;
        plainText = text;
        htmlData.clear();
        rtfData.clear();
        image = {};
        files.clear();
    }
};
