#include "RtfText.h"

#include "RtfCodePages.h"
#include "RtfTokenizer.h"
#include "RtfWords.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kDefaultCodePage = 1252;

struct GroupState
{
    bool skipped = false; // a destination that holds no body text
    int unicodeSkip = 1;  // \ucN: fallback characters after each \uN
    bool operator==(const GroupState &) const = default;
};

// The states of the enclosing groups, run-length encoded: thousands of nested groups that change
// nothing take one entry, and nothing here recurses.
class GroupStack
{
public:
    void push(const GroupState &state)
    {
        if (!m_runs.empty() && m_runs.back().state == state)
            ++m_runs.back().count;
        else
            m_runs.push_back({state, 1});
    }
    // Leaves state as it is when there is no enclosing group (an unbalanced "}").
    void pop(GroupState &state)
    {
        if (m_runs.empty())
            return;
        state = m_runs.back().state;
        if (--m_runs.back().count == 0)
            m_runs.pop_back();
    }

private:
    struct Run
    {
        GroupState state;
        qsizetype count;
    };
    std::vector<Run> m_runs;
};

// Text may hold line breaks and tabs; other control characters (from \uN, or a code page that
// maps a byte to one) are no text anyone can read.
bool isReadable(QChar c)
{
    return c == u'\n' || c == u'\t' || QChar::category(c.unicode()) != QChar::Other_Control;
}

class PlainTextReader
{
public:
    // Each byte of the RTF is one character of rtf (Latin-1): characters beyond ASCII in the
    // text are bytes of the document's code page.
    explicit PlainTextReader(QStringView rtf)
        : m_tokens(rtf)
    {
    }

    QString read()
    {
        RtfToken token;
        while (m_tokens.next(token)) {
            switch (token.kind) {
            case RtfToken::Text: text(token.text); break;
            case RtfToken::GroupStart:
                m_fallback.cancel();
                m_groups.push(m_state);
                break;
            case RtfToken::GroupEnd:
                m_fallback.cancel();
                m_groups.pop(m_state);
                break;
            case RtfToken::ControlWord: controlWord(FindRtfWord(token.name()), token.parameter); break;
            case RtfToken::ControlSymbol: controlSymbol(token.symbol); break;
            case RtfToken::HexByte: textByte(char(token.byte)); break;
            case RtfToken::Binary: m_fallback.consume(); break;
            }
        }
        flush();
        if (m_text.endsWith(u'\n'))
            m_text.chop(1);
        return m_text;
    }

private:
    void controlSymbol(QChar c)
    {
        if (m_fallback.consume())
            return;
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}': append(c); break;
        case u'~': append(QChar(0x00A0)); break;
        case u'_': append(QChar(0x2011)); break;
        case u'*': m_state.skipped = true; break;
        case u'\r':
        case u'\n': append(u'\n'); break;
        default: break; // "\-" (optional hyphen) and symbols that stand for no text
        }
    }

    void controlWord(const RtfWordEntry &entry, std::optional<int> parameter)
    {
        if (m_fallback.consume())
            return;
        switch (entry.word) {
        case RtfWord::Skipped:
        case RtfWord::UnshownContent:
        case RtfWord::FontTable:
        case RtfWord::ColorTable:
        case RtfWord::ListTable:
        case RtfWord::ListOverrideTable:
        case RtfWord::FieldInstruction:
        case RtfWord::LegacyList:
        case RtfWord::Picture: m_state.skipped = true; break;
        case RtfWord::Paragraph:
        case RtfWord::Break:
        case RtfWord::Row: append(u'\n'); break;
        case RtfWord::Cell: append(u'\t'); break;
        case RtfWord::Character: append(entry.character == 0x2028 ? QChar(u'\n') : QChar(entry.character)); break;
        case RtfWord::Unicode:
            if (parameter)
                append(RtfUnicodeCharacter(*parameter));
            m_fallback.start(m_state.unicodeSkip);
            break;
        case RtfWord::UnicodeSkip: m_state.unicodeSkip = std::max(parameter.value_or(1), 0); break;
        case RtfWord::CodePage:
            if (parameter) {
                flush();
                m_codePage = *parameter;
            }
            break;
        default: break;
        }
    }

    void text(QStringView run)
    {
        run = m_fallback.consume(run);
        if (!m_state.skipped)
            m_pending += run.toLatin1();
    }

    void textByte(char byte)
    {
        if (!m_fallback.consume() && !m_state.skipped)
            m_pending += byte;
    }

    void append(QChar c)
    {
        if (m_state.skipped)
            return;
        flush();
        if (isReadable(c))
            m_text += c;
    }

    // Bytes are decoded together: in a multi-byte code page one character spans two of them.
    void flush()
    {
        if (m_pending.isEmpty())
            return;
        const qsizetype start = m_text.size();
        m_decoders.decode(m_codePage, m_pending, m_text);
        m_pending.truncate(0);
        const auto readable =
            std::remove_if(m_text.begin() + start, m_text.end(), [](QChar c) { return !isReadable(c); });
        m_text.truncate(readable - m_text.begin());
    }

    RtfTokenizer m_tokens;
    GroupState m_state;
    GroupStack m_groups;
    RtfFallback m_fallback;
    int m_codePage = kDefaultCodePage;
    CodePageDecoders m_decoders;
    QByteArray m_pending;
    QString m_text;
};

} // namespace

QString RtfToPlainText(const QByteArray &rtf)
{
    return PlainTextReader(QString::fromLatin1(rtf)).read();
}
