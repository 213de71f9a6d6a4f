#include "KeptUtf8.h"

#include "LineEnds.h"

#include "memory/LargeBuffers.h"

#include <QChar>
#include <QString>
#include <QUtf8StringView>

#include <cstdint>
#include <cstring>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Eight bytes at once: true when none of them is below 0x0E, so none is a CR or an LF.
bool noLineBreakIn(const char *p)
{
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    return ((x - 0x0E * kOnes) & ~x & kHighBits) == 0;
}

// The code point that starts at p, of valid UTF-8.
char32_t codePointAt(const uchar *p)
{
    if (p[0] < 0x80)
        return p[0];
    if (p[0] < 0xE0)
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    if (p[0] < 0xF0)
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
}

qsizetype sequenceLength(uchar lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Past the white space at the start of valid UTF-8.
qsizetype spaceBefore(QByteArrayView utf8, qsizetype from)
{
    const auto *p = reinterpret_cast<const uchar *>(utf8.data());
    while (from < utf8.size() && QChar::isSpace(codePointAt(p + from)))
        from += sequenceLength(p[from]);
    return from;
}

// Where the white space at the end of valid UTF-8 begins, not before `begin`.
qsizetype spaceAfter(QByteArrayView utf8, qsizetype begin)
{
    const auto *p = reinterpret_cast<const uchar *>(utf8.data());
    qsizetype end = utf8.size();
    while (end > begin) {
        qsizetype lead = end - 1;
        while (lead > begin && (p[lead] & 0xC0) == 0x80)
            --lead;
        if (!QChar::isSpace(codePointAt(p + lead)))
            break;
        end = lead;
    }
    return end;
}

// The number of bytes whose high bit is set, the other bits clear.
qsizetype bitsSet(std::uint64_t highBits)
{
    return qsizetype(((highBits >> 7) * 0x0101010101010101ULL) >> 56);
}

} // namespace

void KeptUtf8Builder::append(QByteArrayView utf8)
{
    // Each byte becomes at most two (a lone CR or LF becomes CR LF).
    char *const begin = RoomToGrow(m_out, 2 * utf8.size());
    char *out = begin;
    const char *p = utf8.data();
    const char *const end = p + utf8.size();
    bool afterCr = m_afterCr;
    while (p < end) {
        if (end - p >= 8 && noLineBreakIn(p)) {
            std::memcpy(out, p, 8);
            out += 8;
            p += 8;
            afterCr = false;
            continue;
        }
        const char c = *p++;
        if (c == '\n' && afterCr) {
            afterCr = false; // the end of a CR LF, written with the CR
        } else if (c == '\r' || c == '\n') {
            *out++ = '\r';
            *out++ = '\n';
            afterCr = c == '\r';
        } else {
            *out++ = c;
            afterCr = false;
        }
    }
    m_afterCr = afterCr;
    m_out.resize(m_out.size() + (out - begin));
}

QByteArray KeptUtf8Builder::take()
{
    QByteArray text = std::move(m_out);
    m_out = QByteArray();
    m_afterCr = false;
    const qsizetype markLength = text.startsWith(kByteOrderMark) ? 3 : 0;
    // Garbage takes the long way, through UTF-16, where it becomes replacement characters.
    if (!QUtf8StringView(text).isValidUtf8())
        return KeptText(QString::fromUtf8(QByteArrayView(text).sliced(markLength))).toUtf8();
    const qsizetype begin = spaceBefore(text, markLength);
    const qsizetype end = spaceAfter(text, begin);
    if (begin == end)
        return {};
    text.truncate(end);
    if (begin > 0)
        text.remove(0, begin);
    text.append("\r\n");
    text.squeeze();
    return text;
}

QByteArray KeptUtf8(QByteArrayView utf8)
{
    KeptUtf8Builder builder;
    builder.append(utf8);
    return builder.take();
}

qsizetype Utf16Length(QByteArrayView utf8)
{
    // One unit per byte that does not continue a sequence, and one more for each four-byte
    // sequence (a surrogate pair); eight bytes at a time.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const char *p = utf8.data();
    const char *const end = p + utf8.size();
    qsizetype units = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        if ((x & kHighBits) == 0) { // ASCII
            units += 8;
            continue;
        }
        const std::uint64_t continuing = x & ~(x << 1) & kHighBits;                        // 10xxxxxx
        const std::uint64_t fourByteLead = x & (x << 1) & (x << 2) & (x << 3) & kHighBits; // 1111xxxx
        units += 8 - bitsSet(continuing) + bitsSet(fourByteLead);
    }
    for (; p < end; ++p) {
        const uchar c = uchar(*p);
        units += ((c & 0xC0) != 0x80) + (c >= 0xF0);
    }
    return units;
}
