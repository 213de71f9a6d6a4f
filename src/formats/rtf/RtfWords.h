#pragma once

#include <string_view>

// The RTF control words the readers act on. Several words may share a meaning; a reader takes
// what a word means in the destination it meets it in (\f names a font in the font table and
// chooses one in the text). The formatted document and the plain text read the same table.
enum class RtfWord : unsigned char {
    Unknown,
    // Destinations
    Skipped,        // a destination that holds no body text
    UnshownContent, // one that a reader of the document sees, but that is not read: objects, headers, notes, shapes
    ListText,       // a list item's number or bullet as text, for readers without lists
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    FieldInstruction,
    FieldResult,
    LegacyList,
    Picture,      // its data in hexadecimal digits
    ShapePicture, // holds the \pict to show; a \nonshppict beside it holds the same for older readers
    // The document
    CodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    // Font and colour tables
    Font,
    Charset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // List tables
    List,
    ListLevel,
    LevelNumberFormat,
    ListId,
    ListOverride,
    LegacyBullet,
    LegacyBody,
    LegacyLevel,
    LegacyDecimal,
    LegacyUpperRoman,
    LegacyLowerRoman,
    LegacyUpperLetter,
    LegacyLowerLetter,
    // Characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Foreground,
    Background,
    Superscript,
    Subscript,
    NoSuperSub,
    // Paragraphs
    Paragraph,
    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    ListLevelNumber,
    Break, // a page or section break: a new paragraph
    // Tables
    InTable,
    RowDefaults,
    CellRight,
    Cell,
    Row,
    // Pictures: the size to show in twips, and a scale in percent
    PictureWidth,
    PictureHeight,
    PictureScaleX,
    PictureScaleY,
    // A character of its own (\tab, \line, \bullet, ...)
    Character,
};

struct RtfWordEntry
{
    std::string_view name;
    RtfWord word;
    char16_t character = 0; // for RtfWord::Character
};

// The entry of a control word; the Unknown entry for words the reader ignores.
const RtfWordEntry &FindRtfWord(std::string_view name);
