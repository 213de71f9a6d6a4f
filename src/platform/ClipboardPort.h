#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

// The system clipboard. On Windows the program joins the clipboard viewer chain and passes
// every change notification on to the next viewer; on X11 there is no chain: the X server
// (XFixes) tells every interested client of a change of the CLIPBOARD selection directly, so
// there is nothing to pass on and nobody to answer when another viewer leaves.
class ClipboardPort : public QObject
{
    Q_OBJECT
public:
    // The kinds of content the capture knows; anything else is a private format.
    enum Format {
        Text = 0x01,
        Html = 0x02,     // in the "HTML Format" layout: header lines, then the markup (UTF-8)
        RichText = 0x04, // RTF
        Picture = 0x08,
        FileList = 0x10,
    };
    Q_DECLARE_FLAGS(Formats, Format)

    using QObject::QObject;

    // Change notifications flow only between these two calls.
    virtual void startWatching() = 0;
    virtual void stopWatching() = 0;

    // What the clipboard holds now. Content that the copying application marks as secret (a
    // password manager's) reports no format at all.
    virtual Formats formats() = 0;
    virtual QString text() = 0;
    virtual QByteArray html() = 0;
    virtual QByteArray richText() = 0;
    virtual QImage picture() = 0;
    virtual QStringList fileList() = 0;
    // The process that owns the clipboard's content; 0 when nobody does or it cannot be told.
    virtual qint64 ownerProcessId() = 0;

    // Writing replaces the whole content; the program serves it until another program takes the
    // clipboard. The program's own writes are not reported as changes: a history never records
    // its own copy.
    virtual void setText(const QString &text) = 0;
    // Markup with its plain-text twin; Windows wants it in the "HTML Format" layout
    // (BuildHtmlClipboardData).
    virtual void setHtml(const QString &html, const QString &text) = 0;
    virtual void setRichText(const QByteArray &rtf, const QString &text) = 0;
    virtual void setPicture(const QImage &picture) = 0;
    // One file or folder, as a file manager copies it.
    virtual void setFile(const QString &path) = 0;

signals:
    void changed();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ClipboardPort::Formats)
