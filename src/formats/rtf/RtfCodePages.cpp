/*
 * Turns the bytes of RTF text into Unicode by code page. CodePageOfCharset() gives the code page
 * of a font charset, and CodePageDecoders::decode() appends the decoded text to its output,
 * creating a decoder at the first use of a page. A page without a codec falls back to the
 * windows-1252 codec, and without that to the table here.
 */
#include "RtfCodePages.h"

#include <array>
#include <utility>

namespace {

// Bytes 0x80-0x9F of code page 1252; the others are Latin-1. Used where Qt has no codec for it.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void decodeCp1252(QByteArrayView bytes, QString &out)
{
    for (const char byte : bytes) {
        // char may be signed, so the byte is made unsigned before it is compared and used as an
        // index.
        const auto u = static_cast<uchar>(byte);
        out += QChar(u >= 0x80 && u < 0xA0 ? kCp1252High[u - 0x80] : char16_t(u));
    }
}

QStringDecoder decoderOf(int codePage)
{
    const QByteArray name = codePage == 10000 ? QByteArray("macintosh") : "windows-" + QByteArray::number(codePage);
    // Stateless decoders carry nothing over between calls, so one can serve unrelated runs, but a
    // multi-byte character must arrive whole in one call.
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252", QStringConverter::Flag::Stateless);
    return decoder;
}

} // namespace

int CodePageOfCharset(int charset)
{
    static constexpr std::array<std::pair<int, int>, 17> kCharsets{{
        {77, 10000},
        {128, 932},
        {129, 949},
        {130, 1361},
        {134, 936},
        {136, 950},
        {161, 1253},
        {162, 1254},
        {163, 1258},
        {177, 1255},
        {178, 1256},
        {186, 1257},
        {204, 1251},
        {222, 874},
        {238, 1250},
        {254, 437},
        {255, 850},
    }};
    for (const auto &[set, codePage] : kCharsets)
        if (set == charset)
            return codePage;
    return 0;
}

void CodePageDecoders::decode(int codePage, QByteArrayView bytes, QString &out)
{
    auto found = m_decoders.find(codePage);
    // Decoders that turn out invalid are stored too, so the lookup is not repeated.
    if (found == m_decoders.end())
        found = m_decoders.emplace(codePage, decoderOf(codePage)).first;
    if (found->second.isValid())
        out += found->second.decode(bytes);
    else
        decodeCp1252(bytes, out);
}
