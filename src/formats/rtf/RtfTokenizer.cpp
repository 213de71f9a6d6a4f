/*
 * Cuts RTF text into tokens in one forward pass: next() tells text, braces and backslashes apart
 * and hands what follows a backslash to readControl() or readHexByte(). The position is the only
 * state and each step moves it forward, so the loop ends on any input. Fields that a token's kind
 * does not use keep their values from earlier tokens, so callers must look at the kind first.
 */
#include "RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace {

// Parameters are 32-bit in RTF; longer digit runs are read to their end but clamp here.
constexpr qint64 kParameterLimit = std::numeric_limits<qint32>::max();

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

bool isSpecial(QChar c)
{
    // A raw tab counts as text although it is below 0x20. A raw line break ends the run: "ab", a
    // line break and "cd" are two Text tokens.
    return c == u'\\' || c == u'{' || c == u'}' || (c.unicode() < 0x20 && c != u'\t');
}

} // namespace

bool RtfTokenizer::next(RtfToken &token)
{
    while (!atEnd()) {
        const QChar c = m_rtf[m_pos];
        if (!isSpecial(c)) {
            const qsizetype start = m_pos;
            while (!atEnd() && !isSpecial(m_rtf[m_pos]))
                ++m_pos;
            token.kind = RtfToken::Text;
            token.text = m_rtf.sliced(start, m_pos - start);
            return true;
        }
        ++m_pos;
        if (c == u'{') {
            token.kind = RtfToken::GroupStart;
            return true;
        }
        if (c == u'}') {
            token.kind = RtfToken::GroupEnd;
            return true;
        }
        if (c == u'\\' && !atEnd()) {
            if (m_rtf[m_pos] != u'\'') {
                readControl(token);
                return true;
            }
            ++m_pos;
            // Without a hex digit no token comes out and the loop goes on after the quote: \'zz
            // gives the text zz.
            if (readHexByte(token))
                return true;
        }
    }
    return false;
}

void RtfTokenizer::readControl(RtfToken &token)
{
    const QChar first = m_rtf[m_pos];
    if (!isAsciiLetter(first)) {
        ++m_pos;
        token.kind = RtfToken::ControlSymbol;
        token.symbol = first;
        return;
    }
    token.nameLength = 0;
    while (!atEnd() && isAsciiLetter(m_rtf[m_pos])) {
        if (token.nameLength < sizeof token.nameBuffer)
            token.nameBuffer[token.nameLength++] = char(m_rtf[m_pos].unicode());
        ++m_pos;
    }
    token.parameter = readParameter();
    if (!atEnd() && m_rtf[m_pos] == u' ')
        ++m_pos;
    token.kind = RtfToken::ControlWord;
    // The count is held between 0 and what is left, so m_pos never passes the end: \bin500 with 20
    // characters left skips 20.
    if (token.name() == "bin") {
        // Binary data may hold anything, braces and backslashes too.
        m_pos += std::min<qsizetype>(std::max(token.parameter.value_or(0), 0), m_rtf.size() - m_pos);
        token.kind = RtfToken::Binary;
    }
}

std::optional<int> RtfTokenizer::readParameter()
{
    // A minus sign counts only before a digit; in \b-x it stays in the text.
    const bool negative =
        !atEnd() && m_rtf[m_pos] == u'-' && m_pos + 1 < m_rtf.size() && isAsciiDigit(m_rtf[m_pos + 1]);
    if (negative)
        ++m_pos;
    if (atEnd() || !isAsciiDigit(m_rtf[m_pos]))
        return std::nullopt;
    qint64 value = 0;
    // Clamping at each digit keeps value * 10 well within 64 bits, however long the run.
    while (!atEnd() && isAsciiDigit(m_rtf[m_pos]))
        value = std::min(value * 10 + (m_rtf[m_pos++].unicode() - u'0'), kParameterLimit);
    return int(negative ? -value : value);
}

bool RtfTokenizer::readHexByte(RtfToken &token)
{
    int value = -1;
    // \'e9 gives 14 * 16 + 9 = 233; a single digit is taken alone.
    for (int digits = 0; digits < 2 && !atEnd() && hexValue(m_rtf[m_pos]) >= 0; ++digits)
        value = std::max(value, 0) * 16 + hexValue(m_rtf[m_pos++]);
    if (value < 0)
        return false;
    token.kind = RtfToken::HexByte;
    token.byte = uchar(value);
    return true;
}

QChar RtfUnicodeCharacter(int parameter)
{
    const int value = parameter < 0 ? parameter + 0x10000 : parameter;
    if (value >= 0 && value <= 0xFFFF)
        return QChar(char16_t(value));
    return QChar::ReplacementCharacter;
}
