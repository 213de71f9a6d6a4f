#pragma once

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <string_view>

// One piece of RTF as the tokenizer reads it.
struct RtfToken
{
    enum Kind {
        Text, // characters up to the next group, control or line break: in text
        GroupStart,
        GroupEnd,
        ControlWord,   // name and parameter
        ControlSymbol, // a backslash and one character that is not a letter: in symbol
        HexByte,       // \'hh: in byte
        Binary,        // \binN: its data already skipped
    };

    Kind kind = Text;
    QStringView text;
    std::optional<int> parameter;
    QChar symbol;
    uchar byte = 0;

    // Names longer than any known word are read whole and kept cut short, so they match nothing.
    static constexpr size_t kLongestName = 32;
    char nameBuffer[kLongestName + 1] = {};
    size_t nameLength = 0;
    std::string_view name() const { return {nameBuffer, nameLength}; }
};

// Splits RTF into tokens without recursion or look-back. Raw line breaks and other control
// characters (but tabs) stand for nothing in RTF and are passed over; damaged RTF (cut short,
// unbalanced braces, a \bin longer than the rest) gives the tokens that could be read.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(QStringView rtf)
        : m_rtf(rtf)
    {
    }

    // The next token; false at the end.
    bool next(RtfToken &token);
    qsizetype position() const { return m_pos; }
    qsizetype size() const { return m_rtf.size(); }

private:
    bool atEnd() const { return m_pos >= m_rtf.size(); }
    void readControl(RtfToken &token);
    std::optional<int> readParameter();
    bool readHexByte(RtfToken &token);

    QStringView m_rtf;
    qsizetype m_pos = 0;
};

// The character of \uN, whose parameter is a signed 16-bit UTF-16 unit: a null character for
// \u0, the replacement character when the number is out of range.
QChar RtfUnicodeCharacter(int parameter);

// The characters after \uN that readers without Unicode show instead, to be skipped.
class RtfFallback
{
public:
    void start(int count) { m_left = count; }
    // A group's start or end cuts the fallback short.
    void cancel() { m_left = 0; }
    // True when the next character or control belongs to the fallback.
    bool consume()
    {
        if (m_left == 0)
            return false;
        --m_left;
        return true;
    }
    // The text without the fallback characters at its front.
    QStringView consume(QStringView text)
    {
        const qsizetype skipped = std::min<qsizetype>(m_left, text.size());
        m_left -= int(skipped);
        return text.sliced(skipped);
    }

private:
    int m_left = 0;
};
