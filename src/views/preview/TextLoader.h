#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class QTextDocument;
class QTextEdit;
class RtfDocumentBuilder;

// Puts a long text into a text box without holding up the window. A text document lays out
// everything before a change at its end, so a growing document would be laid out again and
// again: instead the box shows the text's start at once, while the whole text is built in a
// document of its own, a slice at a time from the event loop, and takes the start's place when
// it is complete. Loading again, or cancelling, drops what was still to come.
class TextLoader : public QObject
{
    Q_OBJECT
public:
    explicit TextLoader(QTextEdit *box);
    ~TextLoader() override;

    // Plain text with its web and mail addresses made into links.
    void loadPlainText(const QString &text);
    // firstLine, when given, goes above the RTF's text in a line of its own.
    void loadRichText(const QString &rtf, const QString &firstLine = {});
    // Puts the whole text in the box now.
    void finish();
    // A copy of another box's text, pictures and formatting included.
    void showCopyOf(const QTextDocument &document);
    void cancel();

private:
    QTextDocument *newDocument() const;
    void start();
    // Adds slices until the time is up; true once everything is in.
    bool addSlices(qint64 budgetNs);
    bool addPlainSlice();
    void show(QTextDocument *document);

    QTextEdit *m_box;
    QPointer<QTextDocument> m_building;
    QString m_text;
    qsizetype m_textDone = 0;
    std::unique_ptr<RtfDocumentBuilder> m_builder;
    QTimer m_timer;
};
