#include "LikePattern.h"

#include "CellValues.h"

#include <QStringList>

namespace {

// `folded`: a character of the pattern, case-folded.
bool sameLetter(char16_t folded, char16_t c)
{
    return FoldedChar(c) == folded;
}

} // namespace

LikePattern::LikePattern(const QString &pattern)
{
    const QStringList parts = pattern.split(u'%');
    m_hasPercent = parts.size() > 1;
    m_segments.reserve(size_t(parts.size()));
    for (const QString &part : parts)
        m_segments.push_back(FoldedText(part));
}

bool LikePattern::matchesAt(const QString &segment, QStringView text, qsizetype at) const
{
    if (at + segment.size() > text.size())
        return false;
    const char16_t *pattern = QStringView(segment).utf16();
    const char16_t *chars = text.utf16() + at;
    for (qsizetype i = 0; i < segment.size(); ++i) {
        if (pattern[i] != u'_' && !sameLetter(pattern[i], chars[i]))
            return false;
    }
    return true;
}

// Leftmost place of a segment: a quick look for its first character, then the rest.
qsizetype LikePattern::find(const QString &segment, QStringView text, qsizetype from) const
{
    const qsizetype last = text.size() - segment.size();
    const char16_t first = QStringView(segment).utf16()[0];
    const char16_t *chars = text.utf16();
    for (qsizetype at = from; at <= last; ++at) {
        if ((first == u'_' || sameLetter(first, chars[at])) && matchesAt(segment, text, at))
            return at;
    }
    return -1;
}

bool LikePattern::matches(QStringView text) const
{
    const QString &first = m_segments.front();
    if (!m_hasPercent)
        return text.size() == first.size() && matchesAt(first, text, 0);

    // The first part is anchored at the start and the last at the end; the parts between are
    // found leftmost, one after the other, which finds a match whenever there is one.
    const QString &last = m_segments.back();
    if (first.size() + last.size() > text.size())
        return false;
    if (!matchesAt(first, text, 0) || !matchesAt(last, text, text.size() - last.size()))
        return false;
    qsizetype at = first.size();
    const qsizetype end = text.size() - last.size();
    const QStringView middle = text.first(end);
    for (size_t i = 1; i + 1 < m_segments.size(); ++i) {
        const QString &segment = m_segments[i];
        if (segment.isEmpty())
            continue;
        const qsizetype found = find(segment, middle, at);
        if (found < 0)
            return false;
        at = found + segment.size();
    }
    return true;
}
