/*
 * Turns RTF into a sequence of paragraphs and tables, in steps whose size the caller picks. The
 * Reader hands each token to take(), which changes the state of the current group, collects
 * characters, or ends a paragraph, cell or row. Characters pass from undecoded bytes to text, then
 * to runs, paragraphs and cells, and flushText() has to run before the formatting or destination
 * they depend on changes. Fonts, colours and lists are looked up as text is completed, so their
 * tables must come before the text that refers to them.
 */
#include "RtfParser.h"

#include "RtfCodePages.h"
#include "RtfListStyles.h"
#include "RtfTokenizer.h"
#include "RtfWords.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

namespace {

constexpr int kDefaultCodePage = 1252;
// RTF gives font sizes in half points, so 24 is 12 pt.
constexpr int kDefaultHalfPoints = 24;

// Decides what the characters and words of the current group are: body text, part of a font's
// name, picture digits or nothing at all.
enum class Destination {
    Body,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrides,
    FieldInstruction,
    LegacyList,
    Picture,
    Skip
};

struct CharState
{
    // Negative means that no font was chosen, and the document's default font stands in.
    int font = -1;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 = automatic
    int background = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    bool operator==(const CharState &) const = default;
};

// Lengths are in twips, 1440 to the inch, and become pixels when a paragraph ends. The state
// outlives the paragraph, so the next one starts with the same values until they are changed or
// reset.
struct ParagraphState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int firstLine = 0;
    int before = 0;
    int after = 0;
    bool inTable = false;
    int listOverride = 0; // \lsN
    int listLevel = 0;    // \ilvlN
};

// What a group takes over from the one around it. Changes made inside are undone when the group
// closes.
struct GroupState
{
    Destination destination = Destination::Body;
    CharState chars;
    ParagraphState paragraph;
    int unicodeSkip = 1;
    QString link; // the target of the hyperlink field whose result this is
};

// A list level as the older \pn words describe it.
struct LegacyList
{
    int numberFormat = 23;
    int level = 0;
};

// A \pict group as read so far.
struct Picture
{
    QByteArray hex;
    int widthTwips = 0; // \picwgoal
    int heightTwips = 0;
    int scaleX = 100;
    int scaleY = 100;
};

struct Font
{
    QString name;
    // Zero means that the font names none, and the document's code page is used.
    int codePage = 0;
    bool named = false; // its name ended with ";"
};

// The address of a HYPERLINK field instruction: its first quoted argument, or its first word.
QString hyperlinkTarget(const QString &instruction)
{
    const QString text = instruction.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    const QString rest = text.mid(9).trimmed();
    if (rest.startsWith(u'"')) {
        // For HYPERLINK "a b" \o the rest starts at the first quote. The closing quote is at 4, so
        // 3 characters from position 1 give a b. Without a closing quote, everything after the
        // opening one is taken.
        const qsizetype end = rest.indexOf(u'"', 1);
        return rest.mid(1, end < 0 ? -1 : end - 1);
    }
    return rest.section(u' ', 0, 0);
}

} // namespace

// Keeps the half-built paragraph, cell, row and table along with the reading position, so that
// reading can stop between two tokens and go on in a later call.
class RtfParser::Reader
{
public:
    explicit Reader(QStringView rtf)
        : m_tokens(rtf)
    {
    }

    // Takes whole tokens, so it may read somewhat past the requested amount. True means that the
    // end was reached and the leftovers were closed; further calls then change nothing.
    bool readMore(qsizetype characters)
    {
        if (m_finished)
            return true;
        const qsizetype start = m_tokens.position();
        // Comparing with the remainder, instead of adding first, keeps a huge request from
        // overflowing. At position 900 of 1000, a request for 400 finds 100 left and stops at
        // 1000.
        const qsizetype stop = m_tokens.size() - start > characters ? start + characters : m_tokens.size();
        RtfToken token;
        while (m_tokens.position() < stop && m_tokens.next(token))
            take(token);
        if (m_tokens.position() < m_tokens.size())
            return false;
        // Pending text has to become a run first, or the check below would miss it. The paragraph
        // is ended before the table because it may belong to the table's last cell.
        flushText();
        if (!m_paragraph.runs.empty())
            endParagraph();
        closeTable();
        m_finished = true;
        return true;
    }

    // Hands over each finished paragraph or table once. One that is still being read is not
    // included and comes with a later call.
    RtfContent takeContent() { return std::exchange(m_content, {}); }
    bool leftOutContent() const { return m_leftOutContent; }

private:
    void take(const RtfToken &token)
    {
        switch (token.kind) {
        case RtfToken::Text: textRun(token.text); break;
        case RtfToken::GroupStart: openGroup(); break;
        case RtfToken::GroupEnd: closeGroup(); break;
        case RtfToken::ControlWord: controlWord(FindRtfWord(token.name()), token.parameter); break;
        case RtfToken::ControlSymbol: controlSymbol(token.symbol); break;
        case RtfToken::HexByte: hexByte(token.byte); break;
        // The data is not kept and merely counts as a fallback item. A picture that holds nothing
        // else yields no image and is noted as left-out content.
        case RtfToken::Binary: m_fallback.consume(); break;
        }
    }

    // ---- Groups

    void openGroup()
    {
        flushText();
        // A fallback does not reach across a brace.
        m_fallback.cancel();
        m_stack.push_back(m_state);
        m_destinationStarred = false;
    }

    void closeGroup()
    {
        // Must happen while the group's own state is in force; once the outer state is back, the
        // text would take on the wrong formatting.
        flushText();
        m_fallback.cancel();
        // A closing brace without a partner is ignored.
        if (m_stack.empty())
            return;
        // The document's last paragraph may lack its \par: it ends with the document's group.
        if (m_stack.size() == 1 && !m_paragraph.runs.empty())
            endParagraph();
        const Destination leaving = m_state.destination;
        m_state = m_stack.back();
        m_stack.pop_back();
        // A font may sit in a group of its own inside the table. Leaving such a group keeps the
        // current font; only leaving the table itself gives it up.
        if (leaving == Destination::FontTable && m_state.destination != Destination::FontTable)
            m_currentFont = -1;
        // Groups nested in the picture may close before its digits are complete, so only the step
        // out of the picture decodes them.
        if (leaving == Destination::Picture && m_state.destination != Destination::Picture)
            endPicture();
    }

    // ---- Reading

    void controlSymbol(QChar c)
    {
        // Handled ahead of the fallback, so that this mark does not use up a fallback item.
        if (c == u'*') {
            m_destinationStarred = true;
            return;
        }
        if (m_fallback.consume())
            return;
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}': text(c); break;
        case u'~': character(QChar(0x00A0)); break;
        case u'_': character(QChar(0x2011)); break;
        // A backslash before a line break means the same as \par.
        case u'\r':
        case u'\n': endParagraph(); break;
        default: // "\-" (optional hyphen) and symbols that stand for no text
            break;
        }
    }

    void hexByte(uchar value)
    {
        if (m_fallback.consume())
            return;
        // Only these destinations keep text from bytes; elsewhere the byte is dropped.
        if (m_state.destination == Destination::Body || m_state.destination == Destination::FontTable
            || m_state.destination == Destination::FieldInstruction)
            m_bytes += char(value);
    }

    void controlWord(const RtfWordEntry &entry, std::optional<int> parameter)
    {
        if (m_fallback.consume())
            return;
        // The order of the checks from here on matters. Words in a skipped group do nothing, a
        // known destination is entered even with \* before it, and any other starred word skips
        // its group. Only then come words that hold in every remaining destination, and last those
        // of a single one.
        const bool starred = std::exchange(m_destinationStarred, false);
        if (m_state.destination == Destination::Skip || destinationWord(entry.word))
            return;
        // "\*" marks a destination that readers may skip when they do not know it.
        if (starred) {
            setDestination(Destination::Skip);
            return;
        }
        if (documentWord(entry.word, parameter))
            return;
        switch (m_state.destination) {
        case Destination::FontTable: fontTableWord(entry.word, parameter); return;
        case Destination::ColorTable: colorTableWord(entry.word, parameter); return;
        case Destination::ListTable: listTableWord(entry.word, parameter); return;
        case Destination::ListOverrides: listOverrideWord(entry.word, parameter); return;
        case Destination::LegacyList: legacyListWord(entry.word, parameter); return;
        case Destination::Picture: pictureWord(entry.word, parameter); return;
        case Destination::Body:
        case Destination::FieldInstruction: bodyWord(entry, parameter); return;
        case Destination::Skip: return;
        }
    }

    // ---- Destinations

    bool destinationWord(RtfWord word)
    {
        switch (word) {
        case RtfWord::Skipped:
        case RtfWord::ListText: setDestination(Destination::Skip); break;
        case RtfWord::UnshownContent:
            setDestination(Destination::Skip);
            m_leftOutContent = true;
            break;
        case RtfWord::FontTable: setDestination(Destination::FontTable); break;
        case RtfWord::ColorTable: setDestination(Destination::ColorTable); break;
        case RtfWord::ListTable: setDestination(Destination::ListTable); break;
        case RtfWord::ListOverrideTable: setDestination(Destination::ListOverrides); break;
        case RtfWord::FieldInstruction:
            // The instruction is kept outside the group state, so it is still there after this
            // group has closed and the result group needs its address.
            setDestination(Destination::FieldInstruction);
            m_instruction.clear();
            break;
        case RtfWord::FieldResult:
            setDestination(Destination::Body);
            // Set for the whole result group and handed down to groups inside it. A field that is
            // no hyperlink gives an empty address, and its result shows as ordinary text.
            m_state.link = hyperlinkTarget(m_instruction);
            break;
        case RtfWord::LegacyList:
            setDestination(Destination::LegacyList);
            m_legacyList = LegacyList{};
            break;
        case RtfWord::ShapePicture: break; // read as its surrounding, the \pict inside shown
        case RtfWord::Picture:
            setDestination(Destination::Picture);
            m_picture = Picture{};
            break;
        default: return false;
        }
        return true;
    }

    // Pending bytes and text are flushed under the old destination, since the destination decides
    // where they go.
    void setDestination(Destination destination)
    {
        flushText();
        m_state.destination = destination;
    }

    bool documentWord(RtfWord word, std::optional<int> parameter)
    {
        switch (word) {
        case RtfWord::CodePage:
            // Bytes already read belong to the former code page.
            flushText();
            m_codePage = parameter.value_or(m_codePage);
            break;
        case RtfWord::DefaultFont: m_defaultFont = parameter.value_or(m_defaultFont); break;
        // A missing count is 1, and a negative one becomes 0, which drops nothing.
        case RtfWord::UnicodeSkip: m_state.unicodeSkip = std::max(parameter.value_or(1), 0); break;
        case RtfWord::Unicode:
            if (parameter)
                unicode(*parameter);
            m_fallback.start(m_state.unicodeSkip);
            break;
        default: return false;
        }
        return true;
    }

    void fontTableWord(RtfWord word, std::optional<int> parameter)
    {
        if (!parameter)
            return;
        if (word == RtfWord::Font) {
            // Bytes still waiting are part of the previous font's name and need its code page, so
            // they go before the current font changes.
            flushText();
            m_currentFont = *parameter;
            m_fonts[m_currentFont] = Font{};
        } else if (word == RtfWord::Charset && m_currentFont >= 0) {
            m_fonts[m_currentFont].codePage = CodePageOfCharset(*parameter);
        } else if (word == RtfWord::FontCodePage && m_currentFont >= 0) {
            m_fonts[m_currentFont].codePage = *parameter;
        }
    }

    void colorTableWord(RtfWord word, std::optional<int> parameter)
    {
        // A missing value counts as 0 and a large one as 255, so \red300 gives full red.
        const int value = std::clamp(parameter.value_or(0), 0, 255);
        switch (word) {
        case RtfWord::Red: m_color.setRed(value); break;
        case RtfWord::Green: m_color.setGreen(value); break;
        case RtfWord::Blue: m_color.setBlue(value); break;
        default: return;
        }
        m_colorSet = true;
    }

    // The levels are gathered first and stored under the list's id when that comes, so the id has
    // to follow them. A level counts as decimal, 0, until its format is read: two levels, of which
    // only the second names format 23, are stored as 0 and 23.
    void listTableWord(RtfWord word, std::optional<int> parameter)
    {
        switch (word) {
        case RtfWord::List: m_listDefinition = {}; break;
        case RtfWord::ListLevel: m_listDefinition.push_back(0); break;
        case RtfWord::LevelNumberFormat:
            if (parameter && !m_listDefinition.empty())
                m_listDefinition.back() = *parameter;
            break;
        case RtfWord::ListId:
            if (parameter)
                m_lists[*parameter] = m_listDefinition;
            break;
        default: break;
        }
    }

    // The list id has to come before the \ls number tied to it. After \listid77\ls2, a paragraph
    // with \ls2 finds the levels of list 77.
    void listOverrideWord(RtfWord word, std::optional<int> parameter)
    {
        if (word == RtfWord::ListId && parameter)
            m_overrideList = *parameter;
        else if (word == RtfWord::ListOverride && parameter)
            m_overrides[*parameter] = m_overrideList;
    }

    // The formats are the numbers that ListStyleOfNumberFormat() knows. Levels count from 1 in the
    // RTF and from 0 here, so 3 becomes 2, and 12 is held at 8.
    void legacyListWord(RtfWord word, std::optional<int> parameter)
    {
        switch (word) {
        case RtfWord::LegacyBullet: m_legacyList = LegacyList{23, 0}; break;
        case RtfWord::LegacyBody: m_legacyList->level = 0; break;
        case RtfWord::LegacyLevel: m_legacyList->level = std::clamp(parameter.value_or(1) - 1, 0, 8); break;
        case RtfWord::LegacyDecimal: m_legacyList->numberFormat = 0; break;
        case RtfWord::LegacyUpperRoman: m_legacyList->numberFormat = 1; break;
        case RtfWord::LegacyLowerRoman: m_legacyList->numberFormat = 2; break;
        case RtfWord::LegacyUpperLetter: m_legacyList->numberFormat = 3; break;
        case RtfWord::LegacyLowerLetter: m_legacyList->numberFormat = 4; break;
        default: break;
        }
    }

    void pictureWord(RtfWord word, std::optional<int> parameter)
    {
        const int value = parameter.value_or(0);
        switch (word) {
        case RtfWord::PictureWidth: m_picture.widthTwips = value; break;
        case RtfWord::PictureHeight: m_picture.heightTwips = value; break;
        case RtfWord::PictureScaleX: m_picture.scaleX = value; break;
        case RtfWord::PictureScaleY: m_picture.scaleY = value; break;
        default: break;
        }
    }

    // The picture's bytes read as whatever Qt knows (PNG, JPEG); nothing when it knows none. The
    // bytes go with the picture, so that a writer gives back the picture as it came.
    void endPicture()
    {
        const Picture picture = std::exchange(m_picture, Picture{});
        // By now the state is that of the surrounding group, so a picture inside a field's
        // instruction, for example, is passed over.
        if (m_state.destination != Destination::Body)
            return;
        const QByteArray bytes = QByteArray::fromHex(picture.hex);
        const QImage image = QImage::fromData(bytes);
        if (image.isNull()) {
            m_leftOutContent = true;
            return;
        }
        // A goal size wins over the image's own, and a scale of 0 or less counts as 100 percent.
        // An image 200 pixels wide with no goal and a scale of 50 is shown 100 wide.
        auto shownSize = [](int goalTwips, int pixels, int scale) {
            const double size = goalTwips > 0 ? PixelsOfTwips(goalTwips) : pixels;
            return size * (scale > 0 ? scale : 100) / 100.0;
        };
        QTextImageFormat format;
        format.setProperty(kRtfPictureBytes, bytes);
        format.setWidth(shownSize(picture.widthTwips, image.width(), picture.scaleX));
        format.setHeight(shownSize(picture.heightTwips, image.height(), picture.scaleY));
        flushText();
        m_paragraph.runs.emplace_back(image, format);
    }

    // ---- Body

    void bodyWord(const RtfWordEntry &entry, std::optional<int> parameter)
    {
        // Each helper returns true for a word it handles, so the chain ends at the first that
        // does. Only a word left over by all three can stand for a character.
        if (!characterWord(entry.word, parameter) && !paragraphWord(entry.word, parameter)
            && !tableWord(entry.word, parameter) && entry.word == RtfWord::Character)
            character(QChar(entry.character));
    }

    bool characterWord(RtfWord word, std::optional<int> parameter)
    {
        // Changes are made to a copy and compared at the end, so a word that changes nothing does
        // not split the run.
        CharState chars = m_state.chars;
        // Both \b and \b1 switch on; \b0 switches off.
        const bool on = parameter.value_or(1) != 0;
        switch (word) {
        case RtfWord::Plain:
            chars = CharState{};
            chars.font = m_defaultFont;
            break;
        case RtfWord::Bold: chars.bold = on; break;
        case RtfWord::Italic: chars.italic = on; break;
        case RtfWord::Underline: chars.underline = on; break;
        case RtfWord::UnderlineNone: chars.underline = false; break;
        case RtfWord::Strike: chars.strike = on; break;
        case RtfWord::Font: chars.font = parameter.value_or(chars.font); break;
        case RtfWord::FontSize: chars.halfPoints = parameter.value_or(0) > 0 ? *parameter : kDefaultHalfPoints; break;
        case RtfWord::Foreground: chars.foreground = parameter.value_or(0); break;
        case RtfWord::Background: chars.background = parameter.value_or(0); break;
        case RtfWord::Superscript: chars.vertical = QTextCharFormat::AlignSuperScript; break;
        case RtfWord::Subscript: chars.vertical = QTextCharFormat::AlignSubScript; break;
        case RtfWord::NoSuperSub: chars.vertical = QTextCharFormat::AlignNormal; break;
        default: return false;
        }
        if (!(chars == m_state.chars)) {
            flushText(); // the text so far keeps the formatting it was written in
            m_state.chars = chars;
        }
        return true;
    }

    bool paragraphWord(RtfWord word, std::optional<int> parameter)
    {
        ParagraphState &paragraph = m_state.paragraph;
        const int value = parameter.value_or(0);
        switch (word) {
        // A line break ends the paragraph too; what follows is a new paragraph with the same
        // alignment, indents and list.
        case RtfWord::Paragraph:
        case RtfWord::Break: endParagraph(); break;
        case RtfWord::ParagraphDefault:
            paragraph = ParagraphState{};
            // The legacy list needs its own reset. It is kept outside the group state because its
            // \pn group closes before the text it applies to, and would take the list with it.
            m_legacyList.reset();
            break;
        case RtfWord::AlignLeft: paragraph.alignment = Qt::AlignLeft; break;
        case RtfWord::AlignCenter: paragraph.alignment = Qt::AlignHCenter; break;
        case RtfWord::AlignRight: paragraph.alignment = Qt::AlignRight; break;
        case RtfWord::AlignJustify: paragraph.alignment = Qt::AlignJustify; break;
        case RtfWord::LeftIndent: paragraph.left = value; break;
        case RtfWord::RightIndent: paragraph.right = value; break;
        case RtfWord::FirstLineIndent: paragraph.firstLine = value; break;
        case RtfWord::SpaceBefore: paragraph.before = value; break;
        case RtfWord::SpaceAfter: paragraph.after = value; break;
        case RtfWord::ListOverride: paragraph.listOverride = value; break;
        // Keeps the level from 0 to 8, so the index that listItem() makes of it is not negative.
        case RtfWord::ListLevelNumber: paragraph.listLevel = std::clamp(value, 0, 8); break;
        default: return false;
        }
        return true;
    }

    bool tableWord(RtfWord word, std::optional<int> parameter)
    {
        switch (word) {
        case RtfWord::InTable: m_state.paragraph.inTable = true; break;
        // The edges stay until the next row definition, so a row without one takes over those of
        // the row before.
        case RtfWord::RowDefaults: m_rowRights.clear(); break;
        case RtfWord::CellRight:
            if (parameter)
                m_rowRights.push_back(*parameter);
            break;
        case RtfWord::Cell:
            // Puts the paragraph in the cell even if \intbl was missing. An empty paragraph is
            // added as well, so an empty cell still keeps its place in the row.
            m_state.paragraph.inTable = true;
            endParagraph();
            m_row.push_back(std::move(m_cell));
            // A moved-from vector has no promised content, so it is cleared before it is used
            // again.
            m_cell.clear();
            break;
        case RtfWord::Row: endRow(); break;
        default: return false;
        }
        return true;
    }

    void unicode(int value)
    {
        if (const QChar c = RtfUnicodeCharacter(value); !c.isNull())
            character(c);
    }

    // Plain characters up to the next group, control word or line break: in the body, one piece.
    void textRun(QStringView run)
    {
        run = m_fallback.consume(run);
        if (m_state.destination == Destination::Picture) {
            m_picture.hex += run.toLatin1(); // blanks between the digits are passed over when decoded
            return;
        }
        // With no bytes waiting, the run can be appended whole. Otherwise it goes through
        // character() one by one, which puts the decoded bytes in front of it.
        if (m_state.destination == Destination::Body && m_bytes.isEmpty()) {
            m_text += run;
            return;
        }
        for (const QChar c : run)
            text(c);
    }

    void text(QChar c)
    {
        if (m_fallback.consume())
            return;
        switch (m_state.destination) {
        case Destination::FontTable: fontNameCharacter(c); break;
        case Destination::ColorTable:
            if (c == u';')
                endColor();
            break;
        case Destination::Body:
        case Destination::FieldInstruction:
            if (c.unicode() >= 0x20 || c == u'\t')
                character(c);
            break;
        default: break;
        }
    }

    // Takes a character that is already decoded and sends it where the destination wants it. Bytes
    // read earlier go first, to keep the order of the text.
    void character(QChar c)
    {
        if (m_state.destination == Destination::Skip)
            return;
        flushBytes();
        if (m_state.destination == Destination::FieldInstruction)
            m_instruction += c;
        else if (m_state.destination == Destination::FontTable)
            fontNameCharacter(c);
        else if (m_state.destination == Destination::Body)
            m_text += c;
    }

    // Characters before the first \f word have no font to go to. After the semicolon the name is
    // closed, so Arial;x stays Arial.
    void fontNameCharacter(QChar c)
    {
        if (m_currentFont < 0)
            return;
        Font &font = m_fonts[m_currentFont];
        if (font.named)
            return;
        if (c == u';')
            font.named = true;
        else
            font.name += c;
    }

    // An entry without components becomes an invalid colour, which stands for automatic. The table
    // ;\red255\green0\blue0; gives an invalid colour at 0 and red at 1, so \cf1 is red.
    void endColor()
    {
        m_colors.push_back(m_colorSet ? m_color : QColor());
        m_color = QColor(0, 0, 0);
        m_colorSet = false;
    }

    // In the font table the font being defined decides, elsewhere the font of the text. If that
    // font is unknown or names no code page, the document's is used.
    int codePage() const
    {
        const int font = m_state.destination == Destination::FontTable ? m_currentFont : m_state.chars.font;
        const auto found = m_fonts.find(font >= 0 ? font : m_defaultFont);
        return found != m_fonts.end() && found->second.codePage != 0 ? found->second.codePage : m_codePage;
    }

    // Bytes are decoded together: in a multi-byte code page one character spans two of them.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        QString decoded;
        m_decoders.decode(codePage(), m_bytes, decoded);
        // Cleared before the loop, because character() calls back into this method and would
        // otherwise decode the same bytes again without end.
        m_bytes.clear();
        for (const QChar c : std::as_const(decoded))
            character(c);
    }

    // Ends the run of text in the current formatting.
    void flushText()
    {
        flushBytes();
        if (m_text.isEmpty())
            return;
        // The initial state equals a default CharState. Without m_formatMade the first run would
        // therefore pass as unchanged and get an empty format, lacking even its size.
        if (!(m_formatState == m_state.chars) || m_formatLink != m_state.link || !m_formatMade) {
            m_format = charFormat();
            m_formatState = m_state.chars;
            m_formatLink = m_state.link;
            m_formatMade = true;
        }
        m_paragraph.runs.push_back({m_text, m_format});
        m_text.clear();
    }

    // Sets little beyond the font and size unless the state departs from the default, leaving
    // other properties unset. A font that is unknown or has a blank name sets no family.
    QTextCharFormat charFormat() const
    {
        const CharState &chars = m_state.chars;
        QTextCharFormat format;
        const auto font = m_fonts.find(chars.font >= 0 ? chars.font : m_defaultFont);
        if (font != m_fonts.end() && !font->second.name.trimmed().isEmpty())
            format.setFontFamilies({font->second.name.trimmed()});
        format.setFontPointSize(chars.halfPoints / 2.0);
        if (chars.bold)
            format.setFontWeight(QFont::Bold);
        if (chars.italic)
            format.setFontItalic(true);
        if (chars.underline)
            format.setFontUnderline(true);
        if (chars.strike)
            format.setFontStrikeOut(true);
        if (const QColor color = colorAt(chars.foreground); color.isValid())
            format.setForeground(color);
        if (const QColor color = colorAt(chars.background); color.isValid())
            format.setBackground(color);
        if (chars.vertical != QTextCharFormat::AlignNormal)
            format.setVerticalAlignment(chars.vertical);
        if (!m_state.link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(m_state.link);
        }
        return format;
    }

    // Index 0 is automatic whatever the table holds there; it gives an invalid colour, as does an
    // index past the end.
    QColor colorAt(int index) const
    {
        return index > 0 && index < int(m_colors.size()) ? m_colors[size_t(index)] : QColor();
    }

    // ---- Paragraphs and tables

    void endParagraph()
    {
        // The flush may add the paragraph's last run. Outside the body nothing more happens, and
        // the paragraph stays open.
        flushText();
        if (m_state.destination != Destination::Body)
            return;
        const ParagraphState &state = m_state.paragraph;
        m_paragraph.list = listItem(state);
        QTextBlockFormat &format = m_paragraph.format;
        if (state.alignment != Qt::AlignLeft)
            format.setAlignment(state.alignment);
        // A list's own indent places its items; the RTF's indents would add to it.
        if (!m_paragraph.list) {
            if (state.left != 0)
                format.setLeftMargin(PixelsOfTwips(state.left));
            if (state.firstLine != 0)
                format.setTextIndent(PixelsOfTwips(state.firstLine));
        }
        if (state.right != 0)
            format.setRightMargin(PixelsOfTwips(state.right));
        if (state.before != 0)
            format.setTopMargin(PixelsOfTwips(state.before));
        if (state.after != 0)
            format.setBottomMargin(PixelsOfTwips(state.after));

        // Plain paragraphs part the lists around them. Bullets before the first one have run -1
        // and those after it -2, which makes them a new list.
        if (!m_paragraph.list)
            ++m_listBreaks;
        // Paragraphs in a table gather in the open cell. Any other paragraph closes the table,
        // which must be added first to keep the document's order.
        if (state.inTable) {
            m_cell.push_back(std::move(m_paragraph));
        } else {
            closeTable();
            m_content.emplace_back(std::move(m_paragraph));
        }
        m_paragraph = {};
    }

    std::optional<RtfListItem> listItem(const ParagraphState &state) const
    {
        // A \ls number wins over a legacy list. It leads to a list id, and that to the formats of
        // the levels; if either is unknown or the level is not defined, the paragraph gets a
        // bullet.
        if (state.listOverride > 0) {
            const auto override = m_overrides.find(state.listOverride);
            const auto list = override != m_overrides.end() ? m_lists.find(override->second) : m_lists.end();
            const int level = state.listLevel;
            const int format =
                list != m_lists.end() && level < int(list->second.size()) ? list->second[size_t(level)] : 23;
            if (format == 255) // a level without a number
                return std::nullopt;
            const QTextListFormat::Style style = ListStyleOfNumberFormat(format);
            // Numbers go on across the document; bullets count nothing, so each run of them is a
            // list of its own (a text document's lists grow slower the longer they get).
            const int run = style == QTextListFormat::ListDisc ? -(m_listBreaks + 1) : 0;
            // The run keeps the kinds of list apart: 0 for numbers, negative for bullets, and 1 or
            // more for the legacy lists below.
            return RtfListItem{{run, state.listOverride, level}, style, level};
        }
        if (m_legacyList) {
            // The older lists have no identity: a paragraph outside any list ends one.
            const LegacyList &legacy = *m_legacyList;
            return RtfListItem{{m_listBreaks + 1, legacy.numberFormat, legacy.level},
                               ListStyleOfNumberFormat(legacy.numberFormat),
                               legacy.level};
        }
        return std::nullopt;
    }

    // Text after the last \cell becomes one more cell instead of being lost. Marking it as inside
    // the table first makes endParagraph() add it to the cell and not close the table.
    void endRow()
    {
        flushText();
        if (!m_paragraph.runs.empty() || !m_cell.empty()) {
            m_state.paragraph.inTable = true;
            if (!m_paragraph.runs.empty())
                endParagraph();
            m_row.push_back(std::move(m_cell));
            m_cell.clear();
        }
        if (m_row.empty())
            return;
        // The row with the most edges sets the columns, and the first of equals stays. Rows with
        // 2, 3 and 3 edges leave those of the second.
        if (m_rowRights.size() > m_table.cellRightsTwips.size())
            m_table.cellRightsTwips = m_rowRights;
        m_table.rows.push_back(std::move(m_row));
        m_row.clear();
    }

    // Adds the open table to the content, if there is one. A row cut short without \row is kept,
    // with its unfinished cell as the last.
    void closeTable()
    {
        if (!m_row.empty() || !m_cell.empty()) {
            if (!m_cell.empty())
                m_row.push_back(std::move(m_cell));
            m_cell.clear();
            m_table.rows.push_back(std::move(m_row));
            m_row.clear();
        }
        if (m_table.rows.empty())
            return;
        m_content.emplace_back(std::move(m_table));
        m_table = {};
    }

    RtfTokenizer m_tokens;
    bool m_finished = false;
    bool m_leftOutContent = false;
    // The state of the innermost open group; m_stack holds the states to return to, so its size is
    // the depth of nesting.
    GroupState m_state;
    std::vector<GroupState> m_stack;
    bool m_destinationStarred = false;
    RtfFallback m_fallback;

    int m_codePage = kDefaultCodePage;
    int m_defaultFont = 0;
    std::map<int, Font> m_fonts;
    int m_currentFont = -1;
    std::vector<QColor> m_colors;
    QColor m_color = QColor(0, 0, 0);
    bool m_colorSet = false;
    std::map<int, std::vector<int>> m_lists; // list id: number format of each level
    std::vector<int> m_listDefinition;
    std::map<int, int> m_overrides; // \ls: list id
    int m_overrideList = 0;
    std::optional<LegacyList> m_legacyList;
    Picture m_picture;
    // Counts paragraphs outside any list. It only grows, so a run number is not used again for a
    // later list.
    int m_listBreaks = 0;
    QString m_instruction;
    CodePageDecoders m_decoders;

    // Waiting bytes always come after m_text in reading order, since a character is appended only
    // once they are flushed.
    QByteArray m_bytes;
    QString m_text;
    // The format of the last run, made again only when the state changes.
    QTextCharFormat m_format;
    CharState m_formatState;
    QString m_formatLink;
    bool m_formatMade = false;
    RtfParagraph m_paragraph;
    RtfCell m_cell;
    std::vector<RtfCell> m_row;
    std::vector<int> m_rowRights;
    RtfTable m_table;
    RtfContent m_content;
};

RtfParser::RtfParser(QStringView rtf)
    : m_reader(std::make_unique<Reader>(rtf))
{
}

// Defined here because destroying the unique_ptr needs the complete Reader.
RtfParser::~RtfParser() = default;

bool RtfParser::readMore(qsizetype characters)
{
    return m_reader->readMore(characters);
}

RtfContent RtfParser::takeContent()
{
    return m_reader->takeContent();
}

// Covers only what has been read so far, so false is final only after readMore() has returned
// true.
bool RtfParser::leftOutContent() const
{
    return m_reader->leftOutContent();
}

// Has to read the whole document, as a picture that cannot be shown may come last. The content
// built on the way goes with the parser.
bool RtfLeavesOutContent(QStringView rtf)
{
    RtfParser parser(rtf);
    parser.readMore(rtf.size());
    return parser.leftOutContent();
}

// A request as long as the text reaches its end in one call, which also closes the last paragraph
// and table; without that they would be missing from the content.
RtfContent ParseRtf(QStringView rtf)
{
    RtfParser parser(rtf);
    parser.readMore(rtf.size());
    return parser.takeContent();
}
