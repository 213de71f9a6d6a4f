#include "RtfCodePages.h"

#include <array>
#include <utility>

int CodePageOfCharset(int charset)
{
    static constexpr std::array<std::pair<int, int>, 17> kCharsets{{
        {77, 10000}, {128, 932}, {129, 949}, {130, 1361}, {134, 936}, {136, 950}, {161, 1253},
        {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
        {238, 1250}, {254, 437}, {255, 850},
    }};
    for (const auto &[set, codePage] : kCharsets)
        if (set == charset)
            return codePage;
    return 0;
}

void CodePageDecoders::decode(int codePage, QByteArrayView bytes, QString &out)
{
    auto found = m_decoders.find(codePage);
    if (found == m_decoders.end()) {
        const QByteArray name = codePage == 10000 ? QByteArray("macintosh") : "windows-" + QByteArray::number(codePage);
        QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            decoder = QStringDecoder("windows-1252", QStringConverter::Flag::Stateless);
        found = m_decoders.emplace(codePage, std::move(decoder)).first;
    }
    if (found->second.isValid())
        out += found->second.decode(bytes);
    else
        out += QString::fromLatin1(bytes);
}
