#include "RtfBytes.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = utf8(bytes);
    return !utf8.hasError();
}

} // namespace

QString RtfFromBytes(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QByteArray RtfToBytes(const QString &rtf)
{
    const bool oneByteEach = std::all_of(rtf.begin(), rtf.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (!oneByteEach)
        return rtf.toUtf8();
    // Bytes that are valid UTF-8 would have been read as UTF-8: these came as UTF-8 too.
    const QByteArray latin1 = rtf.toLatin1();
    return isUtf8(latin1) ? rtf.toUtf8() : latin1;
}
