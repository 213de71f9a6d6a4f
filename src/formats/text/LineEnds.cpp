/*
 * Brings text to CR LF line ends in two passes: the first counts the final size, the second fills
 * a string allocated once at that size. KeptText trims first, then returns its argument itself
 * when a check finds nothing to change, and otherwise has the trimmed part rewritten.
 */
#include "LineEnds.h"

#include "memory/LargeBuffers.h"

namespace {

// Line breaks are all CR LF, none of them lone.
bool onlyCrLfBreaks(QStringView text)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    for (const char16_t *p = begin; p < end; ++p) {
        if (*p == u'\r' && (p + 1 == end || p[1] != u'\n'))
            return false;
        if (*p == u'\n' && (p == begin || p[-1] != u'\r'))
            return false;
    }
    return true;
}

} // namespace

QString WithCrLfLineEnds(QStringView text)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    // A lone CR or LF becomes two characters, and an unended last line gains two: the size is
    // known before a character is written.
    qsizetype size = text.size();
    // "a\nb" counts 3, plus 1 for the lone LF, plus 2 for the unended last line: 6, the length of
    // "a\r\nb\r\n".
    for (const char16_t *p = begin; p < end; ++p) {
        if (*p == u'\r' && p + 1 < end && p[1] == u'\n')
            ++p;
        else if (*p == u'\r' || *p == u'\n')
            ++size;
    }
    // Empty text counts as ended, so it stays empty instead of becoming a single CR LF.
    const bool lastLineEnded = text.isEmpty() || text.endsWith(u'\r') || text.endsWith(u'\n');
    if (!lastLineEnded)
        size += 2;
    QString joined(size, Qt::Uninitialized);
    PreferHugePages(joined.data(), size * qsizetype(sizeof(char16_t)));
    char16_t *out = reinterpret_cast<char16_t *>(joined.data());
    // These branches must tell breaks apart exactly as the counting loop does, or the writes would
    // miss the allocated size.
    for (const char16_t *p = begin; p < end; ++p) {
        if (*p == u'\r' && p + 1 < end && p[1] == u'\n') {
            *out++ = *p++;
            *out++ = *p;
        } else if (*p == u'\r' || *p == u'\n') {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = *p;
        }
    }
    if (!lastLineEnded) {
        *out++ = u'\r';
        *out++ = u'\n';
    }
    return joined;
}

QString KeptText(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return {};
    // Equal data pointers mean no leading space was trimmed; two characters more, being CR LF,
    // mean exactly one line end follows.
    const bool kept = trimmed.data() == text.data() && text.size() == trimmed.size() + 2 && text.endsWith(u"\r\n")
                      && onlyCrLfBreaks(trimmed);
    return kept ? text : WithCrLfLineEnds(trimmed);
}
