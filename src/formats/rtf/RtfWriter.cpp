/*
 * Turns a text document into RTF bytes, all of them 7-bit, with pictures as hexadecimal digits.
 * Writer first numbers the lists, then walks frames, tables, paragraphs and runs into a body, and
 * only then builds the header. That order matters: runs name fonts and colours by index, and an
 * index is handed out when a run first asks for it, so the header's tables are complete only after
 * the body.
 */
#include "RtfWriter.h"

#include "RtfContent.h"
#include "RtfListStyles.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace {

constexpr int kListLevels = 9;
// Twips are 1/1440 inch: each list level moves in by half an inch, its number hangs a quarter inch
// to the left, and a column without a fixed width gets one inch.
constexpr int kListIndentTwips = 720;
constexpr int kHangingIndentTwips = 360;
constexpr int kDefaultColumnTwips = 1440;

int twipsOfPixels(double pixels)
{
    // At 96 pixels to the inch a pixel is 1440 / 96 = 15 twips, so a margin of 40 pixels becomes
    // 600.
    return int(std::lround(pixels * 15));
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// Text in RTF: 7-bit characters as they are, the rest as \uN (a signed UTF-16 unit) with "?"
// for readers without Unicode.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These three would otherwise start a control or a group: a{b} becomes a\{b\}.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            // The space ends the control word and is swallowed with it; without it, letters that
            // follow would join the name.
            out += "\\tab ";
        } else if (u == 0x2028) {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x80 && u != 0xFFFC) {
            out += "\\u" + number(qint16(u)) + '?';
        }
    }
    return out;
}

class Writer
{
public:
    explicit Writer(const QTextDocument &document)
        : m_document(document)
    {
    }

    QByteArray write()
    {
        // Lists must be numbered before the body refers to them, and the body must be finished
        // before fontTable() and colorTable() are called.
        collectTables();
        QByteArray body;
        writeFrame(body, m_document.rootFrame());
        return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1" + fontTable() + colorTable() + listTables() + '\n' + body + "}";
    }

private:
    // ---- Tables of the header, filled while the body is written

    void collectTables()
    {
        // Asked for first, the default font gets index 0, the one \deff0 names.
        fontIndex(m_document.defaultFont().family());
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            // A list has many blocks but is taken once, at its first block; its place here plus
            // one is its \ls number.
            if (QTextList *list = block.textList(); list && !m_lists.contains(list))
                m_lists << list;
        }
    }

    int fontIndex(const QString &family)
    {
        qsizetype index = m_fonts.indexOf(family);
        if (index < 0) {
            index = m_fonts.size();
            m_fonts << family;
        }
        return int(index);
    }

    int colorIndex(const QColor &color)
    {
        // rgb() leaves out transparency, so colours that differ only in alpha share an entry.
        const QRgb rgb = color.rgb();
        qsizetype index = m_colors.indexOf(rgb);
        if (index < 0) {
            index = m_colors.size();
            m_colors << rgb;
        }
        return int(index) + 1; // entry 0 is the automatic colour
    }

    QByteArray fontTable() const
    {
        QByteArray out = "{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + number(i) + "\\fnil\\fcharset0 " + escaped(m_fonts[i]) + ";}";
        return out + '}';
    }

    QByteArray colorTable() const
    {
        // The lone semicolon is the empty entry 0, which is why colorIndex() counts from 1.
        QByteArray out = "{\\colortbl;";
        for (const QRgb rgb : m_colors)
            out += "\\red" + number(qRed(rgb)) + "\\green" + number(qGreen(rgb)) + "\\blue" + number(qBlue(rgb)) + ';';
        return out + '}';
    }

    // Each list is one \ls of its own, with the same number format on every level.
    QByteArray listTables() const
    {
        if (m_lists.isEmpty())
            return {};
        QByteArray lists = "{\\*\\listtable";
        QByteArray overrides = "{\\*\\listoverridetable";
        for (qsizetype i = 0; i < m_lists.size(); ++i) {
            // One number serves as template, list and override id, and writeParagraph() works out
            // the same number for \ls.
            const QByteArray id = number(i + 1);
            const int format = NumberFormatOfListStyle(m_lists[i]->format().style());
            lists += "{\\list\\listtemplateid" + id;
            for (int level = 0; level < kListLevels; ++level)
                lists += listLevel(format, level);
            lists += "\\listid" + id + '}';
            overrides += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + '}';
        }
        return lists + '}' + overrides + '}';
    }

    static QByteArray listLevel(int format, int level)
    {
        // The first byte of \leveltext is its length: one character for a bullet, two for a number
        // and its full stop. The byte after it stands for the level whose number goes there, and
        // \levelnumbers says that it is at position 1. Levels run from 0 to 8, so one digit after
        // \'0 always makes a valid hex byte.
        const QByteArray text = format == NumberFormatOfListStyle(QTextListFormat::ListDisc)
                                    ? QByteArray("{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}")
                                    : "{\\leveltext\\'02\\'0" + number(level) + ".;}{\\levelnumbers\\'01;}";
        // Level 0 has its text at 720 and its number at 360 twips, level 2 its text at 2160.
        // writeParagraph() repeats these indents and must stay in step with them.
        return "{\\listlevel\\levelnfc" + number(format) + "\\levelnfcn" + number(format)
               + "\\leveljc0\\levelfollow0\\levelstartat1" + text + "\\fi-" + number(kHangingIndentTwips) + "\\li"
               + number(kListIndentTwips * (level + 1)) + '}';
    }

    // ---- Body

    void writeFrame(QByteArray &out, QTextFrame *frame)
    {
        // The iterator gives either a child frame or a block. A frame that is no table leaves no
        // trace of its own: its paragraphs are written in place.
        for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    writeTable(out, table);
                else
                    writeFrame(out, child);
            } else {
                writeParagraph(out, it.currentBlock(), false, "\\par");
            }
        }
    }

    void writeTable(QByteArray &out, QTextTable *table)
    {
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        QByteArray rowDefinition = "\\trowd\\trgaph108";
        int right = 0;
        for (int column = 0; column < table->columns(); ++column) {
            const bool fixed = column < widths.size() && widths[column].type() == QTextLength::FixedLength;
            // \cellx takes the right edge of a cell, not its width, so the widths add up: a fixed
            // 100 pixels and then a column without a width give 1500 and 2940.
            right += fixed ? twipsOfPixels(widths[column].rawValue()) : kDefaultColumnTwips;
            rowDefinition += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                             "\\clbrdrr\\brdrs\\brdrw10\\cellx"
                             + number(right);
        }
        for (int row = 0; row < table->rows(); ++row) {
            // RTF has no table object, only rows, so each row carries the full definition.
            out += rowDefinition + '\n';
            for (int column = 0; column < table->columns(); ++column)
                writeCell(out, table->cellAt(row, column), row, column);
            out += "\\row\n";
        }
    }

    void writeCell(QByteArray &out, const QTextTableCell &cell, int row, int column)
    {
        // A cell that spans others is written once, where it begins.
        if (cell.row() != row || cell.column() != column) {
            // The row still needs one \cell for each \cellx, or the cells after it would move to
            // the left.
            out += "\\pard\\intbl\\cell\n";
            return;
        }
        QList<QTextBlock> blocks;
        for (QTextBlock block = cell.firstCursorPosition().block();
             block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
            blocks << block;
        // \cell ends the last paragraph itself; a \par before it would add an empty one to the
        // cell.
        for (qsizetype i = 0; i < blocks.size(); ++i)
            writeParagraph(out, blocks[i], true, i + 1 == blocks.size() ? "\\cell" : "\\par");
    }

    void writeParagraph(QByteArray &out, const QTextBlock &block, bool inTable, const char *end)
    {
        const QTextBlockFormat format = block.blockFormat();
        // \pard clears what the paragraph before had set, so only settings that differ from the
        // defaults need writing; left alignment is one of those defaults.
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            out += "\\qc";
        else if (alignment & Qt::AlignRight)
            out += "\\qr";
        else if (alignment & Qt::AlignJustify)
            out += "\\qj";
        QTextList *list = block.textList();
        if (list) {
            // List formats count their indent from 1, RTF levels from 0: indent 3 is level 2,
            // while 0 gives level 0 and 12 gives level 8.
            const int level = std::clamp(list->format().indent() - 1, 0, kListLevels - 1);
            out += "\\ls" + number(m_lists.indexOf(list) + 1) + "\\ilvl" + number(level) + "\\li"
                   + number(kListIndentTwips * (level + 1)) + "\\fi-" + number(kHangingIndentTwips);
        } else {
            // A margin that rounds to zero writes nothing, as \pard has already set it to zero.
            if (const int left = twipsOfPixels(format.leftMargin()))
                out += "\\li" + number(left);
            if (const int first = twipsOfPixels(format.textIndent()))
                out += "\\fi" + number(first);
        }
        if (const int right = twipsOfPixels(format.rightMargin()))
            out += "\\ri" + number(right);
        if (const int before = twipsOfPixels(format.topMargin()))
            out += "\\sb" + number(before);
        if (const int after = twipsOfPixels(format.bottomMargin()))
            out += "\\sa" + number(after);
        // Ends the last control word, whichever of them was written.
        out += ' ';
        // Readers that know the list tables ignore this group; others show it as the item's number
        // or bullet.
        if (list)
            out += "{\\listtext " + escaped(list->itemText(block)) + "\\tab}";
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            writeRun(out, it.fragment());
        out += end;
        // A raw line break is no text in RTF, but it ends the control word before it.
        out += '\n';
    }

    void writeRun(QByteArray &out, const QTextFragment &fragment)
    {
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            // One fragment holds each of a row of equal pictures.
            for (qsizetype i = 0; i < fragment.length(); ++i)
                writePicture(out, format.toImageFormat());
            return;
        }
        const QStringList families = format.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? m_document.defaultFont().family() : families.first();
        const double points =
            format.fontPointSize() > 0 ? format.fontPointSize() : m_document.defaultFont().pointSizeF();
        // \fs counts half points, so 10.5 points give \fs21; the lower bound of one point keeps
        // the number positive.
        QByteArray run = "{\\f" + number(fontIndex(family)) + "\\fs" + number(std::lround(std::max(points, 1.0) * 2));
        // RTF's bold is on or off: weights from DemiBold up count as bold, lighter ones are
        // written as normal.
        if (format.fontWeight() >= QFont::DemiBold)
            run += "\\b";
        if (format.fontItalic())
            run += "\\i";
        if (format.fontUnderline())
            run += "\\ul";
        if (format.fontStrikeOut())
            run += "\\strike";
        // NoBrush means that no colour was set; the text then stays with the reader's automatic
        // colour.
        if (format.foreground().style() != Qt::NoBrush)
            run += "\\cf" + number(colorIndex(format.foreground().color()));
        if (format.background().style() != Qt::NoBrush)
            run += "\\highlight" + number(colorIndex(format.background().color()));
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            run += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            run += "\\sub";
        // The space ends the formatting words, and the closing brace ends their effect, so no run
        // has to undo the one before it.
        run += ' ' + escaped(fragment.text()) + '}';
        const QString href = format.anchorHref();
        if (href.isEmpty()) {
            out += run;
            return;
        }
        QString target = href;
        // A quotation mark would end the address early, as the instruction encloses it in quotes.
        target.replace(u'"', QLatin1String("%22"));
        // The instruction holds the target and the result holds the run as shown, so a link made
        // of several fragments becomes several fields with one target.
        out += "{\\field{\\*\\fldinst{HYPERLINK \"" + escaped(target) + "\"}}{\\fldrslt" + run + "}}";
    }

    // As the RTF it came from gave it (PNG or JPEG), otherwise the picture the document shows
    // as PNG; at the size it is shown.
    void writePicture(QByteArray &out, const QTextImageFormat &format)
    {
        const QImage shown = shownPicture(format.name());
        // A picture that the document cannot supply is left out, and the text around it goes on.
        if (shown.isNull())
            return;
        const QByteArray given = format.property(kRtfPictureBytes).toByteArray();
        QByteArray bytes = given;
        QByteArray kind = blipKind(given);
        // Without stored bytes, or with bytes of another format, the shown image is encoded as
        // PNG.
        if (kind.isEmpty()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            shown.save(&buffer, "PNG");
            kind = "\\pngblip";
        }
        // Without a size in the format, the image's own pixels count as its size.
        const double width = format.width() > 0 ? format.width() : shown.width();
        const double height = format.height() > 0 ? format.height() : shown.height();
        // \picw and \pich give the image's pixels, the goal words the size on the page: 200 pixels
        // shown 100 wide give \picw200 and \picwgoal1500. The line break before the data is
        // needed, or the first hex digits would be read as part of the \pichgoal number.
        out += "{\\pict" + kind + "\\picw" + number(shown.width()) + "\\pich" + number(shown.height()) + "\\picwgoal"
               + number(twipsOfPixels(width)) + "\\pichgoal" + number(twipsOfPixels(height)) + '\n' + bytes.toHex()
               + '}';
    }

    static QByteArray blipKind(const QByteArray &bytes)
    {
        // The kind is told by the signature at the front of the data; empty bytes match neither.
        if (bytes.startsWith("\x89PNG"))
            return "\\pngblip";
        if (bytes.startsWith("\xFF\xD8"))
            return "\\jpegblip";
        return {};
    }

    QImage shownPicture(const QString &name) const
    {
        const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(name));
        // The resource may be an image or the bytes of an image file; if it is neither, the result
        // is a null image, which writePicture() tests for.
        if (resource.canConvert<QImage>())
            return resource.value<QImage>();
        return QImage::fromData(resource.toByteArray());
    }

    const QTextDocument &m_document;
    // An entry's place is the number already written into the body, so entries are only ever added
    // at the end.
    QStringList m_fonts;
    QList<QRgb> m_colors;
    // The lists belong to the document, which must stay unchanged while the writer runs.
    QList<QTextList *> m_lists;
};

} // namespace

QByteArray WriteRtf(const QTextDocument &document)
{
    return Writer(document).write();
}
