#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

struct ClipboardSnapshot;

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

    // The process that owns the clipboard's content now; 0 when nobody does or it cannot be told.
    // A change carries the owner it had when it arrived.
    virtual qint64 ownerProcessId() = 0;

    // Writing replaces the whole content; the program serves it until another program takes the
    // clipboard. A change reported while the program writes is its own: it comes marked
    // fromWithin, so that a history does not record its own copy as new.
    void setText(const QString &text);
    // A text the program puts there as new ("Add Text Item"): unlike the writes above, its
    // change is reported as any other program's copy is, for the capture to keep.
    void setNewText(const QString &text);
    // Markup with its plain-text twin; Windows wants it in the "HTML Format" layout
    // (BuildHtmlClipboardData).
    void setHtml(const QString &html, const QString &text);
    void setRichText(const QByteArray &rtf, const QString &text);
    void setPicture(const QImage &picture);
    // One file or folder, as a file manager copies it.
    void setFile(const QString &path);

signals:
    // One change, with all of its content.
    void changed(const ClipboardSnapshot &snapshot);

protected:
    virtual void writeText(const QString &text) = 0;
    virtual void writeHtml(const QString &html, const QString &text) = 0;
    virtual void writeRichText(const QByteArray &rtf, const QString &text) = 0;
    virtual void writePicture(const QImage &picture) = 0;
    virtual void writeFile(const QString &path) = 0;
    // Hands a change to the watchers, marked when the program's own write caused it.
    void report(ClipboardSnapshot snapshot);
    // A write in progress is the program's own copy back, not a new copy: a port that marks
    // its writes on the clipboard marks this one.
    bool writingOwnCopy() const { return m_writing; }

private:
    template<typename Write>
    void writing(Write write);

    bool m_writing = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ClipboardPort::Formats)

// What one change put on the clipboard, taken at once when the change arrived: another copy may
// replace the content while the capture still works on it.
struct ClipboardSnapshot
{
    ClipboardPort::Formats formats;
    // In UTF-8; as the history keeps it (trimmed, CR LF line ends) when textKept says so: a port
    // that reads a copy of many megabytes makes it so as it arrives, without a copy in UTF-16.
    QByteArray text;
    QByteArray html; // "HTML Format" layout, the source address in its header
    QByteArray richText;
    QImage picture;
    QStringList files;
    // The copying application marked the content secret (a password manager's): nothing of it
    // is taken.
    bool secret = false;
    qint64 ownerProcessId = 0;
    // Its executable's name where the port can tell it at arrival: the owner may be gone by
    // the time the change is kept (a copy made while the history loads waits for it).
    QString ownerName;
    // The program's own write caused the change.
    bool fromWithin = false;
    bool textKept = false;
};
