#pragma once

#include "formats/html/HtmlFormat.h"
#include "platform/ClipboardPort.h"

// A clipboard whose content a test sets; each change hands out its content once, and the
// fake counts those readings.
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
    int reads = 0;  // of the whole content, one per change reported
    // As the Windows clipboard does, the program's own copies back are reported as changes too.
    // Its new copies always are.
    bool reportsOwnWrites = false;

    // Puts new content on the clipboard and tells the watcher, as a real copy does.
    void copy(Formats formats, const QString &text, const QByteArray &html = {}, const QByteArray &rtf = {})
    {
        content = formats;
        plainText = text;
        htmlData = html;
        rtfData = rtf;
        tell();
    }

    void startWatching() override { watching = true; }
    void stopWatching() override { watching = false; }
    qint64 ownerProcessId() override { return owner; }

protected:
    // Writes change the content as the real clipboard does.
    void writeText(const QString &text) override { write(Text, text); }
    void writeHtml(const QString &html, const QString &text) override
    {
        write(Html | Text, text, BuildHtmlClipboardData(html));
    }
    void writeRichText(const QByteArray &rtf, const QString &text) override { write(RichText | Text, text, {}, rtf); }
    void writePicture(const QImage &picture) override { write(Picture, {}, {}, {}, picture); }
    void writeFile(const QString &path) override { write(FileList, {}, {}, {}, {}, QStringList{path}); }

private:
    void write(Formats formats, const QString &text, const QByteArray &html = {}, const QByteArray &rtf = {},
               const QImage &picture = {}, const QStringList &paths = {})
    {
        ++writes;
        content = formats;
        plainText = text;
        htmlData = html;
        rtfData = rtf;
        image = picture;
        files = paths;
        if (reportsOwnWrites || !writingOwnCopy())
            tell();
    }
    void tell()
    {
        if (!watching)
            return;
        ++reads;
        report({content, plainText.toUtf8(), htmlData, rtfData, image, files, false, owner, {}});
    }
};
