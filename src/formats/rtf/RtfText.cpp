#include "RtfText.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int kDefaultCodePage = 1252;
// Parameters are 32-bit in RTF; longer digit runs are read to their end but clamp here.
constexpr qint64 kParameterLimit = std::numeric_limits<qint32>::max();

enum class Action { SkipGroup, Character, Unicode, UnicodeSkip, CodePage };

struct ControlWord
{
    std::string_view name;
    Action action;
    char16_t character = 0;
};

// Sorted by name for the binary search in findControlWord.
constexpr std::array kControlWords{
    ControlWord{"aftncn", Action::SkipGroup},
    ControlWord{"aftnsep", Action::SkipGroup},
    ControlWord{"aftnsepc", Action::SkipGroup},
    ControlWord{"annotation", Action::SkipGroup},
    ControlWord{"ansicpg", Action::CodePage},
    ControlWord{"atnauthor", Action::SkipGroup},
    ControlWord{"atnid", Action::SkipGroup},
    ControlWord{"bullet", Action::Character, u'\u2022'},
    ControlWord{"cell", Action::Character, u'\t'},
    ControlWord{"colortbl", Action::SkipGroup},
    ControlWord{"comment", Action::SkipGroup},
    ControlWord{"datastore", Action::SkipGroup},
    ControlWord{"docvar", Action::SkipGroup},
    ControlWord{"emdash", Action::Character, u'\u2014'},
    ControlWord{"emspace", Action::Character, u'\u2003'},
    ControlWord{"endash", Action::Character, u'\u2013'},
    ControlWord{"enspace", Action::Character, u'\u2002'},
    ControlWord{"fldinst", Action::SkipGroup},
    ControlWord{"fonttbl", Action::SkipGroup},
    ControlWord{"footer", Action::SkipGroup},
    ControlWord{"footerf", Action::SkipGroup},
    ControlWord{"footerl", Action::SkipGroup},
    ControlWord{"footerr", Action::SkipGroup},
    ControlWord{"footnote", Action::SkipGroup},
    ControlWord{"ftncn", Action::SkipGroup},
    ControlWord{"ftnsep", Action::SkipGroup},
    ControlWord{"ftnsepc", Action::SkipGroup},
    ControlWord{"header", Action::SkipGroup},
    ControlWord{"headerf", Action::SkipGroup},
    ControlWord{"headerl", Action::SkipGroup},
    ControlWord{"headerr", Action::SkipGroup},
    ControlWord{"info", Action::SkipGroup},
    ControlWord{"ldblquote", Action::Character, u'\u201C'},
    ControlWord{"line", Action::Character, u'\n'},
    ControlWord{"listoverridetable", Action::SkipGroup},
    ControlWord{"listtable", Action::SkipGroup},
    ControlWord{"lquote", Action::Character, u'\u2018'},
    ControlWord{"ltrmark", Action::Character, u'\u200E'},
    ControlWord{"nestcell", Action::Character, u'\t'},
    ControlWord{"nestrow", Action::Character, u'\n'},
    ControlWord{"nonshppict", Action::SkipGroup},
    ControlWord{"object", Action::SkipGroup},
    ControlWord{"page", Action::Character, u'\n'},
    ControlWord{"par", Action::Character, u'\n'},
    ControlWord{"pict", Action::SkipGroup},
    ControlWord{"private", Action::SkipGroup},
    ControlWord{"qmspace", Action::Character, u'\u2005'},
    ControlWord{"rdblquote", Action::Character, u'\u201D'},
    ControlWord{"revtbl", Action::SkipGroup},
    ControlWord{"row", Action::Character, u'\n'},
    ControlWord{"rquote", Action::Character, u'\u2019'},
    ControlWord{"rsidtbl", Action::SkipGroup},
    ControlWord{"rtlmark", Action::Character, u'\u200F'},
    ControlWord{"sect", Action::Character, u'\n'},
    ControlWord{"stylesheet", Action::SkipGroup},
    ControlWord{"tab", Action::Character, u'\t'},
    ControlWord{"tc", Action::SkipGroup},
    ControlWord{"template", Action::SkipGroup},
    ControlWord{"themedata", Action::SkipGroup},
    ControlWord{"txe", Action::SkipGroup},
    ControlWord{"u", Action::Unicode},
    ControlWord{"uc", Action::UnicodeSkip},
    ControlWord{"userprops", Action::SkipGroup},
    ControlWord{"xe", Action::SkipGroup},
    ControlWord{"xmlnstbl", Action::SkipGroup},
    ControlWord{"zwj", Action::Character, u'\u200D'},
    ControlWord{"zwnj", Action::Character, u'\u200C'},
};
static_assert(std::is_sorted(kControlWords.begin(), kControlWords.end(),
                             [](const ControlWord &a, const ControlWord &b) { return a.name < b.name; }));

const ControlWord *findControlWord(std::string_view name)
{
    const auto found = std::lower_bound(kControlWords.begin(), kControlWords.end(), name,
                                        [](const ControlWord &word, std::string_view n) { return word.name < n; });
    return found != kControlWords.end() && found->name == name ? &*found : nullptr;
}

// Bytes 0x80-0x9F of code page 1252; the others are Latin-1. Used where Qt has no codec for it.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

class CodePageDecoder
{
public:
    void setCodePage(int codePage)
    {
        const QByteArray name = "windows-" + QByteArray::number(codePage);
        m_decoder = QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
    }
    void decodeInto(QByteArrayView bytes, QString &out)
    {
        if (m_decoder.isValid()) {
            out += QString(m_decoder(bytes));
            return;
        }
        for (const char byte : bytes) {
            const auto u = static_cast<uchar>(byte);
            out += QChar(u >= 0x80 && u < 0xA0 ? kCp1252High[u - 0x80] : char16_t(u));
        }
    }

private:
    QStringDecoder m_decoder; // when not valid, the cp1252 table
};

struct GroupState
{
    bool skipped = false; // a destination that holds no body text
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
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

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class RtfReader
{
public:
    explicit RtfReader(QByteArrayView rtf)
        : m_rtf(rtf)
    {
        m_decoder.setCodePage(kDefaultCodePage);
    }

    QString read()
    {
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            switch (c) {
            case '{':
                m_fallbackLeft = 0;
                m_groups.push(m_state);
                break;
            case '}':
                m_fallbackLeft = 0;
                m_groups.pop(m_state);
                break;
            case '\\':
                readControl();
                break;
            case '\r':
            case '\n':
                break;
            default:
                textByte(c);
            }
        }
        flush();
        if (m_text.endsWith(u'\n'))
            m_text.chop(1);
        return m_text;
    }

private:
    bool atEnd() const { return m_pos >= m_rtf.size(); }

    void readControl()
    {
        if (atEnd())
            return;
        if (!isAsciiLetter(m_rtf[m_pos])) {
            controlSymbol(m_rtf[m_pos++]);
            return;
        }
        const qsizetype start = m_pos;
        while (!atEnd() && isAsciiLetter(m_rtf[m_pos]))
            ++m_pos;
        const QByteArrayView name = m_rtf.sliced(start, m_pos - start);
        const std::optional<int> parameter = readParameter();
        if (!atEnd() && m_rtf[m_pos] == ' ')
            ++m_pos;
        controlWord(std::string_view(name.data(), name.size()), parameter);
    }

    std::optional<int> readParameter()
    {
        const bool negative = !atEnd() && m_rtf[m_pos] == '-' && m_pos + 1 < m_rtf.size()
            && isAsciiDigit(m_rtf[m_pos + 1]);
        if (negative)
            ++m_pos;
        if (atEnd() || !isAsciiDigit(m_rtf[m_pos]))
            return std::nullopt;
        qint64 value = 0;
        while (!atEnd() && isAsciiDigit(m_rtf[m_pos]))
            value = std::min(value * 10 + (m_rtf[m_pos++] - '0'), kParameterLimit);
        return static_cast<int>(negative ? -value : value);
    }

    void controlSymbol(char c)
    {
        if (c == '\'') {
            readHexByte();
            return;
        }
        if (consumeFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            append(QChar::fromLatin1(c));
            break;
        case '~':
            append(u'\u00A0');
            break;
        case '_':
            append(u'\u2011');
            break;
        case '*':
            m_state.skipped = true;
            break;
        case '\r':
        case '\n':
            append(u'\n');
            break;
        default: // "\-" (optional hyphen) and symbols that stand for no text
            break;
        }
    }

    void readHexByte()
    {
        int value = -1;
        for (int digits = 0; digits < 2 && !atEnd() && hexValue(m_rtf[m_pos]) >= 0; ++digits)
            value = std::max(value, 0) * 16 + hexValue(m_rtf[m_pos++]);
        if (value >= 0)
            textByte(static_cast<char>(value));
    }

    void controlWord(std::string_view name, std::optional<int> parameter)
    {
        if (name == "bin") {
            // Binary data is skipped also inside a fallback or a skipped group.
            m_pos += std::min<qsizetype>(std::max(parameter.value_or(0), 0), m_rtf.size() - m_pos);
            consumeFallback();
            return;
        }
        if (consumeFallback())
            return;
        const ControlWord *word = findControlWord(name);
        if (!word)
            return;
        switch (word->action) {
        case Action::SkipGroup:
            m_state.skipped = true;
            break;
        case Action::Character:
            append(word->character);
            break;
        case Action::Unicode:
            if (parameter)
                appendUnicode(*parameter);
            m_fallbackLeft = m_state.unicodeSkip;
            break;
        case Action::UnicodeSkip:
            m_state.unicodeSkip = std::max(parameter.value_or(1), 0);
            break;
        case Action::CodePage:
            if (parameter) {
                flush();
                m_decoder.setCodePage(*parameter);
            }
            break;
        }
    }

    // \uN is a signed 16-bit UTF-16 unit.
    void appendUnicode(int value)
    {
        if (value < 0)
            value += 0x10000;
        if (value > 0 && value <= 0xFFFF)
            append(QChar(char16_t(value)));
        else if (value != 0)
            append(QChar::ReplacementCharacter);
    }

    // The characters after \uN that readers without Unicode show instead.
    bool consumeFallback()
    {
        if (m_fallbackLeft == 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

    void textByte(char byte)
    {
        if (consumeFallback() || m_state.skipped)
            return;
        if (static_cast<uchar>(byte) >= 0x20 || byte == '\t')
            m_pending += byte;
    }

    void append(QChar c)
    {
        if (m_state.skipped)
            return;
        flush();
        m_text += c;
    }

    // Bytes are decoded together: in a multi-byte code page one character spans two of them.
    void flush()
    {
        if (m_pending.isEmpty())
            return;
        m_decoder.decodeInto(m_pending, m_text);
        m_pending.truncate(0);
    }

    QByteArrayView m_rtf;
    qsizetype m_pos = 0;
    GroupState m_state;
    GroupStack m_groups;
    int m_fallbackLeft = 0;
    QByteArray m_pending;
    CodePageDecoder m_decoder;
    QString m_text;
};

} // namespace

QString RtfToPlainText(const QByteArray &rtf)
{
    return RtfReader(rtf).read();
}
