#pragma once

#include <string_view>

// The RTF control words the reader acts on. Several words may share a meaning; the parser reads
// what a word means in the destination it meets it in (\f names a font in the font table and
// chooses one in the text).
enum class RtfWord : unsigned char {
    Unknown,
    // Destinations
    Skipped, // a destination that holds no body text
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    FieldInstruction,
    FieldResult,
    LegacyList,
    // The document
    Binary,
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
