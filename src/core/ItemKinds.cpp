/*
 * Tells web and mail addresses from other text and makes captions. The UTF-16 and UTF-8 overloads
 * run the same templates, which compare code units through unitValue, so both encodings follow one
 * set of rules. TextCaption walks the lines and hands them to CaptionOf until one leaves something
 * visible.
 */
#include "ItemKinds.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr std::string_view kUrlPrefixes[] = {"ftp://", "https://", "http://", "www."};

bool isAddressChar(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'.'
           || u == u'_';
}

char16_t unitValue(QChar c)
{
    return c.unicode();
}

char16_t unitValue(char c)
{
    // By way of uchar, because a signed char would widen the byte 0xC3 to 0xFFC3.
    return char16_t(uchar(c));
}

// The tests below read a text in UTF-16 or in UTF-8 alike: every character they look for is
// ASCII, which UTF-8 never uses inside a longer sequence.
template<typename View>
qsizetype indexOfAscii(View text, char c)
{
    const auto at = std::find_if(text.begin(), text.end(), [c](auto unit) { return unitValue(unit) == char16_t(c); });
    return at == text.end() ? -1 : at - text.begin();
}

template<typename View>
bool startsWithAscii(View text, std::string_view prefix)
{
    return text.size() >= qsizetype(prefix.size())
           && std::equal(prefix.begin(), prefix.end(), text.begin(),
                         [](char p, auto unit) { return unitValue(unit) == char16_t(p); });
}

template<typename View>
bool isUrl(View text)
{
    return std::any_of(std::begin(kUrlPrefixes), std::end(kUrlPrefixes),
                       [&](std::string_view prefix) { return startsWithAscii(text, prefix); });
}

template<typename View>
bool isEmailAddress(View s)
{
    if (!s.isEmpty() && unitValue(s.back()) == u'>') {
        s.chop(1);
        s = s.sliced(indexOfAscii(s, '<') + 1);
    }
    const qsizetype at = indexOfAscii(s, '@');
    if (at < 0)
        return false;
    const View local = s.first(at);
    const View domain = s.sliced(at + 1);
    if (local.isEmpty() || domain.size() < 5)
        return false;
    const qsizetype dot = indexOfAscii(domain, '.');
    // At least two characters must follow the first dot: "ab.cd" passes (3 > 3 is false), "abc.d"
    // fails (4 > 3).
    if (dot < 0 || dot + 1 > domain.size() - 2)
        return false;
    const auto addressChar = [](auto unit) { return isAddressChar(unitValue(unit)); };
    // A second "@" lands in the domain and is refused here, as are spaces and non-ASCII letters.
    return std::all_of(local.begin(), local.end(), addressChar)
           && std::all_of(domain.begin(), domain.end(), addressChar);
}

} // namespace

bool IsUrl(QStringView text)
{
    return isUrl(text);
}

bool IsUrl(QByteArrayView utf8)
{
    return isUrl(utf8);
}

bool IsEmailAddress(QStringView text)
{
    return isEmailAddress(text);
}

bool IsEmailAddress(QByteArrayView utf8)
{
    return isEmailAddress(utf8);
}

QString CaptionOf(QStringView line)
{
    constexpr qsizetype kLongest = 255;
    QString caption;
    caption.reserve(std::min(line.size(), kLongest));
    for (const QChar c : line) {
        // A caption is short: the rest of a long line is never looked at.
        if (caption.size() == kLongest)
            break;
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Separator_Line
            && category != QChar::Separator_Paragraph)
            caption += c;
        else if (c.isSpace())
            caption += u' ';
    }
    return caption;
}

QString TextCaption(QStringView text)
{
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        QString caption = CaptionOf(text.sliced(start, end - start));
        // Trimmed for the test alone; the caption returned keeps its leading blanks.
        if (!caption.trimmed().isEmpty())
            return caption;
        // Steps over one break character, so CR LF leaves an empty line between, skipped like
        // other blank ones.
        start = end + 1;
    }
    return {};
}
