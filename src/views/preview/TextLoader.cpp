#include "TextLoader.h"

#include "LinkedText.h"

#include "formats/rtf/RtfDocumentBuilder.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <limits>

namespace {

// The start is copied for showing: together they stay well within what the eye notices.
constexpr qint64 kFirstBudgetNs = 20'000'000;
constexpr qint64 kSliceBudgetNs = 12'000'000;
constexpr qsizetype kPlainSlice = 16 * 1024;
constexpr int kRichSlice = 50; // paragraphs or tables

} // namespace

TextLoader::TextLoader(QTextEdit *box)
    : QObject(box),
      m_box(box)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (addSlices(kSliceBudgetNs))
            finish();
    });
}

TextLoader::~TextLoader() = default;

QTextDocument *TextLoader::newDocument() const
{
    auto *document = new QTextDocument(m_box);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(m_box->font());
    return document;
}

void TextLoader::loadPlainText(const QString &text)
{
    cancel();
    m_building = newDocument();
    m_text = text;
    start();
}

void TextLoader::loadRichText(const QString &rtf, const QString &firstLine)
{
    cancel();
    m_building = newDocument();
    m_builder = std::make_unique<RtfDocumentBuilder>(*m_building, rtf);
    if (!firstLine.isEmpty()) {
        // The builder's own place moves on past the line.
        QTextCursor cursor(m_building);
        cursor.insertText(firstLine);
        cursor.insertBlock();
    }
    start();
}

// What fits in a short time shows at once; a longer text shows its start meanwhile.
void TextLoader::start()
{
    if (addSlices(kFirstBudgetNs)) {
        finish();
        return;
    }
    QTextDocument *start = m_building->clone(m_box);
    start->setUndoRedoEnabled(false);
    show(start);
    m_timer.start();
}

void TextLoader::finish()
{
    if (!m_building)
        return;
    addSlices(std::numeric_limits<qint64>::max());
    const int scrolled = m_box->verticalScrollBar()->value();
    show(m_building);
    m_box->verticalScrollBar()->setValue(scrolled);
    m_building = nullptr;
    cancel();
}

void TextLoader::cancel()
{
    m_timer.stop();
    if (m_building && m_building != m_box->document())
        delete m_building;
    m_building = nullptr;
    m_text.clear();
    m_textDone = 0;
    m_builder.reset();
}

void TextLoader::showCopyOf(const QTextDocument &document)
{
    cancel();
    show(document.clone(m_box));
}

void TextLoader::show(QTextDocument *document)
{
    // The box deletes a document of its own itself; ours go once the box has let go.
    QTextDocument *old = m_box->document();
    const bool ours = old != document && old->parent() == m_box;
    m_box->setDocument(document);
    if (ours)
        old->deleteLater();
}

bool TextLoader::addSlices(qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    while (!done && clock.nsecsElapsed() < budgetNs)
        done = m_builder ? m_builder->addMore(kRichSlice) : addPlainSlice();
    return done;
}

// Slices end after a line break where one is near, so that no line and no address is split.
bool TextLoader::addPlainSlice()
{
    qsizetype end = std::min(m_textDone + kPlainSlice, m_text.size());
    if (end < m_text.size()) {
        const qsizetype lineEnd = m_text.lastIndexOf(u'\n', end - 1);
        if (lineEnd >= m_textDone)
            end = lineEnd + 1;
    }
    QTextCursor cursor(m_building);
    cursor.movePosition(QTextCursor::End);
    InsertTextWithLinks(cursor, QStringView(m_text).sliced(m_textDone, end - m_textDone));
    m_textDone = end;
    return m_textDone == m_text.size();
}
