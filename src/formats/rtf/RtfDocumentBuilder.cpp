/*
 * Fills a QTextDocument from RTF in portions, so that the caller can spread the work over several
 * calls. addMore() draws paragraphs and tables from the parser and hands them in reading order to
 * the Writer, which appends them through one cursor. The Writer lives as long as the builder
 * because its lists, picture count and fresh-block flag carry over from part to part.
 */
#include "RtfDocumentBuilder.h"

#include "RtfParser.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <map>

class RtfDocumentBuilder::Writer
{
public:
    explicit Writer(QTextDocument &document)
        : m_cursor(&document)
    {
    }

    void add(const RtfParagraph &paragraph) { write(m_cursor, paragraph, std::exchange(m_freshBlock, false)); }

    void add(const RtfTable &table)
    {
        // insertTable() leaves the cursor in the first cell, which is why it is moved out of the
        // table at the end.
        QTextTable *grid = m_cursor.insertTable(int(table.rows.size()), columnCount(table), tableFormat(table));
        for (size_t row = 0; row < table.rows.size(); ++row) {
            for (size_t column = 0; column < table.rows[row].size(); ++column) {
                QTextCursor cell = grid->cellAt(int(row), int(column)).firstCursorPosition();
                // A new cell already holds one empty block; its first paragraph takes that block
                // and the later ones add their own.
                bool fresh = true;
                for (const RtfParagraph &paragraph : table.rows[row][column])
                    write(cell, paragraph, std::exchange(fresh, false));
            }
        }
        // A text document always has a block after a table: the next paragraph goes there.
        m_cursor = grid->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_freshBlock = true;
    }

private:
    static int columnCount(const RtfTable &table)
    {
        // A row may have more cells than the definitions have edges: two edges and a row of three
        // cells make three columns. At least one is needed for a table to be inserted.
        size_t columns = table.cellRightsTwips.size();
        for (const auto &row : table.rows)
            columns = std::max(columns, row.size());
        return int(std::max<size_t>(columns, 1));
    }

    static QTextTableFormat tableFormat(const RtfTable &table)
    {
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellSpacing(0);
        format.setCellPadding(2);
        QList<QTextLength> widths;
        // Widths are the distances between neighbouring edges: 1500 and 4500 twips give columns of
        // 100 and 200 pixels. An edge left of the one before gives width 0.
        int left = 0;
        for (const int right : table.cellRightsTwips) {
            widths << QTextLength(QTextLength::FixedLength, PixelsOfTwips(std::max(right - left, 0)));
            left = right;
        }
        if (!widths.isEmpty())
            format.setColumnWidthConstraints(widths);
        return format;
    }

    void write(QTextCursor &cursor, const RtfParagraph &paragraph, bool freshBlock)
    {
        // A fresh block is empty and only needs its formats; inserting another would leave a blank
        // line above the paragraph.
        if (freshBlock) {
            cursor.setBlockFormat(paragraph.format);
            cursor.setBlockCharFormat(markerFormat(paragraph));
        } else {
            cursor.insertBlock(paragraph.format, markerFormat(paragraph));
        }
        for (const RtfRun &run : paragraph.runs) {
            if (run.picture.isNull())
                cursor.insertText(run.text, run.format);
            else
                insertPicture(cursor, run);
        }
        if (paragraph.list)
            addToList(cursor, *paragraph.list);
    }

    // A list's number or bullet is drawn in the block's character format: the font, size and
    // colour of the paragraph's first text, on the baseline and without a link.
    static QTextCharFormat markerFormat(const RtfParagraph &paragraph)
    {
        const auto text = std::find_if(paragraph.runs.begin(), paragraph.runs.end(),
                                       [](const RtfRun &run) { return run.picture.isNull(); });
        // Without a text run, as in a paragraph of pictures, the marker has the default format.
        if (text == paragraph.runs.end())
            return {};
        QTextCharFormat format = text->format;
        format.clearProperty(QTextFormat::TextVerticalAlignment);
        format.setAnchor(false);
        format.clearProperty(QTextFormat::AnchorHref);
        format.clearProperty(QTextFormat::TextUnderlineStyle);
        format.clearProperty(QTextFormat::BackgroundBrush);
        return format;
    }

    // The document holds the picture as a resource under a name of its own.
    void insertPicture(QTextCursor &cursor, const RtfRun &run)
    {
        // The count makes each name unique, so one picture does not replace another; the image
        // format finds its resource by this name.
        const QString name = QStringLiteral("rtf-picture:%1").arg(++m_pictures);
        cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), run.picture);
        QTextImageFormat format = run.format.toImageFormat();
        format.setName(name);
        cursor.insertImage(format);
    }

    void addToList(QTextCursor &cursor, const RtfListItem &item)
    {
        const auto found = m_lists.find(item.key);
        if (found != m_lists.end()) {
            // Paragraphs with the same key join the first one's list even when others stand
            // between them, so its numbering goes on. The style and indent come from the item that
            // created the list.
            found->second->add(cursor.block());
            return;
        }
        QTextListFormat format;
        format.setStyle(item.style);
        format.setIndent(item.level + 1);
        m_lists.emplace(item.key, cursor.createList(format));
    }

    QTextCursor m_cursor;
    // True while the cursor stands in an empty block that the next paragraph should take: at the
    // start and after a table.
    bool m_freshBlock = true;
    int m_pictures = 0;
    // The lists belong to the document; these pointers do not own them.
    std::map<std::tuple<int, int, int>, QTextList *> m_lists;
};

namespace {

constexpr qsizetype kReadAhead = 16 * 1024; // characters of RTF read at a time

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument &document, const QString &rtf)
    : m_rtf(rtf),
      m_parser(m_rtf)
{
    // Clearing leaves the single empty block that a new Writer expects, so it has to come first.
    document.clear();
    m_writer = std::make_unique<Writer>(document);
}

RtfDocumentBuilder::~RtfDocumentBuilder() = default;

bool RtfDocumentBuilder::addMore(int parts)
{
    // A paragraph or a whole table uses up one part, while reading more RTF uses none. A read may
    // yield no content, and then the loop simply reads on.
    while (parts > 0) {
        if (m_next == m_content.size()) {
            // This is tested before the next read, so the content of the last read is still
            // written before the end is reported.
            if (m_parsed)
                return true;
            m_parsed = m_parser.readMore(kReadAhead);
            m_content = m_parser.takeContent();
            m_next = 0;
            continue;
        }
        std::visit([this](const auto &part) { m_writer->add(part); }, m_content[m_next++]);
        --parts;
    }
    // When the budget runs out exactly on the last part, the end is reported now, without another
    // call.
    return m_parsed && m_next == m_content.size();
}
